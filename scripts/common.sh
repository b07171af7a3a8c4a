# Shared by the scripts: installs the Debian packages the build needs (and
# those a script names besides) and builds the project.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(cmake g++ make pkg-config qt6-base-dev libgl-dev libsqlite3-dev libicu-dev libopencc-dev libtomlplusplus-dev
          libgtest-dev libgmock-dev libbenchmark-dev unicode-data libbz2-dev fonts-noto-cjk qt6-translations-l10n
          xvfb xauth clang-14 clang-format libclang-rt-14-dev librsvg2-bin poppler-utils)
# Making the Debian package and checking it: dpkg-shlibdeps, file (CPack finds
# the binaries with it) and the validators.
PACKAGING_PACKAGES=(dpkg-dev file desktop-file-utils appstream lintian)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures and builds in the folder given first, with the CMake options
# that follow it.
build_in() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" "$@"
    cmake --build "$dir" -j"$(nproc)"
}

build_project() {
    build_in "$ROOT/build" -DCMAKE_BUILD_TYPE=Release "$@"
}
