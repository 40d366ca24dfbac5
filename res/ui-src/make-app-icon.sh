#!/bin/sh
# Draws the program's icon (the title bar's mark: a green rounded square
# with the letter B) as ../icons/brevanta.svg and renders it into the
# hicolor sizes that desktops use, ../icons/hicolor/NxN/brevanta.png.
# Needs the small renderer of render.cpp as $RENDER (default ./render).
set -e
cd "$(dirname "$0")"
RENDER=${RENDER:-./render}
ICONS=../icons
mkdir -p "$ICONS"
cat > "$ICONS/brevanta.svg" <<'ICON'
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 15 15">
  <rect x="0.5" y="0.5" width="14" height="14" rx="3.5" fill="#34EB7C"/>
  <path d="M4.5 3.5h3.6a2.2 2.2 0 0 1 0 4.4H4.5zM4.5 7.9h4.2a2.3 2.3 0 0 1 0 4.6H4.5z" fill="none" stroke="#13161A" stroke-width="1.5"/>
</svg>
ICON
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$ICONS/hicolor/${size}x${size}"
  "$RENDER" "$ICONS/brevanta.svg" "$ICONS/hicolor/${size}x${size}/brevanta.png" "$size" "$size"
done
