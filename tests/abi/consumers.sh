# shellcheck shell=bash
# Sourced by check_install.sh and check_packages.sh: builds and runs the consumer of
# tests/abi/consumer against an installed vardelo, the way its users would, with the search
# paths the caller has exported (CMAKE_PREFIX_PATH, PKG_CONFIG_*, LD_LIBRARY_PATH):
# - with find_package(vardelo) and with pkg-config, against the shared object;
# - where the static archive is installed, against it too, both ways; the program must then
#   not need libvardelo.so, and a shared object that links the archive must not re-export it.
# Every -I and -L directory that pkg-config gives must hold the headers and the library.

check_pkg_config_paths() {
  local flag
  for flag in $(pkg-config --cflags-only-I vardelo); do
    test -f "${flag#-I}/vardelo/vardelo.h" || { echo "pkg-config: no headers in ${flag#-I}"; return 1; }
  done
  for flag in $(pkg-config --libs-only-L vardelo); do
    test -e "${flag#-L}/libvardelo.so" || { echo "pkg-config: no library in ${flag#-L}"; return 1; }
  done
}

needs_libvardelo() { readelf -d "$1" | grep -q 'NEEDED.*libvardelo'; }

run_consumers() {  # run_consumers <consumer-dir> <c-compiler> <scratch-dir> <static: 0|1>
  local consumer=$1 cc=$2 work=$3 static=$4 version
  cmake -S "$consumer" -B "$work/cmake-shared" -DCMAKE_C_COMPILER="$cc" >/dev/null
  cmake --build "$work/cmake-shared" >/dev/null
  "$work/cmake-shared/consumer"
  if [ -x "$work/cmake-shared/cpp_consumer" ]; then "$work/cmake-shared/cpp_consumer"; fi
  if command -v c++ >/dev/null; then
    # shellcheck disable=SC2046
    c++ -std=c++20 -Wall -Wextra -Werror "$consumer/consumer.cpp" -o "$work/pc-cpp" \
      $(pkg-config --cflags --libs vardelo)
    "$work/pc-cpp"
  fi

  check_pkg_config_paths
  version=$(pkg-config --modversion vardelo)
  # shellcheck disable=SC2046
  "$cc" -std=c99 -Wall -Wextra -Werror -DPACKAGE_VERSION="\"$version\"" \
    "$consumer/consumer.c" -o "$work/pc-shared" $(pkg-config --cflags --libs vardelo)
  "$work/pc-shared"
  needs_libvardelo "$work/pc-shared" || { echo "pkg-config consumer not linked to libvardelo.so"; return 1; }
  [ "$static" = 1 ] || return 0

  cmake -S "$consumer" -B "$work/cmake-static" -DCMAKE_C_COMPILER="$cc" -DCONSUMER_STATIC=ON \
    >/dev/null
  cmake --build "$work/cmake-static" >/dev/null
  "$work/cmake-static/consumer"
  ! needs_libvardelo "$work/cmake-static/consumer" || { echo "static consumer needs libvardelo.so"; return 1; }

  # shellcheck disable=SC2046
  "$cc" -std=c99 -Wall -Wextra -Werror -DPACKAGE_VERSION="\"$version\"" \
    "$consumer/consumer.c" -o "$work/pc-static" $(pkg-config --cflags vardelo) \
    -Wl,-Bstatic $(pkg-config --libs --static vardelo) -Wl,-Bdynamic
  "$work/pc-static"
  ! needs_libvardelo "$work/pc-static" || { echo "pkg-config static consumer needs libvardelo.so"; return 1; }

  cat >"$work/plugin.c" <<'PLUGIN'
#include <vardelo/vector.h>
int plugin_size(void) {
    vector_t v = vector_new(1);
    int32_t n = vector_get_size(v);
    vector_delete(v);
    return n;
}
PLUGIN
  # shellcheck disable=SC2046
  "$cc" -shared -fPIC "$work/plugin.c" -o "$work/libplugin.so" $(pkg-config --cflags vardelo) \
    -Wl,-Bstatic $(pkg-config --libs --static vardelo) -Wl,-Bdynamic
  if nm -D --defined-only "$work/libplugin.so" | grep -qw vector_new; then
    echo "a shared object linking libvardelo.a re-exports vardelo's symbols"; return 1
  fi
  echo "consumers: find_package and pkg-config, shared and static, ran"
}
