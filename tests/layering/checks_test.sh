#!/usr/bin/env bash
# The layering and format checks on small trees made for each case: each must pass the sound
# tree and fail, naming the fault, on each tree that breaks a rule.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_root=${1:?source folder}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavrix-checks-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

# put <tree> <file> <text>: writes one file of a case's tree.
put() {
  mkdir -p "$(dirname "$1/$2")"
  printf '%s\n' "$3" >"$1/$2"
}

# expect <case> <script> <tree> <0 or 1> [message]: runs a check on a tree and compares.
expect() {
  local name=$1 script=$2 tree=$3 wanted=$4 message=${5:-} output status
  output=$("$here/$script" "$tree" 2>&1)
  status=$?
  if [ "$status" -ne "$wanted" ]; then
    echo "FAILED: $name: $script answered $status, expected $wanted: $output"
    failures=$((failures + 1))
  elif [ -n "$message" ] && ! grep -qF -- "$message" <<<"$output"; then
    echo "FAILED: $name: $script does not say \"$message\": $output"
    failures=$((failures + 1))
  fi
}

# A sound tree: the model links and includes the platform layer, a window folder the model.
sound() {
  local tree=$scratch/$1
  put "$tree" platform/CMakeLists.txt 'tavrix_folder_library(tavrix_platform QT)'
  put "$tree" platform/File.h '#pragma once'
  put "$tree" kit/CMakeLists.txt 'tavrix_folder_library(tavrix_kit QT LIBS tavrix_platform)'
  put "$tree" kit/Kit.h '#include "platform/File.h"'
  put "$tree" model/CMakeLists.txt 'tavrix_folder_library(tavrix_model LIBS tavrix_platform)'
  put "$tree" model/Model.cpp '#include "platform/File.h"'
  put "$tree" calc/CMakeLists.txt '# links the model
tavrix_folder_library(tavrix_calc
  LIBS tavrix_model tavrix_kit ${CMAKE_DL_LIBS})'
  put "$tree" calc/Run.cpp '#include "model/Model.h"
#include "kit/Kit.h"'
  echo "$tree"
}

tree=$(sound sound)
expect "sound tree" check_layers.sh "$tree" 0

tree=$(sound link-up)
put "$tree" model/CMakeLists.txt 'tavrix_folder_library(tavrix_model
  LIBS tavrix_platform
       tavrix_calc)'
expect "a link to a higher folder" check_layers.sh "$tree" 1 "model/ links calc/, a folder above it"

tree=$(sound model-kit)
put "$tree" model/CMakeLists.txt 'tavrix_folder_library(tavrix_model LIBS tavrix_kit tavrix_platform)'
put "$tree" model/Message.cpp '#include "kit/Kit.h"'
expect "the model linking the kit" check_layers.sh "$tree" 1 "model/ links the GUI kit"

tree=$(sound unused-link)
put "$tree" editors/CMakeLists.txt 'tavrix_folder_library(tavrix_editors LIBS tavrix_model)'
put "$tree" editors/Editor.cpp '#include "model/Model.h"'
put "$tree" calc/CMakeLists.txt 'target_link_libraries(tavrix_calc PUBLIC tavrix_editors tavrix_model tavrix_kit)'
expect "a link to a folder never included" check_layers.sh "$tree" 1 \
  "calc/ links editors/ without including any of its headers"

tree=$(sound include-up)
put "$tree" model/Model.cpp '#include "calc/Run.h"'
expect "an include of a higher folder" check_layers.sh "$tree" 1 "model/ includes a folder above it"

# Every spelling of an include of a higher folder: the source root is on the include path, so angle
# brackets reach the same header as quotes, and ./ and ../ are taken from the including file.
spellings=(
  '#include <calc/Run.h>'
  '#include "../calc/Run.h"'
  '#include <../calc/Run.h>'
  '#include "./../calc/Run.h"'
  '#include "model/../calc/Run.h"'
  '#  include "calc/Run.h"'
  '  # include <calc/Run.h>'
  '#include"calc/Run.h"'
  '#include_next <calc/Run.h>'
)
for spelling in "${spellings[@]}"; do
  tree=$(sound include-spelling)
  put "$tree" model/Other.cpp "$spelling"
  expect "an include of a higher folder as $spelling" check_layers.sh "$tree" 1 \
    "model/ includes a folder above it"
  rm -rf "$tree"
done

# A path with ../ that stays inside the folder, and a comment that looks like an include, break no
# rule.
tree=$(sound include-own)
put "$tree" model/parts/Part.cpp '#include "../Model.h"
#include "./Part.h"
// #include "calc/Run.h"'
expect "a relative include of the folder's own header" check_layers.sh "$tree" 0

tree=$(sound include-beside)
put "$tree" graphics/Graph.cpp '#include "output/Table.h"'
expect "an include of a folder beside" check_layers.sh "$tree" 1 "graphics/ includes output/, a folder beside it"

tree=$(sound link-beside)
put "$tree" output/CMakeLists.txt 'tavrix_folder_library(tavrix_output LIBS tavrix_calc tavrix_model)'
put "$tree" output/Report.cpp '#include "model/Model.h"
#include "calc/Run.h"'
expect "a link to a folder beside" check_layers.sh "$tree" 1 "output/ links calc/, a folder beside it"

tree=$(sound qt-in-drawing)
put "$tree" vgl/drivers/Screen.cpp '#include <QPainter>'
expect "a Qt header in the drawing library" check_layers.sh "$tree" 1 "Qt headers outside"

for spelling in '#include <QString>' '# include "QtCore/QString"' '#include <./QString>'; do
  tree=$(sound qt)
  put "$tree" model/Other.cpp "$spelling"
  expect "a Qt header in the model as $spelling" check_layers.sh "$tree" 1 "Qt headers outside"
  rm -rf "$tree"
done

tree=$(sound engine-kit)
put "$tree" engine/Solver.cpp '#include <kit/Kit.h>'
expect "the engine including the kit in angle brackets" check_layers.sh "$tree" 1 \
  "tablekit/ and engine/ must not include"

tree=$(sound link-by-angle-include)
put "$tree" calc/Run.cpp '#include <model/Model.h>
#include "../kit/Kit.h"'
expect "links to folders included in angle brackets and with ../" check_layers.sh "$tree" 0

# The format check over one formatted and, in the second tree, one unformatted source.
tree=$scratch/format
put "$tree" good.cpp 'int x = 1;'
cp "$source_root/.clang-format" "$tree/"
expect "formatted sources" check_format.sh "$tree" 0
put "$tree" sub/bad.cpp 'int  y=2 ;'
expect "an unformatted source" check_format.sh "$tree" 1 "sub/bad.cpp"

exit $((failures > 0))
