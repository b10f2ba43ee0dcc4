// CurvedModelBooleanerOverlap: the diagnosis of a failed curved model Boolean, private to
// the operations layer. The Boolean cannot split two faces that overlap on one surface
// (coplanar overlap, or two solids touching along a shared face): the imprint then makes
// edges it cannot pair. Once a Boolean has failed, this finds such a pair of faces in
// the untouched operands, so that the failure can say why.
//
// Two faces overlap when some sample point of the first face's surface lies inside the
// first face, within the tolerance of the second face's surface, with the foot inside the
// second face and the two normals parallel (either way round). The samples: a 9 x 9 grid
// over the first face's surface box, then the feet on that surface of a 9 x 9 grid over
// the mid-section of the two faces' boxes where they meet (across its thinnest side), so
// that an overlap narrower than the first grid's spacing is still met. Faces whose
// boxes (grown by the tolerance) miss each other are not sampled. Errors of the queries
// only skip the sample. The models are only read; no lock, one thread on both models.
#ifndef RQ_SRC_OPERATIONS_CURVEDMODELBOOLEANEROVERLAP_H
#define RQ_SRC_OPERATIONS_CURVEDMODELBOOLEANEROVERLAP_H

namespace RQ
{
class CurvedFace;
class CurvedModel;
} // namespace RQ

struct CurvedModelBooleanerOverlap
{
  CurvedModelBooleanerOverlap() = delete;

  // The first pair of faces (one of each model) that overlap on one surface, in face
  // order of the first model, then of the second; false (both set null) when none does.
  static bool Models_Find_OverlappingFaces(RQ::CurvedModel const* model, RQ::CurvedModel const* tool,
                                           double tolerance, RQ::CurvedFace const** face,
                                           RQ::CurvedFace const** toolFace);
};

#endif
