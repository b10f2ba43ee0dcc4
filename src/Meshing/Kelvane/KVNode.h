// Kelvane::KVNode<Dim>: a kernel node and its coordinates (Dim = 2 lives in z = 0).
//
// Contract: borrows its context, never deletes its node. The coordinates are read once,
// when the wrapper is made; writing them changes only the wrapper's copy. A negative
// status raises KelvaneException; wrapping another class fails "oclass == 20".
#ifndef VARN_MESHING_KELVANE_KVNODE_H
#define VARN_MESHING_KELVANE_KVNODE_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Meshing/Kelvane/KVTopologyBase.h"

namespace VARN
{
namespace Kelvane
{

template<int Dim>
class KVNode : public KVTopologyBase
{
public:
  typedef DLA::VectorS<Dim, double> CartCoord;

  // A new kernel node at X.
  KVNode(const KVContext& context, const CartCoord& X);
  // Wraps an existing kernel node.
  explicit KVNode(const KVObject& object);
  KVNode(const KVNode& other) = default;
  KVNode& operator=(const KVNode& other)
  {
    KVTopologyBase::operator=(other);
    coord_ = other.coord_;
    return *this;
  }

  operator CartCoord&() { return coord_; }
  operator const CartCoord&() const { return coord_; }
  // No range check: i in 0 .. Dim-1.
  Real& operator[](int i) { return coord_[i]; }
  const Real& operator[](int i) const { return coord_[i]; }

protected:
  CartCoord coord_;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVNODE_H
