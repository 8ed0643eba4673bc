#!/usr/bin/env bash
# Checks the reference manual of a build tree:
# - every generated man page renders under groff with all warnings on (`groff -man -ww -z`),
#   and any warning fails the check;
# - every C sample of the pages (each fenced ```c block of docs/*.md) compiles against the
#   build's headers and links against its libvardelo. A sample with a main() is a program; any
#   other is tried as the body of a main(), then as declarations beside an empty one.
#
# Usage: docs/check_manual.sh BUILD_DIR, after `cmake --build BUILD_DIR --target vardelo docs`.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
docs=$(cd "$(dirname "$0")" && pwd)
cc=${CC:-cc}
failed=0

# ----- man pages ---------------------------------------------------------------------------
man=$build/docs/man
[ -d "$man/man3" ] || { echo "no man pages under $man (build the docs target first)"; exit 1; }
pages=0
for page in "$man"/man3/*.3; do
  pages=$((pages + 1))
  # From the man directory, so that the `.so man3/...` link pages resolve.
  warnings=$(cd "$man" && groff -man -ww -z "man3/${page##*/}" 2>&1 || true)
  if [ -n "$warnings" ]; then
    echo "man page ${page##*/}:"
    echo "$warnings"
    failed=$((failed + 1))
  fi
done

# ----- C samples ---------------------------------------------------------------------------
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
library=$(ls "$build"/libvardelo.so 2>/dev/null || true)
[ -n "$library" ] || { echo "no libvardelo.so in $build (build the vardelo target first)"; exit 1; }
flags=(-std=c99 -Wall -Wextra -Werror -Wno-unused-variable -Wno-unused-but-set-variable
       -Wno-unused-function -Wno-unused-parameter -I"$build/include" -I"$build/generated")
link=(-L"$build" -lvardelo -Wl,-rpath,"$build")
prelude='#include <float.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vardelo/vardelo.h>'

samples=0
for md in "$docs"/*.md; do
  # Each fenced ```c block to its own file: <page>.<n>.c
  awk -v out="$work/$(basename "$md" .md)" '
    /^```c[[:space:]]*$/ { n++; inside = 1; file = out "." n ".c"; printf "" > file; next }
    inside && /^```/ { inside = 0; close(file); next }
    inside { print >> file }
  ' "$md"
done
for sample in "$work"/*.c; do
  [ -e "$sample" ] || continue
  samples=$((samples + 1))
  name=${sample##*/}
  log=$work/$name.log
  if grep -q 'main *(' "$sample"; then
    "$cc" "${flags[@]}" "$sample" -o "$work/a.out" "${link[@]}" 2>"$log" && continue
  else
    { echo "$prelude"; echo 'int main(void) {'; cat "$sample"; echo 'return 0;'; echo '}'; } \
      >"$work/body.c"
    { echo "$prelude"; cat "$sample"; echo 'int main(void) { return 0; }'; } >"$work/top.c"
    "$cc" "${flags[@]}" "$work/body.c" -o "$work/a.out" "${link[@]}" 2>"$log" && continue
    "$cc" "${flags[@]}" "$work/top.c" -o "$work/a.out" "${link[@]}" 2>>"$log" && continue
  fi
  block=${name#*.}
  echo "C sample ${block%.c} of docs/${name%%.*}.md does not build:"
  sed 's/^/  /' "$sample"
  cat "$log"
  failed=$((failed + 1))
done

echo "manual: $pages man pages rendered, $samples C samples built, $failed failed"
[ "$failed" -eq 0 ]
