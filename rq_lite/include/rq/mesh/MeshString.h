// MeshString: a string of mesh topology, the realisation of String whose edges are mesh
// edges. Run-time type "MeshString" (parent String), description "Mesh String", mesh
// topology, the mesh family's factory.
//
// Fields beyond String's, in order: adjacentCMeshSheets_, the compressed sheets that this
// string bounds (each once, in the order added); meshParent_, the entity it approximates
// (a curved string or edge, or another mesh string), held by a mutual reference whose
// observer sits on the parent; cachedCMeshString_, the compressed form (owned);
// compressed_, compressing_, expanding_ (as MeshSheet's). A new string has none of them.
//
// The compressed string (CMeshString of rq/cmesh, reached through MeshCompressedServices)
// sets cachedCMeshString_ and compressed_ when it is made for this string and clears them
// when it goes. Compress: a compressed string answers 0; otherwise every sheet of the
// string (Inquire_Sheets) is compressed first, in order, the first failure answered with
// the string left uncompressed; then, unless a cached form is there to be reused, the
// compressed string is built (compressing_ set meanwhile; a failure is answered and leaves
// the string plain), and MeshString_Flush_PostCompression kills the mesh edges. Expand of
// a compressed string recreates its straight mesh edges from the cached form (expanding_
// set meanwhile) and clears compressed_ when that succeeds, keeping the form as a cache; a
// compressed string without a cached form logs "INTERNAL ERROR:  MeshString::Expand:  %s
// %p is compressed but has no CMeshString!\n" and gives 3074; an uncompressed one answers
// 0. The adjacent compressed sheets are linked in by the compressed sheets themselves
// (CMeshSheet::Update_AdjacentMeshStrings, when a sheet is compressed) and by
// Update_AdjacentCMeshSheets; a compressed sheet leaves the list when it is expanded or
// deleted.
// Flush_CachedCMeshString deletes the cached form of an uncompressed string.
//
// Creation: Op_Create(model, string) stores a new empty string and links it into the
// model (String::Op_Create), whose result it answers. Op_Create(model, edges, string):
// the edges' vertices that a string owns become independent boundary vertices (a failure
// ends it before anything is made); the string is made and stored; each edge leaves its
// string (a string left without edges is killed, the model's temporary string by its
// flush; a failing kill is answered) and joins the new one; the string is linked into the
// model (its failure answered, the string kept); then every listed vertex not its own
// owner, and every one made independent in the first step, is owned by the new string
// when its computed owner is that string; the others not their own owner become
// independent boundary vertices. Op_Create(model, edges, strings): the
// same, then the new string is separated into connected strings, the split-off ones
// appended to `strings` and finally the new string itself; the first error.
//
// Mesh parent: Attach_MeshParent, Inquire_MeshParent as MeshSheet's (the parent is never
// owned); Detach_MeshParent drops it; 0. Deleting the parent drops it and broadcasts a
// ChangeEvent of this string.
//
// Inquiries: Inquire_Sheets lists String's sheets (through the coedges) followed by the
// mesh sheet of every adjacent compressed sheet not yet listed; the count mode counts that
// list. Inquire_Vertices, Inquire_SortedVertices, Inquire_EndVertices and
// Inquire_SortedEdges are String's; for a compressed string the cached form answers the
// first three (vertices in record order, in chain order, the chain's two ends) and the
// sorted edges are none. Compute_ExtentBox, Compute_Length and Inquire_Degree are the mesh
// cell geometry (MeshContainers_Geometry.cpp): box and length from the cached form of a
// compressed string, the degree from any cached form first.
// Reset_ExtentBox is public so that the cells can reset it; it flushes a cached compressed
// form of an uncompressed string.
//
// Update_AdjacentCMeshSheets (a compressed string logs "MeshString::
// Update_AdjacentCMeshSheets:  MUST call while MeshSheet is not compressed!\n" and changes
// nothing) links this string with the compressed sheets it bounds: for each sheet of
// Inquire_Sheets that is compressed with a cached CMeshSheet whose list of adjacent strings
// lacks this string, the string joins that list and the CMeshSheet joins
// adjacentCMeshSheets_ ("INTERNAL ERROR:  MeshString::Update_AdjacentCMeshSheets:  %s %p is
// already adjacent to %s %p!\n" when it is there already).
//
// Check_Integrity (MeshContainers_Check.cpp): `errors` emptied and never filled here; the
// cached form's own check (with the level and `errors`), the edges along the ring, the
// chain (head to tail, no boundary vertex inside; 3074), the edges' mesh parents against
// the string's and the model's (3074), a warning for a string without edges, the adjacent
// compressed sheets (each once, and each the form of a sheet that is compressed; 3074) and
// the vertices the string owns; the last failure.
//
// File record: the entity header "MeshString", the String part, then Int32 n and n UIDs
// (the adjacent compressed sheets in order), the UID of the mesh parent (0 for none), the
// UID of the compressed form and Boolean compressed_. Reading appends the UIDs one by one
// as they are read: a negative count fails with Parsing_error (2091) and a count beyond
// the record's end with the stream's error; the string is handed out only when the whole
// record was read (a half-read string is deleted). Map_EntityReferences maps the String
// links, each adjacent compressed sheet (to a CMeshSheet by the mapper's rules; an entry
// the mapper leaves null is dropped from the list), the parent, then the compressed form
// (to a CMeshString by the mapper's rules). The support scan reports the compressed form as a
// parent (not major) before the mesh parent.
// Internal_Copy is the constructor followed by operator=, which copies the String part,
// the parent (an observer of its own), the compressed-form pointer, the flags and the
// adjacency list.
//
// Ownership: the model owns the string; the string owns its compressed form and the
// compressed sheets of its adjacency list. The destructor deletes the compressed form, the
// adjacent compressed sheets (each also leaves the lists of the other strings it bounds),
// drops the parent reference, then runs String's. A string read but not yet mapped holds
// UIDs in those slots and deletes neither.
//
// Threads: one model is edited on one thread; no lock of its own.
#ifndef RQ_MESH_MESHSTRING_H
#define RQ_MESH_MESHSTRING_H

#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/ParentReference.h"
#include "rq/topology/String.h"

namespace RQ
{

class CMeshSheet;
class CMeshString;
class DeleteEvent;
class Interval;
class MeshCoedge;
class MeshEdge;
class MeshFace;
class MeshModel;
class MeshSheet;
class MeshTopologyFactory;
class MeshVertex;
class NativeFileReader;
class SurfaceVertex;

class MeshString : public String
{
  RQ_DECLARE_CLASSID(MeshString)

public:
  static Error Op_Create(MeshModel* model, MeshString** string);
  static Error Op_Create(MeshModel* model, EntityList<MeshEdge>& edges, MeshString** string);
  static Error Op_Create(MeshModel* model, EntityList<MeshEdge>& edges, EntityList<MeshString>& strings);
  // Reads one record (see above); `string` is null unless the read succeeded.
  static Error Read_Native(NativeFileReader const* reader, Entity** string);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  // ---- Mesh parent ----
  Error Attach_MeshParent(Entity const* parent);
  Entity* Inquire_MeshParent() const;
  Error Detach_MeshParent();

  // ---- Compressed form ----
  bool Inquire_Compressed() const { return compressed_; }
  bool Inquire_Compressing() const { return compressing_; }
  bool Inquire_Expanding() const { return expanding_; }
  CMeshString* Inquire_CachedCMeshString() const { return cachedCMeshString_; }
  EntityList<CMeshSheet> const& Inquire_AdjacentCMeshSheets() const { return adjacentCMeshSheets_; }
  Error Compress();
  Error Expand();
  // Deletes the cached form of an uncompressed string; a compressed string keeps it.
  void Flush_CachedCMeshString();
  void Update_AdjacentCMeshSheets();

  // ---- Inquiries ----
  void Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const override;
  void Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const override;
  void Inquire_SortedEdges(EntityList<Edge>* edges, int* count) const override;
  void Inquire_SortedVertices(EntityList<Vertex>* vertices, int* count) const override;
  void Inquire_EndVertices(Vertex** ends) const override;
  using String::Reset_ExtentBox;

  // ---- Mesh cell geometry (MeshContainers_Geometry.cpp) ----
  EntityExtentBox Compute_ExtentBox() const override;
  double Compute_Length() const;
  int Inquire_Degree() const;

  // ---- Euler operators (MeshContainers_Euler.cpp) ----
  // Flushes the cached compressed form, then reverses the string (String's).
  Error Op_Reverse_Orientation() override;
  // Doubles the whole string along the side of `coedge`: the new string and the sliver
  // face between the two; the sheet is split along the sliver. 3074 for an empty string.
  Error Euler_Slit(MeshCoedge* coedge, MeshString** string, MeshFace** face);
  // Closes the sliver face between this string and a parallel one (`coedge` this
  // string's first coedge in the sliver). Vertices farther apart than the same-point
  // tolerance are merged all the same and give 2059; malformed slivers give 3074.
  Error Euler_Unslit(MeshCoedge* coedge);
  // Gives the surface vertices along a slit the mesh parents of their counterparts.
  Error Euler_Slit_Adjust_SurfaceVertices(MeshCoedge const* coedge);

  // Copies the String part and the own fields (see above); returns this string.
  MeshString& operator=(MeshString const& other);

  // ---- Surface vertices along the string (MeshSheet_SurfaceVertices.cpp) ----
  // Split_SurfaceVerticesInSheet: `created` is emptied, then MeshVertex::
  // Split_SurfaceVerticesInSheet in `sheet` (null: every sheet) for each vertex of the
  // string (Inquire_Vertices order), appending the new surface vertices; the first failure
  // is answered (that vertex's new surface vertices are not appended).
  Error Split_SurfaceVerticesInSheet(MeshSheet const* sheet, EntityList<SurfaceVertex>& created);

  // ---- String processing by bending angle (MeshString_Process.cpp) ----
  // Lists are emptied, counts set to 0 and flags (when given) cleared on entry. A vertex
  // bending angle is MeshEdge::Compute_VertexBendingAngle of the two string edges at the
  // vertex: 0 running straight on, 180 for a hairpin.
  // Inquire_InteriorIndependentVerticesByAngle: the independent linear vertices of the
  // string whose computed owner is this string and whose angle lies in `range`. Such a
  // vertex without exactly two string edges answers Invalid_topology (3074, no message);
  // a failing angle is answered at once.
  Error Inquire_InteriorIndependentVerticesByAngle(Interval const& range, EntityList<MeshVertex>& vertices) const;
  // Merge_AtCommonVertices: smooth interior independent vertices of each string become
  // interior vertices; then pairs of strings meeting at independent vertices (one edge
  // ending and one starting there) are merged when at least one common vertex bends by at
  // most `angle`, the sharper ones staying independent. `count` (may be null) gets the
  // number of merges; the last failure is answered. The strings merged away are deleted
  // and dropped from `strings` (the survivors keep their order).
  static Error Merge_AtCommonVertices(EntityList<MeshString>& strings, double angle, int* count, bool* modified);
  // Separate_AtSharpVertices: the interior linear vertices bending by at least `angle`
  // become independent and the string is cut into its connected pieces (new strings into
  // `newStrings`, may be null). An interior vertex without exactly two string edges
  // answers Invalid_topology before any change.
  Error Separate_AtSharpVertices(double angle, EntityList<MeshString>* newStrings, bool* modified);
  // Repair: relative orientation of the edges, separation into connected pieces, then
  // (angle not 0) sharp-vertex separation of the pieces and of this string. A separation
  // failure is answered at once; else the orientation's result.
  Error Repair(double angle, EntityList<MeshString>* newStrings, bool* modified);
  // Linearize: as MeshSheet::Linearize, through the compressed string, with "INTERNAL
  // ERROR:  MeshString::Linearize:  MeshString still non-linear!\n".
  Error Linearize(bool subdivide);
  // The compressed string sets the cached-form pointer and the compressed flag.
  friend class CMeshString;

protected:
  MeshString();
  ~MeshString() override;

  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // After a failed read: a compressed form that does not name this container back is
  // dropped (its own deletion would leave the slot dangling), and so is the mesh parent
  // (another entity read, which the reference would keep from deletion but never delete).
  void Release_ReadLinks() override;
  Error Write_Native(NativeFileWriter* writer) const override;
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
  void Reset_ExtentBox_Cached() override;
  // Degree below 2.
  bool Inquire_LinearEdges_() const override;

private:
  EntityList<CMeshSheet> adjacentCMeshSheets_;
  ParentReference<Entity> meshParent_;
  CMeshString* cachedCMeshString_ = nullptr;
  bool compressed_ = false;
  bool compressing_ = false;
  bool expanding_ = false;
  // Set by Read_Native until the references are mapped: the compressed-form slot and the
  // adjacency list hold UIDs then, which the destructor must not follow.
  bool uidsHeld_ = false;

  friend class MeshTopologyFactory;
  friend class CMeshSheet;
};

} // namespace RQ

#endif
