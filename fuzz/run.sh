#!/usr/bin/env bash
# Runs one fuzz target for SECONDS over its seed corpus (and the shipped data of its kind), with
# new findings kept in build/fuzz/corpus/TARGET. Exit 0 when nothing broke; a crashing input is
# written to build/fuzz/crash-* and named in the output.
#   fuzz/run.sh BUILD_DIR TARGET SECONDS [extra libFuzzer flags]
set -euo pipefail
build=$1 target=$2 seconds=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
work="$build/corpus/$target"
mkdir -p "$work"
seeds=("$here/corpus/$target")
case $target in
  scene) seeds+=("$here/../data/scenes") ;;
  prefab) seeds+=("$here/../data/prefabs") ;;
  clip) seeds+=("$here/../data/clips") ;;
  scenario) seeds+=("$here/../tests/scenarios") ;;
esac
exec "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$build/" -print_final_stats=1 "$@" "$work" "${seeds[@]}"
