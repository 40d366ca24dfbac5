import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"

// Progress of the per-file import. Its buttons only stop the importer; the
// dialog closes when the import thread has finished.
Popup {
    id: root
    property real value: 0.0
    width: 692
    height: 374
    modal: true
    padding: 0
    closePolicy: Popup.NoAutoClose

    function setImportProgres(index, totle) {
        value = totle > 0 ? Number((index / totle).toFixed(2)) : 0
        indexText.text = index + "/" + totle
        if (index === 1)
            indexText.visible = true
        if (index === totle)
            indexText.visible = false
    }
    function setImportProgress(progress) { value = Number(Number(progress).toFixed(2)) }

    background: Rectangle { color: "#1B1F24"; border.color: "#186B39"; border.width: 1 }

    Rectangle {
        id: head
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
        height: 22
        color: "#13161A"
        Text {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Import")
            color: "#FFFFFF"
            font.family: "Roboto"
            font.pixelSize: 12
            font.bold: true
        }
        CImageButton {
            objectName: "importClose"
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            img_normal: "qrc:///res/titlebar/close.png"
            img_hover: "qrc:///res/titlebar/close_hover.png"
            tipstr: qsTr("Close")
            onClicked: ImgImport.stop()
        }
    }
    Row {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: bar.top; bottomMargin: 40 }
        spacing: 18
        Image { width: 35; height: 25; anchors.verticalCenter: parent.verticalCenter; source: "qrc:///res/dialog/33a.png" }
        Image { width: 38; height: 10; anchors.verticalCenter: parent.verticalCenter; source: "qrc:///res/dialog/33b.png" }
        Image { width: 50; height: 40; anchors.verticalCenter: parent.verticalCenter; source: "qrc:///res/dialog/33c.png" }
    }
    Rectangle {
        id: bar
        objectName: "importBar"
        anchors.centerIn: parent
        width: 540
        height: 8
        radius: 4
        color: "#2D343B"
        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, root.value))
            height: parent.height
            radius: 4
            color: "#1ebd5d"
        }
    }
    Text {
        id: indexText
        objectName: "importIndex"
        anchors { left: bar.right; leftMargin: 10; verticalCenter: bar.verticalCenter }
        text: "0/0"
        visible: false
        color: "#C0C0C0"
        font.family: "Roboto"
        font.pixelSize: 12
    }
    Text {
        anchors { horizontalCenter: parent.horizontalCenter; top: bar.bottom; topMargin: 16 }
        text: qsTr("Importing photos...")
        color: "#FFFFFF"
        font.family: "Roboto"
        font.pixelSize: 12
    }
    CGrayButton {
        objectName: "cancelImport"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 28 }
        text: qsTr("Cancel")
        onClicked: ImgImport.stop()
    }
}
