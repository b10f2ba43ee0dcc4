// The root of every output functional (OutputBase), the layer through which an output
// class names its own type (OutputType), and the category tag of outputs integrated
// into one number.
//
// Contract: outputs are held by const reference as OutputBase; derivedTypeID() names
// the concrete class, and cast<Output>() returns the object as that class after
// checking the name: a wrong type raises AssertionException
// "typeid(Output) == derivedTypeID()". Outputs are immutable after construction.
#ifndef VARN_PDE_OUTPUTCATEGORY_H
#define VARN_PDE_OUTPUTCATEGORY_H

#include <typeinfo>

#include "tools/VARNException.h"

namespace VARN
{

class OutputBase
{
public:
  virtual ~OutputBase() {}

  virtual const std::type_info& derivedTypeID() const = 0;

  template <class Output>
  const Output& cast() const
  {
    VARN_ASSERT(typeid(Output) == derivedTypeID());
    return static_cast<const Output&>(*this);
  }
};

template <class Derived>
class OutputType : public OutputBase
{
public:
  const std::type_info& derivedTypeID() const override { return typeid(Derived); }
};

struct OutputCategory
{
  // A point density integrated over boundary traces into one number.
  struct Functional {};
};

} // namespace VARN

#endif // VARN_PDE_OUTPUTCATEGORY_H
