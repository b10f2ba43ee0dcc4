// The packed vector of number blocks.
#include "LinearAlgebra/SparseLinAlg/ScalarVector_impl.h"

namespace VARN
{
namespace SLA
{

ScalarVector::~ScalarVector() = default;

template ScalarVector::ScalarVector(const DLA::MatrixDView<SparseVector<double>>&);
template void ScalarVector::setTo(DLA::MatrixDView<SparseVector<double>>&) const;

} // namespace SLA
} // namespace VARN
