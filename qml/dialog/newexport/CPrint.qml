import QtQuick 2.12
import QtQuick.Controls 2.12
import qml.singleton 1.0
import "../../basiccontrol"
import "../../component"

// The print tab: the printers, a preview of the photo to print, steps
// through the photos and the print button.
Rectangle {
    id: root
    objectName: "printPage"
    color: "#1B1F24"
    readonly property var model: ModelMgr.previewModel()
    property alias printers: printerBox.model
    property alias preview: picture.source

    function step(type) {
        var url = CPrinter.getShowPicResourse(model, type)
        if (url.length > 0)
            picture.source = url
    }
    Component.onCompleted: {
        picture.source = CPrinter.getShowPicResourse(model)
        printerBox.model = CPrinter.getPrintDeviceList()
    }
    Connections {
        target: CPrinter
        function onPrintFinished(printedPages, failedFiles) {
            if (failedFiles.length > 0)
                CForwardSignal.sigShowDialogMessageBox(qsTr("Print"),
                    qsTr("This photo could not be printed:") + "\n" + failedFiles.join("\n"))
        }
    }

    Rectangle {
        id: column
        width: 200
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        color: "#13161A"
        Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 2; color: "#2B3138" }
        Text {
            id: printerLabel
            x: 16
            y: 20
            text: qsTr("Printer")
            color: "#D2D2D2"
            font.family: "Roboto"
            font.pixelSize: 12
        }
        CComboBox {
            id: printerBox
            objectName: "printerBox"
            anchors { left: parent.left; right: parent.right; top: printerLabel.bottom; margins: 16; topMargin: 10 }
            height: 28
            font.family: "Roboto"
            onCurrentTextChanged: CPrinter.strPrintName = currentText
        }
        CBasicHollowButton {
            objectName: "printButton"
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 48 }
            width: 120
            height: 28
            state: "green"
            text: qsTr("print")
            enabled: !CPrinter.printing
            onClicked: CPrinter.doPrint()
        }
    }
    Item {
        id: area
        anchors { left: column.right; right: parent.right; top: parent.top; bottom: bar.top
                  leftMargin: 40; rightMargin: 40; topMargin: 10 }
        Image {
            id: picture
            objectName: "printPreview"
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
            // A photo's own file is shown upright, as it prints.
            autoTransform: true
        }
    }
    Row {
        id: bar
        anchors { horizontalCenter: area.horizontalCenter; bottom: parent.bottom }
        height: 90
        spacing: 30
        CImageButton {
            objectName: "printPrevious"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 50
            img_normal: "qrc:///res/edit/pre.png"
            img_hover: "qrc:///res/edit/pre_hover.png"
            tipstr: qsTr("Previous")
            onClicked: root.step(1)
        }
        Text {
            objectName: "printPosition"
            anchors.verticalCenter: parent.verticalCenter
            text: CPrinter.strdex
            color: "#FFFFFF"
            font.family: "Roboto"
            font.bold: true
            font.letterSpacing: 0.5
        }
        CImageButton {
            objectName: "printNext"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 50
            img_normal: "qrc:///res/edit/next.png"
            img_hover: "qrc:///res/edit/next_hover.png"
            tipstr: qsTr("Next")
            onClicked: root.step(2)
        }
    }
}
