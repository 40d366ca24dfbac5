import QtQuick 2.12
import "basiccontrol"
import "LTheme.js" as LTheme

// The window's own title bar: logo, minimise, maximise/restore and close.
// The main window lays a move area under it.
Rectangle {
    id: root
    color: LTheme.fgColor
    height: 24
    state: "max"

    signal min()
    signal close()
    signal sigChangeSize()
    signal sigAbout()
    signal sigReplace()
    signal sigSet()

    property string maxImage: "qrc:///res/titlebar/normal.png"
    property string maxHoverImage: "qrc:///res/titlebar/normal_hover.png"
    property string maxTip: qsTr("Restore Down")

    states: [
        State {
            name: "normal"
            PropertyChanges { target: root; maxImage: "qrc:///res/titlebar/max.png"; maxHoverImage: "qrc:///res/titlebar/max_hover.png"; maxTip: qsTr("Maximize") }
        },
        State {
            name: "max"
            PropertyChanges { target: root; maxImage: "qrc:///res/titlebar/normal.png"; maxHoverImage: "qrc:///res/titlebar/normal_hover.png"; maxTip: qsTr("Restore Down") }
        }
    ]

    Image {
        id: logo
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 85
        height: 15
        fillMode: Image.PreserveAspectFit
        sourceSize: Qt.size(170, 30)
        source: "qrc:///res/titlebar/logo_black.svg"
    }
    Row {
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        spacing: 1
        CImageButton {
            objectName: "minButton"
            width: 40
            height: 24
            img_normal: "qrc:///res/titlebar/min.png"
            img_hover: "qrc:///res/titlebar/min_hover.png"
            tipstr: qsTr("Minimize")
            onClicked: root.min()
        }
        CImageButton {
            objectName: "maxButton"
            width: 40
            height: 24
            img_normal: root.maxImage
            img_hover: root.maxHoverImage
            tipstr: root.maxTip
            onClicked: root.sigChangeSize()
        }
        CImageButton {
            objectName: "closeButton"
            width: 40
            height: 24
            img_normal: "qrc:///res/titlebar/close.png"
            img_hover: "qrc:///res/titlebar/close_hover.png"
            tipstr: qsTr("Close")
            onClicked: root.close()
        }
    }
}
