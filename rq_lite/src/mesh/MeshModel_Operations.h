// The completion of a list of mesh models, shared by the mesh model's combining and plane
// operations. Internal to rq_mesh.
#ifndef RQ_SRC_MESH_MESHMODEL_OPERATIONS_H
#define RQ_SRC_MESH_MESHMODEL_OPERATIONS_H

#include "rq/base/Error.h"
#include "rq/curved/BooleanOp.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class MeshModel;

// Finishes every model of the list (MeshModel::Op_Finish without sharp-feature splitting),
// from the last to the first; the models split off are appended and not finished again,
// deleted models leave the list. After a failure the failing model, its split-off models
// and every model visited later are deleted; the last failure is answered.
Error MeshModels_Op_Finish(EntityList<MeshModel>& models);

// The Boolean of MeshModel::Op_Boolean (a valid `op`; `results` emptied and `changed`
// cleared by the caller), worked on copies of `model` and, with copyTool, of `tool`. On
// success, or when the models have nothing in common, as Op_Boolean says. On failure the
// copies are deleted and `model` is listed in `results` as it came, with `tool` when
// copyTool; without copyTool the tool was worked on in place and is deleted.
Error MeshModels_Op_Boolean(MeshModel* model, MeshModel* tool, bool copyTool, BooleanOp op, double tolerance,
                            EntityList<MeshModel>* results, bool* changed);

} // namespace RQ

#endif
