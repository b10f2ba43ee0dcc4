// The singular-pivot exception.
#include "LinearAlgebra/DenseLinAlg/InverseLU.h"

namespace VARN
{
namespace DLA
{

SingularMatrixException::SingularMatrixException()
{
  message_ += "Singular Matrix";
}

SingularMatrixException::~SingularMatrixException() noexcept = default;

} // namespace DLA
} // namespace VARN
