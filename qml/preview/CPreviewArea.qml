import QtQuick 2.12
import qml.singleton 1.0
import "../filter"

// The centre of the main window: the grid (loaded once and kept, so it keeps
// its scroll position) and a second loader for whichever other view was set
// last. The loader with z 7 is shown, the one with z 3 hidden.
Item {
    id: root
    // Whether "View" shows the table rather than the grid; kept in the filter
    // singleton, which the filter bar's view menu follows.
    readonly property bool isshowlist: CFilterRegExp.isshowlist
    readonly property alias iconView: gridLoader.item
    readonly property alias otherView: otherLoader.item

    function showRecentView() {
        filterHeader.height = 0
        otherLoader.source = "qrc:///qml/preview/CRecentArea.qml"
        gridLoader.z = 3
    }
    function showTableView() {
        CFilterRegExp.isshowlist = true
        filterHeader.height = 20
        otherLoader.source = "qrc:///qml/preview/CTableviewArea.qml"
        gridLoader.z = 3
    }
    function showEditView() {
        filterHeader.height = 0
        otherLoader.source = "qrc:///qml/preview/CEditviewArea.qml"
        gridLoader.z = 3
    }
    function showSlideView() {
        filterHeader.height = 0
        otherLoader.source = "qrc:///qml/preview/CSlideViewArea.qml"
        gridLoader.z = 3
    }
    function showIconView() {
        CFilterRegExp.isshowlist = false
        filterHeader.height = 20
        gridLoader.z = 7
    }

    Component.onCompleted: showRecentView()

    // The filter bar; hidden (height 0) over the start view.
    CFilterArea {
        id: filterHeader
        objectName: "filterHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 0
        visible: height > 0
        onSigShowIconView: root.showIconView()
        onSigShowListView: root.showTableView()
    }
    Loader {
        id: gridLoader
        objectName: "gridLoader"
        anchors { left: parent.left; right: parent.right; top: filterHeader.bottom; bottom: parent.bottom
                  rightMargin: 2; bottomMargin: 2 }
        source: "qrc:///qml/preview/CIconviewArea.qml"
        visible: z >= 5
        z: 7
    }
    Loader {
        id: otherLoader
        objectName: "otherLoader"
        anchors.fill: gridLoader
        visible: gridLoader.z < 5
        z: 5
    }
}
