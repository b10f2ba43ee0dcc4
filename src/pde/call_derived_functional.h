// call_derived_functional<NDOutputVector>: evaluates an output held as OutputBase at one
// surface point, after finding its concrete class among a closed list of outputs.
//
// Contract: the outputs of NDOutputVector (a Boost.MPL sequence) are tried in list
// order; the first whose identity equals output.derivedTypeID() is cast to and called:
// J = its density at the point X with unit normal N, potential q and gradient gradq. An
// output of no listed class raises DeveloperException "\nCould not find derived
// type:\n\n<class>\n\nin the sequence:\n\n<list>" with both names demangled, and J is
// left as it was.
#ifndef VARN_PDE_CALL_DERIVED_FUNCTIONAL_H
#define VARN_PDE_CALL_DERIVED_FUNCTIONAL_H

#include <typeinfo>

#include <boost/mpl/begin_end.hpp>
#include <boost/mpl/deref.hpp>
#include <boost/mpl/next.hpp>

#include "pde/OutputCategory.h"
#include "tools/VARNException.h"
#include "tools/call_with_derived.h"

namespace VARN
{

namespace call_derived_functional_detail
{

template <class Iter, class End>
struct Finder
{
  template <class ParamT, class VectorX, class ArrayQ, class VectorArrayQ, class ArrayJ>
  static bool call(const std::type_info& id, const OutputBase& output, const ParamT& X, const VectorX& N,
                   const ArrayQ& q, const VectorArrayQ& gradq, ArrayJ& J)
  {
    typedef typename boost::mpl::deref<Iter>::type Output;
    if (id == typeid(Output))
    {
      output.cast<Output>()(X, N, q, gradq, J);
      return true;
    }
    return Finder<typename boost::mpl::next<Iter>::type, End>::call(id, output, X, N, q, gradq, J);
  }
};

template <class End>
struct Finder<End, End>
{
  template <class ParamT, class VectorX, class ArrayQ, class VectorArrayQ, class ArrayJ>
  static bool call(const std::type_info&, const OutputBase&, const ParamT&, const VectorX&, const ArrayQ&,
                   const VectorArrayQ&, ArrayJ&)
  {
    return false;
  }
};

} // namespace call_derived_functional_detail

template <class NDOutputVector, class ParamT, class VectorX, class ArrayQ, class VectorArrayQ, class ArrayJ>
void call_derived_functional(const OutputBase& output, const ParamT& X, const VectorX& N, const ArrayQ& q,
                             const VectorArrayQ& gradq, ArrayJ& J)
{
  typedef call_derived_functional_detail::Finder<typename boost::mpl::begin<NDOutputVector>::type,
                                                 typename boost::mpl::end<NDOutputVector>::type> Finder;
  const std::type_info& id = output.derivedTypeID();
  if (Finder::call(id, output, X, N, q, gradq, J))
    return;
  VARN_DEVELOPER_EXCEPTION("\nCould not find derived type:\n\n%s\n\nin the sequence:\n\n%s",
                           call_with_derived_detail::typeName(id).c_str(),
                           call_with_derived_detail::typeName(typeid(NDOutputVector)).c_str());
}

} // namespace VARN

#endif // VARN_PDE_CALL_DERIVED_FUNCTIONAL_H
