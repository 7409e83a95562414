#!/usr/bin/env bash
# Installs the Debian packages the workstation needs to build, run and test,
# when any is missing, then configures and builds the tree in ./build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

packages=(
  g++ cmake ninja-build pkg-config
  g++-aarch64-linux-gnu           # every source compiled for 64-bit ARM too, in the tests
  clang-format                    # the format check of the sources
  qt6-base-dev libgl-dev          # Qt 6 Widgets and PrintSupport
  libgtest-dev libgmock-dev       # GoogleTest
  libbenchmark-dev                # Google Benchmark
  python3 python3-dbf             # the independent reader of our tables in tests
  fonts-dejavu-core               # a font for offscreen rendering
  poppler-utils                   # pdftotext, pdftoppm: tests read back what was printed to PDF
  libwps-tools                    # wks2csv: the independent reader of the worksheet exports in tests
  xvfb openbox xdotool xclip      # the installed program walked on a virtual X display
  imagemagick                     # its screenshots there (import), the pictures of the readme
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

build_type=${TAVRIX_BUILD_TYPE:-RelWithDebInfo}
build_dir=${TAVRIX_BUILD_DIR:-build}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" ${TAVRIX_CMAKE_ARGS:-}
fi
cmake --build "$build_dir" --parallel "$(nproc)"
