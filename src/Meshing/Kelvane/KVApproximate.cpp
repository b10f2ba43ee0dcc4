// Fitting kernel curves through points, and their evaluation.
#include "Meshing/Kelvane/KVApproximate.h"

#include <fstream>
#include <memory>

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

namespace
{
// n points of three zeroed reals; a negative n fails the allocation.
std::unique_ptr<double[]> pointArray(int n)
{
  // The cast precedes the product so that it is formed in std::size_t and a large n cannot
  // overflow int.
  return std::make_unique<double[]>(static_cast<std::size_t>(n) * 3);
}
} // namespace

template<int Dim>
KVApproximate<Dim>::KVApproximate(const KVContext& context, endConditions ends, double tol,
                                  const std::string& filename, bool flag)
  : KVGeometryBase(context)
{
  std::ifstream file(filename);
  int n = 0;
  // A failed read leaves n at 0, so the loop is skipped and the kernel is handed an empty list.
  file >> n;
  std::unique_ptr<double[]> points = pointArray(n);
  for (int i = 0; i < n; ++i)
    for (int d = 0; d < Dim; ++d)
    {
      // Starting from 0 for each value keeps a failed read from repeating the previous coordinate.
      double x = 0;
      file >> x;
      // The stride is 3 for either Dim: in 2D, point 4 fills slots 12 and 13 and slot 14 keeps its
      // zero z.
      points[3*i + d] = x;
    }
  fit(ends, tol, n, points.get(), flag);
}

template<int Dim>
KVApproximate<Dim>::KVApproximate(const KVContext& context, endConditions ends, double tol,
                                  const std::vector<CartCoord>& list, bool flag)
  : KVGeometryBase(context)
{
  const int n = static_cast<int>(list.size());
  std::unique_ptr<double[]> points = pointArray(n);
  for (int i = 0; i < n; ++i)
    for (int d = 0; d < Dim; ++d)
      points[3*i + d] = list[i][d];
  fit(ends, tol, n, points.get(), flag);
}

template<int Dim>
void KVApproximate<Dim>::fit(endConditions ends, double tol, int n, const double* points, bool flag)
{
  // The point count and the closed-curve flag travel together in one array.
  const int sizes[2] = {n, flag ? 1 : 0};
  const int status = KV_approximate(context_, static_cast<int>(ends), tol, sizes, points, &obj_);
  checkStatus(status);
}

template<int Dim>
typename KVApproximate<Dim>::CartCoord KVApproximate<Dim>::operator()(double t) const
{
  VARN_ASSERT(t >= 0 && t <= 1);
  // The kernel may write more than the position, so there is room for nine reals; only the first
  // Dim are used.
  double result[9] = {};
  const int status = KV_evaluate(obj_, &t, result);
  checkStatus(status);
  CartCoord X;
  for (int d = 0; d < Dim; ++d)
    X[d] = result[d];
  return X;
}

template<int Dim>
Real KVApproximate<Dim>::operator()(const CartCoord& X) const
{
  double pos[3] = {0, 0, 0};
  for (int d = 0; d < Dim; ++d)
    pos[d] = X[d];
  double t = 0;
  // The call also reports the closest point itself, which is dropped here.
  double closest[3] = {};
  const int status = KV_invEvaluate(obj_, pos, &t, closest);
  checkStatus(status);
  return t;
}

// The member bodies are visible only in this source file, so other dimensions would fail to link.
template class KVApproximate<2>;
template class KVApproximate<3>;

} // namespace Kelvane
} // namespace VARN
