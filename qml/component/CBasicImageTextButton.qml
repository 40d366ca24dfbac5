import QtQuick 2.12

// The tool-bar button: picture on top, title below. It is highlighted while
// selected equals its title.
Item {
    id: root
    property string title: ""
    property string selected: "View"
    property url img_source: img_source_nomal
    property url img_source_nomal
    property url img_source_over: img_source_nomal
    property url img_source_selected: img_source_nomal
    property url img_source_disable: img_source_nomal
    readonly property bool highlighted: selected === title
    readonly property alias shownPicture: picture.source
    readonly property alias titleColor: label.color
    signal pressed()
    signal released()
    signal clicked()

    width: 100
    height: parent ? parent.height : 50

    Image {
        id: picture
        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 4 }
        source: !root.enabled ? root.img_source_disable
                              : (root.highlighted ? root.img_source_selected
                                                  : (area.containsMouse ? root.img_source_over : root.img_source))
    }
    Text {
        id: label
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 3 }
        text: root.title
        font.family: "Roboto"
        font.pixelSize: 12
        font.letterSpacing: 0.5
        color: !root.enabled ? "#53575A" : (root.highlighted ? "#34eb7c" : (area.containsMouse ? "#ffffff" : "#d2d2d2"))
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onPressed: root.pressed()
        onReleased: root.released()
        onClicked: root.clicked()
    }
}
