// What the connectivity, field-base and grid tests share: trace-group builders with their
// element maps filled, finished trace and cell groups of the grids, and the message text
// of a raised exception.
#ifndef VARN_TEST_FIELD_FIELDCONTAINERTESTTOOLS_H
#define VARN_TEST_FIELD_FIELDCONTAINERTESTTOOLS_H

#include <memory>
#include <string>
#include <vector>

#include "Field/ElementConnectivity.h"
#include "Field/XField.h"
#include "FieldAssociativityTestTools.h"

namespace VARNTest
{

template<class Topology>
using ConnectivityBuilderOf = VARN::ElementConnectivityConstructor<RecordOf<Topology>>;

// Hands out and fills the element map of every element of builder: element e with rank
// 10 + e and the DOF numbers globals[e].
template<class Builder>
void fillMaps(Builder& builder, const std::vector<std::vector<int>>& globals)
{
  for (int e = 0; e < static_cast<int>(globals.size()); e++)
  {
    auto& record = builder.setAssociativity(e);
    record.setRank(10 + e);
    record.setGlobalMapping(globals[e]);
  }
}

// A finished trace group of Traits with nElem elements whose left cells are cell group
// groupL, elements 2e, canonical traces (e % nTrace, 1), and whose right side is
// group groupR (none when negative), elements 2e + 1, canonical traces (0, -1).
template<class Traits>
std::unique_ptr<VARN::ElementConnectivity<Traits>>
traceGroup(const typename VARN::ElementConnectivity<Traits>::BasisType* basis, int nElem, int groupL, int groupR)
{
  typedef typename VARN::ElementConnectivity<Traits>::FieldAssociativityConstructorType Builder;
  Builder builder(basis, nElem);
  fillMaps(builder, numbering(nElem, basis->nBasis(), 1));
  builder.setGroupLeft(groupL);
  if (groupR >= 0)
    builder.setGroupRight(groupR);
  for (int e = 0; e < nElem; e++)
  {
    builder.setElementLeft(2*e, e);
    builder.setCanonicalTraceLeft(VARN::CanonicalTraceToCell(e % 3, 1), e);
    if (groupR >= 0)
    {
      builder.setElementRight(2*e + 1, e);
      builder.setCanonicalTraceRight(VARN::CanonicalTraceToCell(0, -1), e);
    }
  }
  return std::make_unique<VARN::ElementConnectivity<Traits>>(builder);
}

// A finished cell group of Traits with nElem elements.
template<class Traits>
std::unique_ptr<VARN::FieldAssociativity<Traits>>
cellGroup(const typename VARN::FieldAssociativity<Traits>::BasisType* basis, int nElem)
{
  BuilderOf<typename Traits::TopologyType> builder(basis, nElem);
  fillMaps(builder, numbering(nElem, basis->nBasis(), 1));
  return std::make_unique<VARN::FieldAssociativity<Traits>>(builder);
}

// The message of the exception that statement raises (empty when none is raised).
template<class Exception, class Statement>
std::string messageOf(Statement statement)
{
  try
  {
    statement();
  }
  catch (const Exception& e)
  {
    return e.message();
  }
  return std::string();
}

} // namespace VARNTest

#endif // VARN_TEST_FIELD_FIELDCONTAINERTESTTOOLS_H
