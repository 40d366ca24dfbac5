#!/usr/bin/env bash
# Installs the benchmarks' references, builds (with the models), runs every
# benchmark under bench/ and prints the last line of each.
#   scripts/bench.sh [build-folder]
# Each benchmark's whole output goes to <build-folder>/bench/<name>.log.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
build=${1:-"$top/build"}

"$here/install-packages.sh" "$here/bench-packages.txt" || exit 1
"$here/setup.sh" "$build" -DBREVANTA_BUILD_BENCH=ON || exit 1

status=0
summary=()
for folder in "$top"/bench/*/; do
  name=$(basename "$folder")
  program=$(find "$build/bench/$name" -maxdepth 1 -type f -name 'bench_*' -perm -u+x 2>/dev/null | head -n 1)
  if [ -z "$program" ]; then
    summary+=("$name: not built")
    status=1
    continue
  fi
  log="$build/bench/$name.log"
  echo "== $name ($(basename "$program"))"
  # From the top folder, where the models and config.json are.
  if (cd "$top" && QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$program") >"$log" 2>&1; then
    summary+=("$(tail -n 1 "$log")")
  else
    summary+=("$name: failed, see $log: $(tail -n 1 "$log")")
    status=1
  fi
  tail -n 1 "$log"
done

echo
echo "== last lines"
printf '%s\n' "${summary[@]}"
exit $status
