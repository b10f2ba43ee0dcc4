// PointHashKey: a point of up to three coordinates as the integer cells of a
// PointHashData grid, so that points falling in one cell meet in one hash entry. Each
// cell number is t = (coordinate - origin) / cellSize + 0.5 cut toward zero.
//
// When t lies outside the 64-bit range, "INTERNAL ERROR:  PointHashKey:  Overflow in
// conversion from %g to granular Int64 (%g)!\n" (the coordinate and t) is logged as an
// error through ErrorLoggerBase and the cell is the nearest 64-bit value; a t that is not
// a number (a point at the origin of a zero-length range) gives cell 0.
#ifndef RQ_BASE_POINTHASHKEY_H
#define RQ_BASE_POINTHASHKEY_H

#include <cstdint>

namespace RQ
{

struct PointHashData;

class PointHashKey
{
public:
  PointHashKey() = default;
  // The cells of the point's data.dimension coordinates.
  PointHashKey(double const* coordinates, PointHashData const& data);

  // The cell of one coordinate on a grid of the origin and the cell size, as the
  // constructor finds it (the overflow logged the same way).
  static std::int64_t Cell_Of(double value, double origin, double cellSize)
  {
    double const t = (value - origin) / cellSize + 0.5;
    double const bound = 9223372036854775808.0; // 2^63
    if (t >= -bound && t < bound)
      return static_cast<std::int64_t>(t);
    return Cell_OutOfRange(value, t);
  }

  int Dimension() const { return dimension_; }
  std::int64_t Cell(int k) const { return cells_[k]; }

  bool operator==(PointHashKey const& other) const;
  bool operator!=(PointHashKey const& other) const { return !(*this == other); }

  // HashKey::IntegerVector_Hash over the cells.
  static unsigned long Key_Hash(PointHashKey const& key);

private:
  // The cell of a t outside the 64-bit range or not a number (see above).
  static std::int64_t Cell_OutOfRange(double value, double t);

  int dimension_ = 0;
  std::int64_t cells_[3] = {0, 0, 0};
};

} // namespace RQ

#endif
