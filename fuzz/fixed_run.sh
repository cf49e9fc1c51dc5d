#!/usr/bin/env bash
# One fuzz target as CI runs it, a test of ctest in build-fuzz/fuzz
# (tools/test): every input of the checked-in corpus fuzz/corpus/TARGET and
# of the seeds made from the fixtures, then a fixed number of runs from a
# fixed seed, starting from nothing learnt before. The same code gives the
# same run (all but the same for response and prompt, whose loopback server
# answers on a thread of its own), so a run fails only for a fault in that
# code. Its input is then in WORK-FOLDER/findings/; it goes into
# fuzz/corpus/TARGET/ with the fix, as a finding of tools/fuzz does (see
# there), which explores from random seeds.
#   fixed_run.sh FUZZER TARGET WORK-FOLDER
set -euo pipefail
fuzzer=$1
target=$2
work=$3
cd "$(dirname "$0")/.."
export LC_ALL=C # lengths of the seeds' fields count bytes
source fuzz/seeds.sh

rm -rf "$work"
mkdir -p "$work/learnt" "$work/findings"
make_seeds "$target" "$work/seeds"
kept=()
[ -d "fuzz/corpus/$target" ] && kept=("fuzz/corpus/$target")
echo "fuzz: $target, the corpus and $(fixed_runs "$target") runs from seed $fixed_seed"
# The same run every time: no address randomisation, no rereading of the
# corpus folder on a timer, and no comparison operands for the dictionary
# (among them heap addresses, which differ with the threads' timing).
# shellcheck disable=SC2046
setarch "$(uname -m)" -R "$fuzzer" $(fuzz_options "$target" "$work/findings") \
  -seed="$fixed_seed" -runs="$(fixed_runs "$target")" -reload=0 -use_cmp=0 \
  "$work/learnt" "$work/seeds" "${kept[@]}" 2>"$work/log" || {
  tail -n 60 "$work/log"
  echo "fuzz: $target failed; the input is in $work/findings/ (log: $work/log)"
  exit 1
}
grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)|cov: ' "$work/log" |
  tail -n 4 || true
