#!/bin/sh
# Draws the Auto Sort pictures (our own line drawings) as SVG under svg/ and
# renders each into the PNG the QML pages name: the tool bar's "Auto Sort"
# button and the four option tiles of the "Photo Sort" dialog, each with its
# hover picture. Needs the renderer of render.cpp as $RENDER (default ./render).
set -e
cd "$(dirname "$0")"
. ./svg-common.sh
mkdir -p svg/toolbar svg/dialog "$OUT/toolbar" "$OUT/dialog"

GRAY='#C8CCD0'; WHITE='#FFFFFF'; GREEN='#34EB7C'; DIM='#53575A'; TILE='#9BA3AD'

# Tool bar, 28x28 like its neighbours: three rows sorted into stacks, with an arrow.
CLASSIFY="<path d='M4 6.5h11M4 13h8M4 19.5h5' stroke='COL' stroke-width='1.8' stroke-linecap='round'/><rect x='17.5' y='4' width='6.5' height='5' rx='1' stroke='COL' stroke-width='1.4' fill='none'/><rect x='17.5' y='11.5' width='6.5' height='5' rx='1' stroke='COL' stroke-width='1.4' fill='none'/><rect x='17.5' y='19' width='6.5' height='5' rx='1' stroke='COL' stroke-width='1.4' fill='none'/><path d='M12 19.5h3.5M14 17.5l2 2-2 2' stroke='COL' stroke-width='1.4' fill='none' stroke-linecap='round'/>"
for v in "":$GRAY "_over":$WHITE "_disable":$DIM; do
  s=${v%%:*}; c=${v#*:}
  svg "toolbar/icon_classify$s" 28 28 "$(echo "$CLASSIFY" | sed "s/COL/$c/g")"
done

# Option tiles, 45x45: a person, a place pin, a calendar, a star.
FACE="<circle cx='22.5' cy='16' r='8' stroke='COL' stroke-width='2.2' fill='none'/><path d='M8 40c1.5-8.5 7.5-13 14.5-13s13 4.5 14.5 13' stroke='COL' stroke-width='2.2' fill='none' stroke-linecap='round'/>"
LOCATION="<path d='M22.5 41c-8-9.5-12.5-16.5-12.5-22a12.5 12.5 0 0 1 25 0c0 5.5-4.5 12.5-12.5 22z' stroke='COL' stroke-width='2.2' fill='none' stroke-linejoin='round'/><circle cx='22.5' cy='19' r='4.5' stroke='COL' stroke-width='2.2' fill='none'/>"
TIME="<rect x='6' y='9' width='33' height='30' rx='3' stroke='COL' stroke-width='2.2' fill='none'/><path d='M6 17h33M14 5v7M31 5v7' stroke='COL' stroke-width='2.2' stroke-linecap='round'/><path d='M13 24h5M20 24h5M27 24h5M13 31h5M20 31h5' stroke='COL' stroke-width='2.2' stroke-linecap='round'/>"
FEATURED="<path d='M22.5 5l5.2 11 12 1.4-8.9 8.2 2.4 11.9-10.7-6-10.7 6 2.4-11.9-8.9-8.2 12-1.4z' stroke='COL' stroke-width='2.2' fill='none' stroke-linejoin='round'/>"
tile() {
  svg "dialog/45$1" 45 45 "$(echo "$2" | sed "s/COL/$TILE/g")"
  svg "dialog/45$1_hover" 45 45 "$(echo "$2" | sed "s/COL/$GREEN/g")"
}
tile face "$FACE"
tile location "$LOCATION"
tile time "$TIME"
tile featured "$FEATURED"
