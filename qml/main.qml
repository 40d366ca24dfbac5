import QtQuick 2.12
import QtQuick.Window 2.12

Window {
    id: mainWindow
    width: 1366
    height: 768
    visible: true
    title: qsTr("Brevanta")
    color: "#1e1f24"
}
