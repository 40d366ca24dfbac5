import QtQuick 2.12
import QtQuick.Controls 2.12
import qml.singleton 1.0
import "../component"
import "../filter"

// The photos shown as a table: a header of nine titles and one 40-pixel row
// per photo.
Rectangle {
    id: root
    color: "#20252A"
    readonly property var previewModel: ModelMgr.previewModel()
    readonly property int extra: Math.trunc((width - 1100) / 9)
    readonly property var fixedWidths: [80, 50, 140, 80, 80, 30, 100, 260]
    readonly property var widths: {
        var out = []
        var used = 0
        for (var i = 0; i < fixedWidths.length; ++i) {
            out.push(Math.max(0, fixedWidths[i] + extra))
            used += out[i] + 1
        }
        out.unshift(Math.max(0, width - used))
        return out
    }
    readonly property alias list: list
    readonly property alias proxy: proxy

    // The photos as the filter bar filters and sorts them.
    CSortFilterProxyModel {
        id: proxy
        objectName: "tableProxy"
        active: root.visible
        filtershape: CFilterRegExp.shapeRegexp
        filterext: CFilterRegExp.formatRegexp
        filtercamera: CFilterRegExp.cameraRegexp
        filterlike: CFilterRegExp.likeRegexp
        filterRating: CFilterRegExp.ratingRegexp
        filterwidthmin: CFilterRegExp.minwidth
        filterwidthmax: CFilterRegExp.maxwidth
        filterheightmin: CFilterRegExp.minheight
        filterheightmax: CFilterRegExp.maxheight
        searchtext: CFilterRegExp.searchtext
        ascOrder: CFilterRegExp.orderasc
        ordername: CFilterRegExp.ordername
    }

    function ratingText(n) {
        if (n === 0)
            return "N/A"
        if (n >= 1 && n <= 4)
            return "\u2606".repeat(n)
        return "\u2606\u2606\u2606\u2606\u2606"
    }

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 22
        color: "#121213"
        Row {
            anchors.fill: parent
            spacing: 1
            Repeater {
                model: 9
                Rectangle {
                    width: root.widths[index]
                    height: header.height
                    color: "#2B3138"
                    clip: true
                    Text {
                        objectName: "headerTitle"
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.previewModel.head(index)
                        color: "#D2D2D2"
                        font.family: "Roboto"
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
    ListView {
        id: list
        objectName: "tableList"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: proxy
        currentIndex: -1
        ScrollBar.vertical: CBasicScrollBar { visible: list.contentHeight > list.height }
        delegate: Rectangle {
            id: row
            objectName: "tableRow"
            width: list.width
            height: 40
            color: ListView.isCurrentItem ? "#3C454E" : "transparent"
            readonly property var cells: [
                "",
                String(like_role),
                root.ratingText(selfrating_role),
                time_role,
                String(aperture_role),
                Number(shutter_role).toFixed(6),
                String(iso_role),
                resolution_role,
                path_role
            ]
            Row {
                anchors.fill: parent
                spacing: 1
                Item {
                    width: root.widths[0]
                    height: row.height
                    clip: true
                    Image {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 52
                        height: 32
                        asynchronous: true
                        fillMode: Image.PreserveAspectFit
                        sourceSize: Qt.size(170, 96)
                        source: "image://cache/" + effect_role
                    }
                    Text {
                        x: 68
                        width: parent.width - 72
                        anchors.verticalCenter: parent.verticalCenter
                        text: name_role
                        elide: Text.ElideRight
                        color: "#FFFFFF"
                        font.family: "Roboto"
                        font.pixelSize: 12
                    }
                }
                Repeater {
                    model: 8
                    Item {
                        width: root.widths[index + 1]
                        height: row.height
                        clip: true
                        Text {
                            objectName: "tableCell"
                            x: 10
                            width: parent.width - 14
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.cells[index + 1]
                            elide: index === 7 ? Text.ElideMiddle : Text.ElideRight
                            color: "#D2D2D2"
                            font.family: "Roboto"
                            font.pixelSize: 12
                        }
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: list.currentIndex = index
                onDoubleClicked: {
                    ModelMgr.imgIndex = index
                    GlobalValue.currentView = "Edit"
                    CForwardSignal.sigShowEdit()
                }
            }
        }
    }
}
