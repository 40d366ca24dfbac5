import QtQuick 2.12
import QtQuick.Dialogs 1.3

// The start view: a panel that imports the files chosen or dropped on it.
Rectangle {
    id: root
    color: "#20252a"

    FileDialog {
        id: fileDialog
        title: qsTr("Import Media Files")
        selectMultiple: true
        folder: shortcuts.pictures
        nameFilters: ["picture(*.png *.bmp  *.dib *.jpg *.jpe *.jpeg *.jp2 *.webp *.tiff *.tif *.pic *.pbm *.pgm *.pxm *.pnm *.pfm)"]
        onAccepted: FuncMgr.addFiles(fileUrls)
    }

    Item {
        id: panel
        objectName: "importPanel"
        anchors.centerIn: parent
        width: Math.min(726, parent.width - 20)
        height: Math.min(508, parent.height - 20)

        Image {
            anchors.fill: parent
            source: "qrc:///res/center/border.png"
        }
        Image {
            id: picture
            anchors.centerIn: parent
            width: 68
            height: 43
            source: area.containsMouse ? "qrc:///res/center/import_hover.png" : "qrc:///res/center/import.png"
        }
        Text {
            anchors { horizontalCenter: parent.horizontalCenter; top: picture.bottom; topMargin: 12 }
            text: qsTr("Import")
            color: "#34EB7C"
            font.family: "Roboto"
            font.pixelSize: 14
            font.weight: Font.Light
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: fileDialog.open()
        }
        DropArea {
            anchors.fill: parent
            onDropped: {
                if (drop.hasUrls && drop.urls.length > 0)
                    FuncMgr.addFiles(drop.urls)
            }
        }
    }
}
