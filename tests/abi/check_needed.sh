#!/usr/bin/env bash
# The shared object is libvardelo.so.1 and needs only the C library (and libm): never the C++
# runtime or libgcc_s. A sanitizer build links the sanitizer runtimes, so only the SONAME is
# checked there.
set -euo pipefail
library=$1 sanitized=${2:-0}
dynamic=$(readelf -d "$library")
soname=$(echo "$dynamic" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
if [ "$soname" != "libvardelo.so.1" ]; then echo "SONAME is '$soname'"; exit 1; fi
needed=$(echo "$dynamic" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "NEEDED: $(echo $needed)"
[ "$sanitized" = "1" ] && exit 0
for lib in $needed; do
  case "$lib" in
    libc.so.*|libm.so.*) ;;
    *) echo "unexpected dependency: $lib"; exit 1 ;;
  esac
done
