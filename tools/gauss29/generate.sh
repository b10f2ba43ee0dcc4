#!/bin/sh
# Rewrites vanex/GaussRule29.cpp from tools/gauss29/gauss29.cpp. Run from anywhere.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
${CXX:-g++} -std=gnu++17 -O2 -Wall -Wextra -o "$work/gauss29" "$here/gauss29.cpp" -lquadmath
"$work/gauss29" check > /dev/null
"$work/gauss29" emit "$root/vanex/GaussRule29.cpp"
