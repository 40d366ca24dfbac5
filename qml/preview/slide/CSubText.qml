import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3
import qml.singleton 1.0
import "../../component"

// The titles panel: the text style of the current title and the title
// templates; a double click lays a template on the current photo.
Flickable {
    id: root
    objectName: "textPanel"
    property int chosen: -1
    contentHeight: column.height + 20
    clip: true
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        x: 12
        y: 10
        width: root.width - 24
        spacing: 8

        CBasicText { text: qsTr("Preset"); color: "#FFFFFF"; y: 0 }
        CBasicText { text: qsTr("Font"); y: 0 }
        Row {
            spacing: 6
            CBasicComboBox {
                objectName: "familyBox"
                width: 180
                model: CTextStyle.familyList()
                currentIndex: CTextStyle.family
                onActivated: CTextStyle.family = index
            }
            CBasicComboBox {
                objectName: "sizeBox"
                width: 80
                model: CTextStyle.fontSizeList()
                currentIndex: CTextStyle.fontSizeIndex
                onActivated: CTextStyle.fontSizeIndex = index
            }
        }
        CBasicText { text: qsTr("Text Color"); y: 0 }
        Row {
            spacing: 6
            Rectangle {
                objectName: "colorSwatch"
                width: 40
                height: 22
                color: CTextStyle.color
                border.color: "#A9AAAB"
                MouseArea { anchors.fill: parent; onClicked: colorDialog.open() }
            }
            Repeater {
                model: [
                    { name: "B", on: CTextStyle.bold, act: function() { CTextStyle.toggleBold() } },
                    { name: "I", on: CTextStyle.italic, act: function() { CTextStyle.toggleItalic() } }
                ]
                delegate: Rectangle {
                    objectName: "styleToggle"
                    width: 26
                    height: 22
                    color: modelData.on ? "#1EBD5D" : "#2D343B"
                    CBasicText {
                        anchors.centerIn: parent
                        text: modelData.name
                        color: "#FFFFFF"
                    }
                    MouseArea { anchors.fill: parent; onClicked: modelData.act() }
                }
            }
        }
        // No underline and no opacity: the video draws neither.

        CBasicText { text: qsTr("Titles"); color: "#FFFFFF"; y: 0 }
        CBasicText { text: qsTr("Styles"); y: 0 }
        Grid {
            objectName: "titleGrid"
            columns: 3
            spacing: 3
            Repeater {
                model: 24
                delegate: CSlideCell {
                    source: ModelMgr.titlePreview(index)
                    name: qsTr("title ") + index
                    chosen: index === root.chosen
                    onDoubleClicked: {
                        CForwardSignal.sigGoodRatio()
                        root.chosen = index
                        ModelMgr.addCurImgText(index)
                    }
                }
            }
        }
    }
    ColorDialog {
        id: colorDialog
        title: qsTr("Text Color")
        color: CTextStyle.color
        onAccepted: CTextStyle.color = colorDialog.color
    }
}
