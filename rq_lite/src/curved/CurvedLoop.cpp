// CurvedLoop: the loop of curved topology: creation from oriented edges, singular loops,
// reversal, the typed links, record and copy. The loop's geometry and integrity check are
// in CurvedLoop_Geometry.cpp, the rectangle and whole-surface loops with seam softening in
// CurvedLoop_Surface.cpp, the Euler operators in CurvedLoop_Euler.cpp.
#include "rq/curved/CurvedLoop.h"

#include "rq/base/CharString.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/Shell.h"
#include "CurvedOrientation.h"

namespace RQ
{

RQ_DEFINE_CLASSID(CurvedLoop, Loop)

CurvedLoop::CurvedLoop() = default;

CurvedLoop::~CurvedLoop() = default;

CurvedLoop::CurvedLoop(CurvedLoop const& other) : Loop(other) {}

CurvedLoop& CurvedLoop::operator=(CurvedLoop const& other)
{
  if (this == &other)
    return *this;
  Loop::operator=(other);
  return *this;
}

char const* CurvedLoop::Inquire_Description() const
{
  return "Curved Loop";
}

bool CurvedLoop::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedLoop::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

CurvedLoop* CurvedLoop::Copy(bool share) const
{
  return static_cast<CurvedLoop*>(Entity::Copy(share));
}

// ---- creation -------------------------------------------------------------------------------

namespace
{

// The start (or end) vertex of edge `edge` run with `orientation`.
Vertex* Use_StartVertex(Edge const* edge, unsigned char orientation)
{
  return orientation == Orientation_opposite ? edge->Inquire_EndVertex() : edge->Inquire_StartVertex();
}

Vertex* Use_EndVertex(Edge const* edge, unsigned char orientation)
{
  Vertex* const end = orientation == Orientation_opposite ? edge->Inquire_StartVertex() : edge->Inquire_EndVertex();
  // A closed edge ends where it starts.
  return end ? end : Use_StartVertex(edge, orientation);
}

CharString Vertex_Text(Vertex const* vertex)
{
  return vertex ? vertex->Inquire_Point().ToCharString() : CharString("(null)");
}

// Whether every oriented use starts where the previous one ends (the first after the
// last); the first mismatch is logged.
bool Uses_Chain(EntityList<CurvedEdge> const& edges, Array<unsigned char> const& orientations)
{
  int const n = edges.Size();
  for (int i = 0; i < n; i++)
  {
    int const j = i == 0 ? n - 1 : i - 1;
    Vertex* const start = Use_StartVertex(edges[i], orientations[i]);
    Vertex* const end = Use_EndVertex(edges[j], orientations[j]);
    if (start == end)
      continue;
    ErrorLogger::LogError(CharString("CurvedLoop::Op_Create:  oriented edges do not share vertices!!!\n"));
    ErrorLogger::LogError(CharString::Sprintf("\tVertex %p %s !=\n\tVertex %p %s\n", static_cast<void*>(start),
                                              Vertex_Text(start).ConstData(), static_cast<void*>(end),
                                              Vertex_Text(end).ConstData()));
    return false;
  }
  return true;
}

// Whether the per-edge lists that are given hold one entry per edge (the surface curves are
// required unless there are no edges).
bool Lists_Match(EntityList<CurvedEdge> const* edges, Array<unsigned char> const* orientations,
                 EntityList<CurvedCoedge> const* coedges, EntityList<SurfaceCurve> const* surfaceCurves,
                 Array<Interval> const* intervals, Array<unsigned char> const* surfaceCurveSenses)
{
  if (!edges || !orientations)
    return false;
  int const n = edges->Size();
  if (orientations->Size() != n || (coedges && coedges->Size() != n))
    return false;
  if (n > 0 && (!surfaceCurves || surfaceCurves->Size() != n))
    return false;
  if ((intervals && intervals->Size() != n) || (surfaceCurveSenses && surfaceCurveSenses->Size() != n))
    return false;
  for (int i = 0; i < n; i++)
    if (!(*edges)[i])
      return false;
  return true;
}

// Moves each new coedge that went provisionally onto a crowded edge (no place given) to its
// place around the edge; every edge is processed and the last relocation error wins.
// `openEdge` tells whether some edge has only one use.
Error Relocate_Deferred(EntityList<CurvedEdge> const& edges, EntityList<CurvedCoedge> const* coedges,
                        EntityList<Coedge> const& created, bool* openEdge)
{
  Error result;
  for (int i = 0; i < edges.Size() && i < created.Size(); i++)
  {
    CurvedEdge* const edge = edges[i];
    Edge::TopolType type = Edge::TopolType_Wire;
    edge->Inquire_TopologicalType(&type);
    if (type == Edge::TopolType_Lamina)
      *openEdge = true;
    if (type != Edge::TopolType_NonManifold || (coedges && (*coedges)[i]))
      continue;
    bool flag = false;
    Error const status = edge->Op_Relocate_Coedge(created[i], &flag);
    if (status != Error::No_errors)
      result = status;
  }
  return result;
}

} // namespace

Error CurvedLoop::Op_Create(CurvedFace* face, bool outer, EntityList<CurvedEdge> const* edges,
                            Array<unsigned char> const* orientations, EntityList<CurvedCoedge> const* coedges,
                            EntityList<SurfaceCurve> const* surfaceCurves, Array<Interval> const* intervals,
                            Array<unsigned char> const* surfaceCurveSenses, CurvedLoop** loop,
                            EntityList<CurvedCoedge>* createdCoedges)
{
  *loop = nullptr;
  if (createdCoedges)
    createdCoedges->Clear();
  if (!face || !Lists_Match(edges, orientations, coedges, surfaceCurves, intervals, surfaceCurveSenses))
    return Error::Invalid_specification;
  if (!Uses_Chain(*edges, *orientations))
    return Error::Invalid_topology;

  CurvedLoop* const made = new CurvedLoop();
  *loop = made;
  EntityList<Coedge> created;
  bool mergeShells = true;
  bool deferred = false;
  Error result = made->Loop::Op_Create(face, outer, &edges->Upcast_Const<Edge>(), orientations,
                                       coedges ? &coedges->Upcast_Const<Coedge>() : nullptr, &created,
                                       &mergeShells, &deferred);
  // The surface curves, in edge order; the first failure stops the binding.
  for (int i = 0; result == Error::No_errors && i < created.Size(); i++)
  {
    SurfaceCurve* const curve = (*surfaceCurves)[i];
    if (!curve)
      continue;
    unsigned char const sense = surfaceCurveSenses ? (*surfaceCurveSenses)[i] : Orientation_same;
    Interval const* const interval = intervals ? &(*intervals)[i] : nullptr;
    result = static_cast<CurvedCoedge*>(created[i])->Attach_SurfaceCurve(curve, sense, interval);
  }

  bool kill = result != Error::No_errors;
  if (!kill && deferred)
  {
    bool openEdge = false;
    result = Relocate_Deferred(*edges, coedges, created, &openEdge);
    kill = result != Error::No_errors;
    if (!kill && mergeShells)
    {
      // A failing merge is answered with the loop kept.
      int merges = 0;
      result = Shell::Op_Loop_Merge_Shells(made, !openEdge, &merges);
    }
  }
  if (kill)
  {
    made->Op_Kill();
    *loop = nullptr;
    return result;
  }
  if (createdCoedges)
    for (int i = 0; i < created.Size(); i++)
      createdCoedges->Append(static_cast<CurvedCoedge*>(created[i]));
  return result;
}

Error CurvedLoop::Op_CreateSingular(CurvedFace* face, CurvedVertex* vertex, CurvedLoop** loop)
{
  *loop = nullptr;
  if (!face || !vertex)
    return Error::Invalid_specification;
  CurvedLoop* const made = new CurvedLoop();
  *loop = made;
  Error const error = made->Loop::Op_CreateSingular(face, vertex);
  if (error != Error::No_errors)
  {
    made->Op_Kill();
    *loop = nullptr;
  }
  return error;
}

// ---- orientation ----------------------------------------------------------------------------

Error CurvedLoop::Op_Reverse_Orientation()
{
  Error const error = Loop::Op_Reverse_Orientation();
  if (error != Error::No_errors)
    return error;
  EntityList<CurvedCoedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    coedges[i]->surfaceCurveSense_ = coedges[i]->surfaceCurveSense_ == Orientation_same ? Orientation_opposite
                                                                                          : Orientation_same;
  return Error::No_errors;
}

// ---- typed links ----------------------------------------------------------------------------
// The entities of a curved loop are all of the curved family, so the links are typed by a
// plain cast.

CurvedFace* CurvedLoop::Inquire_Face() const
{
  return static_cast<CurvedFace*>(Loop::Inquire_Face());
}

CurvedSheet* CurvedLoop::Inquire_Sheet() const
{
  Face const* const face = Loop::Inquire_Face();
  return face ? static_cast<CurvedSheet*>(face->Inquire_Sheet()) : nullptr;
}

CurvedModel* CurvedLoop::Inquire_Model() const
{
  Face const* const face = Loop::Inquire_Face();
  return face ? static_cast<CurvedModel*>(face->Inquire_Model()) : nullptr;
}

CurvedCoedge* CurvedLoop::Inquire_FirstCoedge() const
{
  return static_cast<CurvedCoedge*>(Loop::Inquire_FirstCoedge());
}

CurvedVertex* CurvedLoop::Inquire_FirstVertex() const
{
  return static_cast<CurvedVertex*>(Loop::Inquire_FirstVertex());
}

CurvedLoop* CurvedLoop::Inquire_NextInFace() const
{
  return static_cast<CurvedLoop*>(Loop::Inquire_NextInFace());
}

void CurvedLoop::Inquire_Coedges(EntityList<CurvedCoedge>* coedges, int* count) const
{
  Loop::Inquire_Coedges(coedges ? &coedges->Upcast_NonConst<Coedge>() : nullptr, count);
}

void CurvedLoop::Inquire_Vertices(EntityList<CurvedVertex>* vertices, int* count) const
{
  Loop::Inquire_Vertices(vertices ? &vertices->Upcast_NonConst<Vertex>() : nullptr, count);
}

// ---- entity protocol ------------------------------------------------------------------------

CurvedLoop* CurvedLoop::Internal_Copy() const
{
  return new CurvedLoop(*this);
}

Error CurvedLoop::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  return Error::No_errors;
}

Error CurvedLoop::Write_Native(NativeFileWriter* writer) const
{
  Error const error = writer->WriteEntityHeader(this, "CurvedLoop");
  if (error != Error::No_errors)
    return error;
  return Loop::Write_Native(writer);
}

Error CurvedLoop::Read_Native(NativeFileReader const* reader, Entity** loop)
{
  *loop = nullptr;
  CurvedLoop* const made = new CurvedLoop();
  Error const error = Loop::Read_Native(reader, made);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *loop = made;
  return Error::No_errors;
}

} // namespace RQ
