// The topology queries through the kernel.
#include "Meshing/Kelvane/KVTopologyBase.h"

#include <algorithm>

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

double KVTopologyBase::getTolerance() const
{
  double tol = 0;
  const int status = KV_getTolerance(obj_, &tol);
  checkStatus(status);
  return tol;
}

std::vector<double> KVTopologyBase::getBoundingBox() const
{
  // The vector needs its six elements before the call, because the kernel writes through the raw
  // pointer and cannot grow it.
  std::vector<double> box(6, 0.0);
  const int status = KV_getBoundingBox(obj_, box.data());
  checkStatus(status);
  return box;
}

Real KVTopologyBase::getSize() const
{
  const std::vector<double> box = getBoundingBox();
  const Real dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
  // A box from (0, 0, 0) to (2, 5, 1) has extents 2, 5 and 1, so the size is 5.
  return std::max(dz, std::max(dy, dx));
}

bool KVTopologyBase::isTopoType(int type) const
{
  int oclass = 0, mtype = 0;
  kvo top = nullptr, prev = nullptr, next = nullptr;
  const int status = KV_getInfo(obj_, &oclass, &mtype, &top, &prev, &next);
  checkStatus(status);
  // Only the member type decides; the class and the linked objects are fetched because the call
  // returns them together.
  return mtype == type;
}

std::vector<double> KVTopologyBase::getCG() const
{
  double props[14] = {};
  const int status = KV_getMassProperties(obj_, props);
  checkStatus(status);
  // The centre sits in elements 2 to 4; the other properties are dropped.
  return {props[2], props[3], props[4]};
}

} // namespace Kelvane
} // namespace VARN
