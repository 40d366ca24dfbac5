.pragma library
// Text functions that several pages share.

function getSpitedStrs(sourceStr, splitStr) {
    return String(sourceStr).split(splitStr)
}

var transitionNames = [
    "None", "Fadein", "Wipeup", "Wipedown", "Wipeleft", "Wiperight", "Pushup", "Pushdown",
    "Pushright", "Pushleft", "RowMerge", "RowSplit", "ColMerge", "ColSplit", "BilateralExpansion",
    "Scan1", "Scan2", "Hor Shutter", "Ver Shutter", "CrossShutter", "Flash", "WipeRightDown",
    "WipeRightUp", "CentraltoOut", "OuttoCentral", "CentralZoomIn", "CentralZoomOut", "Windmill1",
    "Windmill2", "DownthenUp", "UpthenDown", "LeftthenRight", "RightthenLeft", "DissolveWhite",
    "DissolveBlack", "Bar1", "Bar2", "CrossSplit", "CrossMerge", "MoveUp", "MoveDown", "MoveRight",
    "MoveLeft", "Circle", "V-shapeRight", "V-shapeLeft", "V-shapeUp", "V-shapeDown", "Heart",
    "Hor Ripples", "Ver Ripples", "SweepUp", "SweepOut"
]

function getTransitionNameByIndex(index) {
    if (index < 0 || index >= transitionNames.length)
        return "None"
    return transitionNames[index]
}

// The text of name before its last "(" (a node title with its count), or ""
// when it holds none.
function nameBeforeCount(name) {
    var text = String(name)
    var cut = text.lastIndexOf("(")
    return cut < 0 ? "" : text.substring(0, cut)
}
