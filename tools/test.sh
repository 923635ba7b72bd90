#!/usr/bin/env bash
# Builds and runs every test: unit and gui offscreen, player and e2e under a virtual X server, with
# the program already running beside them as another session of the same user.
# Pass ctest arguments to narrow the run, e.g. tools/test.sh -L unit
#
# A test that fails is run once more before it counts: a few real-window tests depend on the X
# server's timing on a loaded machine. A fault fails both runs. A test that passed only on its second
# run is listed at the end ("passed on retry: NAME") with the output of its first run, so that a flake
# is seen; the summary after it counts the whole run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# A source file out of the house style fails the run (tools/format.sh formats it).
"$here/tools/format.sh" --check
# A new warning fails the run.
"$here/tools/build.sh" -DTOVAREL_WERROR=ON
cd "$here/build"
jobs=$(nproc)
results=$PWD/Testing/runs
rm -rf "$results"
mkdir -p "$results"

# -noreset: the real-window tests run one at a time, so the server would otherwise reset after each
# of them, and refuses the next test's connection while it does.
run_ctest() {
  xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" ctest --output-on-failure -j"$jobs" "$@"
}

# A program of the same user already running on a display of its own, started as from a bare
# terminal (no runtime folder) with its own home: no test may meet it, take its start or its files.
decoy_home=$(mktemp -d /tmp/tovarel-decoy.XXXXXX)
setsid xvfb-run -a -s "-screen 0 1024x768x24" env -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME \
  -u QT_QPA_PLATFORM HOME="$decoy_home" "$here/build/bin/tovarel" >"$decoy_home/decoy.log" 2>&1 &
decoy=$!
stop_decoy() {
  kill -- -"$decoy" 2>/dev/null || true
  wait "$decoy" 2>/dev/null || true
  rm -rf "$decoy_home"
}
trap stop_decoy EXIT
# Up once it has made its settings folder; the tests' own virtual display is chosen after its one.
for _ in $(seq 120); do
  [[ -d $decoy_home/.config/tovarel ]] && break
  sleep 0.5
done
if [[ ! -d $decoy_home/.config/tovarel ]]; then
  echo "test: the program started beside the tests did not come up:" >&2
  cat "$decoy_home/decoy.log" >&2
  exit 1
fi

started=$(date +%s.%N)
# ctest leaves the list of a former run's failures in place when a run passes.
failed_log=Testing/Temporary/LastTestsFailed.log
rm -f "$failed_log"
status=0
run_ctest --output-junit "$results/first.xml" "$@" || status=$?
if ((status == 0)); then
  exit 0
fi
# No test failed (ctest itself did): there is nothing to run again.
if [[ ! -s $failed_log ]]; then
  exit "$status"
fi
cp "$failed_log" "$results/first-failed.log"

echo
echo "Running the failed tests a second time:"
# ctest writes the list again only when a test fails again: the old date tells that none did.
touch -d @0 "$failed_log"
run_ctest --rerun-failed "$@" || true
if [[ $(stat -c %Y "$failed_log") != 0 ]]; then
  cp "$failed_log" "$results/second-failed.log"
fi
python3 - "$results/first.xml" "$results/first-failed.log" "$results/second-failed.log" "$started" <<'EOF'
# Lists the tests that passed only on their second run with the output of their first, then the
# summary of the whole run in ctest's words; exits 1 when a test failed both runs.
import os
import sys
import time
import xml.etree.ElementTree as ET

junit, first_failed, second_failed, started = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])


def failed_names(path):
    # Lines "NUMBER:NAME"; no file: none failed.
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\n").split(":", 1)[1] for line in f if ":" in line]


try:
    cases = list(ET.parse(junit).getroot().iter("testcase"))
except (OSError, ET.ParseError):
    cases = []
output = {case.get("name"): case.findtext("system-out") or "" for case in cases}

failed_first = failed_names(first_failed)
still_failing = set(failed_names(second_failed))
failed_both = [n for n in failed_first if n in still_failing]
retried = [n for n in failed_first if n not in still_failing]

print()
for name in retried:
    print(f"passed on retry: {name}")
    print("---- output of its first run ----")
    print(output.get(name, "").rstrip() or "(no output)")
    print("----")
if retried:
    print()
    print(f"Tests that passed on retry: {len(retried)}")
    for name in retried:
        print(f"\t{name}")
    print()

total = max(len(cases), len(failed_first))
passed = total - len(failed_both)
percent = passed * 100.0 / total if total else 0.0
if failed_both and percent > 99:
    percent = 99
print(f"{round(percent)}% tests passed, {len(failed_both)} tests failed out of {total}")
print()
print(f"Total Test time (real) = {time.time() - started:7.2f} sec")
if failed_both:
    print()
    print("The following tests FAILED:")
    for name in failed_both:
        print(f"\t{name} (Failed)")
    print("Errors while running CTest")
    sys.exit(1)
EOF
