#!/usr/bin/env bash
# Compares the built shared object with the ABI baseline of release 1.0 (libabigail's abidiff):
# a removed or changed 1.0 symbol, a changed type or record layout that a 1.0 symbol reaches,
# fails; symbols of VARDELO_1.1 and later minor nodes are additions and pass. Exit 77 (a
# skipped test) where libabigail is missing (Debian: abigail-tools, which .ci/run installs).
set -euo pipefail
library=$1 baseline=$2
# shellcheck source=tests/abi/abi_corpus.sh
. "$(dirname "$0")/abi_corpus.sh"
command -v abidiff >/dev/null || { echo "abidiff not found (Debian: abigail-tools)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

abi_corpus "$library" "$work/built.abi"
status=0
report=$(abi_compare "$baseline" "$work/built.abi") || status=$?
if [ $status -ne 0 ]; then
  echo "$report"
  echo "abidiff exit status $status: the 1.0 ABI changed (see above). If the change is"
  echo "deliberate (no release has shipped it yet), retake the baseline with"
  echo "tests/abi/update_abi_baseline.sh and say so in CHANGELOG.md."
  exit 1
fi
echo "ABI: every VARDELO_1.0 symbol, type and record layout as in $(basename "$baseline")"
