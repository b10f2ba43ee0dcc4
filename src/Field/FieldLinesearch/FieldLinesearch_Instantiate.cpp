// The line-search fields of the eight value types and the debug fill over the step data
// of the equation set, compiled once.
#include "Field/FieldLinesearch/AlgebraicEquationSet_Debug_Linesearch_impl.h"
#include "Field/FieldLinesearch/FieldLinesearch_Volume_impl.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/VectorD.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"

namespace VARN
{

#define VARN_FIELDLINESEARCH_DEFINE(...)                          \
  template class FieldLinesearchBase<PhysD3, TopoD3, __VA_ARGS__>; \
  template class FieldLinesearch<PhysD3, TopoD3, __VA_ARGS__>;
VARN_FIELDLINESEARCH_TYPES(VARN_FIELDLINESEARCH_DEFINE)
#undef VARN_FIELDLINESEARCH_DEFINE

template class AlgebraicEquationSet_Debug_Linesearch_impl<PhysD3, double,
                                                          DLA::VectorD<SLA::SparseVector<DLA::VectorD<double>>>>;

} // namespace VARN
