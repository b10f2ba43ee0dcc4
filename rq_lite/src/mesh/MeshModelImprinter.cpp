// The mesh model imprinter's entry points and the life of one imprint: the imprinter's
// construction, the box test, the expansion of compressed models, vertex pairing, edge
// imprinting and face pairing, and the union of the three pairing maps into the caller's.
#include "rq/mesh/MeshModelImprinter.h"

#include "rq/base/IntervalVector3D.h"
#include "rq/mesh/MeshModel.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Whether the target's box grown by the tolerance misses the tool's box on some axis.
bool Boxes_Apart(MeshModel const* target, MeshModel const* tool, double tolerance)
{
  IntervalVector3D targetBox;
  IntervalVector3D toolBox;
  if (target->Inquire_ExtentBox(targetBox) != Error::No_errors || tool->Inquire_ExtentBox(toolBox) != Error::No_errors)
    return false;
  for (int axis = 0; axis < 3; axis++)
  {
    if (targetBox[axis].Max() + tolerance < toolBox[axis].Min() ||
        targetBox[axis].Min() - tolerance > toolBox[axis].Max())
      return true;
  }
  return false;
}

// A model holding compressed sheets or strings is expanded; false when that fails.
bool Expand_IfCompressed(MeshModel* model)
{
  if (!model->Inquire_Compressed(false, true))
    return true;
  return model->Expand() == Error::No_errors;
}

// Adds the pairs of `from` to `into` in the order in which `from` was given them (the
// order of association of its old entities), so that the order in which `into` lists its
// entities, and which of several entities paired with one partner comes first, follow the
// imprint's work rather than where the entities lie in memory.
void Pairs_Append_InRecordedOrder(EntityMapper& into, EntityMapper const& from)
{
  EntityList<Entity> olds;
  from.Inquire_Entities(true, &olds);
  for (int i = 0; i < olds.Size(); i++)
  {
    unsigned long const uid = UIDMapper::Entity_UID(olds[i]);
    Array<unsigned long> partners;
    from.Map_UID(uid, &partners);
    for (int k = 0; k < partners.Size(); k++)
      into.Add_Mapping(uid, partners[k], false);
  }
}

} // namespace

MeshModelImprinter::MeshModelImprinter()
  : vertexPairs(false, false), edgePairs(false, false), facePairs(false, false), pendingSurfaceVertices(false, false),
    targetEdgeTree(true, false), toolEdgeTree(true, false)
{
}

MeshModelImprinter::~MeshModelImprinter()
{
  delete faceTree;
  // Surface geometry of singular loops that no step took over (a pass or the face
  // imprinting failed before the edge imprinting let it go) belongs to nobody else.
  EntityList<Entity> pending;
  pendingSurfaceVertices.Inquire_Entities(false, &pending);
  pendingSurfaceVertices.Clear();
  if (!pending.IsEmpty())
    Entity::Delete_Multiple(&pending);
}

bool MeshModelImprinter::Model_Imprint_Models(MeshModel* target, EntityList<MeshModel> const* tools, double tolerance,
                                              bool imprintTool, EntityMapper** pairs)
{
  *pairs = nullptr;
  int const count = tools ? tools->Size() : 0;
  if (count == 1)
    return Faces_Imprint_Faces(target, (*tools)[0], tolerance, imprintTool, pairs);
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  MeshModelImprinter::Model_Imprint_Models:  Cannot currently handle %d tool MeshModels!\n", count));
  return false;
}

bool MeshModelImprinter::Faces_Imprint_Faces(MeshModel* target, MeshModel* tool, double tolerance, bool imprintTool,
                                             EntityMapper** pairs)
{
  *pairs = nullptr;
  if (Boxes_Apart(target, tool, tolerance))
    return true;
  if (!Expand_IfCompressed(target) || !Expand_IfCompressed(tool))
    return false;
  *pairs = new EntityMapper(false, false);

  MeshModelImprinter imprinter;
  imprinter.targetModel = target;
  imprinter.toolModel = tool;
  imprinter.tolerance = tolerance;
  imprinter.imprintTool = imprintTool;

  bool const vertices = imprinter.ImprintAndPairVertices();
  Array<unsigned long> paired;
  imprinter.vertexPairs.Inquire_UIDs(&paired);
  if (paired.IsEmpty())
    return vertices;
  bool const edges = vertices && imprinter.ImprintAndPairEdges();
  imprinter.PairFaces();
  Pairs_Append_InRecordedOrder(**pairs, imprinter.vertexPairs);
  Pairs_Append_InRecordedOrder(**pairs, imprinter.edgePairs);
  Pairs_Append_InRecordedOrder(**pairs, imprinter.facePairs);
  return vertices && edges;
}

} // namespace RQ
