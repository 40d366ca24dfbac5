.pragma library
// Colours, fonts and sizes of the dark interface, shared by the controls.

// window
var main_top_bgcolor = "#13161A"
var main_toolbar_bgcolor = "#13161A"
var main_bgcolor = "#1b1f24"
var main_border_color = "#186B39"
var main_line_color = "#4A4E52"
var secd_bgclor = "#1F2329"
var border_greencolor = "#34EB7C"

// list items
var item_select_bordercolor = "#1EBD5D"
var item_unselect_bordercolor = "#49535E"

// buttons
var btn_green_normal_color = "#34eb7c"
var btn_green_hover_color = "#38ff88"
var btn_green_press_color = "#34eb7c"
var btn_green_disable_color = "#282f36"
var btn_gray_normal_color = "#cccccc"
var btn_gray_hover_color = "#e5e5e5"
var btn_gray_press_color = "#cccccc"
var btn_gray_disable_color = "#808080"
var btn_gray_plus_normal_color = "#5E6D80"
var btn_gray_plus_hover_color = "#667a93"
var btn_gray_plus_press_color = "#545f6d"
var btn_gray_plus_disable_color = "#282f36"
var btn_red_normal_color = "#D54029"
var btn_red_hover_color = "#dc452e"
var btn_red_press_color = "#c2412e"
var btn_red_disable_color = ""
var btn_bule_normal_color = "#00ACED"
var btn_bule_hover_color = "#06a4e0"
var btn_bule_press_color = "#0c8bbb"
var btn_bule_disable_color = ""
var btn_bule_plus_normal_color = "#1877F2"
var btn_bule_plus_hover_color = "#188af2"
var btn_bule_plus_press_color = "#186cf2"
var btn_bule_plus_disable_color = ""

// text
var txt_normal_color = "#FFFFFF"
var txt_green_color = "#34EB7C"
var txt_green_hovercolor = "#38FF88"
var txt_gray_color = "#C0C0C0"
var txt_hover_bgcolor = "#1EBD5D"
var txt_black = "#1B1F24"

// input
var input_bgcolor = "#13161a"
var input_border_color = "#4a4e52"
var input_select_txtcolor = "#ffffff"
var input_select_bgcolor = "#0076d6"
var input_txt_color = "#ffffff"
var input_phTextColor = "#999999"

// combo box
var combox_bgcolor = "#171a1f"
var combox_border_color = "#2d343c"
var combox_select_txtcolor = "#ffffff"
var combox_select_bgcolor = "#2f3740"
var combox_txt_color = "#ffffff"
var combox_line_color = "#2d333c"
var combox_opacity = 0.95

// check box
var cb_check_img = "qrc:/res/selected.png"
var cb_uncheck_img = "qrc:/res/no_selected.png"
var cb_txt_normal_color = "#C0C0C0"
var cb_txt_hover_color = "#FFFFFF"
var Cb_txt_press_color = "#FFFFFF"
var cb_pop_bgcolor = "#171A1F"
var cb_pop_select_bgcolor = "#2F3740"
var cb_pop_bordercolor = "#2D343C"
var cb_pop_linecolor = "#2D333C"

// list header
var lv_header_bgcolor = "#0F1214"
var lv_header_bdColor = "transparent"
var lv_header_item_normal_bgcolor = "#1B1F24"
var lv_header_item_hover_bgcolor = "#2F3740"

// menu
var menu_gray_hovecolor = "#22282e"
var menu_bgcolor = "#0f1214"
var menu_bgcolor_hover = "#2f3740"
var menu_opacity = 0.95
var menu_border_color = "#2D343C"
var menu_border_width = 1
var menu_Separator_color = "#2d333c"

// font
var font_normalSize = 12
var font_pixelSize = 12
var font_family = "Roboto"
var font_weight = "Light"
var font_letterspac = 0.5

// window frame
var window_top_height = 22
var window_border_width = 1

// dialog
var dialog_border_color = "#186B39"
var dialog_border_width = 1
var dialog_titleBar_height = 22
var dialog_titleBar_bgColor = "#1B1F24"
var dialog_conten_bgColor = "#1B1F24"
