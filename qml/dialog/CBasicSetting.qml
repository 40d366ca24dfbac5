import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"

// Settings page: language, update frequency, the improvement project and Reset.
Rectangle {
    id: root
    objectName: "basicSettingPage"
    color: "#1B1F24"

    // Every control takes the working copy's value again.
    function refresh() {
        languageBox.currentIndex = Setup.language
        updateBox.currentIndex = Setup.updatetime
        autoUpdate.checked = Setup.automaticupdate
        improvement.checked = Setup.improvementplan
    }
    function chooseUpdate(index) {
        if (index === Setup.updatetime)
            return
        Setup.updatetime = index
        Setup.automaticupdate = index !== 3
    }
    function setAutoUpdate(on) {
        Setup.automaticupdate = on
        if (!on)
            Setup.updatetime = 3
        else if (Setup.updatetime === 3)
            Setup.updatetime = 0
    }
    function reset() {
        Setup.resetToDefaults()
        AppInfo.saveConfig()
        refresh()
    }

    // The boxes take their first entry while the page is being made; only
    // a choice made after the page shows the working copy is the user's.
    property bool filled: false
    Component.onCompleted: {
        refresh()
        filled = true
    }
    Connections {
        target: Setup
        function onUpdatetimeChanged() { updateBox.currentIndex = Setup.updatetime }
        function onLanguageChanged() { languageBox.currentIndex = Setup.language }
        function onAutomaticupdateChanged() { autoUpdate.checked = Setup.automaticupdate }
        function onImprovementplanChanged() { improvement.checked = Setup.improvementplan }
    }

    CSettingsLabel { y: 50; width: 122; text: qsTr("Language") }
    CComboBox {
        id: languageBox
        objectName: "languageBox"
        x: 130; y: 50; width: 450
        model: [qsTr("English")]
        onCurrentIndexChanged: if (root.filled && currentIndex >= 0 && currentIndex !== Setup.language) Setup.language = currentIndex
    }

    CSettingsLabel { y: 95; width: 122; text: qsTr("Update") }
    CComboBox {
        id: updateBox
        objectName: "updateBox"
        x: 130; y: 95; width: 255
        model: [qsTr("Every day"), qsTr("Every week"), qsTr("Every month"), qsTr("Never")]
        onCurrentIndexChanged: if (root.filled && currentIndex >= 0) root.chooseUpdate(currentIndex)
    }
    CCheckBox {
        id: autoUpdate
        objectName: "autoUpdateBox"
        x: 420; y: 96; width: 160
        text: qsTr("Auto update")
        onClicked: root.setAutoUpdate(checked)
    }

    CSettingsLabel { y: 150; width: 122; text: qsTr("Improvement Plan") }
    CCheckBox {
        id: improvement
        objectName: "improvementBox"
        x: 144; y: 151; width: 440
        text: qsTr("Join user-experience improvement project")
        onClicked: Setup.improvementplan = checked
    }
    Rectangle {
        x: 130; y: 180; width: 480; height: 128
        color: "transparent"
        border.color: "#4A4E52"
        Text {
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            wrapMode: Text.Wrap
            color: "#C0C0C0"
            font.family: "Roboto"
            font.pixelSize: 12
            text: qsTr("Olmiro Software user-experience improvement project aims at optimizing \nyour overall experience while using the software.")
        }
        Text {
            id: readOnline
            objectName: "readOnline"
            readonly property string site: NetWorkRequest.sitePage("/")
            anchors { left: parent.left; leftMargin: 12; bottom: parent.bottom; bottomMargin: 12 }
            visible: site.length > 0
            text: qsTr("Read Online")
            font.underline: true
            font.family: "Roboto"
            font.pixelSize: 12
            color: linkArea.containsMouse ? "#38FF88" : "#34EB7C"
            MouseArea {
                id: linkArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: Qt.openUrlExternally(readOnline.site)
            }
        }
    }

    CSettingsLabel { y: 327; width: 122; text: qsTr("Reset all config") }
    CSettingsButton {
        objectName: "resetButton"
        x: 130; y: 326
        text: qsTr("Reset")
        onClicked: root.reset()
    }
}
