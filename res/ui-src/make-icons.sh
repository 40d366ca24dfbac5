#!/bin/sh
# Draws every picture of the interface (our own simple line drawings) as SVG
# under svg/ and renders each into the PNG that the QML pages name.
# Needs the small renderer of render.cpp as $RENDER (default ./render) and,
# for the busy animation, ImageMagick's convert.
set -e
cd "$(dirname "$0")"
. ./svg-common.sh
mkdir -p svg "$OUT/titlebar" "$OUT/toolbar" "$OUT/navi" "$OUT/center" "$OUT/dialog" "$OUT/export"

GRAY='#C8CCD0'; WHITE='#FFFFFF'; GREEN='#34EB7C'; DIM='#53575A'

# Title bar: 16x16 glyphs, centred by the 40x24 buttons.
for v in "":$GRAY "_hover":$WHITE; do
  s=${v%%:*}; c=${v#*:}
  svg "titlebar/min$s" 16 16 "<path d='M3 8.5h10' stroke='$c' stroke-width='1.4' fill='none'/>"
  svg "titlebar/max$s" 16 16 "<rect x='3.5' y='3.5' width='9' height='9' stroke='$c' stroke-width='1.3' fill='none'/>"
  svg "titlebar/normal$s" 16 16 "<rect x='3.5' y='5.5' width='7' height='7' stroke='$c' stroke-width='1.2' fill='none'/><path d='M5.5 5.5v-2h7v7h-2' stroke='$c' stroke-width='1.2' fill='none'/>"
  svg "titlebar/close$s" 16 16 "<path d='M4 4l8 8M12 4l-8 8' stroke='$c' stroke-width='1.4' fill='none' stroke-linecap='round'/>"
done
cat > "$OUT/titlebar/logo_black.svg" <<'LOGO'
<svg xmlns="http://www.w3.org/2000/svg" width="85" height="15" viewBox="0 0 85 15">
  <rect x="0.5" y="0.5" width="14" height="14" rx="3.5" fill="#34EB7C"/>
  <path d="M4.5 3.5h3.6a2.2 2.2 0 0 1 0 4.4H4.5zM4.5 7.9h4.2a2.3 2.3 0 0 1 0 4.6H4.5z" fill="none" stroke="#13161A" stroke-width="1.5"/>
  <text x="19" y="12" font-family="Roboto" font-size="12" font-weight="500" fill="#FFFFFF" letter-spacing="0.6">Brevanta</text>
</svg>
LOGO

# Tool bar: 28x28 pictures over the titles; normal, hover, pressed, disabled.
tool() {
  tname=$1; tbody=$2; shift 2
  for tv in "$@"; do
    ts=${tv%%:*}; tc=${tv#*:}
    svg "toolbar/icon_$tname$ts" 28 28 "$(echo "$tbody" | sed "s/COL/$tc/g")"
  done
}
IMPORT="<path d='M4 9h7l2 2.5h11v11.5h-20z' stroke='COL' stroke-width='1.6' fill='none' stroke-linejoin='round'/><path d='M14 13.5v7M10.8 17.5l3.2 3.2 3.2-3.2' stroke='COL' stroke-width='1.6' fill='none' stroke-linecap='round'/>"
SCAN="<circle cx='12.5' cy='12.5' r='6.5' stroke='COL' stroke-width='1.7' fill='none'/><path d='M17.3 17.3l6 6' stroke='COL' stroke-width='2.2' stroke-linecap='round'/><path d='M3 8v-5h5M25 8v-5h-5M3 20v5h5' stroke='COL' stroke-width='1.3' fill='none'/>"
VIEW="<rect x='4' y='4' width='8.5' height='8.5' rx='1.5' stroke='COL' stroke-width='1.6' fill='none'/><rect x='15.5' y='4' width='8.5' height='8.5' rx='1.5' stroke='COL' stroke-width='1.6' fill='none'/><rect x='4' y='15.5' width='8.5' height='8.5' rx='1.5' stroke='COL' stroke-width='1.6' fill='none'/><rect x='15.5' y='15.5' width='8.5' height='8.5' rx='1.5' stroke='COL' stroke-width='1.6' fill='none'/>"
tool import "$IMPORT" "":$GRAY "_over":$WHITE
tool scan "$SCAN" "":$GRAY "_over":$WHITE
tool similar "$VIEW" "":$GRAY "_over":$WHITE "_press":$GREEN "_disable":$DIM

# Navigation: collapse strip arrows, branch and sub-menu triangles, node icons.
svg navi/trangle_gray 8 14 "<path d='M1.5 1.5l5 5.5-5 5.5z' fill='#6B737C'/>"
svg navi/trangle_green 8 14 "<path d='M1.5 1.5l5 5.5-5 5.5z' fill='$GREEN'/>"
svg navi/triangle 10 10 "<path d='M1.5 3l3.5 4 3.5-4z' fill='#9AA2AB'/>"
svg navi/triangle_normal 8 8 "<path d='M2 1l4 3-4 3z' fill='#D2D2D2'/>"
node() { svg "navi/$1" 16 16 "$(echo "$2" | sed "s/COL/#C8CCD0/g")"; }
node "brevanta gallery" "<rect x='1.5' y='3' width='13' height='10' rx='1.5' stroke='COL' stroke-width='1.2' fill='none'/><path d='M3 11.5l3.5-4 2.5 2.5 1.5-1.5 2.5 3' stroke='COL' stroke-width='1.1' fill='none'/><circle cx='11' cy='6' r='1.2' fill='COL'/>"
node favorites "<path d='M8 13.5l-5-4.8a3 3 0 0 1 5-3.4 3 3 0 0 1 5 3.4z' stroke='COL' stroke-width='1.2' fill='none' stroke-linejoin='round'/>"
node all "<rect x='2' y='2' width='5' height='5' fill='COL'/><rect x='9' y='2' width='5' height='5' fill='COL'/><rect x='2' y='9' width='5' height='5' fill='COL'/><rect x='9' y='9' width='5' height='5' fill='COL'/>"
node face "<circle cx='8' cy='5.5' r='3' stroke='COL' stroke-width='1.2' fill='none'/><path d='M2.5 14.5a5.5 5 0 0 1 11 0' stroke='COL' stroke-width='1.2' fill='none'/>"
node place "<path d='M8 14.5s-4.5-5-4.5-8a4.5 4.5 0 0 1 9 0c0 3-4.5 8-4.5 8z' stroke='COL' stroke-width='1.2' fill='none'/><circle cx='8' cy='6.5' r='1.6' fill='COL'/>"
node date "<rect x='2' y='3.5' width='12' height='10.5' rx='1.2' stroke='COL' stroke-width='1.2' fill='none'/><path d='M2 6.8h12M5 2v3M11 2v3' stroke='COL' stroke-width='1.2'/><rect x='4.5' y='9' width='2' height='2' fill='COL'/><rect x='9' y='9' width='2' height='2' fill='COL'/>"
node selection "<path d='M8 1.8l1.9 4 4.3.5-3.2 2.9.9 4.3L8 11.3l-3.9 2.2.9-4.3-3.2-2.9 4.3-.5z' stroke='COL' stroke-width='1.1' fill='none' stroke-linejoin='round'/>"

# Start view: the import picture and the dashed frame.
CENTER="<path d='M6 10h18l5 6h33v26h-56z' stroke='COL' stroke-width='2' fill='none' stroke-linejoin='round'/><path d='M34 20v15M27.5 28.5l6.5 6.5 6.5-6.5' stroke='COL' stroke-width='2.2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>"
svg center/import 68 43 "$(echo "$CENTER" | sed "s/COL/#2FC46B/g")"
svg center/import_hover 68 43 "$(echo "$CENTER" | sed "s/COL/#38FF88/g")"
svg center/border 726 508 "<rect x='1' y='1' width='724' height='506' rx='8' stroke='#3A424B' stroke-width='2' stroke-dasharray='10 7' fill='none'/>"

# Check box pictures, combo box arrow.
svg selected 14 14 "<rect x='0.5' y='0.5' width='13' height='13' rx='2' fill='$GREEN'/><path d='M3.5 7.2l2.4 2.4 4.6-4.9' stroke='#13161A' stroke-width='1.6' fill='none' stroke-linecap='round'/>"
svg no_selected 14 14 "<rect x='1' y='1' width='12' height='12' rx='2' stroke='#7D8690' stroke-width='1' fill='none'/>"
svg export/icon_jiantou 22 22 "<path d='M7.5 9.5l3.5 3.5 3.5-3.5' stroke='#C8CCD0' stroke-width='1.4' fill='none' stroke-linecap='round'/>"

# Import dialogs.
svg dialog/35b 120 72 "<rect x='10' y='14' width='54' height='40' rx='3' stroke='#4A535D' stroke-width='2' fill='#22282E'/><rect x='22' y='6' width='54' height='40' rx='3' stroke='#5E6D80' stroke-width='2' fill='#262C33'/><path d='M27 40l12-13 9 9 6-5 14 9' stroke='#5E6D80' stroke-width='2' fill='none'/><circle cx='88' cy='38' r='14' stroke='$GREEN' stroke-width='3' fill='none'/><path d='M98 48l12 12' stroke='$GREEN' stroke-width='4' stroke-linecap='round'/>"
svg dialog/33a 35 25 "<rect x='1' y='1' width='33' height='23' rx='2' stroke='#5E6D80' stroke-width='1.5' fill='#262C33'/><path d='M4 20l8-8 6 6 4-3 9 5' stroke='#8D9AAA' stroke-width='1.4' fill='none'/><circle cx='25' cy='7' r='2.5' fill='#8D9AAA'/>"
svg dialog/33b 38 10 "<circle cx='4' cy='5' r='2' fill='#1EBD5D'/><circle cx='12' cy='5' r='2' fill='#1EBD5D'/><circle cx='20' cy='5' r='2' fill='#1EBD5D'/><path d='M27 1l8 4-8 4z' fill='#1EBD5D'/>"
svg dialog/33c 50 40 "<rect x='2' y='6' width='46' height='32' rx='3' stroke='$GREEN' stroke-width='1.8' fill='#1F2329'/><path d='M8 6v-4h34v4' stroke='$GREEN' stroke-width='1.5' fill='none'/><rect x='8' y='12' width='10' height='8' fill='#2FC46B'/><rect x='20' y='12' width='10' height='8' fill='#2FC46B'/><rect x='32' y='12' width='10' height='8' fill='#2FC46B'/><rect x='8' y='24' width='10' height='8' fill='#2FC46B'/><rect x='20' y='24' width='10' height='8' fill='#2FC46B' opacity='0.5'/>"
svg dialog/32a 16 16 "<path d='M8 1.5l7 12.5h-14z' fill='#F0A030'/><path d='M8 6v4' stroke='#1B1F24' stroke-width='1.6' stroke-linecap='round'/><circle cx='8' cy='12' r='0.9' fill='#1B1F24'/>"
svg dialog/29a 20 16 "<path d='M1 3h6l1.6 2h10.4v10h-18z' stroke='#5E6D80' stroke-width='1.3' fill='none' stroke-linejoin='round'/><circle cx='10' cy='10' r='2.6' stroke='#1EBD5D' stroke-width='1.3' fill='none'/><path d='M12 12l2.5 2.5' stroke='#1EBD5D' stroke-width='1.4' stroke-linecap='round'/>"

# Busy animation: twelve frames of a turning ring of dots.
frames=""
for i in 0 1 2 3 4 5 6 7 8 9 10 11; do
  dots=""
  for k in 0 1 2 3 4 5 6 7 8 9 10 11; do
    a=$(( (k * 30) ))
    o=$(awk "BEGIN{d=($k-$i+12)%12; printf \"%.2f\", 0.15+0.85*(d/11)}")
    dots="$dots<circle cx='102' cy='34' r='9' fill='#34EB7C' opacity='$o' transform='rotate($a 102 102)'/>"
  done
  printf '<svg xmlns="http://www.w3.org/2000/svg" width="204" height="204" viewBox="0 0 204 204">%s</svg>\n' "$dots" > "svg/loading_$i.svg"
  "$RENDER" "svg/loading_$i.svg" "svg/loading_$i.png"
  frames="$frames svg/loading_$i.png"
done
convert -delay 8 -loop 0 -dispose Background $frames "$OUT/loading.gif"
rm -f svg/loading_*.png
