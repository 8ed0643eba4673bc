#!/usr/bin/env bash
# Installs the built library into a scratch prefix, then builds and runs a small consumer
# against it twice: through find_package(vardelo CONFIG) and through pkg-config.
set -euo pipefail
build=$1 consumer=$2 cc=$3 cxx=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
test -f "$prefix/include/vardelo/vardelo.h"
test -L "$prefix/lib/libvardelo.so" && test -L "$prefix/lib/libvardelo.so.1"
test -f "$prefix/lib/pkgconfig/vardelo.pc"
test -f "$prefix/lib/cmake/vardelo/vardeloConfig.cmake"

cmake -S "$consumer" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$work/cmake-build" >/dev/null
LD_LIBRARY_PATH="$prefix/lib" "$work/cmake-build/consumer"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror "$consumer/consumer.c" -o "$work/pc-consumer" \
  $(pkg-config --cflags --libs vardelo)
LD_LIBRARY_PATH="$prefix/lib" "$work/pc-consumer"
echo "installed tree: find_package and pkg-config consumers ran"
