#!/usr/bin/env bash
# Qt headers belong to the GUI kit, the platform layer and the drawing
# library's device drivers only; the table kit and the engine include
# neither Qt nor the GUI kit.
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
exit $status
