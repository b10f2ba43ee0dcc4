// Kelvane::KVGeometryBase: the common base of the wrappers that make kernel geometry
// (lines, planes, circles, fitted curves).
//
// Contract: as KVObject: the geometry stays in the kernel context when the wrapper ends.
#ifndef VARN_MESHING_KELVANE_KVGEOMETRYBASE_H
#define VARN_MESHING_KELVANE_KVGEOMETRYBASE_H

#include "Meshing/Kelvane/KVObject.h"

namespace VARN
{
namespace Kelvane
{

class KVGeometryBase : public KVObject
{
public:
  explicit KVGeometryBase(const KVContext& context);
  explicit KVGeometryBase(const KVObject& object) : KVObject(object) {}
  KVGeometryBase(const KVGeometryBase& other) = default;
  ~KVGeometryBase();
  KVGeometryBase& operator=(const KVGeometryBase& copy)
  {
    KVObject::operator=(copy);
    return *this;
  }
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVGEOMETRYBASE_H
