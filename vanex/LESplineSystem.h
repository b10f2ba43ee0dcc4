// The leading-edge B-spline of a blade section: one uniform B-spline from the top
// junction point over a prescribed leading-edge point to the bottom junction point,
// fixed by one square linear system for the x and y of all its control points and
// sampled at points that cluster towards the leading edge; and the smaller system of
// one spline of the leading-edge sting.
//
// Contract:
//  - Single precision: the system is assembled and solved (GAUSS_JORDAN) in floats; the
//    span values, breakpoints and curve samples are computed in double precision from
//    the widened control points and rounded when stored.
//  - Three layouts: (LEdegree, no_LE_segments) = (3, 4), (4, 4) or (4, 5), with
//    ncp = LEdegree + no_LE_segments control points per coordinate. The cubic and the
//    quartic 4-span curves meet the leading-edge point at their middle knot, where the
//    x ratios and the shape parameters p_top, p_bot place the control points beside it;
//    the 5-span curve meets it at the middle of span 3 and its control polygon forms a
//    wedge of opening le_wedge_angle (degrees) there. At both junctions the curve takes
//    the junction point, the slope and the curvature of the surface (quartics also the
//    rate of change of curvature).
//  - Any other pair prints "Error in choosing the bspline degree or number of segments
//    ..." and stops the run (GeneratorStop); a zero pivot prints GAUSS_JORDAN's line,
//    then "LE spline Singular Matrix ...", and stops the run.
//  - No state: every call overwrites all of its result.
#ifndef VANEX_LESPLINESYSTEM_H
#define VANEX_LESPLINESYSTEM_H

#include <vector>

namespace vanex
{

// What one leading-edge spline is built from, in the frame turned to zero camber.
struct LESystemInputs
{
  float p_top = 0, p_bot = 0;  // shape parameters of the two halves
  int LEdegree = 0, no_LE_segments = 0;
  float xtop1 = 0, ytop1 = 0, xbot1 = 0, ybot1 = 0;  // junction points
  // dy/dx, d2y/dx2 and d3y/dx3 of the surfaces at their junction points.
  float slope_le_top = 0, curv_le_top = 0, slope_curv_top = 0;
  float slope_le_bot = 0, curv_le_bot = 0, slope_curv_bot = 0;
  float uLE = 0, vLE = 0;                      // the leading-edge point
  float le_xratio_top = 0, le_xratio_bot = 0;  // 4-span layouts
  float le_wedge_angle = 0, le_leg_factor = 0; // 5-span layout
  float uin_le = 0, tLE = 0;                   // 5-span layout: junction abscissa, thickness
  float pi = 3.1415927f;
  int le_pos = 2;  // 2 le_pos - 1 samples
};

struct LESystemResult
{
  std::vector<float> xcp_le, ycp_le;        // ncp control points
  std::vector<float> x_spl_end, y_spl_end;  // start of span 1, then every span's end
  std::vector<float> x_le_spl, y_le_spl;    // 2 le_pos - 1 samples, top junction first
};

// Builds the spline of `in` into `out`. The samples are taken at u = sin(pi s) / 2 for
// s = k / (2 le_pos - 2) below 1/2 and u = 1 - cos(pi (s - 1/2)) / 2 from there on
// (k = 0 .. 2 le_pos - 2; with le_pos = 1 the one sample is the top junction).
void le_spline_solve(const LESystemInputs& in, LESystemResult& out);

// One spline of the leading-edge sting: a quartic of two spans (six control points per
// coordinate) that starts at the junction point with the surface's slope, curvature and
// rate of change of curvature, has control point 3 between points 2 and 4 in the ratio
// yratio in y and control point 4 at x = (1 - xfrac) (uin_le - uLE), y = yfac vLE, and
// ends at (uLE, vLE) with the slope tan_theta and no second derivative of y.
struct StingSideInputs
{
  float x1 = 0, y1 = 0;                   // junction point
  float slope = 0, curv = 0, rate = 0;    // dy/dx, d2y/dx2, d3y/dx3 there
  float yratio = 0, xfrac = 0, yfac = 0;  // placing control points 3 and 4
  float uin_le = 0, uLE = 0, vLE = 0;
  float tan_theta = 0;
};

// Solves the 12 equations of one sting spline (GAUSS_JORDAN, which prints its own line
// on a zero pivot) and returns its flag; with flag 0, xcp and ycp hold the six control
// points. Neither prints nor stops otherwise.
int sting_spline_system(const StingSideInputs& in, std::vector<float>& xcp, std::vector<float>& ycp);

} // namespace vanex

#endif
