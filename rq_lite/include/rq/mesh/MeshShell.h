// MeshShell: a shell of mesh topology, the realisation of Shell whose sheets are mesh
// sheets. It adds no data. Run-time type "MeshShell" (parent Shell), description "Mesh
// Shell", mesh topology, the mesh family's factory.
//
// Creation: Op_Create(region, sign, shell) stores a new shell in `shell` and links it
// into the region with that sign (Shell::Op_Create); on failure the shell is killed, the
// place nulled and the error answered.
//
// Classify_Coords answers Not_implemented (6) until the mesh point classification plugs
// in. Check_Integrity (MeshContainers_Check.cpp): `errors` emptied and never filled; the
// sign must be positive exactly for the first shell of a finite region ("%s Shell has
// unexpected sign (%s) based on Region (%s) - should be %s!\n", 3074); a failing sign
// computation logs "Cannot compute Shell sign!\n" and is answered.
//
// File record: the entity header "MeshShell", then the Shell part. Read_Native hands the
// shell out only on success (a half-read shell is deleted). Internal_Copy copies the Shell
// links and the cached sign.
//
// Ownership and threads: as Shell.
#ifndef RQ_MESH_MESHSHELL_H
#define RQ_MESH_MESHSHELL_H

#include "rq/object/EntityError.h"
#include "rq/topology/Shell.h"

namespace RQ
{

class MeshRegion;
class MeshTopologyFactory;
class NativeFileReader;

class MeshShell : public Shell
{
  RQ_DECLARE_CLASSID(MeshShell)

public:
  static Error Op_Create(MeshRegion* region, Sign sign, MeshShell** shell);
  // Reads one record; `shell` is null unless the read succeeded.
  static Error Read_Native(NativeFileReader const* reader, Entity** shell);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Error Classify_Coords(Array<Vector3D> const& points, Array<IsectProjPoint>& records,
                        Array<SetClassification>& classes) const override;

protected:
  MeshShell() = default;
  ~MeshShell() override = default;

  Entity* Internal_Copy() const override;
  Error Write_Native(NativeFileWriter* writer) const override;

  friend class MeshTopologyFactory;
};

} // namespace RQ

#endif
