import QtQuick 2.12
import QtQuick.Controls 2.12
import qml.singleton 1.0
import "../basiccontrol"
import "../skin/CSkin.js" as Skin

// The view menu of the filter bar: the sort key and order, and thumbnails
// or list.
CPopup {
    id: root
    objectName: "filterViewMenu"
    width: 172
    height: 182

    // No key clicked since start: the first click sorts ascending.
    property bool isKeyClicked: false
    readonly property var keyNames: [qsTr("Date"), qsTr("Name"), qsTr("Resolution"), qsTr("Size"), qsTr("Rating")]
    readonly property var modeNames: [qsTr("Thumbnail mode"), qsTr("List mode")]

    signal sigShowIconView()
    signal sigShowListView()

    // A click on the checked key reverses the order; a click on another key
    // sorts by it, newest or largest first.
    function chooseKey(row) {
        if (row !== CFilterRegExp.ordername) {
            if (isKeyClicked)
                CFilterRegExp.orderasc = true
            CFilterRegExp.ordername = row
        }
        CFilterRegExp.orderasc = !CFilterRegExp.orderasc
        isKeyClicked = true
    }
    function chooseMode(row) {
        CFilterRegExp.modelviewtype = row
        if (row === CFilterRegExp.listType)
            sigShowListView()
        else
            sigShowIconView()
    }

    Column {
        y: 6
        width: parent.width
        Repeater {
            model: root.keyNames
            CRadioButton {
                objectName: "sortKey"
                width: root.width
                text: modelData
                // The check follows the setting; clicks only choose.
                checkable: false
                autoExclusive: false
                checked: CFilterRegExp.ordername === index
                onClicked: root.chooseKey(index)
                Image {
                    objectName: "sortOrder"
                    visible: parent.checked
                    anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    source: CFilterRegExp.orderasc ? "qrc:/res/filter/shengxu.png" : "qrc:/res/filter/jiangxu.png"
                }
            }
        }
        Item {
            width: parent.width
            height: 17
            Rectangle {
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter
                          leftMargin: 10; rightMargin: 10 }
                height: 1
                color: Skin.combox_line_color
            }
        }
        Repeater {
            model: root.modeNames
            CRadioButton {
                objectName: "viewMode"
                width: root.width
                text: modelData
                checkable: false
                autoExclusive: false
                // Follows the view shown, however it was switched.
                checked: (CFilterRegExp.isshowlist ? 1 : 0) === index
                onClicked: root.chooseMode(index)
            }
        }
    }
}
