import QtQuick 2.12
import QtQuick.Controls 2.12
import "../skin/CSkin.js" as Skin

// A picture that follows the button state, with an optional text and a tip.
Item {
    id: root
    property url img_normal
    property url img_hover: img_normal
    property url img_press: img_hover
    property url img_disable: img_normal
    property color txt_normal_color: Skin.txt_gray_color
    property color txt_hover_color: Skin.txt_normal_color
    property color txt_press_color: Skin.txt_normal_color
    property color txt_disable_color: Skin.btn_gray_disable_color
    property alias text: label.text
    property string tipstr: ""
    readonly property bool hovered: area.containsMouse
    signal clicked()

    implicitWidth: Math.max(picture.implicitWidth, label.text.length > 0 ? label.implicitWidth : 0)
    implicitHeight: picture.implicitHeight + (label.text.length > 0 ? label.implicitHeight : 0)

    Image {
        id: picture
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: label.text.length > 0 ? undefined : parent.verticalCenter
        source: !root.enabled ? root.img_disable
                              : (area.pressed ? root.img_press : (area.containsMouse ? root.img_hover : root.img_normal))
    }
    CText {
        id: label
        visible: text.length > 0
        anchors.top: picture.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        color: !root.enabled ? root.txt_disable_color
                             : (area.pressed ? root.txt_press_color
                                             : (area.containsMouse ? root.txt_hover_color : root.txt_normal_color))
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
    ToolTip.visible: root.tipstr.length > 0 && area.containsMouse
    ToolTip.delay: 300
    ToolTip.text: root.tipstr
}
