import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"

// The settings dialog: the page list on the left, the current page on the
// right. The pages edit the working copy "Setup"; only Save and the page's
// Reset write "config.ini".
CDialog {
    id: root
    objectName: "settingsDialog"
    headtext: qsTr("Settings")
    width: 850
    height: 550

    readonly property var pages: [
        { name: qsTr("Basic Setting"), file: "CBasicSetting" },
        { name: qsTr("Video Setting"), file: "CVideoSetting" },
        { name: qsTr("Import and Export"), file: "CImportAndExportSetting" }
    ]
    property int currentPage: 0

    function showPage(row) {
        currentPage = row
        pageLoader.source = "qrc:///qml/dialog/" + pages[row].file + ".qml"
    }
    function save() {
        AppInfo.saveConfig()
        root.reject()
    }

    // The working copy was refilled from the saved values before opening:
    // the page shown takes them, flags and texts too.
    onOpened: if (pageLoader.item) pageLoader.item.refresh()
    Component.onCompleted: showPage(0)

    Rectangle {
        anchors.fill: parent
        color: "#1b1f24"

        Rectangle {
            id: pageList
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
            width: 180
            color: "#13161A"
            Column {
                anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 9 }
                Repeater {
                    model: root.pages
                    delegate: Rectangle {
                        objectName: "settingsPage" + index
                        width: 180
                        height: 30
                        color: root.currentPage === index ? "#323A42" : "transparent"
                        Text {
                            anchors.centerIn: parent
                            text: modelData.name
                            color: "#FFFFFF"
                            font.family: "Roboto"
                            font.bold: true
                            font.pixelSize: 12
                            font.letterSpacing: 0.5
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.showPage(index)
                        }
                    }
                }
            }
        }
        Loader {
            id: pageLoader
            objectName: "settingsPageLoader"
            anchors { left: pageList.right; right: parent.right; top: parent.top; bottom: buttons.top }
        }
        Row {
            id: buttons
            anchors { right: parent.right; rightMargin: 60; bottom: parent.bottom; bottomMargin: 22 }
            spacing: 60
            height: 24
            CSettingsButton {
                objectName: "settingsCancel"
                text: qsTr("Cancel")
                tone: "#CCCCCC"
                onClicked: root.reject()
            }
            CSettingsButton {
                objectName: "settingsSave"
                text: qsTr("Save")
                tone: "#1ebd5d"
                onClicked: root.save()
            }
        }
    }
}
