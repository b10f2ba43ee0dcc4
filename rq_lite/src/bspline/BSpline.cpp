// BSpline data: construction, sizing, element access, index conversions, block moves,
// weight scaling and affine transforms.
#include "rq/bspline/BSpline.h"

#include <climits>
#include <cstring>

#include "rq/base/CharString.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Resizes a knot or control point array; false (array unchanged) when it cannot be had.
bool ResizeValues(SimpleArray<double>& values, unsigned long n)
{
  values.Resize(n);
  return values.Size() == n;
}

// The number of control point values. The values and the strides are addressed with int
// indices, so counts whose values (or one row of them) would not fit an int cannot be held:
// they give a count no array can take, which fails and is logged as any allocation does.
unsigned long ControlPointValues(int nCpU, int nCpV, int numCoordinates)
{
  // Both counts are widened before multiplying, so two counts near INT_MAX cannot overflow the
  // product. A zero nCpV still counts as one row, because the row stride nCpU * numCoordinates is
  // stored in an int even then.
  unsigned long long const rows = nCpV > 1 ? static_cast<unsigned long long>(nCpV) : 1;
  unsigned long long const points = static_cast<unsigned long long>(nCpU) * rows;
  // Dividing the limit avoids a second large product: with 4 coordinates at most 536870911 points
  // pass. The test for a positive numCoordinates keeps a zero out of the division.
  if (numCoordinates > 0 && points > static_cast<unsigned long long>(INT_MAX) / numCoordinates)
    return ULONG_MAX;
  return static_cast<unsigned long>(nCpU) * static_cast<unsigned long>(nCpV) *
         static_cast<unsigned long>(numCoordinates);
}

} // namespace

BSpline::BSpline(NumIndepVars numIndepVarsIn, Geometry* ownerIn)
  : numControlPoints{0, 0}, numKnots{0, 0}, degree{0, 0}, cpStride{0, 0},
    numIndepVars(numIndepVarsIn), numCoordinates(0), rational(false), bezierForm(false),
    owner(ownerIn)
{
}

BSpline::~BSpline() = default;

// The other sizing methods end up here. On false the stored counts, degrees, strides and flags
// keep their old values. Kept control point values stay at their array position, not at their (i,
// j) place: a new nCpU changes the row stride but moves no row, so Resize_ControlPoints does that
// move around its calls.
bool BSpline::Resize(int nCpU, int nCpV, int nKnotsU, int nKnotsV, int degreeU, int degreeV,
                     std::uint8_t numCoordinatesIn, bool rationalIn, bool bezierFormIn)
{
  if (numIndepVars == OneIndepVar)
  {
    // A curve is held as a single row, so the size product and the loops over numControlPoints[0]
    // * numControlPoints[1] work for curves and surfaces alike.
    nKnotsV = 0;
    degreeV = 0;
    nCpV = 1;
  }
  if (nCpU < 0 || nCpV < 0 || nKnotsU < 0 || nKnotsV < 0 || degreeU < 0 || degreeV < 0)
    return false;

  // Allocate what grows before anything is stored, so a failure changes nothing.
  unsigned long const nValues = ControlPointValues(nCpU, nCpV, numCoordinatesIn);
  // The counts are compared one by one, not by their product: going from 4 x 6 to 6 x 4 points
  // keeps the number of values but needs new strides.
  bool const newControlPoints = nCpU != numControlPoints[0] || nCpV != numControlPoints[1] ||
                                numCoordinatesIn != numCoordinates;
  // The old size serves twice: as the size to go back to when a knot array fails, and as the index
  // where zero filling starts.
  unsigned long const oldValues = controlPoints.Size();
  if (newControlPoints && !ResizeValues(controlPoints, nValues))
    return false;
  int const nKnots[2] = {nKnotsU, nKnotsV};
  for (int d = 0; d < 2; ++d)
    if (nKnots[d] != numKnots[d] && !ResizeValues(knots[d], static_cast<unsigned long>(nKnots[d])))
    {
      if (newControlPoints)
        controlPoints.Resize(oldValues);
      // With d == 1 the U knots have already been resized, so they go back too. With d == 0 the
      // failed array is the U one, which ResizeValues left unchanged.
      if (d == 1 && nKnots[0] != numKnots[0])
        knots[0].Resize(static_cast<unsigned long>(numKnots[0]));
      return false;
    }

  // New knots repeat the last one kept (0 when none is), so the knot vector stays
  // defined and non-decreasing. (The arrays were just sized to hold every index written,
  // so the values are written through their data, without a checked access each.)
  for (int d = 0; d < 2; ++d)
  {
    double* const t = knots[d].Data();
    // This has to run before numKnots is updated, since the loop starts at the old count. Growing
    // {0, 0, 1, 1} to six knots gives {0, 0, 1, 1, 1, 1}; when the count shrinks, the loop does
    // nothing.
    for (int k = numKnots[d]; k < nKnots[d]; ++k)
      t[k] = k > 0 ? t[k - 1] : 0.0;
  }
  numKnots[0] = nKnotsU;
  numKnots[1] = nKnotsV;
  if (newControlPoints)
  {
    double* const values = controlPoints.Data();
    for (unsigned long k = oldValues; k < nValues; ++k)
      values[k] = 0.0;
    numControlPoints[0] = nCpU;
    numControlPoints[1] = nCpV;
    numCoordinates = numCoordinatesIn;
    // Point (i, j) starts at i * cpStride[0] + j * cpStride[1]. With 5 columns of 4 coordinates
    // the strides are 4 and 20, so point (2, 1) starts at value 28.
    cpStride[0] = numCoordinatesIn;
    cpStride[1] = nCpU * numCoordinatesIn;
  }
  degree[0] = degreeU;
  degree[1] = degreeV;
  rational = rationalIn;
  bezierForm = bezierFormIn;
  Reset_Intervals();
  return true;
}

// A dir other than 0 or 1 passes the present counts on, so no array changes size. For a curve, dir
// 1 has no effect either, because Resize sets the V knot count to 0.
bool BSpline::Resize_Knots(int n, short dir)
{
  int nKnots[2] = {numKnots[0], numKnots[1]};
  if (dir == 0 || dir == 1)
    nKnots[dir] = n;
  return Resize(numControlPoints[0], numControlPoints[1], nKnots[0], nKnots[1], degree[0],
                degree[1], numCoordinates, rational, bezierForm);
}

// The V count changes first: rows lie one after another, so adding or dropping rows at the end
// moves no other row. A new U count changes the stride and needs every row after the first moved.
bool BSpline::Resize_ControlPoints(int const n[2])
{
  if (numIndepVars == TwoIndepVars && n[1] != numControlPoints[1] &&
      !Resize(numControlPoints[0], n[1], numKnots[0], numKnots[1], degree[0], degree[1],
              numCoordinates, rational, bezierForm))
    return false;

  // These describe the layout before the U change, with rows already at the new V count. The old
  // stride s must be read now, because Resize overwrites cpStride.
  int const a = numControlPoints[0], s = cpStride[1], rows = numControlPoints[1];
  if (n[0] > a)
  {
    if (!Resize(n[0], rows, numKnots[0], numKnots[1], degree[0], degree[1], numCoordinates,
                rational, bezierForm))
      return false;
    // Rows move up to their new places, the last first (row 0 stays); the slots behind
    // each row are new.
    int const s2 = cpStride[1];
    double* values = controlPoints.Data();
    // Going from 2 to 3 points of 3 coordinates, s is 6 and s2 is 9. Row 1 moves to values 9 to
    // 14, which overlap row 2's old place at 12 to 17, so row 2 has to leave first.
    for (int row = rows - 1; row >= 0; --row)
    {
      std::memmove(values + row * s2, values + row * s, sizeof(double) * s);
      std::memset(values + row * s2 + s, 0, sizeof(double) * (s2 - s));
    }
  }
  else if (n[0] < a)
  {
    // When rows get shorter they are packed before Resize, which would otherwise cut off the last
    // rows. With s = 9 and length = 6, row 1 moves from 9 to 6 and then row 2 from 18 to 12, so
    // each target has already been read.
    int const length = n[0] * cpStride[0];
    double* values = controlPoints.Data();
    for (int row = 1; row < rows; ++row)
      std::memmove(values + row * length, values + row * s, sizeof(double) * length);
    if (!Resize(n[0], rows, numKnots[0], numKnots[1], degree[0], degree[1], numCoordinates,
                rational, bezierForm))
      return false;
  }
  return true;
}

// The coordinate count, strides and flags stay as they were. A later Resize to a nonzero point
// count differs from the zeros stored here and so sets the strides again.
void BSpline::Clear()
{
  controlPoints.Resize(0);
  knots[0].Resize(0);
  knots[1].Resize(0);
  numControlPoints[0] = numControlPoints[1] = 0;
  numKnots[0] = numKnots[1] = 0;
  degree[0] = degree[1] = 0;
  Reset_Intervals();
}

// Copies the stored values as they are, including the weight of a rational point. The indices are
// not checked, and out needs room for numCoordinates doubles.
void BSpline::Inquire_ControlPoint(int i, int j, double* out) const
{
  std::memcpy(out, controlPoints.Data() + i * cpStride[0] + j * cpStride[1],
              sizeof(double) * numCoordinates);
}

void BSpline::Inquire_ControlPoint4D(int i, int j, Vector4D& out) const
{
  double const* stored = controlPoints.Data() + i * cpStride[0] + j * cpStride[1];
  int const n = numCoordinates < 4 ? numCoordinates : 4;
  for (int k = 0; k < n; ++k)
    out[k] = stored[k];
  if (rational)
  {
    // The last stored value is the weight. For a planar rational point (x, y, w) the copy above
    // put w in out[2]; it goes to out[3] here and the loop then clears out[2], giving (x, y, 0,
    // w).
    out[3] = stored[numCoordinates - 1];
    for (int k = numCoordinates - 1; k < 3; ++k)
      out[k] = 0.0;
  }
  else
  {
    out[3] = 1.0;
    for (int k = numCoordinates; k < 3; ++k)
      out[k] = 0.0;
  }
}

// In Bezier form neighbouring segments share an end point, so each segment adds p control points:
// for a cubic, knot index 2 gives control point 6. Otherwise the index shifts by the degree, so
// cubic knot 3 gives control point 0.
int BSpline::KnotIndex_Compute_ControlPointIndex(short dir, int knotIndex) const
{
  int const p = degree[dir];
  if (!bezierForm)
    return knotIndex - p;
  return knotIndex * (p < 1 ? 1 : p);
}

int BSpline::ControlPointIndex_Compute_KnotIndex(short dir, int cpIndex) const
{
  int const p = degree[dir];
  if (!bezierForm)
    return cpIndex + p;
  // Integer division gives the segment holding the point: cubic control points 6, 7 and 8 all give
  // 2. It undoes the other conversion exactly just for multiples of the degree.
  return cpIndex / (p < 1 ? 1 : p);
}

// The target must already be large enough and have the same number of coordinates, since the row
// length comes from the source stride. A curve ignores the second entry of each index pair. Source
// and target may be the same object.
void BSpline::Move_ControlPoints(BSpline const* src, BSpline* dst, int const srcStart[2],
                                 int const dstStart[2], int const count[2])
{
  bool const curve = src->numIndepVars == OneIndepVar;
  int const rows = curve ? 1 : count[1];
  int const srcRow = curve ? 0 : srcStart[1], dstRow = curve ? 0 : dstStart[1];
  int const length = count[0] * src->cpStride[0];
  double const* from = src->controlPoints.Data() + srcStart[0] * src->cpStride[0] +
                       srcRow * src->cpStride[1];
  double* to = dst->controlPoints.Data() + dstStart[0] * dst->cpStride[0] + dstRow * dst->cpStride[1];
  if (rows <= 0 || length <= 0)
    return;
  // Full rows on both sides leave no gap between rows, so the whole block moves at once.
  if (count[0] == src->numControlPoints[0] && count[0] == dst->numControlPoints[0])
  {
    std::memmove(to, from, sizeof(double) * length * rows);
    return;
  }
  // The row order matters when both are the same object. Moving rows 0 to 2 onto 1 to 3 must start
  // with row 2, or row 1 would be overwritten before it is read; moving towards lower rows needs
  // the opposite order.
  if (curve || dstRow <= srcRow)
    for (int r = 0; r < rows; ++r)
      std::memmove(to + r * dst->cpStride[1], from + r * src->cpStride[1], sizeof(double) * length);
  else
    for (int r = rows - 1; r >= 0; --r)
      std::memmove(to + r * dst->cpStride[1], from + r * src->cpStride[1], sizeof(double) * length);
}

void BSpline::Move_Knots(BSpline const* src, BSpline* dst, short dir, int srcIndex, int dstIndex,
                         int count)
{
  if (count > 0)
    std::memmove(dst->knots[dir].Data() + dstIndex, src->knots[dir].Data() + srcIndex,
                 sizeof(double) * count);
}

// Every stored value is scaled, not just the weights, so the ratio of each coordinate to its
// weight stays the same: (2, 4, 0, 2) times 0.5 is (1, 2, 0, 1), and both give the point (1, 2,
// 0).
Error BSpline::Scale_Weights(double factor)
{
  if (!rational)
  {
    ErrorLogger::LogError("BSpline::Scale_Weights:  BSpline must be rational!\n");
    return Error::Invalid_entity;
  }
  double* values = controlPoints.Data();
  unsigned long const n = controlPoints.Size();
  for (unsigned long k = 0; k < n; ++k)
    values[k] *= factor;
  return Error::No_errors;
}

Error BSpline::BSpline_Apply_Transform(TransformMatrix const& m)
{
  if (rational && numCoordinates != 3 && numCoordinates != 4)
  {
    ErrorLogger::LogError("BSpline::BSpline_Apply_Transform - Rational B-Spline MUST be 3D or 4D\n");
    return Error::Invalid_entity;
  }
  if (!rational && numCoordinates != 2 && numCoordinates != 3)
  {
    ErrorLogger::LogError("BSpline::BSpline_Apply_Transform - Non-rational B-Spline MUST be 2D or 3D\n");
    return Error::Invalid_entity;
  }
  int const count = numControlPoints[0] * numControlPoints[1];
  double* values = controlPoints.Data();
  for (int k = 0; k < count; ++k)
  {
    double* p = values + k * numCoordinates;
    if (rational)
    {
      bool const planar = numCoordinates == 3;
      // With three coordinates p[2] is the weight, not z, so z enters as 0. After the transform
      // the new z is dropped and the new weight goes back to the last slot.
      Vector4D q(p[0], p[1], planar ? 0.0 : p[2], p[numCoordinates - 1]);
      m.Transform_Point4D(q);
      p[0] = q[0];
      p[1] = q[1];
      if (!planar)
        p[2] = q[2];
      p[numCoordinates - 1] = q[3];
    }
    else
    {
      Vector3D q(p[0], p[1], numCoordinates == 3 ? p[2] : 0.0);
      m.Transform_Point3D(q);
      for (int c = 0; c < numCoordinates; ++c)
        p[c] = q[c];
    }
  }
  // The control points have moved, so an extent box found from the old ones no longer fits.
  Reset_ExtentBox();
  return Error::No_errors;
}

} // namespace RQ
