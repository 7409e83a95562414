#!/usr/bin/env bash
# Every C++ source of the tree is formatted by the checked-in .clang-format. One clang-format
# call reads them all; the files it names in its findings are listed.
set -u
root=${1:?source folder}
cd "$root" || exit 2
if ! command -v clang-format >/dev/null; then
  echo "FAILED: clang-format is not installed (tools/setup.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' 2>/dev/null |
                     grep -v '^build' || find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
present=()
for f in "${files[@]}"; do
  [ -f "$f" ] && present+=("$f")
done
[ ${#present[@]} -gt 0 ] || exit 0
findings=$(clang-format --dry-run -Werror "${present[@]}" 2>&1 >/dev/null)
result=$?
if [ $result -ne 0 ]; then
  echo "Not formatted by .clang-format (run clang-format -i on them):" >&2
  names=$(grep -oE '^[^:[:space:]]+:[0-9]+:[0-9]+: ' <<<"$findings" | cut -d: -f1 | sort -u)
  if [ -n "$names" ]; then
    sed 's/^/  /' <<<"$names" >&2
  else
    echo "$findings" >&2
  fi
  exit 1
fi
