#!/usr/bin/env bash
# Makes a build tree's packages with cpack (the .deb packages and the .tar.gz), installs the
# .deb packages with apt as a user would (`apt install ./libvardelo*.deb`), builds and runs the
# consumers against the installed files (tests/abi/consumers.sh), and removes the packages
# again, on failure too, so that the machine is left as it was. Needs root (CI runs as root).
set -euo pipefail
build=$(cd "$1" && pwd) consumer=$2 cc=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/abi/consumers.sh
. "$here/consumers.sh"
packages=(libvardelo1 libvardelo-dev)
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    echo "$package is already installed; remove it first (this check installs and removes it)"
    exit 1
  fi
done

rm -f "$build"/libvardelo*.deb "$build"/vardelo-*.tar.gz
(cd "$build" && cpack >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log"; exit 1; }
debs=("$build"/libvardelo*.deb)
[ ${#debs[@]} -eq 2 ] || { echo "expected two .deb packages, got: ${debs[*]}"; exit 1; }
tarball=$(ls "$build"/vardelo-*.tar.gz)
work=$(mktemp -d)
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300 "$@"; }
remove_packages() { apt_get remove --purge "${packages[@]}" >/dev/null 2>&1 || true; rm -rf "$work"; }
trap remove_packages EXIT
tar tzf "$tarball" >"$work/contents"
for file in libvardelo.so.1 pkgconfig/vardelo.pc include/vardelo/version.h; do
  grep -q "/$file\$" "$work/contents" || { echo "$tarball lacks $file"; exit 1; }
done
apt_get install "${debs[@]}" >/dev/null

# Only the system's own search paths: the packages must be found as any Debian package is.
unset CMAKE_PREFIX_PATH LD_LIBRARY_PATH PKG_CONFIG_PATH PKG_CONFIG_LIBDIR PKG_CONFIG_SYSROOT_DIR
static=0
dpkg -L libvardelo-dev | grep -q '/libvardelo\.a$' && static=1
run_consumers "$consumer" "$cc" "$work" "$static"
remove_packages
trap - EXIT
for package in "${packages[@]}"; do
  ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || {
    echo "$package is still installed"; exit 1; }
done
echo "packages: $(cd "$build" && echo libvardelo*.deb) installed, used and removed;" \
  "$(basename "$tarball") holds the installation"
