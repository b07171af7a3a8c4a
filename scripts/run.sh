#!/usr/bin/env bash
# Installs what Soravel needs, builds it, prepares the data directory run/
# with the supplied databases and starts the program there.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_project -DSORAVEL_TESTS=OFF
mkdir -p "$ROOT/run"
# The supplied databases are rebuilt from content/; the personal database
# wdsj is the user's and is never touched here.
"$ROOT/build/soravel-db" build --out "$ROOT/run" --ini "$ROOT"/content/*.toml "$ROOT/content/facts" \
    "$ROOT/content/search/other_names.toml"
# The help opens from the data directory.
cp "$ROOT/content/help.html" "$ROOT/run/"
echo "Data directory: $ROOT/run"

# Without a display the window cannot open: say so, and how to use a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "没有找到图形显示，无法打开 Soravel 的窗口。"
    echo "No graphical display was found, so Soravel's window cannot open."
    echo "To run it on a virtual display (xvfb, installed above):  xvfb-run -a bash scripts/run.sh"
    exit 1
fi
cd "$ROOT/run"
exec "$ROOT/build/soravel"
