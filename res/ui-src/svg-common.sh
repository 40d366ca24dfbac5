# Sourced by the make-*-icons.sh scripts once they are in this folder: the
# renderer of render.cpp ($RENDER, default ./render), the output folder and
# svg NAME W H BODY, which writes svg/NAME.svg and renders $OUT/NAME.png.
RENDER=${RENDER:-./render}
OUT=..

svg() {
  name=$1; w=$2; h=$3; body=$4
  mkdir -p "svg/$(dirname "$name")"
  printf '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">%s</svg>\n' \
    "$w" "$h" "$w" "$h" "$body" > "svg/$name.svg"
  "$RENDER" "svg/$name.svg" "$OUT/$name.png"
}
