// MeshSheet: a sheet of mesh topology, the realisation of Sheet whose faces are mesh
// faces. Run-time type "MeshSheet" (parent Sheet), description "Mesh Sheet", mesh
// topology, the mesh family's factory (whose Construct_Sheet makes one, as Sheet::Op_Split
// needs).
//
// Fields beyond Sheet's, in order: meshParent_, the entity the sheet approximates (a
// curved sheet or face, or another mesh sheet), held by a mutual reference whose observer
// (a ChildReferenceAttribute) sits on the parent; cachedCMeshSheet_, the compressed form
// (owned, null when there is none); compressed_ (the compressed form holds the faces and
// the edges outside strings), compressing_ and expanding_ (set only while the compressed
// form is built or expanded; while expanding_ is set loop creation merges no shells). A new
// sheet has no parent, no compressed form and all flags clear.
//
// Compressed form (CMeshSheet of rq/cmesh, reached through MeshCompressedServices; every
// code below is the compressed sheet's, unchanged). The form made for a sheet without one
// becomes its cached form and sets compressed_; deleting the cached form clears both.
// Compress: 0 at once for a compressed sheet; without a cached form, builds one
// (CMeshSheet::Create_FromMeshSheet, compressing_ set meanwhile; a failure is answered and
// the sheet stays uncompressed), an existing cached form being reused; then
// CMeshSheet::MeshSheet_Flush_PostCompression (the faces and the edges in no string go,
// the vertices stay) and its code. Expand: 0 at once for an uncompressed sheet; else every
// string of the sheet is expanded (MeshString::Expand, the first failure answered), then
// the form makes the faces again (CMeshSheet::Expand, expanding_ set meanwhile; its failure
// answered); only then compressed_ is cleared and the form leaves its strings' lists; the
// form stays as a cache; 0. A compressed sheet without a form logs "INTERNAL ERROR:
// MeshSheet::Expand:  %s %p is compressed but has no CMeshSheet!\n" and answers 3074.
// Flush_CachedCMeshSheet deletes the cached form of an uncompressed sheet.
//
// Creation: Op_Create stores a new sheet in `sheet` and answers Sheet::Op_Create(model,
// shells): `shells` is null or {front, back}; a missing side lies on the first shell of
// the model's infinite region (made as a MeshShell of unknown sign when that region has
// none). The sheet is not killed when placing it fails.
//
// Mesh parent: Attach_MeshParent(p) does nothing when p is the parent already; with a
// parent, a non-null p moves the existing observer to p and null deletes it; without one,
// a non-null p gets a new observer naming this sheet. The parent is referred to, not owned:
// dropping the reference never deletes the parent. 0. Inquire_MeshParent answers the
// parent or null. Detach_MeshParent(selfOnly): unless selfOnly, first clears the mesh
// parent of every surface vertex of the sheet; then drops the sheet's own parent; 0.
// Inquire_SurfaceVertices replaces the list with the distinct start surface vertices, at
// first appearance, of the coedges of the faces (face order, loop order without singular
// loops, coedge order from each loop's first coedge; coedges without one skipped); a
// compressed sheet answers with the surface vertices of its form's records.
//
// Events: deleting the parent (its DeleteEvent) runs Detach_MeshParent(false) and
// broadcasts a ChangeEvent of this sheet (flag clear); the broadcast's error when
// non-zero, else the detach result. A ReplaceEvent that is not derived logs the warning
// "MeshSheet::Handle_ReplaceEvent:  SurfaceVertices on %s (%p) not updated to reflect
// ReplaceEvents!\n" (description, address) and answers 0; a derived one is Entity's.
//
// Inquiries: Inquire_Vertices and Inquire_Strings are Sheet's for an uncompressed sheet;
// the compressed form answers them for a compressed one (its node vertices, and the strings
// it registered with). Compute_ExtentBox, Compute_Area and Inquire_Degree are the
// mesh cell geometry (MeshContainers_Geometry.cpp): the union of the faces' boxes; the sum
// of the faces' areas, where a face that forms an element without interior nodes is
// measured as the compressed form measures that element (the flat pieces of its type's
// triangle table, through MeshCompressedServices), so that both forms of a sheet have one
// area; the first non-zero degree of the cached compressed form, the faces and the
// bounding strings (1 linear). A compressed sheet's box (empty and 2090 without vertices)
// and area are its compressed form's.
// Compute_MassProperties (MeshSheet_MassProperties.cpp) clears the record and integrates
// the faces in the sheet's face order with MeshFaceIntegration2D::ProcessFace (a
// compressed sheet: the elements of its compressed form in order with
// MeshFaceIntegration2D::ProcessCMeshSheetFace): as laminae
// when `centroidal` (surface mode) is set, else as the tetrahedra they close with
// `reference` (the apex), a non-zero `front` reversing their volumes; the faces are summed
// about one fixed point, so faces of opposite signs keep the centroid; the tolerance and
// `perPart` are not used; 0. Reset_ExtentBox is public so that the cells can reset it; it also
// flushes a cached compressed form of an uncompressed sheet (Flush_CachedCMeshSheet). The
// mesh Euler operators reset every sheet whose faces they edit before they change anything,
// so an edited sheet never keeps a stale cached form.
//
// Check_Integrity (MeshContainers_Check.cpp): `errors` emptied and never filled here; a
// compressed flag without a compressed form ("INTERNAL ERROR:  MeshSheet::Check_Integrity:
// %s %p is compressed but has no CMeshSheet!\n", 3074), the compressed form's own check
// whenever there is one (with the level and `errors`), the faces along the ring, the mesh
// parent against the model's (3074, or a warning for a curved face), the vertices the sheet
// owns and its surface vertices (with their parents when the sheet has one); the last
// failure.
//
// File record: the entity header "MeshSheet", the Sheet part, then the UID of the mesh
// parent (0 for none), the UID of the compressed form and Boolean compressed_. Read_Native
// hands the sheet out only when the whole record was read (a half-read sheet is deleted);
// until the references are mapped the parent and the compressed form are held as UIDs.
// Map_EntityReferences maps the Sheet links, then the parent (any entity; the stored UID
// after a file read, the current parent otherwise) and the compressed form. The support
// scan reports, after Sheet's, the compressed form as a parent (both flags false) and the
// mesh parent as a major parent. Internal_Copy copies the Sheet part and the own fields:
// the same parent (an observer of its own), compressed-form pointer and flags.
//
// Ownership: the model owns the sheet; the sheet owns its compressed form. The destructor
// deletes the compressed form (which, for a compressed sheet, deletes the sheet's surface
// vertices with it), then drops the parent reference, then runs Sheet's.
//
// Threads: one model is edited on one thread; no lock of its own.
#ifndef RQ_MESH_MESHSHEET_H
#define RQ_MESH_MESHSHEET_H

#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/ParentReference.h"
#include "rq/topology/Sheet.h"

namespace RQ
{

class CMeshSheet;
class DeleteEvent;
class Interval;
class MeshEdge;
class MeshFace;
class MeshFaceTriangle;
class MeshModel;
class MeshShell;
class MeshTopologyFactory;
class MeshVertex;
class NativeFileReader;
class ReplaceEvent;
class SurfaceVertex;

class MeshSheet : public Sheet
{
  RQ_DECLARE_CLASSID(MeshSheet)

public:
  static Error Op_Create(MeshModel* model, MeshSheet** sheet, MeshShell** shells);
  // Reads one record (see above); `sheet` is null unless the read succeeded.
  static Error Read_Native(NativeFileReader const* reader, Entity** sheet);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  // ---- Mesh parent ----
  Error Attach_MeshParent(Entity const* parent);
  Entity* Inquire_MeshParent() const;
  Error Detach_MeshParent(bool selfOnly);
  void Inquire_SurfaceVertices(EntityList<SurfaceVertex>* surfaceVertices) const;

  // ---- Compressed form ----
  bool Inquire_Compressed() const { return compressed_; }
  bool Inquire_Compressing() const { return compressing_; }
  bool Inquire_Expanding() const { return expanding_; }
  CMeshSheet* Inquire_CachedCMeshSheet() const { return cachedCMeshSheet_; }
  Error Compress();
  Error Expand();
  // Deletes the cached form of an uncompressed sheet; a compressed sheet keeps it.
  void Flush_CachedCMeshSheet();

  // ---- Inquiries ----
  void Inquire_Strings(EntityList<String>* strings, int* count) const override;
  void Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const override;
  Error Compute_MassProperties(double density, int what, double tolerance, bool perPart,
                               MassProperties* properties, bool centroidal, Vector3D const* reference,
                               unsigned char front) const override;
  using Sheet::Reset_ExtentBox;

  // ---- Mesh cell geometry (MeshContainers_Geometry.cpp) ----
  EntityExtentBox Compute_ExtentBox() const override;
  double Compute_Area() const;
  int Inquire_Degree() const;

  // ---- Euler operators (MeshContainers_Euler.cpp) ----
  // Flushes the cached compressed form, reverses every surface vertex's computed normal
  // (one not computed yet keeps its (2, 2, 2)), then the faces (with their loops and
  // planes). A compressed sheet is expanded first (its failure answered at once) and
  // compressed again after, with its strings that were compressed, so its elements turn
  // too; a compression error replaces the result.
  Error Op_Reverse_Orientation() override;

  // ---- Surface vertices of the sheet (MeshSheet_SurfaceVertices.cpp) ----
  // Vertices_Merge_SurfaceVertices: `count` is set to 0, then MeshVertex::
  // Merge_SurfaceVerticesInSheet in this sheet for each listed vertex in order, adding up
  // the merges; the first failure is answered (that vertex's merges are not added).
  Error Vertices_Merge_SurfaceVertices(EntityList<MeshVertex> const* vertices, int* count);
  // Vertices_Split_SurfaceVertices: `created` is emptied, then MeshVertex::
  // Split_SurfaceVerticesInSheet in this sheet for each listed vertex in order, appending
  // the new surface vertices; the face list is not consulted. The first failure is
  // answered (that vertex's new surface vertices are not appended).
  Error Vertices_Split_SurfaceVertices(EntityList<MeshVertex> const* vertices, EntityList<MeshFace> const* faces,
                                       EntityList<SurfaceVertex>* created);
  // Compute_SurfaceVertexNormals: SurfaceVertex::Compute_Normal on every surface vertex
  // of the sheet (a compressed sheet is expanded first and compressed again after, with its
  // strings that were compressed, the expansion's failure answered at once and the
  // compression's replacing the result); a
  // failure does not stop the loop; the last failure, else 0.
  Error Compute_SurfaceVertexNormals();
  // ---- Triangles of the sheet (MeshSheet_Triangulate.cpp) ----
  // Inquire_Triangles: emptied, then every face's triangles in face-ring order; a face
  // giving 2050, 3075 or 3076 does not stop the loop (the last such code is answered),
  // any other failure is answered at once. Inquire_StrippedTriangles:
  // MeshFaceTriangulator::Sheet_Inquire_StrippedTriangles. Triangulate_Faces /
  // Planarize_Faces: a sheet of degree 2 or more gives "MeshSheet::Triangulate_Faces:
  // %s!\n" / "Sheet::Planarize_Faces:  %s!\n" with the text of Nonlinear_mesh (3095) and
  // 3095, nothing changed; otherwise MeshFace::Triangulate / Planarize on every face (the
  // last failure answered, no event then); with new faces and no failure a ChangeEvent
  // for the sheet, whose code is answered, and the cached box reset.
  Error Inquire_Triangles(Array<MeshFaceTriangle>* triangles) const;
  Error Inquire_StrippedTriangles(Array<MeshFaceTriangle>* triangles, Array<int>* stripStarts) const;
  Error Triangulate_Faces();
  Error Planarize_Faces();

  // ---- Sheet processing by bending angle (MeshSheet_Process.cpp) ----
  // Lists are emptied, counts set to 0 and flags (when given) cleared on entry. Angles
  // are in degrees; an edge bending angle is MeshCoedge::Compute_BendingAngles of the
  // edge's first coedge (its upper end), 0 for coplanar faces, 180 folded flat.
  // Inquire_InteriorStringEdgesByAngle: the edges of strings lying inside this sheet (two
  // coedges of opposite sense, computed owner this sheet) whose angle lies in `range`; a
  // failing angle is answered at once.
  Error Inquire_InteriorStringEdgesByAngle(Interval const& range, EntityList<MeshEdge>& edges) const;
  // Merge_AtCommonEdges: with `dissolve`, the smooth interior strings of each sheet are
  // first dissolved into it (their surface vertices merged); then pairs of sheets meeting
  // along manifold edges are merged when at least one common edge bends by at most
  // `angle`, the sharper common edges staying in strings. `count` (may be null) gets the
  // number of merges. Failures do not stop the work: the last one is answered. The
  // sheets merged away are deleted and dropped from `sheets` (the survivors keep their
  // order).
  static Error Merge_AtCommonEdges(EntityList<MeshSheet>& sheets, double angle, bool dissolve, int* count,
                                   bool* modified);
  // Separate_AtSharpEdges: strings along the interior edges bending by at least `angle`,
  // then the sheet is cut into its connected pieces (new sheets into `newSheets`, may be
  // null). Strings that cut nothing stay (`keep`, their surface vertices split) or are
  // killed again. `modified` is set when strings were kept or sheets made. A failing
  // angle is answered at once, before any change.
  Error Separate_AtSharpEdges(double angle, bool keep, EntityList<MeshSheet>* newSheets, bool* modified);
  // Repair: relative orientation of the faces (Sheet::Op_OrientRelatively_Faces, which
  // merges the shells on the two sides when it turns any face), separation into connected
  // pieces, then (angle not 0) sharp-edge separation of the pieces and of this sheet, and
  // surface-vertex normals when anything changed or `forceNormals`. A separation or
  // normal failure is answered at once; else the orientation's result.
  Error Repair(double angle, bool keep, bool forceNormals, EntityList<MeshSheet>* newSheets, bool* modified);
  // Linearize: reduces a sheet of degree 2 or more to degree 1 through its compressed
  // form (`subdivide`: cut elements into linear ones through all their nodes, the former
  // mid nodes becoming plain vertices, instead of keeping only the corners). A linear
  // sheet answers 0 at once. An expanded sheet is compressed first and expanded again
  // after, so a success leaves the compression state as it was; a sheet that compresses
  // into no form answers 0 unchanged. The first failure of compression, lowering or
  // expansion is answered (a sheet compressed here then stays compressed), then that of
  // the ChangeEvent announced; a degree still above 1 logs "INTERNAL ERROR:
  // MeshSheet::Linearize:  MeshSheet still non-linear!\n" and answers 3074. Only the sheet
  // is lowered: its bounding strings keep their degree, and the model is not sound again
  // until they are lowered too (MeshModel::Linearize lowers all of them in compressed form).
  Error Linearize(bool subdivide);

protected:
  MeshSheet();
  ~MeshSheet() override;

  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // After a failed read: a compressed form that does not name this container back is
  // dropped (its own deletion would leave the slot dangling), and so is the mesh parent
  // (another entity read, which the reference would keep from deletion but never delete).
  void Release_ReadLinks() override;
  Error Write_Native(NativeFileWriter* writer) const override;
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
  Error Handle_ReplaceEvent(ReplaceEvent const* event) override;
  bool Inquire_CompressedFaces_() const override;
  void Reset_ExtentBox_Cached() override;
  // Degree below 2.
  bool Inquire_LinearFaces_() const override;

private:
  ParentReference<Entity> meshParent_;
  CMeshSheet* cachedCMeshSheet_ = nullptr;
  bool compressed_ = false;
  bool compressing_ = false;
  bool expanding_ = false;
  // Set from Read_Native until the references are mapped: the form slot holds a UID.
  bool formUIDHeld_ = false;

  friend class MeshTopologyFactory;
  friend class CMeshSheet;
};

} // namespace RQ

#endif
