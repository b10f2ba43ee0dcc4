// The Booleans of bodies and models, and the body imprinted with an intersection.
#include "Meshing/Kelvane/KVIntersection.h"

namespace VARN
{
namespace Kelvane
{

namespace
{
KVModel<3> boolean(kvo source, kvo tool, int operation)
{
  kvo model = nullptr;
  const int status = KV_solidBoolean(source, tool, operation, &model);
  checkStatus(status);
  return KVModel<3>(model);
}
} // namespace

KVModel<3> subtract(const KVBody<3>& body, const KVBody<3>& tool)
{
  return boolean(body.obj(), tool.obj(), KV_SUBTRACTION);
}

KVModel<3> intersect(const KVModel<3>& model, const KVBody<3>& tool)
{
  return boolean(model.obj(), tool.obj(), KV_INTERSECTION);
}

KVBody<3>::KVBody(const KVIntersection<3>& intersection) : KVBodyBase<3>(intersection.context())
{
  const int status = KV_imprintBody(intersection.source(), intersection.nEdge(), intersection.pairs(), &obj_);
  checkStatus(status);
}

} // namespace Kelvane
} // namespace VARN
