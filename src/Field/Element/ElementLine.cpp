// The element basis of a line: construction and table selection.
#include "Field/Element/ElementLine.h"

namespace VARN
{

ElementBasis<TopoD1, Line>::ElementBasis(const BasisFunctionLineBase* basis)
  : Common(basis), phis_(nDOF_), phiss_(nDOF_)
{
  setCache();
}

void
ElementBasis<TopoD1, Line>::setCache()
{
  // The line keeps one table per basis; no signs take part.
  selectTables(Tables::allPlus());
}

} // namespace VARN
