#!/usr/bin/env bash
# Builds and runs the benchmarks; each target is a ratio of two figures
# measured in the same run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_project -DSORAVEL_BENCHMARKS=ON -DSORAVEL_TESTS=OFF
QT_QPA_PLATFORM=offscreen "$ROOT/build/bench/soravel_bench" "$@"
