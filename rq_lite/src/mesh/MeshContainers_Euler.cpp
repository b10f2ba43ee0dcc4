// MeshSheet and MeshString: the reversals of the mesh containers, which keep the surface
// vertex normals and the cached compressed forms consistent with the abstract reversal.
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"

#include "rq/object/EntityList.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

Error MeshSheet::Op_Reverse_Orientation()
{
  Flush_CachedCMeshSheet();
  // A compressed sheet's surface vertices come from its CMeshSheet; that path plugs in here
  // with rq/cmesh. A normal not computed yet (x above 1, the (2, 2, 2) of a new surface
  // vertex) keeps that mark. The faces (through their own reversal) turn their loops and
  // planes.
  EntityList<SurfaceVertex> surfaceVertices;
  Inquire_SurfaceVertices(&surfaceVertices);
  for (int i = 0; i < surfaceVertices.Size(); i++)
    if (surfaceVertices[i]->Inquire_Normal()[0] <= 1.0)
      surfaceVertices[i]->Reverse_Orientation();
  return Sheet::Op_Reverse_Orientation();
}

Error MeshString::Op_Reverse_Orientation()
{
  Flush_CachedCMeshString();
  return String::Op_Reverse_Orientation();
}

} // namespace RQ
