// PDENDConvertSpace<PhysD3, PDE>: the form in which the framework holds a PDE in three
// dimensions: the PDE itself plus the steady time that every adapter carries.
//
// Contract: derives publicly from the PDE and forwards its constructor arguments. The
// adapter's time is 0 and its time reference is bound to it at construction; temporal()
// tells whether the reference is bound to a time other than the adapter's own, which
// nothing here does, so every adapter is steady. A copy binds its reference to its own
// time. Holders keep a const reference to the adapter; it must outlive them.
#ifndef VARN_PDE_NDCONVERT_PDENDCONVERTSPACE3D_H
#define VARN_PDE_NDCONVERT_PDENDCONVERTSPACE3D_H

#include <type_traits>
#include <utility>

#include "Topology/Dimension.h"
#include "tools/Real.h"

namespace VARN
{

template <class PhysDim, class PDE>
class PDENDConvertSpace;

template <class PDE>
class PDENDConvertSpace<PhysD3, PDE> : public PDE
{
  // Whether a single constructor argument is another adapter (then the copy applies).
  template <class... Args> struct isSelf : std::false_type {};
  template <class A> struct isSelf<A> : std::is_same<typename std::decay<A>::type, PDENDConvertSpace> {};

public:
  typedef PDE PDEBase;

  template <class... Args, class = typename std::enable_if<!isSelf<Args...>::value>::type>
  explicit PDENDConvertSpace(Args&&... args) : PDE(std::forward<Args>(args)...), time_(0), timeRef_(time_) {}

  PDENDConvertSpace(const PDENDConvertSpace& other) : PDE(other), time_(other.time_), timeRef_(time_) {}
  PDENDConvertSpace& operator=(const PDENDConvertSpace&) = delete;

  bool temporal() const { return &timeRef_ != &time_; }
  const Real& time() const { return timeRef_; }

private:
  Real time_;
  const Real& timeRef_;
};

} // namespace VARN

#endif // VARN_PDE_NDCONVERT_PDENDCONVERTSPACE3D_H
