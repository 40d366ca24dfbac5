import QtQuick 2.12
import qml.singleton 1.0
import "../component"

// The quick-function bar under the photo: counter, zoom, rotate, flip, crop,
// comparison, slideshow preview, delete and "OK".
Rectangle {
    id: root
    property bool isSlide: false
    readonly property int cell: Math.min(40, width / 20)
    color: "#1b1f24"

    Row {
        anchors.verticalCenter: parent.verticalCenter
        Text {
            objectName: "photoCounter"
            // Wide enough for its text: "Opener", "Ending" and "41/41" are read whole.
            width: Math.max(Math.min(40, 2 * root.cell), implicitWidth + 8)
            height: 26
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
            // The slideshow's opener and ending pages lie outside the photos.
            text: {
                var count = ModelMgr.previewModel().showCount
                if (root.isSlide && ModelMgr.imgIndex < 0)
                    return qsTr("Opener")
                if (root.isSlide && ModelMgr.imgIndex >= count)
                    return qsTr("Ending")
                return (ModelMgr.imgIndex + 1) + "/" + count
            }
            color: "#A9AAAB"
            font.pointSize: 10
        }
        Repeater {
            model: [
                { name: "zoomout", tip: qsTr("Zoom out"), editOnly: true },
                { name: "zoomin", tip: qsTr("Zoom in"), editOnly: true },
                { name: "origi_size", tip: qsTr("Zoom to fit"), editOnly: false },
                { name: "1-1", tip: qsTr("View actual size"), editOnly: true }
            ]
            delegate: button
        }
        Rectangle { width: 2; height: 26; color: "#3E464D" }
        Repeater {
            model: [
                { name: "rotation", tip: qsTr("Rotate"), editOnly: false },
                { name: "flip_hor", tip: qsTr("Flip horizontally"), editOnly: false },
                { name: "flip_ver", tip: qsTr("Flip vertically"), editOnly: false },
                { name: "clip", tip: qsTr("Crop"), editOnly: true }
            ]
            delegate: button
        }
        Rectangle { width: 2; height: 26; color: "#3E464D" }
        CBasicImageButton {
            objectName: "compareButton"
            width: root.cell
            height: 26
            tipstr: qsTr("Before and after comparison")
            img_source: "qrc:///res/edit/ver_compare.png"
            img_hover: "qrc:///res/edit/ver_compare_hover.png"
            img_pressed: "qrc:///res/edit/ver_compare_pressed.png"
            onPressed: EditProperty.showSource()
            onReleased: EditProperty.showEffect()
        }
        Rectangle { width: 2; height: 26; color: "#3E464D" }
        Repeater {
            model: [
                { name: "play", tip: qsTr("Preview the slideshow"), editOnly: false },
                { name: "remove", tip: qsTr("Delete"), editOnly: false }
            ]
            delegate: button
        }
        CBasicHollowButton {
            objectName: "editOk"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(84, 2 * root.cell)
            height: 24
            state: "green"
            text: qsTr("OK")
            // Taking the focus ends the editing of a title or page line.
            onClicked: {
                forceActiveFocus()
                ModelMgr.saveTasker()
            }
        }
    }

    function act(name) {
        switch (name) {
        case "zoomout": EditProperty.zoomOut(); break
        case "zoomin": EditProperty.zoomIn(); break
        case "origi_size": CForwardSignal.sigGoodRatio(); break
        case "1-1": EditProperty.noZoom(); break
        case "rotation": EditProperty.rightRotate90(); break
        case "flip_hor": EditProperty.flipShownHor(); break
        case "flip_ver": EditProperty.flipShownVer(); break
        case "clip": CForwardSignal.sigShowClipArea(); break
        case "play": root.forceActiveFocus(); CForwardSignal.sigPreviewVideo(); break
        case "remove": ModelMgr.removeCurrent(); break
        }
    }

    Component {
        id: button
        CBasicImageButton {
            objectName: "fast_" + modelData.name
            width: root.cell
            height: 26
            enabled: !(root.isSlide && modelData.editOnly)
            tipstr: modelData.tip
            img_source: "qrc:///res/edit/" + modelData.name + ".png"
            img_hover: "qrc:///res/edit/" + modelData.name + "_hover.png"
            img_pressed: "qrc:///res/edit/" + modelData.name + "_pressed.png"
            onClicked: root.act(modelData.name)
        }
    }
}
