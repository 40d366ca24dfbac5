import QtQuick 2.12
import QtQuick.Controls 2.12

// The small modal progress popup of the device import: follows the model's
// progress and closes when a phase (listing or transfer) ends.
Popup {
    id: root
    objectName: "deviceProgress"
    signal sigFinished()

    width: 410
    height: 180
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    modal: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: "#2d343b" }

    function keepInside() {
        if (!parent)
            return
        x = Math.max(0, Math.min(x, parent.width - width))
        y = Math.max(0, Math.min(y, parent.height - height))
    }
    function reset() {
        statusText.text = ""
        bar.visible = false
    }

    Item {
        anchors.fill: parent

        MouseArea {
            property point pressAt
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 40
            onPressed: pressAt = Qt.point(mouse.x, mouse.y)
            onPositionChanged: {
                root.x += mouse.x - pressAt.x
                root.y += mouse.y - pressAt.y
                root.keepInside()
            }
        }
        Text {
            id: statusText
            objectName: "statusText"
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 36 }
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideMiddle
            text: qsTr("please wait a moment...")
            color: "#FFFFFF"
            font.pointSize: 12
        }
        ProgressBar {
            id: bar
            objectName: "progressBar"
            anchors { left: parent.left; right: parent.right; leftMargin: 55; rightMargin: 55 }
            y: 74
            height: 5
            visible: false
            indeterminate: true
            from: 0
            to: 1
            background: Rectangle { implicitHeight: 5; color: "#FFFFFF"; radius: 3 }
            contentItem: Item {
                implicitHeight: 5
                Rectangle {
                    width: bar.indeterminate ? parent.width / 3 : bar.visualPosition * parent.width
                    height: parent.height
                    radius: 3
                    color: "#1EBD5D"
                }
            }
        }
        Rectangle {
            id: cancelButton
            objectName: "cancelButton"
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 28 }
            width: 130
            height: 30
            radius: 8
            color: cancelArea.containsMouse ? Qt.lighter("#49535e", 1.2) : "#49535e"
            Text {
                anchors.centerIn: parent
                text: qsTr("Cancel")
                color: "#FFFFFF"
            }
            MouseArea {
                id: cancelArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    LDataModel.cancel()
                    root.close()
                }
            }
        }
    }

    Connections {
        target: LDataModel
        function onProgressBarStateChanged(visible, indeterminate, cur, tol, msg) {
            bar.visible = visible
            bar.indeterminate = indeterminate
            statusText.text = msg
            if (msg === "close") {
                root.close()
                root.reset()
                root.sigFinished()
                return
            }
            if (indeterminate)
                return
            if (cur === tol)
                bar.visible = false
            else if (tol > 0)
                bar.value = cur / tol
        }
    }
}
