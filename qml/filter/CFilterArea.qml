import QtQuick 2.12
import QtQuick.Controls 2.12
import SortFilterProxyModel 0.2
import qml.singleton 1.0
import "../basiccontrol"
import "../skin/CSkin.js" as Skin

// The filter and sort bar above the photo views. Everything chosen here is
// written into CFilterRegExp, which every view's proxy follows.
Rectangle {
    id: root
    objectName: "filterArea"
    color: Skin.main_bgcolor
    clip: true

    readonly property bool isResolutionActive: CFilterRegExp.minwidth !== 0 || CFilterRegExp.maxwidth !== 100000
                                               || CFilterRegExp.minheight !== 0 || CFilterRegExp.maxheight !== 100000
    readonly property alias filterRowVisible: filterRow.visible
    // The settings this bar writes, for whoever holds the bar.
    readonly property QtObject settings: CFilterRegExp

    signal sigShowIconView()
    signal sigShowListView()

    // The names of the checked entries of a check-box model, in menu order.
    function checkedNames(model) {
        var out = []
        for (var i = 0; i < model.count; ++i)
            if (model.get(i).checkedflag)
                out.push(model.get(i).filtername)
        return out
    }
    // The sum of the mask digits of the checked entries: entry i counts 16^i.
    function checkedMask(model) {
        var mask = 0
        for (var i = 0; i < model.count; ++i)
            if (model.get(i).checkedflag)
                mask += Math.pow(16, i)
        return mask
    }
    function updateShape() { CFilterRegExp.shapeRegexp = checkedMask(shapeModel) }
    // Each name is escaped inside the pattern, so a camera called "EOS (II)"
    // or "C+ 1.2|b" matches itself and nothing else.
    function updateFormat() { CFilterRegExp.formatRegexp = FilterPattern.anyOf(checkedNames(formatModel), "$") }
    function updateCamera() { CFilterRegExp.cameraRegexp = FilterPattern.anyOf(checkedNames(cameraModel)) }
    function updateLike() {
        var yes = likeModel.get(0).checkedflag
        var no = likeModel.get(1).checkedflag
        CFilterRegExp.likeRegexp = yes && !no ? 1 : (no && !yes ? 2 : 0)
    }
    function updateRating() { CFilterRegExp.ratingRegexp = checkedMask(ratingModel) }
    // An empty field is no limit; a maximum of 0 is no maximum either.
    function rangeValue(text, isMaximum) {
        var value = text.length > 0 ? parseInt(text, 10) : 0
        if (isNaN(value))
            value = 0
        return isMaximum && value === 0 ? 100000 : value
    }
    function clearAll() {
        for (var i = 0; i < menus.length; ++i)
            menus[i].isSelect = false
        minWidthField.text = ""
        maxWidthField.text = ""
        minHeightField.text = ""
        maxHeightField.text = ""
        CFilterRegExp.minwidth = 0
        CFilterRegExp.maxwidth = 100000
        CFilterRegExp.minheight = 0
        CFilterRegExp.maxheight = 100000
    }
    readonly property var menus: [shapeMenu, formatMenu, cameraMenu, likeMenu, ratingMenu]

    ListModel {
        id: shapeModel
        ListElement { filtername: qsTr("Landscape"); checkedflag: false }
        ListElement { filtername: qsTr("Portrait "); checkedflag: false }
        ListElement { filtername: qsTr("Square"); checkedflag: false }
    }
    ListModel { id: formatModel }
    ListModel { id: cameraModel }
    ListModel {
        id: likeModel
        ListElement { filtername: qsTr("Yes"); checkedflag: false }
        ListElement { filtername: qsTr("No"); checkedflag: false }
    }
    ListModel {
        id: ratingModel
        ListElement { filtername: qsTr("None"); checkedflag: false }
        ListElement { filtername: "\u2606"; checkedflag: false }
        ListElement { filtername: "\u2606 \u2606"; checkedflag: false }
        ListElement { filtername: "\u2606 \u2606 \u2606"; checkedflag: false }
        ListElement { filtername: "\u2606 \u2606 \u2606 \u2606"; checkedflag: false }
        ListElement { filtername: "\u2606 \u2606 \u2606 \u2606 \u2606"; checkedflag: false }
    }

    // The menus grow as imports meet new formats and cameras.
    Connections {
        target: ModelMgr.filterModel()
        function onSigAddformatlist(name) { formatModel.append({ filtername: name, checkedflag: false }) }
        function onSigAddcameralist(name) { cameraModel.append({ filtername: name, checkedflag: false }) }
    }
    Connections {
        target: ModelMgr
        function onModelDataChange() { CFilterRegExp.datastatus = !CFilterRegExp.datastatus }
    }

    // The hidden row of menu buttons, shown by the "Filter" button.
    Row {
        id: filterRow
        objectName: "filterRow"
        anchors { left: parent.left; leftMargin: 2; verticalCenter: parent.verticalCenter }
        spacing: 2
        visible: false
        Repeater {
            id: buttons
            model: [
                { title: qsTr("Shape"), menu: shapeMenu },
                { title: qsTr("Format"), menu: formatMenu },
                { title: qsTr("Camera"), menu: cameraMenu },
                { title: qsTr("Favorites"), menu: likeMenu },
                { title: qsTr("Rating"), menu: ratingMenu },
                { title: qsTr("Resolution"), menu: resolutionMenu }
            ]
            Rectangle {
                objectName: "filterMenuButton"
                width: 85
                height: 18
                radius: 2
                readonly property bool isActive: modelData.menu === resolutionMenu ? root.isResolutionActive
                                                                                    : modelData.menu.isSelect
                readonly property string title: modelData.title
                color: area.containsMouse ? Skin.combox_select_bgcolor : Skin.combox_bgcolor
                border.width: 1
                border.color: isActive ? Skin.border_greencolor : Skin.combox_border_color
                CText {
                    anchors { left: parent.left; leftMargin: 5; verticalCenter: parent.verticalCenter }
                    text: modelData.title
                    font.pixelSize: 12
                    color: parent.isActive ? Skin.txt_green_color : Skin.txt_gray_color
                }
                Image {
                    anchors { right: parent.right; rightMargin: 3; verticalCenter: parent.verticalCenter }
                    source: parent.isActive ? "qrc:/res/filter/gou.png" : "qrc:/res/filter/jiantou.png"
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        modelData.menu.x = index * 82
                        modelData.menu.y = root.height
                        modelData.menu.open()
                    }
                }
            }
        }
        CButton {
            objectName: "clearAllButton"
            width: 80
            height: 18
            radius: 2
            text: qsTr("Clear All")
            txtcolor: Skin.txt_gray_color
            txthovercolor: Skin.txt_normal_color
            bgnormalcolor: Skin.combox_bgcolor
            bghovercolor: Skin.combox_select_bgcolor
            bgpresscolor: Skin.combox_select_bgcolor
            onClicked: root.clearAll()
        }
    }

    CPopupCheckBoxMenu {
        id: shapeMenu
        objectName: "shapeMenu"
        sourcemodel: shapeModel
        onSigStatusChanged: root.updateShape()
    }
    CPopupCheckBoxMenu {
        id: formatMenu
        objectName: "formatMenu"
        sourcemodel: formatModel
        onSigStatusChanged: root.updateFormat()
    }
    CPopupCheckBoxMenu {
        id: cameraMenu
        objectName: "cameraMenu"
        width: 220
        sourcemodel: cameraModel
        onSigStatusChanged: root.updateCamera()
    }
    CPopupCheckBoxMenu {
        id: likeMenu
        objectName: "likeMenu"
        sourcemodel: likeModel
        onSigStatusChanged: root.updateLike()
    }
    CPopupCheckBoxMenu {
        id: ratingMenu
        objectName: "ratingMenu"
        sourcemodel: ratingModel
        onSigStatusChanged: root.updateRating()
    }
    CPopup {
        id: resolutionMenu
        objectName: "resolutionMenu"
        width: 184
        height: 74
        opacity: Skin.combox_opacity
        Grid {
            anchors.centerIn: parent
            columns: 4
            rowSpacing: 10
            columnSpacing: 6
            verticalItemAlignment: Grid.AlignVCenter
            CText { text: qsTr("Width:"); font.pixelSize: 12; color: Skin.txt_gray_color; width: 42 }
            CTextField {
                id: minWidthField
                objectName: "minWidthField"
                width: 54; height: 22; padding: 2; leftPadding: 5
                placeholderText: qsTr("Min")
                validator: IntValidator { bottom: 0; top: 100000 }
                onTextChanged: CFilterRegExp.minwidth = root.rangeValue(text, false)
            }
            CText { text: "-"; color: Skin.txt_gray_color }
            CTextField {
                id: maxWidthField
                objectName: "maxWidthField"
                width: 54; height: 22; padding: 2; leftPadding: 5
                placeholderText: qsTr("Max")
                validator: IntValidator { bottom: 0; top: 100000 }
                onTextChanged: CFilterRegExp.maxwidth = root.rangeValue(text, true)
            }
            CText { text: qsTr("High:  "); font.pixelSize: 12; color: Skin.txt_gray_color; width: 42 }
            CTextField {
                id: minHeightField
                objectName: "minHeightField"
                width: 54; height: 22; padding: 2; leftPadding: 5
                placeholderText: qsTr("Min")
                validator: IntValidator { bottom: 0; top: 100000 }
                onTextChanged: CFilterRegExp.minheight = root.rangeValue(text, false)
            }
            CText { text: "-"; color: Skin.txt_gray_color }
            CTextField {
                id: maxHeightField
                objectName: "maxHeightField"
                width: 54; height: 22; padding: 2; leftPadding: 5
                placeholderText: qsTr("Max")
                validator: IntValidator { bottom: 0; top: 100000 }
                onTextChanged: CFilterRegExp.maxheight = root.rangeValue(text, true)
            }
        }
    }

    // Right: the "Filter" and "Check options" buttons and the search field.
    Item {
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: 204
        CImageButton {
            id: filterButton
            objectName: "filterButton"
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: 22
            height: 18
            img_normal: filterRow.visible ? "qrc:/res/filter/filter_press.png" : "qrc:/res/filter/filter.png"
            img_hover: "qrc:/res/filter/filter_hover.png"
            tipstr: qsTr("Filter")
            onClicked: filterRow.visible = !filterRow.visible
        }
        CImageButton {
            id: optionsButton
            objectName: "optionsButton"
            anchors { left: filterButton.right; leftMargin: 6; verticalCenter: parent.verticalCenter }
            width: 22
            height: 18
            img_normal: viewMenu.opened ? "qrc:/res/filter/options_press.png" : "qrc:/res/filter/options.png"
            img_hover: "qrc:/res/filter/options_hover.png"
            tipstr: qsTr("Check options")
            onClicked: {
                viewMenu.x = optionsButton.x + optionsButton.parent.x - viewMenu.width + optionsButton.width
                viewMenu.y = root.height
                viewMenu.open()
            }
        }
        CTextField {
            id: searchField
            objectName: "searchField"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            width: 100
            height: 18
            padding: 0
            leftPadding: 5
            rightPadding: 16
            font.pixelSize: 11
            placeholderText: qsTr("Search")
            onDisplayTextChanged: CFilterRegExp.searchtext = displayText
            Image {
                objectName: "searchClear"
                visible: searchField.text.length > 0
                anchors { right: parent.right; rightMargin: 3; verticalCenter: parent.verticalCenter }
                source: "qrc:/res/filter/clear.png"
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: searchField.clear()
                }
            }
        }
    }

    CFilterViewMenu {
        id: viewMenu
        onSigShowIconView: root.sigShowIconView()
        onSigShowListView: root.sigShowListView()
    }
}
