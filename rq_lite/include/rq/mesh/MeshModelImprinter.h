// MeshModelImprinter: imprints one faceted model (the tool) on another (the target). It
// finds where the planar faces and straight edges of the two MeshModels meet, splits
// edges and faces of the target (and, with imprintTool, of the tool) so that their
// intersection becomes a chain of edges in each imprinted model, and records which target
// entity coincides with, or lies on, which tool entity. The record is an EntityMapper from
// target entities to tool entities: target MeshVertex -> the tool MeshVertex, MeshEdge or
// MeshFace it lies on; target MeshEdge -> the tool MeshEdge it coincides with, or the tool
// MeshFace it lies in; target MeshFace -> the coincident tool MeshFace. With imprintTool
// every pairing is between vertices and between edges (and coincident faces).
//
// Use: the two static entry points. Every other operation is a step of one imprint and
// runs on a local imprinter that lives for that one call.
//
// Ownership: both models and all their entities stay the caller's and are changed in
// place; the map handed back is allocated here and owned by the caller, who deletes it.
// Errors: a bool result, true on success; what the steps changed before a failure stays
// in the models, and the map holds the pairings made so far. Messages go to the error
// logger.
// Threads: no lock; the models must not be used by another thread during a call. The sort
// axis of the comparators is per thread, so imprints on several threads sort
// independently.
#ifndef RQ_MESH_MESHMODELIMPRINTER_H
#define RQ_MESH_MESHMODELIMPRINTER_H

#include "rq/object/EntityList.h"

namespace RQ
{

class EntityMapper;
class MeshModel;

class MeshModelImprinter
{
public:
  // Sets *pairs to null. With exactly one tool: Faces_Imprint_Faces with that tool. Any
  // other count logs "INTERNAL ERROR:  MeshModelImprinter::Model_Imprint_Models:  Cannot
  // currently handle %d tool MeshModels!" and answers false.
  static bool Model_Imprint_Models(MeshModel* target, EntityList<MeshModel> const* tools, double tolerance,
                                   bool imprintTool, EntityMapper** pairs);
  // One imprint of the tool on the target. *pairs stays null when the target's box grown
  // by the tolerance misses the tool's box (true, nothing changed) or when expanding a
  // compressed model fails (false); otherwise it is a new map holding the vertex, edge
  // and face pairings, also when the result is false.
  static bool Faces_Imprint_Faces(MeshModel* target, MeshModel* tool, double tolerance, bool imprintTool,
                                  EntityMapper** pairs);
};

} // namespace RQ

#endif
