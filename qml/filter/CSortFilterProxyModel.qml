import QtQuick 2.12
import SortFilterProxyModel 0.2
import qml.singleton 1.0

// The sort and filter proxy of a photo view over the preview model. After
// every pass it writes the shown order back into the preview model's show
// list, which selection, export, printing and the slideshow go by.
SortFilterProxyModel {
    id: proxy

    property int filtershape: 0
    property string filterext: ""
    property string filtercamera: ""
    property int filterlike: 0
    property int filterRating: 0
    property int filterwidthmin: 0
    property int filterwidthmax: 100000
    property int filterheightmin: 0
    property int filterheightmax: 100000
    property string searchtext: ""
    property bool ascOrder: false
    property int ordername: 0
    property bool datastatus: CFilterRegExp.datastatus
    property bool islike: filterlike !== 2

    // Only the proxy of the view shown works: a hidden view's proxy lets go
    // of the rows, so one pass runs at a time and only it writes the shown
    // order. Shown again, it takes the rows back and makes one full pass.
    property bool active: true

    readonly property var sortRoles: ["time_role", "name_role", "resolusize_role", "size_role", "selfrating_role"]
    readonly property var previewModel: ModelMgr.previewModel()

    // Writes the shown order into the preview model in one call.
    function updateindex(label) {
        if (!active)
            return
        previewModel.setShowlist(roleIntList("dataindex_role"))
        GlobalValue.haveImgFile = count > 0
        console.debug(label, count)
    }
    function followRows() { updateindex("onCountChanged4:") }

    sourceModel: active ? previewModel : null
    // Settings changed together (a click that sets key and order) make one pass.
    delayed: true
    sortRoleName: sortRoles[ordername] !== undefined ? sortRoles[ordername] : "time_role"
    ascendingSortOrder: ascOrder

    filters: [
        AnyOf {
            enabled: proxy.filtershape !== 0
            ValueFilter { roleName: "shape_role"; value: 0; enabled: (proxy.filtershape & 0x000001) !== 0 }
            ValueFilter { roleName: "shape_role"; value: 1; enabled: (proxy.filtershape & 0x000010) !== 0 }
            ValueFilter { roleName: "shape_role"; value: 2; enabled: (proxy.filtershape & 0x000100) !== 0 }
        },
        RangeFilter { roleName: "width_role"; minimumValue: proxy.filterwidthmin; maximumValue: proxy.filterwidthmax },
        RangeFilter { roleName: "height_role"; minimumValue: proxy.filterheightmin; maximumValue: proxy.filterheightmax },
        ValueFilter { roleName: "like_role"; value: proxy.islike; enabled: proxy.filterlike !== 0 },
        AnyOf {
            enabled: proxy.filterRating !== 0
            ValueFilter { roleName: "selfrating_role"; value: 0; enabled: (proxy.filterRating & 0x000001) !== 0 }
            ValueFilter { roleName: "selfrating_role"; value: 1; enabled: (proxy.filterRating & 0x000010) !== 0 }
            ValueFilter { roleName: "selfrating_role"; value: 2; enabled: (proxy.filterRating & 0x000100) !== 0 }
            ValueFilter { roleName: "selfrating_role"; value: 3; enabled: (proxy.filterRating & 0x001000) !== 0 }
            ValueFilter { roleName: "selfrating_role"; value: 4; enabled: (proxy.filterRating & 0x010000) !== 0 }
            ValueFilter { roleName: "selfrating_role"; value: 5; enabled: (proxy.filterRating & 0x100000) !== 0 }
        },
        RegExpFilter { roleName: "name_role"; pattern: proxy.filterext; caseSensitivity: Qt.CaseInsensitive },
        RegExpFilter { roleName: "camera_role"; pattern: proxy.filtercamera; caseSensitivity: Qt.CaseInsensitive },
        // The typed text itself, not a pattern: "IMG_(1)" or a lone "(" find
        // the names that hold them.
        ContainsFilter { roleName: "name_role"; text: proxy.searchtext; caseSensitivity: Qt.CaseInsensitive }
    ]

    onFilterEnding: updateindex("onCountChanged1:")
    onSortEnding: updateindex("onCountChanged2:")
    onDatastatusChanged: updateindex("onCountChanged3:")
    // Rows that come or go or move between passes (an import adding photos, a
    // new rating under the rating sort) keep the show list in step as well.
    onRowsInserted: Qt.callLater(followRows)
    onRowsRemoved: Qt.callLater(followRows)
    onLayoutChanged: Qt.callLater(followRows)
    onModelReset: Qt.callLater(followRows)
}
