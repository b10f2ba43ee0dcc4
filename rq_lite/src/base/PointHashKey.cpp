// Points as grid cells, with out-of-range cells saturated.
#include "rq/base/PointHashKey.h"

#include <cmath>
#include <limits>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/HashKey.h"
#include "rq/base/PointHashData.h"

namespace RQ
{

// Saturates, so far-off points on one side of the grid share the extreme cell in that coordinate
// and compare equal there. NaN is tested first and goes to cell 0 without a logged error.
std::int64_t PointHashKey::Cell_OutOfRange(double value, double t)
{
  if (std::isnan(t))
    return 0;
  ErrorLoggerBase::LogError(
    CharString::Sprintf("INTERNAL ERROR:  PointHashKey:  Overflow in conversion from %g to granular Int64 (%g)!\n",
                        value, t));
  return t > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

PointHashKey::PointHashKey(double const* coordinates, PointHashData const& data) : dimension_(data.dimension)
{
  // Clamping to 0..3 bounds the loop below, so no more than three coordinates are read.
  if (dimension_ < 0)
    dimension_ = 0;
  if (dimension_ > 3)
    dimension_ = 3;
  for (int k = 0; k < dimension_; ++k)
    cells_[k] = Cell_Of(coordinates[k], data.origin[k], data.cellSize[k]);
}

bool PointHashKey::operator==(PointHashKey const& other) const
{
  if (dimension_ != other.dimension_)
    return false;
  for (int k = 0; k < dimension_; ++k)
    if (cells_[k] != other.cells_[k])
      return false;
  return true;
}

// Hashes just the cells that operator== compares, so equal keys hash alike.
unsigned long PointHashKey::Key_Hash(PointHashKey const& key)
{
  return HashKey::IntegerVector_Hash(key.cells_, key.dimension_);
}

} // namespace RQ
