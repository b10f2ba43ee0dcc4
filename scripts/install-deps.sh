#!/usr/bin/env bash
# Installs, from Debian packages, every library and tool the build and the tests need.
# Idempotent: packages already present are left alone, and the package lists are only
# refreshed when something is missing.
set -euo pipefail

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
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
