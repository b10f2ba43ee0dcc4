// Face: the abstract face of a sheet, realised by the curved and the mesh families. A
// sheet owns its faces and a face owns its loops. Threads: one thread per model.
#ifndef RQ_TOPOLOGY_FACE_H
#define RQ_TOPOLOGY_FACE_H

#include "rq/topology/Topology.h"

namespace RQ
{

class Face : public Topology
{
  RQ_DECLARE_CLASSID(Face)

protected:
  Face() = default;
  ~Face() override = default;
};

} // namespace RQ

#endif
