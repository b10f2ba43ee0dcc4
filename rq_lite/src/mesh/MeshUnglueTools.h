// Ungluing listed mesh faces from the rest of their model with their own surface vertices:
// before the faces get their own edges and vertices (Face::Op_Unglue), every fan that
// listed and unlisted faces share at a vertex is split, so that no coedge on one side names
// a surface vertex kept by the other. Shared by the mesh model trimmer and the mesh model
// operations. Internal to rq_mesh.
#ifndef RQ_SRC_MESH_MESHUNGLUETOOLS_H
#define RQ_SRC_MESH_MESHUNGLUETOOLS_H

#include <unordered_set>
#include <vector>

#include "MeshEulerTools.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Face.h"

namespace RQ
{

// Face::Op_Unglue of the listed faces after their shared surface vertices were split; the
// first failure.
inline Error Faces_Unglue_WithSurfaceVertices(EntityList<Face> const& faces)
{
  std::unordered_set<Face const*> const listed(faces.begin(), faces.end());
  std::unordered_set<Vertex const*> seen;
  for (int i = 0; i < faces.Size(); i++)
  {
    EntityList<Vertex> vertices;
    faces[i]->Inquire_Vertices(&vertices, nullptr);
    for (int k = 0; k < vertices.Size(); k++)
    {
      if (!seen.insert(vertices[k]).second)
        continue;
      EntityList<Coedge> coedges;
      vertices[k]->Inquire_Coedges(&coedges, nullptr);
      std::vector<MeshCoedge*> moving;
      std::vector<MeshCoedge*> staying;
      for (int c = 0; c < coedges.Size(); c++)
        (listed.count(coedges[c]->Inquire_Face()) ? moving : staying).push_back(MeshCoedge::Downcast(coedges[c]));
      if (moving.empty() || staying.empty())
        continue;
      Error const split = MeshEuler::Split_SharedSurfaceVertices(moving, staying);
      if (split != Error::No_errors)
        return split;
    }
  }
  EntityList<Edge> newEdges;
  EntityList<Vertex> newVertices;
  EntityList<Sheet> newSheets;
  return Face::Op_Unglue(&faces, &newEdges, &newVertices, &newSheets);
}

} // namespace RQ

#endif
