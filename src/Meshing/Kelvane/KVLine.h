// Kelvane::KVLine<Dim>: a new straight kernel curve, from a point and a direction or
// through two nodes (Dim = 2 lives in z = 0).
//
// Contract: the curve stays in the context when the wrapper ends; a negative status
// raises KelvaneException.
#ifndef VARN_MESHING_KELVANE_KVLINE_H
#define VARN_MESHING_KELVANE_KVLINE_H

#include "Meshing/Kelvane/KVGeometryBase.h"
#include "Meshing/Kelvane/KVNode.h"

namespace VARN
{
namespace Kelvane
{

template<int Dim>
class KVLine : public KVGeometryBase
{
public:
  typedef DLA::VectorS<Dim, double> CartCoord;

  // The line X0 + t dX.
  KVLine(KVContext& context, const CartCoord& X0, const CartCoord& dX);
  // The line from a (t = 0) to b (t = 1), in the context of a.
  KVLine(const KVNode<Dim>& a, const KVNode<Dim>& b);

private:
  void make(const CartCoord& X0, const CartCoord& dX);
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVLINE_H
