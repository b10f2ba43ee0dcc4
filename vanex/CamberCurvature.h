// The camber line of a section from curvature control points, and the evaluators of the
// section builder's finite-difference refinement near the leading edge: camber and
// slope from a curvature polygon and its boundary values, the half thickness from the
// top and bottom thickness curves, and the camber, thickness and surfaces at a few
// closely spaced chordwise points.
//
// Contract:
//  - The curvature polygon (X chord fractions, K curvatures; n values each, end points
//    included) is one uniform cubic B-spline of n - 3 spans; its dy'/dx = -kappa. The
//    boundary arrays bnd, slope and camber values are 0-based (0 .. n - 3).
//  - Section values (control values, angles in radians, chordwise points, boundary
//    arrays) are single precision; the span routines, the scaling factor and the point
//    table are double precision. Arrays are checked views of the caller's storage.
//  - camber_scaling prints its lines on the run time's console; when both scaling
//    factors are complex it prints its message and throws GeneratorStop (status 1). A
//    span inversion that does not converge stops the run (BSplineSolvers.h).
//  - The other routines print nothing and keep no state.
#ifndef VANEX_CAMBERCURVATURE_H
#define VANEX_CAMBERCURVATURE_H

#include <vector>

#include "vanex/SectionPointTable.h"
#include "vanex/SplineToolkit.h"
#include "vanex/UniformBSpline.h"

namespace vanex
{

using Reals0 = Array0<float>;
using ConstReals0 = Array0<const float>;

// The camber line of the curvature polygon scaled by the factor G that makes it turn
// through the section's camber angle (mode 0: beta_out - beta_in; mode 1: beta_out),
// relative to its chord line. Fills bnd (span ends, the last exactly 1), slope_b and
// camber_b (scaled values there), stagger (mode 0: beta_in - atan of the slope at
// point 1; mode 1: beta_in), chord_out = length / |cos(stagger)|, and u, camber,
// camber_slope, camber_curvature of table(k) for every x(k) in [0, 1]; a point on an
// inner boundary takes the following span's values, a point outside [0, 1] is left.
void camber_scaling(ConstReals X, ConstReals K, int n, ConstReals x, int npts, float beta_in, float beta_out,
                    float length, int mode, float& stagger, float& chord_out, Reals0 slope_b, Reals0 camber_b,
                    Reals0 bnd, SectionPoints table);

// Slope and camber at x(1 .. npts) by integrating the curvature polygon from the
// boundary values s_b, y_b of the span that holds each point; a point on a boundary
// takes that boundary's values, a point outside [0, 1] keeps its values.
void camber_from_curvature(ConstReals X, ConstReals K, int npts, int n, ConstReals x, Reals slope, Reals camber,
                           ConstReals0 bnd, ConstReals0 s_b, ConstReals0 y_b);

// thk(k) = (y_top - y_bot) / 2 at x(k) of the top and bottom thickness curves (11
// quartic control points each).
void thickness_from_curves(Reals thk, ConstReals x, int npts, ConstDoubles Xt, ConstDoubles Yt, ConstDoubles Xb,
                           ConstDoubles Yb);

// The section's curves that the refinement evaluates (views may be empty where the
// switches do not use them).
struct CamberThicknessInput
{
  int camber_mode = 0;           // 0: default camber line, 1: curvature polygon
  bool multipliers = false;      // thickness multipliers from the multiplier curve
  bool thickness_curves = false; // half thickness from the top and bottom curves
  // Default camber line: end slopes and lengths of its straight pieces.
  float slope_le = 0, slope_te = 0, len_le = 0, len_te = 0;
  // Curvature polygon with the boundary values of camber_scaling.
  ConstReals curv_X{nullptr, 0}, curv_K{nullptr, 0};
  int n_curv = 0;
  ConstReals0 bnd{nullptr, 0}, s_b{nullptr, 0}, y_b{nullptr, 0};
  // Multiplier curve (quartic).
  ConstDoubles mult_X{nullptr, 0}, mult_Y{nullptr, 0};
  int n_mult = 0;
  // Thickness curves.
  ConstDoubles top_u{nullptr, 0}, top_v{nullptr, 0}, bot_u{nullptr, 0}, bot_v{nullptr, 0};
  // Default thickness distribution.
  float lethk = 0, tethk = 0, tmax = 0, umax = 0, le_ratio = 0, te_ratio = 0;
};

// steps + 1 points x(1) = x0, x(k + 1) = x(k) + 1e-6.
struct CamberThicknessPoints
{
  std::vector<float> x, camber, slope, multiplier, thickness, upper_x, upper_y, lower_x, lower_y;
};

// Camber, slope, multiplier and half thickness t at each point, and the surfaces
// (x - t sin(theta), y + t cos(theta)) above and (x + t sin(theta), y - t cos(theta))
// below, theta = atan(slope).
CamberThicknessPoints build_camber_thickness(const CamberThicknessInput& in, float x0, int steps);

} // namespace vanex

#endif
