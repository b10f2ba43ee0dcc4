// CMeshServices: installs the compressed-mesh layer into the tables through which the
// layers below it, which do not link it, reach the compressed forms: the mesh topology's
// table (rq/mesh/MeshCompressedServices.h: the edge element of a chain of mesh edges, the
// face element of a mesh face) and the topology statistics' services
// (rq/topology/MeshStatisticsServices.h: the element types, the element types of an edge
// chain and of a mesh face, and the mesh owners' compressed flags, mesh parents and
// degrees) and the curved layer's table through which projection trees and the point
// classifier reach faceted topology (rq/curved/MeshProjectionServices.h).
//
// Installation happens by itself: a namespace-scope object of this unit installs the tables
// while the program starts, and rq_cmesh makes every program that links it keep this unit
// (its interface link option names RQ_CMeshServices_Keep). Install is the explicit
// installer (tests call it; programs that uninstalled a table may); installing again is
// harmless. Threads: the tables are built once under the language's thread-safe static
// initialisation and installed with atomic stores; they are only read afterwards.
#ifndef RQ_CMESH_CMESHSERVICES_H
#define RQ_CMESH_CMESHSERVICES_H

namespace RQ
{

struct CMeshServices
{
  // Makes this layer's tables the ones in use.
  static void Install();
};

} // namespace RQ

// The symbol that the link option of rq_cmesh names; it does nothing.
extern "C" void RQ_CMeshServices_Keep();

#endif
