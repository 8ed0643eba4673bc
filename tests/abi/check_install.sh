#!/usr/bin/env bash
# Installs a build tree as a distribution build does, with DESTDIR into a staging root, under
# the prefix and GNUInstallDirs directories the tree was configured with (a Debian multiarch
# libdir included), checks the layout and vardelo.pc, then builds and runs consumers against
# the staged files (tests/abi/consumers.sh).
set -euo pipefail
build=$1 consumer=$2 cc=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/abi/consumers.sh
. "$here/consumers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
prefix=$(cached CMAKE_INSTALL_PREFIX) static=$(cached VARDELO_BUILD_STATIC)
full() {  # the installed path of a GNUInstallDirs directory, without DESTDIR
  local dir; dir=$(cached "CMAKE_INSTALL_$1")
  case "$dir" in /*) echo "$dir" ;; *) echo "$prefix/$dir" ;; esac
}
libdir=$(full LIBDIR) includedir=$(full INCLUDEDIR)
case "$static" in ON|TRUE|1|YES) static=1 ;; *) static=0 ;; esac

DESTDIR=$stage cmake --install "$build" >/dev/null
test -f "$stage$includedir/vardelo/vardelo.h" && test -f "$stage$includedir/vardelo/version.h" \
  && test -f "$stage$includedir/vardelo/vardelo.hpp"
test -L "$stage$libdir/libvardelo.so" && test -L "$stage$libdir/libvardelo.so.1"
test -f "$stage$libdir/cmake/vardelo/vardeloConfig.cmake"
[ "$static" = 0 ] || test -f "$stage$libdir/libvardelo.a"
pc=$stage$libdir/pkgconfig/vardelo.pc
if grep -q "$stage" "$pc"; then echo "vardelo.pc names the staging root:"; cat "$pc"; exit 1; fi
want="prefix=$prefix"
grep -qx "$want" "$pc" || { echo "vardelo.pc lacks '$want':"; cat "$pc"; exit 1; }

# The staged files are found as a sysroot's are: pkg-config prefixes the staging root to the
# directories vardelo.pc names (system directories included, which it would otherwise drop).
export CMAKE_PREFIX_PATH=$stage$prefix LD_LIBRARY_PATH=$stage$libdir
export PKG_CONFIG_LIBDIR=$stage$libdir/pkgconfig PKG_CONFIG_SYSROOT_DIR=$stage
export PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 PKG_CONFIG_ALLOW_SYSTEM_LIBS=1
version=$(pkg-config --modversion vardelo)
test -f "$stage$libdir/libvardelo.so.$version" || { echo "no libvardelo.so.$version"; exit 1; }
for variable in libdir includedir; do
  got=$(pkg-config --variable=$variable vardelo) want=$stage${!variable}
  [ "$got" = "$want" ] || { echo "vardelo.pc: $variable $got, installed in $want"; exit 1; }
done
run_consumers "$consumer" "$cc" "$work" "$static"
echo "staged install (prefix $prefix, libdir $libdir): layout and vardelo.pc as configured"
