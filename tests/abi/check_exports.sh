#!/usr/bin/env bash
# The dynamic symbol table of the library holds exactly the symbols of src/symbols/*.sym, each
# under the version node VARDELO_1.0; where the catalogue of the finished library's exports is
# at hand, each module's list equals the catalogue's entries for that module.
set -euo pipefail
library=$1 lists=$2 catalogue=${3:-}

expected=$(cat "$lists"/*.sym | grep -E '^[A-Za-z_]' | sort -u)
actual=$(nm -D --defined-only "$library" | awk '$3 != "" {print $3}' | grep -v '^VARDELO_' | sed 's/@.*//' | sort -u)
if [ "$expected" != "$actual" ]; then
  echo "exported symbols differ from src/symbols (< expected, > exported):"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

unversioned=$(objdump -T "$library" | awk '/DF|DO/ && $0 !~ /VARDELO_1\.0/ && $0 !~ /\*UND\*/' || true)
if [ -n "$unversioned" ]; then
  echo "exported symbols outside VARDELO_1.0:"; echo "$unversioned"; exit 1
fi

if [ -n "$catalogue" ] && [ -f "$catalogue" ]; then
  for list in "$lists"/*.sym; do
    module=src/$(basename "$list" .sym)
    want=$(awk -v m="$module" '$1 == m {print $2}' "$catalogue" | sort -u)
    have=$(grep -E '^[A-Za-z_]' "$list" | sort -u)
    if [ "$want" != "$have" ]; then
      echo "$list differs from the catalogue's entries for $module (< catalogue, > list):"
      diff <(echo "$want") <(echo "$have") || true
      exit 1
    fi
  done
fi
echo "exports: $(echo "$actual" | wc -l) symbols, as listed"
