#!/bin/sh
# Draws the pictures of the slideshow view (our own line drawings) as SVG
# under svg/toolbar/ and svg/sub_edit/ and renders each into res/. Needs the
# renderer of render.cpp as $RENDER (default ./render). The transition
# pictures of res/animal/ come from the transitions layer itself:
# build/transitions/make-transition-icons res/animal
set -e
cd "$(dirname "$0")"
. ./svg-common.sh
mkdir -p svg/toolbar svg/sub_edit "$OUT/toolbar" "$OUT/sub_edit"

S="fill='none' stroke-width='1.5' stroke-linecap='round' stroke-linejoin='round'"

# The tool bar's Slideshow button: a strip of film with a play mark.
for v in "":'#A9AAAB' "_over":'#FFFFFF' "_press":'#34EB7C' "_disable":'#4A4E52'; do
  s=${v%%:*}; c=${v#*:}
  svg "toolbar/icon_slide$s" 28 28 "<rect x='3' y='6' width='22' height='16' rx='1.5' stroke='$c' $S/><path d='M3 10h22M3 18h22' stroke='$c' $S/><path d='M12 12l5 2-5 2z' fill='$c'/>"
done
# The slideshow tabs: transitions, openers and endings, titles, music.
for v in "":'#A9AAAB' "_over":'#FFFFFF' "_press":'#34EB7C'; do
  s=${v%%:*}; c=${v#*:}
  svg "sub_edit/edit_act$s" 24 24 "<rect x='3' y='5' width='11' height='11' rx='1' stroke='$c' $S/><rect x='10' y='9' width='11' height='11' rx='1' stroke='$c' $S/>"
  svg "sub_edit/start_end$s" 24 24 "<path d='M5 4v16M19 4v16' stroke='$c' $S/><path d='M8 8l5 4-5 4zM16 8l-5 4 5 4' stroke='$c' $S/>"
  svg "sub_edit/text$s" 24 24 "<path d='M5 6V4h14v2M12 4v16M9 20h6' stroke='$c' $S/>"
  svg "sub_edit/music$s" 24 24 "<path d='M9 17V5l10-2v12' stroke='$c' $S/><circle cx='7' cy='17' r='2.5' stroke='$c' $S/><circle cx='17' cy='15' r='2.5' stroke='$c' $S/>"
done
