// BCNDConvertSpace<PhysD3, BC>: the form in which the framework creates, stores and
// dispatches a boundary condition in three dimensions: the condition plus the steady
// time of its PDE adapter.
//
// Contract: derives publicly from BC and builds it from the PDE adapter and the
// condition's sub-dictionary (read, not changed). Construction raises AssertionException
// "pde.temporal() == temporal()" when the PDE adapter is not steady, and whatever the
// condition's own constructor raises. derivedTypeID() names the adapter's run-time type,
// so cast<BC>() to the bare condition class fails on an adapter. The point operations
// taking vectors pass the adapter's time to the condition.
#ifndef VARN_PDE_NDCONVERT_BCNDCONVERTSPACE3D_H
#define VARN_PDE_NDCONVERT_BCNDCONVERTSPACE3D_H

#include <typeinfo>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Python/PyDict.h"
#include "Topology/Dimension.h"
#include "pde/NDConvert/PDENDConvertSpace3D.h"
#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{

template <class PhysDim, class BC>
class BCNDConvertSpace;

template <class BC>
class BCNDConvertSpace<PhysD3, BC> : public BC
{
public:
  typedef BC BCBaseType;
  typedef typename BC::PDE PDE;
  typedef PDENDConvertSpace<PhysD3, PDE> PDENDClass;
  typedef DLA::VectorS<3, Real> VectorX;

  BCNDConvertSpace(const PDENDClass& pde, const PyDict& d) : BC(pde, d), time_(0), timeRef_(time_)
  {
    VARN_ASSERT(pde.temporal() == temporal());
  }

  BCNDConvertSpace(const BCNDConvertSpace&) = delete;
  BCNDConvertSpace& operator=(const BCNDConvertSpace&) = delete;

  const std::type_info& derivedTypeID() const override { return typeid(*this); }

  bool temporal() const { return &timeRef_ != &time_; }
  const Real& time() const { return timeRef_; }

  using BC::data;

  // The datum at the point X for the unit normal N, at the adapter's time.
  template <class Tg>
  void data(const VectorX& X, const VectorX& N, Tg& bcdata) const
  {
    BC::data(X[0], X[1], X[2], timeRef_, N[0], N[1], N[2], bcdata);
  }

private:
  Real time_;
  const Real& timeRef_;
};

} // namespace VARN

#endif // VARN_PDE_NDCONVERT_BCNDCONVERTSPACE3D_H
