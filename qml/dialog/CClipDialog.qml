import QtQuick 2.12
import QtQuick.Controls 2.12
import "../component"

// The crop dialog: the rectangle on the whole picture, a ratio choice and
// the size in the picture's own pixels. "OK" stores the crop in the hub, cuts
// the picture and runs the colours again on the cut.
CBasicDialog {
    id: root
    objectName: "clipDialog"
    property string source: ""
    readonly property alias clipArea: clip
    titleStr: qsTr("Crop")
    initialFocusItem: widthField
    width: 812
    height: 552

    // The photo's turn and flip as the view showed them when the dialog
    // opened: the dialog shows the photo so, whatever happens behind it.
    property int rotate: 0
    property int flipState: 0
    // The editor keeps this photo until the dialog goes, so the crop can only
    // land on the photo shown here.
    Component.onCompleted: {
        rotate = EditProperty.rotate
        flipState = EditProperty.flipState
        ModelMgr.keepHeldPhoto(root, true)
    }
    Component.onDestruction: ModelMgr.keepHeldPhoto(root, false)
    onClosed: ModelMgr.keepHeldPhoto(root, false)

    // The rectangle is drawn on the turned picture; the crop is kept on the
    // picture before the turn, which the view then turns.
    function confirm() {
        var sideways = rotate % 180 !== 0
        var picW = sideways ? clip.img_height : clip.img_width, picH = sideways ? clip.img_width : clip.img_height
        var drawn = Qt.rect(clip.getClipX() - clip.img_x, clip.getClipY() - clip.img_y, clip.getClipWidth(), clip.getClipHeight())
        var cut = EditProperty.unturnedRect(drawn, clip.img_width, clip.img_height, rotate, flipState)
        var x = cut.x, y = cut.y, w = cut.width, h = cut.height
        console.debug("picW:", picW, "picH:", picH, "x:", x, "y:", y, "clipW:", w, "clipH:", h)
        ModelMgr.saveClip(picW, picH, x, y, w, h)
        ImgProvider.clip(picW, picH, x, y, w, h)
        ModelMgr.imgMem = ImgProvider.color()
        root.accept()
    }
    function chooseRatio(index) {
        var ratios = [[clip.img_width, clip.img_height], [10, 10], [16, 12], [9, 16], [16, 9], [0, 0]]
        clip.setClipRatio(ratios[index][0], ratios[index][1])
    }

    Rectangle {
        anchors.fill: parent
        color: "#1b1f24"
        border.color: "#186B39"
        border.width: 1
        CClip {
            id: clip
            anchors { fill: parent; leftMargin: 30; topMargin: 30; rightMargin: 30; bottomMargin: 80 }
            imgSoruce: root.source
            rotate: root.rotate
            flipState: root.flipState
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: bar.top }
            height: 2
            color: "#13161A"
        }
        Rectangle {
            id: bar
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 1 }
            height: 50
            color: "#1B1F24"
            Row {
                x: 30
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Ratio")
                    color: "white"
                    font.bold: true
                    font.letterSpacing: 0.5
                    font.family: "Roboto"
                }
                CBasicComboBox {
                    objectName: "ratioBox"
                    width: 230
                    height: 30
                    model: [qsTr("Original Ratio"), "1:1", "4:3", "9:16", "16:9", qsTr("Custom")]
                    onActivated: root.chooseRatio(index)
                }
                TextField {
                    id: widthField
                    objectName: "widthField"
                    width: 50
                    height: 30
                    color: "#F8F8FF"
                    font.family: "Roboto"
                    text: Math.round(clip.clip_w / clip.fScale)
                    validator: IntValidator { bottom: 1 }
                    background: Rectangle { color: "#1B1F24"; border.color: "#4A4E52" }
                    onEditingFinished: clip.setTypedWidth(parseInt(text))
                }
                Text { anchors.verticalCenter: parent.verticalCenter; text: "x"; color: "white" }
                TextField {
                    objectName: "heightField"
                    width: 50
                    height: 30
                    color: "#F8F8FF"
                    font.family: "Roboto"
                    text: Math.round(clip.clip_h / clip.fScale)
                    validator: IntValidator { bottom: 1 }
                    background: Rectangle { color: "#1B1F24"; border.color: "#4A4E52" }
                    onEditingFinished: clip.setTypedHeight(parseInt(text))
                }
            }
            CBasicHollowButton {
                objectName: "clipOk"
                anchors { right: parent.right; rightMargin: 30; verticalCenter: parent.verticalCenter }
                width: 80
                height: 24
                state: "green"
                text: qsTr("OK")
                onClicked: root.confirm()
            }
        }
    }
}
