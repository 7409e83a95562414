#!/usr/bin/env bash
# Qt headers belong to the GUI kit and the platform layer only; the table kit
# and the engine include neither Qt nor the GUI kit; base/ holds what every
# layer shares and includes only the standard library; and every folder
# includes only folders below it in the order of the layers (its own
# included). The run, output and graphics windows stand side by side: none
# includes another. The CMake links keep the same order: a folder's
# libraries link only folders below it whose headers it includes, and the
# model links no GUI kit.
set -u
root=${1:?source folder}
cd "$root" || exit 2
status=0
qt=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q' \
       --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
       base app model editors widgets calc output graphics tablekit engine tools vgl 2>/dev/null)
if [ -n "$qt" ]; then
  echo "Qt headers outside kit/ and platform/:" >&2
  echo "$qt" >&2
  status=1
fi
low=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(kit|platform)/' tablekit engine 2>/dev/null)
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
  back=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($higher)/" \
           --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
           "$folder" 2>/dev/null)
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
  across=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$neighbour/" \
             --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
             "$folder" 2>/dev/null)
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
    elif ! grep -rqE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$target/" \
           --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$folder"; then
      echo "$folder/ links $target/ without including any of its headers" >&2
      status=1
    fi
  done
done
exit $status
