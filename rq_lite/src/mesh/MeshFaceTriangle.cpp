// The geometry of the triangle record of a mesh face: real sides and diagonals, the
// directions in which curved sides leave and reach their corners (from the sheet boundary
// at hard edges, from the face normals elsewhere), the quadratic Bezier triangle they
// give, the average corner normal, the Jacobian frames at corners and their quality range,
// and the text form.
#include "MeshGeometryTools.h"

#include "rq/base/Triangle.h"
#include "rq/bspline/BezierTriangle.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/topology/ComplexTopologyInquirer.h"

namespace RQ
{

using namespace MeshGeometry;

namespace
{

// cos 46 degrees: a boundary turning by more than this is a corner.
constexpr double CornerCosine = 0.6946583704589973;
// A bound on the pieces of one higher-order side (chains have at most three).
constexpr int MaximumPieces = 64;

// Null passes straight through, so several steps can be chained and the result tested once at the
// end.
Coedge const* NextOnBoundary(Coedge const* c)
{
  int passed = 0;
  return c != nullptr ? ComplexTopologyInquirer::Coedge_Inquire_NextInSheetBoundary(c, &passed) : nullptr;
}

Coedge const* PrevOnBoundary(Coedge const* c)
{
  int passed = 0;
  return c != nullptr ? ComplexTopologyInquirer::Coedge_Inquire_PrevInSheetBoundary(c, &passed) : nullptr;
}

// The last piece of the side that starts with c: stepping on while the end vertex is not
// an element corner.
Coedge const* LastPiece(Coedge const* c)
{
  // The count also ends the walk in a loop that has no element corner, which would otherwise go
  // round forever.
  for (int i = 0; i < MaximumPieces && c != nullptr && !Linear(c->Inquire_EndVertex()); i++)
    c = c->Inquire_NextInLoop();
  return c;
}

Vector3D CornerPoint(MeshFaceTriangle const& tri, int k)
{
  return tri.coedges[k] != nullptr ? StartPoint(tri.coedges[k]) : Vector3D(0.0, 0.0, 0.0);
}

// The unit vector v, or `fallback` when v is too short.
Vector3D UnitOr(Vector3D v, Vector3D const& fallback)
{
  double const length = v.Magnitude();
  return length > TinyLength() ? (v /= length) : fallback;
}

} // namespace

// A side is real when its last piece is followed in the loop by the coedge of the next corner. For
// a quadrilateral split into (3, 0, 1), side 2 starts with coedge 1, whose successor is coedge 2
// and not 3, so that side is a diagonal.
bool MeshFaceTriangle_Inquire_RealEdge(MeshFaceTriangle const& triangle, int side)
{
  if (side < 0 || side > 2 || triangle.coedges[side] == nullptr)
    return false;
  Coedge const* const last = LastPiece(triangle.coedges[side]);
  return last != nullptr && last->Inquire_NextInLoop() == triangle.coedges[(side + 1) % 3];
}

bool MeshCoedge_Inquire_CornerVertex(MeshCoedge const* coedge)
{
  if (coedge == nullptr || coedge->Inquire_StartVertex() == nullptr)
    return false;
  // This test comes before the neighbours are fetched, so such a vertex is a corner even where the
  // boundary cannot be followed.
  if (coedge->Inquire_StartVertex()->Inquire_IndependentBoundary())
    return true;
  Coedge const* const prev = PrevOnBoundary(coedge);
  Coedge const* const next = NextOnBoundary(coedge);
  if (prev == nullptr || next == nullptr)
    return false;
  Vector3D const b = StartPoint(coedge);
  Vector3D const d1 = Normalised(b - StartPoint(prev));
  Vector3D const d2 = Normalised(StartPoint(next) - b);
  // Both directions point along the boundary, so a straight run gives 1 and is no corner, while a
  // right-angled turn gives 0 and is one.
  return d1.DotProduct(d2) < CornerCosine;
}

// Finds the unit direction of the sheet boundary at the start vertex of the coedge, from three
// successive boundary points. The type says which of them that vertex is: 1 the first, 2 the
// middle, 3 the last. The direction follows the boundary order in all three cases.
bool MeshCoedge_Compute_LocalHardEdgeGradient(MeshCoedge const* coedge, int type, Vector3D& gradient)
{
  gradient = Vector3D(0.0, 0.0, 0.0);
  if (coedge == nullptr || type < 1 || type > 3)
    return false;
  Coedge const* q[3] = {nullptr, nullptr, nullptr};
  if (type == 1)
  {
    q[0] = coedge;
    q[1] = NextOnBoundary(q[0]);
    q[2] = NextOnBoundary(q[1]);
  }
  else if (type == 2)
  {
    q[1] = coedge;
    q[0] = PrevOnBoundary(q[1]);
    q[2] = NextOnBoundary(q[1]);
  }
  else
  {
    q[2] = coedge;
    q[1] = PrevOnBoundary(q[2]);
    q[0] = PrevOnBoundary(q[1]);
  }
  if (q[0] == nullptr || q[1] == nullptr || q[2] == nullptr)
    return false;
  Vector3D const q1 = StartPoint(q[0]), q2 = StartPoint(q[1]), q3 = StartPoint(q[2]);
  // A circle through the three points would round off a corner in the middle, so the chord on the
  // wanted side is used instead. At the corner itself (type 2) there are two directions and no
  // single answer, hence false.
  if (MeshCoedge_Inquire_CornerVertex(MeshCoedge::Downcast(q[1])))
  {
    if (type == 2)
      return false;
    gradient = type == 1 ? q2 - q1 : q3 - q2;
    double const length = gradient.Magnitude();
    if (!(length > TinyLength()))
      return false;
    gradient /= length;
    return true;
  }
  Vector3D centre, normal;
  // The tangent is perpendicular to the radius within the plane of the points. With q1 = (1,0,0),
  // centre (0,0,0) and normal (0,0,1) it is (-1,0,0) x (0,0,1) = (0,1,0). Points without a circle,
  // such as three in a line, fall back to chords, and the middle one takes q3 - q1.
  if (Triangle::Compute_CircumCenter(q1, q2, q3, centre) && Triangle::Compute_Normal(q1, q2, q3, normal))
  {
    Vector3D const& wanted = type == 1 ? q1 : (type == 2 ? q2 : q3);
    gradient = (centre - wanted).CrossProduct(normal);
  }
  else
    gradient = type == 2 ? q3 - q1 : (type == 3 ? q3 - q2 : q2 - q1);
  gradient = Normalised(gradient);
  return true;
}

void MeshFaceTriangle_Compute_EdgeGradients(MeshFaceTriangle const& tri, int side, Vector3D const& startNormal,
                                            Vector3D const& endNormal, Vector3D& startGradient,
                                            Vector3D& endGradient)
{
  startGradient = endGradient = Vector3D(0.0, 0.0, 0.0);
  if (side < 0 || side > 2 || tri.coedges[side] == nullptr)
    return;
  MeshCoedge const* const c = tri.coedges[side];
  bool const real = MeshFaceTriangle_Inquire_RealEdge(tri, side);
  Edge const* const edge = c->Inquire_Edge();
  if (real && edge != nullptr && edge->Inquire_String() != nullptr)
  {
    // At a corner vertex type 2 would be refused, so the side is treated as the start of a
    // boundary curve and looks only forward.
    MeshCoedge_Compute_LocalHardEdgeGradient(c, MeshCoedge_Inquire_CornerVertex(c) ? 1 : 2, startGradient);
    MeshCoedge const* const after = MeshCoedge::Downcast(NextOnBoundary(LastPiece(c)));
    // The boundary coedge after the last piece starts where this side ends, so its start vertex is
    // the one wanted. At a corner, type 3 looks only backward, along this side.
    if (after != nullptr)
      MeshCoedge_Compute_LocalHardEdgeGradient(after, MeshCoedge_Inquire_CornerVertex(after) ? 3 : 2, endGradient);
    return;
  }
  // m and the chord span the plane in which the side bends. Adding the normals of both faces at an
  // edge gives the same m from either face; a diagonal lies inside one face and takes that face's
  // normal.
  Vector3D m;
  if (real)
  {
    Vector3D const n = FacePlaneOf(FaceOf(c)).normal;
    Coedge const* const partner = c->Inquire_NextAroundEdge();
    Vector3D sum = n;
    if (partner != nullptr)
      sum += FacePlaneOf(FaceOf(partner)).normal;
    // Opposite normals cancel on a fully folded edge; m is then taken within the face,
    // perpendicular to the chord.
    if (sum.Magnitude() > TinyLength())
      m = Normalised(sum);
    else
      m = Normalised((Point(c->Inquire_EndVertex()) - StartPoint(c)).CrossProduct(n));
  }
  else
    m = FacePlaneOf(FaceOf(tri.coedges[0])).normal;
  Vector3D const d = Normalised(CornerPoint(tri, (side + 1) % 3) - CornerPoint(tri, side));
  Vector3D b = m.CrossProduct(d);
  // Without a usable plane the side stays straight, with the chord direction at both ends. The
  // negated test also catches a NaN length.
  if (!(b.Magnitude() > TinyLength()))
  {
    startGradient = endGradient = d;
    return;
  }
  b = Normalised(b);
  // Crossing b with a corner normal gives the direction that lies in the side's plane and is
  // perpendicular to that normal. With d = (1,0,0) and m = (0,0,1), b is (0,1,0); a start normal
  // (-0.6,0,0.8) then gives (0.8,0,0.6), so the side leaves rising.
  startGradient = UnitOr(b.CrossProduct(startNormal), d);
  endGradient = UnitOr(b.CrossProduct(endNormal), d);
}

void MeshFaceTriangle::Create_BezierTriangle(BezierTriangle& bezier) const
{
  Vector3D p[3], n[3], g[6];
  for (int k = 0; k < 3; k++)
  {
    p[k] = CornerPoint(*this, k);
    n[k] = coedges[k] != nullptr ? SurfaceNormal(coedges[k]) : Vector3D(0.0, 0.0, 0.0);
  }
  // Side k fills g[2k] at its start and g[2k + 1] at its end. The wrap makes side 2 end with the
  // normal of corner 0.
  for (int k = 0; k < 3; k++)
    MeshFaceTriangle_Compute_EdgeGradients(*this, k, n[k], n[(k + 1) % 3], g[2 * k], g[2 * k + 1]);
  bezier.Create_FromTriPoints(p[0], p[1], p[2], n[0], n[1], n[2], g[0], g[1], g[2], g[3], g[4], g[5]);
}

// Poles are left out because Compute_JacobianFrame asks for this average exactly where a corner is
// a pole.
Vector3D MeshFaceTriangle::Compute_AvgVertexNormal() const
{
  Vector3D sum(0.0, 0.0, 0.0);
  for (MeshCoedge const* c : coedges)
    if (c != nullptr && StartSurfaceVertex(c) != nullptr && !Pole(c))
      sum += SurfaceNormal(c);
  return Normalised(sum);
}

GeneralFrame MeshFaceTriangle::Compute_JacobianFrame(int corner, Vector3D const* normal) const
{
  // The remainder of a negative number is negative in C++, so 3 is added before the second one: -1
  // becomes corner 2, and 4 becomes corner 1.
  int const k = ((corner % 3) + 3) % 3;
  Vector3D const ck = CornerPoint(*this, k);
  Vector3D third;
  if (normal != nullptr)
    third = *normal;
  else if (coedges[k] != nullptr && Pole(coedges[k]))
    third = Compute_AvgVertexNormal();
  else
    third = coedges[k] != nullptr ? SurfaceNormal(coedges[k]) : Vector3D(0.0, 0.0, 0.0);
  // E_k = C(k+1) - C(k); the second axis -E(k+2) = C(k-1) - C(k) leaves the corner too.
  return GeneralFrame(ck, CornerPoint(*this, (k + 1) % 3) - ck, CornerPoint(*this, (k + 2) % 3) - ck, third);
}

Interval MeshFaceTriangle::Evaluate_VertexJacobianRange(MeshJacobianQuality quality, Vector3D const* normal) const
{
  Interval range = Interval::Invalid();
  if (quality == nullptr)
    return range;
  for (int k = 0; k < 3; k++)
  {
    double const value = quality(Compute_JacobianFrame(k, normal));
    // Corner 0 replaces the invalid interval, so it never enters a minimum or maximum. Values 0.5,
    // 0.2, 0.9 give 0.5 to 0.5, then 0.2 to 0.5, then 0.2 to 0.9.
    range = k == 0 ? Interval(value, value) : Interval(std::min(range.Min(), value), std::max(range.Max(), value));
  }
  return range;
}

CharString MeshFaceTriangle::ToCharString() const
{
  // The strings are kept in named storage because Sprintf reads their characters through plain
  // pointers.
  CharString point[3];
  for (int k = 0; k < 3; k++)
    point[k] = CornerPoint(*this, k).ToCharString(CharString::Format_Default, 0);
  return CharString::Sprintf("MeshFaceTriangle:\n\t[%p/%s,\n\t%p/%s,\n\t%p/%s]\n", static_cast<void const*>(coedges[0]),
                             point[0].ConstData(), static_cast<void const*>(coedges[1]), point[1].ConstData(),
                             static_cast<void const*>(coedges[2]), point[2].ConstData());
}

} // namespace RQ
