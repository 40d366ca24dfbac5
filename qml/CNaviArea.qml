import QtQuick 2.12
import QtQml.Models 2.12
import QtQuick.Controls 1.4 as Controls1
import QtQuick.Controls.Styles 1.4
import QtQuick.Controls 2.12 as Controls2
import qml.singleton 1.0
import com.olmiro.model 1.0
import "component"

// The navigation tree on the left: collections with icons, avatars and photo
// counts. Picking a node loads its photos into the views.
Rectangle {
    id: root
    color: "#20252A"

    signal sigStartScan()
    signal sigStartImort()
    signal sigLoadView()
    signal sigImportFromDevice()

    property bool isFirst: true
    property var clickedIndex: null
    property int currentMouseY: 0
    readonly property alias tree: tree
    // The state of the context menu, taken from the row right-clicked.
    property bool menuItemEnable4Rename: false
    property bool menuItemEnable4Delete: false
    property string nodeName: ""
    property var __currentIndex: null

    // Opens the tag menu or the node menu for the row at y; false when no row is there.
    function openMenuAt(x, y) {
        var index = tree.indexAt(20, y)
        if (!index.valid)
            return false
        clickedIndex = index
        var model = ModelMgr.naviModel()
        menuItemEnable4Rename = model.data(index, NaviModel.CanRenameRole)
        menuItemEnable4Delete = model.data(index, NaviModel.CanDeleteRole)
        nodeName = model.data(index, NaviModel.NodeNameRole)
        var menu = model.data(index, NaviModel.IsTagRole) ? tagMenu : nodeMenu
        menu.popup(area, x, y)
        return true
    }
    function restoreCurrent() {
        if (__currentIndex && __currentIndex.valid)
            selectionModel.setCurrentIndex(__currentIndex, ItemSelectionModel.ClearAndSelect)
    }

    function expandClassification(index) {
        if (index && index.valid && !tree.isExpanded(index))
            tree.expand(index)
    }
    // Makes the row at y (view coordinates) current and shows its photos;
    // false when no row is there.
    function pickRowAt(y, toggle) {
        var index = tree.indexAt(20, y)
        if (!index.valid)
            return false
        clickedIndex = index
        currentMouseY = y
        selectionModel.setCurrentIndex(index, ItemSelectionModel.ClearAndSelect)
        if (toggle) {
            if (tree.isExpanded(index))
                tree.collapse(index)
            else
                tree.expand(index)
        }
        ModelMgr.loadViewData(index)
        sigLoadView()
        return true
    }
    function title(name, count) { return count > 0 ? name + " (" + count + ")" : name }

    ItemSelectionModel {
        id: selectionModel
        model: ModelMgr.naviModel()
    }

    Controls1.TreeView {
        id: tree
        objectName: "naviTree"
        anchors { fill: parent; rightMargin: 1; topMargin: 1 }
        headerVisible: false
        frameVisible: false
        backgroundVisible: false
        alternatingRowColors: false
        horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
        verticalScrollBarPolicy: Qt.ScrollBarAlwaysOff
        model: ModelMgr.naviModel()
        selection: selectionModel

        Controls1.TableViewColumn { title: "Name"; role: "name_role"; width: tree.width }

        style: TreeViewStyle {
            backgroundColor: "transparent"
            alternateBackgroundColor: "transparent"
            indentation: 16
            branchDelegate: Item {
                width: 14
                height: 28
                Image {
                    anchors.centerIn: parent
                    source: "qrc:///res/navi/triangle.png"
                    rotation: styleData.isExpanded ? 0 : -90
                }
            }
            rowDelegate: Rectangle {
                height: 28
                color: styleData.selected ? "#2B3138" : "transparent"
            }
        }

        itemDelegate: Item {
            id: rowItem
            readonly property bool hovered: rowHover.containsMouse
            Image {
                id: icon
                x: 3
                anchors.verticalCenter: parent.verticalCenter
                source: model ? model.node_image : ""
                visible: source.toString().length > 0
            }
            Text {
                objectName: "naviTitle"
                anchors { left: icon.visible ? icon.right : parent.left; leftMargin: icon.visible ? 5 : 3
                          right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: model ? root.title(model.node_name, model.node_count) : ""
                elide: Text.ElideRight
                color: rowItem.hovered ? "#ffffff" : "#D2D2D2"
                font.family: "Roboto"
                font.pixelSize: 12
            }
            MouseArea {
                id: rowHover
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.NoButton
            }
            // A new tag, tagging no photo.
            Text {
                objectName: "addTag"
                visible: model ? model.node_can_add_tag : false
                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                text: "+"
                color: addArea.containsMouse ? "#ffffff" : "#D2D2D2"
                font.pixelSize: 14
                MouseArea {
                    id: addArea
                    anchors { fill: parent; margins: -4 }
                    hoverEnabled: true
                    onClicked: CForwardSignal.sigShowTagDialog(-1)
                }
            }
        }
    }

    // Clicks and keys go through one area so that a click both expands and
    // shows the node; it leaves the right 22 pixels to the view.
    MouseArea {
        id: area
        objectName: "naviMouse"
        anchors { fill: tree; rightMargin: 22 }
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        focus: true
        onClicked: {
            forceActiveFocus()
            if (mouse.button === Qt.RightButton) {
                root.openMenuAt(mouse.x, mouse.y)
                return
            }
            root.pickRowAt(mouse.y, true)
        }
        Keys.onUpPressed: root.pickRowAt(root.currentMouseY - 28, false)
        Keys.onDownPressed: root.pickRowAt(root.currentMouseY + 28, false)
        Keys.onLeftPressed: if (root.clickedIndex && root.clickedIndex.valid) tree.collapse(root.clickedIndex)
        Keys.onRightPressed: if (root.clickedIndex && root.clickedIndex.valid) tree.expand(root.clickedIndex)
    }

    // Photos dragged from the views onto a node.
    DropArea {
        objectName: "naviDrop"
        anchors.fill: tree
        onEntered: root.__currentIndex = selectionModel.currentIndex
        onPositionChanged: {
            var index = tree.indexAt(20, drag.y)
            if (index.valid)
                selectionModel.setCurrentIndex(index, ItemSelectionModel.ClearAndSelect)
        }
        onExited: root.restoreCurrent()
        onDropped: {
            var index = tree.indexAt(20, drop.y)
            if (index.valid)
                ModelMgr.addDroppedData(index)
            root.restoreCurrent()
        }
    }

    Controls2.Menu {
        id: nodeMenu
        objectName: "naviNodeMenu"
        width: 160
        background: CBasicMenuBackground {}
        CBasicMenuItem {
            text: qsTr("Export")
            onTriggered: CForwardSignal.sigShowExport()
        }
        CBasicMenuItem {
            objectName: "nodeRename"
            text: qsTr("Rename")
            enabled: root.menuItemEnable4Rename
            onTriggered: CForwardSignal.sigShowDialogFaceRename(root.clickedIndex, root.nodeName)
        }
        CBasicMenuItem {
            objectName: "nodeDelete"
            text: qsTr("Delete")
            enabled: root.menuItemEnable4Delete
            onTriggered: ModelMgr.deleteTreeNode(root.clickedIndex)
        }
    }

    Controls2.Menu {
        id: tagMenu
        objectName: "naviTagMenu"
        width: 160
        background: CBasicMenuBackground {}
        CBasicMenuItem {
            text: qsTr("Export")
            onTriggered: CForwardSignal.sigShowExport()
        }
        CBasicMenuItem {
            objectName: "tagRename"
            text: qsTr("Rename")
            enabled: root.menuItemEnable4Rename
            onTriggered: CForwardSignal.sigShowTagsDialog(-1, 2, root.nodeName, root.clickedIndex)
        }
        CBasicMenuItem {
            objectName: "tagAdd"
            text: qsTr("Add tag")
            onTriggered: CForwardSignal.sigShowTagsDialog(-1, 0, "", null)
        }
        CBasicMenuItem {
            objectName: "tagDelete"
            text: qsTr("Delete")
            enabled: root.menuItemEnable4Delete
            onTriggered: ModelMgr.deleteTreeNode(root.clickedIndex)
        }
    }
}
