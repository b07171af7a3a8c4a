#!/usr/bin/env bash
# Installs what the build and the packaging need, builds Soravel and makes the
# Debian package dist/soravel_<version>_amd64.deb with CPack, then checks it
# with desktop-file-validate, appstreamcli and lintian.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PACKAGING_PACKAGES[@]}"
build_project -DSORAVEL_TESTS=OFF
rm -rf "$ROOT/build/cpack"
(cd "$ROOT/build" && cpack -B "$ROOT/build/cpack")
mkdir -p "$ROOT/dist"
deb="$(find "$ROOT/build/cpack" -maxdepth 1 -name 'soravel_*.deb')"
cp "$deb" "$ROOT/dist/"
deb="$ROOT/dist/$(basename "$deb")"
bash "$ROOT/packaging/validate-package.sh" "$deb"
echo "Package: $deb"
echo "Install it with:  sudo apt install $deb"
