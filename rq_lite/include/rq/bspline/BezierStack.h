// BezierStack: scratch storage for Bezier pieces of one kind (curve or surface pieces),
// in which the subdivision solvers keep one private copy of every input piece per box and
// the piece operations take a spare piece of a given size.
//
// The stack owns a B-spline entity of its own (a BSplineCurve or a BSplineSurface, made
// by the constructor and deleted with Entity::Delete by the destructor). For n slots its
// B-spline holds n pieces side by side in u, each with room for a piece of the capacity
// degrees (MaxDegreeU + 1 control points in u, MaxDegreeV + 1 in v for a surface, 1 for a
// curve) and coordinate count: piece i begins at control point (MaxDegreeU + 1) i in u and
// takes knots 2i and 2i + 1 of each direction as its parameter limits. The knots are
// therefore per-piece limit pairs, not a knot vector; the pieces are the ones that
// Resize_Intervals installs and are never derived from the knots. The B-spline is in
// Bezier form, and its degrees, coordinate count and rational flag are those last
// requested, so every piece holds a piece of the requested size while the spacing of the
// pieces and of the coordinates (cpStride) stays that of the capacities. The last piece is
// the stack's scratch piece; a stack made for k pieces has k + 1.
//
// Capacities only grow. Growing rebuilds the pieces (their old contents are lost and the
// piece objects are new), so holders of piece pointers must take them again.
//
// Errors: Resize_ControlPoints returns 2 (unable to allocate memory) when the B-spline
// cannot be resized; nothing is logged here. Threads: a stack belongs to one thread.
#ifndef RQ_BSPLINE_BEZIERSTACK_H
#define RQ_BSPLINE_BEZIERSTACK_H

#include "rq/base/Error.h"
#include "rq/bspline/BSpline.h"

namespace RQ
{
class BSplineInterval;
class Geometry;
} // namespace RQ

class BezierStack
{
public:
  // A stack of `pieces` slots plus the scratch piece, each with room for a piece of these
  // degrees (degree v ignored for a curve) and coordinates per point.
  BezierStack(RQ::BSpline::NumIndepVars kind, int pieces, int degreeU, int degreeV,
              unsigned char coordinates, bool rational);
  BezierStack(BezierStack const&) = delete;
  BezierStack& operator=(BezierStack const&) = delete;
  ~BezierStack();

  // Rebuilds the piece data for n pieces, each pointed at its limits and control points;
  // the scratch piece becomes piece n - 1.
  void Resize_Intervals(int n);
  // Makes every piece able to hold a piece of these sizes (growing the capacities when
  // needed) and sets them as the B-spline's degrees, coordinate count and rational flag;
  // 0, or 2 when the B-spline cannot be resized.
  RQ::Error Resize_ControlPoints(int degreeU, int degreeV, unsigned char coordinates, bool rational);

  // Piece k (0 to Inquire_NumPieces() - 1), the scratch piece, and their B-spline.
  RQ::BSplineInterval* Inquire_Piece(int k);
  RQ::BSplineInterval* Inquire_Scratch() { return scratch_; }
  RQ::BSpline const* Inquire_Spline() const { return spline_; }
  int Inquire_NumPieces() const;
  int Inquire_MaxDegreeU() const { return maxDegreeU_; }
  int Inquire_MaxDegreeV() const { return maxDegreeV_; }
  unsigned char Inquire_MaxCoordinates() const { return maxCoordinates_; }

private:
  RQ::Geometry* entity_ = nullptr; // owned; deleted with Entity::Delete
  RQ::BSpline* spline_ = nullptr;  // the entity's B-spline
  RQ::BSplineInterval* scratch_ = nullptr;
  int maxDegreeU_ = 0;
  int maxDegreeV_ = 0;
  unsigned char maxCoordinates_ = 0;
};

#endif
