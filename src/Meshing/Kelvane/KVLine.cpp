// Making straight kernel curves: the line record is the point, then the direction.
#include "Meshing/Kelvane/KVLine.h"

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

template<int Dim>
KVLine<Dim>::KVLine(KVContext& context, const CartCoord& X0, const CartCoord& dX)
  : KVGeometryBase(context)
{
  make(X0, dX);
}

// Borrows the context of a. With a = (1, 2) and b = (4, 6), dX becomes (3, 4), so t = 0 gives a
// and t = 1 gives b.
template<int Dim>
KVLine<Dim>::KVLine(const KVNode<Dim>& a, const KVNode<Dim>& b) : KVGeometryBase(static_cast<const KVContext&>(a))
{
  const CartCoord& A = a;
  const CartCoord& B = b;
  CartCoord dX;
  for (int i = 0; i < Dim; ++i)
    dX[i] = B[i] - A[i];
  make(A, dX);
}

// The record has three slots for the point and three for the direction whatever Dim is. For Dim =
// 2, slots 2 and 5 keep their zeros, so (1, 2) with (3, 4) is stored as 1, 2, 0, 3, 4, 0.
template<int Dim>
void KVLine<Dim>::make(const CartCoord& X0, const CartCoord& dX)
{
  double record[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < Dim; ++i)
  {
    record[i] = X0[i];
    record[3 + i] = dX[i];
  }
  const int status = KV_makeGeometry(context_, KV_CURVE, KV_LINE, nullptr, nullptr, record, &obj_);
  checkStatus(status);
}

template class KVLine<2>;
template class KVLine<3>;

} // namespace Kelvane
} // namespace VARN
