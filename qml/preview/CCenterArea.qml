import QtQuick 2.12
import QtQuick.Controls 2.12
import qml.singleton 1.0
import com.olmiro.func 1.0
import "../component"

// The photo shown large: the edited picture at the editor's zoom, rotation
// and flip in a scrollable area, the unedited picture for comparison, the
// face boxes, and the back, previous and next buttons; in the slideshow
// also the title and page texts.
Rectangle {
    id: root
    property bool isSlide: false
    readonly property alias edited: edited
    readonly property alias unedited: unedited
    readonly property bool mirrored: EditProperty.flipState !== ImgEditProperty.NoFlip
    readonly property int turn: EditProperty.rotate + (EditProperty.flipState === ImgEditProperty.VerFlip ? 180 : 0)
    readonly property bool sideways: EditProperty.rotate % 180 !== 0
    readonly property int shownWidth: Math.floor((sideways ? edited.implicitHeight : edited.implicitWidth) * EditProperty.zoom)
    readonly property int shownHeight: Math.floor((sideways ? edited.implicitWidth : edited.implicitHeight) * EditProperty.zoom)
    color: "#20252A"

    readonly property alias overlay: overlay
    // In the slideshow an opener or ending page fills the frame, as the video
    // frames it; its picture is the page's own, not an edited photo.
    readonly property string pageSource: {
        if (!root.isSlide)
            return ""
        if (ModelMgr.imgIndex < 0)
            return ModelMgr.startPic
        return ModelMgr.imgIndex >= ModelMgr.previewModel().showCount ? ModelMgr.endPic : ""
    }
    // The slideshow shows design coordinates (1920 wide) at this rate.
    function followRate() {
        if (root.isSlide && container.width > 0)
            GlobalValue.windowRate = container.width / 1920
    }
    Component.onCompleted: followRate()

    // Fits the picture as it is shown: a turned picture by its turned size.
    function fit() {
        if (edited.implicitWidth <= 0 || edited.implicitHeight <= 0)
            return
        var w = sideways ? edited.implicitHeight : edited.implicitWidth
        var h = sideways ? edited.implicitWidth : edited.implicitHeight
        EditProperty.goodRatio(w, h, container.width, container.height)
    }

    Connections {
        target: CForwardSignal
        function onSigGoodRatio() { root.fit() }
    }
    // A turn shows the whole turned picture, as a new picture is shown.
    Connections {
        target: EditProperty
        function onRotateChanged() { root.fit() }
    }

    Item {
        id: stage
        anchors { fill: parent; margins: 20 }
        Item {
            id: container
            objectName: "pictureContainer"
            readonly property real ratio: GlobalValue.resolition.width / Math.max(1, GlobalValue.resolition.height)
            anchors.centerIn: parent
            width: stage.width / Math.max(1, stage.height) > ratio ? stage.height * ratio : stage.width
            height: stage.width / Math.max(1, stage.height) > ratio ? stage.height : stage.width / ratio
            clip: true
            onWidthChanged: root.followRate()

            Flickable {
                id: scroller
                objectName: "editedLayer"
                anchors.fill: parent
                visible: EditProperty.showMode === ImgEditProperty.EffectMode && root.pageSource === ""
                contentWidth: Math.max(width, root.shownWidth)
                contentHeight: Math.max(height, root.shownHeight)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                Item {
                    id: placed
                    width: root.shownWidth
                    height: root.shownHeight
                    x: Math.max(0, (scroller.contentWidth - width) / 2)
                    y: Math.max(0, (scroller.contentHeight - height) / 2)
                    Image {
                        id: edited
                        objectName: "editedPicture"
                        anchors.centerIn: parent
                        width: implicitWidth * EditProperty.zoom
                        height: implicitHeight * EditProperty.zoom
                        source: ModelMgr.imgMem
                        cache: false
                        mirror: root.mirrored
                        rotation: root.turn
                        onStatusChanged: if (status === Image.Ready) unedited.source = ImgProvider.original()
                    }
                    Repeater {
                        model: FaceModel
                        delegate: Rectangle {
                            x: x_role * EditProperty.zoom
                            y: y_role * EditProperty.zoom
                            width: w_role * EditProperty.zoom
                            height: h_role * EditProperty.zoom
                            color: "transparent"
                            border.color: "#34eb7c"
                            border.width: 2
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    z: -1
                    onClicked: root.forceActiveFocus()
                }
            }
            Image {
                id: unedited
                objectName: "uneditedPicture"
                anchors.fill: parent
                visible: EditProperty.showMode === ImgEditProperty.SourceMode
                fillMode: Image.PreserveAspectFit
                smooth: true
                asynchronous: true
                cache: false
                onSourceChanged: {
                    scroller.contentY = 0
                    scroller.contentX = 0
                    CForwardSignal.sigGoodRatio()
                }
                onHeightChanged: {
                    if (!root.isSlide)
                        return
                    CForwardSignal.sigGoodRatio()
                    root.followRate()
                }
            }
            Image {
                id: pagePicture
                objectName: "pagePicture"
                anchors.fill: parent
                visible: root.pageSource !== ""
                source: root.pageSource
                fillMode: Image.Stretch
                smooth: true
                cache: false
            }
            // The slideshow's title and page texts over the picture.
            Loader {
                id: overlay
                objectName: "titleOverlay"
                anchors.fill: parent
                active: root.isSlide
                source: "qrc:///qml/preview/CTitleOverlay.qml"
            }
        }
    }

    CBasicImageButton {
        objectName: "backButton"
        x: 20
        width: 40
        height: 32
        img_source: "qrc:///res/edit/back.png"
        img_hover: "qrc:///res/edit/back_hover.png"
        onClicked: {
            CForwardSignal.sigShowView()
            GlobalValue.currentView = "View"
        }
    }
    CBasicImageButton {
        objectName: "previousButton"
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        width: 20
        height: 40
        img_source: "qrc:///res/edit/pre.png"
        img_hover: "qrc:///res/edit/pre_hover.png"
        onClicked: ModelMgr.preImg()
    }
    CBasicImageButton {
        objectName: "nextButton"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        width: 20
        height: 40
        img_source: "qrc:///res/edit/next.png"
        img_hover: "qrc:///res/edit/next_hover.png"
        onClicked: ModelMgr.nextImg()
    }
}
