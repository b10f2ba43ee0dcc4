// Region: the abstract region (a volume of a model bounded by a ring of shells), realised
// by the curved and the mesh families. A region is one of the owning-topology classes
// (dimension 3).
//
// Members: r_extent_box_, the cached extent box; rm_p_, the model that owns the region;
// rm_prev_p_ and rm_next_p_, its links in the model's region ring; rs_p_, the first shell
// of the region's shell ring (null when it has none); r_infinite_, true for the infinite
// (unbounded) region. A new region has all members null, is finite and caches no box.
//
// Shell ring: circular and doubly linked through the shells' sr_prev_p_ and sr_next_p_.
// Low_Add_Shell links a shell in before rs_p_ (at the end) and, asked to or into an empty
// ring, makes it rs_p_; it sets the shell's region. The first shell of a finite region is
// its outer shell (positive); the first shell of an infinite region is not positive
// (Low_Identify_Outer_Shell establishes this).
//
// List inquiries: with a count pointer they only count (the list is left alone); without
// one they clear the list and fill it. Sheets, oriented sheets, faces and loops are the
// concatenation over the shells in ring order (a sheet with both sides on shells of this
// region comes twice); edges, vertices and strings are distinct, gathered from the sheets
// in that order, each sheet's list read from its last element to its first.
//
// Extent box: the union of the shells' boxes, computed on first inquiry under the cache's
// own mutex and kept until Reset_ExtentBox, which also drops the model's box. Status 2090
// (No_extents) when no shell has a box and none reported a status, else the last non-zero
// status of a shell.
//
// Native record (after the realisation's header): the three intervals of the cached box
// (each [1, 0] when none is cached; writing never computes one), the UIDs of rm_p_,
// rm_next_p_ and rs_p_, and r_infinite_ as a Boolean. Reading caches a box only when all
// three intervals are non-empty; rm_prev_p_ and the shells' previous links are rebuilt by
// the model after a read.
//
// Messages: "Region::Op_Merge:  Regions in different Models!\n" and "Region::Op_Merge:
// Cannot destroy infinite air Region!\n" (2089); the integrity check's "infinite Region
// with more than one Shell!\n" and "rs_p_ NULL in infinite Region!\n" (warnings), "rs_p_
// NULL in finite Region!\n" and "rm_p_ invalid!\n" (3074). Low_Identify_Outer_Shell
// answers 3074 when no shell qualifies. Operations roll nothing back.
//
// Ownership: a model owns its regions and a region owns its shells (killing the region
// kills them) and its box value. The destructor deletes the box only.
//
// Threads: topology editing takes no lock (one thread per model). The box is computed at
// most once per reset under the cache's mutex; Reset_ExtentBox takes no lock and must not
// overlap a reader. The distinct-entity inquiries mark through an EntitySet and may run
// concurrently.
#ifndef RQ_TOPOLOGY_REGION_H
#define RQ_TOPOLOGY_REGION_H

#include "rq/base/Array.h"
#include "rq/base/MassProperties.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityExtentBox.h"
#include "rq/object/EntityList.h"
#include "rq/object/LazyPointer.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Edge;
class Face;
class IsectProjPoint;
class Loop;
class Model;
class NativeFileReader;
class Sheet;
class Shell;
class String;
class Vertex;

class Region : public Topology
{
  RQ_DECLARE_CLASSID(Region)

public:
  Entity* Copy(bool share) const override;

  Model* Inquire_Model() const { return rm_p_; }
  Region* Inquire_NextInModel() const { return rm_next_p_; }
  Shell* Inquire_FirstShell() const { return rs_p_; }
  bool Inquire_Infinite() const { return r_infinite_; }

  // The shells in ring order from rs_p_.
  void Inquire_Shells(EntityList<Shell>* shells, int* count) const;
  void Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const;
  void Inquire_OrientedSheets(EntityList<Sheet>* sheets, Array<unsigned char>* sides, int* count) const;
  void Inquire_Faces(EntityList<Face>* faces, int* count) const;
  void Inquire_Loops(EntityList<Loop>* loops, int* count) const;
  void Inquire_Edges(EntityList<Edge>* edges, int* count) const;
  // The distinct vertices of the region's sheets.
  virtual void Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const;
  void Inquire_Strings(EntityList<String>* strings, int* count) const;

  // The cached box (computed first when none is cached) and its status.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // The union of the shells' boxes (see above).
  virtual EntityExtentBox Compute_ExtentBox() const;

  // Classifies every point against the listed shells (all shells of the region, in ring
  // order, when no list is given): a point is IN only when every shell classifies it IN;
  // otherwise it keeps the first class other than IN, with that shell's record. The first
  // shell's status, replaced by any later non-zero one; 2088 with both arrays empty when
  // there is no shell.
  Error Classify_Coords(Array<Vector3D> const& points, EntityList<Shell> const* shells,
                        Array<IsectProjPoint>& records, Array<SetClassification>& classes) const;
  // Classifies a shell against the listed shells (or all): OUT when its box misses the
  // region's (a curved region: the boxes must overlap; a mesh region: the region's box
  // must hold the shell's) or when it has no vertex to test; otherwise the class of its
  // test vertex (the first vertex of its first oriented face), and when that is IN, every
  // vertex of its sheets is classified too: one OUT makes it OUT, one ON makes an IN shell
  // ON, each such change logged at info level as "Region::Classify_Shell:  Shell is both
  // %s and %s - treating as %s\n". The first failing status; 0 otherwise.
  Error Classify_Shell(Shell const* shell, EntityList<Shell> const* shells, SetClassification* result) const;
  // "IN", "ON", "OUT"; "unknown" for any other value.
  static char const* Classification_Inquire_Description(SetClassification classification);

  // Separates the region into regions of connected shells: every shell is separated into
  // its connected shells and the outer shell put first; then every shell but a proper first
  // one (positive in a finite region, not positive in an infinite one) goes off alone into
  // a new region, listed in `regions`: non-positive shells first (in a finite region those
  // that lie IN its first shell stay; the new regions of a finite region are infinite),
  // then the positive ones (finite regions). A region left without shells is killed; the
  // model's first region is not: "INTERNAL ERROR:  Region::Op_Separate:  Cannot delete
  // infinite outer Region!\n" and 3074. A failing sign inquiry is answered at the end;
  // other failures at once, with the regions made so far listed.
  Error Op_Separate(EntityList<Region>* regions);
  // Reverses the sheets that are oriented against their neighbours; `count` receives
  // their number. The last non-zero status.
  Error Op_Orient_Sheets(int* count);
  // Moves into `other` this region's shells (but `shell`) that are not positive, none of
  // whose neighbour shells lies in `other`, and that `other` classifies IN (appended
  // there). The first failing status; 0 otherwise.
  Error Transfer_ShellsConditionally(Shell const* shell, Region* other);

  // Mass properties: an infinite region sums the parts of its sheets, a finite one those
  // of its shells. Each part gets `tolerance` when `perPart`, else its share (tolerance
  // divided by the number of parts). The last non-zero status of a part.
  Error Compute_MassProperties(double density, int what, double tolerance, bool perPart,
                               MassProperties* properties) const;

  // Kills the region with its shells (and what they hold), then, unless a model is being
  // torn down, the edges and vertices that the region owned. A DeleteEvent first. When a
  // shell's kill merges this region into another one, the kill stops there: the region is
  // gone and the shells left have moved to the survivor. Goes on after failures and
  // answers the last one.
  Error Op_Kill();
  // Kills the edges and then the vertices that the region owns; shells and sheets stay
  // (apart from the faces that use a killed edge). The last non-zero status.
  virtual Error Op_Kill_Interior();
  // This region absorbs `other`: a MergeEvent (none while a model is torn down), its
  // shells move here at the end of the ring and `other` is killed. 2089 (messages above)
  // for regions of different models and when `other` is the model's first region; a
  // region merged into itself changes nothing (0).
  Error Op_Merge(Region* other);

  // The cache's compute function: Compute_ExtentBox of the region.
  static EntityExtentBox Compute_ExtentBox(Region const* region);
  // The region part of a record into a newly constructed region; the first read error.
  static Error Read_Native(NativeFileReader const* reader, Region* region);

protected:
  Region();
  ~Region() override = default;

  // Makes a newly constructed region infinite or finite and links it into the model. 0.
  Error Op_Create(Model* model, bool infinite);
  // Moves the listed shells, in list order, into a new region of the family with this
  // region's infinite flag (linked into the model, handed out); one SplitEvent (this,
  // new); both boxes reset.
  Error Op_Split(EntityList<Shell> const* shells, Region** made);
  // Takes the shell out of its region and links it into this one (first when `first`).
  // 0; no event, no box or sign reset.
  Error Op_Transfer_Shell(Shell* shell, bool first);
  // Drops the cached box; when one was cached, the model's box too.
  void Reset_ExtentBox();

  // Resets the box; 0. A region has no geometry of its own to move.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  // rm_p_ a Model, rm_prev_p_ and rm_next_p_ Regions, rs_p_ a Shell. 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // Parents: the shells in ring order; children: the model. The first non-zero status.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;

  // Links the shell in before rs_p_; `first` (or an empty ring) makes it rs_p_.
  void Low_Add_Shell(Shell* shell, bool first);
  // Unlinks the region from its model's ring (the model's first region moves on; the
  // only region leaves it null) and clears its three model links.
  void Low_Remove_From_Model();
  // Puts the outer shell first: in a finite region the first positive shell, in an
  // infinite one the first shell that is not positive (signs computed as needed; a
  // failing sign inquiry is answered at once). 3074 when there is none.
  Error Low_Identify_Outer_Shell();
  // Changes the infinite flag; a change broadcasts a ChangeEvent, whose status is
  // answered. 0 when the flag does not change.
  Error Set_Infinite(bool infinite);
  void Reset_ExtentBox_Dependents() const;
  // True when the realisation holds the region in compressed form too; `cells` receives
  // the number of cells of that form. False here (a mesh region answers it).
  virtual bool Inquire_CompressedCells_(int* cells) const;
  // The region's checks as a member of `model` (messages above).
  Error Internal_Check_Integrity(Model const* model) const;

  LazyPointer<EntityExtentBox, Region, &Region::Compute_ExtentBox> r_extent_box_;
  Model* rm_p_ = nullptr;
  Region* rm_prev_p_ = nullptr;
  Region* rm_next_p_ = nullptr;
  Shell* rs_p_ = nullptr;
  bool r_infinite_ = false;

private:
  // The edges (vertices) of the region whose owning topology is the region.
  void Inquire_OwnedInterior_(EntityList<Edge>* edges, EntityList<Vertex>* vertices) const;
  // A step of Op_Separate: each listed shell goes off alone into a new region (Op_Split),
  // made infinite or finite as asked and appended to `regions`. A failing split is answered
  // at once; a failing change of the flag is kept in `flagged` and the step goes on.
  Error Split_Alone_(EntityList<Shell> const& shells, bool infinite, EntityList<Region>* regions, Error* flagged);

  friend class ComplexTopologyInquirer;
  friend class Model;
  friend class Sheet;
  friend class Shell;
};

} // namespace RQ

#endif
