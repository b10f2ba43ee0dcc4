// The root of every boundary-trace integrand (IntegrandBoundaryTraceBase), the layer
// through which an integrand class names its own type, the pairing of a type list with
// a category tag that selects an integrand family, and the family's primary template.
//
// Contract: integrands are held as std::shared_ptr<IntegrandBoundaryTraceBase> or by
// reference and reach their concrete class through call_with_derived. derivedTypeID()
// names the concrete class; cast<IntegrandBoundaryTrace>() returns the object as that
// class after checking the name: a wrong type raises AssertionException
// "typeid(IntegrandBoundaryTrace) == derivedTypeID()". discTagTypeID() names the
// discretisation; needsFieldTrace() tells whether the integrand works with a trace field
// of Lagrange multipliers; skipBoundaryTrace() whether boundary passes leave it out.
// Integrands are read-only during a pass.
#ifndef VARN_DISCRETIZATION_INTEGRAND_TYPE_H
#define VARN_DISCRETIZATION_INTEGRAND_TYPE_H

#include <typeinfo>

#include "tools/VARNException.h"

namespace VARN
{

class IntegrandBoundaryTraceBase
{
public:
  virtual ~IntegrandBoundaryTraceBase() {}

  virtual const std::type_info& derivedTypeID() const = 0;
  virtual const std::type_info& discTagTypeID() const = 0;
  virtual bool needsFieldTrace() const = 0;
  virtual bool skipBoundaryTrace() const = 0;

  template <class IntegrandBoundaryTrace>
  const IntegrandBoundaryTrace& cast() const
  {
    VARN_ASSERT(typeid(IntegrandBoundaryTrace) == derivedTypeID());
    return static_cast<const IntegrandBoundaryTrace&>(*this);
  }
};

template <class Derived>
class IntegrandBoundaryTraceType : public IntegrandBoundaryTraceBase
{
public:
  const std::type_info& derivedTypeID() const override { return typeid(Derived); }
};

// A type list (of conditions or outputs) and the category tag of the integrand family.
template <class Vector, class Category>
struct NDVectorCategory
{
  typedef Vector VectorType;
  typedef Category CategoryType;
};

// Specialised per category (NDVectorCategory) and discretisation tag.
template <class PDE, class NDVectorCategory, class DiscTag>
class IntegrandBoundaryTrace;

} // namespace VARN

#endif // VARN_DISCRETIZATION_INTEGRAND_TYPE_H
