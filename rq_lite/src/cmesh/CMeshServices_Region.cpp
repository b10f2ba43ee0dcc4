// The compressed region's entries of the mesh topology's table: each hands the call to the
// compressed region given and converts its vertex lists to the abstract vertices that the
// mesh side holds.
#include "CMeshServicesParts.h"

#include "rq/cmesh/CMeshRegion.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{
namespace
{

Error Region_Inquire_Vertices(CMeshRegion const* region, EntityList<Vertex>* vertices, int* count)
{
  if (count)
  {
    region->Inquire_Vertices(nullptr, count);
    return Error::No_errors;
  }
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

Error Region_Check_Integrity(CMeshRegion const* region, int level, Array<EntityError>* errors)
{
  return region->Check_Integrity(level, errors);
}

Error Region_Inquire_Entity(CMeshRegion const* region, Entity const** entity)
{
  *entity = region;
  return Error::No_errors;
}

Error Region_Delete(CMeshRegion* region)
{
  return region->Delete();
}

Error Region_Map(UIDMapper const* mapper, CMeshRegion** slot)
{
  mapper->Map_Entity(slot);
  return Error::No_errors;
}

} // namespace

void Fill_CMeshRegionEntries(MeshCompressedServices& s)
{
  s.CMeshRegion_Inquire_Vertices = &Region_Inquire_Vertices;
  s.CMeshRegion_Inquire_Degree = &Region_Inquire_Degree;
  s.CMeshRegion_Linearize = &Region_Linearize;
  s.CMeshRegion_Check_Integrity = &Region_Check_Integrity;
  s.CMeshRegion_Inquire_Entity = &Region_Inquire_Entity;
  s.CMeshRegion_Delete = &Region_Delete;
  s.CMeshRegion_Map = &Region_Map;
}

} // namespace RQ
