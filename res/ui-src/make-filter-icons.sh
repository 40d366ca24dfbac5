#!/bin/sh
# Draws the pictures of the filter bar (our own line drawings) as SVG under
# svg/filter/ and renders each into res/filter/. Needs the renderer of
# render.cpp as $RENDER (default ./render).
set -e
cd "$(dirname "$0")"
. ./svg-common.sh
mkdir -p svg/filter "$OUT/filter"

GRAY='#C8CCD0'; WHITE='#FFFFFF'; GREEN='#34EB7C'

# Menu buttons: a tick while the filter is active, else a down arrow.
svg filter/gou 10 10 "<path d='M1.5 5.2l2.4 2.4 4.6-5' stroke='$GREEN' stroke-width='1.6' fill='none' stroke-linecap='round' stroke-linejoin='round'/>"
svg filter/jiantou 10 10 "<path d='M2 3.5l3 3 3-3' stroke='$GRAY' stroke-width='1.4' fill='none' stroke-linecap='round' stroke-linejoin='round'/>"
# Sort order of the checked key: up for ascending, down for descending.
svg filter/shengxu 10 12 "<path d='M5 10.5v-9M1.8 4.5l3.2-3.2 3.2 3.2' stroke='$GREEN' stroke-width='1.4' fill='none' stroke-linecap='round' stroke-linejoin='round'/>"
svg filter/jiangxu 10 12 "<path d='M5 1.5v9M1.8 7.5l3.2 3.2 3.2-3.2' stroke='$GREEN' stroke-width='1.4' fill='none' stroke-linecap='round' stroke-linejoin='round'/>"
# The "Filter" and "Check options" buttons, and the clear button of the search field.
for v in "":$GRAY "_hover":$WHITE "_press":$GREEN; do
  s=${v%%:*}; c=${v#*:}
  svg "filter/filter$s" 18 18 "<path d='M2.5 3.5h13l-5 6v5l-3 1.5v-6.5z' stroke='$c' stroke-width='1.3' fill='none' stroke-linejoin='round'/>"
  svg "filter/options$s" 18 18 "<path d='M3 5h12M3 9h12M3 13h12' stroke='$c' stroke-width='1.3' stroke-linecap='round'/><circle cx='6' cy='5' r='1.6' fill='#1B1F24' stroke='$c' stroke-width='1.2'/><circle cx='12' cy='9' r='1.6' fill='#1B1F24' stroke='$c' stroke-width='1.2'/><circle cx='8' cy='13' r='1.6' fill='#1B1F24' stroke='$c' stroke-width='1.2'/>"
done
svg filter/clear 12 12 "<circle cx='6' cy='6' r='5.5' fill='#4A4E52'/><path d='M4 4l4 4M8 4l-4 4' stroke='$WHITE' stroke-width='1.2' stroke-linecap='round'/>"
