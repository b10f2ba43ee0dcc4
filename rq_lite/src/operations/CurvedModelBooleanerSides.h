// CurvedModelBooleanerSides: the check of a curved model Boolean's result against its
// untouched operands, private to the operations layer. Every face of a result lies on the
// boundary of one operand and keeps the side of the other that the operation asks for:
//
//   Union         a face of either operand outside the other
//   Intersection  a face of either operand inside the other
//   Subtraction   a face of the first outside the second, of the second inside the first
//
// A face with a point on the wrong side was kept whole where the imprint missed part of
// the intersection, or was kept on the wrong side by the trimming: the result is wrong.
//
// Each result face is sampled on the grid of CurvedModelBooleanerOverlap::Face_Samples;
// the samples are classified against both operands (CurvedModel::Classify_Coords). A
// sample on exactly one operand's boundary is judged against the other; samples on both
// or on neither decide nothing. A sample on the wrong side counts only when it lies
// farther than `margin` from the other operand's boundary (its closest point through a
// projection tree of the other's sheets), so that the imprint's displacement of the
// intersection curves, within its tolerance, is no fault. A classification or a distance
// that cannot be had decides nothing. When no sample is on the wrong side, each result
// face whose samples lie on one operand's boundary more often than on the other's is
// searched by CurvedModelBooleanerCells against the other operand (its first cells split
// six times at most, not along the face's own edges, 800 cells of splits for all the
// results), so that a part on the wrong side between the samples is found too; there a
// point nearer than `margin` to the other boundary counts too when it lies beyond
// `shallow` and farther than `margin` from the face's own edges and the other operand's
// edges (a surface crossing the other shallowly, in a small loop the intersection
// missed). The models are only read; one thread on all of them.
#ifndef RQ_SRC_OPERATIONS_CURVEDMODELBOOLEANERSIDES_H
#define RQ_SRC_OPERATIONS_CURVEDMODELBOOLEANERSIDES_H

#include "rq/curved/BooleanOp.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedFace;
class CurvedModel;
} // namespace RQ

struct CurvedModelBooleanerSides
{
  CurvedModelBooleanerSides() = delete;

  // The first face of the results (in result order, then face order) with a sample on
  // the wrong side of the other operand (see above); null when every face keeps its side.
  static RQ::CurvedFace const* Results_Find_MisplacedFace(RQ::EntityList<RQ::CurvedModel> const& results,
                                                         RQ::CurvedModel const* model, RQ::CurvedModel const* tool,
                                                         RQ::BooleanOp op, double margin, double shallow);

  // A face of an operand with a point that the operation keeps (on the kept side of the
  // other operand, farther than `margin` from its boundary) but that lies farther than
  // `margin` from every result's boundary: the imprint missed a piece of the intersection
  // and the trimming dropped that part of the face. The operands' faces are searched by
  // CurvedModelBooleanerCells (split twice at most, 500 cells of splits in all); null
  // when none is found.
  static RQ::CurvedFace const* Operands_Find_MissingPart(RQ::EntityList<RQ::CurvedModel> const& results,
                                                        RQ::CurvedModel const* model, RQ::CurvedModel const* tool,
                                                        RQ::BooleanOp op, double margin);

  // The same for a part that lies on the kept side of the other operand only shallowly:
  // a point farther than `shallow` from the other operand's boundary, farther than
  // `margin` from the face's own edges, the other operand's edges and every result's
  // boundary (a surface crossing the other shallowly, in a small loop that the
  // intersection missed, whose piece the trimming dropped with the rest of the face).
  // The cells whose centres lie on the results' boundary are not split (the faces meet
  // the results along the intersection there); split five times at most, 500 cells of
  // splits in all; null when none is found.
  static RQ::CurvedFace const* Operands_Find_ShallowMissingPart(RQ::EntityList<RQ::CurvedModel> const& results,
                                                               RQ::CurvedModel const* model,
                                                               RQ::CurvedModel const* tool, RQ::BooleanOp op,
                                                               double margin, double shallow);

  // Whether the results hold volume the operation does not keep, or leave out volume it
  // keeps (a cavity enclosed by both operands' faces made a solid region of its own): a
  // sheet between two finite regions of a result says so at once; otherwise the samples
  // of every result face, moved off the face by twice `margin` to either side along its
  // surface's normal, are classified against the results and both operands; a point on any boundary decides nothing, and one whose classes disagree
  // counts only when it lies farther than `margin` from both operands' boundaries. A
  // classification that cannot be had decides nothing.
  static bool Results_Find_MisplacedVolume(RQ::EntityList<RQ::CurvedModel> const& results,
                                           RQ::CurvedModel const* model, RQ::CurvedModel const* tool,
                                           RQ::BooleanOp op, double margin);
};

#endif
