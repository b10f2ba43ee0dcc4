// The pieces of the compressed-mesh layer's tables that live in units of their own
// (CMeshServices_Sheet.cpp, CMeshServices_Region.cpp), for the unit that builds and
// installs the tables.
#ifndef RQ_CMESH_CMESHSERVICESPARTS_H
#define RQ_CMESH_CMESHSERVICESPARTS_H

#include "rq/topology/MeshStatisticsServices.h"

namespace RQ
{

struct MeshCompressedServices;
class Topology;

// The compressed sheet's entries and the compressed string's compressing and lowering
// entries.
void Fill_CMeshSheetEntries(MeshCompressedServices& s);
// The entries that hand a compressed sheet's elements and their flat pieces (node points
// by triangle and line table) to the mesh's integration.
void Fill_CMeshSheetElementEntries(MeshCompressedServices& s);
// The compressed region's entries.
void Fill_CMeshRegionEntries(MeshCompressedServices& s);
// The statistics' view of a compressed mesh region's form (its cell types and the vertices
// it owns); false for other owners.
bool Region_Inquire_CompressedForm(Topology const* owner, MeshStatisticsServices::CompressedForm* form);

} // namespace RQ

#endif
