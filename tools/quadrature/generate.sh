#!/bin/sh
# Regenerates the compiled-in quadrature tables of src/Quadrature from the solution files
# in tools/quadrature/rules. Run from anywhere: tools/quadrature/generate.sh
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

${CXX:-g++} -O2 -std=gnu++17 -o "$work/quadgen" "$here/quadgen.cpp" -lquadmath -lpthread

"$work/quadgen" selftest
"$work/quadgen" gauss "$root/src/Quadrature/QuadratureLine_Rules.cpp"
"$work/quadgen" emit "$here/rules" "$root/src/Quadrature/QuadratureVolume_Tetrahedron_Rules.cpp"
"$work/quadgen" emit-tri "$here/rules" "$root/src/Quadrature/QuadratureArea_Triangle_Order30.cpp"
