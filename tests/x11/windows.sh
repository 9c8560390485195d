#!/bin/bash
# Window tests of a test program run under a real X server with a window manager that frames
# and places the windows (where placement and centring depend on it): the tests named by the
# filter, each in a process of its own as CTest runs them. Exits 77 (skipped) when Xvfb,
# openbox or xdotool is missing.
# usage: windows.sh TEST_PROGRAM GTEST_FILTER
set -u
program=$1
filter=$2
source "$(dirname "$0")/xsession.sh"

tests=$("$program" --gtest_list_tests --gtest_filter="$filter" | awk '/^[^ ]/{suite=$1} /^  /{print suite $1}')
[ -n "$tests" ] || { echo "no test matches $filter"; exit 1; }
status=0
for t in $tests; do
  "$program" --gtest_filter="$t" >"$work/run.log" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then
    status=1
    echo "FAILED: $t"
    grep -v "^This plugin" "$work/run.log" | grep -v "^QStandardPaths" | head -200
  elif grep -q "\[  SKIPPED \]" "$work/run.log"; then
    echo "skipped: $t"
  else
    echo "passed: $t"
  fi
done
exit $status
