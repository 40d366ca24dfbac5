import QtQuick 2.12
import QtQuick.Controls 2.12
import "../basiccontrol"
import "../component"
import "../skin/CSkin.js" as Skin

// "Photo Sort": the kinds of grouping Auto Sort runs, and whether it runs in
// the background. Kept for the life of the program, so the choices stay.
CDialog {
    id: root
    objectName: "classifyDialog"
    headtext: qsTr("Photo Sort")
    width: 680
    height: 458

    property alias background_run: backgroundBox.checked
    signal sortStarted(bool background)

    // The four choices, in the order of the CGlobalValue switches face, addr, date, feat.
    ListModel {
        id: options
        ListElement { caption: "Face"; selected: true; kind: "face"; picture: "45face" }
        ListElement { caption: "Location"; selected: true; kind: "location"; picture: "45location" }
        ListElement { caption: "Time"; selected: false; kind: "time"; picture: "45time" }
        ListElement { caption: "Selection"; selected: false; kind: "featured"; picture: "45featured" }
    }

    function optionSelected(i) { return options.get(i).selected }
    function toggleOption(i) { options.setProperty(i, "selected", !options.get(i).selected) }

    function startSort() {
        GlobalValue.face = options.get(0).selected
        GlobalValue.addr = options.get(1).selected
        GlobalValue.date = options.get(2).selected
        GlobalValue.feat = options.get(3).selected
        console.log("sort switches: date " + GlobalValue.date + ", place " + GlobalValue.addr)
        if (!GlobalValue.face && !GlobalValue.addr && !GlobalValue.date && !GlobalValue.feat)
            return
        ModelMgr.classify(backgroundBox.checked)
        root.sortStarted(backgroundBox.checked)
        root.accept()
    }

    Rectangle {
        anchors.fill: parent
        color: Skin.main_bgcolor

        CText {
            id: heading
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 50 }
            text: qsTr("Sort Options")
            font.bold: true
        }

        ListView {
            id: tiles
            objectName: "classifyOptions"
            anchors { horizontalCenter: parent.horizontalCenter; top: heading.bottom; topMargin: 40 }
            width: 4 * 108 + 3 * 40
            height: 108
            orientation: ListView.Horizontal
            interactive: false
            spacing: 40
            model: options
            delegate: Rectangle {
                objectName: "option_" + model.kind
                width: 108
                height: 108
                color: tileArea.containsMouse ? "#262B31" : Skin.secd_bgclor
                border.width: 2
                border.color: model.selected ? Skin.item_select_bordercolor : Skin.item_unselect_bordercolor
                radius: 4
                Image {
                    objectName: "optionPicture"
                    anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 18 }
                    source: "qrc:///res/dialog/" + model.picture + (tileArea.containsMouse ? "_hover" : "") + ".png"
                }
                CText {
                    anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 31 }
                    text: qsTr(model.caption)
                    color: model.selected ? "#FFFFFF" : "#9BA3AD"
                }
                MouseArea {
                    id: tileArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.toggleOption(index)
                }
            }
        }

        Item {
            id: backgroundRow
            anchors { horizontalCenter: parent.horizontalCenter; top: tiles.bottom; topMargin: 40 }
            width: indicator.width + 8 + label.implicitWidth
            height: 20
            QtObject { id: backgroundBox; objectName: "backgroundBox"; property bool checked: false }
            Image {
                id: indicator
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                source: backgroundBox.checked ? "qrc:///res/selected.png" : "qrc:///res/no_selected.png"
            }
            CText {
                id: label
                anchors { left: indicator.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
                text: qsTr("Remember my options and run the sorting process in background")
                color: backgroundBox.checked ? "#FFFFFF" : "#9BA3AD"
            }
            MouseArea {
                objectName: "backgroundToggle"
                anchors.fill: parent
                onClicked: backgroundBox.checked = !backgroundBox.checked
            }
        }

        CBasicHollowButton {
            objectName: "cancelButton"
            x: parent.width / 2 - 75 - width
            anchors { bottom: parent.bottom; bottomMargin: 47 }
            width: 100
            height: 24
            state: "gray"
            text: qsTr("Cancel")
            onClicked: root.accept()
        }
        CBasicHollowButton {
            objectName: "sortButton"
            x: parent.width / 2 + 75
            anchors { bottom: parent.bottom; bottomMargin: 47 }
            width: 100
            height: 24
            state: "green"
            text: qsTr("Sort")
            onClicked: root.startSort()
        }
    }
}
