// The photo views' proxy over the real preview list model "previewModel",
// with the show list written back after every pass in one call.
import QtQml 2.12
import SortFilterProxyModel 0.2

SortFilterProxyModel {
    id: proxy
    property int filtershape: 0
    property string filterext: ""
    property string filtercamera: ""
    property int filterlike: 0
    property int filterwidthmin: 0
    property int filterwidthmax: 100000
    property string searchtext: ""
    property bool ascOrder: false
    property int ordername: 0
    property bool islike: filterlike !== 2
    property bool datastatus: false

    sourceModel: previewModel
    ascendingSortOrder: ascOrder
    sortRoleName: ["time_role", "name_role", "resolusize_role", "size_role", "selfrating_role"][ordername]
    filters: [
        AnyOf {
            enabled: proxy.filtershape !== 0
            ValueFilter { roleName: "shape_role"; value: 0; enabled: (proxy.filtershape & 0x000001) !== 0 }
            ValueFilter { roleName: "shape_role"; value: 1; enabled: (proxy.filtershape & 0x000010) !== 0 }
            ValueFilter { roleName: "shape_role"; value: 2; enabled: (proxy.filtershape & 0x000100) !== 0 }
        },
        RangeFilter { roleName: "width_role"; minimumValue: proxy.filterwidthmin; maximumValue: proxy.filterwidthmax },
        ValueFilter { roleName: "like_role"; value: proxy.islike; enabled: proxy.filterlike !== 0 },
        RegExpFilter { roleName: "name_role"; pattern: proxy.filterext; caseSensitivity: Qt.CaseInsensitive },
        RegExpFilter { roleName: "camera_role"; pattern: proxy.filtercamera; caseSensitivity: Qt.CaseInsensitive },
        ContainsFilter { roleName: "name_role"; text: proxy.searchtext }
    ]

    function updateindex() {
        previewModel.clearShowlistindex()
        var rows = roleIntList("dataindex_role")
        for (var i = 0; i < rows.length; ++i)
            previewModel.addShowlistindex(rows[i])
    }
    onFilterEnding: updateindex()
    onSortEnding: updateindex()
    onDatastatusChanged: updateindex()
}
