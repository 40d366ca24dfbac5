#!/bin/sh
# Draws the pictures of the settings, about and version dialogs and of the
# title bar's Settings button (our own line drawings) as SVG under svg/ and
# renders each into the PNG that the QML pages name.
# Needs the small renderer of render.cpp as $RENDER (default ./render).
set -e
cd "$(dirname "$0")"
. ./svg-common.sh
mkdir -p svg/titlebar svg/dialog svg/settings "$OUT/titlebar" "$OUT/dialog" "$OUT/settings"

GRAY='#C8CCD0'; WHITE='#FFFFFF'; GREEN='#34EB7C'

# Settings: a gear of eight teeth round a ring, 16x16 like the other title bar glyphs.
GEAR="<g transform='translate(8 8)' stroke='COL' stroke-width='1.3' fill='none'>\
<circle r='2.2'/><circle r='4.6'/>\
<path d='M0 -4.6v-2.2M0 4.6v2.2M-4.6 0h-2.2M4.6 0h2.2M-3.25 -3.25l-1.55 -1.55M3.25 3.25l1.55 1.55M3.25 -3.25l1.55 -1.55M-3.25 3.25l-1.55 1.55' stroke-width='1.8' stroke-linecap='round'/></g>"
for v in "":$GRAY "_hover":$WHITE; do
  s=${v%%:*}; c=${v#*:}
  svg "titlebar/set$s" 16 16 "$(echo "$GEAR" | sed "s/COL/$c/g")"
done

# The "new" badge behind an offered version, 33x14.
svg dialog/16a 33 14 "<rect x='0.5' y='0.5' width='32' height='13' rx='6.5' fill='$GREEN'/>\
<text x='16.5' y='10.5' text-anchor='middle' font-family='Roboto' font-size='9' font-weight='700' fill='#13161A'>NEW</text>"

# The folder button at the end of a path field, 17x11.
svg settings/folder 17 11 "<path d='M1 1.5h5l1.5 1.5h8.5v7h-15z' stroke='$GRAY' stroke-width='1.1' fill='none' stroke-linejoin='round'/>"
svg settings/folder_hover 17 11 "<path d='M1 1.5h5l1.5 1.5h8.5v7h-15z' stroke='$GREEN' stroke-width='1.1' fill='none' stroke-linejoin='round'/>"
