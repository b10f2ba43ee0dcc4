// Face: the abstract face of a sheet, realised by the curved and the mesh families. A
// sheet owns its faces and a face owns its loops. Threads: one thread per model.
#ifndef RQ_TOPOLOGY_FACE_H
#define RQ_TOPOLOGY_FACE_H

#include "rq/topology/Topology.h"

namespace RQ
{

class Model;
class Sheet;

class Face : public Topology
{
  RQ_DECLARE_CLASSID(Face)

public:
  // The model that holds the face (through its sheet, shell and region).
  virtual Model* Inquire_Model() const = 0;
  // The sheet that owns the face.
  virtual Sheet* Inquire_Sheet() const = 0;

protected:
  Face() = default;
  ~Face() override = default;
};

} // namespace RQ

#endif
