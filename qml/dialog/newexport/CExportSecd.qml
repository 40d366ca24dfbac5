import QtQuick 2.12
import QtQuick.Controls 2.12
import com.olmiro.qml 1.0
import "../../basiccontrol"
import "../../component"

// The progress of an export. Setting start to "new" resets the bar and emits
// sigExport, which starts the export; the worker's end closes the dialog.
Dialog {
    id: root
    objectName: "exportProgress"
    property string _title: ""
    property string start: ""
    property alias picture: preview.source
    readonly property real progress: bar.value
    property bool isVideo: false
    // A video's frames are shown in the painted item while it renders.
    property bool showingFrames: false
    signal sigExport()

    width: 692
    height: 502
    modal: true
    padding: 0
    closePolicy: Popup.NoAutoClose
    header: Item { height: 0 }
    footer: Item { height: 0 }
    background: Rectangle { color: "#1B1F24"; border.color: "#4A4E52"; border.width: 1 }

    function reset() {
        bar.value = 0
        // A photo export shows its photos, whatever a slideshow showed last.
        showingFrames = false
        var first = FuncMgr.getImageToList(0)
        preview.source = first.length > 0 ? CExport.thumbnailSource(first) : ""
    }
    function finish() {
        close()
        bar.value = 0
    }
    onStartChanged: {
        if (start !== "new")
            return
        reset()
        sigExport()
    }

    Connections {
        target: CExport
        function onExportIndex(value, name) {
            bar.value = Math.round(value * 100) / 100
            root.picture = CExport.thumbnailSource(name)
        }
        function onFinished() {
            if (!root.isVideo)
                root.finish()
        }
    }
    // The slideshow renderer, once the program has one.
    Connections {
        target: typeof PreviewVideo !== "undefined" ? PreviewVideo : null
        ignoreUnknownSignals: true
        function onCurImg(pix, value) {
            frame.pixmap = pix
            bar.value = Math.round(value * 100) / 100
        }
        // A preview's frames are not this dialog's: only an export's are shown.
        function onBeginVideoprocess() {
            if (!PreviewVideo.exporting)
                return
            bar.value = 0
            root.showingFrames = true
        }
        function onEndVideoprocess() {
            root.showingFrames = false
            root.finish()
        }
    }

    Rectangle {
        id: head
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
        height: 32
        color: "#13161A"
        Text {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root._title
            color: "#FFFFFF"
            font.family: "Roboto"
            font.pixelSize: 12
            font.bold: true
        }
        CImageButton {
            objectName: "progressClose"
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            img_normal: "qrc:/res/export/icon_close.png"
            tipstr: qsTr("Close")
            onClicked: root.close()
        }
    }
    Image {
        id: preview
        objectName: "progressPicture"
        anchors { horizontalCenter: parent.horizontalCenter; top: head.bottom; topMargin: 40 }
        width: 450
        height: 252
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        visible: !root.showingFrames
    }
    LoadImage {
        id: frame
        objectName: "progressFrame"
        anchors.fill: preview
        visible: root.showingFrames
    }
    ProgressBar {
        id: bar
        objectName: "progressBar"
        anchors { horizontalCenter: parent.horizontalCenter; top: preview.bottom; topMargin: 40 }
        width: 420
        from: 0
        to: 1
        background: Rectangle { implicitHeight: 6; color: "#2B3138"; radius: 3 }
        contentItem: Item {
            implicitHeight: 6
            Rectangle { width: bar.visualPosition * parent.width; height: parent.height; radius: 3; color: "#34eb7c" }
        }
    }
    CBasicHollowButton {
        objectName: "progressStop"
        state: "gray"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 30 }
        width: 100
        height: 26
        visible: !root.isVideo
        text: qsTr("Stop")
        onClicked: CExport.stopExport()
    }
}
