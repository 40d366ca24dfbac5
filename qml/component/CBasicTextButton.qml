import QtQuick 2.12

// Filled text button. In the state "black" it shows its hover look but never
// emits clicked.
Rectangle {
    id: root
    property alias text: label.text
    property color textColor: "#ffffff"
    property color normal_color: "transparent"
    property color hover_color: "#56595D"
    property color pressed_color: "#323A42"
    property int borderWidth: 0
    property color borderColor: "transparent"
    property color fillColor: normal_color
    signal clicked()

    implicitWidth: 100
    implicitHeight: 30
    radius: 4
    color: fillColor
    border.width: borderWidth
    border.color: borderColor
    state: "normal"
    states: [
        State { name: "normal" },
        State { name: "gray" },
        State { name: "green"; PropertyChanges { target: root; normal_color: "#34eb7c"; hover_color: "#38ff88"; pressed_color: "#34eb7c"; textColor: "#13161a" } },
        State { name: "blue"; PropertyChanges { target: root; normal_color: "#00ACED"; hover_color: "#06a4e0"; pressed_color: "#0c8bbb"; textColor: "#ffffff" } },
        State { name: "black"; PropertyChanges { target: root; normal_color: "transparent"; hover_color: "transparent"; pressed_color: "transparent"; borderWidth: 1; borderColor: "#4a4e52"; textColor: "#4a4e52" } }
    ]
    onNormal_colorChanged: if (!area.containsMouse) fillColor = normal_color
    onHover_colorChanged: if (area.containsMouse) fillColor = hover_color

    Text {
        id: label
        anchors.centerIn: parent
        color: root.textColor
        font.family: "Roboto"
        font.pixelSize: 14
        font.letterSpacing: 0.5
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.state === "black" ? Qt.ArrowCursor : Qt.PointingHandCursor
        onEntered: root.fillColor = root.hover_color
        onExited: root.fillColor = root.normal_color
        onPressed: root.fillColor = root.pressed_color
        onReleased: {
            root.fillColor = containsMouse ? root.hover_color : root.normal_color
            if (containsMouse && root.state !== "black")
                root.clicked()
        }
    }
}
