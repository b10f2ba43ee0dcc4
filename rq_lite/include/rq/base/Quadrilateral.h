// Quadrilateral: the toolbox of a quadrilateral q0, q1, q2, q3 given in order around its
// boundary: normal, area, shape measures (aspect ratio, skewness, corner angles, warp) and
// the choice of the diagonal that splits it into two triangles.
//
// Contract: static functions; nothing is stored, logged or thrown; reentrant. The
// orientation follows q0 -> q1 -> q2 -> q3 by the right-hand rule. Angles are in degrees.
// Only Compute_Normal and Compute_IncludedAngleRange test for a degenerate quadrilateral;
// the other measures take the points as they come. Tolerances (Tolerance.h) are read at
// the time of the call: eps = DivideByZero_.
#ifndef RQ_BASE_QUADRILATERAL_H
#define RQ_BASE_QUADRILATERAL_H

#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class Quadrilateral
{
public:
  // n = (q2 - q0) x (q3 - q1), made unit when longer than eps^2; otherwise false with the
  // raw product.
  static bool Compute_Normal(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2, Vector3D const& q3,
                             Vector3D& n);
  // The unsigned areas of (q0, q1, q2) and (q2, q3, q0) added.
  static double Compute_Area(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2, Vector3D const& q3);
  // max(1, D / (E sqrt 2)), E the shortest side and D the longer diagonal: 1 for a square.
  static double Compute_AspectRatio(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2,
                                    Vector3D const& q3);
  // The largest triangle skewness of the four corner triangles, rescaled so that a square
  // gives 0 (never below 0).
  static double Compute_Skewness(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2, Vector3D const& q3);
  // The range of the four corner cosines.
  static Interval Compute_IncludedAngleCosRange(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2,
                                                Vector3D const& q3);
  // The range of the four interior angles, reflex corners included (0 to 360); [360, 360]
  // when the normal cannot be computed.
  static Interval Compute_IncludedAngleRange(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2,
                                             Vector3D const& q3);
  // The larger dihedral angle of the two diagonal splits: 0 for a planar convex one.
  static double Compute_WarpAngle(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2, Vector3D const& q3);
  // True to split along q1-q3, false along q0-q2: the split goes through the corner with
  // the largest angle in the coordinate plane chosen by n, always through a concave
  // corner; equal corners choose q0-q2.
  static bool Split(Vector3D const& q0, Vector3D const& q1, Vector3D const& q2, Vector3D const& q3,
                    Vector3D const& n);
};

} // namespace RQ

#endif
