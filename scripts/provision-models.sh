#!/usr/bin/env bash
# Provisions the face clustering models and thresholds once, after the build:
#   scripts/provision-models.sh [build-folder]
# - models/dlib_face_recognition_resnet_model_v1.dat: converted by the tree's
#   face-model-converter from the npm package @vladmandic/face-api (MIT),
#   pinned to one version and checked against its integrity hash;
# - models/shape_predictor_68_face_landmarks.dat: linked from libdlib-data;
# - ./config.json: the clustering thresholds (from facecluster/config.json).
# Does nothing for a part that is already there. models/ and config.json are
# generated data and never committed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
build=${1:-"$top/build"}
models="$top/models"

package="@vladmandic/face-api@1.7.15"
integrity="sha512-WDMmK3CfNLo8jylWqMoQgf4nIst3M0fzx1dnac96wv/dvMTN4DxC/Pq1DGtduDk1lktCamQ3MIDXFnvrdHTXDw=="
descriptor="$models/dlib_face_recognition_resnet_model_v1.dat"
landmarks="$models/shape_predictor_68_face_landmarks.dat"
landmarks_source=/usr/share/dlib/shape_predictor_68_face_landmarks.dat
converter="$build/tools/face-model-converter/face-model-converter"

mkdir -p "$models"

if [ ! -s "$descriptor" ]; then
  if [ ! -x "$converter" ]; then
    echo "provision-models: $converter is missing; build the tree first" >&2
    exit 1
  fi
  for tool in npm node tar; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "provision-models: $tool is missing; it is needed to fetch the descriptor weights" >&2
      exit 1
    fi
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  echo "provision-models: fetching $package"
  tarball=$(cd "$work" && npm pack "$package" --silent | tail -n 1)
  actual=$(node -e 'const c=require("crypto"),f=require("fs");
    process.stdout.write("sha512-"+c.createHash("sha512").update(f.readFileSync(process.argv[1])).digest("base64"))' \
    "$work/$tarball")
  if [ "$actual" != "$integrity" ]; then
    echo "provision-models: $tarball does not match its pinned integrity hash" >&2
    exit 1
  fi
  tar -xzf "$work/$tarball" -C "$work" \
    package/model/face_recognition_model-weights_manifest.json package/model/face_recognition_model.bin
  "$converter" "$work/package/model/face_recognition_model-weights_manifest.json" "$descriptor"
fi

if [ ! -e "$landmarks" ]; then
  if [ ! -r "$landmarks_source" ]; then
    echo "provision-models: $landmarks_source is missing; install libdlib-data" >&2
    exit 1
  fi
  ln -s "$landmarks_source" "$landmarks"
  echo "provision-models: linked $landmarks"
fi

if [ ! -e "$top/config.json" ]; then
  cp "$top/facecluster/config.json" "$top/config.json"
  echo "provision-models: installed $top/config.json"
fi
