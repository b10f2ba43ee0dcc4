// The empty bases through which the group drivers take their group functors:
// GroupIntegralCellType<Derived> for the cell-group driver (IntegrateCellGroups.h) and
// GroupIntegralBoundaryTraceType<Derived> for the boundary-trace driver
// (IntegrateBoundaryTraceGroups.h). A functor derives from the base of its kind with its
// own class as Derived; the driver reaches it again with cast(). They hold nothing.
#ifndef VARN_DISCRETIZATION_GROUPINTEGRAL_TYPE_H
#define VARN_DISCRETIZATION_GROUPINTEGRAL_TYPE_H

namespace VARN
{

template <class Derived>
class GroupIntegralCellType
{
public:
  Derived& cast() { return static_cast<Derived&>(*this); }
  const Derived& cast() const { return static_cast<const Derived&>(*this); }
};

template <class Derived>
class GroupIntegralBoundaryTraceType
{
public:
  Derived& cast() { return static_cast<Derived&>(*this); }
  const Derived& cast() const { return static_cast<const Derived&>(*this); }
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_GROUPINTEGRAL_TYPE_H
