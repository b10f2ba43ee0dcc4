// MeshModelTrimmer: the second half of a Boolean of two faceted models. The imprinter
// (MeshModelImprinter) has inserted the intersection into both models as chains of edges
// and handed back a pairing map (an EntityMapper from the target's entities, the old side,
// to the tool entities they coincide with or lie on, the new side). The trimmer classifies
// every face of each model as inside, outside or on the other model (walking outwards from
// the paired edges, and by one point test per connected part that no paired edge touches),
// cuts the unwanted faces off into models of their own and deletes those, and on request
// assembles the kept parts into one model, gluing each paired target edge to its partner.
//
// A tool class at global scope working on RQ types; every operation is static and answers
// an Error (0 on success). Output lists are emptied first.
//
// Ownership: the models and their entities are the caller's and are changed in place; the
// trimmer deletes the faces it removes (by deleting the models it cuts them into) and may
// delete a whole model whose faces all go. Output lists hold surviving models, owned by the
// caller. The pairing map is the caller's; the trimmer reads it (and gluing merges entities
// that it names, which the map follows).
//
// Errors: a failing classification trims nothing (both models listed unchanged, the tool
// only when imprintTool) and answers its code; per-face problems are logged and answer
// Invalid_topology (3074) while the lists are still filled. Messages begin with
// "MeshModelTrimmer::<operation>:  " and end with a line feed.
//
// Threads: no state between calls, no lock; the models must not be used by other threads
// meanwhile. The face sets of a classification take entity-set marker bits for the call.
#ifndef RQ_MESH_MESHMODELTRIMMER_H
#define RQ_MESH_MESHMODELTRIMMER_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class EntityMapper;
class MeshCoedge;
class MeshEdge;
class MeshFace;
class MeshModel;
class MeshSheet;
class Topology;
} // namespace RQ

class MeshModelTrimmer
{
public:
  // Classifies the target (when trimTarget) and the tool (when trimTool) against each other
  // and trims them. The target keeps its faces inside the tool when keepTargetInside (else
  // those outside), plus its coincident faces of the same orientation when
  // keepToolInside == keepTargetInside (else those of opposite orientation); the tool keeps
  // its faces inside the target when keepToolInside (else those outside) and never a
  // coincident face; unsure faces are always kept. The tool is trimmed and listed in
  // `toolOut` (may be null) only when imprintTool. A model left without faces is deleted.
  static RQ::Error Model_ClassifyAndTrim(RQ::MeshModel* target, RQ::MeshModel* tool, RQ::EntityMapper* pairs,
                                         bool trimTarget, bool keepTargetInside, bool imprintTool, bool trimTool,
                                         bool keepToolInside, RQ::EntityList<RQ::MeshModel>* targetOut,
                                         RQ::EntityList<RQ::MeshModel>* toolOut);

  // Classifies every face of `model` against `other`: `forward` when `model` is the map's
  // old (target) side, else reverse. Each face ends in exactly one of the four lists when
  // the classification succeeds: outside, inside, on (a coincident face in `other`) or
  // unsure (classified On by a geometric test, or reached both inside and outside).
  static RQ::Error Model_Classify_Faces(RQ::MeshModel const* model, RQ::MeshModel const* other,
                                        RQ::EntityMapper const* pairs, bool forward,
                                        RQ::EntityList<RQ::MeshFace>* outside, RQ::EntityList<RQ::MeshFace>* inside,
                                        RQ::EntityList<RQ::MeshFace>* on, RQ::EntityList<RQ::MeshFace>* unsure);

  // The SetClassification (as an int) of the coedge's face near its edge against the other
  // model, given `paired`, the face or edge of the other model that the coedge's edge is
  // paired with; `topology` receives the other model's topology on whose side the face lies
  // (a sheet or shell; null for an unexpected kind of `paired`).
  static int MeshTopology_Classify_Coedge(RQ::Topology const* paired, RQ::MeshCoedge const* coedge,
                                          RQ::Topology** topology);

  // Cuts the listed faces off into models of their own (ungluing them from the rest,
  // finishing the model, splitting inner shells); `separated` receives the models of listed
  // faces, `remaining` the others. With oneByOne each listed face is unglued on its own and
  // every further shell of a region goes off alone.
  static RQ::Error Model_Separate_ListedFaces(RQ::MeshModel* model, RQ::EntityList<RQ::MeshFace> const* faces,
                                              bool oneByOne, RQ::EntityList<RQ::MeshModel>* remaining,
                                              RQ::EntityList<RQ::MeshModel>* separated);

  // Moves the listed faces of each sheet into new sheets (listed in `sheets`).
  static RQ::Error Faces_Separate_FromSheets(RQ::EntityList<RQ::MeshFace> const* faces,
                                             RQ::EntityList<RQ::MeshSheet>* sheets);

  // Glues every paired target edge onto its partner edge; then checks the map.
  static RQ::Error Model_Glue_Edges(RQ::EntityMapper* pairs);
  // Glues the tool edge `newEdge` onto the target edge `oldEdge` (which survives), its
  // paired vertices first.
  static RQ::Error Edge_Glue_Edge(RQ::EntityMapper* pairs, RQ::MeshEdge* oldEdge, RQ::MeshEdge* newEdge);

  // Merges every model into the first, glues the paired edges and finishes the model, which
  // `out` then lists (with the models finishing split off).
  static RQ::Error Model_Assemble(RQ::EntityList<RQ::MeshModel>& models, RQ::EntityMapper* pairs,
                                  RQ::EntityList<RQ::MeshModel>& out);
};

#endif
