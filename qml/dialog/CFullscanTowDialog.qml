import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"

// Shown while a folder or every drive is listed; Cancel stops the scanner and
// the dialog closes when its thread ends.
CDialog {
    id: root
    width: 690
    height: 374
    headtext: qsTr("Full scan")

    function setFileCount(count) { countText.text = String(count) }
    function stopScan() { ScanDisk.stop() }

    onRejected: stopScan()
    onAboutToShow: countText.text = "0"

    Image {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: bar.top; bottomMargin: 28 }
        source: "qrc:///res/dialog/35b.png"
    }
    Rectangle {
        id: bar
        anchors.centerIn: parent
        width: 569
        height: 8
        radius: 4
        color: "#2D343B"
        clip: true
        Rectangle {
            id: runner
            width: 140
            height: parent.height
            radius: 4
            color: "#1ebd5d"
            NumberAnimation on x {
                from: -140
                to: 569
                duration: 1400
                loops: Animation.Infinite
                running: root.visible
            }
        }
    }
    Row {
        anchors { horizontalCenter: parent.horizontalCenter; top: bar.bottom; topMargin: 18 }
        spacing: 6
        Text {
            id: countText
            objectName: "scanCount"
            width: 80
            horizontalAlignment: Text.AlignRight
            anchors.baseline: scannedText.baseline
            text: "0"
            color: "#3DD95F"
            font.family: "Roboto"
            font.pointSize: 14
        }
        Text {
            id: scannedText
            text: qsTr("photos scanned...")
            color: "#FFFFFF"
            font.family: "Roboto"
            font.pointSize: 12
            font.bold: true
        }
    }
    CGrayButton {
        objectName: "cancelScan"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 28 }
        text: qsTr("Cancel")
        onClicked: root.stopScan()
    }
}
