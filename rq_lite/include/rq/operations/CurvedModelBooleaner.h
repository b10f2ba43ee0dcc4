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
// Ownership: both operands are consumed. On success their surviving pieces make up the
// result models (one of which may be an operand itself); when the models do not interact
// (no imprinted pair, no new geometry) both stay as they were, the result list stays empty
// and the changed flag false. When the trimming keeps nothing of the first model the
// result is empty as well and the kept pieces of the second stay in their database
// unlisted. On failure after the imprint every operand and every trimmed-off piece that
// still exists is deleted. The output lists only name entities; the new-geometry list
// names the geometry made by the imprint that still exists at the end, in creation order.
//
// Errors: 0 on success; the imprint's, the trimmer's, the merge's, the glue's or the
// finish's status; 2089 (Invalid_specification) for an operation other than 0, 1 or 2
// with interacting operands (with disjoint ones the value is never looked at); 3074 when
// an imprinted edge of the first model has no partner edge in the second, with the error
// "INTERNAL ERROR:  Model_Glue_Edges:  Cannot find curved Topology paired with CurvedEdge
// %p!\n" (preceded by "EntityMapper::Map_Entity:  Unexpected mapped Entity %p (%s) -
// expecting %s!\n" when the partner is not a curved edge).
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
