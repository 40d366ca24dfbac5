pragma Singleton
import QtQuick 2.12

// Signals between pages that are far apart in the tree (views, dialogs, editing).
QtObject {
    signal sigPreviewVideo()
    signal sigGoodRatio()
    signal sigShowClipArea()
    signal sigShowTagDialog(int count)
    signal sigShowTagsDialog(int count, int status, string oldname, var index)
    signal sigShowView()
    signal sigShowEdit()
    signal sigShowSlide()
    signal sigShowExport()
    signal sigStartPhotoExport()
    signal sigShowFacebookBtn(int _showFaceBook)
    signal sigDotShowButton()
    signal sigShowButton()
    signal sigShowPropertiesDoalog(string file)
    signal sigShowDialogFaceRename(var index, string oldName)
    signal sigShowDialogMessageBox(string title, string message)
    signal sigSetStart(int n)
}
