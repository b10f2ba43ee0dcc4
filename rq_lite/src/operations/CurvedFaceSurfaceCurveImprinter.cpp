// CurvedFaceSurfaceCurveImprinter: the entry (intersect, split the edges that are hit,
// imprint the inside pieces, close a closed curve, orient and string the new edges) and
// the edge splitting with its closed-curve seam pair.
#include "rq/operations/CurvedFaceSurfaceCurveImprinter.h"

#include "CurvedFaceSurfaceCurveImprinterParts.h"

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/SetClassification.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Curve.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/ErrorLogger.h"

using RQ::Array;
using RQ::CharString;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedFaceIsectPoint;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::SurfaceCurve;

namespace
{

// The closed curve's seam pair: the last point whose going side is SEAM and the point
// cyclically after it, which must come in through SEAM. False without one.
bool Find_SeamPair(Array<CurvedFaceIsectPoint> const& points, int* g, int* c)
{
  *g = *c = -1;
  int const n = points.Size();
  for (int i = n - 1; i >= 0; i--)
    if (points[i].going.classification == RQ::SetClassification_Seam)
    {
      int const next = (i + 1) % n;
      if (points[next].coming.classification != RQ::SetClassification_Seam)
        return false;
      *g = i;
      *c = next;
      return true;
    }
  return false;
}

// The indices of the edge hits with an inside side, by edge parameter ascending (each
// position in turn takes every later entry with a strictly smaller parameter).
Array<int> Collect_EdgeHits(Array<CurvedFaceIsectPoint> const& points)
{
  Array<int> hits;
  for (int i = 0; i < points.Size(); i++)
  {
    CurvedFaceIsectPoint const& p = points[i];
    if (!ImprinterParts::Hit_IsEdge(p))
      continue;
    if (p.coming.classification == RQ::SetClassification_In || p.going.classification == RQ::SetClassification_In)
      hits.Append(i);
  }
  for (int k = 0; k < hits.Size(); k++)
    for (int m = k + 1; m < hits.Size(); m++)
      if (points[hits[m]].edgeParameter < points[hits[k]].edgeParameter)
      {
        int const t = hits[k];
        hits[k] = hits[m];
        hits[m] = t;
      }
  return hits;
}

// Splits the edge hit by point i at its edge parameter; the new vertex becomes the hit and
// both side coedges start at it afterwards.
Error Split_EdgeHit(CurvedFaceIsectPoint* p, CurvedVertex** vertex)
{
  CurvedEdge* const edge = ImprinterParts::Hit_Edge(*p);
  unsigned char curveSense = RQ::Orientation_same;
  edge->Inquire_Curve(&curveSense);
  bool const flag = curveSense == RQ::Orientation_same;
  CurvedEdge* newEdge = nullptr;
  Error const error = edge->Euler_Split(flag, p->edgeParameter, p->end1.P, &newEdge, vertex);
  if (error != Error::No_errors)
    return error;
  p->end1.subEntity = *vertex;
  // A side coedge running against the edge's curve now ends at the new vertex: its
  // successor starts there.
  for (RQ::CurvedFaceIsectPointSide* side : {&p->coming, &p->going})
    if (side->coedge && (side->coedge->Inquire_Orientation() == RQ::Orientation_same) != flag)
      side->coedge = side->coedge->Inquire_NextInLoop();
  return Error::No_errors;
}

// Step 4 of the entry: every edge hit with an inside side is split, in edge-parameter
// order; the two seam points of a closed curve ending on an edge are split together.
Error Split_Edges(Array<CurvedFaceIsectPoint>& points, bool seam, int g, int c)
{
  Array<int> hits = Collect_EdgeHits(points);
  for (int k = 0; k < hits.Size(); k++)
  {
    int const i = hits[k];
    int j = -1;
    bool sameBefore = false;
    if (seam && (i == g || i == c))
    {
      j = i == g ? c : g;
      if (k + 1 >= hits.Size() || hits[k + 1] != j)
      {
        ErrorLogger::LogError(CharString("INTERNAL ERROR:  Split_Edges:  Invalid closed curve topology!\n"));
        return Error::Invalid_topology;
      }
      sameBefore = points[c].going.coedge == points[g].coming.coedge;
    }
    CurvedVertex* vertex = nullptr;
    Error const error = Split_EdgeHit(&points[i], &vertex);
    if (error != Error::No_errors)
      return error;
    if (j >= 0)
    {
      points[j].end1.subEntity = vertex;
      CurvedCoedge* x = i == 0 ? points[c].going.coedge : points[g].coming.coedge;
      if (!sameBefore && x)
        x = x->Inquire_PrevInLoop()->Inquire_NextAroundEdge();
      if (i == 0)
        points[g].coming.coedge = x;
      else
        points[c].going.coedge = x;
      points[g].going.coedge = points[c].going.coedge;
      points[c].coming.coedge = points[g].coming.coedge;
      hits.Remove(k + 1);
    }
    CurvedCoedge* const coming = points[i].coming.coedge;
    CurvedCoedge* const going = points[i].going.coedge;
    for (int q = 0; q < points.Size(); q++)
    {
      if (q == i || q == j || !ImprinterParts::Hit_Vertex(points[q]))
        continue;
      for (RQ::CurvedFaceIsectPointSide* side : {&points[q].coming, &points[q].going})
        if (side->coedge && (side->coedge == coming || side->coedge == going))
          side->coedge = side->coedge->Inquire_PrevInLoop();
    }
  }
  return Error::No_errors;
}

// Steps 7 and 8 of the entry: each new edge runs along its curve, then the model's
// strings are made over them.
Error Finish_Edges(EntityList<CurvedEdge>& edges)
{
  for (int i = 0; i < edges.Size(); i++)
  {
    unsigned char sense = RQ::Orientation_same;
    edges[i]->Inquire_Curve(&sense);
    if (sense != RQ::Orientation_opposite)
      continue;
    Error const error = edges[i]->Op_Reverse_Orientation();
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

Error String_Edges(EntityList<CurvedEdge>& edges)
{
  if (edges.IsEmpty())
    return Error::No_errors;
  RQ::CurvedModel* const model = static_cast<RQ::CurvedModel*>(edges[0]->Inquire_Model());
  EntityList<CurvedEdge> list = edges;
  EntityList<RQ::CurvedString> strings;
  return RQ::CurvedString::Op_Create(model, list, strings);
}

} // namespace

Error CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve(CurvedFace* face, SurfaceCurve* curve,
                                                            Interval const* interval, EntityList<CurvedEdge>* edges,
                                                            EntityList<CurvedFace>* faces)
{
  edges->Clear();
  faces->Clear();
  Array<CurvedFaceIsectPoint> points;
  Error error = face->Intersect_SurfaceCurve(curve, interval, &points);
  if (error != Error::No_errors)
    return error;

  int g = -1;
  int c = -1;
  bool const seam = Find_SeamPair(points, &g, &c);
  if ((error = Split_Edges(points, seam, g, c)) != Error::No_errors)
    return error;

  Error segmentError = Error::No_errors;
  int const n = points.Size();
  for (int u = 0; u + 1 < n && segmentError == Error::No_errors; u++)
  {
    if (points[u].going.classification != RQ::SetClassification_In)
      continue;
    CurvedEdge* newEdge = nullptr;
    CurvedFace* newFace = nullptr;
    segmentError = Face_Imprint_CurveSegment(face, curve, &points, u, &newEdge, &newFace);
    if (segmentError == Error::No_errors && newEdge)
      edges->Append(newEdge);
    if (newFace)
      faces->Append(newFace);
  }

  if (seam && segmentError == Error::No_errors && ImprinterParts::Hit_Face(points[g]))
  {
    CurvedFace* newFace = nullptr;
    error = Imprint_ClosedSurfaceCurveSeam(&points[g], &points[c], &newFace);
    if (newFace)
      faces->Append(newFace);
    if (error != Error::No_errors)
      return error;
  }

  if ((error = Finish_Edges(*edges)) != Error::No_errors)
    return error;
  Error const stringError = String_Edges(*edges);
  if (stringError != Error::No_errors)
    return stringError;
  return segmentError;
}
