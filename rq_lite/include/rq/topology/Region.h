// Region: the abstract region (a volume bounded by shells), realised by the curved and
// the mesh families. A region is one of the owning-topology classes (dimension 3).
//
// Members: rm_p_, the model that owns the region; rm_prev_p_ and rm_next_p_, its links in
// the model's region ring; rs_p_, the first shell of the region's shell ring (null when
// it has none); r_infinite_, true for the infinite (unbounded) region. A new region has
// all members null and is finite.
//
// Shell ring: circular and doubly linked through the shells' sr_prev_p_ and sr_next_p_.
// Low_Add_Shell links a shell in before rs_p_ (at the end) and, asked to or into an empty
// ring, makes it rs_p_; it sets the shell's region.
//
// Ownership: a model owns its regions and a region owns its shells. Threads: one thread
// per model.
#ifndef RQ_TOPOLOGY_REGION_H
#define RQ_TOPOLOGY_REGION_H

#include "rq/object/EntityList.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Model;
class Shell;

class Region : public Topology
{
  RQ_DECLARE_CLASSID(Region)

public:
  Model* Inquire_Model() const { return rm_p_; }
  Region* Inquire_NextInModel() const { return rm_next_p_; }
  Shell* Inquire_FirstShell() const { return rs_p_; }
  bool Inquire_Infinite() const { return r_infinite_; }
  void Set_Infinite(bool infinite) { r_infinite_ = infinite; }
  // The shells in ring order from rs_p_ (with a count pointer only their number).
  void Inquire_Shells(EntityList<Shell>* shells, int* count) const;

protected:
  Region() = default;
  ~Region() override = default;

  void Low_Add_Shell(Shell* shell, bool first);

  Model* rm_p_ = nullptr;
  Region* rm_prev_p_ = nullptr;
  Region* rm_next_p_ = nullptr;
  Shell* rs_p_ = nullptr;
  bool r_infinite_ = false;

  friend class Model;
  friend class Sheet;
  friend class Shell;
};

} // namespace RQ

#endif
