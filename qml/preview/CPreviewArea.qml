import QtQuick 2.12

// The centre of the main window: the grid (loaded once and kept, so it keeps
// its scroll position) and a second loader for whichever other view was set
// last. The loader with z 7 is shown, the one with z 3 hidden.
Item {
    id: root
    // Whether "View" shows the table rather than the grid; the filter bar's
    // view menu sets it through showTableView and showIconView.
    property bool isshowlist: false
    readonly property alias iconView: gridLoader.item
    readonly property alias otherView: otherLoader.item

    function showRecentView() {
        filterHeader.height = 0
        otherLoader.source = "qrc:///qml/preview/CRecentArea.qml"
        gridLoader.z = 3
    }
    function showTableView() {
        isshowlist = true
        filterHeader.height = 0
        otherLoader.source = "qrc:///qml/preview/CTableviewArea.qml"
        gridLoader.z = 3
    }
    function showIconView() {
        isshowlist = false
        filterHeader.height = 0
        gridLoader.z = 7
    }

    Component.onCompleted: showRecentView()

    // The strip of the filter bar; empty (height 0) until the filter bar exists.
    Item {
        id: filterHeader
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 0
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
