// orentFaceDOFs: the interior DOFs of a shared face put into one element's orientation.
#include "Field/Field_CG_CellConstructor.h"

#include <algorithm>
#include <cstdlib>

#include "tools/VARNException.h"

namespace VARN
{

namespace
{
// Both lists must hold the face's n interior DOFs; shorter lists would be read beyond
// their ends.
void checkSizes(const std::vector<int>& a, const std::vector<int>& b, int n)
{
  VARN_ASSERT_MSG((int)a.size() == n && (int)b.size() == n, "localDOFs.size() = %d, nativeDOFs.size() = %d, n = %d",
                  (int)a.size(), (int)b.size(), n);
}

// Positions first .. first + n - 1 of both lists rotated left by r places.
void rotateBoth(std::vector<int>& a, std::vector<int>& b, int first, int n, int r)
{
  // A full turn of n places changes nothing, so r is reduced to keep the middle iterator inside
  // the rotated range.
  r %= n;
  std::rotate(a.begin() + first, a.begin() + first + r, a.begin() + first + n);
  std::rotate(b.begin() + first, b.begin() + first + r, b.begin() + first + n);
}

void swapBoth(std::vector<int>& a, std::vector<int>& b, int i, int j)
{
  std::swap(a[i], a[j]);
  std::swap(b[i], b[j]);
}
} // namespace

template<>
void
orentFaceDOFs<Triangle>(int order, BasisFunctionCategory category, int orientation, std::vector<int>& localDOFs,
                        std::vector<int>& nativeDOFs)
{
  // A triangle has (p - 1)(p - 2)/2 interior DOFs, at most one up to order 3, so the lists come
  // back unchanged and their sizes unchecked.
  if (category != BasisFunctionCategory_Lagrange || order <= 3)
    return;
  if (order > 4)
    VARN_DEVELOPER_EXCEPTION("Face map not correct for Triangle Lagrange P > 4, order = %d", order);
  checkSizes(localDOFs, nativeDOFs, 3);
  // The magnitude of orientation counts from 1 and sets the rotation; a negative sign adds a
  // mirroring that keeps the first entry. Rotation must come first: for orientation -2, {10, 11,
  // 12} becomes {11, 12, 10}, then {11, 10, 12}; swapping first would give {12, 11, 10}.
  rotateBoth(localDOFs, nativeDOFs, 0, 3, std::abs(orientation) - 1);
  if (orientation < 0)
    swapBoth(localDOFs, nativeDOFs, 1, 2);
}

template<>
void
orentFaceDOFs<Quad>(int order, BasisFunctionCategory category, int orientation, std::vector<int>& localDOFs,
                    std::vector<int>& nativeDOFs)
{
  if (category != BasisFunctionCategory_Lagrange || order <= 2)
    return;
  if (order > 4)
    VARN_DEVELOPER_EXCEPTION("Face map not correct for Quad Lagrange P > 4, order = %d", order);
  checkSizes(localDOFs, nativeDOFs, (order - 1)*(order - 1));
  const int r = std::abs(orientation) - 1;
  rotateBoth(localDOFs, nativeDOFs, 0, 4, r);
  if (orientation < 0)
    swapBoth(localDOFs, nativeDOFs, 1, 3);
  // Order 4 has nine DOFs: two rings of four, both turned by r, and position 8, which stays in
  // place.
  if (order == 4)
  {
    rotateBoth(localDOFs, nativeDOFs, 4, 4, r);
    if (orientation < 0)
    {
      // This ring is mirrored by a full reversal, not a swap: for orientation -2, {4, 5, 6, 7}
      // rotates to {5, 6, 7, 4} and reverses to {4, 7, 6, 5}.
      std::reverse(localDOFs.begin() + 4, localDOFs.begin() + 8);
      std::reverse(nativeDOFs.begin() + 4, nativeDOFs.begin() + 8);
    }
  }
}

template<>
void
orentFaceDOFs<Tet>(int order, BasisFunctionCategory category, int, std::vector<int>&, std::vector<int>&)
{
  // A tetrahedron has no interior DOF below order 4, so there is nothing to permute.
  if (category != BasisFunctionCategory_Lagrange || order <= 3)
    return;
  if (order == 4)
    VARN_DEVELOPER_EXCEPTION("implement");
  VARN_DEVELOPER_EXCEPTION("Face map not correct for Triangle Lagrange P > 4, order = %d", order);
}

} // namespace VARN
