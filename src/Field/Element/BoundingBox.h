// BoundingBox<PhysDim>: an axis-aligned box in one to four physical dimensions, grown
// point by point (or box by box) from the empty box.
//
// Contract: a plain value; no operation fails, throws, allocates or validates its input.
// The empty box has its low corner at +DBL_MAX and its high corner at -DBL_MAX in every
// coordinate, so the first point added becomes both corners; it contains no point,
// intersects no box and lies at infinite distance from every point. Every comparison is
// a plain floating-point one, so a NaN coordinate of a point added changes no bound of
// that coordinate, a NaN point is contained by no box, and a NaN bound rejects no
// intersection. Boundaries count as inside: touching boxes intersect.
#ifndef VARN_FIELD_ELEMENT_BOUNDINGBOX_H
#define VARN_FIELD_ELEMENT_BOUNDINGBOX_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Topology/Dimension.h"
#include "tools/Real.h"

namespace VARN
{

template<class PhysDim>
class BoundingBox
{
public:
  static const int D = PhysDim::D;
  typedef DLA::VectorS<D, Real> VectorX;

  BoundingBox();
  BoundingBox(const BoundingBox&) = default;
  BoundingBox& operator=(const BoundingBox&) = default;

  // Grows the box to hold the point, or the other box.
  void setBound(const VectorX& point);
  void setBound(const BoundingBox& box);

  const VectorX& low() const { return low_; }
  const VectorX& high() const { return high_; }

  // Euclidean distance from the point to the box; 0 inside.
  Real distance(const VectorX& point) const;
  bool intersects(const BoundingBox& box) const;
  bool contains(const VectorX& point) const;

private:
  VectorX low_;
  VectorX high_;
};

extern template class BoundingBox<PhysD1>;
extern template class BoundingBox<PhysD2>;
extern template class BoundingBox<PhysD3>;
extern template class BoundingBox<PhysD4>;

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_BOUNDINGBOX_H
