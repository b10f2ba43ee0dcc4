// BSpline: the data of one B-spline curve or surface (knots per parameter direction,
// control points with optional weights, degrees and the form flags), its sizing, element
// access, whole-direction edits, copying and integrity check, and the static B-spline
// basis operations on one knot span.
//
// A BSpline is not an entity: a B-spline curve or surface entity holds one and `owner`
// points back at it (not owned). Directions are 0 (u) and 1 (v); a curve has only
// direction 0 (one control point row, no v knots, degree 0 in v).
//
// Storage: control point (i, j) starts at i * cpStride[0] + j * cpStride[1] of
// `controlPoints` (u fastest) and holds `numCoordinates` doubles. A rational control point
// is stored homogeneously, (w x, w y[, w z], w), the weight last. Standard form: numKnots =
// numControlPoints + degree + 1 per direction, parameters from knot degree to knot
// numKnots - 1 - degree. Bezier form: the knots are the piece boundaries, each once, and
// numControlPoints = pieces * degree + 1; parameters from the first to the last knot.
// The arrays belong to the BSpline; copies never share them.
//
// Contract: element access does no bounds checking; indices, directions, strides and
// degrees must fit the current sizes. Operations that can fail return an Error and log
// the failure once through ErrorLogger.
//
// Threads: the static basis operations are re-entrant. Inquire_CPCoefficients hands out
// scratch space private to the calling thread. Modifying operations take no lock: a
// B-spline must not be changed while another thread uses it.
#ifndef RQ_BSPLINE_BSPLINE_H
#define RQ_BSPLINE_BSPLINE_H

#include <cstdint>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/SimpleArray.h"

namespace RQ
{

class Geometry;
class TransformMatrix;
class Vector4D;

class BSpline
{
public:
  // Number of independent variables: 1 for a curve, 2 for a surface.
  enum NumIndepVars : std::uint8_t
  {
    OneIndepVar = 1,
    TwoIndepVars = 2
  };

  // Basis values are handed out for degrees up to this in the fixed per-thread rows.
  static constexpr int MaxCPCoefficientsDegree = 25;

  // An empty B-spline: no arrays, all counts, degrees and strides 0, both flags false.
  BSpline(NumIndepVars numIndepVars, Geometry* owner);
  BSpline(BSpline const&) = delete;
  BSpline& operator=(BSpline const&) = delete;
  ~BSpline();

  // --- Static basis operations on one knot span -------------------------------------
  //
  // A span window: for span [t[s], t[s + 1]] of degree p, U = t + (s - p + 1), so the span
  // is [U[p - 1], U[p]] and U[0] .. U[2p - 1] are the knots its basis functions depend on.
  // Output value j belongs to the j-th of the span's p + 1 control points.

  // The d-th derivatives at x of the p + 1 degree-p basis functions of the window, worked
  // out in place in values[0..p] (all 0 when d > p). x is not clamped to the span.
  static void Compute_BSplineCoefficients(double const* U, int p, int d, double x, double* values);
  // The p + 1 weights with which the span's control points combine into its i-th Bezier
  // control point (the blossom at the span start p - i times and the span end i times).
  static void Compute_BezierControlPointCoefficients(double const* U, int p, int i, double* values);
  // (U[0] + ... + U[p - 1]) / p.
  static double Compute_GrevilleAbscissa(double const* U, int p);
  // Inserts x (in [U[p - 1], U[p]]) into a window with room for 2p + 1 knots;
  // oldAbscissae[0..p] and newAbscissae[0..p - 1] receive the Greville abscissae before
  // and after.
  static void Insert_Knot(double* U, double x, int p, double* oldAbscissae, double* newAbscissae);
  // Turns p + 1 control values (one coordinate, stride doubles apart) into the p + 2 of
  // the refined span: each new value lies on the old control polygon at its new Greville
  // abscissa. Run once per stored coordinate, weights included.
  static void Greville_Evaluate(double* P, int p, int stride, double const* oldAbscissae,
                                double const* newAbscissae);

  // Scratch space for degree[dir] + 1 basis values, private to the calling thread: row
  // dir of a fixed per-thread table for degrees up to 25. Above 25 the error
  // "INTERNAL ERROR:  BSpline::Inquire_CPCoefficients:  Request for degree %d exceeds max
  // degree %d!\n" is logged and a per-thread buffer of that direction, grown to the
  // degree, is returned instead (a pointer into it stays valid until a larger degree is
  // asked for on the same thread and direction).
  double* Inquire_CPCoefficients(short dir) const;
  // The distinct knots of dir and their multiplicities; 0, or 2 when they cannot be made.
  Error Inquire_UniqueKnotsAndMultiplicities(short dir, Array<double>* unique,
                                             Array<int>* multiplicities) const;

  // --- Data ---------------------------------------------------------------------------
  //
  // Fields in the order of the record; public because the algorithms of the folder work
  // on them directly.
  SimpleArray<double> controlPoints; // numControlPoints[0] * numControlPoints[1] * numCoordinates
  int numControlPoints[2];           // in u and in v; 1 in v for a curve
  SimpleArray<double> knots[2];      // per direction; empty in v for a curve
  int numKnots[2];                   // per direction; 0 in v for a curve
  int degree[2];                     // per direction; 0 in v for a curve
  int cpStride[2];                   // numCoordinates in u, numControlPoints[0] * numCoordinates in v
  std::uint8_t numIndepVars;         // 1 or 2
  std::uint8_t numCoordinates;       // doubles per control point, the weight included
  bool rational;                     // the last stored value of each control point is its weight
  bool bezierForm;                   // knots and control points in Bezier form
  Geometry* owner;                   // the entity holding this B-spline; not owned
};

} // namespace RQ

#endif
