import QtQuick 2.12
import QtQuick.Controls 2.12
import "../skin/CSkin.js" as Skin

// The common modal dialog frame: bordered panel, head bar with the title and
// a close button that rejects the dialog. Only its own buttons close it.
Dialog {
    id: root
    property string headtext: ""
    default property alias content: body.data

    width: 640
    height: 480
    modal: true
    padding: 0
    topPadding: 0
    bottomPadding: 0
    closePolicy: Popup.NoAutoClose
    // A modal dialog takes the keyboard when it opens, so no key reaches the
    // views beneath it; one with a text field names it here and the field
    // gets the keyboard.
    property Item initialFocusItem: null
    focus: true
    onOpened: if (initialFocusItem) initialFocusItem.forceActiveFocus()

    background: Rectangle {
        color: Skin.main_bgcolor
        border.color: Skin.main_border_color
        border.width: Skin.window_border_width
    }
    header: Item { height: 0 }
    footer: Item { height: 0 }

    contentItem: Item {
        Rectangle {
            id: head
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: Skin.window_border_width }
            height: Skin.window_top_height
            color: Skin.main_top_bgcolor
            CText {
                anchors { left: parent.left; leftMargin: 5; verticalCenter: parent.verticalCenter }
                text: root.headtext
            }
            CImageButton {
                objectName: "dialogClose"
                anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                img_normal: "qrc:/res/titlebar/close.png"
                img_hover: "qrc:/res/titlebar/close_hover.png"
                tipstr: qsTr("Close")
                onClicked: root.reject()
            }
        }
        Item {
            id: body
            anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom
                      margins: Skin.window_border_width; topMargin: 0 }
        }
    }
}
