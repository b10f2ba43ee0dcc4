// CurvedSheet: a sheet of curved topology, the realisation of Sheet: a connected set of
// curved faces of a curved model, bounded on each side by a shell. It adds no data.
// Run-time type "CurvedSheet" (parent Sheet), description "Curved Sheet", curved
// topology, the curved family's factory (whose Construct_Sheet makes one, as
// Sheet::Op_Split needs).
//
// Op_Create(model, out, shells) stores a new sheet in `out` and answers Sheet::Op_Create:
// with `shells` null both sides lie on the first shell of the model's first region (the
// infinite region), made as a CurvedShell when that region has none; else `shells` holds
// the front and the back shell. `out` keeps the sheet also when placing it fails (it is
// then in no shell).
//
// Terms: an interior string edge is an edge of a string that lies between two faces of
// this sheet (a crease kept as a feature line). The largest bending angle of an edge is
// the high end of its first coedge's CurvedCoedge::Compute_BendingAngles, in degrees (0
// smooth, 180 folded back).
//
// Mass properties: Compute_MassProperties sums each face's integration about one fixed
// point (MassPropertiesSum, so faces of opposite signs keep the centroid) into `out`
// (the face integration of the operations layer, through CurvedOperationsServices: its
// missing report and 3 until installed), an absolute tolerance shared evenly among the
// faces, a relative one handed to each; a failing face does not stop the sum (the last
// failure answered; 0 for a sheet without faces). Compute_Area: the area member of
// Compute_MassProperties (density 1, what 2, area mode, no reference, no reversal),
// handed out also on error (0 first). Inquire_Surfaces: the distinct surfaces of the
// faces in face order, nulls skipped (an EntitySet; emptied first).
//
// Reshaping (bending-angle failures never stop these; they are answered when nothing
// later fails; lists are filtered from the end, the last entry taking a removed entry's
// place, so they do not keep their order):
//   Inquire_InteriorStringEdgesByAngle(angles, edges): the interior string edges whose
//     largest bending angle lies in `angles` (bounds included).
//   Separate_AtSharpEdges(angle, keepStrings, newSheets, separated): the sheet's
//     stringless interior edges whose largest bending angle lies in [angle, 180] become
//     strings and the sheet separates into its connected parts (this sheet keeps one,
//     the others are listed in `newSheets`); with `keepStrings` the sharp strings that
//     divide nothing stay as creases, else they are removed. Nothing changes when no edge
//     is sharp and no angle failed. `separated` (may be null) is true when strings were
//     kept or sheets split off.
//   Merge_AtCommonEdges(sheets, angle, dissolveSmoothStrings, mergeCount, changed): with
//     `dissolveSmoothStrings`, each sheet's interior string edges bending at most `angle`
//     first leave their strings; then pairs of listed sheets joined by manifold edges of
//     which at least one bends at most `angle` merge (a later sheet into an earlier one,
//     the sharp common edges kept as creases), each sheet into at most one. It counts
//     the merges, sets `changed` (may be null) when anything changed and goes on after
//     failures, answering the last. Sheets merged away are deleted and dropped from
//     `sheets`, which keeps the order of the survivors: no list handed back names a
//     deleted sheet.
// An edge bending exactly by `angle` is sharp for the separation and smooth for the
// merge.
//
// Check_Integrity(level, errors): `level` unused, `errors` emptied and left empty; each
// face's check (level 0, no list), the last failure answered (0 without faces). The
// abstract Sheet's checks are not run here.
//
// File record: the entity header "CurvedSheet", then the Sheet record. Read_Native hands
// the sheet out only on success. Internal_Copy copies the Sheet part (links remapped by
// the copier, a cached box duplicated, a mutex of its own).
//
// Ownership and threads: as Sheet (the sheet owns its faces). No thread or lock of its
// own beyond Sheet's box cache; Inquire_Surfaces takes an entity mark bit atomically; the
// reshaping operations need exclusive use of the model.
#ifndef RQ_CURVED_CURVEDSHEET_H
#define RQ_CURVED_CURVEDSHEET_H

#include "rq/base/Interval.h"
#include "rq/base/MassProperties.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Sheet.h"

namespace RQ
{

class CurvedEdge;
class CurvedModel;
class CurvedShell;
class CurvedTopologyFactory;
class NativeFileReader;
class Surface;

class CurvedSheet : public Sheet
{
  RQ_DECLARE_CLASSID(CurvedSheet)

public:
  // Creation (see above); `shells` may be null, else {front, back}.
  static Error Op_Create(CurvedModel* model, CurvedSheet** out, CurvedShell** shells);
  // Reads one sheet record (see above); `sheet` is null unless the read succeeded.
  static Error Read_Native(NativeFileReader const* reader, Entity** sheet);

  char const* Inquire_Description() const override;
  bool Is_CurvedTopology() const override;
  TopologyFactory const* Inquire_Factory() const override;
  CurvedSheet* Copy(bool share) const override;

  // Mass properties and area (see above); `referencePoint` may be null. `areaMode`,
  // `referencePoint` and `reverse` are handed to the face integration unchanged.
  Error Compute_MassProperties(double density, int whatToCompute, double tolerance, bool relativeTolerance,
                               MassProperties* out, bool areaMode, Vector3D const* referencePoint,
                               unsigned char reverse) const override;
  Error Compute_Area(double tolerance, bool relativeTolerance, double* area) const;
  void Inquire_Surfaces(EntityList<Surface>* surfaces) const;

  // Reshaping by bending angle (see above).
  Error Inquire_InteriorStringEdgesByAngle(Interval const& angles, EntityList<CurvedEdge>& edges) const;
  Error Separate_AtSharpEdges(double angle, bool keepStrings, EntityList<CurvedSheet>* newSheets, bool* separated);
  static Error Merge_AtCommonEdges(EntityList<CurvedSheet>& sheets, double angle, bool dissolveSmoothStrings,
                                   int* mergeCount, bool* changed);

  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

protected:
  CurvedSheet() = default;
  ~CurvedSheet() override = default;

  Error Write_Native(NativeFileWriter* writer) const override;
  CurvedSheet* Internal_Copy() const override;

  friend class CurvedTopologyFactory;
};

} // namespace RQ

#endif
