import QtQuick 2.12
import "../skin/CSkin.js" as Skin

// Background of every menu.
Rectangle {
    implicitWidth: 157
    implicitHeight: 24
    color: Qt.rgba(0.059, 0.071, 0.078, Skin.menu_opacity)
    radius: 4
    border.width: Skin.menu_border_width
    border.color: Skin.menu_border_color
}
