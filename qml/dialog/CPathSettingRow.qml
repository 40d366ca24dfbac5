import QtQuick 2.12
import QtQuick.Dialogs 1.3

// One folder row of the import and export page: the label, the folder as
// text and a folder button that opens the chooser. pathChosen carries the
// chosen folder as a local path.
Item {
    id: root
    property alias label: caption.text
    property string path: ""
    signal pathChosen(string folder)

    width: 670
    height: 22

    function choose(url) {
        var folder = FuncMgr.localPath(url)
        console.debug("chosen folder", url, folder)
        if (folder.length > 0)
            root.pathChosen(folder)
    }

    CSettingsLabel {
        id: caption
        anchors { right: parent.right; rightMargin: 518 }
        width: 150
    }
    Rectangle {
        x: 163
        width: 355
        height: 22
        color: "#13161A"
        border.color: "#4A4E52"
        Text {
            objectName: "pathText"
            anchors { left: parent.left; leftMargin: 12; right: folderButton.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
            text: root.path
            elide: Text.ElideRight
            color: "#FFFFFF"
            font.family: "Roboto"
            font.weight: Font.Light
            font.pixelSize: 12
        }
        Image {
            id: folderButton
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            width: 17
            height: 11
            source: folderArea.containsMouse ? "qrc:///res/settings/folder_hover.png" : "qrc:///res/settings/folder.png"
            MouseArea {
                id: folderArea
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: chooser.open()
            }
        }
    }
    FileDialog {
        id: chooser
        title: qsTr("Selecte A Folder")
        folder: shortcuts.pictures
        selectFolder: true
        selectMultiple: false
        onAccepted: root.choose(chooser.fileUrl)
    }
}
