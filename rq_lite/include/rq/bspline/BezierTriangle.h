// BezierTriangle: a quadratic triangular Bezier patch of three corner points and three edge
// points, optionally rational, that gives a curved surface over one flat triangle of a
// faceted mesh. Positions are barycentric coordinates b = (b1, b2, b3) weighting corners
// 1, 2 and 3, used unchanged (nothing normalises them to sum 1):
//
//   X(b) = b1^2 c1 + b2^2 c2 + b3^2 c3 + 2 b1 b2 e12 + 2 b2 b3 e23 + 2 b1 b3 e31,
//
// for x, y, z and, when rational, for the weight W(b); the point is X / W when W exceeds
// Tolerance::MinRationalWeight and the numerator X otherwise. Derivatives along
// barycentric directions are central differences of step 0.001.
//
// Storage (ControlPoints_, homogeneous: x, y, z multiplied by w): [0] corner 2, [1] edge
// 2-3, [2] edge 1-2, [3] corner 3, [4] edge 3-1, [5] corner 1.
//
// A value class: const operations share nothing and may run on any thread. Every
// operation returning an Error returns 0.
#ifndef RQ_BSPLINE_BEZIERTRIANGLE_H
#define RQ_BSPLINE_BEZIERTRIANGLE_H

#include "rq/base/Error.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"

namespace RQ
{

class BezierTriangle
{
public:
  BezierTriangle() = default;

  Error Evaluate(Vector3D const& b, Vector3D& point) const;
  // Derivative along a barycentric direction d: (X(b + h d) - X(b - h d)) / (2h).
  Error Evaluate_Derivative(Vector3D const& b, Vector3D const& direction, Vector3D& out) const;
  Error Evaluate_2ndDerivative(Vector3D const& b, Vector3D const& direction, Vector3D& out) const;
  // The difference along direction 1 of the derivative along direction 2.
  Error Evaluate_MixedPartial(Vector3D const& b, Vector3D const& direction1, Vector3D const& direction2,
                              Vector3D& out) const;
  // The curvature at b with the barycentric directions U = (1, 0, -1) and V = (-1, 2, -1)
  // / sqrt(3) as parameters: DifferentialGeometry::SurfCurvatureFromPartials gives a
  // principal direction, the normal, the mean and Gaussian curvatures and the two
  // principal curvatures.
  Error Evaluate_Curvature(Vector3D const& b, Vector3D& direction, Vector3D& normal, double* mean,
                           double* gaussian, double* smaller, double* larger) const;

  // Corners 1 to 3 and, for each edge, the edge point where its two end tangent lines
  // meet (their closest approach's midpoint), or the edge's midpoint when the tangents are
  // parallel or that point lies within 10 % of the edge's length of an end or farther than
  // 90 % of it from one; weights 1, not rational. The three per-corner vectors after the
  // corners are not used.
  void Create_FromTriPoints(Vector3D const& corner1, Vector3D const& corner2, Vector3D const& corner3,
                            Vector3D const& unused1, Vector3D const& unused2, Vector3D const& unused3,
                            Vector3D const& tangent12At1, Vector3D const& tangent12At2,
                            Vector3D const& tangent23At2, Vector3D const& tangent23At3,
                            Vector3D const& tangent31At3, Vector3D const& tangent31At1);

  // Direct access to the six homogeneous control points (storage order above) and the
  // rational flag.
  Vector4D& ControlPoint(int k) { return ControlPoints_[k]; }
  Vector4D const& ControlPoint(int k) const { return ControlPoints_[k]; }
  bool& Rational() { return Rational_; }
  bool Rational() const { return Rational_; }

private:
  Vector4D ControlPoints_[6] = {Vector4D(0, 0, 0, 1), Vector4D(0, 0, 0, 1), Vector4D(0, 0, 0, 1),
                                Vector4D(0, 0, 0, 1), Vector4D(0, 0, 0, 1), Vector4D(0, 0, 0, 1)};
  bool Rational_ = false;
};

} // namespace RQ

#endif
