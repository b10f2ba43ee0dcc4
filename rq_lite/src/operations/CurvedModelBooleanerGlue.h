// CurvedModelBooleanerGlue: the gluing step of the curved model Boolean, private to the
// operations layer. After the kept pieces of both models have been merged into one model,
// each imprinted edge of the first model (a source of the edge-to-topology mapper) is
// glued to the edge of the second model it is paired with: first the vertices, then the
// edge, with the relative sense that their tangents at the middle of their curves give.
//
// Errors: stops at the first failure and answers it: 3074 (Invalid_topology) for a source
// edge whose partner is missing or is no curved edge, with the error "INTERNAL ERROR:
// Model_Glue_Edges:  Cannot find curved Topology paired with CurvedEdge %p!\n", preceded,
// for a partner of another class, by "EntityMapper::Map_Entity:  Unexpected mapped Entity
// %p (%s) - expecting %s!\n"; 3077 (Missing_geometry) for an edge without curve; the
// evaluation's, the vertex glue's or the edge glue's status. The mapper is only read (its
// pairs follow the glued edges by themselves). No lock; one thread on the model.
#ifndef RQ_SRC_OPERATIONS_CURVEDMODELBOOLEANERGLUE_H
#define RQ_SRC_OPERATIONS_CURVEDMODELBOOLEANERGLUE_H

#include "rq/base/Error.h"

namespace RQ
{
class EntityMapper;
} // namespace RQ

struct CurvedModelBooleanerGlue
{
  CurvedModelBooleanerGlue() = delete;

  static RQ::Error Model_Glue_Edges(RQ::EntityMapper const* mapper);
};

#endif
