// The compressed region's entries of the mesh topology's table (each hands the call to the
// compressed region given and converts its vertex lists to the abstract vertices that the
// mesh side holds), and the topology statistics' view of a compressed region.
#include "CMeshServicesParts.h"

#include "rq/cmesh/CMeshRegion.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshVertex.h"

namespace RQ
{
namespace
{

// With `count` given, only the number is written and `vertices` is neither read nor changed, so it
// may be null. Without it, `vertices` must be a real list, and its earlier contents are replaced.
Error Region_Inquire_Vertices(CMeshRegion const* region, EntityList<Vertex>* vertices, int* count)
{
  if (count)
  {
    region->Inquire_Vertices(nullptr, count);
    return Error::No_errors;
  }
  // A list of MeshVertex is no list of Vertex to the compiler, even though the entries convert, so
  // the region fills a local list and its pointers are appended one by one, in the region's order.
  EntityList<MeshVertex> nodes;
  region->Inquire_Vertices(&nodes, nullptr);
  vertices->Clear();
  for (int k = 0; k < nodes.Size(); ++k)
    vertices->Append(nodes[k]);
  return Error::No_errors;
}

Error Region_Inquire_Degree(CMeshRegion const* region, int* degree)
{
  *degree = region->Inquire_Degree();
  return Error::No_errors;
}

Error Region_Linearize(CMeshRegion* region, bool subdivide)
{
  return region->Linearize(subdivide);
}

Error Region_Create_BoundingFaces(CMeshRegion const* region)
{
  return region->Create_BoundingFaces();
}

Error Region_Op_Separate(CMeshRegion* region)
{
  return region->Op_Separate();
}

Error Region_Inquire_NumCMeshCells(CMeshRegion const* region, int* cells)
{
  *cells = region->Inquire_NumCMeshCells();
  return Error::No_errors;
}

} // namespace

bool Region_Inquire_CompressedForm(Topology const* owner, MeshStatisticsServices::CompressedForm* form)
{
  // The cached region is asked for only once the owner is known to be a mesh region that reports
  // itself compressed. In every other case the pointer is null, the answer is false and `form`
  // stays as it was.
  MeshRegion const* const meshRegion = MeshRegion::Downcast(owner);
  CMeshRegion const* const region = meshRegion && meshRegion->Inquire_Compressed(false)
                                      ? meshRegion->Inquire_CachedCMeshRegion()
                                      : nullptr;
  if (!region)
    return false;
  form->element_types.clear();
  for (int i = 0; i < region->Inquire_NumCMeshCells(); ++i)
    form->element_types.push_back(region->Inquire_CMeshCell(i).type_);
  // The faces and edges the region owns: the entries of its caches that only its cells
  // entered (owning dimension 3).
  Array<CMeshFace const*> faces;
  region->Inquire_CMeshFaces(&faces);
  form->num_owned_faces = 0;
  for (int i = 0; i < faces.Size(); ++i)
    if (faces[i]->Inquire_OwningTopologyDimension() == 3)
      ++form->num_owned_faces;
  Array<CMeshEdge const*> edges;
  region->Inquire_CMeshEdges(&edges);
  form->num_owned_edges = 0;
  for (int i = 0; i < edges.Size(); ++i)
    if (edges[i]->Inquire_OwningTopologyDimension() == 3)
      ++form->num_owned_edges;
  EntityList<MeshVertex> vertices;
  region->Inquire_OwnedVertices(&vertices);
  form->owned_vertices.Clear();
  for (int k = 0; k < vertices.Size(); ++k)
    form->owned_vertices.Append(vertices[k]);
  // Nothing is entered here, but the list is still cleared, so that a `form` used for an earlier
  // owner keeps none of that owner's vertices.
  form->boundary_vertices.Clear();
  return true;
}

// Sets the region entries only and leaves the rest of `s` alone, so the filling functions can run
// in any order on the same table.
void Fill_CMeshRegionEntries(MeshCompressedServices& s)
{
  s.CMeshRegion_Inquire_Vertices = &Region_Inquire_Vertices;
  s.CMeshRegion_Inquire_Degree = &Region_Inquire_Degree;
  s.CMeshRegion_Linearize = &Region_Linearize;
  s.CMeshRegion_Check_Integrity = &Form_Check_Integrity<CMeshRegion>;
  s.CMeshRegion_Inquire_Entity = &Form_Inquire_Entity<CMeshRegion>;
  // The result is spelled as an Error object because the lambda's return type is deduced from it.
  // The bare constant could deduce another type and no longer fit the entry.
  s.CMeshRegion_Inquire_MeshRegion = [](CMeshRegion const* region, MeshRegion** meshRegion) {
    *meshRegion = region->Inquire_MeshRegion();
    return Error(Error::No_errors);
  };
  s.CMeshRegion_Delete = &Form_Delete<CMeshRegion>;
  s.CMeshRegion_Map = &Form_Map<CMeshRegion>;
  s.CMeshRegion_Create_BoundingFaces = &Region_Create_BoundingFaces;
  s.CMeshRegion_Op_Separate = &Region_Op_Separate;
  s.CMeshRegion_Inquire_NumCMeshCells = &Region_Inquire_NumCMeshCells;
}

} // namespace RQ
