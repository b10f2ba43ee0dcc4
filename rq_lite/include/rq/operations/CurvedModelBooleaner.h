// CurvedModelBooleaner: union, intersection and subtraction of two curved models.
//
// Model_Boolean imprints the two models on each other (CurvedModelImprinter, mutual),
// classifies and trims both by the pairs of imprinted edges (CurvedModelTrimmer), turns
// the kept part of the second model inside out for a subtraction, merges every kept piece
// into one model, glues the pieces together along the paired imprinted edges and finishes
// the result. What each operation keeps:
//
//   Union         the first outside the second, the second outside the first
//   Intersection  the first inside the second,  the second inside the first
//   Subtraction   the first outside the second, the second inside the first (reversed)
//
// Faces the classification cannot place are kept; faces coincident with the other model
// count as inside. CurvedModel::Op_Boolean forwards here through CurvedOperationsServices,
// and the Boolean reaches the model imprinter and trimmer through the same table (their
// entries Model_Imprint_Models and Model_ClassifyAndTrim, which the operations layer fills
// at start-up), so that a stand-in put into the table takes their place.
//
// The imprint tolerance is raised to the surface intersector's least
// (CurvedFaceImprinter::Imprint_Tolerance, 10 x Tolerance::SamePoint_), so a tolerance the
// caller could not know to be too small is no failure.
//
// Ownership: the operation works on copies of both operands (CurvedModel::Copy_InDatabase:
// deep copies in the operands' databases), so that a failure leaves both
// operands as they were. On success with interacting operands both operands are deleted
// and the surviving pieces of the copies make up the result models; when the models do
// not interact (no imprinted pair, no new geometry) the copies go, both operands stay as
// they were, the result list stays empty and the changed flag false. "No interaction" is
// answered only for operands that are disjoint or nested: before it, faces of the two
// that overlap on one surface (coincident operands among them) answer 2062 as below, and
// a face with sampled points both inside and outside the other operand (boundaries that
// cross where the imprint found no intersection) answers 2080 (Incomplete_intersection)
// with the error "CurvedModelBooleaner::Model_Boolean:  CurvedFace %p crosses the other
// operand, but the imprint found no intersection curve (as where one passes through a
// surface's pole or along its seam): such Booleans are not supported!\n" (a face of
// either operand). A result of interacting operands that encloses an operand's volume
// (to the imprint tolerance times the operand's largest box side, or 1e-7 of the volume
// when that is more; measured for a union always, for the other operations when the
// result's box matches the operand's or that of both to 1e-3 of its size) is no success
// either: part of the intersection was missed, the results go and 2080 is answered with
// the error "CurvedModelBooleaner::Model_Boolean:  The operands cross, but the result is
// the first (or second) operand unchanged: ...".
// Nor is a result that fails its integrity check (Check_Integrity at level 0): the
// results go and the check's status is answered, with the error "CurvedModelBooleaner::
// Model_Boolean:  The result fails its integrity check (status %d): the intersection of
// the operands was not imprinted whole!\n" after the check's own messages. Nor is a
// result with a face on the wrong side of the other operand (a face of either operand
// kept outside the other by an intersection, inside it by a union, a face of the first
// inside the second or of the second outside the first by a subtraction): each result
// face is sampled on a 7 x 7 grid over its surface box, the samples on exactly one
// operand's boundary are classified against the other, and one on the wrong side
// farther than ten times the imprint tolerance, ten times LargeSamePoint_ and 1e-3 of the
// operands' largest box side from the other's boundary (or farther than ten times the
// imprint tolerance or twice LargeSamePoint_, the smaller but at least twice the
// tolerance, where it also lies farther than that margin from its face's edges and from
// the other's: a shallow crossing the intersection missed)
// makes the results go and 2080 be answered, with the error "CurvedModelBooleaner::Model_Boolean:  A face of the result
// lies on the wrong side of the other operand: part of their intersection was not found
// or a piece was kept on the wrong side (as where the intersection passes through a
// surface's pole or along its seam): such Booleans are not supported!\n". The volumes of
// the test above count when their integration did not converge everywhere (2054, along a
// B-spline surface's knot lines) as well. When the trimming
// keeps nothing of the first model the result is empty as well, both operands are deleted
// and the kept pieces of the second's copy stay in its database unlisted. On failure the
// copies and every piece made of them are deleted, the operands are untouched, and the
// result and new-geometry lists are empty. The output lists only name entities; the
// new-geometry list names the geometry made by the imprint that still exists at the end,
// in creation order.
//
// Not supported: faces of the two operands that overlap on one surface (coplanar overlap,
// or two solids touching along a shared face). The imprint cannot pair the edges it makes
// there and the Boolean fails; when such a pair of faces is found in the operands the
// failure is answered with 2062 (Overlapping_surfaces) and the error
// "CurvedModelBooleaner::Model_Boolean:  CurvedFace %p overlaps CurvedFace %p on one
// surface: Booleans of coplanar overlapping faces are not supported!\n" (a face of the
// first operand, then one of the second; "of faces overlapping on one curved surface"
// in place of "of coplanar overlapping faces" when either face is not flat, as for two
// coaxial cylinders of one radius), logged after the failing step's own messages.
// Nor are operands that touch without crossing (a cylinder lying on a plane face): when,
// across the middle of an imprinted edge, its face's surface stays on one side of the
// partner's surface, the trimming could not tell inside from outside, and the Boolean
// answers 2062 before it trims, with the error "CurvedModelBooleaner::Model_Boolean:  The
// operands touch without crossing along CurvedEdge %p: Booleans of tangent faces are not
// supported!\n" (an imprinted edge of a working copy); such a failure is not explained
// again.
//
// Every other failure of the steps (imprint, trimming, merge, glue, finish) ends with
// the error "CurvedModelBooleaner::Model_Boolean:  The intersection of the operands could
// not be imprinted, trimmed and glued (status %d): their faces meet where the Boolean
// cannot split them (along a seam, through a pole or an apex, along an edge of the other
// operand, in a cut shallower than the surface fits, or where a cut ends inside a
// face)!\n" after the step's own messages.
//
// Set markers: the Boolean's sets and scans hold up to 5 of the 63 process-wide set
// markers at once (EntitySetMarker). It holds 5 for the whole call (a Reservation of its
// thread); when other threads' sets leave fewer free it changes nothing and answers 2
// (Insufficient_memory) with the error "CurvedModelBooleaner::Model_Boolean:  Fewer than
// the 5 EntitySet markers a Boolean needs are free: the sets of other threads hold the
// others!\n".
//
// Errors: 0 on success; 2089 (Invalid_specification) for a null operand, for the same
// model twice, and for an operation other than 0, 1 or 2 with interacting operands (with
// disjoint ones the value is never looked at); 2 (Insufficient_memory) when a copy cannot
// be made or too few set markers are free; 2062 as above (both cases); otherwise the
// imprint's, the trimmer's, the merge's, the glue's or the finish's status; 3074 when an
// imprinted edge of the first model has no partner edge in the second, with the error
// "INTERNAL ERROR:  Model_Glue_Edges:  Cannot find curved Topology paired with CurvedEdge
// %p!\n" (preceded by "EntityMapper::Map_Entity:  Unexpected mapped Entity %p (%s) -
// expecting %s!\n" when the partner is not a curved edge); the edges named are those of
// the copies.
//
// Tool class of static functions, outside namespace RQ, never instantiated. No lock of its
// own; one thread works on both models during the call.
#ifndef RQ_OPERATIONS_CURVEDMODELBOOLEANER_H
#define RQ_OPERATIONS_CURVEDMODELBOOLEANER_H

#include "rq/base/Error.h"
#include "rq/curved/BooleanOp.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedModel;
class Geometry;
} // namespace RQ

class CurvedModelBooleaner
{
public:
  CurvedModelBooleaner() = delete;

  // The Boolean `op` of `model` and `tool` with the imprint tolerance `tolerance`;
  // `results` and `newGeometry` are cleared first, `*changed` is set false first and true
  // once the two models interact.
  static RQ::Error Model_Boolean(RQ::CurvedModel* model, RQ::CurvedModel* tool, RQ::BooleanOp op, double tolerance,
                                 RQ::EntityList<RQ::CurvedModel>* results,
                                 RQ::EntityList<RQ::Geometry>* newGeometry, bool* changed);
};

#endif
