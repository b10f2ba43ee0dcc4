// MeshRegion: a region of mesh topology, the realisation of Region whose shells are mesh
// shells. Run-time type "MeshRegion" (parent Region), description "Mesh Region", mesh
// topology, the mesh family's factory.
//
// Fields beyond Region's, in order: meshParent_ (the entity it approximates, a curved or
// mesh region, held by a mutual reference whose observer sits on the parent),
// cachedCMeshRegion_ (the compressed form, owned) and compressed_. A new region has
// neither parent nor compressed form and the flag clear.
//
// Compressed form: a CMeshRegion (rq/cmesh) holds the region's cells in one array of
// cell records. Its constructor, given a region without a cached form, makes itself that
// form and sets compressed_; its destructor, while the region still points at it, clears
// both. The mesh reaches it only through the mesh table (rq/mesh/MeshCompressedServices.h);
// while the table is not installed each call logs the missing-services error: the vertex
// inquiry then leaves its list and count as they are, the degree comes from the sheets
// and strings alone, lowering and the check answer the table's error, and the form is
// not deleted.
//
// Creation: Op_Create(model, infinite, region) stores a new region in `region` and links
// it into the model (Region::Op_Create); on failure it is killed, the place nulled and the
// error answered.
//
// Mesh parent: Attach_MeshParent and Inquire_MeshParent as MeshSheet's (the parent is
// never owned); Detach_MeshParent drops it; 0. Deleting the parent drops it and broadcasts
// a ChangeEvent of this region.
//
// Inquire_Compressed(includeSheets): the region's own flag, or with `includeSheets` true
// whether any of its sheets is compressed. Inquire_Vertices answers from the compressed
// form while the region's own flag is set, else Region's. Op_Kill_Interior deletes a cached
// compressed form (which kills the vertices the region owns through it), then Region's.
// Inquire_Degree is the mesh cell geometry (MeshContainers_Geometry.cpp): the cached form's
// degree first. Check_Integrity (MeshContainers_Check.cpp): `errors` emptied and never
// filled here; the shells, the compressed flag (3074 when set without a compressed form, or
// on the infinite region; while it is set, the compressed form's own check with the level
// and the array), the mesh parent against the model's (3074) and the vertices the region
// owns; the last failure.
//
// File record: the entity header "MeshRegion", the Region part, then the UID of the mesh
// parent (0 for none), the UID of the compressed form and Boolean compressed_. Read_Native
// hands the region out only when the whole record was read. Map_EntityReferences maps the
// Region links, the parent, then the compressed form. The support scan reports, after
// Region's, the compressed form as a parent and the mesh parent as a major parent.
// Internal_Copy copies the Region part and the own fields (the same parent, with an
// observer of its own).
//
// Ownership: the model owns the region; the region owns its compressed form. The
// destructor deletes the compressed form, drops the parent reference, then runs Region's.
//
// Threads: one model is edited on one thread; no lock of its own.
#ifndef RQ_MESH_MESHREGION_H
#define RQ_MESH_MESHREGION_H

#include "rq/object/EntityError.h"
#include "rq/object/ParentReference.h"
#include "rq/topology/Region.h"

namespace RQ
{

class CMeshRegion;
class DeleteEvent;
class MeshModel;
class MeshTopologyFactory;
class NativeFileReader;

class MeshRegion : public Region
{
  RQ_DECLARE_CLASSID(MeshRegion)

public:
  static Error Op_Create(MeshModel* model, bool infinite, MeshRegion** region);
  // Reads one record; `region` is null unless the read succeeded.
  static Error Read_Native(NativeFileReader const* reader, Entity** region);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  // ---- Mesh parent ----
  Error Attach_MeshParent(Entity const* parent);
  Entity* Inquire_MeshParent() const;
  Error Detach_MeshParent();

  // ---- Compressed form ----
  bool Inquire_Compressed(bool includeSheets) const;
  CMeshRegion* Inquire_CachedCMeshRegion() const { return cachedCMeshRegion_; }

  void Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const override;
  Error Op_Kill_Interior() override;

  // ---- Mesh cell geometry (MeshContainers_Geometry.cpp) ----
  int Inquire_Degree() const;

  // ---- Linearisation (MeshModel_Finish.cpp) ----
  // A linear region, or one without a compressed form, answers 0. Otherwise the compressed
  // form is lowered (CMeshRegion::Linearize; with `subdivide` it refuses with 6 and its
  // message), the extent box reset and a ChangeEvent broadcast; the first failure. A
  // degree still above 1 logs "INTERNAL ERROR:  MeshRegion::Linearize:  MeshRegion still
  // non-linear!\n" and gives 3074.
  Error Linearize(bool subdivide);

protected:
  MeshRegion();
  ~MeshRegion() override;

  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // After a failed read: a compressed form that does not name this container back is
  // dropped (its own deletion would leave the slot dangling), and so is the mesh parent
  // (another entity read, which the reference would keep from deletion but never delete).
  void Release_ReadLinks() override;
  Error Write_Native(NativeFileWriter* writer) const override;
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
  // True while the region holds a compressed form, `cells` its cell count (0 while the
  // table is missing), so that separating and cleaning up a model keep a region whose
  // cells are compressed even when it has no shells.
  bool Inquire_CompressedCells_(int* cells) const override;

private:
  ParentReference<Entity> meshParent_;
  CMeshRegion* cachedCMeshRegion_ = nullptr;
  bool compressed_ = false;

  friend class MeshTopologyFactory;
  friend class CMeshRegion;
};

} // namespace RQ

#endif
