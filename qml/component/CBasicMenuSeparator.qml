import QtQuick 2.12
import QtQuick.Controls 2.12

// A thin line between menu groups.
MenuSeparator {
    padding: 0
    topPadding: 2
    bottomPadding: 2
    contentItem: Rectangle { implicitWidth: 200; implicitHeight: 1; color: "#2d333c" }
}
