// OutputNDConvertSpace<PhysD3, Output>: the form in which the integration framework sees
// an output in three dimensions: the output, the steady time of its PDE adapter, and
// the point evaluation on vectors.
//
// Contract: derives publicly from Output and forwards its constructor arguments.
// derivedTypeID() names the adapter's run-time type, so cast<Output>() to the bare
// output class fails on an adapter. operator() passes the components of the point X,
// the unit normal N and the gradient to the output's component-wise evaluation and
// overwrites J.
#ifndef VARN_PDE_NDCONVERT_OUTPUTNDCONVERTSPACE3D_H
#define VARN_PDE_NDCONVERT_OUTPUTNDCONVERTSPACE3D_H

#include <type_traits>
#include <typeinfo>
#include <utility>

#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Topology/Dimension.h"
#include "tools/Real.h"

namespace VARN
{

template <class PhysDim, class Output>
class OutputNDConvertSpace;

template <class Output>
class OutputNDConvertSpace<PhysD3, Output> : public Output
{
  template <class... Args> struct isSelf : std::false_type {};
  template <class A> struct isSelf<A> : std::is_same<typename std::decay<A>::type, OutputNDConvertSpace> {};

public:
  typedef Output OutputBaseType;
  typedef DLA::VectorS<3, Real> VectorX;

  template <class... Args, class = typename std::enable_if<!isSelf<Args...>::value>::type>
  explicit OutputNDConvertSpace(Args&&... args) : Output(std::forward<Args>(args)...), time_(0), timeRef_(time_) {}

  OutputNDConvertSpace(const OutputNDConvertSpace&) = delete;
  OutputNDConvertSpace& operator=(const OutputNDConvertSpace&) = delete;

  const std::type_info& derivedTypeID() const override { return typeid(*this); }

  bool temporal() const { return &timeRef_ != &time_; }
  const Real& time() const { return timeRef_; }

  // The output's density at the point X with unit normal N, potential q and gradient.
  template <class Tq, class Tj>
  void operator()(const VectorX& X, const VectorX& N, const Tq& q, const DLA::VectorS<3, Tq>& gradq, Tj& J) const
  {
    Output::operator()(X[0], X[1], X[2], timeRef_, N[0], N[1], N[2], q, gradq[0], gradq[1], gradq[2], J);
  }

private:
  Real time_;
  const Real& timeRef_;
};

} // namespace VARN

#endif // VARN_PDE_NDCONVERT_OUTPUTNDCONVERTSPACE3D_H
