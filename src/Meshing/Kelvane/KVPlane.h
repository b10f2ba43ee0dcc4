// Kelvane::KVPlane<Dim>: a new kernel plane: for Dim = 2 always the plane z = 0 with the
// x and y axes; for Dim = 3 from an origin and two in-plane axes, passed unchanged.
//
// Contract: the plane stays in the context when the wrapper ends; a negative status
// raises KelvaneException; assignment needs one context ("context_ == copy.context_").
#ifndef VARN_MESHING_KELVANE_KVPLANE_H
#define VARN_MESHING_KELVANE_KVPLANE_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Meshing/Kelvane/KVGeometryBase.h"

namespace VARN
{
namespace Kelvane
{

template<int Dim>
class KVPlane : public KVGeometryBase
{
public:
  // Dim = 2 only.
  explicit KVPlane(const KVContext& context);
  // Dim = 3 only.
  KVPlane(const KVContext& context, const DLA::VectorS<3, double>& origin,
          const DLA::VectorS<3, double>& axis1, const DLA::VectorS<3, double>& axis2);
  KVPlane(const KVPlane& other) = default;
  KVPlane& operator=(const KVPlane& copy)
  {
    KVGeometryBase::operator=(copy);
    return *this;
  }

private:
  void make(const double (&record)[9]);
};

template<> KVPlane<2>::KVPlane(const KVContext& context);
template<> KVPlane<3>::KVPlane(const KVContext& context, const DLA::VectorS<3, double>& origin,
                               const DLA::VectorS<3, double>& axis1, const DLA::VectorS<3, double>& axis2);

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVPLANE_H
