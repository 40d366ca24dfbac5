import QtQuick 2.12
import QtQuick.Controls 2.12
import ".."
import "../../component"

// The photo information panel: the metadata block and the user's note.
Flickable {
    id: root
    contentHeight: column.height
    clip: true
    readonly property var previewModel: ModelMgr.previewModel()

    Component.onCompleted: previewModel.getExifInfo()

    Connections {
        target: root.previewModel
        function onSendBasicInfo(name, dimensions, size, format, creationDate, modificationDate, remark) {
            info.setBasicInfo(name, dimensions, size, format, creationDate, modificationDate)
            note.text = remark
        }
        function onSendExifInfo1(title, author, selfRating, tag) { info.setExifInfo1(title, author, selfRating, tag) }
        function onSendExifInfo2(dataTaken, aperture, shutterSpeed, iso, exposureCompensation, exposuProgram,
                                 focalLength, largestAperture, flash, camera, gps) {
            info.setExifInfo2(dataTaken, aperture, shutterSpeed, iso, exposureCompensation, exposuProgram,
                              focalLength, largestAperture, flash, camera, gps)
        }
    }

    Column {
        id: column
        width: root.width
        CFoldArea {
            name: qsTr("Photo Info")
            contentHeight: 480
            CBasicExifInfo { id: info; width: parent.width }
        }
        CFoldArea {
            name: qsTr("Note")
            contentHeight: 62 + 40
            TextArea {
                id: note
                objectName: "noteArea"
                x: 24
                width: parent.width - 48
                height: 62
                readOnly: true
                color: "white"
                wrapMode: TextEdit.Wrap
                placeholderText: qsTr("Add a description here for this photo.")
                placeholderTextColor: "gray"
                background: Rectangle {
                    color: !note.readOnly || noteHover.containsMouse ? "#1B1F24" : "#1F2329"
                    border.color: note.readOnly ? "transparent" : "#4A4E52"
                }
                MouseArea {
                    id: noteHover
                    anchors.fill: parent
                    hoverEnabled: true
                    enabled: note.readOnly
                    onClicked: {
                        note.readOnly = false
                        note.forceActiveFocus()
                    }
                }
            }
            CBasicHollowButton {
                objectName: "noteOk"
                anchors { top: note.bottom; topMargin: 8; right: note.right }
                width: 80
                height: 24
                state: "green"
                text: qsTr("OK")
                visible: !note.readOnly
                onClicked: {
                    ModelMgr.addRemark(note.text)
                    note.readOnly = true
                }
            }
        }
    }
}
