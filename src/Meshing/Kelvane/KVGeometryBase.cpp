// The geometry wrappers' base: an object wrapper that starts without an object.
#include "Meshing/Kelvane/KVGeometryBase.h"

namespace VARN
{
namespace Kelvane
{

KVGeometryBase::KVGeometryBase(const KVContext& context) : KVObject(context) {}

KVGeometryBase::~KVGeometryBase() = default;

} // namespace Kelvane
} // namespace VARN
