#!/usr/bin/env bash
# Qt headers belong to the GUI kit, the platform layer and the drawing
# library's device drivers only; the table kit and the engine include
# neither Qt nor the GUI kit; and every folder includes only folders below
# it in the order of the layers (its own included).
set -u
root=${1:?source folder}
cd "$root" || exit 2
status=0
qt=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q' \
       --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
       app model editors widgets calc output graphics tablekit engine tools vgl 2>/dev/null \
     | grep -v '^vgl/drivers/')
if [ -n "$qt" ]; then
  echo "Qt headers outside kit/, platform/ and vgl/drivers/:" >&2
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
order=(platform tablekit engine kit vgl model widgets editors calc output graphics app tools)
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
exit $status
