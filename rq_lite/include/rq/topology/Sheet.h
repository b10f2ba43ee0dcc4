// Sheet: the abstract two-sided sheet (a ring of faces with a front and a back side),
// realised by the curved and the mesh families. A sheet is one of the owning-topology
// classes (dimension 2): vertices and edges interior to it are owned by it.
//
// Members (side index 0 front, 1 back): st_extent_box_, the cached extent box; sts_p_[s],
// the shell on side s, with sts_prev_p_[s] and sts_next_p_[s], the sheet's links in that
// shell's sheet ring; stf_p_, the first face of the sheet's face ring (null without faces).
// A new sheet has all links null and no cached box.
//
// Sides and shells: a sheet of a model has both shells. It sits in its front shell's ring
// through its front links and in its back shell's ring through its back links; when both
// sides lie on one shell it sits in that ring once, through its front links, and its back
// links are null. The shell owns the ring bookkeeping (Shell::Low_Add_Sheet).
//
// Faces: one circular ring through the faces' fst_prev_p_ / fst_next_p_, each face's
// fst_p_ being the sheet; Low_Add_Face appends at the end of the ring.
//
// Extent box: the union of the faces' boxes, computed on first inquiry under the cache's
// own mutex and kept until Reset_ExtentBox. Status 2090 (No_extents) when no face has a box
// and none reported a status. Resetting a cached box also resets the boxes that depend on
// it (the regions of both shells, once regions cache boxes).
//
// Native record (after the realisation's header): the three intervals of the cached box
// (each [1, 0] when none is cached; writing never computes one), then the UIDs of the
// front shell, the front next sheet, the back shell, the back next sheet and the first
// face. Reading caches a box only when all three intervals are non-empty.
//
// Messages of the integrity check (3074 unless noted): "Sheet not connected to a
// Shell!\n"; "Shells adjacent to Sheet have invalid sign combinations!!\n" followed by
// "      - Shell on front of Sheet - %s\n" and "      - Shell on back of Sheet  - %s\n"
// (the signs' words); "Sheet adjacent to two different Shells in the same Region!!\n";
// "stm_p_ invalid!\n"; warnings "Sheet points away from infinite Shell and into finite
// Shell!\n" (front positive, back negative) and "Sheet contains no Faces!\n".
//
// Ownership: the sheet owns its faces (killing the sheet kills them) and its cached box;
// it does not own its shells. The destructor deletes the box only; it neither unlinks nor
// deletes faces.
//
// Threads: topology editing takes no lock (one thread per model). The box is computed at
// most once per reset under the cache's mutex; Reset_ExtentBox takes no lock and must not
// overlap a reader.
#ifndef RQ_TOPOLOGY_SHEET_H
#define RQ_TOPOLOGY_SHEET_H

#include "rq/base/MassProperties.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityExtentBox.h"
#include "rq/object/EntityList.h"
#include "rq/object/LazyPointer.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Edge;
class Face;
class Loop;
class Model;
class NativeFileReader;
class Shell;
class String;
class Vertex;

class Sheet : public Topology
{
  RQ_DECLARE_CLASSID(Sheet)

public:
  Entity* Copy(bool share) const override;

  // The cached box (computed first when none is cached) and its status.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;

  // The shell on the front (true) or the back side; null while that side lies on none.
  Shell* Inquire_Shell(bool front) const { return sts_p_[front ? 0 : 1]; }
  Face* Inquire_FirstFace() const { return stf_p_; }
  // How the sheet turns its oriented face normal into the normal pointing into `shell`:
  // 1 when the shell lies on the front side, -1 on the back side, 0 when it lies on both
  // (the sheet separates nothing). False, `factor` untouched, when `shell` is null or lies
  // on neither side.
  bool Inquire_ShellFactor(Shell const* shell, double* factor) const;

  // Kills the faces, merges the back shell into the front one when they differ, unlinks
  // both sides and deletes the sheet; then kills the edges and vertices that the sheet
  // owned (unless the model is being torn down) and flushes the model's temporary
  // string. Goes on after failures of faces, edges and vertices and answers the last;
  // only a failed shell merge stops it before anything is deleted.
  Error Op_Kill();

  // Sheet operations (Sheet_Operations.cpp). Inside a sheet faces meet across edges of no
  // string; where faces leave a sheet strings are made, where they join one the strings
  // between them are killed (their edges stay). Each stops at the first failure and rolls
  // nothing back.
  // Takes the listed edges out of their strings, so that they become interior edges of
  // the sheets that use them: each string gives its listed edges up (separated into
  // strings of their own, which are then killed, keeping the edges), then a ChangeEvent
  // for this sheet (its status). An edge without a string gives 2088 (edges handled
  // before it stay handled).
  Error Op_Transfer_Edges(EntityList<Edge>& edges);
  // Moves the listed faces (all of one sheet, each once) to the end of this sheet: strings
  // along where they leave the rest of their sheet, strings killed along where they meet
  // this sheet's faces (except along `kept_edges`, which may be null). The source sheet may
  // be left empty. No event.
  Error Op_Transfer_Faces(EntityList<Face> const* faces, EntityList<Edge> const* kept_edges);
  // A new sheet of the family between the same shells takes the faces; a SplitEvent; this
  // sheet, left empty, is deleted after a DeleteEvent (whose status is answered).
  Error Op_Split(EntityList<Face> const* faces, Sheet** new_sheet);
  // A MergeEvent, then every face of `other` moves here and `other` is deleted. The shells
  // are not merged.
  Error Op_Merge(Sheet* other, EntityList<Edge> const* kept_edges);
  // The manifold edges that connect the two sheets; mergeable when there are any.
  Error Op_Inquire_Mergeable(Sheet const* other, bool* mergeable, EntityList<Edge>* connecting_edges) const;
  // Strings for the sheet-owned edges that no longer lie inside the sheet.
  Error Op_Create_BoundaryStrings(EntityList<String>& strings) const;
  // Boundary strings first; then every part that the faces reach from the first face
  // without crossing a string becomes a new sheet (listed in order) until one is left.
  Error Op_Separate(EntityList<Sheet>* new_sheets);
  // Strings along the listed stringless edges, then Op_Separate; the new strings that
  // border this sheet alone separated nothing: kept with a ChangeEvent (`keep_strings`),
  // else killed again (a failed kill is answered, the work goes on).
  Error Op_Separate_AtListedEdges(EntityList<Edge> const* edges, bool keep_strings, EntityList<Sheet>* new_sheets);
  // Strings where the listed faces meet the others, then Op_Separate; 0 when they meet
  // none.
  Error Op_Separate_ListedFaces(EntityList<Face> const* faces, EntityList<Sheet>* new_sheets);
  // Face::Op_Regularize of every face; a face left without loops is killed. On a change a
  // ChangeEvent and a box reset; `changed` (may be null) tells.
  Error Op_Regularize(bool* changed);
  // Merges the two edges at every sheet-owned vertex of degree two (a ChangeEvent when any
  // merged), then maximises the edges of each string of the sheet; kills every edge
  // between two faces of the sheet with the face of its first coedge, then regularises and
  // maximises the edges. A sheet whose faces are not linear
  // gives "Sheet::Maximize_Edges:  %s!\n" ("Sheet::Maximize_Faces:  %s!\n") with the text
  // of 3095 and 3095.
  Error Maximize_Edges();
  Error Maximize_Faces();

  // List inquiries (with a count pointer only the count is set; else the list is emptied
  // and filled): the faces in ring order; the loops of each face in ring order; the
  // distinct edges of the non-singular loops' coedges in first-seen order.
  void Inquire_Faces(EntityList<Face>* faces, int* count) const;
  void Inquire_Loops(EntityList<Loop>* loops, int* count) const;
  void Inquire_Edges(EntityList<Edge>* edges, int* count) const;

  // Every string that holds one of the sheet's edges.
  virtual void Inquire_Strings(EntityList<String>* strings, int* count) const;
  // The distinct start vertices of the coedges and vertices of the singular loops, in
  // first-seen order.
  virtual void Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const;
  // Reverses every face in ring order and swaps the two sides' shells; one ChangeEvent.
  virtual Error Op_Reverse_Orientation();
  // Reverses the faces that run against the rest of the sheet, so that every face is
  // oriented as its neighbours across every edge but those of permanent strings (the
  // edges parked in the model's temporary string, as the edges across which faces
  // disagree are, do not stop it); `count` gets their number (0 until they are found). When
  // any is reversed and the two sides lie on different shells, the front shell first
  // absorbs the back one, since the sheet no longer separates them. The inquiry's or the
  // merge's failure is answered at once (nothing reversed); else every listed face is
  // reversed and the last failing reversal is answered.
  Error Op_OrientRelatively_Faces(int* count);
  // The sheet's contribution to the mass properties of a shell (`front`: the shell holds
  // the sheet by its front side), with `what` selecting the properties, about
  // `reference`. The realisations compute it.
  virtual Error Compute_MassProperties(double density, int what, double tolerance, bool perPart,
                                       MassProperties* properties, bool centroidal, Vector3D const* reference,
                                       unsigned char front) const = 0;
  // The union of the faces' boxes; status 2090 when nothing contributed.
  virtual EntityExtentBox Compute_ExtentBox() const;

  // The cache's compute function: Compute_ExtentBox of the sheet.
  static EntityExtentBox Compute_ExtentBox(Sheet const* sheet);
  static Error Read_Native(NativeFileReader const* reader, Sheet* sheet);

protected:
  Sheet() = default;
  ~Sheet() override = default;

  // Places a newly constructed sheet between shells: `shells` is null or {front, back},
  // each entry possibly null. A missing entry is the first shell of the model's first
  // region, made there (sign unknown) through the family's factory when the region has
  // none; a failure to make it is answered at once.
  Error Op_Create(Model* model, Shell** shells);

  // Drops the cached box (and, for a mesh sheet, its realisation's cached compressed
  // form, through Reset_ExtentBox_Cached) and, when a box was cached, the dependents.
  void Reset_ExtentBox();
  void Reset_ExtentBox_Dependents() const;
  // Resets the box; 0. A sheet has no geometry of its own to move.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // Parents: the strings, then the faces; children: the front shell, then the back shell.
  // The first non-zero status.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // The sheet's links, its shells' signs and regions, and each face (messages above).
  Error Internal_Check_Integrity(Model const* model) const;

  // Links a face that belongs to no sheet in as the last face of the ring.
  void Low_Add_Face(Face* face);
  // Unlinks one side from its shell's ring and clears that side's three links. The front
  // side of a sheet held by one shell on both sides hands its ring place to the back
  // links; the back side of such a sheet unlinks nothing.
  void Low_Remove_From_Shell(bool front);

  // True when the realisation holds the faces in compressed form: the integrity check
  // then checks no face. False here.
  virtual bool Inquire_CompressedFaces_() const;
  // Drops what a realisation caches about its faces, before the box is reset. Nothing
  // here.
  virtual void Reset_ExtentBox_Cached();
  // True when the faces are linear (every curved sheet; a mesh sheet of degree below 2).
  virtual bool Inquire_LinearFaces_() const;
  // Logs the format with the text of 3095 and answers 3095.
  Error Refuse_NonLinear_(char const* format) const;

  LazyPointer<EntityExtentBox, Sheet, &Sheet::Compute_ExtentBox> st_extent_box_;
  Shell* sts_p_[2] = {nullptr, nullptr};
  Sheet* sts_prev_p_[2] = {nullptr, nullptr};
  Sheet* sts_next_p_[2] = {nullptr, nullptr};
  Face* stf_p_ = nullptr;

  friend class Coedge;
  friend class ComplexTopologyInquirer;
  friend class Edge;
  friend class Face;
  friend class Loop;
  friend class Model;
  friend class Region;
  friend class Shell;
  friend class TopologyParentInquirer;
  friend class Vertex;
};

// Strings for the edges (which have no string): one string of them all, made through the
// factory of the first edge in its model, then separated into its connected strings;
// `strings` is emptied and lists the strings split off, then the one that kept the last
// part. The first failure.
Error Edges_Create_Strings(EntityList<Edge>& edges, EntityList<String>& strings);

} // namespace RQ

#endif
