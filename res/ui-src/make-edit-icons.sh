#!/bin/sh
# Draws the pictures of the photo editor (our own line drawings) as SVG under
# svg/edit/, svg/sub_edit/ and svg/toolbar/ and renders each into res/. Needs
# the renderer of render.cpp as $RENDER (default ./render).
set -e
cd "$(dirname "$0")"
. ./svg-common.sh
mkdir -p svg/edit svg/sub_edit svg/toolbar "$OUT/edit" "$OUT/sub_edit" "$OUT/toolbar"

S="fill='none' stroke-width='1.5' stroke-linecap='round' stroke-linejoin='round'"

# The quick-function bar: gray, white while hovered, green while pressed.
for v in "":'#A9AAAB' "_hover":'#FFFFFF' "_pressed":'#34EB7C'; do
  s=${v%%:*}; c=${v#*:}
  svg "edit/zoomout$s" 26 26 "<circle cx='11' cy='11' r='6.5' stroke='$c' $S/><path d='M8 11h6M16 16l5 5' stroke='$c' $S/>"
  svg "edit/zoomin$s" 26 26 "<circle cx='11' cy='11' r='6.5' stroke='$c' $S/><path d='M8 11h6M11 8v6M16 16l5 5' stroke='$c' $S/>"
  svg "edit/origi_size$s" 26 26 "<path d='M5 10V5h5M16 5h5v5M21 16v5h-5M10 21H5v-5' stroke='$c' $S/>"
  svg "edit/1-1$s" 26 26 "<rect x='4' y='6' width='18' height='14' rx='1.5' stroke='$c' $S/><path d='M9 10v6M17 10v6M13 11.5v.1M13 14.5v.1' stroke='$c' $S/>"
  svg "edit/rotation$s" 26 26 "<path d='M19.5 13a6.5 6.5 0 1 1-2-4.7' stroke='$c' $S/><path d='M18 4v4.5h-4.5' stroke='$c' $S/>"
  svg "edit/flip_hor$s" 26 26 "<path d='M13 4v18' stroke='$c' stroke-width='1.2' stroke-dasharray='2 2'/><path d='M10 8l-6 10h6zM16 8l6 10h-6z' stroke='$c' $S/>"
  svg "edit/flip_ver$s" 26 26 "<path d='M4 13h18' stroke='$c' stroke-width='1.2' stroke-dasharray='2 2'/><path d='M8 10l10-6v6zM8 16l10 6v-6z' stroke='$c' $S/>"
  svg "edit/clip$s" 26 26 "<path d='M8 3v15h15M3 8h15v15' stroke='$c' $S/>"
  svg "edit/ver_compare$s" 26 26 "<rect x='4' y='6' width='18' height='14' rx='1.5' stroke='$c' $S/><path d='M13 4v18' stroke='$c' $S/><path d='M13 6h9v14h-9z' fill='$c' opacity='0.45'/>"
  svg "edit/play$s" 26 26 "<circle cx='13' cy='13' r='9' stroke='$c' $S/><path d='M11 9l6 4-6 4z' fill='$c'/>"
  svg "edit/remove$s" 26 26 "<path d='M6 8h14M11 8V5.5h4V8M8 8l1 13h8l1-13M11.5 11.5v6M14.5 11.5v6' stroke='$c' $S/>"
done
# The centre area's back, previous and next buttons.
for v in "":'#A9AAAB' "_hover":'#34EB7C'; do
  s=${v%%:*}; c=${v#*:}
  svg "edit/back$s" 40 32 "<path d='M18 9l-7 7 7 7M11 16h17' stroke='$c' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>"
  svg "edit/pre$s" 20 40 "<path d='M14 10l-8 10 8 10' stroke='$c' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>"
  svg "edit/next$s" 20 40 "<path d='M6 10l8 10-8 10' stroke='$c' stroke-width='2' fill='none' stroke-linecap='round' stroke-linejoin='round'/>"
  svg "edit/clear$s" 12 12 "<circle cx='6' cy='6' r='5' stroke='$c' stroke-width='1' fill='none'/><path d='M4 4l4 4M8 4l-4 4' stroke='$c' stroke-width='1.1' stroke-linecap='round'/>"
done
# The side panel's tabs: information and colour.
for v in "":'#A9AAAB' "_over":'#FFFFFF' "_press":'#34EB7C'; do
  s=${v%%:*}; c=${v#*:}
  svg "sub_edit/info$s" 24 24 "<circle cx='12' cy='12' r='9' stroke='$c' $S/><path d='M12 11v6M12 7.5v.1' stroke='$c' stroke-width='2' stroke-linecap='round'/>"
  svg "sub_edit/color$s" 24 24 "<circle cx='9' cy='9.5' r='5.5' stroke='$c' $S/><circle cx='15' cy='9.5' r='5.5' stroke='$c' $S/><circle cx='12' cy='14.5' r='5.5' stroke='$c' $S/>"
done
# The tool bar's Edit button: a pencil over a photo.
for v in "":'#A9AAAB' "_over":'#FFFFFF' "_press":'#34EB7C' "_disable":'#4A4E52'; do
  s=${v%%:*}; c=${v#*:}
  svg "toolbar/icon_edit$s" 28 28 "<rect x='3' y='7' width='17' height='14' rx='1.5' stroke='$c' $S/><path d='M6 18l4-4 3 3 2-2 3 3' stroke='$c' $S/><path d='M16 12l7-7 2 2-7 7-3 1z' stroke='$c' $S/>"
done
