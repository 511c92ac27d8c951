#!/usr/bin/env bash
# The test command's report, tried on a made-up ctest log: each failed test's
# name and verdict reach the screen whole, however long ctest pads its status
# lines, and the closing line counts skipped tests apart from passed ones.
# Usage: test_report.sh <source folder>
set -uo pipefail
script=$1/scripts/test
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
fail() {
    echo "FAIL: $*"
    faults=$((faults + 1))
}

# The test command runs everything when it is not sourced: never try that here.
grep -q 'BASH_SOURCE' "$script" || {
    echo "FAIL: $script cannot be sourced for its reporting alone"
    exit 1
}
# shellcheck source=/dev/null
source "$script"

# A name as long as a table row's of old, printing its parameter's bytes.
long="Cases/Table.Row/$(printf 'Long%.0s' $(seq 1 90))"
names=("$long" "Fails.Plainly" "Crashes.Hard" "Hangs.Forever" "Skips.Always" "Passes.Fine")
verdicts=("***Failed  " "***Failed  " "***Exception: SegFault" "***Timeout " "***Skipped " "  Passed  ")
width=$((${#long} + 4))
log=$work/test.log
{
    echo "Test project /somewhere/build"
    for i in "${!names[@]}"; do
        n=$((i + 1))
        dots=$(printf '%*s' $((width - ${#names[$i]})) '' | tr ' ' '.')
        echo "    Start $n: ${names[$i]}"
        echo "$n/6 Test #$n: ${names[$i]} $dots${verdicts[$i]}  0.12 sec"
        case $i in 0 | 1) echo "Expected: 1"; echo "Which is: 2" ;; esac
    done
    echo
    echo "33% tests passed, 4 tests failed out of 6"
    echo
    echo "Total Test time (real) =   1.07 sec"
    echo
    echo "The following tests did not run:"
    printf '\t  5 - Skips.Always (Skipped)\n'
    echo
    echo "The following tests FAILED:"
    printf '\t  1 - %s (Failed)\n' "$long"
    printf '\t  2 - Fails.Plainly (Failed)\n'
    printf '\t  3 - Crashes.Hard (SEGFAULT)\n'
    printf '\t  4 - Hangs.Forever (Timeout)\n'
    echo "Errors while running CTest"
} >"$log"

screen=$work/screen
{
    failures "$log"
    failed_list "$log"
} >"$screen"

# Each failure's status line, and its line in ctest's list, carry the name
# and the verdict on one line.
for pair in "$long|***Failed" "Fails.Plainly|***Failed" "Crashes.Hard|***Exception: SegFault" \
    "Hangs.Forever|***Timeout" "$long|(Failed)" "Crashes.Hard|(SEGFAULT)" \
    "Hangs.Forever|(Timeout)"; do
    name=${pair%%|*}
    verdict=${pair#*|}
    grep -F -- "$name" "$screen" | grep -qF -- "$verdict" ||
        fail "no line shows ${name:0:40} with $verdict"
done
grep -q 'Expected: 1' "$screen" || fail "a failure's output is not shown"
grep -qE 'Skips.Always|Passes.Fine' "$screen" && fail "a test that did not fail is shown"

counts=$(tally "$log")
[ "$counts" = "1 4 1" ] || fail "counts '$counts', not '1 4 1' (passed failed skipped)"
line=$(summary 1 4 1)
grep -qxE '[0-9]+ passed, [0-9]+ failed(, [0-9]+ skipped)?' <<<"$line" ||
    fail "closing line '$line' is not of the form CI reads"
[ "$line" = "1 passed, 4 failed, 1 skipped" ] || fail "closing line '$line'"

# A log that ctest did not finish has no counts: the caller counts a failure.
head -n 8 "$log" >"$work/cut.log"
[ -z "$(tally "$work/cut.log")" ] || fail "counts taken from an unfinished log"

[ "$faults" -eq 0 ] && echo "the report shows every failure whole and counts skipped tests apart"
exit $((faults > 0))
