#!/usr/bin/env bash
# The kill campaign: every writing action of the notebook (undo, redo, import
# and copy included) in the real program, killed with SIGKILL at random
# moments, KILLS times each (70 unless set: over 1,000 kills in all). Every
# time the personal database must open with the integrity check passing and
# exactly the records from before or after the action. The test command runs
# the same test with 3 kills each.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_project -DSORAVEL_TESTS=ON
cd "$ROOT/build"
SORAVEL_KILLS="${KILLS:-70}" QT_QPA_PLATFORM=offscreen ./tests/soravel_tests \
    --gtest_filter='CrashSafety.EveryWritingActionKilledLeavesTheRecordsFromBeforeOrAfter'
