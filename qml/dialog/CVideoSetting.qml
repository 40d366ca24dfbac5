import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"

// Settings page: photo length and transition of new slideshows.
Rectangle {
    id: root
    objectName: "videoSettingPage"
    width: 670
    height: 470
    color: "#1B1F24"

    function refresh() {
        lengthBox.currentIndex = Setup.photolength
        transitionBox.currentIndex = Setup.transitions
        openers.checked = Setup.openersAndEndings !== 0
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
        function onPhotolengthChanged() { lengthBox.currentIndex = Setup.photolength }
        function onTransitionsChanged() { transitionBox.currentIndex = Setup.transitions }
        function onOpenersAndEndingsChanged() { openers.checked = Setup.openersAndEndings !== 0 }
    }

    CSettingsLabel { y: 50; width: 176; text: qsTr("Photo Length") }
    CComboBox {
        id: lengthBox
        objectName: "photoLengthBox"
        x: 188; y: 50; width: 255
        model: ["1s", "2s", "3s", "4s", "5s", "10s"]
        onCurrentIndexChanged: if (root.filled && currentIndex >= 0 && currentIndex !== Setup.photolength) Setup.photolength = currentIndex
    }
    CSettingsLabel { y: 95; width: 176; text: qsTr("Transitions") }
    CComboBox {
        id: transitionBox
        objectName: "transitionBox"
        x: 188; y: 95; width: 255
        model: [qsTr("Fadein"), qsTr("Wipeup"), qsTr("Wipedown"), qsTr("wipeleft"), qsTr("Wiperight"), qsTr("Random")]
        onCurrentIndexChanged: if (root.filled && currentIndex >= 0 && currentIndex !== Setup.transitions) Setup.transitions = currentIndex
    }
    // Kept for the stored key; the row is never shown.
    CCheckBox {
        id: openers
        x: 188; y: 140
        visible: false
        text: qsTr("Openers and Endings")
        onClicked: Setup.openersAndEndings = checked ? 1 : 0
    }
}
