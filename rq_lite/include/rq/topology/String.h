// String: the abstract string (the one-dimensional topology: a ring of edges), realised
// by the curved and the mesh families. A string is one of the owning-topology classes
// (dimension 1).
//
// Members: strm_p_, the string's model (null while it is in none); str_prev_p_ and
// str_next_p_, its links in the model's string ring; stre_p_, the first edge of its edge
// ring (null when it has no edges). A new string has all members null.
//
// Ownership: the model owns its strings; a string owns neither its edges nor its
// vertices. Threads: one thread per model.
#ifndef RQ_TOPOLOGY_STRING_H
#define RQ_TOPOLOGY_STRING_H

#include "rq/topology/Topology.h"

namespace RQ
{

class Edge;
class Model;

class String : public Topology
{
  RQ_DECLARE_CLASSID(String)

protected:
  String() = default;
  ~String() override = default;

  Model* strm_p_ = nullptr;
  String* str_prev_p_ = nullptr;
  String* str_next_p_ = nullptr;
  Edge* stre_p_ = nullptr;

  friend class Model;
};

} // namespace RQ

#endif
