// PointHashData: the fixed grid of up to three coordinates over which PointHashKey turns
// points into integer cells: the number of coordinates, the grid origin and the cell
// size per coordinate.
//
// Range_Compute_OriginAndGranularity lays the grid over ranges (an array of d Interval
// or any type with Min() and Max()): the origin is each range's low end and the cell size
// its length divided by a number of steps S chosen by the base: 2^30 for base 2, 3^19
// for base 3, and for any other base the largest power of the base below 2^30 (the base
// itself when its square is not below 2^30). Bases below 2 count as base 2.
#ifndef RQ_BASE_POINTHASHDATA_H
#define RQ_BASE_POINTHASHDATA_H

namespace RQ
{

struct PointHashData
{
  int dimension = 0; // 1 to 3
  double origin[3] = {0.0, 0.0, 0.0};
  double cellSize[3] = {0.0, 0.0, 0.0};

  // The number of grid steps over a range for the base.
  static double Steps(int base);

  template<class Range>
  static void Range_Compute_OriginAndGranularity(int d, Range const* ranges, int base, double* origin,
                                                 double* cellSize)
  {
    double const steps = Steps(base);
    for (int k = 0; k < d; ++k)
    {
      origin[k] = ranges[k].Min();
      cellSize[k] = (ranges[k].Max() - ranges[k].Min()) / steps;
    }
  }
};

} // namespace RQ

#endif
