// A proxy set up the way the photo views set theirs up, over the model
// "photos" that the test puts into the root context.
import QtQml 2.12
import SortFilterProxyModel 0.2

SortFilterProxyModel {
    id: proxy

    property int shapeMask: 0
    property bool shapeGroupForced: false
    property int minWidth: 0
    property int maxWidth: 100000
    property int likeMode: 0
    property bool islike: true
    property string formatPattern: ""
    property string cameraPattern: ""
    property string search: ""
    property int order: 0
    property bool asc: true
    property bool byRating: false

    property int filterEndings: 0
    property int sortEndings: 0

    sourceModel: photos
    ascendingSortOrder: asc
    sortRoleName: ["time_role", "name_role", "width_role"][order]

    sorters: [
        RoleSorter { roleName: "rating_role"; enabled: proxy.byRating; sortOrder: Qt.DescendingOrder }
    ]

    filters: [
        AnyOf {
            enabled: proxy.shapeMask !== 0 || proxy.shapeGroupForced
            ValueFilter { roleName: "shape_role"; value: 0; enabled: (proxy.shapeMask & 0x000001) !== 0 }
            ValueFilter { roleName: "shape_role"; value: 1; enabled: (proxy.shapeMask & 0x000010) !== 0 }
            ValueFilter { roleName: "shape_role"; value: 2; enabled: (proxy.shapeMask & 0x000100) !== 0 }
        },
        RangeFilter { roleName: "width_role"; minimumValue: proxy.minWidth; maximumValue: proxy.maxWidth },
        ValueFilter { roleName: "like_role"; value: proxy.islike; enabled: proxy.likeMode !== 0 },
        RegExpFilter { roleName: "name_role"; pattern: proxy.formatPattern; caseSensitivity: Qt.CaseInsensitive },
        RegExpFilter { roleName: "camera_role"; pattern: proxy.cameraPattern; caseSensitivity: Qt.CaseInsensitive },
        ContainsFilter { roleName: "name_role"; text: proxy.search }
    ]

    onFilterEnding: filterEndings++
    onSortEnding: sortEndings++

    // The shown names, read the slow way on purpose: through get(i).
    function names() {
        var out = []
        for (var i = 0; i < count; ++i)
            out.push(get(i).name_role)
        return out
    }

    function indexesByScript() {
        var out = []
        for (var i = 0; i < count; ++i)
            out.push(get(i, "dataindex_role"))
        return out
    }

    // The shown order handed to C++ in one call, as the views hand it to
    // the preview model.
    function handOver() {
        receiver.take(roleIntList("dataindex_role"))
    }

    function cameraPatternFor(names) {
        return FilterPattern.anyOf(names)
    }
}
