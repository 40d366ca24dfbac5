import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Dialogs 1.3
import QtMultimedia 5.12
import qml.singleton 1.0
import "../../component"

// The music panel: choose a file, hear it, mark the stretch to use with two
// handles over its waveform and cut it with fades for the show.
Item {
    id: root
    objectName: "musicPanel"
    property var musics: []
    property string chosenPath: ""
    property real startFraction: 0
    property real stopFraction: 1
    readonly property real length: player.duration > 0 ? player.duration : 0
    // The show's own length, read each time the panel is shown, so the music
    // can be cut to it.
    property real showSeconds: 0
    function readShowLength() { showSeconds = ModelMgr.showSeconds() }
    Component.onCompleted: readShowLength()
    onVisibleChanged: if (visible) readShowLength()

    function clock(ms) {
        var s = Math.floor(ms / 1000)
        function two(n) { return (n < 10 ? "0" : "") + n }
        return two(Math.floor(s / 3600)) + ":" + two(Math.floor(s / 60) % 60) + ":" + two(s % 60)
    }

    // A new music starts with the whole of it chosen.
    function resetCut() {
        leftHandle.x = -17
        rightHandle.x = Qt.binding(function() { return position.width })
        startFraction = 0
        stopFraction = 1
    }

    Audio {
        id: player
        volume: volume.value
        onError: CForwardSignal.sigShowDialogMessageBox(qsTr("Music"),
                                                        qsTr("The music cannot be played: ") + errorString)
    }
    FileDialog {
        id: musicDialog
        title: qsTr("Add Music")
        selectMultiple: true
        nameFilters: ["Audio Files(*.wma *.w4a *wav *.aac *.mp3 *.aac *.mpeg *.mov *.swf *.avi)"]
        onAccepted: Music.addMusics(fileUrls)
    }
    Connections {
        target: Music
        function onFade(picture) {
            wave.source = ""
            wave.source = picture === "" ? "" : FuncMgr.fileUrl(picture)
        }
        function onAudioClipped(ok, path) {
            if (!ok)
                CForwardSignal.sigShowDialogMessageBox(qsTr("Music"),
                                                       qsTr("The music could not be cut: ") + root.chosenPath)
        }
    }

    Column {
        x: 12
        y: 10
        width: root.width - 24
        spacing: 8
        Row {
            spacing: 6
            CBasicHollowButton {
                objectName: "addMusic"
                width: 60
                height: 22
                state: "gray"
                text: qsTr("Add")
                onClicked: musicDialog.open()
            }
            CBasicComboBox {
                id: musicBox
                objectName: "musicBox"
                width: 200
                model: ModelMgr.fileNames(root.musics)
                displayText: currentIndex < 0 ? qsTr("Select Music") : currentText
                currentIndex: -1
                onPressedChanged: {
                    if (!pressed)
                        return
                    var list = Music.getMusics()
                    if (list.length !== root.musics.length) {
                        root.musics = list
                        currentIndex = -1
                    }
                }
                onActivated: {
                    root.chosenPath = root.musics[index]
                    root.resetCut()
                    player.source = FuncMgr.fileUrl(root.chosenPath)
                    player.play()
                    Music.audioffmpegAsync(root.chosenPath)
                }
            }
        }
        Row {
            spacing: 6
            CBasicHollowButton {
                objectName: "playMusic"
                width: 50
                height: 22
                state: "gray"
                text: player.playbackState === Audio.PlayingState ? qsTr("Pause") : qsTr("Play")
                onClicked: player.playbackState === Audio.PlayingState ? player.pause() : player.play()
            }
            Slider { id: volume; width: 120; from: 0; to: 1; stepSize: 0.1; value: 0.5 }
        }
        Item {
            width: parent.width
            height: 80
            Image { id: wave; objectName: "waveform"; anchors.fill: parent; fillMode: Image.Stretch; cache: false }
            Slider {
                id: position
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                from: 0
                to: root.length
                stepSize: 1000
                value: player.position
                onMoved: player.seek(value)
            }
            Rectangle {
                id: leftHandle
                objectName: "leftHandle"
                width: 17
                height: parent.height
                x: -17
                color: "#801EBD5D"
                MouseArea {
                    anchors.fill: parent
                    drag { target: leftHandle; axis: Drag.XAxis; minimumX: -17; maximumX: rightHandle.x - 17 }
                    onPositionChanged: root.startFraction = (leftHandle.x + 17) / position.width
                }
            }
            Rectangle {
                id: rightHandle
                objectName: "rightHandle"
                width: 17
                height: parent.height
                x: parent.width
                color: "#801EBD5D"
                MouseArea {
                    anchors.fill: parent
                    drag { target: rightHandle; axis: Drag.XAxis; minimumX: leftHandle.x + 17; maximumX: position.width }
                    onPositionChanged: root.stopFraction = rightHandle.x / position.width
                }
            }
        }
        Row {
            spacing: 6
            CBasicText { text: root.clock(player.position) + " / " + root.clock(root.length); y: 0 }
            CBasicText {
                id: cutText
                objectName: "cutLength"
                y: 0
                text: {
                    var t = root.clock(root.length * (root.stopFraction - root.startFraction))
                    return t === "00:00:00" ? "" : t
                }
            }
        }
        CBasicText {
            objectName: "showLength"
            text: qsTr("Your video duration:") + " " + root.clock(Math.round(root.showSeconds) * 1000)
            y: 0
        }
        Row {
            spacing: 6
            CBasicText { text: qsTr("Fade in"); width: 60; y: 0 }
            Slider { id: fadeIn; width: 140; from: 0; to: 5; stepSize: 1; value: 5 }
            CBasicText { text: fadeIn.value + "S"; y: 0 }
        }
        Row {
            spacing: 6
            CBasicText { text: qsTr("Fade out"); width: 60; y: 0 }
            Slider { id: fadeOut; width: 140; from: 0; to: 5; stepSize: 1; value: 5 }
            CBasicText { text: fadeOut.value + "S"; y: 0 }
        }
        CBasicHollowButton {
            objectName: "musicOk"
            width: 80
            height: 24
            state: "green"
            text: qsTr("OK")
            enabled: root.chosenPath !== "" && root.length > 0
            onClicked: Music.tailoringaudioAsync(root.clock(root.length * root.startFraction),
                                                 root.clock(root.length * (root.stopFraction - root.startFraction)),
                                                 Math.round(fadeIn.value).toString(),
                                                 Math.round(fadeOut.value).toString(), root.chosenPath)
        }
    }
}
