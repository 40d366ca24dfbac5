import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"
import "../component"

// The version dialog: "checking" while an update check runs, then the
// version the server named with its notes; with a newer version also the
// badge and "Update", which opens its download page in the browser. A check
// that got no readable answer says so, with the reason and "Try Again".
Dialog {
    id: root
    objectName: "replaceDialog"
    width: 582
    height: 348
    modal: true
    padding: 0
    topPadding: 0
    bottomPadding: 0
    closePolicy: Popup.NoAutoClose

    // 0 checking; 1 ended without a newer version; 2 a newer version exists;
    // 3 the server could not be reached (or its answer not read).
    property int curState: 0
    readonly property bool failed: curState === 3
    property string failure: ""
    property string version: ""
    property string notes: ""
    // The download page "Update" opens; without a usable one it is disabled.
    property string link: ""

    // The texts are read again whenever a check ends, so the page always
    // shows the last reply the server gave.
    function setState(state) {
        curState = state
        if (state === 0)
            return
        failure = state === 3 ? NetWorkRequest.checkFailure() : ""
        version = NetWorkRequest.newVersion()
        notes = NetWorkRequest.newContent()
        link = NetWorkRequest.newUrl()
    }

    background: Rectangle {
        color: "#1B1F24"
        border.width: 1
        border.color: "#186B39"
    }
    header: Item { height: 0 }
    footer: Item { height: 0 }

    contentItem: Item {
        Rectangle {
            id: head
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
            height: 22
            color: "#13161A"
            Text {
                anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
                text: qsTr("Version information")
                color: "#FFFFFF"
                font.family: "Roboto"
                font.bold: true
                font.pixelSize: 14
                font.letterSpacing: 0.5
            }
            CImageButton {
                objectName: "replaceClose"
                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                width: 32
                img_normal: "qrc:///res/titlebar/close.png"
                img_hover: "qrc:///res/titlebar/close_hover.png"
                tipstr: qsTr("Close")
                onClicked: root.close()
            }
        }

        Item {
            id: checkingPage
            objectName: "checkingPage"
            anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom }
            visible: root.curState === 0
            Text {
                anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 20 }
                text: qsTr("Checking new version...")
                color: "#FFFFFF"
                font.family: "Roboto"
                font.pixelSize: 16
            }
            AnimatedImage {
                anchors.centerIn: parent
                width: 281
                height: 204
                fillMode: Image.PreserveAspectFit
                source: "qrc:///res/loading.gif"
                speed: 1.5
                playing: checkingPage.visible
            }
        }

        Item {
            id: versionPage
            objectName: "versionPage"
            anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom }
            visible: root.curState !== 0
            Image {
                id: logo
                x: 30; y: 37
                width: 220; height: 43
                fillMode: Image.PreserveAspectFit
                sourceSize: Qt.size(440, 86)
                source: "qrc:///res/titlebar/logo_black.svg"
            }
            Text {
                id: versionText
                objectName: "offeredVersion"
                anchors { left: logo.right; leftMargin: 17 }
                y: 55 - height / 2
                text: root.failed ? qsTr("The update server could not be reached.") : root.version
                color: "#FFFFFF"
                font.family: "Roboto"
                font.bold: true
                font.pixelSize: 16
            }
            Image {
                objectName: "newBadge"
                anchors { left: versionText.right; leftMargin: 4; verticalCenter: versionText.verticalCenter }
                width: 33
                height: 14
                visible: root.curState === 2
                source: "qrc:///res/dialog/16a.png"
            }
            Rectangle {
                id: topLine
                anchors { horizontalCenter: parent.horizontalCenter; top: logo.bottom; topMargin: 15 }
                width: 520
                height: 1
                color: "#4A4E52"
            }
            ScrollView {
                anchors { horizontalCenter: parent.horizontalCenter; top: topLine.bottom; topMargin: 8
                          bottom: bottomLine.top; bottomMargin: 8 }
                width: 520
                clip: true
                TextArea {
                    objectName: "releaseNotes"
                    readOnly: true
                    text: root.failed ? root.failure : root.notes
                    wrapMode: TextEdit.Wrap
                    color: "#FFFFFF"
                    font.family: "Roboto"
                    font.pixelSize: 14
                    background: null
                    padding: 0
                }
            }
            Rectangle {
                id: bottomLine
                anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 80 }
                width: 520
                height: 1
                color: "#4A4E52"
            }
            CBasicHollowButton {
                objectName: "replaceCancel"
                state: "gray"
                width: 100
                height: 24
                x: parent.width / 2 + 20
                anchors { bottom: parent.bottom; bottomMargin: 27 }
                text: qsTr("Cancel")
                onClicked: root.close()
            }
            CBasicHollowButton {
                objectName: "replaceUpdate"
                state: "green"
                visible: root.curState === 2
                enabled: root.link.length > 0
                width: 100
                height: 24
                x: parent.width / 2 + 180
                anchors { bottom: parent.bottom; bottomMargin: 27 }
                text: qsTr("Update")
                onClicked: NetWorkRequest.downloadNewVersion()
            }
            CBasicHollowButton {
                objectName: "replaceRetry"
                state: "green"
                visible: root.failed
                width: 100
                height: 24
                x: parent.width / 2 + 180
                anchors { bottom: parent.bottom; bottomMargin: 27 }
                text: qsTr("Try Again")
                onClicked: {
                    root.setState(0)
                    NetWorkRequest.checkUpdateNow()
                }
            }
        }
    }
}
