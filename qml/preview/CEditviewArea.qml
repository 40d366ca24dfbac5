import QtQuick 2.12
import QtQuick.Controls 2.12
import qml.singleton 1.0
import "../filter"
import "../component"

// The edit page: the photo large, the quick-function bar, the strip of the
// photos shown and the side panel with information and colours.
Rectangle {
    id: root
    objectName: "editView"
    color: "#1b1f24"
    focus: true
    readonly property var previewModel: ModelMgr.previewModel()
    readonly property alias strip: strip
    readonly property alias center: center
    readonly property alias sidePanel: side

    Component.onCompleted: forceActiveFocus()
    Keys.onRightPressed: ModelMgr.nextImg()
    Keys.onLeftPressed: ModelMgr.preImg()

    // A wheel notch moves the first shown cell of the strip by one.
    function scrollStrip(angleDeltaY) {
        var first = strip.indexAt(strip.contentX + 1, 10)
        if (angleDeltaY < 0 && first < strip.count - 5)
            strip.positionViewAtIndex(first + 1, ListView.Beginning)
        else if (angleDeltaY > 0 && first > 0)
            strip.positionViewAtIndex(first - 1, ListView.Beginning)
    }
    // Below everything: a wheel turn that no element of the page takes
    // scrolls the strip.
    MouseArea {
        objectName: "pageWheel"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: root.scrollStrip(wheel.angleDelta.y)
    }

    // The strip shows the photos as the filter bar filters and sorts them.
    CSortFilterProxyModel {
        id: proxy
        objectName: "stripProxy"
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
    Connections {
        target: CForwardSignal
        function onSigSetStart(n) {
            if (GlobalValue.currentView === "Edit")
                root.previewModel.setStarts(ModelMgr.imgDataIndex, n)
        }
    }

    CEditorArea {
        id: side
        objectName: "editorArea"
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: 340
        mode: "edit"
    }
    Rectangle {
        id: stripArea
        anchors { left: parent.left; right: side.left; rightMargin: 1; bottom: parent.bottom }
        height: 112
        color: "#1F2329"
        ListView {
            id: strip
            objectName: "editStrip"
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 8 }
            height: 88
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: proxy
            currentIndex: ModelMgr.imgIndex
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: Item {
                width: 162
                height: 84
                Rectangle {
                    width: 152
                    height: 80
                    anchors.centerIn: parent
                    color: "transparent"
                    border.width: 1
                    border.color: index === ModelMgr.imgIndex ? "#34eb7c" : "transparent"
                    Image {
                        anchors { fill: parent; margins: 1; bottomMargin: 10 }
                        fillMode: Image.PreserveAspectFit
                        source: "image://cache/" + effect_role
                        asynchronous: true
                    }
                    CBasicStars {
                        x: 15
                        anchors.bottom: parent.bottom
                        stars: selfrating_role
                        tempStars: selfrating_role
                        starPixelSize: 6
                        onSigClicked: {
                            ModelMgr.imgIndex = index
                            CForwardSignal.sigSetStart(n)
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    z: -1
                    onPressed: {
                        ModelMgr.imgIndex = index
                        mouse.accepted = false
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: root.scrollStrip(wheel.angleDelta.y)
            }
        }
    }
    CFastFuncArea {
        id: fast
        objectName: "fastFuncArea"
        anchors { left: parent.left; right: side.left; rightMargin: 1; bottom: stripArea.top; bottomMargin: 1 }
        height: 30
    }
    CCenterArea {
        id: center
        objectName: "centerArea"
        anchors { left: parent.left; right: side.left; rightMargin: 1; top: parent.top; bottom: fast.top; bottomMargin: 1 }
    }
    Connections {
        target: ModelMgr
        function onSigSaveFailed(message) {
            CForwardSignal.sigShowDialogMessageBox(qsTr("Save"), qsTr("The edit could not be saved: ") + message)
        }
    }
}
