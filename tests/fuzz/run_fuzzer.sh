#!/usr/bin/env bash
# Runs one fuzz harness for FERROLAN_FUZZ_SECONDS (15 by default) from its
# seed corpus. New inputs go to a scratch corpus that is thrown away; a
# finding is kept in the findings folder and fails the run.
#   run_fuzzer.sh HARNESS SEED_CORPUS PLUGIN_FOLDER FINDINGS_FOLDER
set -euo pipefail
harness=$1 seeds=$2 plugin=$3 findings=$4
seconds=${FERROLAN_FUZZ_SECONDS:-15}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"
extra=()
[ -d "$seeds" ] || { echo "run_fuzzer.sh: no seed corpus $seeds" >&2; exit 2; }
# The GOST table harness also starts from the tables the build made.
[ "$(basename "$harness")" = fuzz_gost_table ] && [ -d "$plugin/Sys" ] && extra+=("$plugin/Sys")
# -timeout: an input that takes longer than that is a hang, and a finding
# (a kernel build of a damaged section may take seconds under the sanitizers).
"$harness" "$scratch" "$seeds" "${extra[@]}" \
  -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -max_len=65536 \
  -artifact_prefix="$findings/" -print_final_stats=1
