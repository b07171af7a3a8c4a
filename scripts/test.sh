#!/usr/bin/env bash
# Installs what Soravel needs, builds it with its tests and runs them all.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_project -DSORAVEL_TESTS=ON
cd "$ROOT/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900
