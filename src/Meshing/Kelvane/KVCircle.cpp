// Making kernel circles: the record is the centre, x axis, y axis and radius.
#include "Meshing/Kelvane/KVCircle.h"

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

// Both constructors finish here: the kernel writes the new handle into obj_, which the base
// constructor left without an object.
template<int Dim>
void KVCircle<Dim>::make(const double (&record)[10])
{
  const int status = KV_makeGeometry(context_, KV_CURVE, KV_CIRCLE, nullptr, nullptr, record, &obj_);
  checkStatus(status);
}

template<>
KVCircle<2>::KVCircle(const KVContext& context, const CartCoord& centre, Real radius)
  : KVGeometryBase(context)
{
  // The 2-D centre gets z = 0 and fixed unit axes: centre (2, 1) with radius 3 gives {2, 1, 0, 1,
  // 0, 0, 0, 1, 0, 3}.
  const double record[10] = {centre[0], centre[1], 0, 1, 0, 0, 0, 1, 0, radius};
  make(record);
}

template<>
KVCircle<3>::KVCircle(const KVContext& context, const CartCoord& centre, const CartCoord& xaxis,
                      const CartCoord& yaxis, Real radius)
  : KVGeometryBase(context)
{
  const double record[10] = {centre[0], centre[1], centre[2], xaxis[0], xaxis[1], xaxis[2],
                             yaxis[0], yaxis[1], yaxis[2], radius};
  make(record);
}

template class KVCircle<2>;
template class KVCircle<3>;

} // namespace Kelvane
} // namespace VARN
