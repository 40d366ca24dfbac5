import QtQuick 2.12
import QtQuick.Controls 2.12

// Thin vertical scroll bar, always shown.
ScrollBar {
    id: root
    orientation: Qt.Vertical
    policy: ScrollBar.AlwaysOn
    padding: 1
    contentItem: Rectangle {
        implicitWidth: 3
        implicitHeight: 40
        radius: 1.5
        color: root.hovered || root.pressed ? "#e6e6e6" : "#3f4956"
    }
    background: Item {}
}
