import QtQuick 2.12
import qml.singleton 1.0

// Opens every dialog: creates it on first use as a child of the main window,
// keeps it for reuse and centres it over the window. It also drives the import
// flow from the scanner through the importer into the library.
Item {
    id: root
    property var window: null

    property var propertiesDialog: null
    property var waitDialog: null
    property var scanDialog: null
    property var importDialog: null
    property var importFaildDialog: null
    property var messageBox: null
    property var previewDialog: null

    function create(file, size) {
        var component = Qt.createComponent("qrc:///qml/dialog/" + file)
        if (component.status !== Component.Ready) {
            console.warn("dialog " + file + " could not be made: " + component.errorString())
            return null
        }
        var host = window ? window.contentItem : root
        var properties = { parent: host }
        if (size) {
            properties.width = size.width
            properties.height = size.height
        }
        return component.createObject(host, properties)
    }
    // A dialog takes the keyboard while it is open, so no key typed into it
    // reaches the views behind (Ctrl+A there would select every photo of the
    // grid). When the last open dialog closes, the item that had the keyboard
    // before the first one opened gets it back; while others stay open, the
    // one opened last has it.
    function showCenter(dialog) {
        if (!dialog)
            return
        var w = window ? window.width : root.width
        var h = window ? window.height : root.height
        dialog.x = (w - dialog.width) / 2
        dialog.y = (h - dialog.height) / 2
        holdKeyboard(dialog)
        dialog.focus = true
        dialog.open()
    }
    property var openDialogs: []
    property var keyboardOwner: null
    property var watchedDialogs: []
    function holdKeyboard(dialog) {
        openDialogs = openDialogs.filter(function(d) { return d && d !== dialog && d.visible })
        if (openDialogs.length === 0)
            keyboardOwner = window ? window.activeFocusItem : null
        openDialogs.push(dialog)
        if (watchedDialogs.indexOf(dialog) < 0) {
            watchedDialogs.push(dialog)
            // Dialogs also close while the engine tears the window down.
            dialog.closed.connect(function() {
                if (root)
                    root.returnKeyboard(dialog)
            })
        }
    }
    function returnKeyboard(dialog) {
        openDialogs = openDialogs.filter(function(d) { return d && d !== dialog && d.visible })
        if (openDialogs.length > 0) {
            openDialogs[openDialogs.length - 1].forceActiveFocus()
            return
        }
        var owner = keyboardOwner
        keyboardOwner = null
        // An owner that has gone since (a page reloaded) gets nothing.
        if (owner && typeof owner.forceActiveFocus === "function" && owner.visible)
            owner.forceActiveFocus()
    }

    function showPropertiesDoalog(file) {
        if (!propertiesDialog)
            propertiesDialog = create("CPropertiesDoalog.qml")
        if (!propertiesDialog)
            return
        propertiesDialog.file = file
        showCenter(propertiesDialog)
    }
    // The window's Close stays usable under it: closing ends the sort as
    // a close after "Run in Background" does.
    function showWaitDialog() {
        if (!waitDialog) {
            waitDialog = create("CWaiting.qml", Qt.size(692, 454))
            if (!waitDialog)
                return
            if (window && window.titleBar)
                waitDialog.opening = window.titleBar.closeButton
        }
        showCenter(waitDialog)
    }
    function closeWaitDialog() {
        if (waitDialog)
            waitDialog.accept()
    }
    function showScanDialog() {
        if (!scanDialog)
            scanDialog = create("CFullscanTowDialog.qml", Qt.size(690, 374))
        showCenter(scanDialog)
    }
    function showImportDialog() {
        if (!importDialog)
            importDialog = create("CImportDialog.qml", Qt.size(692, 374))
        showCenter(importDialog)
    }
    property var importDeviceDialog: null
    function showImportDeviceDialog() {
        if (!importDeviceDialog)
            importDeviceDialog = create("CImportFromDeviceDialog.qml")
        showCenter(importDeviceDialog)
    }
    function showImportFaildDialog(list) {
        if (!importFaildDialog)
            importFaildDialog = create("CImportfailDialog.qml", Qt.size(690, 450))
        if (!importFaildDialog)
            return
        importFaildDialog.faildCount = list.length
        importFaildDialog.viewModel = list
        showCenter(importFaildDialog)
    }
    function showDialogMessageBox(title, message) {
        if (!messageBox)
            messageBox = create("CMessageBox.qml", Qt.size(392, 222))
        if (!messageBox)
            return
        messageBox.titleStr = title
        messageBox.message = message
        showCenter(messageBox)
    }

    // Auto Sort's options, person renaming and tags.
    property var classifyDialog: null
    property var renameFaceDialog: null
    property var tagDialog: null
    // The navigation area hands over the node's own name (one field of the
    // tree), so it is used as it stands: any character may be in it.
    function titleName(name) {
        return name === undefined || name === null ? "" : String(name)
    }
    function showClassifyDialog() {
        if (!classifyDialog)
            classifyDialog = create("CClassifyDialog.qml", Qt.size(680, 458))
        showCenter(classifyDialog)
    }
    function showDialogRenameFace(index, oldName) {
        if (!renameFaceDialog)
            renameFaceDialog = create("CRenameFaceDialog.qml", Qt.size(392, 222))
        if (!renameFaceDialog)
            return
        renameFaceDialog.index = index
        renameFaceDialog.name = titleName(oldName)
        showCenter(renameFaceDialog)
    }
    function showTagDialog(count, status, name, index) {
        if (!tagDialog) {
            tagDialog = create("CAddTagsDialog.qml", Qt.size(392, 200))
            if (!tagDialog)
                return
            tagDialog.sigTagInfo.connect(function(info, num) { ModelMgr.addTag(info, num) })
        }
        tagDialog.count = count
        tagDialog.status = status === undefined ? 0 : status
        tagDialog.name = titleName(name)
        tagDialog.index = index === undefined ? null : index
        showCenter(tagDialog)
    }
    Connections {
        target: CForwardSignal
        function onSigShowTagDialog(count) { root.showTagDialog(count, 0, "", null) }
        function onSigShowTagsDialog(count, status, oldname, index) { root.showTagDialog(count, status, oldname, index) }
        function onSigShowDialogFaceRename(index, oldName) { root.showDialogRenameFace(index, oldName) }
        function onSigPreviewVideo() { root.showPreviewDialog() }
    }
    // A video export that failed, or lost its music, says so.
    Connections {
        target: PreviewVideo
        function onExportFailed(message) { root.showDialogMessageBox(qsTr("Export"), message) }
        function onMusicSkipped(reason) {
            root.showDialogMessageBox(qsTr("Export"), qsTr("The video was saved without music: ") + reason)
        }
        function onRefused(message) { root.showDialogMessageBox(qsTr("Slideshow"), message) }
        function onExportSaved(path) { root.showExportDoneDialog(qsTr("The video was saved as:") + "\n" + path, path) }
    }
    // Made once; each showing plays the show from its start.
    function showPreviewDialog() {
        // While an export runs the renderer refuses the preview and says why;
        // no empty preview window opens.
        if (PreviewVideo.exporting) {
            ModelMgr.startNewPreview("", "", "")
            return
        }
        if (!previewDialog)
            previewDialog = create("CPreviewDialog.qml", Qt.size(1024, 600))
        if (!previewDialog)
            return
        showCenter(previewDialog)
        ModelMgr.startNewPreview("", "", "")
    }

    Connections {
        target: CImportSignal
        function onSigImportFromDevice() { root.showImportDeviceDialog() }
    }
    Connections {
        target: ScanDisk
        function onFoundCount(count) {
            if (root.scanDialog)
                root.scanDialog.setFileCount(count)
        }
        function onFinished() {
            if (root.scanDialog)
                root.scanDialog.close()
            if (ScanDisk.length() < 1)
                return
            root.showImportDialog()
            FuncMgr.scanFinished()
        }
    }
    Connections {
        target: ImgImport
        function onInfoIndex(index, total) {
            // Imports started from the start view show the dialog here.
            if (!root.importDialog || !root.importDialog.visible)
                root.showImportDialog()
            root.importDialog.setImportProgres(index, total)
        }
        function onFinished() {
            if (root.importDialog) {
                root.importDialog.close()
                root.importDialog.setImportProgress(0.00)
            }
            // Read before imgProFinished, which empties the importer's lists.
            var failed = ImgImport.faildList()
            FuncMgr.imgProFinished()
            if (failed.length > 0)
                root.showImportFaildDialog(failed)
        }
    }

    // The title bar's Settings, About Us and Check Update, and the version
    // dialog that an update check opens when it ends.
    property var setDialog: null
    property var aboutDialog: null
    property var replaceDialog: null
    function showSetDialog() {
        AppInfo.copyConfig()
        if (!setDialog)
            setDialog = create("CBasicsArea.qml", Qt.size(850, 550))
        showCenter(setDialog)
    }
    function showAboutDialog() {
        if (!aboutDialog)
            aboutDialog = create("CAboutDialog.qml", Qt.size(582, 372))
        showCenter(aboutDialog)
    }
    // A check that finds nothing new, or fails, shows no dialog unless one was opened.
    function showReplaceDialog(state) {
        if (!replaceDialog && (state === 1 || state === 3))
            return
        if (!replaceDialog)
            replaceDialog = create("CReplaceDialog.qml", Qt.size(582, 348))
        if (!replaceDialog)
            return
        replaceDialog.setState(state)
        showCenter(replaceDialog)
    }
    function checkUpdate() {
        showReplaceDialog(0)
        NetWorkRequest.checkUpdateNow()
    }
    Connections {
        target: NetWorkRequest
        function onSigNewVersion() { root.showReplaceDialog(2) }
        function onSigNoNewVersion() { root.showReplaceDialog(NetWorkRequest.checkFailure().length > 0 ? 3 : 1) }
    }

    // The crop dialog is made anew each time, over the whole uncropped picture.
    property var clipDialog: null
    function showClipDialog() {
        if (clipDialog)
            clipDialog.destroy()
        clipDialog = create("CClipDialog.qml")
        if (!clipDialog)
            return
        clipDialog.source = ImgProvider.original()
        showCenter(clipDialog)
    }

    // Export: the export dialog hands over to the progress dialog, which
    // starts the export; what failed is listed when the worker ends.
    property var exportDialog: null
    property var exportProgressDialog: null
    property var exportFailDialog: null
    function showExportDialog() {
        // Export and print read the photos' records: the edit on screen is stored first.
        ModelMgr.storeHeldEdit()
        if (!exportDialog) {
            exportDialog = create("newexport/CExports.qml", Qt.size(930, 640))
            if (!exportDialog)
                return
            exportDialog.sigExport.connect(root.startExport)
        }
        exportDialog.initDlg()
        showCenter(exportDialog)
    }
    // One photo export at a time: a second one, asked for after the progress
    // dialog was closed, is refused in words and the export dialog stays.
    function startExport() {
        if (!exportDialog.isvideo && CExport.isBusy()) {
            showDialogMessageBox(qsTr("Export"), qsTr("An export is still running, so this one was not started. "
                                                       + "Export again when it has finished."))
            return
        }
        if (!exportProgressDialog) {
            exportProgressDialog = create("newexport/CExportSecd.qml", Qt.size(692, 502))
            if (!exportProgressDialog)
                return
            exportProgressDialog.sigExport.connect(root.processExport)
        }
        exportProgressDialog._title = qsTr("Exporting. One moment, please.")
        exportProgressDialog.isVideo = exportDialog.isvideo
        exportDialog.close()
        showCenter(exportProgressDialog)
        // A fresh "new" every time, so each export starts once.
        exportProgressDialog.start = ""
        exportProgressDialog.start = "new"
    }
    function processExport() {
        if (exportDialog.isvideo) {
            if (!CExport.exportVideo(CExportData.videoPath, CExportData.videoName, CExportData.videoCode,
                                     CExportData.videoFps, CExportData.videoSize, CExportData.videoExt)) {
                exportProgressDialog.finish()
                showDialogMessageBox(qsTr("Export"), qsTr("Video export is not available."))
            }
            return
        }
        var folder = CExportData.exportFolder
        if (CExportData.isSelectd && CExportData.exportPhotoChildCFolder.length > 0)
            folder = folder + "/" + CExportData.exportPhotoChildCFolder
        if (GlobalValue.currentView === "View")
            CExport.exportSelect(ModelMgr.previewModel(), folder, CExportData.exportFormat)
        else
            CExport.exportCurrent(ModelMgr.previewModel(), folder, CExportData.exportFormat)
    }
    // Every export ends by saying where it went, with a way to open the folder.
    property var exportDoneDialog: null
    function showExportDoneDialog(message, path) {
        if (!exportDoneDialog)
            exportDoneDialog = create("newexport/CExportDoneDialog.qml", Qt.size(460, 222))
        if (!exportDoneDialog)
            return
        exportDoneDialog.titleStr = qsTr("Export")
        exportDoneDialog.message = message
        exportDoneDialog.savedPath = path
        showCenter(exportDoneDialog)
    }
    function showExportFailDialog(summary, list) {
        if (!exportFailDialog)
            exportFailDialog = create("newexport/CExportFailDialog.qml", Qt.size(690, 450))
        if (!exportFailDialog)
            return
        exportFailDialog.summary = summary
        exportFailDialog.viewModel = list
        showCenter(exportFailDialog)
    }
    Connections {
        target: CForwardSignal
        function onSigShowExport() { root.showExportDialog() }
    }
    Connections {
        target: CExport
        function onFinished() {
            var written = CExport.writtenCount()
            if (written > 0)
                root.showExportDoneDialog((written === 1 ? qsTr("1 photo was exported to:")
                                                         : qsTr("%1 photos were exported to:").arg(written))
                                          + "\n" + CExport.lastFolder(), CExport.lastFolder())
            // What failed, and what was exported with a loss, each photo once.
            var problems = CExport.problems()
            if (problems.length > 0)
                root.showExportFailDialog(CExport.failureSummary(), problems)
        }
        function onExportRefused(message) { root.showDialogMessageBox(qsTr("Export"), message) }
        function onPrintFinished(printedPages, failedFiles) {
            if (failedFiles.length > 0)
                root.showDialogMessageBox(qsTr("Print"),
                    qsTr("These photos could not be printed:") + "\n" + failedFiles.join("\n"))
        }
    }
}
