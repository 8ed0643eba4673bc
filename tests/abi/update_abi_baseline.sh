#!/usr/bin/env bash
# (Re)takes the ABI baseline of release 1.0, tests/abi/vardelo-1.0.abi, from a build tree's
# shared object (default: build/, the default preset's tree; it is built first):
#
#     tests/abi/update_abi_baseline.sh [build-dir]
#
# The baseline holds the symbols of node VARDELO_1.0, their types and the layouts of the records
# they reach, as abidw reads them from the debug information (the build needs -g, as
# RelWithDebInfo gives); symbols of later nodes are left out, so that tests/abi/check_abi.sh
# passes additions and fails any change to 1.0. The baseline moves only with a deliberate ABI
# decision: once 1.0 has shipped, only with a new major version (and SONAME).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
baseline=$root/tests/abi/vardelo-1.0.abi
# shellcheck source=tests/abi/abi_corpus.sh
. "$root/tests/abi/abi_corpus.sh"
command -v abidw >/dev/null || { echo "abidw not found (Debian: abigail-tools)"; exit 1; }

cmake --build "$build" --target vardelo
library=$build/libvardelo.so
abi_corpus "$library" "$baseline.tmp"
# Drop the extension nodes' symbols and declarations (abidw keeps them whatever its
# suppressions say): an ELF symbol line and a function or variable declaration naming it.
sed -E -i \
  -e "/<elf-symbol name='[^']*' version='VARDELO_1\.[1-9][0-9]*'/d" \
  -e "/<var-decl [^>]*elf-symbol-id='[^']*@@?VARDELO_1\.[1-9][0-9]*'[^>]*\/>/d" \
  -e "/<function-decl [^>]*elf-symbol-id='[^']*@@?VARDELO_1\.[1-9][0-9]*'/,/<\/function-decl>/d" \
  "$baseline.tmp"
mv "$baseline.tmp" "$baseline"
echo "baseline: $(grep -c '<elf-symbol ' "$baseline") symbols of VARDELO_1.0 from $library" \
  "written to ${baseline#"$root"/}"
