// CurvedModelProjectImprinter: projects curves onto every face of a curved model and
// imprints them (CurvedFaceProjectImprinter with the finish option), so that the model
// comes out finished and whole.
//
// Tool class of static operations with no state, outside namespace RQ, working on RQ
// types. Ownership: the mapper handed out (new CurvedEdge -> the Curve whose projection
// made it) belongs to the caller and is handed out also after a failure; the new geometry
// stays in the database, the list names what still exists. Errors: those of the face
// imprinter (2089 for an unknown projection kind, 3074 when the finish deletes or splits
// the model, the finish's own failure). Threads: no lock of its own.
#ifndef RQ_OPERATIONS_CURVEDMODELPROJECTIMPRINTER_H
#define RQ_OPERATIONS_CURVEDMODELPROJECTIMPRINTER_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class Curve;
class CurvedModel;
class EntityMapper;
class Geometry;
class Projection;
} // namespace RQ

class CurvedModelProjectImprinter
{
public:
  CurvedModelProjectImprinter() = delete;

  // Sets the mapper output to null and clears the geometry list, then imprints the
  // projected curves on all faces of the model and finishes it.
  static RQ::Error Model_ProjectImprint_Curves(RQ::CurvedModel* model, RQ::EntityList<RQ::Curve> const* curves,
                                               RQ::Projection const* projection, double tolerance,
                                               RQ::EntityMapper** mapper,
                                               RQ::EntityList<RQ::Geometry>* newGeometry);
};

#endif
