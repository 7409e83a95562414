#!/usr/bin/env bash
# Qt headers belong to the GUI kit and the platform layer only; the table kit
# and the engine include neither Qt nor the GUI kit; base/ holds what every
# layer shares and includes only the standard library; and every folder
# includes only folders below it in the order of the layers (its own
# included). The run, output and graphics windows stand side by side: none
# includes another. The CMake links keep the same order: a folder's
# libraries link only folders below it whose headers it includes, and the
# model links no GUI kit. An include counts whatever its spelling: in quotes or
# angle brackets, with ./ or ../, with blanks around the #.
set -u
root=${1:?source folder}
cd "$root" || exit 2
status=0
sources=(--include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc')
# Every include of the tree, one a line: "file:line:folder:path:text". The source root is on the include
# path, so quotes and angle brackets reach the same headers; a path that starts with ./ or ../ is
# taken from the including file's folder. folder is the top folder of the tree that the path
# reaches once its . and .. are resolved (empty for a name without a folder, or one outside the
# tree), path is the path as written, its leading ./ and ../ dropped, and text the line itself.
includes=$(grep -rnE '^[[:space:]]*#[[:space:]]*include(_next)?[[:space:]]*[<"]' "${sources[@]}" \
             base app model editors widgets calc output graphics tablekit engine tools vgl kit \
             platform 2>/dev/null | awk '
  {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    if (!match(text, /[<"][^<>"]*[>"]/)) next
    path = substr(text, RSTART + 1, RLENGTH - 2)
    depth = 0
    if (path ~ /^\.\.?\//) {
      n = split(file, dirs, "/")
      for (i = 1; i < n; ++i) if (dirs[i] != "." && dirs[i] != "") stack[++depth] = dirs[i]
    }
    n = split(path, parts, "/")
    outside = 0
    for (i = 1; i < n; ++i) {
      if (parts[i] == "." || parts[i] == "") continue
      if (parts[i] == "..") { if (depth > 0) --depth; else outside = 1; continue }
      stack[++depth] = parts[i]
    }
    folder = outside || depth == 0 ? "" : stack[1]
    written = path
    while (written ~ /^\.\.?\//) sub(/^\.\.?\//, "", written)
    print file ":" line ":" folder ":" written ":" text
  }')
# includes_of <folders regex> <target folders regex>: the includes by files of the first folders
# of headers in the second.
includes_of() {
  grep -E "^($1)/[^:]*:[0-9]+:($2):" <<<"$includes"
}
qt=$(grep -E '^[^:]+:[0-9]+:[^:]*:Q' <<<"$includes" | grep -vE '^(kit|platform)/')
if [ -n "$qt" ]; then
  echo "Qt headers outside kit/ and platform/:" >&2
  echo "$qt" >&2
  status=1
fi
low=$(includes_of 'tablekit|engine' 'kit|platform')
if [ -n "$low" ]; then
  echo "tablekit/ and engine/ must not include the GUI kit or the platform layer:" >&2
  echo "$low" >&2
  status=1
fi
# The folders from the lowest layer up: a folder may include its own headers
# and those of the folders before it, never one after it.
order=(base platform tablekit engine kit vgl model widgets editors calc output graphics app tools)
for ((i = 0; i < ${#order[@]}; i++)); do
  folder=${order[i]}
  [ -d "$folder" ] || continue
  higher=$(IFS='|'; echo "${order[*]:i+1}")
  [ -n "$higher" ] || continue
  back=$(includes_of "$folder" "$higher")
  if [ -n "$back" ]; then
    echo "$folder/ includes a folder above it (order: ${order[*]}):" >&2
    echo "$back" >&2
    status=1
  fi
done
# Folders of one layer, "folder:neighbour", that the order alone would let the first include.
siblings=(output:calc graphics:calc graphics:output)
for pair in "${siblings[@]}"; do
  folder=${pair%%:*}
  neighbour=${pair##*:}
  [ -d "$folder" ] || continue
  across=$(includes_of "$folder" "$neighbour")
  if [ -n "$across" ]; then
    echo "$folder/ includes $neighbour/, a folder beside it:" >&2
    echo "$across" >&2
    status=1
  fi
done

# The libraries a folder's list files link ($1: the folder), one folder name a line: tavrix_<folder>
# and the engine's csolver libraries, its own targets left out.
linked_folders() {
  local lists
  lists=$(find "$1" -name CMakeLists.txt 2>/dev/null)
  [ -n "$lists" ] || return 0
  # Comments off and each list file on one line, so that calls over several lines read as one.
  sed 's/#.*//' $lists | tr '\n' ' ' |
    grep -oE '(target_link_libraries|tavrix_folder_library)\([^)]*\)' |
    sed -E 's/^tavrix_folder_library\([[:space:]]*[A-Za-z0-9_]+//' |
    grep -oE '\b(tavrix_[a-z]+|csolver[a-z_]*)\b' |
    sed -E 's/^tavrix_//; s/^csolver.*/engine/' | sort -u
}
for ((i = 0; i < ${#order[@]}; i++)); do
  folder=${order[i]}
  [ -d "$folder" ] || continue
  for target in $(linked_folders "$folder"); do
    [ "$target" = "$folder" ] && continue
    position=-1
    for ((j = 0; j < ${#order[@]}; j++)); do
      [ "${order[j]}" = "$target" ] && position=$j
    done
    if [ "$position" -lt 0 ]; then
      continue
    elif [[ " ${siblings[*]} " == *" $folder:$target "* ]]; then
      echo "$folder/ links $target/, a folder beside it" >&2
      status=1
    elif [ "$position" -gt "$i" ]; then
      echo "$folder/ links $target/, a folder above it (order: ${order[*]})" >&2
      status=1
    elif [ "$folder" = model ] && [ "$target" = kit ]; then
      echo "model/ links the GUI kit: the model reports, a window shows" >&2
      status=1
    elif [ -z "$(includes_of "$folder" "$target")" ]; then
      echo "$folder/ links $target/ without including any of its headers" >&2
      status=1
    fi
  done
done
exit $status
