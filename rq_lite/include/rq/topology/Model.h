// Model: the top of the boundary representation and the container of everything in it,
// realised by the curved and the mesh families. It holds directly:
//   - mr_p_, the first region of its region ring; when the model has regions this is the
//     infinite one (shells are reached through regions, sheets through shells, faces,
//     loops and coedges through sheets);
//   - mstr_p_, the head of its ring of strings;
//   - mwe_p_, the head of the ring of Wires of its wire edges (every edge that no coedge
//     uses);
//   - mwv_p_, the head of the ring of Wires of its wire vertices (every vertex on no edge
//     and with no singular loop);
//   - mtempstr_p_, a reference to its temporary string, null when it has none;
//   - m_extent_box_, its lazily computed extent box.
// All are null in a new model.
//
// Linking in (the bookkeeping that the member classes' creation operations run on):
//   - Low_Add_Region: into an empty ring the region links to itself and becomes mr_p_;
//     otherwise it goes before mr_p_ (at the end of the ring), and when mr_p_ is finite
//     and the new region infinite, the new region becomes mr_p_. Its model is set.
//   - Low_Add_String: the same without the rule on infinite regions; Low_Remove_String
//     unlinks one again.
//   - Low_Add_WireEdge, Low_Add_WireVertex: a new Wire for the edge (vertex) is linked in
//     before the head of the wire-edge (wire-vertex) ring, or becomes its head, and the
//     edge's ec_p_ (the vertex's ve_p_) holds it (the Wire ring discipline). True.
// Every ring is walked from its entry point along the next links, so members come out in
// the order in which they were linked in, except that an infinite region linked in while
// the first region is finite becomes the first region.
//
// Copies (made by the realisations): the copy constructor copies the cached box when one
// exists and the four ring entry points unchanged, and gives the copy its own reference to
// the same temporary string; assignment does the same, freeing its own box when the other
// has none.
//
// Ownership: the model owns its regions, strings, wire edges, wire vertices, its Wires,
// its box value and the reference attribute of its temporary string. The destructor
// releases only the reference attribute and the box value; it destroys no other entity.
//
// Threads: topology editing takes no lock (one thread per model). The box is computed
// under the cache's own mutex.
#ifndef RQ_TOPOLOGY_MODEL_H
#define RQ_TOPOLOGY_MODEL_H

#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"
#include "rq/object/LazyPointer.h"
#include "rq/object/EntityExtentBox.h"
#include "rq/topology/String.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Edge;
class Region;
class Shell;
class Vertex;
class Wire;

class Model : public Topology
{
  RQ_DECLARE_CLASSID(Model)

public:
  // True on this thread while a model is being torn down; the kill operations then skip
  // the recomputation of owning topology.
  static bool Killing_Model();

  // As Entity answers: true while an attribute binds the model.
  bool Inquire_Bound() const override;
  // True: a model is handled as a whole.
  bool Is_Major() const override;
  Entity* Copy(bool share) const override;

  // The shells of every region in ring order, each region's in its ring order (with a
  // count pointer only their number).
  void Inquire_Shells(EntityList<Shell>* shells, int* count) const;

protected:
  Model() = default;
  Model(Model const& other);
  Model& operator=(Model const& other);
  ~Model() override = default;

  void Low_Add_Region(Region* region);
  void Low_Add_String(String* string);
  // Unlinks the string from the string ring (the head moves on; the last leaves it null).
  void Low_Remove_String(String* string);
  bool Low_Add_WireEdge(Edge* edge);
  bool Low_Add_WireVertex(Vertex* vertex);

  // The box of the model's regions, wire edges and wire vertices.
  static EntityExtentBox Compute_ExtentBox(Model const* model);

  LazyPointer<EntityExtentBox, Model, &Model::Compute_ExtentBox> m_extent_box_;
  Region* mr_p_ = nullptr;
  String* mstr_p_ = nullptr;
  Wire* mwe_p_ = nullptr;
  Wire* mwv_p_ = nullptr;
  EntityReference<String> mtempstr_p_;

  // Set on the tearing-down thread for the length of a model's teardown.
  static thread_local bool killingModel;

  friend class Coedge;
  friend class ComplexTopologyInquirer;
  friend class Edge;
  friend class Face;
  friend class Loop;
  friend class Region;
  friend class Sheet;
  friend class Shell;
  friend class String;
  friend class TemporaryString;
  friend class Vertex;
};

} // namespace RQ

#endif
