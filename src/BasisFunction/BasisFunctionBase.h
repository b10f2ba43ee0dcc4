// The root of every basis class, with the numeric and orientation-sign types of the
// evaluation signatures.
//
// A basis is an immutable, data-free object, one per topology, family and order; holders
// keep a pointer to const and never copy or delete it. Evaluations write exactly nBasis()
// entries into caller-owned arrays and raise AssertionException, writing nothing, when
// the given length differs.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONBASE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONBASE_H

#include <array>

#include "BasisFunction/BasisFunctionCategory.h"
#include "tools/Real.h"

namespace VARN
{

// One orientation sign (+1 or -1) per edge or face of an element.
typedef std::array<int, 3> Int3;
typedef std::array<int, 4> Int4;
typedef std::array<int, 5> Int5;
typedef std::array<int, 6> Int6;

class BasisFunctionBase
{
public:
  virtual ~BasisFunctionBase() {}

  virtual int order() const = 0;
  virtual int nBasis() const = 0;
  virtual BasisFunctionCategory category() const = 0;

protected:
  BasisFunctionBase() {}
  BasisFunctionBase(const BasisFunctionBase&) = delete;
  BasisFunctionBase& operator=(const BasisFunctionBase&) = delete;
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONBASE_H
