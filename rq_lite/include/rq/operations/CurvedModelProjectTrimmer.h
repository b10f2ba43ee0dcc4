// CurvedModelProjectTrimmer: after curves were projected onto a curved model and imprinted
// (CurvedModelProjectImprinter), decides for every face on which side of the projected
// curves it lies and cuts the model apart along the new edges, keeping one side.
//
// A coedge of a new edge is on the positive side when its face leaves the edge towards
// T x d (T the paired curve's tangent, d the projection direction: the left of the curve
// seen looking along d); every other coedge, also one that cannot be tested, is negative.
// Faces are flood-filled from the coedges up to the new edges (CurvedModelTrimmer's fill);
// faces reached from both sides, and faces reached from neither, are unreached and always
// kept.
//
// Tool class of static operations with no state, outside namespace RQ, working on RQ
// types. The mapper is only read. Removed faces are deleted with the models that hold
// them; a model of which nothing is kept is deleted and listed nowhere. Errors: 3074
// (Invalid_topology) for a new edge without a paired Curve ("INTERNAL ERROR:
// CurvedModelProjectTrimmer::Model_Classify_Faces:  Cannot find tool Curve paired with
// target CurvedEdge %p!\n", error level); the model is then listed unchanged. Failures of
// the flood fill and of the separation are returned. Threads: no lock of its own; face
// sets use atomic marker bits.
#ifndef RQ_OPERATIONS_CURVEDMODELPROJECTTRIMMER_H
#define RQ_OPERATIONS_CURVEDMODELPROJECTTRIMMER_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedFace;
class CurvedModel;
class EntityMapper;
class Projection;
} // namespace RQ

class CurvedModelProjectTrimmer
{
public:
  CurvedModelProjectTrimmer() = delete;

  // Clears `kept`. Without `trim` the model is listed unchanged. Otherwise its faces are
  // classified; the kept side (negative with keepNegative, else positive) plus the
  // unreached faces stay, the rest is split off and deleted; the surviving models are
  // listed. Nothing kept: the model is deleted.
  static RQ::Error Model_ClassifyAndTrim(RQ::CurvedModel* model, RQ::EntityMapper const* mapper,
                                         RQ::Projection const* projection, double tolerance, bool trim,
                                         bool keepNegative, RQ::EntityList<RQ::CurvedModel>* kept);

  // The model's faces by side of the mapper's projected curves: positive, negative and
  // unreached (each list cleared first; the order inside a list carries no meaning).
  static RQ::Error Model_Classify_Faces(RQ::CurvedModel const* model, RQ::EntityMapper const* mapper,
                                        RQ::Projection const* projection, double tolerance,
                                        RQ::EntityList<RQ::CurvedFace>* positive,
                                        RQ::EntityList<RQ::CurvedFace>* negative,
                                        RQ::EntityList<RQ::CurvedFace>* unreached);
};

#endif
