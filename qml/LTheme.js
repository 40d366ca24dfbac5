.pragma library
// The older colour set of the title bar, the tool bar and a few panels.
var fontSize = 12
var fgColor = "#1B1F24"
var titleBarColor = "#13161A"
var centorAreaColor = "#262C33"
var rightCentorColor = "#1F2329"
var selectdItemBgColor = "#39424D"
var treeClass1Color = "#FFFFFF"
var treeClass2Color = "#CCCCCC"
var treeClass3Color = "#B9B9B9"
var menu_background_color = "#171a1f"
var menu_background_opacity = 0.95
