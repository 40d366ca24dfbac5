import QtQuick 2.12
import "../skin/CSkin.js" as Skin

// Rounded text button; the background follows disabled, pressed and hovered.
Rectangle {
    id: root
    property alias text: label.text
    property color txtcolor: Skin.txt_normal_color
    property color txthovercolor: txtcolor
    property color bgnormalcolor: "transparent"
    property color bghovercolor: "transparent"
    property color bgpresscolor: "transparent"
    property color bgdisablecolor: "transparent"
    readonly property bool containsMouse: area.containsMouse
    readonly property bool containsPress: area.containsPress
    signal clicked()

    implicitWidth: 100
    implicitHeight: 24
    radius: 5
    color: !enabled ? bgdisablecolor : (area.containsPress ? bgpresscolor
                                        : (area.containsMouse ? bghovercolor : bgnormalcolor))

    CText {
        id: label
        anchors.centerIn: parent
        color: area.containsMouse ? root.txthovercolor : root.txtcolor
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
