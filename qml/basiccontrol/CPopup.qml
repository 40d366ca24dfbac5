import QtQuick 2.12
import QtQuick.Controls 2.12
import "../skin/CSkin.js" as Skin

// Popup without padding on the list background.
Popup {
    padding: 0
    background: Rectangle { color: Skin.combox_bgcolor; border.color: Skin.combox_border_color; border.width: 1 }
}
