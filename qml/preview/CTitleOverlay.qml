import QtQuick 2.12
import com.olmiro.qml 1.0
import "."

// What the slideshow canvas lays over the picture: a slide's title picture
// box and title text, or the text lines of the opener or ending page. Every
// position is kept in the 1920-wide design space and shown at the window's
// rate. Each line is shown as the video draws it: its box and its glyphs come
// from the composer's own renderer (CTextStyle.lineBox and linePicture, the
// page model's box_role and picture_role), so the canvas and the video cannot
// lay a line out differently. While a line is typed a plain field shows it,
// standing on the line's baseline; like the video, the canvas draws no
// underline and no opacity.
Item {
    id: root
    readonly property real rate: GlobalValue.windowRate > 0 ? GlobalValue.windowRate : 1
    readonly property alias titlePicture: picture
    readonly property alias titleText: titleBox

    CBasicAdjuster {
        id: picture
        objectName: "titlePicture"
        visible: ModelMgr.hasTxt
        picture: CTextStyle.titlePicture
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

    // The title text: the line's box as the video measures it, which drags
    // it within the frame; a double click edits it in a plain field.
    Item {
        id: titleBox
        objectName: "titleTextBox"
        visible: ModelMgr.hasTxt
        readonly property bool editing: !titleInput.readOnly
        readonly property rect line: CTextStyle.lineBox
        readonly property int fontSize: CTextStyle.fontSize(CTextStyle.fontSizeIndex)
        property real shiftX: 0
        property real shiftY: 0
        width: line.width * root.rate
        height: line.height * root.rate
        x: line.x * root.rate + shiftX
        y: line.y * root.rate + shiftY

        function startEditing() {
            titleInput.readOnly = false
            titleInput.forceActiveFocus()
            titleInput.selectAll()
        }

        LoadImage {
            objectName: "titleTextPicture"
            anchors.fill: parent
            visible: !titleBox.editing
            stretch: true
            pixmap: CTextStyle.linePicture
        }
        // Centred in the box, on the baseline the video draws the line on
        // (the font size below the box's top).
        TextInput {
            id: titleInput
            objectName: "titleTextInput"
            x: (titleBox.width - width) / 2
            y: titleBox.fontSize * root.rate - baselineOffset
            opacity: titleBox.editing ? 1 : 0
            readOnly: true
            selectByMouse: true
            text: CTextStyle.text
            color: CTextStyle.color
            font.family: CTextStyle.family >= 0 ? CTextStyle.getFamily(CTextStyle.family) : ""
            font.pixelSize: Math.max(1, titleBox.fontSize * root.rate)
            font.bold: CTextStyle.bold
            font.italic: CTextStyle.italic
            // Every keystroke reaches the style at once, so "OK", a
            // transition, Preview or Export never find the old text.
            onTextEdited: CTextStyle.text = text
            onEditingFinished: readOnly = true
            onActiveFocusChanged: if (!activeFocus) readOnly = true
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
                // The box never leaves the frame, so the video never cuts the line.
                titleBox.shiftX = Math.max(-left, Math.min(root.width - titleBox.width - left, now.x - pressedAt.x))
                titleBox.shiftY = Math.max(-top, Math.min(root.height - titleBox.height - top, now.y - pressedAt.y))
            }
            onReleased: {
                if (titleBox.shiftX === 0 && titleBox.shiftY === 0)
                    return
                var anchor = CTextStyle.anchorFor(Math.round(titleBox.x / root.rate), Math.round(titleBox.y / root.rate))
                titleBox.shiftX = 0
                titleBox.shiftY = 0
                CTextStyle.textX = anchor.x
                CTextStyle.textY = anchor.y
            }
            // A drag taken away before its release (another window comes to
            // the front) puts the box back where the title is stored, so the
            // canvas never shows a place the slide does not keep.
            onCanceled: {
                titleBox.shiftX = 0
                titleBox.shiftY = 0
            }
            onDoubleClicked: titleBox.startEditing()
        }
    }

    // The opener's or ending's lines, each in the box the video draws it in
    // (an emptied line keeps one to click), typed into in place; every
    // keystroke goes back into its line, and Enter ends the editing.
    Repeater {
        id: pageLines
        objectName: "pageLines"
        model: ModelMgr.pageModel()
        delegate: FocusScope {
            id: field
            objectName: "pageTextField"
            readonly property string text: text_role
            readonly property bool editing: input.activeFocus
            x: box_role.x * root.rate
            y: box_role.y * root.rate
            width: box_role.width * root.rate
            height: box_role.height * root.rate
            // An emptied line shows where to click, as the title's handle does.
            Rectangle {
                anchors.fill: parent
                visible: !field.editing && field.text === ""
                color: "#19e3e3e3"
                border.width: 2
                border.color: "#33f3e1e1"
            }
            LoadImage {
                objectName: "pageTextPicture"
                anchors.fill: parent
                visible: !field.editing
                stretch: true
                pixmap: picture_role
            }
            TextInput {
                id: input
                objectName: "pageTextInput"
                x: (field.width - width) / 2
                y: fontSize_role * root.rate - baselineOffset
                opacity: field.editing ? 1 : 0
                focus: true
                selectByMouse: true
                text: text_role
                color: color_role
                font.family: family_role
                font.pixelSize: Math.max(1, fontSize_role * root.rate)
                font.bold: bold_role
                font.italic: italic_role
                onTextEdited: if (text !== text_role) text_role = text
                Keys.onReturnPressed: field.focus = false
                Keys.onEnterPressed: field.focus = false
            }
            MouseArea {
                anchors.fill: parent
                enabled: !field.editing
                cursorShape: Qt.IBeamCursor
                onClicked: input.forceActiveFocus()
            }
        }
    }
}
