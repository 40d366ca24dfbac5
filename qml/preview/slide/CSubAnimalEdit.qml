import QtQuick 2.12
import "../../component"

// The transitions panel: the kind chosen is stored in the current photo.
Item {
    id: root
    objectName: "animalPanel"
    readonly property var names: ModelMgr.transitionNames()

    CBasicText {
        id: heading
        x: 12
        y: 10
        text: qsTr("Transition effect")
        color: "#FFFFFF"
    }
    GridView {
        id: grid
        objectName: "animalGrid"
        anchors { left: parent.left; right: parent.right; top: heading.bottom; bottom: parent.bottom; margins: 6 }
        cellWidth: 96
        cellHeight: 74
        clip: true
        model: 52
        delegate: CSlideCell {
            source: "qrc:///res/animal/" + index + ".png"
            name: index < root.names.length ? root.names[index] : "None"
            chosen: index === ModelMgr.animalIndex
            onClicked: {
                ModelMgr.animalIndex = index
                ModelMgr.saveCurInfo()
            }
        }
    }
}
