import QtQuick 2.12
import QtQuick.Controls 2.12
import "../../component"

// The openers and endings panel: a right click offers a template as the
// show's opener or ending; cell 0 stands for none.
Item {
    id: root
    objectName: "startEndPanel"
    property int chosen: -1

    CBasicText {
        id: heading
        x: 12
        y: 10
        text: qsTr("Openers and Endings")
        color: "#FFFFFF"
    }
    GridView {
        objectName: "startEndGrid"
        anchors { left: parent.left; right: parent.right; top: heading.bottom; bottom: parent.bottom; margins: 6 }
        cellWidth: 96
        cellHeight: 74
        clip: true
        model: 25
        delegate: CSlideCell {
            source: ModelMgr.pagePreview(index)
            name: qsTr("Opener ") + index
            chosen: index === root.chosen
            onClicked: {
                if (mouse.button !== Qt.RightButton)
                    return
                root.chosen = index
                pageMenu.popup()
            }
        }
    }
    Menu {
        id: pageMenu
        objectName: "pageMenu"
        background: CBasicMenuBackground {}
        CBasicMenuItem {
            objectName: "useAsOpener"
            text: qsTr("use as an opener")
            onTriggered: ModelMgr.setPageStart(root.chosen)
        }
        CBasicMenuItem {
            objectName: "useAsEnding"
            text: qsTr("use as an ending")
            onTriggered: ModelMgr.setPageEnd(root.chosen)
        }
    }
}
