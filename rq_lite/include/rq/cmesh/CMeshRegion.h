// CMeshRegion: the compressed form of a mesh region. Where a mesh region would hold its
// volume elements as topology entities, the compressed region holds one array of cell
// records (CMeshCell: a cell element type and its node vertices). Run-time type
// "CMeshRegion" (parent Topology; also its record name), description "Compressed
// MeshRegion", mesh topology of the mesh family's factory.
//
// Data: meshRegion_, the mesh region it is the form of (may be null; between Read_Native
// and the reference mapping it holds that region's UID); cells_, the records in order (the
// index is the cell number; copy on write: a pointer to a record stays valid only until the
// array changes or is unshared; a NoType record is a slot without element);
// cellIdentifiers_, integer identifiers parallel to the cells, never filled here
// (Flush_CMeshCellIdentifiers and Empty clear it, assignment copies it). The record holds
// no extent box of its own: the box is the mesh region's.
//
// Relation to the mesh region: the constructor, given a mesh region without a cached
// compressed form, makes itself that form and sets the region's compressed flag (given one
// that has a form already, it registers nothing). Only the registered form owns the
// region's vertices: on destruction it kills the vertices that belong to the region itself
// (Inquire_OwnedVertices), empties itself and clears the mesh region's pointer and flag. A
// copy, a second form or a region without mesh region shares the vertices and kills none.
// The mesh region owns its cached form and deletes it.
//
// Vertices: the cells refer to mesh vertices, entities of the mesh model; Inquire_Vertices
// lists the distinct node vertices in order of first appearance, cell by cell and slot by
// slot. The vertices of a region's own (its interior edge, face and cell nodes and its
// free corners) are those whose owning topology is a Region and that have no edge.
//
// Errors go through ErrorLogger at error level, each message ending in a line feed; the
// texts are given with the operations below. Codes: 6 not implemented, 2089 invalid entity,
// 2090 no extents, 2091 parsing error, 3074 invalid topology, 3103 invalid owning topology,
// 3104 invalid non-linear vertex type, 3105 invalid non-linear degree.
//
// Threads: no locks of its own. The vertex queries and Linearize reserve one bit of the
// process-wide entity-set marker for their duration; one compressed region is used from
// one thread at a time, and changes need outside synchronisation.
#ifndef RQ_CMESH_CMESHREGION_H
#define RQ_CMESH_CMESHREGION_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/cmesh/CMeshCell.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class EntityError;
class MeshRegion;
class MeshVertex;
class NativeFileReader;
class NativeFileWriter;

class CMeshRegion : public Topology
{
  RQ_DECLARE_CLASSID(CMeshRegion)

public:
  // A new compressed region for the mesh region (registered with it as above; null for
  // none).
  static CMeshRegion* Create(MeshRegion const* meshRegion);
  explicit CMeshRegion(MeshRegion const* meshRegion);
  // Takes meshRegion_ of the other, then assigns; registers nowhere.
  CMeshRegion(CMeshRegion const& other);
  // Assignment to itself does nothing; otherwise Empty, then a copy of every record (each
  // with a node block of its own, the vertices shared) and of the identifiers; meshRegion_
  // stays.
  CMeshRegion& operator=(CMeshRegion const& other);
  // Removes all cells and clears the identifiers.
  void Empty();
  // Reads one "CMeshRegion" record: the mesh region's UID, an Int32 cell count and that
  // many cell records (CMeshCell::Read_Native, appended without vertex-type adjustment); a
  // negative count logs "CMeshRegion::Read_Native:  Invalid CMeshCell count (%d)!\n" and
  // gives 2091. The first failure is returned, the half-read region deleted and *region left null; on
  // success *region is the new region (its slots hold UIDs until Map_EntityReferences).
  static Error Read_Native(NativeFileReader const* reader, Entity** region);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  // The mesh region's box; without a mesh region every axis is set to low 1, high 0,
  // "CMeshRegion::Inquire_ExtentBox:  %s not attached to a Vertex\n" is logged with the
  // description and the result is 2090.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  Entity* Copy(bool share) const override;
  // The array, when given, is emptied and not filled; the level is not used. Every problem
  // is logged and checking goes on; each finding overwrites the code of an earlier one.
  // Per cell i and node: no vertex "CMeshRegion::Check_Integrity:  MeshVertex is NULL!\n"
  // (2089); a wrong non-linear type "CMeshRegion::Check_Integrity:  Invalid MeshVertex
  // non-linear type (%d) - should be %d\n" (3104); a vertex of another model
  // "CMeshRegion::Check_Integrity:  MeshVertex owned by different MeshModel (%p) than that
  // of CMeshRegion (%p)!\n" (2089); an owner of class Model "CMeshRegion::Check_Integrity:
  // Invalid MeshVertex owning Topology ClassID (%s)\n      - Vertex Point   = %s\n" (3103);
  // then a cell degree other than the region's "CMeshRegion::Check_Integrity:  CMeshCell
  // #%d has different degree (%d) than that of CMeshRegion %p (%d)!\n" (3105). Without a
  // mesh region the records are checked (owners by class only) and the result is 2089.
  // The comparison of neighbouring cells' faces with each other and with the bounding
  // sheets' faces, and the region statistics, come with the region's face and edge caches.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  MeshRegion* Inquire_MeshRegion() const { return meshRegion_; }
  int Inquire_NumCMeshCells() const { return cells_.Size(); }
  // The record at the index without unsharing; the caller passes a valid cell number.
  CMeshCell const& Inquire_CMeshCell(int index) const { return cells_[index]; }
  Array<int> const& Inquire_CMeshCellIdentifiers() const { return cellIdentifiers_; }

  // ---- Cells ----
  // With adjustVertexTypes, first the cell's Adjust_VertexTypes with meshRegion_; when that
  // fails the result is -1 and nothing is appended. Otherwise a copy is appended and its
  // index (the old cell count) returned.
  int Append_CMeshCell(CMeshCell const& cell, bool adjustVertexTypes);
  // *cell is null first; a record of the type over the first node-count vertices of the
  // list is appended with vertex-type adjustment; a refusal (or a list shorter than the
  // type's node count) gives 3074; else *cell is the stored record and the result 0.
  Error Create_CMeshCell(EntityList<MeshVertex> const* vertices, CMeshElement::Type type, CMeshCell** cell);
  // Unshares the cell array first, then the cell at the index; the index is not tested.
  CMeshCell& operator[](int index);
  // The number of cells of the kind: AnyCell (120) and AnyElement (126) all (a list is
  // resized to the number), AnyTet 40-43, AnyPyra 50-53, AnyPrism 60-63, AnyHex 80-83, any
  // other value exactly that type byte (a list is cleared first); with a list, the
  // records' addresses in cell order.
  int Inquire_CMeshCells(CMeshElement::Type type, Array<CMeshCell*>* cells) const;
  // The array cleared, then the index of every cell whose Inquire_IntersectsPlane is
  // true, ascending.
  void Compute_CMeshCellsIntersectingPlane(UnparameterizedPlane const& plane, Array<int>* cells) const;
  void Flush_CMeshCellIdentifiers();

  // ---- Inquiries ----
  // The degree of the first cell with a listed type (NoType skipped, an unlisted code
  // logged by the node-count query and skipped); else, with a mesh region, the first
  // non-zero degree of its sheets, then of its strings; else 0.
  int Inquire_Degree() const;
  // With `count` the number of distinct node vertices only (the list untouched); else the
  // list, cleared, receives them in order of first appearance.
  void Inquire_Vertices(EntityList<MeshVertex>* vertices, int* count) const;
  // The node vertices owned by a Region and without edges; order not kept.
  void Inquire_OwnedVertices(EntityList<MeshVertex>* vertices) const;

  // ---- Linearisation ----
  // Degree at most 1: 0, nothing changes. With subdivide: "CMeshRegion::Linearize:
  // Subdivision of CMeshCells not supported!\n" and 6, nothing changes. Otherwise every
  // cell keeps only its corners (CMeshCell::Assign_Linear) and the vertices of the region's
  // own that no linear cell uses any more are killed (nodes on sheets and strings are left
  // to those); a degree still above 1 then logs "INTERNAL ERROR:  CMeshRegion::Linearize:
  // CMeshRegion still non-linear!\n" and gives 3074.
  Error Linearize(bool subdivide);

protected:
  ~CMeshRegion() override;

  // Nothing moves here: node points are transformed as the vertices' own entities, and
  // cell node orders stay as they are even under a reflection; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  // Each node vertex of each cell as a parent (neither flag set); the first failure.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // meshRegion_ as a MeshRegion, then each node slot as a MeshVertex, by the mapper's
  // rules; 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The entity header "CMeshRegion", the UID of meshRegion_, an Int32 cell count and each
  // cell's record; the first failure.
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  MeshRegion* meshRegion_ = nullptr;
  Array<CMeshCell> cells_;
  Array<int> cellIdentifiers_;
  // Set by Read_Native until the references are mapped: meshRegion_ and the node slots
  // hold UIDs, which the destructor must not follow.
  bool uidsHeld_ = false;
};

} // namespace RQ

#endif
