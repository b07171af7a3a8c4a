#!/usr/bin/env bash
# The kill campaign: every writing action of the notebook (undo, redo, import,
# copy and 清空 included) and 数据备份, 数据恢复 and 从自动备份恢复 in the real
# program, killed with SIGKILL at random moments, KILLS times each (70 unless
# set: over 1,000 kills in all); the backups and restores also just before each
# sync, rename and removal of a file in turn. Every time the personal database
# must open with the integrity check passing and exactly the records from
# before or after the action, and every backup the program lists must pass the
# check too. The test command runs the same tests with 3 random kills each.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_project -DSORAVEL_TESTS=ON
cd "$ROOT/build"
SORAVEL_KILLS="${KILLS:-70}" QT_QPA_PLATFORM=offscreen ./tests/soravel_tests \
    --gtest_filter='CrashSafety.EveryWritingActionKilledLeavesTheRecordsFromBeforeOrAfter:CrashSafety.BackupsAndRestoresKilledLeaveWholeBooksAndWholeBackups'
