#!/bin/sh
# Rewrites vanex/AirfoilTables.cpp from tools/airfoil_tables/airfoil_tables.cpp.
# Run from the repository root.
set -e
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
c++ -std=c++17 -O2 -Wall -Wextra -o "$dir/airfoil_tables" tools/airfoil_tables/airfoil_tables.cpp
"$dir/airfoil_tables" check
"$dir/airfoil_tables" emit vanex/AirfoilTables.cpp
