// MeshTopologyFactory: how the abstract topology makes entities of the mesh family.
#include "rq/mesh/MeshTopologyFactory.h"

#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshShell.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"

namespace RQ
{

// One constant factory serves all callers. It is built on the first call and stays owned by this
// function, so a caller must not delete it.
MeshTopologyFactory const* MeshTopologyFactory::Instance()
{
  static MeshTopologyFactory const factory;
  return &factory;
}

Error MeshTopologyFactory::Create_Model(Model** model) const
{
  // A local of the mesh type is needed because Op_Create takes a pointer to a MeshModel pointer,
  // which does not convert from a Model pointer to pointer. The same pattern recurs in the other
  // Create methods.
  MeshModel* made = nullptr;
  Error const error = MeshModel::Op_Create(&made);
  *model = made;
  return error;
}

Error MeshTopologyFactory::Create_Region(Model* model, bool infinite, Region** region) const
{
  *region = nullptr;
  MeshModel* const mesh = MeshModel::Downcast(model);
  // A model of another family is refused before anything is made, and the caller's pointer is
  // already null by then.
  if (!mesh)
    return Error::Invalid_specification;
  MeshRegion* made = nullptr;
  Error const error = MeshRegion::Op_Create(mesh, infinite, &made);
  *region = made;
  return error;
}

// The Construct methods return a bare new object that belongs to no model yet, and the caller
// takes it over and fills it. The Create methods instead go through Op_Create and report an error.
String* MeshTopologyFactory::Construct_String() const
{
  return new MeshString();
}

Error MeshTopologyFactory::Create_Shell(Region* region, int sign, Shell** shell) const
{
  *shell = nullptr;
  MeshRegion* const mesh = MeshRegion::Downcast(region);
  if (!mesh)
    return Error::Invalid_specification;
  MeshShell* made = nullptr;
  // The sign arrives as a plain int and is cast without a range check, so the caller must pass a
  // value of Shell::Sign.
  Error const error = MeshShell::Op_Create(mesh, static_cast<Shell::Sign>(sign), &made);
  *shell = made;
  return error;
}

Vertex* MeshTopologyFactory::Construct_Vertex() const
{
  return new MeshVertex();
}

Edge* MeshTopologyFactory::Construct_Edge() const
{
  return new MeshEdge();
}

Coedge* MeshTopologyFactory::Construct_Coedge() const
{
  return new MeshCoedge();
}

Loop* MeshTopologyFactory::Construct_Loop() const
{
  return new MeshLoop();
}

Face* MeshTopologyFactory::Construct_Face() const
{
  return new MeshFace();
}

Error MeshTopologyFactory::Create_Vertex(Model* model, Vertex const* like, Vertex** vertex) const
{
  *vertex = nullptr;
  MeshModel* const mesh = MeshModel::Downcast(model);
  if (!mesh)
    return Error::Invalid_specification;
  MeshVertex* made = nullptr;
  // Without a vertex to imitate, the new one is placed at the origin.
  Error const error = MeshVertex::Op_Create(mesh, like ? like->Inquire_Point() : Vector3D(0.0, 0.0, 0.0), &made);
  // The non-linear type is written straight to the member, so a new vertex starts with the type of
  // its pattern. A pattern from another family contributes only its point.
  if (made)
    if (MeshVertex const* const model_vertex = MeshVertex::Downcast(like))
      made->nonLinearType_ = model_vertex->nonLinearType_;
  *vertex = made;
  return error;
}

// The string is optional but both end vertices are required.
Error MeshTopologyFactory::Create_Edge(String* string, Vertex* start, Vertex* end, Edge** edge) const
{
  *edge = nullptr;
  MeshString* const mesh = MeshString::Downcast(string);
  MeshVertex* const from = MeshVertex::Downcast(start);
  MeshVertex* const to = MeshVertex::Downcast(end);
  // The two tests on the string tell a missing one, which is allowed, from one of another family,
  // which is refused. Looking at `mesh` alone would treat both alike and quietly make an edge
  // without a string.
  if ((string && !mesh) || !from || !to)
    return Error::Invalid_specification;
  MeshEdge* made = nullptr;
  Error const error = MeshEdge::Op_Create(mesh, from, to, &made);
  *edge = made;
  return error;
}

Sheet* MeshTopologyFactory::Construct_Sheet() const
{
  return new MeshSheet();
}

Error MeshTopologyFactory::Create_String(Model* model, EntityList<Edge> const& edges, String** string) const
{
  *string = nullptr;
  MeshModel* const mesh = MeshModel::Downcast(model);
  if (!mesh)
    return Error::Invalid_specification;
  // The whole list is converted before the string is made, so a single foreign edge refuses the
  // request while the model is still unchanged. The order of the edges is kept.
  EntityList<MeshEdge> meshEdges;
  for (int i = 0; i < edges.Size(); i++)
  {
    MeshEdge* const edge = MeshEdge::Downcast(edges[i]);
    if (!edge)
      return Error::Invalid_specification;
    meshEdges.Append(edge);
  }
  MeshString* made = nullptr;
  Error const error = MeshString::Op_Create(mesh, meshEdges, &made);
  *string = made;
  return error;
}

} // namespace RQ
