// Point and loop classification against a mesh face: a point is inside the face when
// every loop tested leaves it on the face's side.
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

Error MeshFace::Classify_Point(Vector3D const& point, double tolerance, EntityList<MeshLoop> const* loops,
                               MeshCoedge** nearest, ClassID* hitClass, SetClassification* result) const
{
  *nearest = nullptr;
  *hitClass = Coedge::Static_ClassID();
  *result = SetClassification_In;
  EntityList<Loop> own;
  if (loops == nullptr)
  {
    Inquire_Loops(&own, nullptr);
    loops = &own.Downcast_Const<MeshLoop>();
  }
  Error code;
  for (int l = 0; l < loops->Size(); l++)
  {
    // Entries that are no mesh loops (the list's downcast has logged them) are skipped.
    MeshLoop const* const loop = (*loops)[l];
    if (loop == nullptr || !loop->Is_InClassID(MeshLoop::Static_ClassID()))
      continue;
    SetClassification side = SetClassification_In;
    Error const tested = loop->Classify_Point(point, tolerance, nearest, hitClass, &side);
    if (tested != Error::No_errors)
      code = tested;
    if (side != SetClassification_In)
    {
      *result = side;
      break;
    }
  }
  return code;
}

Error MeshFace::Classify_Loop(Loop const* loop, EntityList<Loop> const* loops, SetClassification* result) const
{
  *result = SetClassification_Out;
  Vertex const* representative = nullptr;
  Coedge const* const first = loop->Inquire_Singular() ? nullptr : loop->Inquire_FirstCoedge();
  if (first != nullptr)
    representative = first->Inquire_StartVertex();
  else
  {
    EntityList<Vertex> vertices;
    loop->Inquire_Vertices(&vertices, nullptr);
    if (vertices.Size() > 0)
      representative = vertices[0];
  }
  if (representative == nullptr)
    return Error::No_errors;
  MeshCoedge* nearest = nullptr;
  ClassID hitClass;
  EntityList<MeshLoop> const* const meshLoops = loops != nullptr ? &loops->Downcast_Const<MeshLoop>() : nullptr;
  return Classify_Point(representative->Inquire_Point(), 0.0, meshLoops, &nearest, &hitClass, result);
}

} // namespace RQ
