#!/usr/bin/env bash
# Runs Debian's validators on a built package: desktop-file-validate on its
# desktop file and appstreamcli on its metainfo, as installed, and lintian on
# the package. Fails on any error; warnings and hints are printed.
set -euo pipefail

deb="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

echo "desktop-file-validate:"
desktop-file-validate "$root"/usr/share/applications/*.desktop
echo "appstreamcli validate --no-net:"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
echo "lintian:"
lintian --fail-on error "$deb"
echo "validators: no errors"
