import QtQuick 2.12
import QtQuick.Window 2.12
import QtQuick.Controls 2.13
import QtGraphicalEffects 1.12
import qml.singleton 1.0
import "qml"
import "qml/preview"
import "qml/instance"

// The one frameless main window: title bar, tool bar, navigation tree and the
// photo views side by side, and the dialog manager.
Window {
    id: mainWindow
    objectName: "mainWindow"
    width: 1366
    height: 768
    // The smallest size the window's own resize strips allow.
    property int minWidth: 1024
    property int minHeight: 600
    minimumWidth: minWidth
    minimumHeight: minHeight
    flags: Qt.FramelessWindowHint | Qt.WindowMinimizeButtonHint | Qt.Window
    color: "#00000000"
    visible: true
    title: qsTr("Brevanta")

    // Mouse down on the title bar or a resize strip, and where it went down,
    // for window systems that cannot move or resize on request.
    property bool isPressed: false
    property point pressPoint: Qt.point(0, 0)
    readonly property bool isMaximized: visibility === Window.Maximized || visibility === Window.FullScreen
    readonly property alias titleBar: titleBar
    readonly property alias toolBar: toolBar
    readonly property alias naviArea: naviArea
    readonly property alias previewArea: previewArea
    readonly property alias dialogManager: dialogManager

    onVisibilityChanged: titleBar.state = isMaximized ? "max" : "normal"

    function toggleMaximized() {
        if (isMaximized) {
            showNormal()
            titleBar.state = "normal"
        } else {
            showMaximized()
            titleBar.state = "max"
        }
    }
    function minimize() {
        showNormal()
        titleBar.state = "normal"
        showMinimized()
    }
    function showPhotoViews() {
        if (previewArea.isshowlist)
            previewArea.showTableView()
        else
            previewArea.showIconView()
    }
    // A node picked in the navigation tree shows its photos in the grid or
    // table, so the view is "View" again and the tool bar's buttons lead
    // back to the editor or the slideshow.
    function showNodePhotos() {
        if (GlobalValue.currentView !== "View")
            GlobalValue.currentView = "View"
        toolBar.selectItemName = "View"
        showPhotoViews()
    }
    function handleLoadIndex(index) {
        previewArea.showIconView()
        naviArea.isFirst = false
        naviArea.expandClassification(index)
    }
    // Resizing by offsets, when the window system does not do it itself; an
    // axis whose offset is 0 is left alone, and neither goes below the
    // smallest size.
    function resizeBy(dx, dy) {
        if (dx !== 0)
            width = Math.max(minWidth, width + dx)
        if (dy !== 0)
            height = Math.max(minHeight, height + dy)
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        color: "black"
    }
    DropShadow {
        anchors.fill: frame
        source: frame
        horizontalOffset: 0
        verticalOffset: 0
        radius: 12
        samples: 25
        transparentBorder: true
        color: "#000000"
    }

    CTitleBar {
        id: titleBar
        objectName: "titleBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 24
        onMin: mainWindow.minimize()
        onClose: mainWindow.close()
        onSigChangeSize: mainWindow.toggleMaximized()
        onSigAbout: dialogManager.showAboutDialog()
        onSigReplace: dialogManager.checkUpdate()
        onSigSet: dialogManager.showSetDialog()

        // Under the buttons: dragging moves the window, a double click
        // maximises or restores it.
        MouseArea {
            objectName: "moveArea"
            anchors.fill: parent
            z: -1
            onPressed: {
                if (mainWindow.isMaximized)
                    return
                if (mainWindow.startSystemMove())
                    return
                mainWindow.isPressed = true
                mainWindow.pressPoint = Qt.point(mouse.x, mouse.y)
            }
            onPositionChanged: {
                if (!mainWindow.isPressed || mainWindow.isMaximized)
                    return
                mainWindow.x += mouse.x - mainWindow.pressPoint.x
                mainWindow.y += mouse.y - mainWindow.pressPoint.y
            }
            onReleased: mainWindow.isPressed = false
            onDoubleClicked: titleBar.sigChangeSize()
        }
    }

    CToolBar {
        id: toolBar
        objectName: "toolBar"
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; topMargin: 1; leftMargin: 1 }
        height: 50
        onSigStartScan: dialogManager.showScanDialog()
        onSigStartImort: dialogManager.showImportDialog()
        onSigClassify: dialogManager.showClassifyDialog()
        onSigExport: dialogManager.showExportDialog()
    }

    SplitView {
        id: split
        anchors { left: parent.left; right: parent.right; top: toolBar.bottom; bottom: parent.bottom }
        orientation: Qt.Horizontal
        handle: Rectangle { implicitWidth: 1; color: "transparent" }

        Item {
            id: naviHolder
            SplitView.preferredWidth: 200
            SplitView.minimumWidth: 10
            z: 2
            CNaviArea {
                id: naviArea
                objectName: "naviArea"
                anchors { fill: parent; rightMargin: collapseStrip.width }
                visible: naviHolder.width > 20
                onSigLoadView: mainWindow.showNodePhotos()
            }
            // Folds the navigation area away and back.
            Rectangle {
                id: collapseStrip
                objectName: "collapseStrip"
                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                width: 8
                color: "#1b1f24"
                Image {
                    anchors.centerIn: parent
                    height: 14
                    fillMode: Image.PreserveAspectFit
                    source: stripArea.containsMouse ? "qrc:///res/navi/trangle_green.png" : "qrc:///res/navi/trangle_gray.png"
                    rotation: naviHolder.SplitView.preferredWidth === 200 ? 180 : 0
                }
                MouseArea {
                    id: stripArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: naviHolder.SplitView.preferredWidth = naviHolder.SplitView.preferredWidth === 200 ? 10 : 200
                }
            }
        }
        Item {
            SplitView.fillWidth: true
            CPreviewArea {
                id: previewArea
                objectName: "previewArea"
                anchors { fill: parent; leftMargin: 1; topMargin: 1 }
            }
        }
    }

    // Resize strips along the right and bottom edges and at the corner.
    MouseArea {
        objectName: "resizeRight"
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom; topMargin: 24; bottomMargin: 6 }
        width: 6
        visible: !mainWindow.isMaximized
        cursorShape: Qt.SizeHorCursor
        onPressed: if (!mainWindow.startSystemResize(Qt.RightEdge)) { mainWindow.isPressed = true; mainWindow.pressPoint = Qt.point(mouse.x, mouse.y) }
        onPositionChanged: if (mainWindow.isPressed) mainWindow.resizeBy(mouse.x - mainWindow.pressPoint.x, 0)
        onReleased: mainWindow.isPressed = false
    }
    MouseArea {
        objectName: "resizeBottom"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; rightMargin: 6 }
        height: 6
        visible: !mainWindow.isMaximized
        cursorShape: Qt.SizeVerCursor
        onPressed: if (!mainWindow.startSystemResize(Qt.BottomEdge)) { mainWindow.isPressed = true; mainWindow.pressPoint = Qt.point(mouse.x, mouse.y) }
        onPositionChanged: if (mainWindow.isPressed) mainWindow.resizeBy(0, mouse.y - mainWindow.pressPoint.y)
        onReleased: mainWindow.isPressed = false
    }
    MouseArea {
        objectName: "resizeCorner"
        anchors { right: parent.right; bottom: parent.bottom }
        width: 6
        height: 6
        visible: !mainWindow.isMaximized
        cursorShape: Qt.SizeFDiagCursor
        onPressed: if (!mainWindow.startSystemResize(Qt.RightEdge | Qt.BottomEdge)) { mainWindow.isPressed = true; mainWindow.pressPoint = Qt.point(mouse.x, mouse.y) }
        onPositionChanged: if (mainWindow.isPressed) mainWindow.resizeBy(mouse.x - mainWindow.pressPoint.x, mouse.y - mainWindow.pressPoint.y)
        onReleased: mainWindow.isPressed = false
    }

    CDialogManager {
        id: dialogManager
        objectName: "dialogManager"
        window: mainWindow
    }

    Connections {
        target: CForwardSignal
        function onSigShowView() {
            toolBar.selectItemName = "View"
            mainWindow.showPhotoViews()
        }
        function onSigShowPropertiesDoalog(file) { dialogManager.showPropertiesDoalog(file) }
        function onSigShowDialogMessageBox(title, message) { dialogManager.showDialogMessageBox(title, message) }
        function onSigShowEdit() {
            toolBar.selectItemName = "Edit"
            previewArea.showEditView()
            CForwardSignal.sigGoodRatio()
        }
        function onSigShowClipArea() { dialogManager.showClipDialog() }
        function onSigShowSlide() {
            toolBar.selectItemName = "Slideshow"
            previewArea.showSlideView()
            CForwardSignal.sigGoodRatio()
        }
    }
    Connections {
        target: CImportSignal
        function onSigStartScan() { dialogManager.showScanDialog() }
        function onSigStartImort() { dialogManager.showImportDialog() }
    }
    Connections {
        target: GlobalValue
        function onOpenWaitingDialog() { dialogManager.showWaitDialog() }
        function onCloseWaitingDialog() { dialogManager.closeWaitDialog() }
        function onSigImportFromDevice(path) {
            dialogManager.showScanDialog()
            FuncMgr.scan(path)
        }
    }
    Connections {
        target: FuncMgr
        function onLoadIndex(index) { mainWindow.handleLoadIndex(index) }
    }
}
