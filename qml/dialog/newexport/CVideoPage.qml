import QtQuick 2.12
import qml.singleton 1.0

// The video tab: the container column beside its details page.
Item {
    id: root
    readonly property var containers: ["mp4", "mkv", "mov", "avi"]
    readonly property var encoders: ({
        "mp4": ["XVID", "DIVX"],
        "mkv": ["XVID", "PIM1", "MJPG", "DIV3", "DIVX", "FLV1", "MP42"],
        "mov": ["XVID", "MPEG-2"],
        "avi": ["XVID", "DIVX"]
    })
    property int chosen: 0

    // The details are made anew for the container; the field that had the
    // keyboard has it again on the new page.
    function choose(index) {
        var field = details.item ? details.item.keyboardField() : ""
        chosen = index
        CExportData.videoExt = "." + containers[index]
        details.source = ""
        details.setSource("qrc:///qml/dialog/newexport/CVideoPagedetils.qml",
                          { "encoders": encoders[containers[index]] })
        if (field.length > 0)
            takeKeyboard(field)
    }
    function takeKeyboard(field) {
        if (details.item)
            details.item.takeKeyboard(field)
    }
    // The container shown is the one an export sends.
    Component.onCompleted: {
        var shown = containers.indexOf(CExportData.videoExt.replace(".", ""))
        choose(shown < 0 ? 0 : shown)
    }

    Rectangle {
        id: column
        width: 150
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        color: "#13161A"
        Column {
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 10 }
            Repeater {
                model: root.containers.length
                delegate: Rectangle {
                    objectName: "container" + index
                    width: column.width
                    height: 36
                    color: root.chosen === index ? "#2B3138" : (area.containsMouse ? "#20252A" : "transparent")
                    Text {
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.containers[index]
                        color: root.chosen === index ? "#34eb7c" : "#D2D2D2"
                        font.family: "Roboto"
                        font.pixelSize: 12
                    }
                    MouseArea {
                        id: area
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.choose(index)
                    }
                }
            }
        }
    }
    Loader {
        id: details
        objectName: "videoDetails"
        anchors { left: column.right; right: parent.right; top: parent.top; bottom: parent.bottom }
    }
}
