// The mesh model imprinter's vertex pairing: the two edge passes, each intersecting the
// faces of one model with the edges of the other, the comparison of an edge with a face
// (crossings, ends near the face's plane, coplanar crossings of the face's boundary), and
// the recording of each coincidence found.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshModelImprinter.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/topology/Coedge.h"

#include "MeshModelImprinterParts.h"

namespace RQ
{

namespace
{

// An edge of the edge model with its extent box.
struct EdgeWithExtents
{
  // Borrowed from the edge model; the record never deletes it.
  MeshEdge* edge;
  IntervalVector3D extents;
};

// By the minimum of the box along the sorting axis, ascending.
int EdgeWithExtentsCompare(void const* a, void const* b)
{
  // The axis comes from sortingDirection_, since qsort passes no context; the records sort
  // correctly only if it is set on the same thread beforehand.
  double const x = static_cast<EdgeWithExtents const*>(a)->extents[sortingDirection_].Min();
  double const y = static_cast<EdgeWithExtents const*>(b)->extents[sortingDirection_].Min();
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Closed comparisons: touching boxes overlap.
bool Boxes_Overlap(IntervalVector3D const& a, IntervalVector3D const& b)
{
  for (int axis = 0; axis < 3; axis++)
    if (a[axis].Min() > b[axis].Max() || a[axis].Max() < b[axis].Min())
      return false;
  return true;
}

// The box is taken by value, so the caller's own box keeps its size.
IntervalVector3D Grown(IntervalVector3D box, double by)
{
  for (int axis = 0; axis < 3; axis++)
  {
    box[axis].Min() -= by;
    box[axis].Max() += by;
  }
  return box;
}

// The axis along which the edges are shortest relative to the model's box; a ratio that is
// not defined (a zero-width box) loses every comparison.
short SortingAxis(Vector3D const& averageWidth, IntervalVector3D const& modelBox)
{
  // Each ratio is the average edge width over the model's width on that axis. Ratios 0.4, 0.2, 0.3
  // give axis 1; three equal ratios fall through to axis 2. The choice affects how early the sweep
  // over the sorted edges can stop, not which boxes count as overlapping.
  double r[3];
  for (int axis = 0; axis < 3; axis++)
    r[axis] = averageWidth[axis] / (modelBox[axis].Max() - modelBox[axis].Min());
  if (r[0] < r[1] && r[0] < r[2])
    return 0;
  if (r[1] < r[2])
    return 1;
  return 2;
}

// A new record unless one with the same two sides is there; one edge crossing the same
// face at another parameter is a record of its own.
void AddToONVertices(Topology* edgeSide, Topology* faceSide, double parameter, Vector2D const& surfaceParameters,
                     Vector3D const& normal, Array<MeshIntersectionPoint>& points)
{
  // The parameter tells records apart only for an edge against a face. The same edge and face at
  // 0.25 and 0.75 give two records, while an edge against an edge or a vertex keeps its first
  // record and drops later ones whatever their parameter. The comparison is exact, with no
  // tolerance.
  bool const edgeInFace = MeshEdge::Downcast(edgeSide) && MeshFace::Downcast(faceSide);
  for (int i = 0; i < points.Size(); i++)
  {
    MeshIntersectionPoint const& known = points[i];
    if (known.edgeSide != edgeSide || known.faceSide != faceSide)
      continue;
    if (edgeInFace && known.parameter != parameter)
      continue;
    return;
  }
  MeshIntersectionPoint point;
  point.edgeSide = edgeSide;
  point.faceSide = faceSide;
  point.parameter = parameter;
  point.surfaceParameters = surfaceParameters;
  point.surfaceNormal = normal;
  points.Append(point);
}

// Adds every edge of the model to the tree and builds it.
bool Fill_EdgeTree(ProjectionBSPTree* tree, MeshModel const* model)
{
  EntityList<Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size(); i++)
    if (TopologyProjectionBSPTreeWrapper::Add_Entity(tree, edges[i]) != Error::No_errors)
      return false;
  return tree->Build_BSPTree(0, 0) == Error::No_errors;
}

} // namespace

// Runs both passes with the roles of the models swapped, each pass classifying points through the
// edge tree of its face model. A failed pass 1 does not stop pass 2, so pairs are still gathered
// from both; only a tree that cannot be built ends the work early.
bool MeshModelImprinter::ImprintAndPairVertices()
{
  MeshModel* const target = targetModel;
  MeshModel* const tool = toolModel;
  if (!Fill_EdgeTree(&toolEdgeTree, tool))
    return false;
  bool const pass1 = IntersectFacetsWithEdges(tool, target, true);
  // Built only now, so that it holds the target's edges as pass 1 split them.
  if (!Fill_EdgeTree(&targetEdgeTree, target))
    return false;
  bool const pass2 = IntersectFacetsWithEdges(target, tool, false);
  return pass1 && pass2;
}

// Sweeps the edges, sorted by box minimum, past each face and collects coincidences in points,
// which PostProcessONVertices then receives in one go. One failed comparison does not end the
// sweep; it only makes the result false.
bool MeshModelImprinter::IntersectFacetsWithEdges(MeshModel* faceModel, MeshModel* edgeModel, bool pass1)
{
  Array<MeshIntersectionPoint> points;
  bool ok = true;

  EntityList<Edge> edges;
  edgeModel->Inquire_Edges(&edges, nullptr);
  // A snapshot taken before any comparison. RecordVertexOnFace splits edges of the face model, not
  // of the edge model, so its splits leave these boxes valid during the sweep.
  std::vector<EdgeWithExtents> records;
  Vector3D widthSum(0.0, 0.0, 0.0);
  for (int i = 0; i < edges.Size(); i++)
  {
    MeshEdge* const edge = MeshEdge::Downcast(edges[i]);
    if (!edge)
      continue;
    EdgeWithExtents record{edge, IntervalVector3D()};
    edge->Inquire_ExtentBox(record.extents);
    for (int axis = 0; axis < 3; axis++)
      widthSum[axis] += record.extents[axis].Max() - record.extents[axis].Min();
    records.push_back(record);
  }

  if (!records.empty())
  {
    IntervalVector3D modelBox;
    edgeModel->Inquire_ExtentBox(modelBox);
    // The check for an empty list above keeps this division away from zero.
    widthSum /= static_cast<double>(records.size());
    short const axis = SortingAxis(widthSum, modelBox);
    sortingDirection_ = axis;
    // qsort moves the records as raw bytes, so EdgeWithExtents must hold nothing that needs a real
    // copy or move. The order of edges with equal minima is unspecified.
    std::qsort(records.data(), records.size(), sizeof(EdgeWithExtents), &EdgeWithExtentsCompare);

    EntityList<Face> faces;
    faceModel->Inquire_Faces(&faces, nullptr);
    for (int f = 0; f < faces.Size(); f++)
    {
      MeshFace* const face = MeshFace::Downcast(faces[f]);
      if (!face)
        continue;
      IntervalVector3D faceBox;
      face->Inquire_ExtentBox(faceBox);
      IntervalVector3D const grown = Grown(faceBox, tolerance);
      // Two tolerances past the face's own box, so the early stop never drops an edge that the box
      // test would accept. With a face maximum of 10 and a tolerance of 0.1, the grown box ends at
      // 10.1 and the sweep stops at the first edge starting beyond 10.2.
      double const stop = grown[axis].Max() + tolerance;
      for (EdgeWithExtents const& record : records)
      {
        // Later records start at least as far along the axis, so none of them can reach this face
        // either.
        if (record.extents[axis].Min() > stop)
          break;
        if (!Boxes_Overlap(record.extents, grown))
          continue;
        if (!CompareEdgeToFacet(record.edge, face, points, pass1))
          ok = false;
      }
      // The projection tree is built on demand for one face and shared by all edges compared with
      // it. Dropping it here, and clearing faceTreeFace with it, makes the next request build a
      // new one instead of using a deleted tree.
      delete faceTree;
      faceTree = nullptr;
      faceTreeFace = nullptr;
    }
  }

  if (!PostProcessONVertices(pass1, points))
    return false;
  return ok;
}

// Sorts the edge by the signed distances of its ends from the face's plane: a clean crossing gives
// one interior point, near ends are tested as vertices, and an edge with both ends near may also
// cross the face's boundary within the plane. False means that recording failed; an edge that
// misses the face returns true.
bool MeshModelImprinter::CompareEdgeToFacet(MeshEdge* edge, MeshFace* face, Array<MeshIntersectionPoint>& points,
                                            bool pass1)
{
  UnparameterizedPlane const plane = PlaneOf(face);
  MeshVertex* const start = MeshVertex::Downcast(edge->Inquire_StartVertex());
  MeshVertex* const end = MeshVertex::Downcast(edge->Inquire_EndVertex());
  Vector3D const a = PointOf(start);
  Vector3D const b = PointOf(end);
  double const dA = plane.normal.DotProduct(a) - plane.offset;
  double const dB = plane.normal.DotProduct(b) - plane.offset;
  bool const nearA = std::fabs(dA) < tolerance;
  bool const nearB = std::fabs(dB) < tolerance;

  if (!nearA && !nearB)
  {
    if ((dA > 0.0 && dB < 0.0) || (dA < 0.0 && dB > 0.0))
    {
      // The signs are strictly opposite, so the divisor cannot be zero. With dA = 3 and dB = -1, t
      // is 0.75 and the point is a quarter of a plus three quarters of b.
      double const t = dA / (dA - dB);
      Vector3D point = a;
      point *= 1.0 - t;
      Vector3D along = b;
      along *= t;
      point += along;
      return CompareVertexToFacet(nullptr, edge, face, t, point, true, pass1, points);
    }
    return true;
  }

  bool ok = true;
  if (nearA && !CompareVertexToFacet(start, edge, face, 0.0, a, false, pass1, points))
    ok = false;
  if (nearB && !CompareVertexToFacet(end, edge, face, 0.0, b, false, pass1, points))
    ok = false;
  // A crossing of two edges is symmetric between the models, so it is looked for in one pass only.
  if (nearA && nearB && pass1)
  {
    EntityList<Coedge> coedges;
    face->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
      if (!CompareEdgeToCoedgeOfFacet(edge, MeshCoedge::Downcast(coedges[i]), points, pass1))
        ok = false;
  }
  return ok;
}

bool MeshModelImprinter::CompareEdgeToCoedgeOfFacet(MeshEdge* edge, MeshCoedge* coedge,
                                                    Array<MeshIntersectionPoint>& points, bool pass1)
{
  Edge const* const boundary = coedge->Inquire_Edge();
  Vertex const* const ends[2] = {edge->Inquire_StartVertex(), edge->Inquire_EndVertex()};
  // If either end is already paired with an end of this boundary edge, the two edges meet there
  // and no further crossing is sought.
  for (Vertex const* end : ends)
  {
    MeshVertex const* const partner = MeshVertex::Downcast(Partner(vertexPairs, end));
    if (partner && (partner == boundary->Inquire_StartVertex() || partner == boundary->Inquire_EndVertex()))
      return true;
  }
  Vector3D const a = PointOf(ends[0]);
  Vector3D const b = PointOf(ends[1]);
  Vector3D const c = PointOf(coedge->Inquire_StartVertex());
  Vector3D const d = PointOf(coedge->Inquire_EndVertex());
  Vector3D x;
  if (!Vector3D::BoundedIntersect(a, b, c, d, x))
    return true;
  // End points are the vertex tests' business.
  if (x.Distance(a) <= tolerance || x.Distance(b) <= tolerance || x.Distance(c) <= tolerance ||
      x.Distance(d) <= tolerance)
    return true;
  // The parameter is the fraction of the edge's length from its start: a crossing 4 along an edge
  // of length 10 gives 0.4. The coedge is passed as the hit, so the boundary edge is split or
  // recorded just as for a classified point.
  return RecordVertexOnFace(nullptr, edge, coedge, x.Distance(a) / a.Distance(b), Vector2D(0.0, 0.0),
                            Vector3D(0.0, 0.0, 0.0), x, true, pass1, points);
}

// For an interior point, vertex is null and parameter locates the point on the edge; otherwise
// vertex is the edge's end being tested. A point outside the face counts as success.
bool MeshModelImprinter::CompareVertexToFacet(MeshVertex* vertex, MeshEdge* edge, MeshFace* face, double parameter,
                                              Vector3D const& point, bool interior, bool pass1,
                                              Array<MeshIntersectionPoint>& points)
{
  Topology* hit = nullptr;
  SetClassification const where = FVClassification(face, point, pass1, &hit);
  // An On answer always names its hit; nothing is recorded without one.
  if (where == SetClassification_Out || !hit)
    return true;
  Vector2D surfaceParameters(-1.0, -1.0);
  Vector3D normal(0.0, 0.0, 0.0);
  // The result is not checked: if the interpolation fails, the hit is still recorded, with
  // parameters (-1, -1) and a zero normal.
  if (MeshFace* const hitFace = MeshFace::Downcast(hit))
    MeshFace_Compute_SurfaceVertexGeometry(hitFace, point, surfaceParameters, normal);
  return RecordVertexOnFace(vertex, edge, hit, parameter, surfaceParameters, normal, point, interior, pass1, points);
}

// Turns a hit into a record or a pair according to its kind. The flag interior decides whether the
// edge or its end vertex stands for the edge model's side.
bool MeshModelImprinter::RecordVertexOnFace(MeshVertex* vertex, MeshEdge* edge, Topology* hit, double parameter,
                                            Vector2D const& surfaceParameters, Vector3D const& normal,
                                            Vector3D const& point, bool interior, bool pass1,
                                            Array<MeshIntersectionPoint>& points)
{
  Vector2D const noParameters(-1.0, -1.0);
  Vector3D const noNormal(-1.0, -1.0, -1.0);
  if (MeshFace* const face = MeshFace::Downcast(hit))
  {
    if (interior)
      AddToONVertices(edge, face, parameter, surfaceParameters, normal, points);
    else
      AddToONVertices(vertex, face, -100.0, surfaceParameters, normal, points);
    return true;
  }
  if (MeshCoedge* const coedge = MeshCoedge::Downcast(hit))
  {
    MeshEdge* const e = MeshEdge::Downcast(coedge->Inquire_Edge());
    // In pass 2 the face model is the target, which may always be split. In pass 1 it is the tool,
    // which is split only when imprintTool is set; otherwise the coincidence is recorded against
    // the whole edge and the tool stays as it is.
    if (imprintTool || !pass1)
    {
      // The face model may be changed: its edge is split where the point projects.
      Vector3D foot;
      // The point may lie up to a tolerance off the edge. Splitting at its projection keeps the
      // new vertex on the edge's line, so the two pieces do not bend.
      double s = 0.0;
      Vector3D::BoundedProjectPoint(PointOf(e->Inquire_StartVertex()), PointOf(e->Inquire_EndVertex()), point, foot,
                                    &s);
      MeshEdge* piece = nullptr;
      MeshVertex* w = nullptr;
      if (e->Euler_Split(true, foot, nullptr, &piece, &w) != Error::No_errors)
        return false;
      if (interior)
        AddToONVertices(edge, w, parameter, noParameters, noNormal, points);
      else
        AddToONVertices12(vertex, w, pass1);
      return true;
    }
    if (interior)
      AddToONVertices(edge, e, parameter, noParameters, noNormal, points);
    else
      AddToONVertices(vertex, e, parameter, noParameters, noNormal, points);
    return true;
  }
  if (MeshVertex* const w = MeshVertex::Downcast(hit))
  {
    // An edge passing through a vertex is only recorded here, while two coinciding vertices need
    // no split and go straight to pairing, whose result is returned.
    if (interior)
      AddToONVertices(edge, w, parameter, noParameters, noNormal, points);
    else
      return Pair_VertexAtVertex(vertex, w, pass1);
    return true;
  }
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  MeshModelImprinter::RecordVertexOnFace:  Unexpected Topology (%s)!\n", DescriptionOf(hit)));
  return false;
}

} // namespace RQ
