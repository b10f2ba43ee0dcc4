// CurvedShell: a shell of a curved region, the realisation of Shell. It adds no data.
// Run-time type "CurvedShell" (parent Shell), description "Curved Shell", curved topology,
// the curved family's factory.
//
// Op_Create constructs a shell, stores it in the place and creates it in the region with
// the sign (SIGN_UNKNOWN: computed on first use; any other sign recorded as known; a
// positive shell becomes the region's first shell when that one is not known positive);
// on failure the shell is killed and the place cleared.
//
// Check_Integrity empties a given error list (nothing is added, the level is not used).
// The sign (computed on first use) must be positive exactly for the outer shell of a
// finite region. Messages, at error level:
//   "Cannot compute Shell sign!\n" (the sign's error is answered, the check goes on);
//   "%s Shell has unexpected sign (%s) based on Region (%s) - should be %s!\n" ("Outer" or
//     "Inner", "positive" or "non-positive" found, "infinite" or "finite", the sign
//     expected) and 3074;
//   for an inner shell of a finite region: "Cannot find this Shell in owning Region!\n"
//     (3074) and "Inner Shell is not inside the boundary of the other Shells in this
//     Region!\n" (3074) when the region does not classify it inside its other shells.
//
// Classify_Coords: points against this shell alone, through a projection tree over its
// sheets and the ray vote of ProjectionBSPTreePointClassifier::Classify_Coord with this
// shell: In (the shell's region on the record's end1) inside the shell's region on the
// shell's side, On on the shell, Out otherwise (no region is filled in). The arrays are
// sized to the points; a failure to fill or build the tree is answered at once, otherwise
// the last failing point's code.
//
// File record: the entity header "CurvedShell", then the Shell record (region, next
// shell, first sheet, the sign byte: 0 when no sign was computed, so an unasked sign is
// computed after reading). Internal_Copy copies the links and the known sign.
//
// Ownership and threads: as Shell (the sign is computed once under the shell's mutex).
#ifndef RQ_CURVED_CURVEDSHELL_H
#define RQ_CURVED_CURVEDSHELL_H

#include "rq/object/EntityError.h"
#include "rq/topology/Shell.h"

namespace RQ
{

class CurvedRegion;
class NativeFileReader;

class CurvedShell : public Shell
{
  RQ_DECLARE_CLASSID(CurvedShell)

public:
  static Error Op_Create(CurvedRegion* region, Sign sign, CurvedShell** shell);
  static Error Read_Native(NativeFileReader const* reader, Entity** shell);

  char const* Inquire_Description() const override;
  bool Is_CurvedTopology() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Error Classify_Coords(Array<Vector3D> const& points, Array<IsectProjPoint>& hits,
                        Array<SetClassification>& classes) const override;

protected:
  CurvedShell() = default;
  ~CurvedShell() override = default;

  Error Write_Native(NativeFileWriter* writer) const override;
  Entity* Internal_Copy() const override;
};

} // namespace RQ

#endif
