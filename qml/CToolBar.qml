import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3
import qml.singleton 1.0
import "component"
import "LTheme.js" as LTheme

// The tool bar: import, full scan, Auto Sort and the view switch.
Rectangle {
    id: root
    color: LTheme.fgColor
    height: 50

    signal sigClassify()
    signal sigExport()
    signal sigStartScan()
    signal sigStartImort()
    signal sigImportFromDevice()

    property bool btnEnable: GlobalValue.haveImgFile
    property string selectItemName: "View"
    readonly property string nameFilter: "picture(*.png *.bmp  *.dib *.jpg *.jpe *.jpeg *.jp2 *.webp *.tiff *.tif *.pic *.pbm *.pgm *.pxm *.pnm *.pfm)"
    property var drives: []

    // No view button carries this title, so none is highlighted.
    function clearHighlight() { selectItemName = "-" }
    function scanPath(path) {
        clearHighlight()
        sigStartScan()
        FuncMgr.scan(path)
    }
    function importFiles(urls) {
        clearHighlight()
        sigStartImort()
        FuncMgr.addFiles(urls)
    }
    // A drive's label: its mount point and the volume's own name.
    FileDialog {
        id: filesDialog
        title: qsTr("Import Media Files")
        selectMultiple: true
        folder: shortcuts.pictures
        nameFilters: [root.nameFilter]
        onAccepted: root.importFiles(fileUrls)
    }
    FileDialog {
        id: folderDialog
        title: qsTr("Import a Media Fold")
        selectFolder: true
        folder: shortcuts.pictures
        onAccepted: root.scanPath(fileUrl)
    }

    Row {
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        spacing: 1
        CBasicImageTextButton {
            id: importButton
            objectName: "importButton"
            title: qsTr("Import")
            selected: root.selectItemName
            img_source_nomal: "qrc:///res/toolbar/icon_import.png"
            img_source_over: "qrc:///res/toolbar/icon_import_over.png"
            onClicked: {
                GlobalValue.importByScanAll = false
                importMenu.popup(importButton, 0, importButton.height)
            }
        }
        CBasicImageTextButton {
            id: scanButton
            objectName: "scanButton"
            title: qsTr("Full Scan")
            selected: root.selectItemName
            img_source_nomal: "qrc:///res/toolbar/icon_scan.png"
            img_source_over: "qrc:///res/toolbar/icon_scan_over.png"
            onClicked: {
                GlobalValue.importByScanAll = true
                scanMenu.popup(scanButton, 0, scanButton.height)
            }
        }
        CBasicImageTextButton {
            id: classifyButton
            objectName: "classifyButton"
            title: qsTr("Auto Sort")
            selected: root.selectItemName
            enabled: root.btnEnable
            img_source_nomal: "qrc:///res/toolbar/icon_classify.png"
            img_source_over: "qrc:///res/toolbar/icon_classify_over.png"
            img_source_disable: "qrc:///res/toolbar/icon_classify_disable.png"
            onClicked: {
                root.sigClassify()
                Analys.insertFuncEvent(Analys.ec_classify, Analys.ea_classify_hit)
            }
            // While Auto Sort runs, also in the background, the busy picture
            // covers the button and takes its clicks: they start nothing.
            AnimatedImage {
                objectName: "classifyBusy"
                anchors.fill: parent
                fillMode: Image.PreserveAspectFit
                visible: GlobalValue.isClassifying
                playing: visible
                speed: 1.5
                source: "qrc:///res/loading.gif"
                MouseArea {
                    objectName: "classifyBusyArea"
                    anchors.fill: parent
                    onClicked: CForwardSignal.sigShowDialogMessageBox(qsTr("Photo Sort"),
                                                                      qsTr("Sorting... It might take a few minutes. Please wait."))
                }
            }
        }
        CBasicImageTextButton {
            objectName: "viewButton"
            title: "View"
            selected: root.selectItemName
            enabled: root.btnEnable
            img_source_nomal: "qrc:///res/toolbar/icon_similar.png"
            img_source_over: "qrc:///res/toolbar/icon_similar_over.png"
            img_source_selected: "qrc:///res/toolbar/icon_similar_press.png"
            img_source_disable: "qrc:///res/toolbar/icon_similar_disable.png"
            onClicked: {
                if (GlobalValue.currentView === "View" && root.selectItemName === "View")
                    return
                GlobalValue.currentView = "View"
                root.selectItemName = "View"
                CForwardSignal.sigShowView()
                Analys.insertFuncEvent(Analys.ec_icon, Analys.ea_icon_hit)
            }
        }
        CBasicImageTextButton {
            objectName: "editButton"
            title: "Edit"
            selected: root.selectItemName
            enabled: root.btnEnable
            img_source_nomal: "qrc:///res/toolbar/icon_edit.png"
            img_source_over: "qrc:///res/toolbar/icon_edit_over.png"
            img_source_selected: "qrc:///res/toolbar/icon_edit_press.png"
            img_source_disable: "qrc:///res/toolbar/icon_edit_disable.png"
            onClicked: {
                if (GlobalValue.currentView === "Edit")
                    return
                CForwardSignal.sigShowEdit()
                GlobalValue.currentView = "Edit"
                root.selectItemName = "Edit"
                Analys.insertFuncEvent(Analys.ec_edit, Analys.ea_edit_hit)
            }
        }
        CBasicImageTextButton {
            objectName: "slideButton"
            title: "Slideshow"
            selected: root.selectItemName
            enabled: root.btnEnable
            img_source_nomal: "qrc:///res/toolbar/icon_slide.png"
            img_source_over: "qrc:///res/toolbar/icon_slide_over.png"
            img_source_selected: "qrc:///res/toolbar/icon_slide_press.png"
            img_source_disable: "qrc:///res/toolbar/icon_slide_disable.png"
            onClicked: {
                if (GlobalValue.currentView === "Slideshow")
                    return
                GlobalValue.currentView = "Slideshow"
                root.selectItemName = "Slideshow"
                CForwardSignal.sigShowSlide()
                Analys.insertFuncEvent(Analys.ec_slide, Analys.ea_slide_hit)
            }
        }
    }

    // At the right end, after the view buttons' filler.
    CBasicTextButton {
        id: exportButton
        objectName: "exportButton"
        anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
        width: 100
        height: 30
        radius: 0
        text: qsTr("Export")
        state: GlobalValue.haveImgFile ? "green" : "black"
        onClicked: {
            root.sigExport()
            Analys.insertFuncEvent(Analys.ec_export, Analys.ea_export_hit)
        }
    }

    Menu {
        id: importMenu
        objectName: "importMenu"
        width: 227
        background: CBasicMenuBackground {}
        CBasicMenuItem {
            text: qsTr("Import Media Files")
            onTriggered: { root.clearHighlight(); filesDialog.open(); Analys.insertFuncEvent(Analys.ec_impt, Analys.ea_impt_file) }
        }
        CBasicMenuItem {
            text: qsTr("Import a Media Fold")
            onTriggered: { root.clearHighlight(); folderDialog.open(); Analys.insertFuncEvent(Analys.ec_impt, Analys.ea_impt_fold) }
        }
        CBasicMenuItem {
            objectName: "importFromDevice"
            text: qsTr("Import from device")
            onTriggered: { root.clearHighlight(); root.sigImportFromDevice(); CImportSignal.sigImportFromDevice(); Analys.insertFuncEvent(Analys.ec_impt, Analys.ea_impt_device) }
        }
    }

    Menu {
        id: scanMenu
        objectName: "scanMenu"
        // Wide enough for a volume name and its mount point.
        width: 320
        background: CBasicMenuBackground {}
        // Rebuilt each time it opens, so a drive plugged in since shows up.
        onAboutToShow: root.drives = FuncMgr.drivers()
        Instantiator {
            model: root.drives
            delegate: CBasicMenuItem {
                objectName: "driveItem"
                text: FuncMgr.driveLabel(modelData)
                font.letterSpacing: 1
                onTriggered: root.scanPath(modelData)
            }
            onObjectAdded: scanMenu.insertItem(index, object)
            onObjectRemoved: scanMenu.removeItem(object)
        }
        CBasicMenuSeparator {}
        CBasicMenuItem {
            objectName: "scanAll"
            text: qsTr("Scan All")
            onTriggered: root.scanPath("")
        }
        // What "Scan All" covers, so nobody expects it to walk the system.
        CBasicMenuItem {
            objectName: "scanAllHint"
            text: qsTr("(the places above; system folders are left out)")
            enabled: false
        }
    }
}
