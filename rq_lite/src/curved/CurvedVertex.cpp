// CurvedVertex: creation, the point and its average over the edges' curve ends, box,
// transform, glue, the geometry-aware Euler operators, record and copy of a curved vertex.
#include "rq/curved/CurvedVertex.h"

#include <cmath>

#include "CurvedCoedgesAround.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curves/Curve.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/SplitEvent.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"

namespace RQ
{

RQ_DEFINE_CLASSID(CurvedVertex, Vertex)

namespace
{

// The position of an edge's curve at its end at the vertex (`atEnd` from the vertex's
// oriented edges: 0 start, 1 end): the low end of the limits when `atEnd` equals the
// edge's sense, else the high end. False when the edge binds no curve; a failure of the
// limits or the evaluation goes to `failure`.
bool Edge_CurveEnd(Edge const* edge, unsigned char atEnd, Vector3D* end, Error* failure)
{
  CurvedEdge const* const curved = CurvedEdge::Downcast(edge);
  unsigned char sense = 0;
  Curve const* const curve = curved ? curved->Inquire_Curve(&sense) : nullptr;
  if (!curve)
    return false;
  Interval limits;
  *failure = curved->Inquire_CurveLimits(limits);
  if (*failure == Error::No_errors)
    *failure = curve->Evaluate(atEnd == sense ? limits.Min() : limits.Max(), *end);
  return true;
}

// Whether pieces A (the parameter arriving at the vertex) and B (leaving it) of `curve`
// join: in order, with a gap or overlap of at most a tenth of the curve's own range.
bool Joinable_Pieces(Curve const* curve, Interval const& a, Interval const& b)
{
  Interval range;
  if (curve->Inquire_Limits(range) != Error::No_errors)
    return false;
  return a.Min() <= b.Min() && a.Max() <= b.Max() && std::fabs(b.Min() - a.Max()) <= (range.Max() - range.Min()) / 10.0;
}

// Whether two edges at the vertex lie on one curve in a way that lets their pieces be
// joined (both without a curve also join).
bool CurvedVertex_Inquire_MergeableEdgeCurves(CurvedVertex const* vertex, CurvedEdge const* first,
                                              CurvedEdge const* second)
{
  unsigned char firstSense = 0;
  unsigned char secondSense = 0;
  Curve const* const curve = first->Inquire_Curve(&firstSense);
  if (curve != second->Inquire_Curve(&secondSense))
    return false;
  if (!curve)
    return true;
  if (firstSense != secondSense)
    return false;
  Interval firstPiece;
  Interval secondPiece;
  if (first->Inquire_CurveLimits(firstPiece) != Error::No_errors ||
      second->Inquire_CurveLimits(secondPiece) != Error::No_errors)
    return false;
  unsigned char const atFirstEnd = first->Inquire_StartVertex() != vertex ? 1 : 0;
  if (firstSense == atFirstEnd)
    return Joinable_Pieces(curve, secondPiece, firstPiece);
  return Joinable_Pieces(curve, firstPiece, secondPiece);
}

// The kept edge's piece of their common curve (run with `sense`) stretched over the merged
// edge's piece, through the vertex at the kept edge's end (`atKeptEnd`) or start; the
// merged edge lets go of the curve.
Error Stretch_KeptPiece(CurvedEdge* kept, CurvedEdge* merged, Curve* curve, unsigned char sense, bool atKeptEnd)
{
  Interval keptPiece;
  Interval mergedPiece;
  Error status = kept->Inquire_CurveLimits(keptPiece);
  if (status == Error::No_errors)
    status = merged->Inquire_CurveLimits(mergedPiece);
  if (status != Error::No_errors)
    return status;
  if (atKeptEnd != (sense == 1))
    keptPiece.Max() = mergedPiece.Max();
  else
    keptPiece.Min() = mergedPiece.Min();
  // Held so that letting go of the edges' pieces cannot delete the curve itself.
  BindingEntityReference<Curve> const hold(curve);
  status = kept->Detach_Curve();
  if (status == Error::No_errors)
    status = kept->Attach_Curve(curve, sense, &keptPiece);
  if (status == Error::No_errors)
    status = merged->Op_Detach_Geometry();
  return status;
}

// The neighbour of coedge c through the vertex, which lies at c's end when `atEnd` (then
// the next coedge of c's loop) or at its start (the previous one).
CurvedCoedge* Neighbour_Through(CurvedCoedge const* coedge, bool atEnd)
{
  return atEnd ? coedge->Inquire_NextInLoop() : coedge->Inquire_PrevInLoop();
}

// Whether the vertex lies at coedge c's end, given whether it is the end of c's edge.
bool At_CoedgeEnd(Coedge const* coedge, bool atEdgeEnd)
{
  return (coedge->Inquire_Orientation() == 0) == atEdgeEnd;
}

// For every coedge of `edge` and its neighbour through the vertex: both on one surface
// curve with one sense, their pieces joinable here. Answers false at the first pair that
// is not; `any` tells whether some pair had a surface curve.
bool Coedge_PiecesJoin(Edge const* edge, bool atEdgeEnd, bool* any)
{
  *any = false;
  EntityList<CurvedCoedge> const coedges = CurvedCoedges_Around(edge);
  for (int i = 0; i < coedges.Size(); i++)
  {
    CurvedCoedge const* const c = coedges[i];
    bool const cEnd = At_CoedgeEnd(c, atEdgeEnd);
    CurvedCoedge const* const n = Neighbour_Through(c, cEnd);
    if (!n)
      return false;
    unsigned char cSense = 0;
    unsigned char nSense = 0;
    SurfaceCurve const* const curve = c->Inquire_SurfaceCurve(&cSense);
    if (curve != n->Inquire_SurfaceCurve(&nSense) || (curve && cSense != nSense))
      return false;
    if (!curve)
      continue;
    *any = true;
    Interval cPiece;
    Interval nPiece;
    if (c->Inquire_SurfaceCurveLimits(cPiece) != Error::No_errors ||
        n->Inquire_SurfaceCurveLimits(nPiece) != Error::No_errors)
      return false;
    bool const cFirst = (cSense == 0) == cEnd;
    if (!Joinable_Pieces(curve, cFirst ? cPiece : nPiece, cFirst ? nPiece : cPiece))
      return false;
  }
  return true;
}

// Before `edge` goes: each neighbour through the vertex of a coedge of `edge` stretches
// its surface-curve piece over the coedge's, which lets go of its curve.
Error Stretch_CoedgePieces(Edge const* edge, bool atEdgeEnd)
{
  EntityList<CurvedCoedge> const coedges = CurvedCoedges_Around(edge);
  for (int i = 0; i < coedges.Size(); i++)
  {
    CurvedCoedge* const c = coedges[i];
    bool const cEnd = At_CoedgeEnd(c, atEdgeEnd);
    CurvedCoedge* const n = Neighbour_Through(c, cEnd);
    unsigned char nSense = 0;
    SurfaceCurve* const curve = n ? n->Inquire_SurfaceCurve(&nSense) : nullptr;
    if (!curve)
      continue;
    Interval cPiece;
    Interval nPiece;
    Error status = c->Inquire_SurfaceCurveLimits(cPiece);
    if (status == Error::No_errors)
      status = n->Inquire_SurfaceCurveLimits(nPiece);
    if (status != Error::No_errors)
      return status;
    unsigned char cSense = 0;
    if (c->Inquire_SurfaceCurve(&cSense) != curve || cSense != nSense)
    {
      ErrorLogger::LogError("CurvedVertex::Euler_Merge_Edges:  Pairs of Coedges must share SurfaceCurves with "
                            "identical orientations!\n");
      return Error::Invalid_entity;
    }
    BindingEntityReference<Curve> const hold(curve);
    if ((nSense == 0) == cEnd)
      nPiece.Min() = cPiece.Min();
    else
      nPiece.Max() = cPiece.Max();
    status = n->Detach_SurfaceCurve();
    if (status == Error::No_errors)
      status = n->Attach_SurfaceCurve(curve, nSense, &nPiece);
    if (status == Error::No_errors)
      status = static_cast<Coedge*>(c)->Op_Detach_Geometry(false);
    if (status != Error::No_errors)
      return status;
  }
  return Error::No_errors;
}

} // namespace

Error CurvedVertex::Op_Create(CurvedModel* model, Vector3D const& point, CurvedVertex** vertex)
{
  CurvedVertex* const made = new CurvedVertex();
  *vertex = made;
  Error const error = made->Vertex::Op_Create(model);
  made->point = point;
  if (error != Error::No_errors)
  {
    made->Op_Kill();
    *vertex = nullptr;
  }
  return error;
}

Error CurvedVertex::Read_Native(NativeFileReader const* reader, Entity** vertex)
{
  *vertex = nullptr;
  CurvedVertex* const made = new CurvedVertex();
  Error error = Vertex::Read_Native(reader, made);
  if (error == Error::No_errors)
    error = reader->ReadVector3(made->point);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *vertex = made;
  return error;
}

char const* CurvedVertex::Inquire_Description() const
{
  return "Curved Vertex";
}

bool CurvedVertex::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedVertex::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

Entity* CurvedVertex::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error CurvedVertex::Assign_Point(Vector3D const& p)
{
  point = p;
  return ChangeEvent(this).Broadcast();
}

Error CurvedVertex::Compute_Point(Vector3D& p) const
{
  p = Vector3D(0.0, 0.0, 0.0);
  EntityList<Edge> edges;
  Array<unsigned char> ends;
  Inquire_OrientedEdges(&edges, &ends, nullptr);
  if (edges.Size() == 0)
    return Error::Invalid_entity;
  Error result;
  Vector3D sum(0.0, 0.0, 0.0);
  int count = 0;
  for (int i = 0; i < edges.Size(); i++)
  {
    Vector3D end;
    Error failure;
    if (!Edge_CurveEnd(edges[i], ends[i], &end, &failure))
    {
      ErrorLogger::LogWarning("CurvedVertex::Compute_Point:  Missing CurvedEdge Curve\n");
      result = Error::Missing_geometry;
      continue;
    }
    if (failure != Error::No_errors)
    {
      result = failure;
      continue;
    }
    sum += end;
    count++;
  }
  if (count > 0)
  {
    p = sum;
    p /= static_cast<double>(count);
  }
  return result;
}

Error CurvedVertex::Inquire_Tolerance(double* tolerance) const
{
  return CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(this, tolerance);
}

Error CurvedVertex::Inquire_ExtentBox(IntervalVector3D& box) const
{
  box = IntervalVector3D(point);
  return Error::No_errors;
}

Error CurvedVertex::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  // The tolerance against the range that the edges' tolerances (from below) and the
  // distance to the nearby vertices (from above) allow.
  double tolerance = 0.0;
  Error const toleranceError = CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(this, &tolerance);
  Interval range;
  Error const rangeError = CurvedTopologyTolerancer::Vertex_Compute_ToleranceRange(this, range);
  Error result = rangeError != Error::No_errors ? rangeError : toleranceError;
  // The point's text is made only for a report.
  if (range.Max() < range.Min())
  {
    CharString const at = point.ToCharString();
    ErrorLogger::LogError(CharString::Sprintf(
      "No valid tolerance for CurvedVertex - incident edges too inaccurate\n      - Vertex Tolerance Range = %s\n"
      "      - Vertex Point   = %s\n",
      range.ToCharString().ConstData(), at.ConstData()));
    return Error::Invalid_vertextolerance;
  }
  if (range.Min() > tolerance)
  {
    CharString const at = point.ToCharString();
    ErrorLogger::LogWarning(CharString::Sprintf(
      "CurvedVertex tolerance too small based on tolerances of incident edges\n        - Vertex Tolerance = %10.6f\n"
      "        - Maximum Tolerance of incident edges = %10.6f\n        - Difference = %g\n"
      "        - Vertex Point   = %s\n",
      tolerance, range.Min(), range.Min() - tolerance, at.ConstData()));
    ErrorLogger::LogWarning(
      "        - Raising tolerance to acceptable value (maximum tolerance of incident edges)\n");
    Error const raised = CurvedTopologyTolerancer::Vertex_Assign_Tolerance(this, range.Min(), Error::No_errors);
    if (raised != Error::No_errors)
      result = raised;
  }
  else if (tolerance > range.Max())
  {
    CharString const at = point.ToCharString();
    CharString const text = CharString::Sprintf(
      "CurvedVertex tolerance too large based on distance to nearby vertices\n      - Vertex Tolerance = %10.6f\n"
      "      - Maximum Vertex Tolerance = %10.6f\n      - Vertex Point   = %s\n",
      tolerance, range.Max(), at.ConstData());
    if (tolerance <= 20.0 * Tolerance::LargeSamePoint_)
      ErrorLogger::LogWarning(text);
    else
    {
      ErrorLogger::LogError(text);
      result = Error::Invalid_vertextolerance;
    }
  }
  return result;
}

Error CurvedVertex::Op_Glue(Vertex* other)
{
  Error const error = Vertex::Op_Glue(other);
  if (error != Error::No_errors)
    return error;
  return ChangeEvent(this).Broadcast();
}

bool CurvedVertex::Euler_Inquire_Merge_Edges_Candidate() const
{
  if (!Vertex::Euler_Inquire_Merge_Edges_Candidate())
    return false;
  EntityList<Edge> edges;
  Inquire_OrientedEdges(&edges, nullptr, nullptr);
  CurvedEdge const* const first = CurvedEdge::Downcast(edges[0]);
  CurvedEdge const* const second = CurvedEdge::Downcast(edges[1]);
  if (!first || !second)
    return false;
  // Around an edge with coedges the pairs of coedges through the vertex must also share
  // their surface curves and join there; coedges without surface curves leave the
  // decision to the edge curves.
  bool any = false;
  if (first->Inquire_FirstCoedge() && !Coedge_PiecesJoin(first, first->Inquire_EndVertex() == this, &any))
    return false;
  return any || CurvedVertex_Inquire_MergeableEdgeCurves(this, first, second);
}

Error CurvedVertex::Euler_Merge_Edges(Edge* edge)
{
  if (!Euler_Inquire_Merge_Edges_Candidate())
  {
    ErrorLogger::LogError("CurvedVertex::Euler_Merge_Edges:  Pairs of Edges or Coedges are not joinable based on "
                          "geometry restrictions!\n");
    return Error::Invalid_entity;
  }
  EntityList<Edge> edges;
  Inquire_OrientedEdges(&edges, nullptr, nullptr);
  if (edges[0] != edge && edges[1] != edge)
    return Vertex::Euler_Merge_Edges(edge);
  CurvedEdge* const merged = CurvedEdge::Downcast(edge);
  CurvedEdge* const kept = CurvedEdge::Downcast(edges[0] == edge ? edges[1] : edges[0]);
  bool const atKeptEnd = kept->Inquire_EndVertex() == this;
  Error status = MergeEvent(kept, edge).Broadcast();
  if (status == Error::No_errors)
    status = DeleteEvent(this).Broadcast();
  if (status != Error::No_errors)
    return status;
  if (edge->Inquire_FirstCoedge())
  {
    status = Stretch_CoedgePieces(edge, edge->Inquire_EndVertex() == this);
    if (status != Error::No_errors)
      return status;
  }
  unsigned char sense = 0;
  Curve* const curve = kept->Inquire_Curve(&sense);
  if (!curve)
    status = Vertex::Euler_Merge_Edges(edge);
  else if (CurvedVertex_Inquire_MergeableEdgeCurves(this, merged, kept))
  {
    status = Stretch_KeptPiece(kept, merged, curve, sense, atKeptEnd);
    if (status != Error::No_errors)
      return status;
    status = Vertex::Euler_Merge_Edges(edge);
  }
  else
  {
    status = kept->Op_Detach_Geometry();
    if (status == Error::No_errors)
      status = merged->Op_Detach_Geometry();
    if (status == Error::No_errors)
      status = Vertex::Euler_Merge_Edges(edge);
    if (status == Error::No_errors)
      status = kept->CreateAndAttach_Curve();
  }
  // This vertex is gone from here on.
  if (status == Error::No_errors)
    status = ChangeEvent(kept).Broadcast();
  if (status == Error::No_errors)
    status = ChangeEvent(kept->Inquire_StartVertex()).Broadcast();
  if (status == Error::No_errors && kept->Inquire_EndVertex())
    status = ChangeEvent(kept->Inquire_EndVertex()).Broadcast();
  return status;
}

Error CurvedVertex::Euler_Split(Coedge* first, Coedge* second, CurvedEdge** edge, CurvedVertex** vertex)
{
  *edge = nullptr;
  *vertex = nullptr;
  Vector3D const p = second->Inquire_StartVertex()->Inquire_Point();
  Edge* madeEdge = nullptr;
  Vertex* madeVertex = nullptr;
  Error status;
  if (first == second)
    status = first->Inquire_Loop()->Euler_Make_EdgeAndVertex(first, &madeEdge, &madeVertex);
  else if (CurvedVertex* const start = CurvedVertex::Downcast(first->Inquire_StartVertex()))
    status = start->Vertex::Euler_Split(first, second, &madeEdge, &madeVertex);
  else
    status = Error::Invalid_topology;
  *edge = CurvedEdge::Downcast(madeEdge);
  *vertex = CurvedVertex::Downcast(madeVertex);
  if (status != Error::No_errors)
    return status;
  if (!*edge || !*vertex)
    return Error::Invalid_topology;
  (*vertex)->point = p;
  Error const split = SplitEvent(this, *vertex).Broadcast();
  Error faces[2];
  EntityList<Coedge> coedges;
  madeEdge->Inquire_Coedges(&coedges, nullptr);
  for (unsigned char sense = 0; sense < 2; sense++)
    for (int i = 0; i < coedges.Size(); i++)
      if (coedges[i]->Inquire_Orientation() == sense && coedges[i]->Inquire_Face())
      {
        faces[sense] = ChangeEvent(coedges[i]->Inquire_Face()).Broadcast();
        break;
      }
  if (faces[1] != Error::No_errors)
    return faces[1];
  return faces[0] != Error::No_errors ? faces[0] : split;
}

Error CurvedVertex::Euler_Kill_WithEdge()
{
  EntityList<Edge> edges;
  Inquire_OrientedEdges(&edges, nullptr, nullptr);
  Edge::TopolType type = Edge::TopolType_NonManifold;
  bool const dangling = edges.Size() == 1 && !Inquire_AnySingularLoop_() &&
                        edges[0]->Inquire_TopologicalType(&type) == Error::No_errors &&
                        (type == Edge::TopolType_Manifold || type == Edge::TopolType_Wire);
  if (!dangling)
    return Error::Invalid_topology;
  Edge* const edge = edges[0];
  Vertex* const far = edge->Inquire_StartVertex() == this ? edge->Inquire_EndVertex() : edge->Inquire_StartVertex();
  Error status = DeleteEvent(edge).Broadcast();
  if (status == Error::No_errors)
    status = DeleteEvent(this).Broadcast();
  if (Coedge* const first = edge->Inquire_FirstCoedge())
  {
    Coedge* const partner = first->Inquire_NextAroundEdge();
    if (status == Error::No_errors)
      status = first->Op_Detach_Geometry(false);
    if (status == Error::No_errors)
      status = partner->Op_Detach_Geometry(false);
  }
  if (status == Error::No_errors)
    status = edge->Op_Detach_Geometry();
  if (status == Error::No_errors)
    status = Vertex::Euler_Kill_WithEdge();
  // This vertex is gone from here on.
  if (status == Error::No_errors)
    status = ChangeEvent(far).Broadcast();
  return status;
}

bool CurvedVertex::Inquire_Interior_Candidate() const
{
  EntityList<Edge> edges;
  Inquire_OrientedStringEdges(&edges, nullptr, nullptr);
  if (edges.Size() == 2)
  {
    if (edges[0] != edges[1])
      return true;
    CurvedEdge const* const closed = CurvedEdge::Downcast(edges[0]);
    Curve const* const curve = closed ? closed->Inquire_Curve(nullptr) : nullptr;
    return !curve || curve->Inquire_Periodic(nullptr);
  }
  if (edges.Size() != 0)
    return false;
  Inquire_OrientedEdges(&edges, nullptr, nullptr);
  if (edges.Size() != 1)
    return true;
  Edge::TopolType type = Edge::TopolType_Wire;
  if (edges[0]->Inquire_TopologicalType(&type) != Error::No_errors || type != Edge::TopolType_Manifold)
    return false;
  Coedge const* const first = edges[0]->Inquire_FirstCoedge();
  Coedge const* const second = first->Inquire_NextAroundEdge();
  if (first->Inquire_Face() != second->Inquire_Face())
    return true;
  // Two uses by one face on different surface curves stay apart along a seam.
  CurvedCoedge const* const curvedFirst = CurvedCoedge::Downcast(first);
  CurvedCoedge const* const curvedSecond = CurvedCoedge::Downcast(second);
  SurfaceCurve const* const curve = curvedFirst ? curvedFirst->Inquire_SurfaceCurve(nullptr) : nullptr;
  if (!curve || !curvedSecond || curve == curvedSecond->Inquire_SurfaceCurve(nullptr))
    return true;
  return !SeamCurve::Downcast(curve);
}

Error CurvedVertex::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  matrix.Transform_Point3D(point);
  return Error::No_errors;
}

Error CurvedVertex::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "CurvedVertex");
  if (error == Error::No_errors)
    error = Vertex::Write_Native(writer);
  if (error == Error::No_errors)
    error = writer->WriteVector3(point);
  return error;
}

Entity* CurvedVertex::Internal_Copy() const
{
  CurvedVertex* const copy = new CurvedVertex();
  copy->ve_p_ = ve_p_;
  copy->vl_p_ = vl_p_;
  copy->v_owner_classid_ = v_owner_classid_;
  copy->point = point;
  return copy;
}

} // namespace RQ
