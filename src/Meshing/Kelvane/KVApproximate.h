// Kelvane::KVApproximate<Dim>: a kernel B-spline curve fitted through points (from a list
// or a point file), its evaluation on [0, 1] and its inverse.
//
// Contract: the curve stays in the context when the wrapper ends; a negative status
// raises KelvaneException; evaluation outside [0, 1] (or at NaN) fails
// "t >= 0 && t <= 1". The point file is read without checks (a missing file gives no
// points, a missing value 0): the kernel's status decides; a negative count fails the
// allocation of the points with std::bad_alloc.
#ifndef VARN_MESHING_KELVANE_KVAPPROXIMATE_H
#define VARN_MESHING_KELVANE_KVAPPROXIMATE_H

#include <string>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Meshing/Kelvane/KVGeometryBase.h"
#include "tools/Real.h"

namespace VARN
{
namespace Kelvane
{

template<int Dim>
class KVApproximate : public KVGeometryBase
{
public:
  typedef DLA::VectorS<Dim, double> CartCoord;
  // The kernel's end conditions: free ends, or end slopes from the first and last points.
  enum endConditions { FreeEnds = 0, EndSlopes = 1 };

  // flag set: a closed curve.
  KVApproximate(const KVContext& context, endConditions ends, double tol,
                const std::string& filename, bool flag);
  KVApproximate(const KVContext& context, endConditions ends, double tol,
                const std::vector<CartCoord>& points, bool flag);

  // The point at t in [0, 1].
  CartCoord operator()(double t) const;
  // The parameter of the curve point closest to X.
  Real operator()(const CartCoord& X) const;

private:
  void fit(endConditions ends, double tol, int n, const double* points, bool flag);
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVAPPROXIMATE_H
