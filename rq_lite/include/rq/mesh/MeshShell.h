// MeshShell: a shell of mesh topology, the realisation of Shell whose sheets are mesh
// sheets. It adds no data. Run-time type "MeshShell" (parent Shell), description "Mesh
// Shell", mesh topology, the mesh family's factory.
//
// Creation: Op_Create(region, sign, shell) stores a new shell in `shell` and links it
// into the region with that sign (Shell::Op_Create); on failure the shell is killed, the
// place nulled and the error answered.
//
// Classify_Coords: points against this shell alone, through a projection tree over its
// sheets and the ray vote of ProjectionBSPTreePointClassifier::Classify_Coord with this
// shell (In inside the shell's region on its side, On on it, Out otherwise). The arrays
// are sized to the points; a failure to fill or build the tree is answered at once,
// otherwise the last failing point's code.
//
// Check_Integrity (MeshContainers_Check.cpp): `errors` emptied and never filled; the
// sign must be positive exactly for the first shell of a finite region ("%s Shell has
// unexpected sign (%s) based on Region (%s) - should be %s!\n", 3074); a failing sign
// computation logs "Cannot compute Shell sign!\n" and is answered. An inner shell of a
// finite region whose sign was computed must lie inside the region's other shells
// (Region::Classify_Shell): "Cannot find this Shell in owning Region!\n" (3074) when the
// region does not list it, "Inner Shell is not inside the boundary of the other Shells in
// this Region!\n" (3074) when it is not inside, the classification's failure answered.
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
