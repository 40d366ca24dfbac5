import QtQuick 2.12
import QtQuick.Controls 2.12
import qml.singleton 1.0
import "../../component"

// The video settings of one container. Only a choice made here is written,
// so an untouched page exports with the shared defaults.
Item {
    id: root
    property var encoders: []

    // Which field has the keyboard ("name", "folder" or ""), and give it to
    // one of them (the video name unless "folder" is named).
    function keyboardField() { return videoName.activeFocus ? "name" : (folderRow.hasKeyboard ? "folder" : "") }
    function takeKeyboard(field) {
        if (field === "folder")
            folderRow.takeKeyboard()
        else
            videoName.forceActiveFocus()
    }

    // The page shows what an export started now sends: the codec chosen
    // before when this container offers it, else its first one, which is
    // then what is sent.
    Component.onCompleted: {
        if (!encoder.showValue(CExportData.videoCode, false))
            encoder.reset()
        fps.showValue(CExportData.videoFps, true)
        resolution.showValue(CExportData.videoSize, false)
        if (root.renderer) {
            bitRate.showValue(root.renderer.videoBitrate, true)
            audioRate.showValue(root.renderer.audioBitrate + " kbps", false)
        }
    }
    // The slideshow renderer writes the video and its music at the bit rates
    // shown here.
    readonly property var renderer: typeof PreviewVideo !== "undefined" ? PreviewVideo : null

    function resetAll() {
        encoder.reset()
        fps.reset()
        resolution.reset()
        bitRate.reset()
        audio.reset()
        audioRate.reset()
    }

    Column {
        anchors { left: parent.left; top: parent.top; leftMargin: 30; topMargin: 24 }
        spacing: 14
        CBasicTextCombox {
            id: encoder
            objectName: "encoderBox"
            title: qsTr("Encoder")
            model: root.encoders
            onChosen: CExportData.videoCode = text
        }
        CBasicTextCombox {
            id: fps
            objectName: "fpsBox"
            title: qsTr("Frame Rate")
            model: ["25", "15", "23.97", "24", "29.97", "30", "50", "59.94", "60"]
            onChosen: CExportData.videoFps = text
        }
        CBasicTextCombox {
            id: resolution
            objectName: "sizeBox"
            title: qsTr("Resolution")
            model: ["1920*1080", "320*240", "352*288", "640*480", "720*480", "720*576", "1280*720", "1440*1080",
                    "3840*2160", "4096*2160"]
            onChosen: CExportData.videoSize = text
        }
        CBasicTextCombox {
            id: bitRate
            objectName: "bitRateBox"
            title: qsTr("Bit Rate")
            model: ["8000 kbps", "2000 kbps ", "4000 kbps", "6000 kbps", "10000 kbps ", "15000 kbps", "20000 kbps",
                    "30000 kbps ", "80000 kbps"]
            onChosen: if (root.renderer) root.renderer.videoBitrate = parseInt(text)
        }
        CBasicTextCombox {
            id: audio
            title: qsTr("Audio coding")
            model: ["AAC"]
        }
        CBasicTextCombox {
            id: audioRate
            objectName: "audioRateBox"
            title: qsTr("Audio bitrate")
            model: ["192 kbps", "96 kbps", "128 kbps", "256 kbps", "320 kbps"]
            // The music is written at the bit rate shown.
            onChosen: if (root.renderer) root.renderer.audioBitrate = parseInt(text)
        }
        CBasicHollowButton {
            objectName: "resetAll"
            state: "gray"
            width: 100
            height: 24
            text: qsTr("Reset all")
            onClicked: root.resetAll()
        }
        Row {
            spacing: 10
            height: 26
            Text {
                width: 120
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Video name")
                color: "#A9A9A9"
                font.family: "Roboto"
                font.pixelSize: 12
            }
            TextField {
                id: videoName
                objectName: "videoName"
                width: 300
                height: 26
                text: CExportData.videoName
                color: "#FFFFFF"
                font.family: "Roboto"
                font.pixelSize: 12
                selectByMouse: true
                background: Rectangle { color: "#13161A"; border.color: "#4A4E52" }
                onTextEdited: CExportData.videoName = text
            }
        }
        CExportFolderRow {
            id: folderRow
            objectName: "videoFolder"
            title: qsTr("Export to")
            folder: CExportData.videoPath
            onChosen: CExportData.videoPath = path
        }
    }
}
