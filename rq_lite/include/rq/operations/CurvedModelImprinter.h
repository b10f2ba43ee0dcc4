// CurvedModelImprinter: imprints a whole curved model (the target) with the faces of one
// or more tool models, puts the resulting edge-to-topology mapper into its regular form,
// finishes the changed models and checks that finishing did not change their shape.
//
// The face-level work is CurvedFaceImprinter's. The mapper handed out relates each new
// edge of the target (source) to the tool edge made from the same curve piece (mutual) or
// to the tool face it came from (not mutual). After regularisation, for a mutual imprint,
// a target face holding a slit edge (an edge used twice, both ways, by one loop) is paired
// with that edge's tool edge, a source paired with a slit tool edge is paired with the
// tool face holding it instead, and no target face stays paired with a tool face. The
// mapper feeds the trimming and Boolean operations.
//
// Tool class of static operations, outside namespace RQ, never instantiated. Ownership:
// the mapper belongs to the caller (delete it); the geometry and the models stay in the
// database, the lists only name them. The target (and, mutual, the tools) are changed in
// place; there is no undo. No lock is taken: one thread per model.
//
// Errors: the face imprinter's code; the code of CurvedModel::Op_Finish when finishing a
// model fails (the finish deletes the failing model itself); 3074 (Invalid_topology) with
// "INTERNAL ERROR:  CurvedModelImprinter::Model_Imprint_Models:  Unexpected topology after
// regularization!\n" at error level when finishing deletes a model or splits it, the
// split-off models then being deleted. The mapper and the surviving geometry are handed
// back in every case.
#ifndef RQ_OPERATIONS_CURVEDMODELIMPRINTER_H
#define RQ_OPERATIONS_CURVEDMODELIMPRINTER_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedModel;
class EntityMapper;
class Geometry;
} // namespace RQ

class CurvedModelImprinter
{
public:
  CurvedModelImprinter() = delete;

  // Imprints the faces of the tool models (in list order) on the faces of `model`, to
  // `tolerance`; with `mutual` the tools' faces are imprinted too and the tools finished.
  // `*mapper` is set null first, then to the regularised mapper; `newGeometry` is emptied,
  // then names the geometry the imprint made that still exists, in the order of creation.
  static RQ::Error Model_Imprint_Models(RQ::CurvedModel* model, RQ::EntityList<RQ::CurvedModel> const* tools,
                                        double tolerance, bool mutual, RQ::EntityMapper** mapper,
                                        RQ::EntityList<RQ::Geometry>* newGeometry);

  // Both partial passes (sources, then targets), then removes every pair of a source
  // CurvedFace with a target CurvedFace. Returns the passes' status.
  static RQ::Error EdgeToTopologyMapper_Regularize(RQ::EntityMapper* mapper);

  // One pass over the CurvedEdges of one side (`sources` true: the sources, false: the
  // targets): each slit edge's face takes over the edge's pairs (as source for the source
  // side, as target for the target side). Mapped entities that are not topology are
  // logged and skipped. Returns 0.
  static RQ::Error EdgeToTopologyMapper_Regularize_Partial(RQ::EntityMapper* mapper, bool sources);
};

#endif
