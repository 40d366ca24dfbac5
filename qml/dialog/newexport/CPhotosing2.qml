import QtQuick 2.12
import qml.singleton 1.0

// The photo tab: the format column beside the page of what is exported where.
Item {
    id: root
    readonly property var formats: [
        { "title": qsTr("Original file format"), "value": "Original" },
        { "title": "JPG", "value": "JPG" },
        { "title": "PNG", "value": "PNG" }
    ]
    property int chosen: 0

    // The page is made anew for the format; the field that had the
    // keyboard has it again on the new page.
    function choose(index) {
        var field = page.item ? page.item.keyboardField() : ""
        chosen = index
        CExportData.exportFormat = formats[index].value
        page.source = ""
        page.source = "qrc:///qml/dialog/newexport/CExportPage.qml"
        if (field.length > 0)
            takeKeyboard(field)
    }

    function takeKeyboard(field) {
        if (page.item)
            page.item.takeKeyboard(field)
    }

    Component.onCompleted: {
        CExportData.exportFormat = "Original"
        CExportData.isSelectd = true
        choose(0)
    }

    Rectangle {
        id: column
        width: 150
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        color: "#13161A"
        Column {
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 10 }
            Repeater {
                model: root.formats.length
                delegate: Rectangle {
                    objectName: "format" + index
                    width: column.width
                    height: 36
                    color: root.chosen === index ? "#2B3138" : (area.containsMouse ? "#20252A" : "transparent")
                    Text {
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.formats[index].title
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
        id: page
        objectName: "photoExportPage"
        anchors { left: column.right; right: parent.right; top: parent.top; bottom: parent.bottom }
    }
}
