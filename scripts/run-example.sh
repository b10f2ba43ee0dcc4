#!/usr/bin/env bash
# The main job: the potential-flow analysis of the sample wing (examples/wing), end to
# end. Installs missing dependencies, configures into build/ when needed, builds only
# what the run needs (the models, the analysis module and the host) with all cores, and
# runs the host on the rectangular wing of aspect ratio 6 with its case file: the table
# it prints holds CL, CDi and e (surface "tot" and far-field "ff" values) and the
# stability derivatives.
#
#   scripts/run-example.sh [Name=value ...]    inputs that replace the case file's, e.g.
#                                              Alpha=8 or Tecplot=wing.dat
#
# The analysis directory is build/examples/wing/run (a Tecplot file is written there).
# The host runs OpenBLAS on one thread unless OPENBLAS_NUM_THREADS is set.
# VARN_JOBS sets the number of parallel build jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

jobs=${VARN_JOBS:-$(nproc 2>/dev/null || echo 4)}
if [ ! -f build/CMakeCache.txt ]; then
  # A new tree is generated for Ninja, as scripts/test.sh does.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build --parallel "$jobs" --target analysisHost varnLIPAIM wing_models

example=build/examples/wing
exec "$example/analysisHost" -d "$example/run" "$example/wing.kvm" examples/wing/wing.case "$@"
