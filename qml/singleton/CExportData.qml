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
    property string videoPath: ""
    property string videoName: "My Brevanta video"
    property string videoExt: ".mp4"
    property string videoCode: "XVID"
    property string videoFps: "25.0"
    property string videoSize: "1920*1080"
    property bool isSelectd: true

    // The saved settings' export folder, at start and whenever a Save in the
    // settings changes it; the dialogs change these afterwards. A folder
    // chosen in a settings dialog that was cancelled is never taken.
    function takeSavedFolder() {
        var saved = AppInfo.savedExportPath
        exportFolder = saved
        exportPhotoFolder = saved
        exportVideoFolder = saved
        videoPath = saved
    }
    Component.onCompleted: takeSavedFolder()
    Connections {
        target: AppInfo
        function onSavedExportPathChanged() { takeSavedFolder() }
    }
}
