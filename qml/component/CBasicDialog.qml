import QtQuick 2.12
import QtQuick.Controls 2.12

// The older modal dialog frame: green outline, a header that moves the dialog
// when dragged, the title and a close picture that rejects it.
Dialog {
    id: root
    property string titleStr: ""
    default property alias content: body.data
    signal sigClose()

    width: 640
    height: 480
    modal: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    // A modal dialog takes the keyboard when it opens, so no key reaches the
    // views beneath it; one with a text field names it here and the field
    // gets the keyboard.
    property Item initialFocusItem: null
    focus: true
    onOpened: if (initialFocusItem) initialFocusItem.forceActiveFocus()
    background: Rectangle { color: "transparent"; border.color: "green"; border.width: 1 }
    header: Item { height: 0 }
    footer: Item { height: 0 }

    contentItem: Item {
        Rectangle {
            id: head
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
            height: 22
            color: "#13161A"
            MouseArea {
                property point pressAt
                anchors.fill: parent
                onPressed: pressAt = Qt.point(mouse.x, mouse.y)
                onPositionChanged: {
                    root.x += mouse.x - pressAt.x
                    root.y += mouse.y - pressAt.y
                }
            }
            CBasicText {
                x: 11
                text: root.titleStr
                color: "#FFFFFF"
            }
            Image {
                id: closePicture
                objectName: "dialogClose"
                anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
                source: "qrc:/res/titlebar/close.png"
                opacity: closeArea.containsMouse ? 0.8 : 1.0
                MouseArea {
                    id: closeArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        root.reject()
                        root.sigClose()
                    }
                }
            }
        }
        Item {
            id: body
            anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom; margins: 1; topMargin: 0 }
        }
    }
}
