#!/bin/sh
# Runs one test program with home, configuration and runtime folders of its
# own, made fresh for the run and removed after it, so that tests running side
# by side never share settings files and none reaches the real home folder.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavrix-test-home-XXXXXX") || exit 1
mkdir -p "$scratch/.config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
HOME=$scratch
XDG_CONFIG_HOME=$scratch/.config
XDG_RUNTIME_DIR=$scratch/runtime
export HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR
"$@"
status=$?
rm -rf "$scratch"
exit $status
