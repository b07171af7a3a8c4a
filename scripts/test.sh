#!/usr/bin/env bash
# Installs what Soravel needs, builds it with its tests and runs them all, the
# Debian package made from that build among them. Then builds everything again
# with AddressSanitizer and UndefinedBehaviorSanitizer, runs the tests there
# and fuzzes the readers of hostile files for a while (FUZZ_SECONDS per
# target, 60 unless set). The search index and the record store run under
# ThreadSanitizer in a build of their own.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PACKAGING_PACKAGES[@]}"
build_project -DSORAVEL_TESTS=ON
cd "$ROOT/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900

# The search index's worker and the record store under ThreadSanitizer; any
# report fails the run.
THREADED="$ROOT/build-tsan"
cmake -S "$ROOT" -B "$THREADED" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DSORAVEL_TESTS=ON -DSORAVEL_THREAD_SANITIZE=ON
cmake --build "$THREADED" -j"$(nproc)" --target soravel_tests
cd "$THREADED"
TSAN_OPTIONS="halt_on_error=1" QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900 \
    -R '^(SearchIndexTest|RecordStore|NotebookHistory)\.'

SANITIZED="$ROOT/build-asan"
build_in "$SANITIZED" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DSORAVEL_TESTS=ON -DSORAVEL_SANITIZE=ON -DSORAVEL_FUZZ=ON
# Every report goes to a file: one from a program that a test starts, whose
# exit status the test may not look at, fails the run as well.
REPORTS="$SANITIZED/sanitizer-reports"
rm -rf "$REPORTS"
mkdir -p "$REPORTS"
export ASAN_OPTIONS="log_path=$REPORTS/asan" UBSAN_OPTIONS="log_path=$REPORTS/ubsan"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp"
failed=0
cd "$SANITIZED"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 3000 || failed=1

# New inputs a run finds stay in build-asan for the next run; a crash is
# written beside them as crash-*.
for target in open_database read_ini content_source other_names; do
    corpus="$SANITIZED/fuzz/$target-corpus"
    log="$SANITIZED/fuzz/$target.log"
    mkdir -p "$corpus"
    if "$SANITIZED/fuzz/fuzz_$target" -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 \
        -artifact_prefix="$SANITIZED/fuzz/$target-" "$corpus" "$ROOT/fuzz/$target" >"$log" 2>&1; then
        echo "fuzz $target: $(grep -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*') runs, nothing found"
    else
        tail -n 40 "$log"
        echo "fuzz $target: FAILED"
        failed=1
    fi
done

if compgen -G "$REPORTS/*" >/dev/null; then
    cat "$REPORTS"/*
    echo "Sanitizer reports: FAILED"
    failed=1
fi
exit "$failed"
