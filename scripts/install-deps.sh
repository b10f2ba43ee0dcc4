#!/usr/bin/env bash
# Installs, from Debian packages, every library and tool the build and the tests need.
# Idempotent: packages already present are left alone, and the package lists are only
# refreshed when something is missing.
#
# The package names are Debian 12's (bookworm); on another system this script says so and
# stops, and cmake's configure step names each library it does not find. Installing needs
# root, or sudo for another user.
set -euo pipefail

if ! command -v dpkg-query > /dev/null 2>&1 || ! command -v apt-get > /dev/null 2>&1; then
  echo "install-deps: this system has no dpkg-query and apt-get: the build is made for" \
    "Debian 12 (bookworm). Install the libraries that scripts/install-deps.sh lists (by their" \
    "Debian names) with this system's own tools, then run cmake." >&2
  exit 1
fi
if [ -r /etc/os-release ]; then
  os_id=$(. /etc/os-release && echo "${ID:-}")
  os_version=$(. /etc/os-release && echo "${VERSION_ID:-}")
  if [ "$os_id" != debian ] || [ "$os_version" != 12 ]; then
    echo "install-deps: warning: this is ${os_id:-an unknown system} ${os_version}, not Debian 12" \
      "(bookworm), whose package names and versions (Python 3.11, libtet1.5-dev) the build" \
      "expects; a package that this release lacks stops the install." >&2
  fi
fi

packages=(
  # build tools (g++ brings the sanitizer run-times: libasan, liblsan, libubsan, libtsan)
  cmake g++ make ninja-build ccache pkg-config
  # tests (python3-meshio: the independent Tecplot reader of the writer tests)
  googletest libgtest-dev libgmock-dev python3-meshio
  # Boost: Python bindings (boost_python311), property tree (header-only), filesystem, system
  libboost-python-dev libboost-filesystem-dev libboost-system-dev libboost-dev
  python3-dev
  # linear algebra: PETSc (MPI build, used sequentially), OpenBLAS, LAPACK, METIS (the
  # nested-dissection ordering of the direct factorisation)
  petsc-dev libpetsc-real-dev libopenblas-dev liblapack-dev libmetis-dev
  # meshing, units, web server, compression
  libtet1.5-dev libudunits2-dev libwebsockets-dev zlib1g-dev
  # geometry: OpenCASCADE and CGAL
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libocct-data-exchange-dev libtbb-dev libcgal-dev
  # the browser that the web viewer's page test runs headless
  chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all dependencies present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null 2>&1; then
    echo "install-deps: installing needs root: run this as root, or install sudo," \
      "or install the packages above as root first" >&2
    exit 1
  fi
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
