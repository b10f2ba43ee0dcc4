// CurvedTopologyProjectionBSPTreeWrapper: curved models, sheets, strings, faces, edges and
// vertices as the Bezier pieces of their edges' and faces' B-spline forms.
#include "rq/curved/CurvedTopologyProjectionBSPTreeWrapper.h"

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curved/ProjectionCurvedEdgeBezierSeg.h"
#include "rq/curved/ProjectionCurvedFaceBezierPatch.h"
#include "rq/curved/ProjectionCurvedFaceIsoparmBezierSeg.h"
#include "rq/curved/ProjectionCurvedVertex.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/BSplineSurfaceProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionSurfaceIsoparmBezierSeg.h"
#include "rq/surfaces/SurfaceProjectionBSPTreeWrapper.h"

using RQ::Error;
using Wrapper = CurvedTopologyProjectionBSPTreeWrapper;

namespace
{

// The edge step for every edge of the list, without coedge, each edge its sub-entity.
Error Add_Edges(ProjectionBSPTree* tree, RQ::EntityList<RQ::Edge> const& edges, RQ::Entity const* entity)
{
  for (int i = 0; i < edges.Size(); i++)
  {
    // An edge of another family is skipped, not treated as a failure.
    RQ::CurvedEdge const* edge = RQ::CurvedEdge::Downcast(edges[i]);
    if (!edge)
      continue;
    // The first failure ends the walk. Segments of earlier edges are not taken back, so after an
    // error the tree can hold part of the list.
    Error const result = Wrapper::ProjectionBSPTree_Add_CurvedEdge(tree, edge, nullptr, entity, edge);
    if (result != Error::No_errors)
      return result;
  }
  return Error::No_errors;
}

// The face's coedges (the edge step on each coedge's edge with that coedge, the coedge as
// sub-entity), then the face step with `faceSubEntity`.
Error Add_FaceWithCoedges(ProjectionBSPTree* tree, RQ::CurvedFace const* face, RQ::Entity const* entity,
                          RQ::Entity const* faceSubEntity)
{
  RQ::EntityList<RQ::Coedge> coedges;
  face->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    RQ::CurvedCoedge const* coedge = RQ::CurvedCoedge::Downcast(coedges[i]);
    // A coedge that is not curved, or has no edge, adds nothing and does not stop the face.
    RQ::CurvedEdge const* edge = coedge ? coedge->Inquire_Edge() : nullptr;
    if (!edge)
      continue;
    // The edge is added once per coedge. When two faces of a sheet share an edge, its segments
    // enter the tree twice, each time with the coedge of the face being added.
    Error const result = Wrapper::ProjectionBSPTree_Add_CurvedEdge(tree, edge, coedge, entity, coedge);
    if (result != Error::No_errors)
      return result;
  }
  return Wrapper::ProjectionBSPTree_Add_CurvedFace(tree, face, 0, 0, entity, faceSubEntity);
}

// Hands a B-spline made for the tree to the tree in Bezier basis, after `prepare`; on a
// failure the B-spline is deleted and the failure returned.
template <class BSplineType, class Prepare>
Error Keep_BezierForm(ProjectionBSPTree* tree, BSplineType* made, Prepare prepare)
{
  // `prepare` runs only on a B-spline already in Bezier basis, and its failure is handled like a
  // failed basis change. Until Add_TemporaryEntity is reached the B-spline belongs to this
  // function, which is why the error branch must delete it.
  Error result = made->Use_BezierBasis();
  if (result == Error::No_errors)
    result = prepare(made);
  if (result != Error::No_errors)
  {
    made->Delete();
    return result;
  }
  // From here the tree holds the B-spline. The callers go on reading it through their own pointer,
  // so they must not delete it after success.
  tree->Add_TemporaryEntity(made);
  return Error::No_errors;
}

// Compares the ends exactly: 0..1 and 0..1.000000001 count as different ranges, where Covers would
// allow a difference within its tolerance.
bool Same_Range(RQ::Interval const& a, RQ::Interval const& b)
{
  return a.Min() == b.Min() && a.Max() == b.Max();
}

// The face limits on the surface that the face's patches are cut over (see the header):
// zero-width limits become the full limits (with the warning), a periodic direction the
// face spans whole becomes the full range.
void Limit_FaceRange(RQ::Surface const* surface, RQ::IntervalVector2D const& full, RQ::IntervalVector2D& limits)
{
  double const tol = RQ::Tolerance::Convergence;
  // The comparisons are negated so that a NaN or inverted width is caught along with a zero one.
  // One narrow direction is enough to replace both: with U = 2..2 and V = 0..1, V also goes back
  // to its full limits.
  if (!(limits.U().Max() - limits.U().Min() > tol) || !(limits.V().Max() - limits.V().Min() > tol))
  {
    RQ::ErrorLogger::LogWarning(RQ::CharString::Sprintf(
      "CurvedFace_Compute_LimitedSurfaceLimits:  %s %p has zero-width face limits = %s, full limits = %s!\n",
      surface->Inquire_Description(), static_cast<void const*>(surface), limits.ToCharString().ConstData(),
      full.ToCharString().ConstData()));
    limits = full;
  }
  for (unsigned char direction = 0; direction < 2; direction++)
  {
    if (!surface->Inquire_Periodic(direction, nullptr))
      continue;
    RQ::Interval& range = direction == RQ::Surface::iU ? limits.U() : limits.V();
    RQ::Interval const& whole = direction == RQ::Surface::iU ? full.U() : full.V();
    // A periodic range can span the whole period and yet start elsewhere. With full limits 0..6
    // and face limits 1..7 both widths are 6, so the range becomes 0..6. Left at 1..7 it would
    // fail Covers, as 1 lies above 0. A range of 1..5 is shorter and stays as it is.
    if (range.Max() - range.Min() >= whole.Max() - whole.Min())
      range = whole;
  }
}

// Limits that reach past the full ones count as covering too. For full limits 0..1, a range of
// -1..2 covers and 0.1..1 does not.
bool Covers(RQ::IntervalVector2D const& limits, RQ::IntervalVector2D const& full)
{
  double const tol = RQ::Tolerance::Convergence;
  return limits.U().Min() <= full.U().Min() + tol && limits.U().Max() >= full.U().Max() - tol &&
         limits.V().Min() <= full.V().Min() + tol && limits.V().Max() >= full.V().Max() - tol;
}

} // namespace

// Tries the classes in turn and lets the first matching downcast decide. The topology passed in
// becomes the entity of whatever is added, and the sub-entity names the part of it that a piece
// came from, or is null when the topology is itself that part. An error can leave earlier pieces
// in the tree.
RQ::Error CurvedTopologyProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree, RQ::Topology const* topology)
{
  if (RQ::CurvedModel const* model = RQ::CurvedModel::Downcast(topology))
  {
    RQ::EntityList<RQ::Edge> edges;
    // A model's edges come from its own edge list, without coedges, and its faces go through the
    // face step alone. Using Add_FaceWithCoedges here as well would add the edges of the faces a
    // second time.
    model->Inquire_Edges(&edges, nullptr);
    Error const result = Add_Edges(tree, edges, model);
    if (result != Error::No_errors)
      return result;
    RQ::EntityList<RQ::Face> faces;
    model->Inquire_Faces(&faces, nullptr);
    for (int i = 0; i < faces.Size(); i++)
    {
      RQ::CurvedFace const* face = RQ::CurvedFace::Downcast(faces[i]);
      if (!face)
        continue;
      Error const added = ProjectionBSPTree_Add_CurvedFace(tree, face, 0, 0, model, face);
      if (added != Error::No_errors)
        return added;
    }
    return Error::No_errors;
  }
  if (RQ::CurvedSheet const* sheet = RQ::CurvedSheet::Downcast(topology))
  {
    RQ::EntityList<RQ::Face> faces;
    sheet->Inquire_Faces(&faces, nullptr);
    for (int i = 0; i < faces.Size(); i++)
    {
      RQ::CurvedFace const* face = RQ::CurvedFace::Downcast(faces[i]);
      if (!face)
        continue;
      // A sheet takes its edges from the coedges of its faces, so each segment knows the coedge it
      // belongs to.
      Error const result = Add_FaceWithCoedges(tree, face, sheet, face);
      if (result != Error::No_errors)
        return result;
    }
    return Error::No_errors;
  }
  if (RQ::CurvedString const* string = RQ::CurvedString::Downcast(topology))
  {
    RQ::EntityList<RQ::Edge> edges;
    string->Inquire_Edges(&edges, nullptr);
    return Add_Edges(tree, edges, string);
  }
  if (RQ::CurvedFace const* face = RQ::CurvedFace::Downcast(topology))
    return Add_FaceWithCoedges(tree, face, face, nullptr);
  if (RQ::CurvedEdge const* edge = RQ::CurvedEdge::Downcast(topology))
    return ProjectionBSPTree_Add_CurvedEdge(tree, edge, nullptr, edge, nullptr);
  if (RQ::CurvedVertex const* vertex = RQ::CurvedVertex::Downcast(topology))
  {
    // The new object adds itself to the tree, which owns it.
    new ProjectionCurvedVertex(tree, vertex, vertex, nullptr);
    return Error::No_errors;
  }
  RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
    "CurvedTopologyProjectionBSPTreeWrapper::Add_Entity:  Unsupported topology class (%s)\n",
    topology ? topology->Inquire_Description() : "null"));
  return Error::Invalid_entity;
}

// Puts the part of the curve that the edge uses into the tree, one segment per interval of a
// B-spline in Bezier form. The curve's own B-spline is read directly when it fits; otherwise a
// temporary one is made and left to the tree.
RQ::Error CurvedTopologyProjectionBSPTreeWrapper::ProjectionBSPTree_Add_CurvedEdge(ProjectionBSPTree* tree,
                                                                                   RQ::CurvedEdge const* edge,
                                                                                   RQ::CurvedCoedge const* coedge,
                                                                                   RQ::Entity const* entity,
                                                                                   RQ::Entity const* subEntity)
{
  unsigned char sense = 0;
  RQ::Curve const* curve = edge->Inquire_Curve(&sense);
  if (!curve)
    return Error::Missing_geometry;
  RQ::Interval range;
  Error result = edge->Inquire_CurveLimits(range);
  if (result != Error::No_errors)
    return result;
  RQ::Interval limits;
  result = curve->Inquire_Limits(limits);
  if (result != Error::No_errors)
    return result;
  // Exactly the curve's ends, no tolerance: anything less needs a form of its own.
  bool const whole = Same_Range(range, limits);

  RQ::BSplineCurve const* used = RQ::BSplineCurve::Downcast(curve);
  bool converted = false;
  double error = 0.0;
  // A form of its own is needed when the curve is no B-spline, is not in Bezier form, or is used
  // only in part. In the remaining case nothing is copied, `converted` stays false and `error`
  // stays 0.
  if (!used || !used->bsplineData.bezierForm || !whole)
  {
    RQ::BSplineCurve* made = nullptr;
    result = curve->Create_BSpline(whole ? nullptr : &range, 0.0, &made, &converted, &error);
    // A curve handed back together with an error is not yet known to the tree, so it is deleted
    // here. Success without a curve is reported as Insufficient_memory, which keeps the null
    // pointer from being used below.
    if (result != Error::No_errors || !made)
    {
      if (made)
        made->Delete();
      return result != Error::No_errors ? result : Error::Insufficient_memory;
    }
    // An edge needs no work after the basis change, so its `prepare` step simply succeeds.
    result = Keep_BezierForm(tree, made, [](RQ::BSplineCurve*) { return Error::No_errors; });
    if (result != Error::No_errors)
      return result;
    used = made;
  }

  RQ::BSpline const& data = used->bsplineData;
  int const n = data.Inquire_NumIntervals(0);
  bool const linear = data.degree[0] == 1;
  for (int i = 0; i < n; i++)
  {
    // Tells whether the segment's start and end count as ends. With three cubic segments the flags
    // are {true, false}, {false, false} and {false, true}. With degree 1 both are true for each
    // segment, and a single segment has both set at any degree.
    bool const ends[2] = {i == 0 || linear, i == n - 1 || linear};
    // Each segment adds itself to the tree, which owns it.
    new ProjectionCurvedEdgeBezierSeg(tree, data.Inquire_Interval(i), ends, curve, converted, error, edge, coedge,
                                      entity, subEntity);
  }
  return Error::No_errors;
}

// Follows the plan of the edge step in two directions: find the face's range, use the surface's
// own Bezier form or make one, and add one patch per interval pair. Isoparametric lines at creases
// come last, since they are read from the same B-spline as the patches.
RQ::Error CurvedTopologyProjectionBSPTreeWrapper::ProjectionBSPTree_Add_CurvedFace(ProjectionBSPTree* tree,
                                                                                   RQ::CurvedFace const* face,
                                                                                   int extraUKnots, int extraVKnots,
                                                                                   RQ::Entity const* entity,
                                                                                   RQ::Entity const* subEntity)
{
  unsigned char sense = 0;
  RQ::Surface const* surface = face->Inquire_Surface(&sense);
  if (!surface)
    return Error::Missing_geometry;
  RQ::IntervalVector2D limits;
  Error result = face->Compute_SurfaceLimits(limits);
  if (result != Error::No_errors)
    return result;
  RQ::IntervalVector2D full;
  result = surface->Inquire_Limits(full);
  if (result != Error::No_errors)
    return result;
  // The limits must be adjusted before Covers looks at them: a face spanning a full period would
  // otherwise be given a trimmed copy instead of the whole surface.
  Limit_FaceRange(surface, full, limits);
  bool const covers = Covers(limits, full);

  RQ::BSplineSurface const* used = RQ::BSplineSurface::Downcast(surface);
  bool converted = false;
  double error = 0.0;
  if (!used || !used->bsplineData.bezierForm || !covers)
  {
    RQ::BSplineSurface* made = nullptr;
    result = surface->Create_BSpline(covers ? nullptr : &limits, 0.0, &made, &converted, &error);
    if (result != Error::No_errors || !made)
    {
      if (made)
        made->Delete();
      return result != Error::No_errors ? result : Error::Insufficient_memory;
    }
    // The pre-split changes the B-spline it is given, so it runs on the new copy and not on the
    // surface's own data, which is only read here.
    result = Keep_BezierForm(tree, made, [&](RQ::BSplineSurface* copy) {
      return BSplineSurfaceProjectionBSPTreeWrapper::BSplineSurface_PreSplit(copy, extraUKnots, extraVKnots);
    });
    if (result != Error::No_errors)
      return result;
    used = made;
  }

  RQ::BSpline const& data = used->bsplineData;
  int const nu = data.Inquire_NumIntervals(0);
  int const nv = data.Inquire_NumIntervals(1);
  // U runs fastest: with nu = 3 and nv = 2 the patches come in the order (0,0), (1,0), (2,0),
  // (0,1), (1,1), (2,1).
  for (int j = 0; j < nv; j++)
    for (int i = 0; i < nu; i++)
      // Each patch adds itself to the tree, which owns it.
      new ProjectionCurvedFaceBezierPatch(tree, data.Inquire_Interval(i, j), surface, converted, error, face, entity,
                                          subEntity);

  // Across a crease the nearest point may be no stationary point of either patch: lines
  // at every interior break point of a creased direction. The face's boundary comes from
  // its coedges, so no border lines here.
  RQ::Array<ProjectionSurfaceIsoparmBezierSeg*> segments;
  for (short direction = 0; direction < 2; direction++)
  {
    int creases = 0;
    // Only the number of creases is asked for. It decides whether the direction gets lines at all,
    // not where they go.
    result = data.Inquire_C1Discontinuities(direction, 0.0, nullptr, &creases, nullptr);
    if (result != Error::No_errors)
      return result;
    if (creases < 1)
      continue;
    int const numKnots = data.numKnots[direction];
    // The first and last knots are left out as they lie on the border. With five knots, k takes
    // the values 1, 2 and 3.
    for (int k = 1; k <= numKnots - 2; k++)
    {
      result = SurfaceProjectionBSPTreeWrapper::Add_ConstParmCurve(
        tree, used, data.Inquire_Knot(k, direction), static_cast<unsigned char>(direction), surface, &segments);
      // The wrappers own the segments made so far, also when the line failed part way.
      for (int s = 0; s < segments.Size(); s++)
        if (segments[s])
          new ProjectionCurvedFaceIsoparmBezierSeg(tree, segments[s], face, entity, subEntity);
      // The array is reused for the next line. Without clearing it, segments that already have a
      // wrapper would be given a second owner. The error is looked at only after this point, so
      // that no segment is left without one.
      segments.Clear();
      if (result != Error::No_errors)
        return result;
    }
  }
  return Error::No_errors;
}
