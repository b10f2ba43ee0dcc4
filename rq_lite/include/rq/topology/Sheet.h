// Sheet: the abstract sheet (a connected set of faces between shells), realised by the
// curved and the mesh families. A sheet is one of the owning-topology classes (dimension
// 2): vertices and edges interior to it are owned by it. A shell holds its sheets by side
// and a sheet owns its faces. Threads: one thread per model.
#ifndef RQ_TOPOLOGY_SHEET_H
#define RQ_TOPOLOGY_SHEET_H

#include "rq/topology/Topology.h"

namespace RQ
{

class Sheet : public Topology
{
  RQ_DECLARE_CLASSID(Sheet)

protected:
  Sheet() = default;
  ~Sheet() override = default;
};

} // namespace RQ

#endif
