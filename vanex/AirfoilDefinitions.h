// The blade generator's airfoil definitions: the circle section, the tabulated S809
// and Clark Y sections, the four-digit NACA section with its rounded trailing edge,
// sections read from a coordinate file, and the thickness distribution and camber line
// of the default section.
//
// Contract:
//  - Coordinates are chord-normalised (leading edge at x = 0, trailing edge near 1) in
//    single precision; naca_te_rounding computes in double on them. Arrays are 1-based
//    views of the caller's storage and must hold the points written (241 for the
//    section builder's curve arrays).
//  - Closed outlines (circle, tables) run from the trailing edge over the upper surface
//    to the leading edge and back over the lower surface; the tables have 199 points,
//    point 100 the leading edge, point 199 repeating point 1. The tables are
//    approximations of the published sections (tools/airfoil_tables).
//  - Messages go to the run time's console, one line each with a leading blank. A
//    section that cannot be made (a NACA number outside 1..9999, an airfoil word that
//    is not a plain file name, a coordinate file that is missing, ends within its first
//    three lines, has a bad value or announces more than 241 or fewer than 0 points)
//    prints its message and throws GeneratorStop (GeneratorStop.h).
#ifndef VANEX_AIRFOILDEFINITIONS_H
#define VANEX_AIRFOILDEFINITIONS_H

#include <string_view>

#include "vanex/SplineToolkit.h"

namespace vanex
{

// Capacity of the section builder's curve arrays, the most points a coordinate file
// may announce.
constexpr int airfoil_file_capacity = 241;

// The circle of diameter 1 centred at (0.5, 0) with k points per half (k >= 2); k
// becomes the outline's count 2k - 1.
void circle_airfoil(Reals x, Reals y, int& k);

// The 199-point tables; n becomes 199. negclark_airfoil is the Clark table mirrored
// (every y negated).
void s809m_airfoil(Reals x, Reals y, int& n);
void clark_airfoil(Reals x, Reals y, int& n);
void negclark_airfoil(Reals x, Reals y, int& n);

// The four-digit NACA section of the given number (1..9999; 12 is 0012) at the
// chordwise stations x(1..n): lower and upper surfaces at stations 2..n, the surfaces
// laid off normal to the camber line with the backward-difference camber angle.
// Station 1 is not written.
void naca_airfoil(int number, Reals xl, Reals yl, Reals xu, Reals yu, int n, ConstReals x);

// Replaces the last five points of both surfaces by a round trailing edge (the circle
// through the last upper point centred where the surfaces' end normals meet) and
// rescales every x so that the rounded trailing edge lies at x = 1.
void naca_te_rounding(Reals xl, Reals yl, Reals xu, Reals yu, int n);

// Reads the coordinate file named by the airfoil type word: the word, cut to 20
// characters and without trailing blanks, must be a plain file name (no directory
// separator, no ".."); the file is "<word>.dat" held in 20 characters, opened read-only.
// Line 1 is a title, line 2 the point count n, line 3 a header; then one point x y per
// line into points 1..n. The end of the file among the point lines ends the reading: n
// stays the announced count and the points not read keep what they held.
void read_airfoil_file(std::string_view type, Reals x, Reals y, int& n);

// Half-thickness y at chordwise parameter u of the default section: cubic sides from
// the ends to the maximum thickness tmax at umax, elliptical end caps of ratios
// le_ratio and te_ratio, the cubics scaled by (1 + multiplier); lethk, tethk and tmax
// are full thicknesses. Bookkeeping per call: at u = 0 state = 10 and u_short = 100; on
// the long side i_long = i and i_short = 0; on the short side i_long = 0 and the first
// point there while state is 10 gives past_max, u_short and i_short = i and sets state
// to 20 (later ones give i_short = 0); in the end caps and beyond both indices are 0.
void thickness_distribution(int i, float u, float& y, float lethk, float tethk, float tmax, float umax,
                            float le_ratio, float te_ratio, float multiplier, float& past_max, float& u_short,
                            int& i_short, int& state, int& i_long);

// Camber and camber slope at u of the default camber line: straight segments of
// lengths q and r at inlet slope sinl and exit slope sext joined by a cubic with
// matching position and slope.
void sect1_camber(float u, float& camber, float& slope, float sinl, float sext, float q, float r);

} // namespace vanex

#endif
