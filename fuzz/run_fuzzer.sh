#!/bin/sh
# run_fuzzer.sh FUZZER CORPUS WORK [libFuzzer flags...]
# Runs FUZZER over the committed CORPUS. What it finds goes to WORK, which is
# emptied first, so a run never sees inputs of an earlier one and never
# writes into the committed corpus; a crashing input is kept as WORK/crash-*.
set -e
fuzzer=$1 corpus=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work/found"
exec "$fuzzer" -artifact_prefix="$work/" "$@" "$work/found" "$corpus"
