import QtQuick 2.12

// Picture and text side by side or stacked (layoutType); isopen keeps the
// hover look after the mouse leaves.
Rectangle {
    id: root
    readonly property int layoutImageLeft: 0
    readonly property int layoutImageRight: 1
    readonly property int layoutImageUp: 2
    readonly property int layoutImageDown: 3
    property int layoutType: layoutImageLeft
    property int marginstrat: 0
    property int margin: 6
    property url normalUrl
    property url hoveredUrl
    property url pressedUrl
    property color txt_nomal_color: "#FFFFFF"
    property color txt_hover_color: "transparent"
    property color txt_pressed_color: "#FFFFFF"
    property color bgColor: "transparent"
    property color bgHoverColor: "transparent"
    property bool isopen: false
    property alias text: label.text
    property int pixel_Size: 12
    property int imageWidth: 0
    property int imageHeight: 0
    readonly property bool hoverLook: area.containsMouse || isopen
    readonly property bool horizontal: layoutType === layoutImageLeft || layoutType === layoutImageRight
    readonly property bool imageFirst: layoutType === layoutImageLeft || layoutType === layoutImageUp
    signal clicked()
    signal pressed()
    signal released()

    Component.onCompleted: {
        // Empty hover and pressed looks take the normal ones.
        if (hoveredUrl.toString().length === 0) hoveredUrl = normalUrl
        if (pressedUrl.toString().length === 0) pressedUrl = hoveredUrl
        if (Qt.colorEqual(txt_hover_color, "transparent")) txt_hover_color = txt_nomal_color
        if (Qt.colorEqual(bgHoverColor, "transparent")) bgHoverColor = bgColor
    }

    implicitWidth: horizontal ? marginstrat + picture.width + margin + label.implicitWidth + 8
                              : Math.max(picture.width, label.implicitWidth) + 8
    implicitHeight: horizontal ? Math.max(picture.height, label.implicitHeight) + 4
                               : marginstrat + picture.height + margin + label.implicitHeight
    color: hoverLook ? bgHoverColor : bgColor

    Image {
        id: picture
        width: root.imageWidth > 0 ? root.imageWidth : implicitWidth
        height: root.imageHeight > 0 ? root.imageHeight : implicitHeight
        x: root.horizontal ? (root.imageFirst ? root.marginstrat : root.marginstrat + label.implicitWidth + root.margin)
                           : (root.width - width) / 2
        y: root.horizontal ? (root.height - height) / 2
                           : (root.imageFirst ? root.marginstrat : root.marginstrat + label.implicitHeight + root.margin)
        source: area.pressed ? root.pressedUrl : (root.hoverLook ? root.hoveredUrl : root.normalUrl)
    }
    Text {
        id: label
        x: root.horizontal ? (root.imageFirst ? picture.x + picture.width + root.margin : root.marginstrat)
                           : (root.width - implicitWidth) / 2
        y: root.horizontal ? (root.height - implicitHeight) / 2
                           : (root.imageFirst ? picture.y + picture.height + root.margin : root.marginstrat)
        font.family: "Roboto"
        font.pixelSize: root.pixel_Size
        color: area.pressed ? root.txt_pressed_color : (root.hoverLook ? root.txt_hover_color : root.txt_nomal_color)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
        onPressed: root.pressed()
        onReleased: root.released()
    }
}
