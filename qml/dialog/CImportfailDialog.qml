import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"
import "../component"
import "../LFunction.js" as LFunction

// Lists every file that gave no photo; each row opens the file's folder.
Dialog {
    id: root
    property int faildCount: 0
    property alias viewModel: list.model
    width: 690
    height: 450
    modal: true
    padding: 0
    closePolicy: Popup.NoAutoClose

    header: Item { height: 0 }
    footer: Item { height: 0 }

    // Shows the file in the desktop's file manager.
    function showFolder(path) {
        FuncMgr.showInFolder(String(path))
    }

    background: Rectangle { color: "#2D343B" }

    Rectangle {
        id: head
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 32
        color: "#49535E"
        Text {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("version information")
            color: "#FFFFFF"
            font.family: "Roboto"
            font.pixelSize: 12
            font.bold: true
        }
        CImageButton {
            objectName: "failClose"
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            img_normal: "qrc:///res/titlebar/close.png"
            img_hover: "qrc:///res/titlebar/close_hover.png"
            tipstr: qsTr("Close")
            onClicked: root.reject()
        }
    }
    Row {
        id: summary
        x: 40
        anchors { top: head.bottom; topMargin: 22 }
        spacing: 8
        Image { anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; source: "qrc:///res/dialog/32a.png" }
        Text {
            objectName: "failSummary"
            text: root.faildCount + qsTr(" photos failed to import")
            color: "#FFFFFF"
            font.family: "Roboto"
            font.pixelSize: 14
            font.bold: true
        }
    }
    Rectangle {
        anchors { horizontalCenter: parent.horizontalCenter; top: summary.bottom; topMargin: 16 }
        width: 610
        height: 270
        color: "#FFFFFF"
        ListView {
            id: list
            objectName: "failList"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
            delegate: Item {
                width: list.width
                height: 40
                Text {
                    objectName: "failPath"
                    x: 10
                    width: 490
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData
                    elide: Text.ElideMiddle
                    color: "#A9A9A9"
                    font.family: "Roboto"
                    font.pointSize: 12
                }
                CImageButton {
                    x: 510
                    width: 100
                    height: 40
                    img_normal: "qrc:///res/dialog/29a.png"
                    tipstr: qsTr("Open file location")
                    onClicked: root.showFolder(modelData)
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#EEEEEE" }
            }
        }
    }
    CBasicTextButton {
        objectName: "failOk"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 22 }
        width: 100
        height: 30
        state: "green"
        text: qsTr("OK")
        onClicked: root.accept()
    }
}
