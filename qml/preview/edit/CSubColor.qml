import QtQuick 2.12
import QtQuick.Controls 2.12
import ".."
import "../../component"

// The colour panel: white balance, colour, per-hue HSL and vignette sliders.
// Each call passes its section's values to the provider and shows the answer.
// Only a user's move renders (sigValueChanged): a slider that takes its value
// from the colour editor, as when the panel is made, starts no render.
Flickable {
    id: root
    objectName: "subColor"
    contentHeight: column.height + 60
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    readonly property var chipColors: ["#DE3A3C", "#DD8C3C", "#DEDD3C", "#80D926", "#DD3CDD", "#9951E1", "#6767E6", "#22C4C3"]
    readonly property var hueGradients: [["#FF007F", "#FF0000"], ["#FF0000", "#FF7F00"], ["#FF7F00", "#FFFF00"], ["#FFFF00", "#00FFFF"],
                                         ["#FF00FF", "#FF0000"], ["#8000FF", "#FF00FF"], ["#0080FF", "#8000FF"], ["#00FFFF", "#0080FF"]]
    readonly property var satGradients: [["#52292C", "#FFB27B"], ["#4C2628", "#FFBC4E"], ["#2A3319", "#FFFF16"], ["#204020", "#A0FF3B"],
                                         ["#532D59", "#FFB1F8"], ["#532D59", "#FFA9FF"], ["#36376B", "#83C7FF"], ["#224245", "#4AFFFF"]]
    readonly property var lightEnds: ["#FF0000", "#FF7F00", "#FFFF00", "#00FF80", "#FF00FF", "#8000FF", "#0080FF", "#00FFFF"]
    property int chip: 0
    property bool hslEnabled: true
    property var bands: []
    property var followers: []

    function show(url) { ModelMgr.imgMem = url }
    function whiteBalance() {
        if (ImgProvider.enableColor())
            show(ImgProvider.whiteBalance(temperature.value, tint.value))
    }
    function exColor() {
        if (ImgProvider.enableColor())
            show(ImgProvider.exColor(exposure.value, brightness.value, contrast.value, vibrance.value, saturation.value))
    }
    function hsl() {
        if (!hslEnabled || !ImgProvider.enableColor())
            return
        bands[chip] = [hue.value, hslSaturation.value, lightness.value]
        show(ImgProvider.hsl(chip + 1, hue.value, hslSaturation.value, lightness.value))
    }
    function vignette() {
        if (ImgProvider.enableColor())
            show(ImgProvider.vignette(amount.value, size.value, roundness.value, feather.value, vigExposure.value, vigHighlight.value))
    }
    function band(k) { return [ImgColor["hue" + k], ImgColor["hsl" + k + "Saturation"], ImgColor["luminance" + k]] }
    // Loads a chip's values into the sliders without a call.
    function chooseChip(c) {
        chip = c
        hslEnabled = false
        hue.value = bands[c][0]
        hslSaturation.value = bands[c][1]
        lightness.value = bands[c][2]
        hslEnabled = true
    }

    Component.onCompleted: {
        var list = []
        for (var k = 1; k <= 8; ++k) {
            list.push(band(k))
            var follow = (function (c) {
                return function () {
                    root.bands[c] = root.band(c + 1)
                    if (c === root.chip)
                        root.chooseChip(c)
                }
            })(k - 1)
            ImgColor["hue" + k + "Changed"].connect(follow)
            ImgColor["hsl" + k + "SaturationChanged"].connect(follow)
            ImgColor["luminance" + k + "Changed"].connect(follow)
            followers.push(follow)
        }
        bands = list
        chooseChip(0)
    }
    // The colour editor outlives the panel: let go of it when the tab changes.
    Component.onDestruction: {
        for (var k = 1; k <= followers.length; ++k) {
            ImgColor["hue" + k + "Changed"].disconnect(followers[k - 1])
            ImgColor["hsl" + k + "SaturationChanged"].disconnect(followers[k - 1])
            ImgColor["luminance" + k + "Changed"].disconnect(followers[k - 1])
        }
    }

    Connections {
        target: ImgColor
        function onTempratureChanged() { temperature.value = ImgColor.temprature }
        function onTintChanged() { tint.value = ImgColor.tint }
        function onColorExposureChanged() { exposure.value = ImgColor.colorExposure }
        function onBrightnessChanged() { brightness.value = ImgColor.brightness }
        function onContrastChanged() { contrast.value = ImgColor.contrast }
        function onVibranceChanged() { vibrance.value = ImgColor.vibrance }
        function onColorSaturationChanged() { saturation.value = ImgColor.colorSaturation }
        function onAmountChanged() { amount.value = ImgColor.amount }
        function onSizeChanged() { size.value = ImgColor.size }
        function onRoundnessChanged() { roundness.value = ImgColor.roundness }
        function onFeatherChanged() { feather.value = ImgColor.feather }
        function onVigExposureChanged() { vigExposure.value = ImgColor.vigExposure }
        function onVigHighlightChanged() { vigHighlight.value = ImgColor.vigHighlight }
    }

    Column {
        id: column
        width: root.width
        CFoldArea {
            name: qsTr("White balance")
            contentHeight: 50
            Column {
                CColorSlider { id: temperature; objectName: "temperatureSlider"; name: qsTr("Temperature"); value: ImgColor.temprature
                    startColor: "#0259E7"; endColor: "#F6AD03"; onSigValueChanged: root.whiteBalance() }
                CColorSlider { id: tint; objectName: "tintSlider"; name: qsTr("Tint"); value: ImgColor.tint
                    startColor: "#34FA46"; endColor: "#79209B"; onSigValueChanged: root.whiteBalance() }
            }
        }
        CFoldArea {
            name: qsTr("Color")
            contentHeight: 125
            Column {
                CColorSlider { id: exposure; name: qsTr("Exposure"); value: ImgColor.colorExposure; onSigValueChanged: root.exColor() }
                CColorSlider { id: brightness; name: qsTr("Brightness"); value: ImgColor.brightness; onSigValueChanged: root.exColor() }
                CColorSlider { id: contrast; name: qsTr("Contrast"); value: ImgColor.contrast; onSigValueChanged: root.exColor() }
                CColorSlider { id: vibrance; name: qsTr("Vibrance"); value: ImgColor.vibrance
                    startColor: "#A5A19D"; endColor: "#F76E0A"; onSigValueChanged: root.exColor() }
                CColorSlider { id: saturation; objectName: "saturationSlider"; name: qsTr("Saturation"); value: ImgColor.colorSaturation
                    startColor: "#9B9695"; endColor: "#FD0A0A"; onSigValueChanged: root.exColor() }
            }
        }
        CFoldArea {
            name: qsTr("HSL")
            contentHeight: 44 + 75
            Row {
                x: 46
                height: 44
                spacing: 10
                Repeater {
                    model: root.chipColors
                    delegate: Rectangle {
                        objectName: "hslChip"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        color: modelData
                        border.color: "white"
                        border.width: index === root.chip ? 2 : 0
                        MouseArea { anchors.fill: parent; onClicked: root.chooseChip(index) }
                    }
                }
            }
            Column {
                y: 44
                CColorSlider { id: hue; objectName: "hueSlider"; name: qsTr("Hue")
                    startColor: root.hueGradients[root.chip][0]; endColor: root.hueGradients[root.chip][1]; onSigValueChanged: root.hsl() }
                CColorSlider { id: hslSaturation; name: qsTr("Saturation")
                    startColor: root.satGradients[root.chip][0]; endColor: root.satGradients[root.chip][1]; onSigValueChanged: root.hsl() }
                CColorSlider { id: lightness; name: qsTr("Lightness")
                    startColor: "#808080"; endColor: root.lightEnds[root.chip]; onSigValueChanged: root.hsl() }
            }
        }
        CFoldArea {
            name: qsTr("Vignette")
            contentHeight: 150
            Column {
                CColorSlider { id: amount; objectName: "amountSlider"; name: qsTr("Intensity"); value: ImgColor.amount; onSigValueChanged: root.vignette() }
                CColorSlider { id: size; objectName: "radiusSlider"; name: qsTr("Radius"); minValue: 0; value: ImgColor.size
                    startColor: "#5D5C5C"; endColor: "#C5C5C5"; onSigValueChanged: root.vignette() }
                CColorSlider { id: roundness; name: qsTr("Roundness"); minValue: 0; value: ImgColor.roundness; onSigValueChanged: root.vignette() }
                CColorSlider { id: feather; name: qsTr("Softness"); minValue: 0; value: ImgColor.feather
                    startColor: "#5D5C5C"; endColor: "#C5C5C5"; onSigValueChanged: root.vignette() }
                CColorSlider { id: vigExposure; name: qsTr("Exposure"); value: ImgColor.vigExposure; onSigValueChanged: root.vignette() }
                CColorSlider { id: vigHighlight; name: qsTr("Highlights"); value: ImgColor.vigHighlight
                    startColor: "#5D5C5C"; endColor: "#C5C5C5"; onSigValueChanged: root.vignette() }
            }
        }
        Item { width: 1; height: 30 }
        CBasicHollowButton {
            objectName: "colorOk"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            height: 24
            state: "green"
            text: qsTr("OK")
            onClicked: ModelMgr.saveTasker()
        }
    }
}
