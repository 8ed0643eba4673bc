# shellcheck shell=bash
# Sourced by update_abi_baseline.sh, check_abi.sh and check_abi_guard.sh: how the ABI of the
# shared object is read and compared, in one place, so that the baseline and every check read
# it alike.
abi_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# abi_corpus <library> <out-file>: the library's exported functions and variables with their
# types and record layouts, as libabigail's abidw reads them from the debug information. Only
# the exported interfaces: otherwise a function that other modules call is known by their
# declarations alone, and its signature goes unchecked. Types declared outside the public
# headers are left out; so are paths and source locations, which are no part of the ABI.
abi_corpus() {
  abidw --exported-interfaces-only --headers-dir "$abi_dir/../../src/include" \
    --drop-private-types --no-corpus-path --no-comp-dir-path --no-show-locs \
    --type-id-style hash --out-file "$2" "$1"
}

# abi_compare <baseline> <corpus>: abidiff's report; fails on any change to the baseline's
# symbols, types and layouts, passing the additions of the extension nodes (extensions.suppr).
abi_compare() {
  abidiff --suppressions "$abi_dir/extensions.suppr" "$1" "$2"
}
