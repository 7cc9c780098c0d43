#!/usr/bin/env bash
# The core's test binary loads neither SDL2 nor libpng; the program loads
# both, which shows that the pattern would see them.
# Usage: bash core_links.sh <core test binary> <drawdown binary>
set -euo pipefail
fail() { echo "links test: $*" >&2; exit 1; }
pattern='libSDL2|libpng'
core=$(ldd "$1")
program=$(ldd "$2")
[ "$(grep -cE "$pattern" <<<"$program")" -eq 2 ] || fail "the program does not load SDL2 and libpng:
$program"
if grep -E "$pattern" <<<"$core"; then fail "$1 loads the libraries above"; fi
echo "links test passed"
