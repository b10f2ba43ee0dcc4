// The bounding box operations, instantiated for the four physical dimensions.
#include "Field/Element/BoundingBox.h"

#include <cmath>
#include <limits>

namespace VARN
{

template<class PhysDim>
BoundingBox<PhysDim>::BoundingBox()
{
  // The lowest bound is the negated max() because min() of a floating-point type is its smallest
  // positive normal value.
  low_ = std::numeric_limits<Real>::max();
  high_ = -std::numeric_limits<Real>::max();
}

template<class PhysDim>
void
BoundingBox<PhysDim>::setBound(const VectorX& point)
{
  for (int i = 0; i < D; i++)
  {
    // Two independent tests, not an else-if: the first point added to an empty box must set both
    // corners.
    if (point[i] > high_[i]) high_[i] = point[i];
    if (point[i] < low_[i]) low_[i] = point[i];
  }
}

template<class PhysDim>
void
BoundingBox<PhysDim>::setBound(const BoundingBox& box)
{
  for (int i = 0; i < D; i++)
  {
    // Merging an empty box changes nothing, since its inverted corners pass neither test.
    if (box.high_[i] > high_[i]) high_[i] = box.high_[i];
    if (box.low_[i] < low_[i]) low_[i] = box.low_[i];
  }
}

template<class PhysDim>
Real
BoundingBox<PhysDim>::distance(const VectorX& point) const
{
  Real sum = 0;
  for (int i = 0; i < D; i++)
  {
    const Real below = low_[i] - point[i];
    const Real a = below > 0 ? below : 0;
    const Real above = point[i] - high_[i];
    // At most one side is positive unless the box is empty. With bounds 0 and 2, point 5 gives
    // below -5, a 0, above 3, d 3.
    const Real d = above > a ? above : a;
    sum += d*d;
  }
  return std::sqrt(sum);
}

template<class PhysDim>
bool
BoundingBox<PhysDim>::intersects(const BoundingBox& box) const
{
  for (int i = 0; i < D; i++)
    if (low_[i] > box.high_[i] || box.low_[i] > high_[i])
      return false;
  return true;
}

template<class PhysDim>
bool
BoundingBox<PhysDim>::contains(const VectorX& point) const
{
  // Negating the accepted range makes NaN fail; testing for outside would let it through.
  for (int i = 0; i < D; i++)
    if (!(point[i] <= high_[i] && point[i] >= low_[i]))
      return false;
  return true;
}

template class BoundingBox<PhysD1>;
template class BoundingBox<PhysD2>;
template class BoundingBox<PhysD3>;
template class BoundingBox<PhysD4>;

} // namespace VARN
