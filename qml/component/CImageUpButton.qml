import QtQuick 2.12

// Picture button; hover and pressed pictures default to the "_hover" and
// "_press" files beside the normal one.
Item {
    id: root
    property string sourceN: ""
    property string sourceH: sourceN.replace(".png", "_hover.png")
    property string sourceP: sourceN.replace(".png", "_press.png")
    property bool isPressed: false
    signal sigClicked()

    function toggleState() { isPressed = !isPressed }

    width: picture.implicitWidth + 8
    height: picture.implicitHeight + 8
    Image {
        id: picture
        anchors.centerIn: parent
        source: root.isPressed ? root.sourceP : (area.containsMouse ? root.sourceH : root.sourceN)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.sigClicked()
    }
}
