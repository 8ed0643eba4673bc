#!/usr/bin/env bash
# The ABI guard itself: the built library's ABI, read as check_abi.sh reads it, must match the
# baseline, and must fail the comparison once a 1.0 record's layout changes, a 1.0 symbol
# disappears or a 1.0 function's parameter changes type (made here by editing that ABI), so
# that neither the extension suppressions nor the reading options can hide a change to 1.0.
set -euo pipefail
library=$1 baseline=$2
# shellcheck source=tests/abi/abi_corpus.sh
. "$(dirname "$0")/abi_corpus.sh"
command -v abidiff >/dev/null || { echo "abidiff not found (Debian: abigail-tools)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

abi_corpus "$library" "$work/built.abi"
abi_compare "$baseline" "$work/built.abi" >/dev/null
# The pair record's second member moves by a byte; vector_new's symbol is removed;
# vector_get_key_at's handle parameter takes the type of its index (a function that other
# modules call, which abidw reads only with --exported-interfaces-only).
sed -E "/<class-decl name='_pair_t'/,/<\/class-decl>/s/layout-offset-in-bits='64'/layout-offset-in-bits='72'/" \
  "$work/built.abi" >"$work/layout.abi"
sed -E "/<elf-symbol name='vector_new' /d" "$work/built.abi" >"$work/removed.abi"
index=$(sed -n "/<function-decl name='vector_get_key_at'/,/<\/function-decl>/p" "$work/built.abi" |
  grep -o "<parameter type-id='[^']*'" | sed -n 2p)
awk -v index_type="$index" '
  /<function-decl name=.vector_get_key_at./ { inside = 1 }
  inside && !done && /<parameter / { sub(/<parameter type-id=\047[^\047]*\047/, index_type); done = 1 }
  /<\/function-decl>/ { inside = 0 }
  { print }' "$work/built.abi" >"$work/signature.abi"
for changed in layout removed signature; do
  cmp -s "$work/built.abi" "$work/$changed.abi" && { echo "could not make the $changed change"; exit 1; }
  if abi_compare "$baseline" "$work/$changed.abi" >"$work/out" 2>&1; then
    echo "the ABI guard passed a $changed change:"; cat "$work/out"; exit 1
  fi
done
echo "ABI guard: a changed record layout, a removed 1.0 symbol and a changed signature fail"
