import QtQuick 2.12

// The side panel: a column of tabs and the chosen panel beside it. The edit
// view has "info" and "color"; the slideshow view brings its own panels.
Rectangle {
    id: root
    property string mode: "edit"
    property var tabs: mode === "edit" ? ["info", "color"] : ["edit_act", "start_end", "text", "music"]
    // The slideshow view names its own panels.
    property var panels: mode === "edit" ? ["CSubProperties", "CSubColor"] : []
    property int current: 0
    readonly property alias panel: loader.item
    color: "#1F2329"

    function choose(index) {
        current = index
        loader.source = index >= 0 && index < panels.length
                ? "qrc:///qml/preview/" + mode + "/" + panels[index] + ".qml" : ""
    }
    Component.onCompleted: choose(0)

    Column {
        id: tabColumn
        width: 36
        Repeater {
            model: root.tabs
            delegate: Rectangle {
                objectName: "editorTab"
                width: 36
                height: 50
                color: index === root.current ? "#1B1F23" : "#1B1F24"
                border.color: "black"
                border.width: 1
                Image {
                    anchors.centerIn: parent
                    source: "qrc:///res/sub_edit/" + modelData
                            + (index === root.current ? "_press" : (tabArea.containsMouse ? "_over" : "")) + ".png"
                }
                MouseArea {
                    id: tabArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.choose(index)
                }
            }
        }
    }
    Loader {
        id: loader
        objectName: "editorPanelLoader"
        anchors { left: tabColumn.right; right: parent.right; top: parent.top; bottom: parent.bottom }
    }
}
