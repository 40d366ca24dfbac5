#!/usr/bin/env bash
# Installs what is missing, builds, and starts Brevanta.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
"$here/setup.sh" "$top/build"
cd "$top"
exec "$top/build/main/Brevanta" "$@"
