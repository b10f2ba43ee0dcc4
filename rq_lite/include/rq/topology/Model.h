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

#include "rq/base/MassProperties.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"
#include "rq/object/LazyPointer.h"
#include "rq/object/EntityExtentBox.h"
#include "rq/topology/String.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Coedge;
class Edge;
class Face;
class IsectProjPoint;
class Loop;
class NativeFileReader;
class Region;
class Sheet;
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
  // The regions in ring order (the infinite one first), the strings, the wire edges and
  // the wire vertices in their rings' order.
  void Inquire_Regions(EntityList<Region>* regions, int* count) const;
  void Inquire_Strings(EntityList<String>* strings, int* count) const;
  void Inquire_WireEdges(EntityList<Edge>* edges, int* count) const;
  void Inquire_WireVertices(EntityList<Vertex>* vertices, int* count) const;
  enum TopolType
  {
    TopolType_Wire = 0,
    TopolType_OpenShell = 1,
    TopolType_Manifold = 2,
    TopolType_NonManifold = 3
  };

  // The distinct sheets of the shells, in first-seen order.
  void Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const;
  // The sheets' faces, the faces' loops (singular ones included), the coedges of the
  // loops that are not singular.
  void Inquire_Faces(EntityList<Face>* faces, int* count) const;
  void Inquire_Loops(EntityList<Loop>* loops, int* count) const;
  void Inquire_Coedges(EntityList<Coedge>* coedges, int* count) const;
  // The distinct edges of the coedges, then the wire edges.
  void Inquire_Edges(EntityList<Edge>* edges, int* count) const;
  // The distinct vertices: of each sheet (its list from the last to the first), of each
  // wire edge (start, then end), then the wire vertices (from the last to the first).
  void Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const;
  // Some entity of the kind (null when there is none), found without building lists of
  // the whole model where the order allows.
  Shell* Inquire_AnyShell() const;
  Sheet* Inquire_AnySheet() const;
  Face* Inquire_AnyFace() const;
  String* Inquire_AnyString() const;
  Edge* Inquire_AnyEdge() const;
  Vertex* Inquire_AnyVertex() const;
  // 2 manifold, 1 open shell, 0 wire, otherwise 3 (an empty model is 3). Answers 0.
  Error Inquire_TopologicalType(TopolType* type) const;
  // With one region its mass properties; otherwise the sum over the finite regions (after
  // the first), each with the tolerance divided by their number unless `perPart`. The
  // last non-zero status.
  Error Compute_MassProperties(double density, int what, double tolerance, bool perPart,
                               MassProperties* properties) const;
  // Classifies every point against the model: the two arrays are sized to the points and
  // receive, per point, an intersection record and a class. Supplied by the realisations;
  // their status.
  virtual Error Classify_Coords(Array<Vector3D> const& points, Array<IsectProjPoint>& records,
                                Array<SetClassification>& classes) const = 0;
  // Logs at info level the regions, their shells with their neighbours and signs. The
  // last non-zero status of a sign inquiry.
  Error Print_Regions() const;
  // The model-level checks the realisations' Check_Integrity runs: "First Region is not
  // infinite!\n", "Number of infinite Regions <> 1!\n", "%s with %d Regions has 0
  // Sheets!!\n", "mtempstr_p_ does not reside in this Model!\n" (3074), the warning "Model
  // has non-NULL %s temporary String!\n", and the checks of every region, sheet, string,
  // wire edge and wire vertex. None stops the others; the last non-zero result.
  Error Internal_Check_Integrity() const;
  // Reassigns the owning-topology class of the vertices (model, regions, sheets, then the
  // strings' computed owners; a later step overrides an earlier one). 0.
  Error Low_ComputeAndAssign_VertexOwners(bool reassign_owned, bool reassign_independent);

  // The cached box (computed first when none is cached) and its status: the union of the
  // regions', wire edges' and wire vertices' boxes; 2090 when nothing has extents, else
  // the last non-zero status met.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  EntityExtentBox Compute_ExtentBox() const;

  // Moves the first infinite region (in ring order) to the front. 3074, nothing changed,
  // when there is none.
  Error Low_Identify_Infinite_Region();

  // ---- Operations on the whole model (Model_Operations.cpp) ----
  // They take no lock and must not overlap any other use of the models involved. Nothing
  // is rolled back: a failure leaves the work done so far. New models and regions are of
  // this model's family (its factory).

  // Moves the listed regions (an infinite one becomes the first region when this model's
  // is finite), the listed strings with their wire edges and the listed wire vertices into
  // this model; the source model's infinite region is brought to its front again. The
  // sheets move with their regions (the list is not consulted). The cached boxes of this
  // model and of the models the topology came from are discarded. 3074 when a wire edge or
  // vertex cannot leave or join a ring.
  Error Op_Transfer_Topology(EntityList<Region>& regions, EntityList<Sheet>& sheets, EntityList<String>& strings,
                             EntityList<Vertex>& vertices);
  // Moves the listed topology into a new model of the family (handed out in `made`, which
  // keeps it also after a later failure), then a SplitEvent (this, new) and both boxes
  // reset. The lists must hold an infinite region. "INTERNAL ERROR:  Model::Op_Split:
  // Cannot find temporary infinite Region!\n" (3074) when the new model has none.
  Error Op_Split(EntityList<Region>& regions, EntityList<Sheet>& sheets, EntityList<String>& strings,
                 EntityList<Vertex>& vertices, Model** made);
  // Absorbs `other`: a MergeEvent (this, other) first; everything of other moves here,
  // other is deleted, and its infinite region merges into this model's. 3074 with
  // "INTERNAL ERROR:  Model::Op_Merge:  Cannot find surviving infinite Region!\n" (or
  // "... dying ...") when either first region is missing or finite, nothing moved.
  Error Op_Merge(Model* other);
  // Separates the strings and regions into connected parts, merges nested regions, then
  // splits off every island of connected topology but the last into a new model, appended
  // to `models` (emptied first); an island takes with its regions their vertices that no
  // sheet reaches (the interior nodes of compressed cells); infinite regions that end up
  // side by side in one model are merged with a warning. "INTERNAL ERROR:
  // Model::Op_Separate:  Cannot create new Model with 0 infinite Regions!\n" (3074) for an
  // island without one.
  Error Op_Separate(EntityList<Model>* models);
  // Moves shells that are not positive into the finite regions that enclose them, pass by
  // pass until a pass moves nothing (at most as many passes as the model had shells, then
  // a warning and 0); regions left without shells are killed.
  Error Op_Merge_Nested_Regions();
  // Removes empty and loose topology: sheets without faces (after Sheet::Op_Regularize when
  // `regularize_sheets`), shells without sheets, regions without shells (never the first),
  // with `kill_wires` the wire edges and wire vertices (a mesh model keeps those that do
  // not belong to the model itself), and strings left without edges. One ChangeEvent and
  // a box reset when anything changed. Stops at the first failure.
  Error Op_Regularize(bool kill_wires, bool regularize_sheets);
  // Reverses every sheet (strings stay). The last non-zero status.
  Error Op_Negate();
  // Reverses the sheets that face away from the infinite region; `count` receives their
  // number.
  Error Op_Orient_Sheets(int* count);
  // Separates every sheet (or string), then reverses those oriented against their
  // neighbours; `count` receives their number.
  Error Op_OrientRelatively_Sheets(int* count);
  Error Op_OrientRelatively_Strings(int* count);
  // Op_Orient_Sheets, a box reset and a ChangeEvent.
  Error Op_Finalize();
  // The finishing sequence of a freshly built model: regularise (both flags), and unless
  // that left the model empty, orient the sheets relatively, separate into `models`
  // (emptied first) and finalise each model. With `deleted` given a model that is empty or
  // failed is deleted ("Model::Op_Finish:  Deleting %s with errors!\n"), the flag set for
  // this model, and the new models are deleted too (only undeletable ones stay listed);
  // without it nothing is deleted.
  Error Op_Finish(EntityList<Model>* models, bool* deleted = nullptr);
  // Sheet::Maximize_Edges (Maximize_Faces) of every sheet; the last non-zero status.
  Error Maximize_Edges();
  Error Maximize_Faces();
  // Absorbs `other` (Op_Merge) and makes the shell around its contents an inner shell of
  // the finite region. "Model::Op_Add_Interior_Shell:  Region is not finite!\n" (2089)
  // for an infinite region, nothing changed.
  Error Op_Add_Interior_Shell(Region* region, Model* other);
  // Splits the inner shell off its finite region into a new infinite region and moves
  // that region, with everything connected to it, into a new model handed out in `made`.
  // 2089, with `made` null, for a shell of another model ("Model::
  // Op_Remove_Interior_Shell:  Shell does not belong to this Model!\n"), of an infinite
  // region ("...:  Shell does not belong to a finite Region!\n") or an outer shell
  // ("...:  Shell is not an inner Shell!\n").
  Error Op_Remove_Interior_Shell(Shell* shell, Model** made);

protected:
  // Gives a newly constructed model its infinite region (through the family's factory);
  // that creation's status.
  Error Op_Create();
  // Tears the model down: with the thread's killing flag set, the regions' interiors, the
  // sheets, the regions, the strings and the wire edges are killed; with it cleared again
  // the wire vertices; then the model is destroyed. Goes on after failures and answers
  // the last one.
  Error Internal_Delete() override;
  // Drops the cached box; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;

  // The model part of the record: the three intervals of the cached box (each [1, 0]
  // when none is cached; writing never computes one), then the UIDs of mr_p_, mstr_p_,
  // mwe_p_ and mwv_p_. The temporary string is not written.
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the model part into a newly constructed model (a box is cached only when all
  // three intervals are non-empty); the first read error. The model then awaits its
  // rebuild.
  static Error Read_Native(NativeFileReader const* reader, Model* model);
  // mr_p_ a Region, mstr_p_ a String, mwe_p_ and mwv_p_ Wires. 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // Rebuilds, once every entity of the file is read and mapped, the previous links of
  // every ring, the vertices' edge and singular-loop rings, the strings' edge rings and
  // the shells' sheet rings (see Model_Record.cpp for the guards). 0, or 3074 for a ring
  // that the file left broken.
  Error Update_PostNativeRead() override;
  // The model counts as awaiting its rebuild again: deleting it takes apart nothing else.
  void Release_ReadLinks() override;
  // Parents: the regions, the strings without sheets, the wires of both wire rings. The
  // first non-zero status.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;

public:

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

  // Discards the cached box (without the cache's mutex); the next inquiry computes it.
  void Reset_ExtentBox() { m_extent_box_.Reset(); }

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

private:
  // True from Read_Native until a rebuild succeeds: a model awaiting its rebuild deletes
  // only itself. The bound of the rebuild's walks: the number of entities read.
  bool m_awaiting_rebuild_ = false;
  int m_read_entities_ = 0;
  // Steps of Op_Separate: the islands split off into `models`, then the infinite regions
  // after the first of each model merged into it.
  Error Split_Islands_(EntityList<Model>* models);
  static Error Merge_InfiniteRegions_(Model* model);
  // One region's step of Op_Merge_Nested_Regions: its non-positive shells offered to every
  // other finite region with shells (Region::Transfer_ShellsConditionally) until none is
  // left, `moved` counting those that went; the region killed when left without shells.
  // The first failing transfer at once; else the kill's failure, else the last failing sign.
  Error Merge_NestedShells_(Region* region, int* moved);
  // Steps of Op_Regularize; each sets `changed` when it removed or changed something and
  // answers the status of its last call, stopping at the first failure.
  Error Regularize_Sheets_(bool regularize_sheets, bool* changed);
  Error Kill_EmptyShellsAndRegions_(bool* changed);
  Error Kill_Wires_(bool* changed);
  Error Regularize_Strings_(bool* changed);
  // What the rebuild's walks share: their bound and the strings whose edge rings were
  // emptied to be rebuilt (the only strings an edge may join).
  struct Rebuild_;
  Error Rebuild_Sheet_(Sheet* sheet, Rebuild_ const& rebuild);
  bool Rebuild_Loop_(Loop* loop, Rebuild_ const& rebuild);
  bool Relink_Edge_(Edge* edge, Rebuild_ const& rebuild);
  void Relink_StartSurfaceVertex_(Coedge* coedge);
  // The first loop, walking regions, shells, sheets and faces, that has a coedge (or,
  // with `singular_too`, is singular).
  Loop* Inquire_AnyLoop_(bool singular_too) const;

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
