import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3 as Dialogs
import qml.singleton 1.0
import "../component"

// The "Import From Device" window: pick a camera or phone, see its pictures
// by day, choose some and copy them into the transfer folder, which is then
// scanned into the library.
Dialog {
    id: root
    objectName: "importFromDeviceDialog"
    property int btnHeight: 25
    property int selectedCount: 0
    property real selectedSize: 0 // bytes
    property string folder: LDataModel.targetFolder()
    readonly property string noDevice: qsTr("Click to select a device")
    readonly property alias progress: progressPopup

    width: 930
    height: 680
    modal: true
    padding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0
    closePolicy: Popup.NoAutoClose
    header: Item { height: 0 }
    footer: Item { height: 0 }
    background: Rectangle { color: "#1B1F24"; border.color: "#186B39"; border.width: 1 }

    function totalsText() {
        return "Selected " + selectedCount + " files, " + (selectedSize / 1048576).toFixed(4) + "Mb"
    }
    function refillDevices() {
        deviceBox.filling = true
        LDataModel.clear()
        deviceBox.model = LDataModel.flush()
        deviceBox.currentIndex = -1
        deviceBox.lastIndex = -1
        deviceBox.filling = false
    }
    // A fresh probe's names; the device shown stays chosen when it is still there.
    function showDevices(names) {
        var shown = deviceBox.currentIndex >= 0 ? deviceBox.currentText : ""
        deviceBox.filling = true
        deviceBox.model = names
        deviceBox.currentIndex = shown === "" ? -1 : names.indexOf(shown)
        deviceBox.lastIndex = deviceBox.currentIndex
        deviceBox.filling = false
    }
    function openProgress() {
        deviceBox.enabled = false
        progressPopup.open()
    }
    function startDevice(index) {
        if (LDataModel.changeDevice(index))
            openProgress()
    }
    function startImport() {
        LDataModel.loadAllSelectedItems()
        openProgress()
    }
    function useFolder(url) {
        LDataModel.chooseDir(url)
        folder = LDataModel.targetFolder()
    }

    Component.onCompleted: LDataModel.chooseDir(folder)

    contentItem: Item {
        Rectangle {
            id: titleBar
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
            height: 22
            color: "#13161A"
            Text {
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Import From Device")
                color: "#FFFFFF"
                font.bold: true
            }
            Image {
                objectName: "closeButton"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 32
                height: 22
                fillMode: Image.Pad
                source: "qrc:///res/titlebar/close.png"
                MouseArea { anchors.fill: parent; onClicked: root.reject() }
            }
        }

        Row {
            id: headRow
            anchors { left: parent.left; right: parent.right; top: titleBar.bottom; leftMargin: 30; rightMargin: 30; topMargin: 25 }
            height: 22
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Import from: ")
                color: "#FFFFFF"
                font.pointSize: 12
            }
            ComboBox {
                id: deviceBox
                objectName: "deviceBox"
                property bool filling: false
                property int lastIndex: -1
                width: 345
                height: 22
                model: []
                displayText: currentIndex < 0 ? root.noDevice : currentText
                background: Rectangle { color: "#13161A"; border.color: "#4A4E52" }
                contentItem: Text {
                    leftPadding: 8
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    color: "#FFFFFF"
                    text: deviceBox.displayText
                }
                indicator: Image {
                    x: deviceBox.width - width - 4
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:///res/combox_indicatot.jpg"
                }
                onPressedChanged: if (pressed) root.refillDevices()
                onCurrentIndexChanged: {
                    console.log("device index", lastIndex, "->", currentIndex, currentText)
                    if (filling)
                        return
                    // Only a choice made while no device was chosen starts a listing.
                    var wasNone = lastIndex < 0
                    lastIndex = currentIndex
                    if (wasNone && currentIndex >= 0)
                        root.startDevice(currentIndex)
                }
            }
            Image {
                objectName: "refreshButton"
                anchors.verticalCenter: parent.verticalCenter
                source: "qrc:///res/refresh.png"
                MouseArea { anchors.fill: parent; onClicked: root.refillDevices() }
            }
        }

        Rectangle {
            id: groupArea
            anchors { left: parent.left; right: parent.right; top: headRow.bottom; bottom: footer1.top
                      leftMargin: 1; rightMargin: 1; topMargin: 12; bottomMargin: 12 }
            color: "#20252A"
            ListView {
                id: groupList
                objectName: "groupList"
                anchors.fill: parent
                clip: true
                model: LDataModel
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: Rectangle {
                    id: group
                    property bool folded: false
                    property var items: LDataModel.getItemInfoModel1(index)
                    readonly property int lines: Math.ceil(num_role / 7)
                    width: ListView.view.width
                    height: folded ? 20 : lines * 96 + 22
                    color: ListView.isCurrentItem ? "#20252a" : "#202520"
                    border.color: Qt.lighter(color, 1.1)
                    clip: true

                    Item {
                        id: groupHead
                        width: parent.width
                        height: 20
                        Image {
                            id: groupCheck
                            anchors.verticalCenter: parent.verticalCenter
                            source: selected_all_role ? "qrc:///res/selected.png" : "qrc:///res/no_selected.png"
                            MouseArea {
                                anchors.fill: parent
                                onClicked: LDataModel.selectedAllByIndex(index, !selected_all_role)
                            }
                        }
                        Text {
                            id: dateText
                            x: 15
                            anchors.verticalCenter: parent.verticalCenter
                            text: time_role
                            color: "#FFFFFF"
                        }
                        Text {
                            anchors { left: dateText.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
                            text: "(" + num_role + ")"
                            color: "#FFFFFF"
                        }
                        Image {
                            anchors { left: dateText.right; leftMargin: 40; verticalCenter: parent.verticalCenter }
                            source: group.folded ? "qrc:///res/unfold.png" : "qrc:///res/fold.png"
                            MouseArea {
                                anchors.fill: parent
                                onClicked: {
                                    group.folded = !group.folded
                                    if (!group.folded)
                                        group.height = Qt.binding(function() { return group.folded ? 20 : group.lines * 84 + 20 })
                                }
                            }
                        }
                    }
                    GridView {
                        anchors { left: parent.left; right: parent.right; top: groupHead.bottom; bottom: parent.bottom; margins: 24; topMargin: 4 }
                        interactive: false
                        visible: !group.folded
                        cellWidth: 117
                        cellHeight: 84
                        model: group.items
                        delegate: Item {
                            width: 100
                            height: 80
                            Rectangle {
                                id: picture
                                width: parent.width
                                height: 56
                                color: "#000000"
                                border.width: selected_role ? 2 : 0
                                border.color: "#1EBD5D"
                                Image {
                                    anchors { fill: parent; margins: 2 }
                                    fillMode: Image.PreserveAspectFit
                                    asynchronous: true
                                    autoTransform: true // upright, as the library shows it
                                    source: path_role.length > 0 ? FuncMgr.fileUrl(path_role) : ""
                                }
                                Text {
                                    anchors.centerIn: parent
                                    visible: path_role.length === 0
                                    text: qsTr("No preview")
                                    color: "#808080"
                                    font.pixelSize: 10
                                }
                            }
                            Text {
                                anchors { left: parent.left; right: parent.right; top: picture.bottom; topMargin: 4 }
                                horizontalAlignment: Text.AlignHCenter
                                elide: Text.ElideMiddle
                                text: name_role
                                color: "#C8CCD0"
                                font.pixelSize: 10
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: selected_role = !selected_role
                                onDoubleClicked: LDataModel.loadItem(id_role, name_role)
                            }
                        }
                    }
                }
            }
        }

        Row {
            id: footer1
            anchors { left: parent.left; right: parent.right; bottom: footer2.top; leftMargin: 30; rightMargin: 30; bottomMargin: 14 }
            height: 26
            spacing: 20
            Text {
                objectName: "totalsText"
                width: 240
                anchors.verticalCenter: parent.verticalCenter
                text: root.totalsText()
                color: "#FFFFFF"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Export to")
                color: "#FFFFFF"
            }
            Rectangle {
                width: 435
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                color: "#13161A"
                border.color: "#4A4E52"
                Text {
                    objectName: "folderText"
                    anchors { left: parent.left; right: folderButton.left; leftMargin: 6; verticalCenter: parent.verticalCenter }
                    elide: Text.ElideMiddle
                    text: root.folder
                    color: "#FFFFFF"
                    font.bold: true
                }
                Image {
                    id: folderButton
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    width: 35
                    height: 26
                    fillMode: Image.Pad
                    source: "qrc:/res/export/icon_folder.png"
                    MouseArea { anchors.fill: parent; onClicked: folderDialog.open() }
                }
            }
        }

        Row {
            id: footer2
            anchors { right: parent.right; bottom: parent.bottom; rightMargin: 30; bottomMargin: 20 }
            spacing: 55
            CBasicHollowButton {
                objectName: "cancelButton"
                width: 100
                height: 24
                text: qsTr("Cancel")
                onClicked: root.reject()
            }
            CBasicHollowButton {
                objectName: "importButton"
                width: 100
                height: 24
                state: "green"
                text: qsTr("Import")
                onClicked: root.startImport()
            }
        }
    }

    Dialogs.FileDialog {
        id: folderDialog
        title: "Slecte a floder to save your pictures"
        selectFolder: true
        folder: FuncMgr.fileUrl(root.folder)
        onAccepted: root.useFolder(fileUrl.toString())
    }

    LDialog {
        id: progressPopup
        parent: Overlay.overlay
        onSigFinished: {
            deviceBox.enabled = true
            GlobalValue.doImportFromDevice(root.folder)
        }
        onClosed: deviceBox.enabled = true
    }

    Connections {
        target: LDataModel
        function onSelectedInfoChanged(state, changeNum, changeSize) {
            if (state === "clear") {
                root.selectedCount = 0
                root.selectedSize = 0
                return
            }
            root.selectedCount = Math.max(0, root.selectedCount + changeNum)
            root.selectedSize = Math.max(0, root.selectedSize + changeSize)
        }
        function onDevicesListed(names) {
            root.showDevices(names)
        }
        function onImportProblem(message) {
            CForwardSignal.sigShowDialogMessageBox(qsTr("Import From Device"), message)
        }
    }
}
