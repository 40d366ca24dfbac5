import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"

// Shown while Auto Sort runs; "Run in Background" only closes it.
CDialog {
    id: root
    width: 692
    height: 454
    headtext: qsTr("Photo Sort")

    AnimatedImage {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 40
        width: 281
        height: 204
        fillMode: Image.PreserveAspectFit
        source: "qrc:///res/loading.gif"
        speed: 1
        playing: root.visible
    }
    CText {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 157 - height }
        text: qsTr("Sorting, just a moment...")
    }
    CGrayButton {
        objectName: "runInBackground"
        width: 150
        height: 24
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 48 }
        text: qsTr("Run in Background")
        onClicked: root.close()
    }
}
