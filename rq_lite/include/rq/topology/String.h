// String: the abstract string (the one-dimensional topology: a ring of edges), realised
// by the curved and the mesh families. A string is one of the owning-topology classes
// (dimension 1).
//
// Members: strm_p_, the string's model (null while it is in none); str_prev_p_ and
// str_next_p_, its links in the model's string ring; stre_p_, the first edge of its edge
// ring (null when it has no edges). A new string has all members null.
//
// Edge ring: circular and doubly linked through the edges' estr_prev_p_ and estr_next_p_;
// Low_Add_Edge puts an edge before the head (at the end), and the edge's estr_p_ is set
// exactly while it is in the ring.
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

public:
  Model* Inquire_Model() const { return strm_p_; }
  Edge* Inquire_FirstEdge() const { return stre_p_; }

protected:
  String() = default;

  // Links the edge in at the end of the edge ring (into an empty ring as its head).
  void Low_Add_Edge(Edge* edge);
  ~String() override = default;

  Model* strm_p_ = nullptr;
  String* str_prev_p_ = nullptr;
  String* str_next_p_ = nullptr;
  Edge* stre_p_ = nullptr;

  friend class Edge;
  friend class Model;
  friend class TemporaryString;
};

} // namespace RQ

#endif
