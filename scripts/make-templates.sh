#!/usr/bin/env bash
# Generates the slideshow templates with ffmpeg:
#   scripts/make-templates.sh [output-folder]      (default: templates/)
# - Title/1..24: a slide title: a short clip laid into a box over the photo,
#   its mask (a grey picture the size of the box, or a mask clip the size of
#   the clip), a preview picture and "C.json" with one text line;
# - StartEnd/1..24: an opener or ending page: a full-frame clip with two text
#   lines, its mask, a preview picture and "C.json";
# - Font/: the font files the templates name, copied from Debian's fonts.
# Clips are animated gradients with light leaks, moving shapes and bands where
# the texts go; all of it is drawn here. The folder is generated data: it is
# git-ignored, and the program copies it into its configuration folder at
# first start. Does nothing when the folder is complete for this version.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
version=6

# Coordinates and font sizes are in the 1920-wide design space.
title_boxes=("160 90 1600 900" "320 180 1280 720" "240 135 1440 810" "480 90 960 900"
             "120 240 1680 600" "400 60 1120 960")
palette=("0x3a1c71 0xffaf7b" "0x0f2027 0x2c5364" "0xee0979 0xff6a00" "0x134e5e 0x71b280"
         "0x1d2b64 0xf8cdda" "0x42275a 0x734b6d" "0xf7971e 0xffd200" "0x000428 0x004e92")
# Light colours only: every text line stands on a dark band of its clip.
text_colours=("255 255 255" "255 236 179" "200 240 255" "255 214 0" "255 190 220" "190 255 200")
fonts=(LiberationSans-Bold.ttf LiberationSerif-Italic.ttf LiberationSans-Regular.ttf
       LiberationSerif-BoldItalic.ttf LiberationMono-Bold.ttf LiberationSans-BoldItalic.ttf)

encode=(-c:v libx264 -preset ultrafast -crf 30 -pix_fmt yuv420p -an)

# The moving picture behind every clip: a slowly turning gradient, a warm
# light leak drifting over it (radial gradient, screen blend) and shapes.
background() { # n width height seconds
  local n=$1 w=$2 h=$3 d=$4
  local colours=(${palette[$((n % ${#palette[@]}))]})
  local leak_type=$(( n % 2 == 0 ? 1 : 2 ))
  printf '%s' "gradients=s=${w}x${h}:c0=${colours[0]}:c1=${colours[1]}:speed=0.0$((2 + n % 6)):seed=$n:d=$d:r=25,format=gbrp[base];"
  printf '%s' "gradients=s=${w}x${h}:c0=0xff9a3c:c1=0x000000:type=$leak_type:speed=0.03:seed=$((n + 100)):d=$d:r=25,format=gbrp[leak];"
  printf '%s' "[base][leak]blend=all_mode=screen:all_opacity=0.$((4 + n % 5)),"
  case $((n % 4)) in
    0) printf '%s' "drawbox=x='iw*0.05+t*iw*0.3':y=ih*0.15:w=ih*0.2:h=ih*0.2:color=white@0.5:t=fill," ;;
    1) printf '%s' "drawbox=x=iw*0.7:y='ih*0.9-t*ih*0.4':w=ih*0.12:h=ih*0.12:color=0xffd200@0.6:t=fill," ;;
    2) printf '%s' "drawbox=x=0:y='ih*0.5+ih*0.3*sin(t*3)':w=iw:h=ih*0.02:color=white@0.4:t=fill," ;;
    3) printf '%s' "drawbox=x='iw*0.8-t*iw*0.2':y=ih*0.1:w=iw*0.1:h=iw*0.1:color=black@0.3:t=8," ;;
  esac
}

# A grey picture the size of the box: white where the clip shows.
picture_mask() { # n width height output
  local n=$1 w=$2 h=$3 out=$4 shape
  case $((n % 3)) in
    0) shape="255" ;;
    1) shape="if(lte(pow((X-W/2)/(W/2),2)+pow((Y-H/2)/(H/2),2),1),255,0)" ;;
    2) shape="if(lte(abs(X-W/2)/(W/2)+abs(Y-H/2)/(H/2),1.2),255,0)" ;;
  esac
  ffmpeg -v error -y -f lavfi -i "color=c=black:s=${w}x${h}:d=0.04,format=gray,geq=lum='$shape'" \
    -frames:v 1 -pix_fmt gray "$out"
}

# A mask clip the size of the template clip (the composer brings both to the
# box together): a wipe that opens the box from the left.
clip_mask() { # width height seconds output
  local w=$1 h=$2 d=$3 out=$4
  ffmpeg -v error -y -f lavfi \
    -i "color=c=black:s=${w}x${h}:d=$d:r=25,drawbox=x=0:y=0:w='iw*min(1,t/0.8)':h=ih:color=white:t=fill" \
    "${encode[@]}" "$out"
}

# A preview carries no label: the canvas shows a title's in the title's box
# and a page's over the whole frame, under the texts the user types, as the
# video does; a page's is kept at its clip's own size for that.
preview() { # clip output [size]
  ffmpeg -v error -y -ss 0.8 -i "$1" -frames:v 1 -vf "scale=${3:-192:108}" "$2"
}

# One line of "C.json", placed by the one rule the composer and the canvas
# share: every kind stands with the middle of its bottom edge on (TargetX,
# TargetY), so its glyphs lie centred on cx with their tops at top (in the
# design space), and a typed text of any length is centred there too. Kind 3
# is never chosen: it is drawn only while it moves, and titles are drawn in
# their final position.
# start + duration stays within the frames at which the clip draws its titles.
motion_kinds=(0 1 2 4 5 6 7)
text_line() { # n text font size cx top index
  local n=$1 text=$2 font=$3 size=$4 cx=$5 top=$6 index=$7
  local colour=(${text_colours[$((n % ${#text_colours[@]}))]})
  local kind=${motion_kinds[$(((n + index) % ${#motion_kinds[@]}))]}
  local x=$cx y=$((top + size * 94 / 100))
  printf '    {"ColorR": %d, "ColorG": %d, "ColorB": %d, "Text": "%s", "FontFile": "%s", "FontSize": %d,' \
    "${colour[0]}" "${colour[1]}" "${colour[2]}" "$text" "$font" "$size"
  printf ' "TargetX": %d, "TargetY": %d, "Index": %d, "MotionStyle": %d, "Frame2Start": %s, "Frame2Last": %s}' \
    "$x" "$y" "$index" "$kind" "$((index * 6)).0" "$((16 + n % 3 * 4)).0"
}

# The composer lays a title clip over the photo channel by channel and a
# channel at 0 leaves the photo's there, so no channel of a title clip is
# darker than this, with room for what the encoding moves.
floor="lutrgb=r='max(val,64)':g='max(val,64)':b='max(val,64)'"

make_title() { # n folder
  local n=$1 dir=$2
  local box=(${title_boxes[$((n % ${#title_boxes[@]}))]})
  local mask=mask.png size=$((56 + n % 4 * 8))
  # The line sits in the lower part of the box, a tenth of its height above
  # its edge, on a dark band of the clip (the clip is stretched to the box).
  local top=$((box[1] + box[3] - box[3] / 10 - size * 94 / 100))
  local band_y=$(((top - box[1] - size / 4) * 270 / box[3])) band_h=$(((size * 94 / 100 + size / 2) * 270 / box[3]))
  mkdir -p "$dir"
  ffmpeg -v error -y -filter_complex \
    "$(background "$n" 480 270 1.6)drawbox=x=0:y=$band_y:w=iw:h=$band_h:color=black@0.55:t=fill,$floor,format=yuv420p" \
    "${encode[@]}" "$dir/clip.mp4"
  if (( n % 4 == 0 )); then
    mask=mask.mp4
    clip_mask 480 270 1.6 "$dir/$mask"
  else
    picture_mask "$n" "${box[2]}" "${box[3]}" "$dir/$mask"
  fi
  preview "$dir/clip.mp4" "$dir/preview.png"
  local font=${fonts[$((n % ${#fonts[@]}))]}
  cat > "$dir/C.json" <<EOF
{
  "Name": "Title $n",
  "Pic": "preview.png",
  "FolderPath": "",
  "VideoPath": "clip.mp4",
  "MaskPath": "$mask",
  "MaskX": ${box[0]}, "MaskY": ${box[1]}, "MaskWidth": ${box[2]}, "MaskHeight": ${box[3]},
  "isErode": false,
  "OnlyVideo": false,
  "Ts4SaveAndLoad": [
$(text_line "$n" "Your title" "$font" "$size" $((box[0] + box[2] / 2)) "$top" 0)
  ]
}
EOF
}

make_start_end() { # n folder
  local n=$1 dir=$2
  mkdir -p "$dir"
  ffmpeg -v error -y -filter_complex \
    "$(background "$((n + 7))" 640 360 2)drawbox=x=0:y=ih*0.36:w=iw:h=ih*0.2:color=black@0.55:t=fill,drawbox=x=iw*0.3:y=ih*0.6:w=iw*0.4:h=ih*0.004:color=white@0.8:t=fill,drawbox=x=0:y=ih*0.61:w=iw:h=ih*0.075:color=black@0.55:t=fill,format=yuv420p" \
    "${encode[@]}" "$dir/clip.mp4"
  ffmpeg -v error -y -f lavfi -i "color=c=white:s=1920x1080:d=0.04,format=gray" -frames:v 1 -pix_fmt gray "$dir/mask.png"
  preview "$dir/clip.mp4" "$dir/preview.png" 640:360
  local font=${fonts[$(((n + 2) % ${#fonts[@]}))]}
  cat > "$dir/C.json" <<EOF
{
  "Name": "Page $n",
  "Pic": "preview.png",
  "FolderPath": "",
  "VideoPath": "clip.mp4",
  "MaskPath": "mask.png",
  "MaskX": 0, "MaskY": 0, "MaskWidth": 1920, "MaskHeight": 1080,
  "isErode": false,
  "OnlyVideo": true,
  "Ts4SaveAndLoad": [
$(text_line "$n" "Our story" "$font" 96 960 452 0),
$(text_line "$n" "A day to remember" "LiberationSans-Regular.ttf" 44 960 675 1)
  ]
}
EOF
}

# One template, run by the parallel loop below.
if [ "${1:-}" = "--one" ]; then
  out=$2 kind=$3 n=$4
  if [ "$kind" = Title ]; then make_title "$n" "$out/Title/$n"; else make_start_end "$n" "$out/StartEnd/$n"; fi
  exit 0
fi

out=${1:-"$top/templates"}
if [ "$(cat "$out/.version" 2>/dev/null || true)" = "$version" ]; then
  exit 0
fi
command -v ffmpeg >/dev/null 2>&1 || { echo "make-templates: ffmpeg is missing" >&2; exit 1; }

work="$out.partial"
rm -rf "$work"
mkdir -p "$work/Font"
for font in "${fonts[@]}"; do
  cp -L "/usr/share/fonts/truetype/liberation2/$font" "$work/Font/"
done
echo "make-templates: generating 24 title and 24 opener and ending templates into $out"
for n in $(seq 1 24); do
  printf '%s\n' "Title $n" "StartEnd $n"
done | xargs -P 4 -n 2 "$here/make-templates.sh" --one "$work"
echo "$version" > "$work/.version"
rm -rf "$out"
mv "$work" "$out"
