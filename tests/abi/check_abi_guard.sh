#!/usr/bin/env bash
# The ABI guard itself: check_abi.sh must fail when a 1.0 record's layout changes or a 1.0
# symbol disappears (here made by editing copies of the baseline), so that its extension
# suppressions can never hide a change to release 1.0.
set -euo pipefail
baseline=$1 headers=$2 generated=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v abidiff >/dev/null || { echo "abidiff not found (Debian: abigail-tools)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A 1.0 record's member moves by a byte; vector_new's symbol is removed.
sed -E "0,/layout-offset-in-bits='32'/s//layout-offset-in-bits='40'/" "$baseline" >"$work/layout.abi"
sed -E "/<elf-symbol name='vector_new' /d" "$baseline" >"$work/removed.abi"
for changed in layout removed; do
  cmp -s "$baseline" "$work/$changed.abi" && { echo "could not make the $changed change"; exit 1; }
  if bash "$here/check_abi.sh" "$work/$changed.abi" "$baseline" "$headers" "$generated" \
      >"$work/out" 2>&1; then
    echo "the ABI guard passed a $changed change:"; cat "$work/out"; exit 1
  fi
done
echo "ABI guard: a changed record layout and a removed 1.0 symbol both fail"
