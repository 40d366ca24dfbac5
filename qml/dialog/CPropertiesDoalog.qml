import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"
import "../preview"

// The properties of one photo: the model's current row (set by the right press
// that opened the menu) is reported into the information panel.
CDialog {
    id: root
    property string file: ""
    width: 432
    height: 520
    headtext: qsTr("Properties")

    onFileChanged: ModelMgr.previewModel().getExifInfo()
    // The same photo opened again after a rating change shows the new values.
    onAboutToShow: ModelMgr.previewModel().getExifInfo()

    Connections {
        target: ModelMgr.previewModel()
        function onSendBasicInfo(name, dimensions, size, format, creationDate, modificationDate, remark) {
            info.setBasicInfo(name, dimensions, size, format, creationDate, modificationDate)
        }
        function onSendExifInfo1(title, author, selfRating, tag) { info.setExifInfo1(title, author, selfRating, tag) }
        function onSendExifInfo2(dataTaken, aperture, shutterSpeed, iso, exposureCompensation, exposuProgram,
                                 focalLength, largestAperture, flash, camera, gps) {
            info.setExifInfo2(dataTaken, aperture, shutterSpeed, iso, exposureCompensation, exposuProgram,
                              focalLength, largestAperture, flash, camera, gps)
        }
    }

    CBasicExifInfo {
        id: info
        objectName: "exifInfo"
        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 10 }
    }
    CGreenButton {
        objectName: "propertiesOk"
        width: 80
        height: 24
        anchors { right: parent.right; bottom: parent.bottom; margins: 12 }
        text: qsTr("OK")
        onClicked: root.accept()
    }
}
