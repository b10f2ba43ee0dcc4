#!/usr/bin/env bash
# Installs missing dependencies, configures into build/, builds with all cores and runs
# every test. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"
cd build
ctest --output-on-failure --parallel "$jobs"
