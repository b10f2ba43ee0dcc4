// CurvedLoop: the loops bounding a (u,v) rectangle or the whole parameter range of a face's
// surface, and the softening of their seams into the face's sheet.
#include "rq/curved/CurvedLoop.h"

#include <vector>

#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityReference.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq/topology/String.h"
#include "CurvedOrientation.h"

namespace RQ
{

namespace
{

constexpr unsigned char iU = 0;
constexpr unsigned char iV = 1;

// What the rectangle and whole-surface loops need to know of the face's surface.
struct SurfaceShape
{
  Surface* surface = nullptr;
  unsigned char faceSense = Orientation_same;
  IntervalVector2D limits;
  bool pole0 = false; // a pole at the low end of `poleDir`
  bool pole1 = false; // a pole at the high end of `poleDir`
  unsigned char poleDir = iU;
  bool closed[2] = {false, false};

  bool LowPole(unsigned char dir) const { return pole0 && poleDir == dir; }
  bool HighPole(unsigned char dir) const { return pole1 && poleDir == dir; }
};

Error Read_Shape(CurvedFace const* face, SurfaceShape* shape)
{
  shape->surface = face ? face->Inquire_Surface(&shape->faceSense) : nullptr;
  if (!shape->surface)
    return Error::Missing_geometry;
  Error const error = shape->surface->Inquire_Limits(shape->limits);
  if (error != Error::No_errors)
    return error;
  shape->surface->Inquire_Poles(&shape->pole0, &shape->pole1, &shape->poleDir);
  shape->closed[iU] = shape->surface->Inquire_Closed(iU);
  shape->closed[iV] = shape->surface->Inquire_Closed(iV);
  return Error::No_errors;
}

// The curve of one side of the rectangle: a seam curve along a closed direction spanned
// whole, else the isoparameter curve of `constant` held at `value` over `range`.
Error Create_SideCurve(Surface const* surface, bool seam, unsigned char constant, unsigned char end, double value,
                       Interval const& range, SurfaceCurve** curve)
{
  *curve = nullptr;
  if (seam)
  {
    SeamCurve* made = nullptr;
    Error const error = SeamCurve::Create(surface, constant, end, &range, &made);
    *curve = made;
    return error;
  }
  IsoparameterCurve* made = nullptr;
  Error const error = surface->Create_IsoparameterCurve(constant, value, &range, &made);
  *curve = made;
  return error;
}

// The side curves, held so that one deleted with a killed loop reads null; those that
// nothing binds go when the rectangle is done.
using HeldCurves = std::vector<EntityReference<SurfaceCurve>>;

void Release_Unbound(HeldCurves& held)
{
  for (EntityReference<SurfaceCurve>& entry : held)
  {
    SurfaceCurve* const curve = entry.Get();
    entry = nullptr;
    if (curve && !curve->Inquire_Bound())
      curve->Delete();
  }
}

// The rectangle loop up to its reversal for the face's sense (`faceSense`): the side curves
// (kept in `curves`), the loop, the edges' curves and the placeholder vertices.
Error Build_RectLoop(CurvedFace* face, IntervalVector2D const& box, EntityList<CurvedEdge> const& edges,
                     Array<unsigned char> const& orientations, CurvedLoop** loop, HeldCurves& held,
                     unsigned char* faceSense)
{
  EntityList<SurfaceCurve> curves;
  SurfaceShape shape;
  Error error = Read_Shape(face, &shape);
  *faceSense = shape.faceSense;
  if (error != Error::No_errors)
    return error;
  // Poles and closedness count only where the box reaches them.
  bool const lowPole = shape.pole0 && box[shape.poleDir].Min() == shape.limits[shape.poleDir].Min();
  bool const highPole = shape.pole1 && box[shape.poleDir].Max() == shape.limits[shape.poleDir].Max();
  shape.pole0 = lowPole;
  shape.pole1 = highPole;
  bool const closedU = shape.closed[iU] && box.U() == shape.limits.U();
  bool const closedV = shape.closed[iV] && box.V() == shape.limits.V();

  Array<Interval> intervals;
  Array<unsigned char> senses;
  struct Side
  {
    bool skipped;
    bool seam;
    unsigned char constant;
    unsigned char end;
    double value;
    Interval range;
    unsigned char sense;
  };
  Side const sides[4] = {
    {shape.LowPole(iV), closedV, iV, 0, box.V().Min(), box.U(), Orientation_same},      // bottom, +u
    {shape.HighPole(iU), closedU, iU, 1, box.U().Max(), box.V(), Orientation_same},     // right, +v
    {shape.HighPole(iV), closedV, iV, 1, box.V().Max(), box.U(), Orientation_opposite}, // top, -u
    {shape.LowPole(iU), closedU, iU, 0, box.U().Min(), box.V(), Orientation_opposite},  // left, -v
  };
  for (Side const& side : sides)
  {
    if (side.skipped)
      continue;
    SurfaceCurve* curve = nullptr;
    error = Create_SideCurve(shape.surface, side.seam, side.constant, side.end, side.value, side.range, &curve);
    if (error != Error::No_errors)
    {
      if (curve)
        curve->Delete();
      return error;
    }
    curves.Append(curve);
    held.emplace_back(curve);
    intervals.Append(side.range);
    senses.Append(side.sense);
  }

  EntityList<CurvedCoedge> created;
  error = CurvedLoop::Op_Create(face, true, &edges, &orientations, nullptr, &curves, &intervals, &senses, loop,
                                &created);
  if (error != Error::No_errors)
    return error;

  // Edges without a curve take their side's curve.
  for (int i = 0; i < created.Size(); i++)
  {
    CurvedEdge* const edge = created[i]->Inquire_Edge();
    if (edge->Inquire_Curve(nullptr))
      continue;
    unsigned char const edgeSense = orientations[i] != senses[i] ? Orientation_opposite : Orientation_same;
    error = edge->Attach_Curve(curves[i], edgeSense, &intervals[i]);
    if (error != Error::No_errors)
      return error;
  }
  // Placeholder vertices at the origin go onto the surface.
  for (int j = 0; j < created.Size(); j++)
  {
    CurvedVertex* const vertex = created[j]->Inquire_StartVertex();
    Vector3D const at = vertex->Inquire_Point();
    if (at.X() != 0.0 || at.Y() != 0.0 || at.Z() != 0.0)
      continue;
    double const t = senses[j] == Orientation_opposite ? intervals[j].Max() : intervals[j].Min();
    Vector3D point;
    error = curves[j]->Evaluate(t, point);
    if (error == Error::No_errors)
      error = vertex->Assign_Point(point);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

// The vertices and edges of a whole-surface loop, made as they are needed.
struct FullSurfaceBuilder
{
  CurvedModel* model = nullptr;

  Error New_Vertex(CurvedVertex** vertex)
  {
    Error const error = CurvedVertex::Op_Create(model, Vector3D(0.0, 0.0, 0.0), vertex);
    if (error != Error::No_errors)
      return error;
    return (*vertex)->Assign_IndependentBoundary(true);
  }

  Error New_Edge(CurvedVertex* start, CurvedVertex* end, CurvedEdge** edge)
  {
    CurvedString* string = nullptr;
    Error const error = CurvedString::Op_Create(model, &string);
    if (error != Error::No_errors)
      return error;
    return CurvedEdge::Op_Create(string, start, end, nullptr, Orientation_same, nullptr, edge);
  }
};

} // namespace

Error CurvedLoop::Create_RectTrimmedSurface(CurvedFace* face, IntervalVector2D const& box,
                                            EntityList<CurvedEdge> const& edges,
                                            Array<unsigned char> const& orientations, CurvedLoop** loop)
{
  *loop = nullptr;
  HeldCurves held;
  held.reserve(4);
  unsigned char faceSense = Orientation_same;
  Error error = Build_RectLoop(face, box, edges, orientations, loop, held, &faceSense);
  Release_Unbound(held);
  if (error != Error::No_errors)
    return error;
  if (faceSense == Orientation_opposite && (error = (*loop)->Op_Reverse_Orientation()) != Error::No_errors)
    return error;
  return (*loop)->Soften_Seams();
}

Error CurvedLoop::Create_FullSurface(CurvedFace* face, CurvedLoop** loop)
{
  *loop = nullptr;
  SurfaceShape shape;
  Error error = Read_Shape(face, &shape);
  if (error != Error::No_errors)
    return error;
  FullSurfaceBuilder builder;
  builder.model = CurvedModel::Downcast(face->Face::Inquire_Model());
  if (!builder.model)
    return Error::Invalid_topology;
  bool const closedU = shape.closed[iU];
  bool const closedV = shape.closed[iV];

  EntityList<CurvedEdge> edges;
  Array<unsigned char> orientations;
  CurvedVertex* a = nullptr;
  if ((error = builder.New_Vertex(&a)) != Error::No_errors)
    return error;
  // Bottom, from A to B.
  CurvedVertex* b = a;
  CurvedEdge* bottom = nullptr;
  if (!shape.LowPole(iV))
  {
    if (!closedU && (error = builder.New_Vertex(&b)) != Error::No_errors)
      return error;
    if ((error = builder.New_Edge(a, b, &bottom)) != Error::No_errors)
      return error;
    edges.Append(bottom);
    orientations.Append(Orientation_same);
  }
  // Right, from B to C.
  CurvedVertex* c = b;
  CurvedEdge* right = nullptr;
  if (!shape.HighPole(iU))
  {
    if (!closedV && (error = builder.New_Vertex(&c)) != Error::No_errors)
      return error;
    if ((error = builder.New_Edge(b, c, &right)) != Error::No_errors)
      return error;
    edges.Append(right);
    orientations.Append(Orientation_same);
  }
  // Top, from C back to D.
  CurvedVertex* d = c;
  if (!shape.HighPole(iV))
  {
    if (closedU)
      d = c;
    else if (closedV || shape.LowPole(iU))
      d = a;
    else if ((error = builder.New_Vertex(&d)) != Error::No_errors)
      return error;
    CurvedEdge* top = bottom && closedV ? bottom : nullptr;
    if (!top && (error = builder.New_Edge(d, c, &top)) != Error::No_errors)
      return error;
    edges.Append(top);
    orientations.Append(Orientation_opposite);
  }
  // Left, from D back to A.
  if (!shape.LowPole(iU))
  {
    CurvedEdge* left = right && closedU ? right : nullptr;
    if (!left && (error = builder.New_Edge(a, d, &left)) != Error::No_errors)
      return error;
    edges.Append(left);
    orientations.Append(Orientation_opposite);
  }
  return Create_RectTrimmedSurface(face, shape.limits, edges, orientations, loop);
}

Error CurvedLoop::Soften_Seams()
{
  EntityList<CurvedCoedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    CurvedEdge* const edge = coedges[i]->Inquire_Edge();
    String* const string = edge->Inquire_String();
    if (!string || !edge->Inquire_Interior_Candidate())
      continue;
    int faces = 0;
    edge->Inquire_Faces(nullptr, &faces);
    if (faces != 1)
      continue;
    String* alone = string;
    int stringEdges = 0;
    string->Inquire_Edges(nullptr, &stringEdges);
    if (stringEdges > 1)
    {
      EntityList<Edge> listed(edge);
      EntityList<String> separated;
      Error const error = string->Op_Separate_ListedEdges(&listed, &separated);
      if (error != Error::No_errors)
        return error;
      alone = edge->Inquire_String();
    }
    if (alone)
    {
      Error const error = alone->Op_Kill(true);
      if (error != Error::No_errors)
        return error;
    }
  }
  for (int i = 0; i < coedges.Size(); i++)
  {
    CurvedVertex* const vertex = coedges[i]->Inquire_StartVertex();
    if (!vertex->Inquire_IndependentBoundary() || !vertex->Inquire_Interior_Candidate())
      continue;
    Error const error = vertex->Unassign_IndependentBoundary();
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

} // namespace RQ
