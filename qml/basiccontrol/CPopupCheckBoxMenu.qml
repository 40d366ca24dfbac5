import QtQuick 2.12
import QtQuick.Controls 2.12
import "../skin/CSkin.js" as Skin

// A popup of check-box rows, one per model entry (fields filtername and
// checkedflag). isSelect is true while any entry is checked; setting it false
// unchecks every entry.
CPopup {
    id: root
    property var sourcemodel: null
    property bool isSelect: false
    signal sigStatusChanged()

    opacity: Skin.combox_opacity
    width: 160
    height: column.height + 22

    function recompute() {
        var any = false
        for (var i = 0; sourcemodel && i < sourcemodel.count; ++i)
            if (sourcemodel.get(i).checkedflag)
                any = true
        isSelect = any
    }
    onIsSelectChanged: {
        if (isSelect || !sourcemodel)
            return
        for (var i = 0; i < sourcemodel.count; ++i) {
            if (sourcemodel.get(i).checkedflag) {
                sourcemodel.setProperty(i, "checkedflag", false)
                sigStatusChanged()
            }
        }
    }

    Column {
        id: column
        y: 11
        width: parent.width
        spacing: 8
        Repeater {
            model: root.sourcemodel
            delegate: Rectangle {
                width: column.width
                height: 20
                color: rowArea.containsMouse ? Skin.combox_select_bgcolor : "transparent"
                CCheckBox {
                    x: 10
                    width: parent.width - 20
                    text: model.filtername
                    checked: model.checkedflag
                    enabled: false
                    opacity: 1.0
                }
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        root.sourcemodel.setProperty(index, "checkedflag", !model.checkedflag)
                        root.recompute()
                        root.sigStatusChanged()
                    }
                }
            }
        }
    }
}
