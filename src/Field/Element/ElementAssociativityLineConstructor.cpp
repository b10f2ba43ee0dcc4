// The hierarchical line bases that line DOF maps and builders are made from by order.
#include "Field/Element/ElementAssociativityLineConstructor.h"

#include "tools/VARNException.h"

namespace VARN
{
namespace ElementAssociativityDetail
{

const BasisFunctionLineBase* hierarchicalLineBasis(int order)
{
  switch (order)
  {
  case 1: return BasisFunctionLineBase::HierarchicalP1;
  case 2: return BasisFunctionLineBase::HierarchicalP2;
  case 3: return BasisFunctionLineBase::HierarchicalP3;
  case 4: return BasisFunctionLineBase::HierarchicalP4;
  default: break;
  }
  VARN_DEVELOPER_EXCEPTION("Unknown Hierarchical basis function order: %d", order);
}

} // namespace ElementAssociativityDetail
} // namespace VARN
