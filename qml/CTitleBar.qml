import QtQuick 2.12
import QtQuick.Controls 2.12
import "basiccontrol"
import "component"
import "LTheme.js" as LTheme

// The window's own title bar: logo, the Help menu, Settings, minimise,
// maximise/restore and close. The main window lays a move area under it.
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
    // Stays usable under Auto Sort's waiting dialog.
    readonly property alias closeButton: closeButton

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
    // The help pages live on the maker's site, whose address is a setting;
    // without one the two entries are disabled, as "Check Update" is without
    // an update server.
    readonly property bool canCheckUpdate: NetWorkRequest.updateConfigured()
    readonly property string helpUrl: NetWorkRequest.sitePage("/pages/brevanta-product-faq")
    readonly property string supportUrl: NetWorkRequest.sitePage("/pages/olmiro-support-center")

    Item {
        id: helpButton
        objectName: "helpButton"
        anchors { left: logo.right; leftMargin: 32; top: parent.top }
        width: 60
        height: 24
        Text {
            anchors.centerIn: parent
            text: qsTr("Help")
            color: helpArea.containsMouse || helpMenu.visible ? "#FFFFFF" : "#C8CCD0"
            font.family: "Roboto"
            font.pixelSize: 12
        }
        MouseArea {
            id: helpArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: helpMenu.popup(helpButton, 0, helpButton.height)
        }
    }
    Menu {
        id: helpMenu
        objectName: "helpMenu"
        width: 227
        background: CBasicMenuBackground {}
        CBasicMenuItem {
            objectName: "checkUpdateItem"
            text: qsTr("Check Update")
            enabled: root.canCheckUpdate
            onTriggered: root.sigReplace()
        }
        CBasicMenuItem {
            objectName: "aboutItem"
            text: qsTr("About Us")
            onTriggered: root.sigAbout()
        }
        CBasicMenuItem {
            objectName: "helpItem"
            text: qsTr("Brevanta Help")
            enabled: root.helpUrl.length > 0
            onTriggered: Qt.openUrlExternally(root.helpUrl)
        }
        CBasicMenuItem {
            objectName: "supportItem"
            text: qsTr("Online Support")
            enabled: root.supportUrl.length > 0
            onTriggered: Qt.openUrlExternally(root.supportUrl)
        }
    }

    Row {
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        spacing: 1
        CImageButton {
            objectName: "setButton"
            width: 40
            height: 24
            img_normal: "qrc:///res/titlebar/set.png"
            img_hover: "qrc:///res/titlebar/set_hover.png"
            tipstr: qsTr("Settings")
            onClicked: root.sigSet()
        }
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
            id: closeButton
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
