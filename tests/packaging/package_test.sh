#!/usr/bin/env bash
# The Debian package CPack makes from this build: it holds every file the
# installation promises, Debian's validators accept it, and the program
# extracted from it runs from that tree. It answers --version without a
# display; it makes the reader's data folder with the books and an empty
# personal book; a later start after newer books were installed replaces the
# copies and leaves the personal book and the backup folder byte for byte as
# they were; a data folder it cannot make is named and nothing changes.
# Arguments: the build folder, the source folder, the project's version.
set -euo pipefail

build="$1"
source="$2"
version="$3"
work="$(mktemp -d)"
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# --- the package ---------------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    fail "cpack"
}
deb="$work/cpack/soravel_${version}_amd64.deb"
[ -f "$deb" ] || fail "no package $deb"

contents="$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#')"
expected=(/usr/bin/soravel /usr/bin/soravel-db
          /usr/share/applications/com.example.soravel.desktop
          /usr/share/icons/hicolor/scalable/apps/com.example.soravel.svg
          /usr/share/metainfo/com.example.soravel.metainfo.xml
          /usr/share/man/man1/soravel.1.gz /usr/share/man/man1/soravel-db.1.gz
          /usr/share/doc/soravel/copyright /usr/share/doc/soravel/changelog.gz)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/com.example.soravel.png")
done
# The books as this build made them, the settings file among them.
[ -f "$build/packaging/books/data.edb" ] && [ -f "$build/packaging/books/slxt.ini" ] || fail "the build made no books"
for book in "$build"/packaging/books/*; do
    expected+=("/usr/share/soravel/$(basename "$book")")
done
for file in "${expected[@]}"; do
    grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done

depends="$(dpkg-deb -f "$deb" Depends)"
# libopencc1.1 brings the conversion tables search folds texts with (libopencc-data).
for needed in libqt6widgets6 libopencc1.1 qt6-qpa-plugins fonts-noto-cjk qt6-translations-l10n; do
    grep -q "\b$needed\b" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done

bash "$source/packaging/validate-package.sh" "$deb" || fail "a validator found errors"

# --- the installed program -----------------------------------------------------
root="$work/root"
dpkg-deb -x "$deb" "$root"
books="$root/usr/share/soravel"
for book in "$build"/packaging/books/*; do
    cmp -s "$book" "$books/$(basename "$book")" || fail "the package's $(basename "$book") is not the build's"
done
for size in "${sizes[@]}"; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/com.example.soravel.png" | grep -q "PNG image data, $size x $size," ||
        fail "the ${size}px icon is not ${size}x${size}"
done

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
"${no_display[@]}" "$root/usr/bin/soravel" --version | grep -qF "$version" || fail "soravel --version"
"${no_display[@]}" "$root/usr/bin/soravel" --help | grep -qF -- "--data-dir" || fail "soravel --help"
status=0
"${no_display[@]}" "$root/usr/bin/soravel" --no-such-option 2>"$work/wrong.log" || status=$?
[ "$status" -eq 2 ] && grep -q "Usage" "$work/wrong.log" || fail "an unknown option gave $status: $(cat "$work/wrong.log")"

# A home of its own for the program, started from a folder without books.
mkdir -p "$work/home" "$work/runtime" "$work/elsewhere"
chmod 700 "$work/runtime"
home_env=(HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
          XDG_CACHE_HOME="$work/home/cache" XDG_STATE_HOME="$work/home/state" XDG_RUNTIME_DIR="$work/runtime")
data="$work/home/data/soravel"

# Starts the program and ends it once its main window has opened the general
# book in the data folder: everything a start prepares is done by then.
start_and_end() {
    local opened="$(realpath -m "$data")/data.edb"
    (cd "$work/elsewhere" && exec env "${home_env[@]}" QT_QPA_PLATFORM=offscreen "$root/usr/bin/soravel") \
        >"$work/program.log" 2>&1 &
    program_pid=$!
    for ((tries = 0; tries < 600; tries++)); do
        kill -0 "$program_pid" 2>/dev/null || {
            cat "$work/program.log"
            fail "the program ended by itself"
        }
        for fd in /proc/"$program_pid"/fd/*; do
            if [ "$(readlink -f "$fd" 2>/dev/null)" = "$opened" ]; then
                kill -TERM "$program_pid"
                wait "$program_pid" || true
                program_pid=""
                return 0
            fi
        done
        sleep 0.1
    done
    cat "$work/program.log"
    fail "the program did not open $opened within a minute"
}

# Every installed book has its copy in the data folder, byte for byte.
expect_installed_books() {
    for book in "$books"/*; do
        cmp -s "$book" "$data/$(basename "$book")" || fail "$1: the data folder's $(basename "$book") is not the installed one"
    done
}

start_and_end
expect_installed_books "first start"
[ -f "$data/wdsj.edb" ] && [ -f "$data/wdsj.edt" ] || fail "no personal book in $data"
[ -z "$("$root/usr/bin/soravel-db" dump "$data/wdsj")" ] || fail "the new personal book is not empty"

# The reader's files: the personal book and a backup folder.
mkdir "$data/数据库备份"
cp "$data/wdsj.edb" "$data/wdsj.edt" "$data/数据库备份/"
readers_files() {
    (cd "$data" && find wdsj.edb wdsj.edt 数据库备份 | sort && find wdsj.edb wdsj.edt 数据库备份 -type f -exec sha256sum {} + | sort)
}
before="$(readers_files)"

# Newer books: the test fixtures in place of the installed content.
fixtures=()
for content in "$source"/content/*.toml; do
    fixtures+=("$source/tests/scenarios/fixtures/$(basename "$content")")
done
"$root/usr/bin/soravel-db" build --out "$books" --ini "${fixtures[@]}" >/dev/null
! cmp -s "$books/data.edb" "$data/data.edb" || fail "the newer books are not different"

start_and_end
expect_installed_books "start after an upgrade"
[ "$(readers_files)" = "$before" ] || fail "the reader's files changed"

# A file in place of the data folder.
blocked="$work/blocked"
mkdir -p "$blocked/home"
echo "not a folder" >"$blocked/soravel"
before="$(cd "$blocked" && find . -printf '%p %s %M\n' | sort)"
status=0
(cd "$work/elsewhere" && "${no_display[@]}" HOME="$blocked/home" XDG_DATA_HOME="$blocked" "$root/usr/bin/soravel") \
    >"$work/blocked.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "the program started without its data folder"
grep -qF "无法建立数据文件夹" "$work/blocked.log" && grep -qF "$blocked/soravel" "$work/blocked.log" ||
    fail "no message naming the folder: $(cat "$work/blocked.log")"
[ "$(cd "$blocked" && find . -printf '%p %s %M\n' | sort)" = "$before" ] || fail "the failed start changed $blocked"
[ "$(cat "$blocked/soravel")" = "not a folder" ] || fail "the file in place of the folder changed"

echo "package: ok"
