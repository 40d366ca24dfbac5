import QtQuick 2.12
import "../../component"

// A labelled 200-pixel drop-down list with a button that picks its first entry.
Row {
    id: root
    property string title: ""
    property alias model: box.model
    property alias currentIndex: box.currentIndex
    readonly property string currentText: box.currentText
    // Only a choice made here is written anywhere.
    signal chosen(string text)

    function reset() {
        box.currentIndex = 0
        chosen(box.currentText)
    }
    // Shows the entry that is value (compared by their leading numbers when
    // numeric is set, so "2000 kbps " is 2000); false, with nothing changed,
    // when the list has none.
    function showValue(value, numeric) {
        var entries = box.model
        for (var i = 0; i < entries.length; ++i) {
            if (numeric ? parseFloat(entries[i]) === parseFloat(value) : entries[i] === value) {
                box.currentIndex = i
                return true
            }
        }
        return false
    }

    spacing: 10
    height: 26
    Text {
        width: 120
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        color: "#A9A9A9"
        font.family: "Roboto"
        font.pixelSize: 12
    }
    CBasicComboBox {
        id: box
        width: 200
        height: 24
        anchors.verticalCenter: parent.verticalCenter
        onActivated: root.chosen(currentText)
    }
    CImageButtonProxy {
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.reset()
    }
}
