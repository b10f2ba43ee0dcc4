// Loop: the abstract loop of a face, realised by the curved and the mesh families.
//
// Members: lf_p_, the loop's face; fl_prev_p_ and fl_next_p_, its links in the face's
// loop ring; lc_p_, the first coedge of the loop's coedge ring or, for a singular loop (a
// loop without coedges that marks a point of its face), the loop's Wire in the ring of
// singular loops of its vertex. A new loop has all members null.
//
// A loop is singular exactly when lc_p_ holds a Wire (Inquire_Singular).
//
// Ownership: a face owns its loops; a loop owns its coedges. Threads: one thread per model.
#ifndef RQ_TOPOLOGY_LOOP_H
#define RQ_TOPOLOGY_LOOP_H

#include "rq/topology/Topology.h"

namespace RQ
{

class Face;

class Loop : public Topology
{
  RQ_DECLARE_CLASSID(Loop)

public:
  // True when lc_p_ holds a Wire (exact class).
  bool Inquire_Singular() const;
  Face* Inquire_Face() const { return lf_p_; }

protected:
  Loop() = default;
  ~Loop() override = default;

  Face* lf_p_ = nullptr;
  Loop* fl_prev_p_ = nullptr;
  Loop* fl_next_p_ = nullptr;
  Topology* lc_p_ = nullptr;

  friend class Coedge;
  friend class Model;
  friend class Vertex;
};

} // namespace RQ

#endif
