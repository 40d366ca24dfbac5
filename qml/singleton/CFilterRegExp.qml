pragma Singleton
import QtQuick 2.12

// The filter and sort settings that every photo view's proxy binds to, so all
// views filter and sort alike. The masks use one hexadecimal digit per choice
// (0x000001, 0x000010, ...), tested by the proxy with the same constants.
QtObject {
    property int shapeRegexp: 0        // 0x000001 landscape, 0x000010 portrait, 0x000100 square
    property string formatRegexp: ""   // pattern on the file name
    property string cameraRegexp: ""   // pattern on the camera name
    property int likeRegexp: 0         // 0 all, 1 favourites only, 2 non-favourites only
    property int ratingRegexp: 0       // 0x000001 for 0 stars ... 0x100000 for 5
    property int minwidth: 0
    property int maxwidth: 100000
    property int minheight: 0
    property int maxheight: 100000
    property string searchtext: ""     // matched literally, whatever it holds
    property int ordername: 0          // 0 date, 1 name, 2 resolution, 3 size, 4 rating
    property bool orderasc: false
    property int modelviewtype: 0      // 0 thumbnails, 1 list
    property bool isshowresolu: false
    property bool isshowsize: false
    property bool datastatus: false    // toggled when the shown photos change
    property bool isshowlist: false    // the list view is shown

    readonly property int orderTime: 0
    readonly property int orderName: 1
    readonly property int orderReuolu: 2
    readonly property int orderSize: 3
    readonly property int orderRate: 4
    readonly property int thumbnail: 0
    readonly property int listType: 1

    signal sigShowlistchaned()
    onIsshowlistChanged: sigShowlistchaned()
}
