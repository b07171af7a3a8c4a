#!/usr/bin/env bash
# Installs what Soravel needs, builds it, prepares the data directory run/
# with the supplied databases and starts the program there.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_project -DSORAVEL_TESTS=OFF
mkdir -p "$ROOT/run"
# The supplied databases are rebuilt from content/; the personal database
# wdsj is the user's and is never touched here.
"$ROOT/build/soravel-db" build --out "$ROOT/run" --ini "$ROOT"/content/*.toml
# The help opens from the data directory.
cp "$ROOT/content/help.html" "$ROOT/run/"
echo "Data directory: $ROOT/run"
