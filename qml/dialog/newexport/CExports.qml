import QtQuick 2.12
import QtQuick.Controls 2.12
import qml.singleton 1.0
import "../../basiccontrol"
import "../../component"

// The export dialog: what to export (photos, a video) and where, or the print
// page. "Export" hands over to the progress dialog through sigExport.
Dialog {
    id: root
    objectName: "exportDialog"
    property bool isvideo: false
    property string currentTab: "Photo"
    readonly property var pages: ({ "Photo": "CPhotosing2.qml", "Video": "CVideoPage.qml", "Print": "CPrint.qml" })
    signal sigExport()

    width: 930
    height: 640
    modal: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    header: Item { height: 0 }
    footer: Item { height: 0 }
    background: Rectangle { color: "#1B1F24"; border.color: "#4A4E52"; border.width: 1 }

    function chooseTab(name) {
        currentTab = name
        page.source = "qrc:///qml/dialog/newexport/" + pages[name]
        if (opened)
            takeKeyboard()
    }
    // The slideshow exports videos only; the photo views all three. The page
    // is made anew, so it counts the photos of this opening.
    function initDlg() {
        var slideshow = GlobalValue.currentView === "Slideshow"
        photoTab.enabled = !slideshow
        printTab.enabled = !slideshow
        videoTab.enabled = true
        page.source = ""
        chooseTab(slideshow ? "Video" : "Photo")
    }
    // The folder field of the page shown takes the keyboard.
    function takeKeyboard() {
        if (page.item && typeof page.item.takeKeyboard === "function")
            page.item.takeKeyboard()
    }
    onOpened: takeKeyboard()

    function startExport() {
        var photos = currentTab === "Photo"
        var problem = CExport.folderProblem(photos ? CExportData.exportFolder : CExportData.videoPath)
        if (problem.length > 0) {
            CForwardSignal.sigShowDialogMessageBox(qsTr("Export"), problem)
            return
        }
        if (photos) {
            CForwardSignal.sigStartPhotoExport()
            isvideo = false
        } else {
            isvideo = true
        }
        sigExport()
    }

    Rectangle {
        id: head
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
        height: 32
        color: "#13161A"
        Text {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Export")
            color: "#FFFFFF"
            font.family: "Roboto"
            font.pixelSize: 12
            font.bold: true
        }
        CImageButton {
            objectName: "exportClose"
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            img_normal: "qrc:/res/export/icon_close.png"
            tipstr: qsTr("Close")
            onClicked: root.close()
        }
    }
    Row {
        id: tabs
        anchors { left: parent.left; leftMargin: 20; top: head.bottom }
        spacing: 10
        CExportTab {
            id: photoTab
            objectName: "photoTab"
            title: qsTr("Photo")
            picture: "tab_photo"
            chosen: root.currentTab === "Photo"
            onClicked: root.chooseTab("Photo")
        }
        CExportTab {
            id: videoTab
            objectName: "videoTab"
            title: qsTr("Video")
            picture: "tab_video"
            chosen: root.currentTab === "Video"
            onClicked: root.chooseTab("Video")
        }
        CExportTab {
            id: printTab
            objectName: "printTab"
            title: qsTr("Print")
            picture: "tab_print"
            chosen: root.currentTab === "Print"
            onClicked: root.chooseTab("Print")
        }
    }
    Rectangle {
        id: line
        anchors { left: parent.left; right: parent.right; top: tabs.bottom; margins: 1; topMargin: 0 }
        height: 1
        color: "#4A4E52"
    }
    Loader {
        id: page
        objectName: "exportPage"
        anchors { left: parent.left; right: parent.right; top: line.bottom; bottom: buttons.top; margins: 1 }
    }
    Row {
        id: buttons
        objectName: "exportButtons"
        anchors { right: parent.right; rightMargin: 20; bottom: parent.bottom }
        height: root.currentTab === "Print" ? 0 : 60
        visible: root.currentTab !== "Print"
        spacing: 12
        CBasicHollowButton {
            objectName: "exportCancel"
            state: "gray"
            anchors.verticalCenter: parent.verticalCenter
            width: 100
            height: 30
            text: qsTr("Cancel")
            onClicked: root.close()
        }
        CBasicTextButton {
            objectName: "exportStart"
            anchors.verticalCenter: parent.verticalCenter
            width: 100
            height: 30
            state: "green"
            text: qsTr("Export")
            onClicked: root.startExport()
        }
    }
}
