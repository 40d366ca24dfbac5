#!/usr/bin/env bash
# Installs the Debian packages that are missing, configures and builds.
#   scripts/setup.sh [build-folder] [extra CMake arguments...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
build=${1:-"$top/build"}
shift || true

"$here/install-packages.sh"

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S "$top" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" --parallel "$(nproc)"

# The face models are converted once into models/ (nothing happens when they are there).
"$here/provision-models.sh" "$build"

# The slideshow templates are generated once into templates/ (nothing happens
# when they are there); the program copies them into its configuration folder.
"$here/make-templates.sh" "$top/templates"
