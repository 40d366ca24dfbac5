import QtQuick 2.12
import QtQuick.Controls 2.12
import qml.singleton 1.0
import "../filter"
import "../component"

// The slideshow page: the canvas with the current photo or page, the
// quick-function bar, a strip of the photos framed by the opener and ending
// cells, and the editor column with the four slideshow panels.
Rectangle {
    id: root
    objectName: "slideView"
    color: "#1b1f24"
    focus: true
    readonly property var previewModel: ModelMgr.previewModel()
    readonly property alias strip: strip
    readonly property alias center: center
    readonly property alias sidePanel: side
    property int firstCell: 0

    // The hub shows the first slide on every entry, so the canvas, the strip
    // and the counter agree.
    Component.onCompleted: forceActiveFocus()
    Keys.onRightPressed: ModelMgr.nextImg()
    Keys.onLeftPressed: ModelMgr.preImg()

    CSortFilterProxyModel {
        id: proxy
        objectName: "slideStripProxy"
        filtershape: CFilterRegExp.shapeRegexp
        filterext: CFilterRegExp.formatRegexp
        filtercamera: CFilterRegExp.cameraRegexp
        filterlike: CFilterRegExp.likeRegexp
        filterRating: CFilterRegExp.ratingRegexp
        filterwidthmin: CFilterRegExp.minwidth
        filterwidthmax: CFilterRegExp.maxwidth
        filterheightmin: CFilterRegExp.minheight
        filterheightmax: CFilterRegExp.maxheight
        searchtext: CFilterRegExp.searchtext
        ascOrder: CFilterRegExp.orderasc
        ordername: CFilterRegExp.ordername
    }

    CEditorArea {
        id: side
        objectName: "editorArea"
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: 340
        mode: "slide"
        panels: ["CSubAnimalEdit", "CSubStartEnd", "CSubText", "CSubMusic"]
    }
    Rectangle {
        id: stripArea
        anchors { left: parent.left; right: side.left; rightMargin: 1; bottom: parent.bottom }
        height: 112
        color: "#20252A"
        ListView {
            id: strip
            objectName: "slideStrip"
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 8 }
            height: 88
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: proxy
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
            header: CSlidePageCell {
                objectName: "openerCell"
                source: ModelMgr.startPic
                current: ModelMgr.imgIndex === -1
                onClicked: ModelMgr.imgIndex = -1
            }
            footer: CSlidePageCell {
                objectName: "endingCell"
                source: ModelMgr.endPic
                current: ModelMgr.imgIndex === root.previewModel.showCount
                onClicked: ModelMgr.imgIndex = root.previewModel.showCount
            }
            delegate: Item {
                objectName: "slideCell"
                readonly property bool current: index === ModelMgr.imgIndex
                readonly property string path: path_role
                width: 162
                height: 84
                Rectangle {
                    width: 152
                    height: 80
                    anchors.centerIn: parent
                    color: "transparent"
                    border.width: 1
                    border.color: parent.current ? "#34eb7c" : "transparent"
                    Image {
                        anchors { fill: parent; margins: 1 }
                        fillMode: Image.PreserveAspectFit
                        source: "image://cache/" + effect_role
                        asynchronous: true
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: ModelMgr.imgIndex = index
                }
            }
            // A wheel notch moves the first shown cell by one.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: {
                    if (wheel.angleDelta.y === -120) {
                        if (root.firstCell < strip.count - 5)
                            root.firstCell += 1
                    } else if (root.firstCell > -1) {
                        root.firstCell -= 1
                    }
                    strip.positionViewAtIndex(Math.max(root.firstCell, 0), ListView.Beginning)
                }
            }
        }
    }
    CFastFuncArea {
        id: fast
        objectName: "fastFuncArea"
        anchors { left: parent.left; right: side.left; rightMargin: 1; bottom: stripArea.top; bottomMargin: 1 }
        height: 30
        isSlide: true
    }
    CCenterArea {
        id: center
        objectName: "centerArea"
        isSlide: true
        anchors { left: parent.left; right: side.left; rightMargin: 1; top: parent.top; bottom: fast.top; bottomMargin: 1 }
    }
}
