// The root of every boundary condition (BCBase), the layer through which a condition
// class names its own type (BCType), and the category tags that select how a condition
// is imposed.
//
// Contract: conditions are created by a factory and held as std::shared_ptr<BCBase>;
// derivedTypeID() names the concrete class of the object, and cast<BC>() returns the
// object as that class after checking the name: a wrong type raises AssertionException
// "typeid(BC) == derivedTypeID()". Conditions are immutable after construction and may
// be read from any thread.
#ifndef VARN_PDE_BCCATEGORY_H
#define VARN_PDE_BCCATEGORY_H

#include <typeinfo>

#include "tools/VARNException.h"

namespace VARN
{

class BCBase
{
public:
  virtual ~BCBase() {}

  virtual const std::type_info& derivedTypeID() const = 0;

  template <class BC>
  const BC& cast() const
  {
    VARN_ASSERT(typeid(BC) == derivedTypeID());
    return static_cast<const BC&>(*this);
  }
};

template <class Derived>
class BCType : public BCBase
{
public:
  const std::type_info& derivedTypeID() const override { return typeid(Derived); }
};

// How a condition is imposed. needsFieldTrace: whether the condition works with a
// boundary-trace field of Lagrange multipliers.
struct BCCategory
{
  // A A*q + B*dq/dn = g condition imposed weakly through the potential equation itself.
  struct LinearScalar_varnLG { static const bool needsFieldTrace = false; };
  // The jump conditions across a wake sheet.
  struct WakeCut_Potential_Pelk { static const bool needsFieldTrace = false; };
};

} // namespace VARN

#endif // VARN_PDE_BCCATEGORY_H
