// CurvedModelTrimmer: trimming of a curved model after it has been imprinted with a tool
// model, the separation of a model into the models of listed faces and the models of the
// rest, and the moving of faces out of their sheets.
//
// The imprint hands over an edge-to-topology mapper (EntityMapper): its sources are the
// new edges of the model, each paired with one target, the tool CurvedEdge that the same
// intersection made (mutual imprint) or the tool CurvedFace it lies on. Each coedge around
// an imprinted edge is classified against that partner: 0 inside the tool, 1 on it
// (coincident faces), 2 outside. The faces reached from inside (or on) coedges without
// crossing an imprinted edge are the inside faces, those reached from outside coedges the
// outside faces; faces reached from both kinds, and faces reached from none, are
// unreached, and unreached faces are always kept. Trimming separates the faces that are
// not kept into models of their own and deletes those; a model that would keep no face at
// all is deleted.
//
// A tool class of static operations with no instances and no state; it stands outside
// namespace RQ and works on RQ types. CurvedModel reaches Model_ClassifyAndTrim and
// Model_Separate_ListedFaces through CurvedOperationsServices.
//
// Ownership: models are changed in place; removed faces are deleted with the models that
// hold them, and a model that is deleted is listed nowhere. The output lists only name
// models, sheets and faces. The mapper is only read; its attributes follow the ungluing and
// splitting of the mapped entities, so the caller may keep using it afterwards.
//
// Errors (0 on success). Output lists are emptied on entry. An imprinted edge without a
// usable partner gives 3074 (Invalid_topology) with "INTERNAL ERROR:
// CurvedModelTrimmer::Model_Classify_Faces:  Cannot find curved Topology paired with
// CurvedEdge %p!\n" (error level), after "EntityMapper::Map_Entity:  Unexpected mapped
// Entity %p (%s) - expecting %s!\n" (or its ReverseMap_Entity form) for a partner that is
// no topology; Model_ClassifyAndTrim then trims nothing and lists both models unchanged.
// General_unknown (1) when no face-set marker is free. The failures of the ungluing, the
// edge maximisation, the finish and the removal of interior shells are passed on.
//
// Threads: no locks of its own; the face sets use marker bits of their own (atomic), so
// other sets over the same faces are not disturbed. One thread works on a model at a time.
#ifndef RQ_OPERATIONS_CURVEDMODELTRIMMER_H
#define RQ_OPERATIONS_CURVEDMODELTRIMMER_H

#include "rq/base/Error.h"
#include "rq/base/SetClassification.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class CurvedCoedge;
class CurvedEdge;
class CurvedFace;
class CurvedModel;
class CurvedSheet;
class EntityMapper;
class Topology;
} // namespace RQ

class CurvedModelTrimmer
{
public:
  CurvedModelTrimmer() = delete;

  // Classifies the imprinted model (with trimModel) and the tool (with trimTool) and
  // trims them: the kept models of the model go to `kept`, those of the tool to `toolKept`
  // (needed when toolTakesPart is set; may be null otherwise). Without trimModel the model
  // is listed unchanged; a tool that takes part but is not classified is listed unchanged.
  // A failing classification lists both models unchanged.
  static RQ::Error Model_ClassifyAndTrim(RQ::CurvedModel* model, RQ::CurvedModel* tool,
                                         RQ::EntityMapper const* mapper, bool trimModel, bool keepInside,
                                         bool toolTakesPart, bool trimTool, bool keepToolInside,
                                         RQ::EntityList<RQ::CurvedModel>* kept,
                                         RQ::EntityList<RQ::CurvedModel>* toolKept);

  // The three face lists of the model against the mapper: with `sources` the model's
  // edges are the mapper's sources (the imprinted model), else its targets (the tool).
  static RQ::Error Model_Classify_Faces(RQ::CurvedModel const* model, RQ::EntityMapper const* mapper, bool sources,
                                        RQ::EntityList<RQ::CurvedFace>* outside,
                                        RQ::EntityList<RQ::CurvedFace>* inside,
                                        RQ::EntityList<RQ::CurvedFace>* unreached);

  // The flood fill behind Model_Classify_Faces, open to other classifiers: the faces of
  // the coedges of `insideCoedges` and all faces reached from them without crossing a
  // `bounding` edge make the first set, those of `outsideCoedges` the second; faces in
  // both sets leave both. `inside` receives the first set, `outside` the second and
  // `unreached` every face of the model in neither (in the model's face order). The order
  // inside the first two lists carries no meaning. General_unknown (1) when no face-set
  // marker is free, or the failure of the edge-bounded face inquiry.
  static RQ::Error Model_FloodFill_Faces(RQ::CurvedModel const* model,
                                         RQ::EntityList<RQ::CurvedEdge> const& bounding,
                                         RQ::EntityList<RQ::CurvedCoedge> const& insideCoedges,
                                         RQ::EntityList<RQ::CurvedCoedge> const& outsideCoedges,
                                         RQ::EntityList<RQ::CurvedFace>* outside,
                                         RQ::EntityList<RQ::CurvedFace>* inside,
                                         RQ::EntityList<RQ::CurvedFace>* unreached);

  // One coedge of the model against the tool topology paired with its edge: a tool face
  // (the side of the face's normal the coedge's face leaves towards; 1 when the faces are
  // coincident), or a tool edge (where the coedge's face falls in the tool edge's radial
  // ring; 1 when that cannot be told, for example overlapping faces). A coedge that cannot
  // be classified counts as inside (0); other topology is logged as "INTERNAL ERROR:
  // CurvedModelTrimmer::CurvedTopology_Classify_Coedge:  Unexpected Topology (%s)!\n" and
  // counts as inside.
  static RQ::SetClassification CurvedTopology_Classify_Coedge(RQ::Topology const* tool,
                                                               RQ::CurvedCoedge const* coedge);

  // Splits the model into the models of the listed faces (`listed`) and of the rest
  // (`rest`). With `separately` every listed face becomes a model of its own; otherwise
  // listed faces that touch stay together. Interior shells (voids) whose faces are listed
  // differently from their region's outer shell become models of their own. The first
  // failure ends the operation, the model left as far as it was changed.
  static RQ::Error Model_Separate_ListedFaces(RQ::CurvedModel* model, RQ::EntityList<RQ::CurvedFace> const* faces,
                                              bool separately, RQ::EntityList<RQ::CurvedModel>* rest,
                                              RQ::EntityList<RQ::CurvedModel>* listed);

  // Moves the listed faces out of their sheets: one sheet separation per sheet, with all
  // listed faces of that sheet; the new sheets are listed. The first failure ends it.
  static RQ::Error Faces_Separate_FromSheets(RQ::EntityList<RQ::CurvedFace> const* faces,
                                             RQ::EntityList<RQ::CurvedSheet>* sheets);
};

#endif
