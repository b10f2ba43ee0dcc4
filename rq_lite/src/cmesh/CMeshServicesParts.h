// The pieces of the compressed-mesh layer's tables that live in units of their own
// (CMeshServices_Sheet.cpp), for the unit that builds and installs the tables.
#ifndef RQ_CMESH_CMESHSERVICESPARTS_H
#define RQ_CMESH_CMESHSERVICESPARTS_H

namespace RQ
{

struct MeshCompressedServices;

// The compressed sheet's entries and the compressed string's compressing and lowering
// entries.
void Fill_CMeshSheetEntries(MeshCompressedServices& s);
// The entries that hand a compressed sheet's elements and their flat pieces (node points
// by triangle and line table) to the mesh's integration.
void Fill_CMeshSheetElementEntries(MeshCompressedServices& s);

} // namespace RQ

#endif
