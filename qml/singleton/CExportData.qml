pragma Singleton
import QtQuick 2.12

// What the export dialog and the progress dialog share: the photo export's
// folder and format, and the video export's settings.
Item {
    objectName: "export_data"

    enum ExportFolder { All = 0, Selected }
    enum ExportType { Folder = 0, Photo, Video }

    property string exportFolder: ""
    property string exportPhotoFolder: ""
    property string exportVideoFolder: ""
    property string exportPhotoChildCFolder: ""
    property var exportFormat: "Original"
    property int exportFolderType: CExportData.Selected
    property string videoPath: Setup.path4export
    property string videoName: "My Brevanta video"
    property string videoExt: ".mp4"
    property string videoCode: "XVID"
    property string videoFps: "25.0"
    property string videoSize: "1920*1080"
    property bool isSelectd: true

    // The settings' export folder at start; the dialogs change it afterwards.
    Component.onCompleted: {
        exportFolder = Setup.path4export
        exportPhotoFolder = Setup.path4export
        exportVideoFolder = Setup.path4export
    }
}
