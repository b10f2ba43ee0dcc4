// The leading edge of a blade section by splines: the spline round the leading edge
// (lespline), whose two shape parameters golden-section searches choose by the least
// turning of the tangent, and the sting (lespline_sting), two fixed quartic splines that
// end at a short blunt tip face; with what they share: the rotation of points, the
// one-sided derivatives of a surface at its junction point, and their files.
//
// Contract:
//  - The section builder hands over n points of the top and of the bottom surface (point
//    1 at the junction where the spline takes over, equally spaced in x, running away
//    from the leading edge), n camber angles (theta(1) is used where one angle is needed)
//    and the camber point (uin_le, cam_le) of the junction. Both routines turn the
//    surfaces by -theta to zero camber, build the leading edge there and turn everything
//    back: the surfaces come back unchanged up to rounding, uin_le comes back turned by
//    -theta(1), and the 2 le_pos - 1 result points run from the top junction over the
//    leading edge to the bottom junction in the unturned frame.
//  - Single precision, except rotate_points (double precision, results rounded) and the
//    B-spline evaluations (UniformBSpline.h). Per-section controls are double arrays
//    over the sections; element js is used, rounded to single precision.
//  - compare_unit is the unit of the builder's comparison file, open for writing: each
//    routine appends the four records of the turned surfaces ("xtop rotated" .. "ybot
//    rotated") and closes it.
//  - Files are created or replaced in the current directory and closed before the
//    routine returns; <sec> is the section number, <case> the case name (its first 32
//    characters without trailing blanks). Records are list-directed.
//  - A surface whose points are not equally spaced in x (to 1e-5) prints "error
//    calculating h in LE spline top..." or "error calculating h in spline LE bot ..."
//    and stops the run (GeneratorStop); so do the spline systems' failures
//    (LESplineSystem.h, and "Sting top spline Singular Matrix ..." or "Sting bot spline
//    Singular Matrix ..." for the sting). Console lines go to the run time's console.
//  - The routines keep nothing from one call to the next; their working values are
//    returned for the caller to keep.
#ifndef VANEX_LESPLINE_H
#define VANEX_LESPLINE_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vanex/LESplineSystem.h"
#include "vanex/SplineToolkit.h"

namespace vanex
{

// x'(i), y'(i) = (x(i), y(i)) turned counter-clockwise about the origin by a(i) radians,
// i = 1 .. count, in double precision. x', y' may be the storage of x, y.
void rotate_points(ConstReals x, ConstReals y, int count, ConstReals a, Reals xr, Reals yr);

// dy/dx, d2y/dx2 and d3y/dx3 at point n - 6 of a curve of n >= 7 points equally spaced in
// x, by one-sided forward differences of seven (six for the curvature) points. Stops the
// run with the top or the bottom spacing message when |h - (x(2) - x(1))| > 1e-5,
// h = (x(n) - x(1)) / (n - 1).
struct JunctionDerivatives
{
  float slope = 0, curvature = 0, rate = 0;
};
JunctionDerivatives junction_derivatives(ConstReals x, ConstReals y, int n, bool top);

// The total turning of the tangent along the top and the bottom half of the polyline of
// the top points 1 .. n, the 2m - 1 spline points (m = le_pos) and the bottom points n ..
// 1: the sum of |change of direction| (atan2, not unwrapped) from the first point to the
// middle spline point, and from the last point back to it.
struct TurningSums
{
  float top = 0, bot = 0;
};
TurningSums le_turning_sums(ConstReals xtop, ConstReals ytop, ConstReals xbot, ConstReals ybot, int n, int m,
                            ConstReals x_le_spl, ConstReals y_le_spl);

// The golden-section searches for p_top and p_bot in the bracket [0, 1, 4] of each half.
// `turning` gives both halves' sums for a trial pair. A half whose sums at 0 and 4 do not
// both reach its sum at 1 prints "Warning, [a,c,b] interval does not bracket a min, look
// in lespline subroutine" and is searched all the same. The top half is searched with
// the bottom parameter at 1, the bottom half with the top parameter at its result; each
// at most 50 passes, until the bracket is narrower than 1e-5 (with its console line).
// Equal sums move the bracket to the right, and the lower point is chosen.
struct GoldenHalf
{
  float a = 0, b = 0, x1 = 0, x2 = 0, f1 = 0, f2 = 0;
  int passes = 0;
  bool bracketed = false;  // the start bracketed a minimum
  bool converged = false;
};
struct GoldenResult
{
  float p_top = 0, p_bot = 0;
  GoldenHalf top, bot;
};
using TurningObjective = std::function<TurningSums(float p_top, float p_bot)>;
GoldenResult le_golden_section(const TurningObjective& turning);

// The per-section controls of the spline round the leading edge.
struct LEControls
{
  ConstDoubles le_v_ratio, le_u_ext, le_xratio_top, le_xratio_bot, le_wedge_angle, le_leg_factor;
};

// The working values of one lespline call.
struct LESplineWork
{
  std::string sec_tag;
  float tLE = 0, dLE = 0, uLE = 0, vLE = 0;
  JunctionDerivatives top, bot;
  GoldenResult search;
  LESystemResult spline;  // the final spline, turned back
};

// The leading edge of section js: uLE = uin_le - dLE and vLE = le_v_ratio dLE, with
// dLE = tLE / 2 (1 + le_u_ext) and tLE the turned junction thickness; the spline of
// LEdegree and no_LE_segments (LESplineSystem.h) with the searched shape parameters.
// Writes "le_CP.<sec>.<case>.txt" and "le_spline.<sec>.<case>.txt", and with
// develop_mode also "le_def.<sec>.<case>.txt" (the surfaces) and
// "le_segments.<sec>.<case>.txt" (the span ends).
LESplineWork lespline(Reals xtop, Reals ytop, Reals xbot, Reals ybot, int n, ConstReals theta, float cam_le,
                      float& uin_le, int le_pos, float pi, Reals x_le_spl, Reals y_le_spl, int js,
                      const LEControls& controls, int LEdegree, int no_LE_segments, std::string_view casename,
                      bool develop_mode, int compare_unit);

// The per-section inputs of the sting.
struct StingData
{
  ConstDoubles le_v_ratio, le_u_ext;
  ConstDoubles sting_yratio_top, sting_yratio_bot;  // y blend of control point 3
  ConstDoubles sting_xfrac_top, sting_xfrac_bot;    // control point 4 in x
  ConstDoubles sting_yfac_top, sting_yfac_bot;      // control point 4 in y
  ConstDoubles sting_tip_offset;                    // the tip face ahead of uLE
  ConstDoubles sting_thk_top, sting_thk_bot;        // tip half-heights, fractions of tLE
};

// The working values of one lespline_sting call (control points and span ends turned
// back, samples in the turned frame).
struct StingWork
{
  std::string sec_tag;
  float tLE = 0, dLE = 0, uLE = 0, vLE_top = 0, vLE_bot = 0;
  JunctionDerivatives top, bot;
  std::vector<float> xcp_top, ycp_top, xcp_bot, ycp_bot;
  std::vector<float> x_spl_end_top, y_spl_end_top, x_spl_end_bot, y_spl_end_bot;
  std::vector<float> x_top, y_top, x_bot, y_bot;  // le_pos - 2 samples each
};

// The three points of the sting's tip face: (uLE - tip_offset, vLE_top cos theta1),
// (uLE - tip_offset, v_mid) and (uLE - tip_offset, vLE_bot cos theta1), turned by
// -(theta1 + sang) and then by +theta1 about the origin (rotate_points).
struct TipFace
{
  float x[3], y[3];
};
TipFace sting_tip_face(float uLE, float tip_offset, float vLE_top, float v_mid, float vLE_bot, float theta1,
                       float sang);

// The sting of section js: two quartic 2-span splines (LEdegree must be 4, else the run
// stops with the degree message of LESplineSystem.h) from the junctions to (uLE, vLE_top)
// and (uLE, vLE_bot), and a tip face of three points at uLE - sting_tip_offset, turned by
// -(theta(1) + sang) about the origin in the zero-camber frame. Writes
// "lesting_CP_top.<sec>.<case>.txt", "lesting_CP_bot.<sec>.<case>.txt" and
// "le_sting.<sec>.<case>.txt"; when run_mode is "dev" up to trailing blanks also
// "le_def_sting.<sec>.<case>.txt" and "le_sting_segments.<sec>.<case>.txt".
// The splines end with the slope tan(theta(1)) in the frame of zero camber, while
// their y is fixed by the other conditions: at theta(1) = 0 the system is singular and
// the run stops with the singular-matrix message; near 0 the tip ends of the control
// polygons reach far ahead of the leading edge (x' grows as 1 / tan(theta(1))).
StingWork lespline_sting(Reals xtop, Reals ytop, Reals xbot, Reals ybot, int n, ConstReals theta, float cam_le,
                         float& uin_le, int le_pos, Reals x_le_spl_sting, Reals y_le_spl_sting, int js,
                         const StingData& data, float sang, int LEdegree, std::string_view casename,
                         std::string_view run_mode, int compare_unit);

} // namespace vanex

#endif
