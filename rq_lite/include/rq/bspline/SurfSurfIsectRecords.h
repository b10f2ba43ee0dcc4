// The records of the surface/surface intersection (BezierSurfaceIntersectBezierSurface):
// what the intersector knows of its two operands, the intersection points of its point
// database and their side classes against a parameter box, the hunting intervals and the
// points they hold, the traced segments and the branches of segments.
//
// All are plain value records without base class or virtual operations; their layout is
// fixed, so their fields are public. Records refer to points, segments and intervals by
// their index in the intersector's arrays, never by pointer, because those arrays grow
// while the records are in use. Parameter directions are 0 (u) and 1 (v) throughout.
// Nothing here locks; a record belongs to the one intersector (and thread) that made it.
#ifndef RQ_BSPLINE_SURFSURFISECTRECORDS_H
#define RQ_BSPLINE_SURFSURFISECTRECORDS_H

#include "rq/base/Array.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/IsectProjPoint.h"

namespace RQ
{
class Plane;
class Surface;
} // namespace RQ

// What the intersector knows of one operand. A fresh record has empty boxes ([1, 0] in
// both directions), null pointers, false flags and a zero knot tolerance.
struct SurfSurfIsectSurfaceGeometry
{
  // The operand surface (borrowed); null for the plane operand.
  RQ::Surface const* surface = nullptr;
  // Set only in the second operand of a surface/plane intersection (borrowed).
  RQ::Plane const* plane = nullptr;
  // The surface's own parameter limits (Inquire_Limits).
  RQ::IntervalVector2D naturalLimits{1.0, 0.0, 1.0, 0.0};
  // The limits searched: the caller's, else the natural ones; shrunk at poles.
  RQ::IntervalVector2D limits{1.0, 0.0, 1.0, 0.0};
  // The surface is closed in u (v) and the searched limits cover its whole natural range
  // in that direction.
  bool closedU = false;
  bool closedV = false;
  // The B-spline's equivalent-knot tolerance.
  double knotTolerance = 0.0;
};

// The second operand of a surface/surface intersection as the sphere whose form it is,
// when the caller knows it: the side of the sphere tells where a closed loop may lie inside
// a box of surface 1 that no curve enters.
struct SurfSurfIsectSphere
{
  bool known = false;
  RQ::Vector3D centre{0.0, 0.0, 0.0};
  double radius = 0.0;
};

// The second operand of a surface/surface intersection as the cylinder, cone or torus
// whose form it is, when the caller knows it: as with the sphere, the operand's signed
// distance tells where a closed loop may lie inside a box of surface 1 that no curve
// enters. The axis is a unit vector through the origin; for the cone the radius is that
// of the section at the origin and the semi-angle is in radians, the axis pointing
// towards growing radius.
struct SurfSurfIsectRevolved
{
  enum Kind : unsigned char
  {
    None,
    Cylinder,
    Cone,
    Torus
  };
  Kind kind = None;
  RQ::Vector3D origin{0.0, 0.0, 0.0};
  RQ::Vector3D axis{0.0, 0.0, 1.0};
  // Cylinder: the radius; cone: the radius at the origin; torus: the major radius.
  double radius = 0.0;
  // Cone: the semi-angle (radians); torus: the minor radius.
  double second = 0.0;
};

// The whole problem, built on the stack of an entry point.
class SurfSurfIsectSheetSide;

struct SurfSurfIsectGeometry
{
  SurfSurfIsectSurfaceGeometry first;
  // Surface 2, or the plane.
  SurfSurfIsectSurfaceGeometry second;
  // Tolerance::SamePoint_ at the call: every "same point" decision uses it.
  double samePointTolerance = 0.0;
  // True for surface/surface, false for surface/plane.
  bool twoSurfaces = true;
  // Surface 2 as a sphere, where the caller said so.
  SurfSurfIsectSphere secondSphere;
  // Surface 1 as a sphere, where the caller said so: with surface 2 a sphere too, a box
  // of surface 1 can hold a closed loop only about a point of the line of centres.
  SurfSurfIsectSphere firstSphere;
  // Surface 2 as a cylinder, cone or torus, where the caller said so.
  SurfSurfIsectRevolved secondRevolved;
  // Surface 2's signed distance by the foot on it, where it has no other side (a general
  // sheet; borrowed, owned by the entry point's frame).
  SurfSurfIsectSheetSide const* secondSheet = nullptr;
  // Surface 2 as a surface extruded along the unit `secondAxis`, where the caller said so:
  // its every normal lies across the axis. `secondAcross` bounds its control points seen
  // along the axis, by their coordinates along `secondAcrossU` and `secondAcrossV` (unit,
  // across the axis and each other).
  bool secondExtruded = false;
  RQ::Vector3D secondAxis{0.0, 0.0, 1.0};
  RQ::Vector3D secondAcrossU{1.0, 0.0, 0.0};
  RQ::Vector3D secondAcrossV{0.0, 1.0, 0.0};
  RQ::IntervalVector2D secondAcross;
};

// Where a point lies relative to a parameter box, and how the curve crosses the box there.
struct SurfSurfIsectSideClass
{
  // Side bits, counter-clockwise from the bottom.
  enum : unsigned char
  {
    SideVMin = 1,
    SideUMax = 2,
    SideVMax = 4,
    SideUMin = 8
  };
  // Classes of a crossing.
  enum : int
  {
    ClassNone = 0,  // no side
    ClassAlong = 1, // the curve runs along a side
    ClassAcross = 2 // the curve enters (inward) or leaves (outward) the box across a side
  };

  // Side bits of the point; 0 for an interior point. Never more than two are set.
  unsigned char sides = 0;
  int inwardClass = ClassNone;
  int outwardClass = ClassNone;
};

// A point seen from one operand.
struct SurfSurfIsectPtOnCurveEnd
{
  // The 3-D point, the operand's parameters (s[0] = u, s[1] = v) and its geometry.
  RQ::IsectProjPointEnd end;
  // First partial derivatives at (u, v).
  RQ::Vector3D su{0.0, 0.0, 0.0};
  RQ::Vector3D sv{0.0, 0.0, 0.0};
  // Unit normal.
  RQ::Vector3D normal{0.0, 0.0, 0.0};
  // Unit direction of the intersection curve (along N1 x N2) in this operand's tangent
  // plane.
  RQ::Vector3D tangent{0.0, 0.0, 0.0};
  // The same direction as (du, dv), of unit length in parameter space.
  RQ::Vector2D parameterDirection{0.0, 0.0};
  // (du |su|, dv |sv|) normalised: the direction in arc-length-like units, used for every
  // angle test against a box side.
  RQ::Vector2D scaledDirection{0.0, 0.0};
  // |su du + sv dv| before normalisation (3-D speed per unit of parameter).
  double tangentLength = 0.0;
  // The 3-D direction could not be normalised.
  bool degenerateTangent = false;
  // Against the operand's searched limits.
  SurfSurfIsectSideClass sideClass;
  // The side bit of a corner of the searched limits that the curve clips, on which the
  // point lies within the same-point tolerance without crossing it there (the point
  // crosses the corner's other side): every classification of the end leaves it out.
  unsigned char clippedCornerSide = 0;
};

// One intersection point, an element of the intersector's point database. A fresh point
// has both segment links NoSegment.
struct SurfSurfIsectPtOnCurve
{
  // Values of the segment links besides a segment index.
  enum : int
  {
    NoSegment = -1, // none yet
    NoJoin = -2,    // no segment can end (incoming) or start (outgoing) here
    Unpaired = -3   // left unpaired after hunting
  };

  // On surface 1.
  SurfSurfIsectPtOnCurveEnd end1;
  // On surface 2, or on the plane.
  SurfSurfIsectPtOnCurveEnd end2;
  // Distance between the two ends' 3-D points.
  double gap = 0.0;
  // End 1's 3-D point.
  RQ::Vector3D point{0.0, 0.0, 0.0};
  // End 1's unit tangent.
  RQ::Vector3D tangent{0.0, 0.0, 0.0};
  // A parameter direction could not be normalised (on either end).
  bool degenerateDirection = false;
  // The segment that ends here.
  int incomingSegment = NoSegment;
  // The segment that starts here.
  int outgoingSegment = NoSegment;
};

// One point as seen from one hunting interval.
struct SurfSurfIsectPtInInterval
{
  // Index into the point database.
  int point = -1;
  // End 1 of the point against the interval's box1.
  SurfSurfIsectSideClass sideClass;
  // A segment may end at this point inside this interval.
  bool canEnd = false;
  // A segment may start at this point inside this interval.
  bool canStart = false;
};

// A point where an intersection curve crosses a crease line of surface 2, as surface 1 sees
// it: its parameters, the lengths of the partials there, and the direction (0: u, 1: v) of
// the iso-parameter line through it that the curve crosses there (see
// BezierSurfaceIntersectBezierSurface::FindSheetCreaseCrossings).
struct SurfSurfIsectCreaseCrossing
{
  RQ::Vector2D uv{0.0, 0.0};
  double speed[2] = {0.0, 0.0};
  unsigned char direction = 0;
};

// The curve at a point on a crease of surface 2, on one of the two pieces of surface 2
// beside the crease: the piece's partials and unit normal there, and the direction over
// surface 1 in which the curve leaves the point along its branch on that piece, as
// (du |su|, dv |sv|) (see BezierSurfaceIntersectBezierSurface::CreasePiecesAt).
struct SurfSurfIsectCreasePiece
{
  RQ::Vector3D su{0.0, 0.0, 0.0};
  RQ::Vector3D sv{0.0, 0.0, 0.0};
  RQ::Vector3D normal{0.0, 0.0, 0.0};
  RQ::Vector2D branch{0.0, 0.0};
  // The curve leaves the point on this piece (it arrives on the other).
  bool leaving = false;
};

// A point where an intersection curve crosses a crease line of surface 2 turning so sharply
// that both branches leave it to one side of either iso-parameter line of surface 1 through
// it: the point as the end of the branch arriving on its piece of surface 2, and as the
// start of the branch leaving on the other piece (each with that piece's partials, normal
// and curve directions).
struct SurfSurfIsectCreaseCorner
{
  SurfSurfIsectPtOnCurve arriving;
  SurfSurfIsectPtOnCurve leaving;
};

// One box of the hunting work list. A fresh interval has an empty point list, depth 0,
// last split direction 0, stalled false, made by no settling split and refining no bend;
// its boxes and cell are set by its maker.
struct SurfSurfIsectInterval
{
  // The box in surface 1's parameters.
  RQ::IntervalVector2D box1{1.0, 0.0, 1.0, 0.0};
  // Surface 2's searched limits, copied unchanged into every child.
  RQ::IntervalVector2D box2{1.0, 0.0, 1.0, 0.0};
  // The points in or on the box. Their order is not part of the interval's state: the
  // split decisions sort them on an interval they otherwise only read.
  mutable RQ::Array<SurfSurfIsectPtInInterval> points;
  // Number of counted splits that led to this box.
  int depth = 0;
  // The grid cell size (u, v) of the initial box; copied into every child.
  RQ::Vector2D cell{0.0, 0.0};
  // Direction of the split that made this box.
  unsigned char lastSplitDirection = 0;
  // The split that made this box left all of its parent's points (more than 2) in it.
  bool stalled = false;
  // The split that made this box ran across the curve through a point of its parent that
  // could both start and end a segment there, to settle which way the curve crosses there,
  // not to part the parent's points: that point is filed in both parts, and the part that
  // holds the others stalls by that alone.
  bool settlingSplit = false;
  // The box, or one it was split from, held one pair that the curve joins by bending too
  // far to be traced: its splits refine that bend and may go deeper than the others.
  bool refiningBend = false;
};

// One traced segment: a cubic Bezier arc in (x, y, z, u1, v1, u2, v2); the last two
// coordinates carry no meaning in the plane case. A fresh segment has zero control points,
// all five links -1, empty boxes, depth 0 and saved false.
struct SurfSurfIsectSeg
{
  double controlPoints[4][7] = {};
  // Database indices of the start and end points.
  int start = -1;
  int end = -1;
  // The segment that ends at the start point / starts at the end point, or negative.
  int previous = -1;
  int next = -1;
  // Index of the branch holding the segment; -1 before assembly.
  int branch = -1;
  // The boxes in which the segment was found; new tracing points must lie in them.
  RQ::IntervalVector2D box1{1.0, 0.0, 1.0, 0.0};
  RQ::IntervalVector2D box2{1.0, 0.0, 1.0, 0.0};
  // Number of tracing splits that led to this segment.
  int depth = 0;
  // The chord of the hunt's segment that those splits came from (set at the first split).
  double huntedChord = 0.0;
  // The arc has been accepted (or given up) and will not be traced again.
  bool saved = false;
  // No curve in the segment's box joins its ends (a line between them meets none): the
  // segment is left out of the curves, which end at its ends.
  bool dropped = false;
};

// One chain of segments.
struct SurfSurfIsectBranch
{
  int first = -1;
  // Number of segments at assembly time.
  int length = 0;
  // The chain is a loop.
  bool closed = false;
};

#endif
