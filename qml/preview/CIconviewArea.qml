import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3
import qml.singleton 1.0
import "../component"
import "../filter"

// The thumbnail grid of the photos shown. Selection is kept in the model over
// every shown row: select all and none, and the rubber band from geometry,
// reach the photos that have no cell on screen as well.
Rectangle {
    id: root
    color: "#20252A"

    property int cellW: 165
    property int cellH: 110
    property int cellImgW: 150
    property int cellImgH: 83
    property int currentIndex: 0
    property bool isSelectAll: false
    property bool isSelectNone: false
    property bool isSelectByMouse: false
    property bool isMouseButtonDown: false
    property bool isMouseClickOnly: true
    property point p1: Qt.point(0, 0)
    property point p2: Qt.point(0, 0)
    readonly property var previewModel: ModelMgr.previewModel()
    readonly property alias grid: grid
    readonly property alias proxy: proxy
    readonly property int columns: Math.max(1, Math.floor(grid.width / cellW))

    onIsSelectAllChanged: if (isSelectAll) { isSelectNone = false; isSelectByMouse = false }
    onIsSelectNoneChanged: if (isSelectNone) { isSelectAll = false; isSelectByMouse = false }
    onIsSelectByMouseChanged: if (isSelectByMouse) { isSelectAll = false; isSelectNone = false }

    function selectAll() {
        isSelectAll = true
        previewModel.selectShown(true)
    }
    function selectNone() {
        isSelectNone = true
        previewModel.selectShown(false)
    }
    function bandRect() {
        return Qt.rect(Math.min(p1.x, p2.x), Math.min(p1.y, p2.y), Math.abs(p2.x - p1.x), Math.abs(p2.y - p1.y))
    }
    // The model row of the cell at shown position, or -1.
    function dataIndexAt(position) {
        return position < 0 ? -1 : previewModel.getShowlistindex(position)
    }
    // The shown position of the thumbnail under a point in content coordinates,
    // or -1 when the point is on no thumbnail.
    function thumbnailAt(cx, cy) {
        // From the geometry alone: a cell that is not made yet still counts.
        var column = Math.floor(cx / cellW)
        var row = Math.floor(cy / cellH)
        if (cx < 0 || cy < 0 || column >= columns)
            return -1
        var position = row * columns + column
        if (position >= grid.count)
            return -1
        var inCellX = cx - column * cellW
        var inCellY = cy - row * cellH
        var left = (cellW - cellImgW) / 2
        if (inCellX < left || inCellX > left + cellImgW || inCellY <= 10)
            return -1
        return position
    }

    // The photos as the filter bar filters and sorts them.
    CSortFilterProxyModel {
        id: proxy
        objectName: "iconProxy"
        active: root.visible
        filtershape: CFilterRegExp.shapeRegexp
        filterext: CFilterRegExp.formatRegexp
        filtercamera: CFilterRegExp.cameraRegexp
        filterlike: CFilterRegExp.likeRegexp
        filterRating: CFilterRegExp.ratingRegexp
        filterwidthmin: CFilterRegExp.minwidth
        filterwidthmax: CFilterRegExp.maxwidth
        filterheightmin: CFilterRegExp.minheight
        filterheightmax: CFilterRegExp.maxheight
        searchtext: CFilterRegExp.searchtext
        ascOrder: CFilterRegExp.orderasc
        ordername: CFilterRegExp.ordername
    }

    Connections {
        target: CForwardSignal
        function onSigSetStart(n) {
            if (GlobalValue.currentView !== "Edit")
                root.previewModel.setStarts(root.currentIndex, n)
        }
    }

    FileDialog {
        id: filesDialog
        title: qsTr("Import Media Files")
        selectMultiple: true
        folder: shortcuts.pictures
        nameFilters: ["picture(*.png *.bmp  *.dib *.jpg *.jpe *.jpeg *.jp2 *.webp *.tiff *.tif *.pic *.pbm *.pgm *.pxm *.pnm *.pfm)"]
        onAccepted: {
            CImportSignal.sigStartImort()
            FuncMgr.addFiles(fileUrls)
        }
    }
    FileDialog {
        id: folderDialog
        title: qsTr("Import a Media Fold")
        selectFolder: true
        folder: shortcuts.pictures
        onAccepted: {
            CImportSignal.sigStartScan()
            FuncMgr.scan(fileUrl)
        }
    }

    GridView {
        id: grid
        objectName: "iconGrid"
        anchors.fill: parent
        anchors.margins: 2
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: root.cellW
        cellHeight: root.cellH
        currentIndex: -1
        cacheBuffer: root.cellH * 2
        model: proxy
        ScrollBar.vertical: CBasicScrollBar { visible: grid.contentHeight > grid.height }

        delegate: Item {
            id: cell
            objectName: "iconCell"
            width: root.cellW
            height: root.cellH
            readonly property bool isSelected: selected_role

            Item {
                id: thumb
                x: (root.cellW - root.cellImgW) / 2
                y: 10
                width: root.cellImgW
                height: root.cellImgH
                Image {
                    anchors.fill: parent
                    asynchronous: true
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(170, 96)
                    source: "image://cache/" + effect_role
                }
                Rectangle {
                    objectName: "selectionFrame"
                    anchors.fill: parent
                    color: "transparent"
                    border.width: 1
                    border.color: cell.isSelected ? "#34eb7c" : "transparent"
                }
            }
            CTipText {
                anchors { left: thumb.left; right: thumb.right; top: thumb.bottom; topMargin: 2 }
                horizontalAlignment: Text.AlignHCenter
                text: name_role
                color: dataindex_role === root.currentIndex ? "#1EBD5D" : "#FFFFFF"
            }
        }

        // The rubber band, in content coordinates.
        Rectangle {
            objectName: "rubberBand"
            parent: grid.contentItem
            visible: root.isMouseButtonDown && !root.isMouseClickOnly
            x: Math.min(root.p1.x, root.p2.x)
            y: Math.min(root.p1.y, root.p2.y)
            width: Math.abs(root.p2.x - root.p1.x)
            height: Math.abs(root.p2.y - root.p1.y)
            color: Qt.rgba(0.204, 0.922, 0.486, 0.1)
            border.width: 1
            border.color: Qt.rgba(0.204, 0.922, 0.486, 0.5)
        }
    }

    // What a drag of photos carries to the navigation tree.
    Item {
        id: dragSource
        objectName: "dragSource"
        width: 1
        height: 1
        Drag.dragType: Drag.Internal
        Drag.supportedActions: Qt.CopyAction
        Drag.keys: ["text/plain"]
        Drag.mimeData: { "text/plain": "Pellin" }
    }

    MouseArea {
        id: area
        objectName: "gridMouse"
        anchors.fill: grid
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        preventStealing: true
        focus: true
        property int pressedOn: -1
        property point pressPoint: Qt.point(0, 0)

        function contentPoint(mouse) { return Qt.point(mouse.x + grid.contentX, mouse.y + grid.contentY) }

        // Dragging photos onto a navigation node: the drag carries the
        // selection; a photo that was not selected becomes the selection.
        // The drag stays inside the window (the tree is its only target), so
        // it follows the pointer and drops on release.
        function startDrag(mouse) {
            var row = root.dataIndexAt(pressedOn)
            pressedOn = -1
            if (row < 0)
                return
            var selected = root.previewModel.data(root.previewModel.index(row, 0), 269)
            if (!selected) {
                root.selectNone()
                root.previewModel.setSelected(row, true)
            }
            moveDrag(mouse)
            dragSource.Drag.active = true
        }
        function moveDrag(mouse) {
            var at = mapToItem(root, mouse.x, mouse.y)
            dragSource.x = at.x
            dragSource.y = at.y
        }

        onPressed: {
            forceActiveFocus()
            var point = contentPoint(mouse)
            root.isMouseClickOnly = true
            pressPoint = Qt.point(mouse.x, mouse.y)
            pressedOn = root.thumbnailAt(point.x, point.y)
            if (pressedOn >= 0) {
                if (mouse.button === Qt.RightButton) {
                    root.currentIndex = root.dataIndexAt(pressedOn)
                    root.previewModel.setSelected(root.currentIndex, true)
                    itemMenu.popup(area, mouse.x, mouse.y)
                }
                return
            }
            if (mouse.button === Qt.RightButton) {
                outsideMenu.popup(area, mouse.x, mouse.y)
                return
            }
            root.selectNone()
            root.isMouseButtonDown = true
            root.p1 = point
            root.p2 = point
        }
        onPositionChanged: {
            if (dragSource.Drag.active) {
                moveDrag(mouse)
                return
            }
            if (!root.isMouseButtonDown) {
                if (pressedOn >= 0 && (mouse.buttons & Qt.LeftButton)
                        && Math.abs(mouse.x - pressPoint.x) + Math.abs(mouse.y - pressPoint.y) > 10) {
                    root.isMouseClickOnly = false
                    startDrag(mouse)
                }
                return
            }
            // Past the edges the grid scrolls by a tenth of the distance per move.
            if (mouse.y < 0)
                grid.contentY = Math.max(0, grid.contentY + mouse.y / 10)
            else if (mouse.y > height)
                grid.contentY = Math.max(0, Math.min(grid.contentHeight - grid.height, grid.contentY + (mouse.y - height) / 10))
            root.p2 = contentPoint(mouse)
            root.isMouseClickOnly = false
            root.isSelectByMouse = true
            var band = root.bandRect()
            root.previewModel.selectBand(band, root.columns, root.cellW, root.cellH, 10)
        }
        onReleased: {
            pressedOn = -1
            if (dragSource.Drag.active) {
                dragSource.Drag.drop()
                dragSource.Drag.active = false
                return
            }
            var wasBand = root.isMouseButtonDown && !root.isMouseClickOnly
            root.isMouseButtonDown = false
            if (mouse.button !== Qt.LeftButton || wasBand)
                return
            if (!(mouse.modifiers & Qt.ControlModifier))
                root.selectNone()
            var point = contentPoint(mouse)
            var position = root.thumbnailAt(point.x, point.y)
            if (position < 0)
                return
            root.currentIndex = root.dataIndexAt(position)
            root.previewModel.toggleSelected(root.currentIndex)
        }
        // A photo opens in the editor.
        onDoubleClicked: {
            if (mouse.button !== Qt.LeftButton)
                return
            var point = contentPoint(mouse)
            var position = root.thumbnailAt(point.x, point.y)
            if (position < 0)
                return
            ModelMgr.imgIndex = position
            GlobalValue.currentView = "Edit"
            CForwardSignal.sigShowEdit()
        }
        Keys.onPressed: {
            if (event.key === Qt.Key_A && (event.modifiers & Qt.ControlModifier)) {
                root.selectAll()
                event.accepted = true
            } else if (event.key === Qt.Key_Delete) {
                ModelMgr.removeSelected()
                event.accepted = true
            }
        }
    }

    Menu {
        id: itemMenu
        objectName: "itemMenu"
        width: 227
        background: CBasicMenuBackground {}
        delegate: CBasicMenuItem {}
        CBasicMenuItem { text: qsTr("Select all"); onTriggered: root.selectAll() }
        // The hub ignores the number and likes every selected photo.
        CBasicMenuItem {
            objectName: "gridAddToFavorites"
            text: qsTr("Add to favorites")
            onTriggered: ModelMgr.addLike(5201314)
        }
        CBasicMenuItem {
            objectName: "gridAddTag"
            text: qsTr("Add tag")
            onTriggered: CForwardSignal.sigShowTagDialog(ModelMgr.selectedItemsCount())
        }
        Menu {
            title: qsTr("Rate")
            background: CBasicMenuBackground {}
            width: 227
            CBasicMenuItem { text: qsTr("None"); onTriggered: CForwardSignal.sigSetStart(0) }
            CBasicMenuItem { text: "\u2606"; onTriggered: CForwardSignal.sigSetStart(1) }
            CBasicMenuItem { text: "\u2606\u2606"; onTriggered: CForwardSignal.sigSetStart(2) }
            CBasicMenuItem { text: "\u2606\u2606\u2606"; onTriggered: CForwardSignal.sigSetStart(3) }
            CBasicMenuItem { text: "\u2606\u2606\u2606\u2606"; onTriggered: CForwardSignal.sigSetStart(4) }
            CBasicMenuItem { text: "\u2606\u2606\u2606\u2606\u2606"; onTriggered: CForwardSignal.sigSetStart(5) }
        }
        CBasicMenuSeparator {}
        CBasicMenuItem {
            objectName: "gridExport"
            text: qsTr("Export")
            onTriggered: CForwardSignal.sigShowExport()
        }
        CBasicMenuItem {
            objectName: "gridPrint"
            text: qsTr("Print")
            onTriggered: CExport.printEx(root.previewModel)
        }
        CBasicMenuSeparator {}
        CBasicMenuItem { text: qsTr("Delete"); onTriggered: ModelMgr.removeSelected() }
        CBasicMenuItem { text: qsTr("Open file location"); onTriggered: ModelMgr.openLocalPath(root.currentIndex) }
        CBasicMenuItem {
            text: qsTr("Properties")
            onTriggered: CForwardSignal.sigShowPropertiesDoalog(root.previewModel.getFilePath(root.currentIndex))
        }
    }
    Menu {
        id: outsideMenu
        objectName: "outsideMenu"
        width: 227
        background: CBasicMenuBackground {}
        delegate: CBasicMenuItem {}
        Menu {
            title: qsTr("Quick import")
            background: CBasicMenuBackground {}
            width: 227
            CBasicMenuItem { text: qsTr("Import new media files"); onTriggered: filesDialog.open() }
            CBasicMenuItem { text: qsTr("Import new media-file folders"); onTriggered: folderDialog.open() }
        }
        CBasicMenuItem {
            objectName: "importFromPeripheral"
            text: qsTr("Import from peripheral devices")
            onTriggered: CImportSignal.sigImportFromDevice()
        }
        CBasicMenuSeparator {}
        CBasicMenuItem {
            objectName: "gridExportAll"
            text: qsTr("Export")
            onTriggered: {
                root.selectAll()
                CForwardSignal.sigShowExport()
            }
        }
        CBasicMenuItem {
            objectName: "gridPrintAll"
            text: qsTr("Print all")
            onTriggered: {
                root.selectAll()
                CExport.printEx(root.previewModel)
            }
        }
    }
}
