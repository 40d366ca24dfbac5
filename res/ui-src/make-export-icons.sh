#!/bin/sh
# Draws the export dialog's pictures (our own line drawings) as SVG under
# svg/export/ and renders each into the PNG that the export pages name.
# Needs the small renderer of render.cpp as $RENDER (default ./render).
set -e
cd "$(dirname "$0")"
. ./svg-common.sh
mkdir -p svg/export "$OUT/export"

GRAY='#C8CCD0'; WHITE='#FFFFFF'; GREEN='#34EB7C'; DIM='#53575A'

svg export/icon_close 16 16 "<path d='M4 4l8 8M12 4l-8 8' stroke='$GRAY' stroke-width='1.4' fill='none' stroke-linecap='round'/>"
svg export/icon_reset 16 16 "<path d='M12.5 8a4.5 4.5 0 1 1-1.3-3.2' stroke='$GRAY' stroke-width='1.4' fill='none' stroke-linecap='round'/><path d='M12.2 2.6v2.8h-2.8' stroke='$GRAY' stroke-width='1.4' fill='none' stroke-linecap='round' stroke-linejoin='round'/>"

# The three tabs: normal, selected (green) and disabled.
for v in "":$GRAY "_selected":$GREEN "_disable":$DIM; do
  s=${v%%:*}; c=${v#*:}
  svg "export/tab_photo$s" 24 24 "<rect x='3.5' y='5.5' width='17' height='13' rx='1.5' stroke='$c' stroke-width='1.4' fill='none'/><path d='M5 17l5-5 3 3 2-2 4 4' stroke='$c' stroke-width='1.3' fill='none' stroke-linejoin='round'/><circle cx='16' cy='9.5' r='1.5' fill='$c'/>"
  svg "export/tab_video$s" 24 24 "<rect x='2.5' y='6.5' width='13' height='11' rx='1.5' stroke='$c' stroke-width='1.4' fill='none'/><path d='M15.5 10.5l6-3.5v10l-6-3.5z' stroke='$c' stroke-width='1.3' fill='none' stroke-linejoin='round'/>"
  svg "export/tab_print$s" 24 24 "<path d='M7 9V3.5h10V9' stroke='$c' stroke-width='1.4' fill='none'/><rect x='3.5' y='9.5' width='17' height='8' rx='1.5' stroke='$c' stroke-width='1.4' fill='none'/><rect x='7.5' y='14.5' width='9' height='6' stroke='$c' stroke-width='1.3' fill='#13161A'/>"
done

# The print page steps through the photos with the edit view's arrows.
