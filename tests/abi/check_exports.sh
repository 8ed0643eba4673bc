#!/usr/bin/env bash
# The dynamic symbol table of the library holds exactly the symbols of src/symbols/*.sym, each
# under the version node of the release it first appeared in: a plain line of a list is a 1.0
# symbol (node VARDELO_1.0), a line "name 1.N" an extension (node VARDELO_1.N, which depends on
# the node of the release before it). Where the catalogue of the 1.0 exports is at hand, each module's 1.0 symbols
# equal the catalogue's entries for that module.
set -euo pipefail
library=$1 lists=$2 catalogue=${3:-}

symbols_of() {  # symbols_of <version> <files...>: the names a list marks with that version
  local version=$1; shift
  if [ "$version" = 1.0 ]; then
    cat "$@" | grep -E '^[A-Za-z_][A-Za-z0-9_]*$' | sort -u || true
  else
    cat "$@" | grep -E "^[A-Za-z_][A-Za-z0-9_]* ${version//./\\.}\$" | awk '{print $1}' | sort -u || true
  fi
}

# name version pairs of the defined dynamic symbols, the version nodes themselves left out
exported=$(objdump -T "$library" | awk '$0 !~ /\*UND\*/ && NF >= 7 && $(NF-1) ~ /VARDELO_|Base/ {
  v = $(NF-1); gsub(/[()]/, "", v); if ($NF != v) print $NF, v }' | sort -u)

status=0
releases="1.0 1.1 1.2"
for version in $releases; do
  expected=$(symbols_of "$version" "$lists"/*.sym)
  actual=$(echo "$exported" | awk -v v="VARDELO_$version" '$2 == v {print $1}' | sort -u)
  if [ "$expected" != "$actual" ]; then
    echo "symbols of VARDELO_$version differ from src/symbols (< listed, > exported):"
    diff <(echo "$expected") <(echo "$actual") || true
    status=1
  fi
done
stray=$(echo "$exported" | awk '$2 !~ /^VARDELO_1\.[012]$/' || true)
if [ -n "$stray" ]; then
  echo "exported symbols outside VARDELO_1.0, VARDELO_1.1 and VARDELO_1.2:"; echo "$stray"; status=1
fi
[ $status -eq 0 ] || exit 1

previous=1.0
for version in 1.1 1.2; do
  if objdump -p "$library" | grep -q "VARDELO_${version//./\\.}\$"; then
    objdump -p "$library" | grep -A1 "VARDELO_${version//./\\.}\$" | grep -q "VARDELO_${previous//./\\.}" || {
      echo "VARDELO_$version does not depend on VARDELO_$previous"; exit 1; }
    previous=$version
  fi
done

if [ -n "$catalogue" ] && [ -f "$catalogue" ]; then
  for list in "$lists"/*.sym; do
    module=src/$(basename "$list" .sym)
    want=$(awk -v m="$module" '$1 == m {print $2}' "$catalogue" | sort -u)
    have=$(symbols_of 1.0 "$list")
    if [ "$want" != "$have" ]; then
      echo "$list differs from the catalogue's entries for $module (< catalogue, > list):"
      diff <(echo "$want") <(echo "$have") || true
      exit 1
    fi
  done
fi
echo "exports: $(symbols_of 1.0 "$lists"/*.sym | wc -l) symbols in VARDELO_1.0," \
  "$(symbols_of 1.1 "$lists"/*.sym | grep -c . || true) in VARDELO_1.1," \
  "$(symbols_of 1.2 "$lists"/*.sym | grep -c . || true) in VARDELO_1.2, as listed"
