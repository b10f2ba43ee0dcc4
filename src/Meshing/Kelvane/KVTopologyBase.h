// Kelvane::KVTopologyBase: the queries every kernel topology entity answers: tolerance,
// bounding box and size, centre of gravity, member type.
//
// Contract: as KVObject: borrows its context, never deletes its entity; every query asks
// the kernel again (nothing cached); a negative status raises KelvaneException.
#ifndef VARN_MESHING_KELVANE_KVTOPOLOGYBASE_H
#define VARN_MESHING_KELVANE_KVTOPOLOGYBASE_H

#include <vector>

#include "Meshing/Kelvane/KVObject.h"
#include "tools/Real.h"

namespace VARN
{
namespace Kelvane
{

class KVTopologyBase : public KVObject
{
public:
  explicit KVTopologyBase(const KVContext& context) : KVObject(context) {}
  explicit KVTopologyBase(const KVObject& object) : KVObject(object) {}
  KVTopologyBase(const KVTopologyBase& other) = default;
  ~KVTopologyBase() = default;
  KVTopologyBase& operator=(const KVTopologyBase& copy)
  {
    KVObject::operator=(copy);
    return *this;
  }

  double getTolerance() const;
  // The largest extent of the bounding box.
  Real getSize() const;
  // True when the kernel member type (a body's body type) equals type.
  bool isTopoType(int type) const;
  // xmin, ymin, zmin, xmax, ymax, zmax.
  std::vector<double> getBoundingBox() const;
  // Centre of gravity x, y, z.
  std::vector<double> getCG() const;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVTOPOLOGYBASE_H
