import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"
import "../component"

// Creates a tag (tagging the selected photos unless count is -1) or renames
// a tag node; one dialog, reused.
CBasicDialog {
    id: root
    objectName: "addTagsDialog"
    width: 392
    height: 200
    background: Rectangle { color: "#1B1F24"; border.color: "#186B39"; border.width: 1 }
    initialFocusItem: tagField

    property int count: 1      // photos to tag, or -1 to create the tag only
    property int status: 0     // 0 add, 1 delete, 2 rename
    property string name: ""
    property var index: null
    signal sigTagInfo(string info, int num)

    function updateTitle() {
        titleStr = status === 2 ? qsTr("Rename") : status === 1 ? qsTr("Delete Tags") : qsTr("Add Tags")
    }
    onStatusChanged: updateTitle()
    Component.onCompleted: updateTitle()
    onAboutToShow: tagField.text = root.name

    function confirm() {
        var text = tagField.text
        if (text !== "") {
            if (status === 0)
                root.sigTagInfo(text, root.count)
            else if (status === 2)
                ModelMgr.renameTreeNodeName(root.index, text)
        }
        root.accept()
    }

    CTextField {
        id: tagField
        objectName: "tagField"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 104 - 22 }
        width: 320
        height: 32
        text: root.name
        onAccepted: root.confirm()
    }
    CBasicHollowButton {
        objectName: "cancelButton"
        x: 70
        anchors { bottom: parent.bottom; bottomMargin: 30 }
        width: 100
        height: 24
        state: "gray"
        text: qsTr("Cancel")
        onClicked: root.reject()
    }
    CBasicHollowButton {
        objectName: "okButton"
        anchors { right: parent.right; rightMargin: 70; bottom: parent.bottom; bottomMargin: 30 }
        width: 100
        height: 24
        state: "green"
        text: qsTr("OK")
        onClicked: root.confirm()
    }
}
