import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"
import "../component"

// "Rename": a new name for a person node of the navigation tree.
CBasicDialog {
    id: root
    objectName: "renameFaceDialog"
    titleStr: qsTr("Rename")
    width: 392
    height: 222
    background: Rectangle { color: "#1B1F24"; border.color: "#186B39"; border.width: 1 }
    initialFocusItem: nameField

    property string name: ""
    property var index: null

    function confirm() {
        var text = nameField.text
        var oldName = root.name
        root.accept()
        ModelMgr.renameTreeNodeName(root.index, text)
        console.log("renamed " + oldName)
    }

    CTextField {
        id: nameField
        objectName: "nameField"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 104 - 22 }
        width: 320
        height: 30
        text: root.name
        onAccepted: root.confirm()
    }
    CBasicHollowButton {
        objectName: "cancelButton"
        x: 71
        y: 168 - 22
        width: 100
        height: 24
        state: "gray"
        text: qsTr("Cancel")
        onClicked: root.reject()
    }
    CBasicHollowButton {
        objectName: "okButton"
        x: 221
        y: 168 - 22
        width: 100
        height: 24
        state: "green"
        text: qsTr("OK")
        onClicked: root.confirm()
    }
}
