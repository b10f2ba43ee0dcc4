// CurvedModelRepair: the whole repair pipeline of one curved model, run before a model is
// written: support surfaces of the faces, loop orientation and edges, face loops, poles
// and seams, a per-face integrity check, and the model's finishing.
//
// A tool class of static operations with no instances and no state; it stands outside
// namespace RQ and works on the RQ curved topology.
//
// Flags (other bits are not read):
//   1  surface curves lead in edge repair;
//   4  repair every face as a model of its own (a model of several faces is cut into one
//      model per face before anything else);
//   8  B-spline conversion of edge curves and support surfaces.
//
// Ownership: the model is changed in place. A face that cannot be repaired is killed and
// its geometry kept in a new Group. `created` receives, in the order they were made, the
// groups, the models that finishing split off and (flag 4) the per-face models other than
// the caller's; the caller places them. When the repair deletes the model, the caller's
// pointer is set to null.
//
// Errors: no stage stops the pipeline; Repair returns the last non-zero code in stage
// order, the finishing code taking precedence. The stages return the code of the last
// failing face or edge.
//
// Threads: runs on the caller's thread; the model must not be used by another thread
// during the repair.
#ifndef RQ_OPERATIONS_CURVEDMODELREPAIR_H
#define RQ_OPERATIONS_CURVEDMODELREPAIR_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedModel;
class Entity;
} // namespace RQ

class CurvedModelRepair
{
public:
  CurvedModelRepair() = delete;

  static constexpr int Flag_SurfaceCurvesLead = 1;
  static constexpr int Flag_PerFace = 4;
  static constexpr int Flag_BSplineConversion = 8;

  // Runs the pipeline on *model (see above). `created` is emptied first. Logs the
  // information "========== Checking integrity of CurvedFace %p ==========\n" per face.
  static RQ::Error Repair(RQ::CurvedModel** model, int flags, RQ::EntityList<RQ::Entity>* created);

  // Repairs the support surface of every face; a face whose repair fails becomes a group
  // (appended to `created`).
  static RQ::Error Model_Repair_FaceSupportSurfaces(RQ::CurvedModel* model, int flags,
                                                    RQ::EntityList<RQ::Entity>* created);

  // Orients the curves of every loop and repairs every edge; the faces around a failing
  // edge whose coedge then fails its integrity check become groups (information
  // "========== Deleting CurvedFaces adjacent to %d failing CurvedEdges ==========\n").
  static RQ::Error Model_Repair_Edges(RQ::CurvedModel* model, int flags, RQ::EntityList<RQ::Entity>* created);

  // Puts the loops of every face in order (information "========== Adjusting %d
  // CurvedFaces ==========\n"); a face whose repair fails becomes a group.
  static RQ::Error Model_Repair_Faces(RQ::CurvedModel* model, int flags, RQ::EntityList<RQ::Entity>* created);
};

#endif
