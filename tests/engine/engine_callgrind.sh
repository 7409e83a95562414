#!/usr/bin/env bash
# Instructions of the engine call per observation, counted by callgrind (they do not depend on the
# machine's load): for each benchmark run, one call of 1, 100 and 1000 points in a fresh process,
# only the call counted. The marginal figure is the difference of 1000 and 100 points over 900.
#   tests/engine/engine_callgrind.sh [build folder] [runs...]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build}
shift || true
runs=("${@:-water benchmark limits}")
tool=$build/bin/engine_process_benchmark
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
count() {  # run points -> instructions of the call
  local dir=$scratch/$1-$2
  "$tool" prepare "$1" "$2" "$dir" >/dev/null
  valgrind --tool=callgrind --toggle-collect=csolver_solve --callgrind-out-file="$dir.out" \
    "$tool" call "$dir" >/dev/null 2>&1
  awk '/^(summary|totals):/ {print $2; exit}' "$dir.out"
}
printf '%-10s %14s %16s %16s %16s\n' run "one point" "100 (per point)" "1000 (per point)" "marginal"
for run in ${runs[*]}; do
  one=$(count "$run" 1)
  hundred=$(count "$run" 100)
  thousand=$(count "$run" 1000)
  printf '%-10s %14d %16d %16d %16d\n' "$run" "$one" $((hundred / 100)) $((thousand / 1000)) \
    $(((thousand - hundred) / 900))
done
