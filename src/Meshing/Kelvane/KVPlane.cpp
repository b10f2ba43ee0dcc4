// Making kernel planes: the plane record is the origin, then the two in-plane axes.
#include "Meshing/Kelvane/KVPlane.h"

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

// The reference to an array of nine turns a record of any other length into a compile error. The
// kernel writes the new plane into obj_, and a negative status leaves the calling constructor as
// an exception.
template<int Dim>
void KVPlane<Dim>::make(const double (&record)[9])
{
  const int status = KV_makeGeometry(context_, KV_SURFACE, KV_PLANE, nullptr, nullptr, record, &obj_);
  checkStatus(status);
}

template<>
KVPlane<2>::KVPlane(const KVContext& context) : KVGeometryBase(context)
{
  const double record[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  make(record);
}

template<>
KVPlane<3>::KVPlane(const KVContext& context, const DLA::VectorS<3, double>& origin,
                    const DLA::VectorS<3, double>& axis1, const DLA::VectorS<3, double>& axis2)
  : KVGeometryBase(context)
{
  const double record[9] = {origin[0], origin[1], origin[2], axis1[0], axis1[1], axis1[2],
                            axis2[0], axis2[1], axis2[2]};
  make(record);
}

// make is defined only in this file, so these instantiations supply it to other units.
template class KVPlane<2>;
template class KVPlane<3>;

} // namespace Kelvane
} // namespace VARN
