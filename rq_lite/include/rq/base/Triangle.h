// Triangle: the toolbox of operations on one triangle given by three points, or on two
// triangles: normal, area and plane; barycentric coordinates and containment; intersection
// with a segment, a line and another triangle; the closest point; and the shape measures of
// triangle meshes (corner angles, bend angles against vertex normals, in- and circumradius,
// aspect ratio, skewness, neighbour ratios, mixed vertex areas, the circumsphere test).
//
// Contract: every operation is a static function; nothing is stored, logged or thrown, and
// all are reentrant. The vertex order p0, p1, p2 fixes the orientation: the normal is
// (p1 - p0) x (p2 - p0). Angles are in degrees. Barycentric coordinates (w0, w1, w2) sum to
// 1 with x = w0 p0 + w1 p1 + w2 p2; where two are returned as a Vector2D, U is w1 and V w2.
// Tolerances (Tolerance.h) are read at the time of each call: eps = DivideByZero_,
// s = SamePoint_, c = Convergence. A plane argument must be the triangle's own plane as
// made by Compute_UnparameterizedPlane (unit normal); it is trusted, not recomputed. The
// two-triangle tests recognise a shared vertex by the identity (address) of the Vector3D
// object, as in a mesh whose neighbouring triangles refer to the same vertex. Degenerate
// triangles are reported by a false result with the fallback values stated at each
// operation; the ratio measures have no flag and callers test the triangle first.
#ifndef RQ_BASE_TRIANGLE_H
#define RQ_BASE_TRIANGLE_H

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class Triangle
{
public:
  // The clamp of Compute_Skewness.
  static constexpr Interval Range{0.0, 1.0};

  // n = unit (p1 - p0) x (p2 - p0) when its length exceeds eps^2; otherwise false and n
  // holds the raw cross product.
  static bool Compute_Normal(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D& n);
  // Half the length of the cross product; with a reference normal r half its projection
  // on r, signed.
  static double Compute_Area(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                             Vector3D const* r = nullptr);
  // The normal by Compute_Normal and offset n.p0; on failure offset 0 and false.
  static bool Compute_UnparameterizedPlane(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                           UnparameterizedPlane& plane);
  static void Compute_Centroid(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D& c);
  static double Compute_Perimeter(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2);
  static void Compute_ExtentBox(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                IntervalVector3D& box);
  static void Evaluate_Barycentric(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, double w0,
                                   double w1, double w2, Vector3D& x);
  // Compute_Area (p0, p1, p2, r) > 0.
  static bool Inquire_CounterClockwise(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                       Vector3D const* r = nullptr);
  // Whether x lies left (right) of the edge a -> b about r: Compute_Area (x, a, b, r) > 0
  // (Compute_Area (x, b, a, r) > 0).
  static bool Edge_Inquire_PointOnLeft(Vector3D const& a, Vector3D const& b, Vector3D const& x,
                                       Vector3D const* r = nullptr);
  static bool Edge_Inquire_PointOnRight(Vector3D const& a, Vector3D const& b, Vector3D const& x,
                                        Vector3D const* r = nullptr);

  // The coordinates of x (of its projection for a point off the plane). A triangle with
  // |n|^2 <= eps^4 gives 1/3 each and false.
  static bool Compute_Point_BarycentricCoords(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                              Vector3D const& x, double& w0, double& w1, double& w2);
  // What the coordinates of many points in one triangle share: the first vertex, the edges
  // from it to the others, their normal and its squared length.
  struct BarycentricFrame
  {
    Vector3D p0, e1, e2, n;
    double nn = 0.0;
  };
  static void Compute_BarycentricFrame(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                       BarycentricFrame& frame);
  // Compute_Point_BarycentricCoords of the triangle the frame was made from: the same
  // values, bit for bit (eps read at this call).
  static bool Compute_Point_BarycentricCoords(BarycentricFrame const& frame, Vector3D const& x, double& w0,
                                              double& w1, double& w2);
  // Containment within c: -c <= w2 <= 1 + 2c, w1 >= -c, w0 >= -c, tested in that order; an
  // output is written only once the earlier tests have passed (a degenerate triangle
  // writes none). The point need not lie in the plane.
  static bool Inquire_Contains_Point(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                     Vector3D const& x, double& w0, double& w1, double& w2);
  // The same test in the coordinate plane of the components i and j; false when the
  // projected triangle's doubled area is at most eps^2.
  static bool Inquire_Contains_Point(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                     Vector3D const& x, unsigned char i, unsigned char j, double& w0,
                                     double& w1, double& w2);
  // Distance from x to the triangle, with the closest point and its (w1, w2).
  static double Compute_CoordMinimumDistance(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                             UnparameterizedPlane const& plane, Vector3D const& x,
                                             Vector3D& closest, Vector2D& uv);
  // The whole line o + t d (t may be negative) against the triangle: false when the line
  // is parallel to the plane (|n.d| < c) or misses; point, uv = (w1, w2) and t otherwise.
  static bool Intersect_Ray(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                            UnparameterizedPlane const& plane, Vector3D const& o, Vector3D const& d,
                            Vector3D& point, Vector2D& uv, double& t);
  // Whether the segment a-b meets the triangle. The coplanar flag is always cleared; a
  // segment lying in the plane is judged by its end points only.
  static bool Intersect_Line(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                             UnparameterizedPlane const& plane, Vector3D const& a, Vector3D const& b,
                             bool& coplanar, Vector3D& point);
  // Whether two triangles intersect; neighbours that share a vertex or an edge count only
  // when they cross or fold onto each other.
  static bool Inquire_Intersects_Triangle(Vector3D const& a0, Vector3D const& a1, Vector3D const& a2,
                                          UnparameterizedPlane const& planeA, Vector3D const& b0,
                                          Vector3D const& b1, Vector3D const& b2,
                                          UnparameterizedPlane const& planeB);
  // Interval-overlap test of two triangles giving the intersection segment s0-s1. For
  // coplanar triangles the flag is set, the answer is their overlap in a coordinate plane
  // and s0, s1 are not written.
  static bool Intersect_Triangle(Vector3D const& a0, Vector3D const& a1, Vector3D const& a2,
                                 UnparameterizedPlane const& planeA, Vector3D const& b0, Vector3D const& b1,
                                 Vector3D const& b2, UnparameterizedPlane const& planeB, bool& coplanar,
                                 Vector3D& s0, Vector3D& s1);

  // The range of the three corner cosines, and of the corner angles in degrees.
  static Interval Compute_IncludedAngleCosRange(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2);
  static Interval Compute_IncludedAngleRange(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2);
  // The smaller of the sines belonging to the extreme cosines.
  static double Compute_MinIncludedAngleSin(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2);
  // The range of the signed corner sines about the average of the given vertex normals (a
  // corner turning clockwise about it is negative; no normal given gives 0 sines).
  static Interval Compute_IncludedAngleSinRange(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                                Vector3D const* N0 = nullptr, Vector3D const* N1 = nullptr,
                                                Vector3D const* N2 = nullptr);
  // The smallest signed corner sine of (p0, p1, p2), measured along k, and (p1, p3, p2),
  // measured along m: two triangles sharing the edge p1-p2.
  static double Compute_Pair_MinDampenedIncludedAngleSin(Vector3D const& p0, Vector3D const& p1,
                                                         Vector3D const& p2, Vector3D const& p3,
                                                         Vector3D const& m, Vector3D const& k);

  // The sum of the given normals, made unit when longer than eps^2.
  static Vector3D Normals_Compute_AvgNormal(Vector3D const* N0, Vector3D const* N1, Vector3D const* N2);
  // The range of Nk.r over the given normals, each clamped into [-1, 1]; [1, 1] for none.
  static Interval Normals_Compute_BendAngleCosRange(Vector3D const* N0, Vector3D const* N1,
                                                    Vector3D const* N2, Vector3D const& r);
  static double Normals_Compute_MinBendAngleCos(Vector3D const* N0, Vector3D const* N1, Vector3D const* N2,
                                                Vector3D const& r);
  // The average normal's cosine with r, clamped into [-1, 1].
  static double AvgNormal_Compute_BendAngleCos(Vector3D const* N0, Vector3D const* N1, Vector3D const* N2,
                                               Vector3D const& r);

  // The incentre; a perimeter below eps gives c = p0 and false.
  static bool Compute_InCenter(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D& c);
  // 2 area / perimeter; a perimeter below eps gives 0 and false.
  static bool Compute_InRadius(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, double& r);
  // The circumcentre; four times the squared area at most eps^4 gives c = p0 and false.
  static bool Compute_CircumCenter(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, Vector3D& c);
  // |c - p0|; on failure Tolerance::Infinity and false.
  static bool Compute_CircumRadius(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, double& R);
  // R / (2 r): 1 for an equilateral triangle; no guard against r = 0.
  static double Compute_AspectRatio(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2);
  // (E - A)/E clamped into [0, 1], E the area of the equilateral triangle inscribed in the
  // circumcircle: 0 for an equilateral triangle.
  static double Compute_Skewness(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2);
  // The larger ratio of the circumradii of (p0, p1, p2) and (p3, p2, p1).
  static double Compute_AdjElementRatio(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                        Vector3D const& p3);
  // Whether x lies strictly inside the circumsphere; true when there is no circumcentre.
  static bool Inquire_Point_In_Circumsphere(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                            Vector3D const& x);
  // The mixed (Voronoi, or for an obtuse triangle halved and quartered) area of each
  // vertex; the three sum to the area.
  static void Compute_AreaBasedWeights(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2, double& w0,
                                       double& w1, double& w2);
};

} // namespace RQ

#endif
