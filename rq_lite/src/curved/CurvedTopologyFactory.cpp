// CurvedTopologyFactory: how the abstract topology makes entities of the curved family.
#include "rq/curved/CurvedTopologyFactory.h"

#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedRegion.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedShell.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"

namespace RQ
{

// Hands the same object to each caller. The function-local static is constructed on the first
// call, with C++ guarding concurrent first calls, and it lasts until the program ends. Callers
// must not delete the pointer.
CurvedTopologyFactory const* CurvedTopologyFactory::Instance()
{
  static CurvedTopologyFactory const factory;
  return &factory;
}

Error CurvedTopologyFactory::Create_Model(Model** model) const
{
  // The typed local is needed because a CurvedModel** does not convert to a Model**. The pointer
  // itself does, so it is upcast after the call, whether or not Op_Create succeeded.
  CurvedModel* made = nullptr;
  Error const error = CurvedModel::Op_Create(&made);
  *model = made;
  return error;
}

Error CurvedTopologyFactory::Create_Region(Model* model, bool infinite, Region** region) const
{
  *region = nullptr;
  // A model of another family is refused here, before anything is made, and the caller then finds
  // null in `region`.
  CurvedModel* const curved = CurvedModel::Downcast(model);
  if (!curved)
    return Error::Invalid_specification;
  CurvedRegion* made = nullptr;
  Error const error = CurvedRegion::Op_Create(curved, infinite, &made);
  *region = made;
  return error;
}

Error CurvedTopologyFactory::Create_Shell(Region* region, int sign, Shell** shell) const
{
  *shell = nullptr;
  CurvedRegion* const curved = CurvedRegion::Downcast(region);
  if (!curved)
    return Error::Invalid_specification;
  CurvedShell* made = nullptr;
  // `sign` is cast without a range check, so the caller must pass a value of Shell::Sign.
  Error const error = CurvedShell::Op_Create(curved, static_cast<Shell::Sign>(sign), &made);
  *shell = made;
  return error;
}

// In contrast to Create_Vertex, takes no model and reports no error: the caller receives a bare,
// default-constructed vertex on the heap.
Vertex* CurvedTopologyFactory::Construct_Vertex() const
{
  return new CurvedVertex();
}

Error CurvedTopologyFactory::Create_Vertex(Model* model, Vertex const* like, Vertex** vertex) const
{
  *vertex = nullptr;
  CurvedModel* const curved = CurvedModel::Downcast(model);
  if (!curved)
    return Error::Invalid_specification;
  CurvedVertex* made = nullptr;
  // Only the position is taken from `like`. Without it the vertex starts at the origin.
  Error const error = CurvedVertex::Op_Create(curved, like ? like->Inquire_Point() : Vector3D(0.0, 0.0, 0.0), &made);
  *vertex = made;
  return error;
}

String* CurvedTopologyFactory::Construct_String() const
{
  return new CurvedString();
}

Edge* CurvedTopologyFactory::Construct_Edge() const
{
  return new CurvedEdge();
}

// The curved coedge, loop, face and sheet plug in below.
Coedge* CurvedTopologyFactory::Construct_Coedge() const
{
  return new CurvedCoedge();
}

Loop* CurvedTopologyFactory::Construct_Loop() const
{
  return new CurvedLoop();
}

Face* CurvedTopologyFactory::Construct_Face() const
{
  return new CurvedFace();
}

Sheet* CurvedTopologyFactory::Construct_Sheet() const
{
  return new CurvedSheet();
}

Error CurvedTopologyFactory::Create_Edge(String* string, Vertex* start, Vertex* end, Edge** edge) const
{
  *edge = nullptr;
  CurvedVertex* const curvedStart = CurvedVertex::Downcast(start);
  CurvedVertex* const curvedEnd = CurvedVertex::Downcast(end);
  // The string is optional, so null passes, but a given string must be curved. Both vertices have
  // to pass their downcast.
  if ((string && !string->Is_CurvedTopology()) || !curvedStart || !curvedEnd)
    return Error::Invalid_specification;
  CurvedEdge* made = nullptr;
  Error const error = CurvedEdge::Create_InString(string, curvedStart, curvedEnd, nullptr, 0, nullptr, &made);
  *edge = made;
  return error;
}

Error CurvedTopologyFactory::Create_String(Model* model, EntityList<Edge> const& edges, String** string) const
{
  *string = nullptr;
  CurvedModel* const curved = CurvedModel::Downcast(model);
  if (!curved)
    return Error::Invalid_specification;
  // The edges are checked and collected in their given order before the string is made. One edge
  // of another family therefore fails the call with no string created.
  EntityList<CurvedEdge> curvedEdges;
  for (int i = 0; i < edges.Size(); i++)
  {
    CurvedEdge* const edge = CurvedEdge::Downcast(edges[i]);
    if (!edge)
      return Error::Invalid_specification;
    curvedEdges.Append(edge);
  }
  CurvedString* made = nullptr;
  Error const error = CurvedString::Op_Create(curved, curvedEdges, &made);
  *string = made;
  return error;
}

} // namespace RQ
