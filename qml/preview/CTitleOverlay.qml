import QtQuick 2.12
import "."

// What the slideshow canvas lays over the picture: a slide's title picture
// box and title text, or the text lines of the opener or ending page. Every
// position is kept in the 1920-wide design space and shown at the window's
// rate. Every line, of any animation kind, stands with the middle of its
// bottom edge on its anchor, as the video draws it; like the video, the
// canvas draws no underline and no opacity.
Item {
    id: root
    readonly property real rate: GlobalValue.windowRate > 0 ? GlobalValue.windowRate : 1
    readonly property alias titlePicture: picture
    readonly property alias titleText: titleBox

    // The box of a shown text of width w, in this item's coordinates, for the
    // design anchor (ax, ay). The video's line box ends where its lowest
    // glyph does, so the text's baseline lies that glyph's descent (below)
    // above the anchor; baseline is the field's own from its top.
    function boxLeft(ax, w) { return ax * rate - w / 2 }
    function boxTop(ay, baseline, below) { return ay * rate - below - baseline }
    // The design anchor of a text shown at (left, top).
    function anchorX(left, w) { return Math.round((left + w / 2) / rate) }
    function anchorY(top, baseline, below) { return Math.round((top + baseline + below) / rate) }
    // How far a text's glyphs reach below its baseline.
    function descentOf(metrics) {
        return Math.max(0, metrics.tightBoundingRect.y + metrics.tightBoundingRect.height)
    }

    CBasicAdjuster {
        id: picture
        objectName: "titlePicture"
        visible: ModelMgr.hasTxt
        source: CTextStyle.picUrl
        contentX: CTextStyle.picX * root.rate
        contentY: CTextStyle.picY * root.rate
        contentW: CTextStyle.picW * root.rate
        contentH: CTextStyle.picH * root.rate
        onSigAdjusted: {
            CTextStyle.picX = Math.round(x / root.rate)
            CTextStyle.picY = Math.round(y / root.rate)
            CTextStyle.picW = Math.round(w / root.rate)
            CTextStyle.picH = Math.round(h / root.rate)
        }
    }

    // The title text: a one-line field padded 8 pixels left and right, in a
    // translucent handle 16 pixels wider and 8 higher than the text that
    // drags it; a double click edits it.
    Item {
        id: titleBox
        objectName: "titleTextBox"
        visible: ModelMgr.hasTxt
        readonly property bool editing: !titleInput.readOnly
        readonly property real textW: titleInput.contentWidth
        readonly property real textH: titleInput.contentHeight
        readonly property real textBaseline: titleInput.y + titleInput.baselineOffset
        readonly property real below: root.descentOf(titleMetrics)
        property real shiftX: 0
        property real shiftY: 0
        width: textW + 16
        height: textH + 8
        x: root.boxLeft(CTextStyle.textX, textW) - 8 + shiftX
        y: root.boxTop(CTextStyle.textY, textBaseline, below) + shiftY

        function startEditing() {
            titleInput.readOnly = false
            titleInput.forceActiveFocus()
            titleInput.selectAll()
        }

        TextInput {
            id: titleInput
            objectName: "titleTextInput"
            x: 0
            y: 4
            leftPadding: 8
            rightPadding: 8
            readOnly: true
            selectByMouse: true
            text: CTextStyle.text
            color: CTextStyle.color
            font.family: CTextStyle.family >= 0 ? CTextStyle.getFamily(CTextStyle.family) : ""
            font.pixelSize: Math.max(1, CTextStyle.fontSize(CTextStyle.fontSizeIndex) * root.rate)
            font.bold: CTextStyle.bold
            font.italic: CTextStyle.italic
            // Every keystroke reaches the style at once, so "OK", a
            // transition, Preview or Export never find the old text.
            onTextEdited: CTextStyle.text = text
            onEditingFinished: readOnly = true
            onActiveFocusChanged: if (!activeFocus) readOnly = true
            TextMetrics {
                id: titleMetrics
                font: titleInput.font
                text: titleInput.text
            }
        }
        Rectangle {
            id: handle
            objectName: "titleTextHandle"
            anchors.fill: parent
            visible: !titleBox.editing
            color: "#19e3e3e3"
            opacity: 0.3
            border.width: 2
            border.color: "#33f3e1e1"
        }
        MouseArea {
            id: dragger
            objectName: "titleTextDrag"
            property point pressedAt
            anchors.fill: parent
            enabled: !titleBox.editing
            cursorShape: Qt.SizeAllCursor
            preventStealing: true
            onPressed: pressedAt = mapToItem(root, mouse.x, mouse.y)
            onPositionChanged: {
                var now = mapToItem(root, mouse.x, mouse.y)
                var left = titleBox.x - titleBox.shiftX
                var top = titleBox.y - titleBox.shiftY
                // Within the picture: the handle never leaves the container.
                titleBox.shiftX = Math.max(-left, Math.min(root.width - titleBox.width - left, now.x - pressedAt.x))
                titleBox.shiftY = Math.max(-top, Math.min(root.height - titleBox.height - top, now.y - pressedAt.y))
            }
            onReleased: {
                if (titleBox.shiftX === 0 && titleBox.shiftY === 0)
                    return
                var left = titleBox.x + 8
                var top = titleBox.y + 4
                titleBox.shiftX = 0
                titleBox.shiftY = 0
                CTextStyle.textX = root.anchorX(left, titleBox.textW)
                CTextStyle.textY = root.anchorY(top - 4, titleBox.textBaseline, titleBox.below)
            }
            onDoubleClicked: titleBox.startEditing()
        }
    }

    // The opener's or ending's lines, each edited in place; every keystroke
    // goes back into its line, and Enter ends the editing.
    Repeater {
        id: pageLines
        objectName: "pageLines"
        model: ModelMgr.pageModel()
        delegate: TextInput {
            id: field
            objectName: "pageTextField"
            x: root.boxLeft(x_role, contentWidth)
            y: root.boxTop(y_role, baselineOffset, root.descentOf(lineMetrics))
            property TextMetrics lineMetrics: TextMetrics { font: field.font; text: field.text }
            selectByMouse: true
            text: text_role
            color: color_role
            font.family: family_role
            font.pixelSize: Math.max(1, fontSize_role * root.rate)
            font.bold: bold_role
            font.italic: italic_role
            onTextEdited: if (text !== text_role) text_role = text
            Keys.onReturnPressed: focus = false
            Keys.onEnterPressed: focus = false
        }
    }
}
