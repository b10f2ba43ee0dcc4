// MeshEdge: creation, the mesh parent, the empty geometry slots, record and copy of a
// mesh edge. Its geometry lies in MeshEdge_Geometry.cpp.
#include "rq/mesh/MeshEdge.h"

#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

RQ_DEFINE_CLASSID(MeshEdge, Edge)

Error MeshEdge::Op_Create(MeshString* string, MeshVertex* start, MeshVertex* end, MeshEdge** edge)
{
  MeshEdge* const made = new MeshEdge();
  *edge = made;
  Error const error = made->Edge::Op_Create(string, start, end);
  if (error != Error::No_errors)
  {
    made->Op_Kill(false);
    *edge = nullptr;
  }
  return error;
}

Error MeshEdge::Read_Native(NativeFileReader const* reader, Entity** edge)
{
  *edge = nullptr;
  MeshEdge* const made = new MeshEdge();
  Error const error = Edge::Read_Native(reader, made);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *edge = made;
  return error;
}

char const* MeshEdge::Inquire_Description() const
{
  return "Mesh Edge";
}

TopologyFactory const* MeshEdge::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Entity* MeshEdge::Copy(bool share) const
{
  return Entity::Copy(share);
}

Entity* MeshEdge::Inquire_MeshParent() const
{
  if (!estr_p_)
  {
    MeshCoedge const* const first = MeshCoedge::Downcast(Inquire_FirstCoedge());
    return first ? first->Inquire_MeshParent() : nullptr;
  }
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    MeshCoedge const* const coedge = MeshCoedge::Downcast(coedges[i]);
    Entity* const parent = coedge ? coedge->Inquire_MeshParent() : nullptr;
    if (!parent)
      continue;
    // A curved coedge stands for its curved edge.
    Coedge const* const supporting = Coedge::Downcast(parent);
    if (supporting && supporting->Is_CurvedTopology())
      return supporting->Inquire_Edge();
    return parent;
  }
  return nullptr;
}

Error MeshEdge::Op_Slit_Geometry(Edge*)
{
  return Error::No_errors;
}

Error MeshEdge::Op_Detach_Geometry()
{
  return Error::No_errors;
}

Entity* MeshEdge::Internal_Copy() const
{
  MeshEdge* const copy = new MeshEdge();
  copy->Edge::operator=(*this);
  return copy;
}

Error MeshEdge::Write_Native(NativeFileWriter* writer) const
{
  Error const error = writer->WriteEntityHeader(this, "MeshEdge");
  if (error != Error::No_errors)
    return error;
  return Edge::Write_Native(writer);
}

} // namespace RQ
