import QtQuick 2.12
import QtQuick.Controls 2.12
import "../../basiccontrol"
import "../../component"

// Lists what an export or a print could not do, each with its reason.
Dialog {
    id: root
    objectName: "exportFailDialog"
    property string summary: ""
    property alias viewModel: list.model

    width: 690
    height: 450
    modal: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    header: Item { height: 0 }
    footer: Item { height: 0 }
    background: Rectangle { color: "#2D343B" }

    Rectangle {
        id: head
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 32
        color: "#49535E"
        Text {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Export")
            color: "#FFFFFF"
            font.family: "Roboto"
            font.pixelSize: 12
            font.bold: true
        }
        CImageButton {
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            img_normal: "qrc:/res/export/icon_close.png"
            tipstr: qsTr("Close")
            onClicked: root.accept()
        }
    }
    Row {
        id: summaryRow
        x: 40
        anchors { top: head.bottom; topMargin: 22 }
        spacing: 8
        Image { anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; source: "qrc:///res/dialog/32a.png" }
        Text {
            objectName: "exportFailSummary"
            text: root.summary
            color: "#FFFFFF"
            font.family: "Roboto"
            font.pixelSize: 14
            font.bold: true
        }
    }
    Rectangle {
        anchors { horizontalCenter: parent.horizontalCenter; top: summaryRow.bottom; topMargin: 16 }
        width: 610
        height: 270
        color: "#FFFFFF"
        ListView {
            id: list
            objectName: "exportFailList"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
            delegate: Item {
                width: list.width
                height: 44
                Column {
                    x: 10
                    width: parent.width - 20
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        text: modelData.file
                        elide: Text.ElideMiddle
                        color: "#4A4E52"
                        font.family: "Roboto"
                        font.pixelSize: 12
                    }
                    Text {
                        width: parent.width
                        text: modelData.reason
                        elide: Text.ElideRight
                        color: "#A9A9A9"
                        font.family: "Roboto"
                        font.pixelSize: 11
                    }
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#EEEEEE" }
            }
        }
    }
    CBasicTextButton {
        objectName: "exportFailOk"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 22 }
        width: 100
        height: 30
        state: "green"
        text: qsTr("OK")
        onClicked: root.accept()
    }
}
