#!/bin/sh
# Draws the pictures of the device import window with ImageMagick's convert.
set -e
cd "$(dirname "$0")/.."
GRAY='#C8CCD0'; GREEN='#34EB7C'
convert -size 16x16 xc:none -fill none -stroke "$GRAY" -strokewidth 1.6 \
  -draw "arc 2,2 14,14 40,320" -fill "$GRAY" -stroke none -draw "polygon 10,1 15,5 10,8" refresh.png
convert -size 12x12 xc:none -fill "$GRAY" -draw "polygon 2,4 10,4 6,9" fold.png
convert -size 12x12 xc:none -fill "$GRAY" -draw "polygon 4,2 4,10 9,6" unfold.png
convert -size 22x22 xc:'#13161A' -fill "$GRAY" -draw "polygon 6,9 16,9 11,14" -quality 92 combox_indicatot.jpg
convert -size 35x26 xc:none -fill none -stroke "$GREEN" -strokewidth 1.4 \
  -draw "polyline 8,8 14,8 16,10 27,10 27,19 8,19 8,8" export/icon_folder.png
