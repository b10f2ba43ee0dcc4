// Kelvane::KVCircle<Dim>: a new kernel circle, the curve that closed edges are made on.
// A 2-D circle lies in z = 0 with the global x and y axes as its own (so that it starts,
// at its range's first parameter, at the centre plus the radius along x, where a closed
// 2-D edge puts its node); a 3-D circle takes its centre, x and y axes and radius.
//
// Contract: the curve stays in the context when the wrapper ends; a negative status
// raises KelvaneException.
#ifndef VARN_MESHING_KELVANE_KVCIRCLE_H
#define VARN_MESHING_KELVANE_KVCIRCLE_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Meshing/Kelvane/KVGeometryBase.h"
#include "tools/Real.h"

namespace VARN
{
namespace Kelvane
{

template<int Dim>
class KVCircle : public KVGeometryBase
{
public:
  typedef DLA::VectorS<Dim, double> CartCoord;

  // Dim = 2 only.
  KVCircle(const KVContext& context, const CartCoord& centre, Real radius);
  // Dim = 3 only.
  KVCircle(const KVContext& context, const CartCoord& centre, const CartCoord& xaxis,
           const CartCoord& yaxis, Real radius);

private:
  void make(const double (&record)[10]);
};

template<> KVCircle<2>::KVCircle(const KVContext& context, const CartCoord& centre, Real radius);
template<> KVCircle<3>::KVCircle(const KVContext& context, const CartCoord& centre,
                                 const CartCoord& xaxis, const CartCoord& yaxis, Real radius);

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVCIRCLE_H
