// B-spline data: sizing of curves and surfaces, keeping control points in place when the
// counts change, homogeneous control point access, index conversions, overlapping block
// moves, weight scaling and affine transforms with their refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineTestTools.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"

using namespace RQ;
using RQTest::ControlPoint;
using RQTest::RecordingErrorHandler;

namespace
{

// Control point (i, j) of a surface gets the values 100 i + 10 j + c for coordinate c.
double Tag(int i, int j, int c)
{
  // Digits stay separate while j and c are below 10, so Tag(2, 1, 0) = 210 occurs once in a net
  // and a value read from the wrong place shows up. The tags are whole numbers a double holds
  // exactly, which lets the tests compare with EXPECT_EQ.
  return 100.0 * i + 10.0 * j + c;
}

// Writes through the strides of the spline as it is now, so it has to run after Resize. A curve
// has one row, so j is only 0 there. Knots are left alone.
void FillTagged(BSpline& spline)
{
  for (int j = 0; j < spline.numControlPoints[1]; ++j)
    for (int i = 0; i < spline.numControlPoints[0]; ++i)
      for (int c = 0; c < spline.numCoordinates; ++c)
        spline.controlPoints[i * spline.cpStride[0] + j * spline.cpStride[1] + c] = Tag(i, j, c);
}

// The expected value for ControlPoint(spline, i, j), where n must equal the spline's
// numCoordinates for the vectors to compare equal.
std::vector<double> Tagged(int i, int j, int n)
{
  std::vector<double> values;
  for (int c = 0; c < n; ++c)
    values.push_back(Tag(i, j, c));
  return values;
}

} // namespace

TEST(BSplineData, CurveSizingIgnoresTheVArguments)
{
  BSpline curve(BSpline::OneIndepVar, nullptr);
  // The arguments go in pairs, u before v: control points, knots, degrees, then the coordinates
  // per point, the rational flag and the Bezier-form flag. The v values 7, 9 and 3 are
  // deliberately not zero, so any of them getting through would be seen below.
  ASSERT_TRUE(curve.Resize(7, 7, 11, 9, 3, 3, 4, true, false));
  EXPECT_EQ(curve.numControlPoints[0], 7);
  EXPECT_EQ(curve.numControlPoints[1], 1);
  EXPECT_EQ(curve.numKnots[0], 11);
  EXPECT_EQ(curve.numKnots[1], 0);
  EXPECT_EQ(curve.degree[0], 3);
  EXPECT_EQ(curve.degree[1], 0);
  EXPECT_EQ(curve.cpStride[0], 4);
  // The v stride is the length of one row, 7 points of 4 values = 28, and it is set even though a
  // curve has no second row.
  EXPECT_EQ(curve.cpStride[1], 28);
  EXPECT_EQ(curve.controlPoints.Size(), 28u);
  EXPECT_EQ(curve.knots[0].Size(), 11u);
  EXPECT_EQ(curve.knots[1].Size(), 0u);
  EXPECT_TRUE(curve.rational);
  EXPECT_FALSE(curve.bezierForm);

  BSpline surface(BSpline::TwoIndepVars, nullptr);
  ASSERT_TRUE(surface.Resize(4, 5, 8, 9, 3, 3, 3, false, false));
  EXPECT_EQ(surface.cpStride[1], 12);
  EXPECT_EQ(surface.controlPoints.Size(), 60u);
  EXPECT_EQ(surface.knots[1].Size(), 9u);

  // New knots are 0 in an empty array; growing repeats the last knot kept.
  for (int k = 0; k < 9; k++)
    EXPECT_EQ(surface.knots[1][k], 0.0) << k;
  // Gives knots 0 to 4.0, so the last one kept, knot 8, differs from 0 and the repetition after
  // growing can be told from zero filling.
  for (int k = 0; k < 9; k++)
    surface.knots[1][k] = 0.5 * k;

  // Knots of one direction only; an unknown direction changes no array.
  ASSERT_TRUE(surface.Resize_Knots(12, 1));
  EXPECT_EQ(surface.numKnots[0], 8);
  EXPECT_EQ(surface.numKnots[1], 12);
  // Knots 9 to 11 all repeat knot 8, which is 4.0.
  for (int k = 0; k < 12; k++)
    EXPECT_EQ(surface.knots[1][k], 0.5 * std::min(k, 8)) << k;
  // Direction 2 still returns true, so a caller can't learn from the result that the call did
  // nothing.
  ASSERT_TRUE(surface.Resize_Knots(3, 2));
  EXPECT_EQ(surface.numKnots[0], 8);
  EXPECT_EQ(surface.numKnots[1], 12);

  // Clear empties the arrays and zeroes the counts and degrees, but numCoordinates and the strides
  // keep their last values. The v stride of 12 no longer describes any stored row until the next
  // Resize.
  surface.Clear();
  EXPECT_EQ(surface.numControlPoints[0], 0);
  EXPECT_EQ(surface.numKnots[1], 0);
  EXPECT_EQ(surface.degree[0], 0);
  EXPECT_EQ(surface.controlPoints.Size(), 0u);
  EXPECT_EQ(surface.numCoordinates, 3);
  EXPECT_EQ(surface.cpStride[1], 12);
}

TEST(BSplineData, GrownValuesAreZeroAndKeptValuesStay)
{
  // A curve's net and knots grown (more points, more coordinates, both, more knots only)
  // and shrunk: the values kept stay where they were, every new control point value is 0
  // and every new knot repeats the last one kept.
  struct Growth
  {
    // The start is always 5 points, 9 knots and 3 coordinates, and each row is the size to change
    // to. The row {5, 9, 4} adds a coordinate only, {3, 4, 3} shrinks both arrays and {5, 9, 2}
    // drops a coordinate.
    int points, knots, coordinates;
  } const cases[] = {{7, 9, 3}, {5, 12, 3}, {9, 13, 3}, {5, 9, 4}, {8, 11, 4}, {3, 4, 3}, {5, 9, 2}};
  for (Growth const& c : cases)
  {
    BSpline curve(BSpline::OneIndepVar, nullptr);
    ASSERT_TRUE(curve.Resize(5, 1, 9, 0, 3, 0, 3, false, false));
    FillTagged(curve);
    for (int k = 0; k < 9; ++k)
      curve.knots[0][k] = 0.25 * k;
    // A copy is needed because resizing may move or cut the array. It holds 5 points of 3 values =
    // 15.
    std::vector<double> const before(curve.controlPoints.Data(), curve.controlPoints.Data() + 15);
    ASSERT_TRUE(curve.Resize(c.points, 1, c.knots, 0, 3, 0, static_cast<std::uint8_t>(c.coordinates), false, false));
    unsigned long const values = static_cast<unsigned long>(c.points * c.coordinates);
    ASSERT_EQ(curve.controlPoints.Size(), values);
    // Resize keeps values by their flat position, not by point. Going from 3 to 4 coordinates, the
    // value at position 3 was coordinate 0 of point 1 and is now coordinate 3 of point 0. Use
    // Resize_ControlPoints where points must keep their indices.
    for (unsigned long k = 0; k < values; ++k)
      EXPECT_EQ(curve.controlPoints[k], k < 15 ? before[k] : 0.0) << c.points << " x " << c.coordinates << " at " << k;
    for (int k = 0; k < c.knots; ++k)
      EXPECT_EQ(curve.knots[0][k], 0.25 * std::min(k, 8)) << c.knots << " at " << k;
  }
}

TEST(BSplineData, NegativeCountsAreRefusedWithNothingChanged)
{
  BSpline surface(BSpline::TwoIndepVars, nullptr);
  ASSERT_TRUE(surface.Resize(3, 2, 7, 6, 3, 3, 3, false, false));
  FillTagged(surface);
  // Each row makes one argument negative and leaves the other five at their current sizes, so the
  // refusal can only come from that one.
  int const cases[][6] = {{-1, 2, 7, 6, 3, 3}, {3, -2, 7, 6, 3, 3}, {3, 2, -1, 6, 3, 3},
                          {3, 2, 7, -1, 3, 3}, {3, 2, 7, 6, -1, 3}, {3, 2, 7, 6, 3, -3}};
  for (auto const& c : cases)
  {
    // Both flags are passed as true while the surface has false, so the check of rational below
    // would catch a flag stored before the counts were refused.
    EXPECT_FALSE(surface.Resize(c[0], c[1], c[2], c[3], c[4], c[5], 3, true, true));
    EXPECT_EQ(surface.numControlPoints[0], 3);
    EXPECT_EQ(surface.numControlPoints[1], 2);
    EXPECT_EQ(surface.numKnots[0], 7);
    EXPECT_EQ(surface.numKnots[1], 6);
    EXPECT_EQ(surface.degree[1], 3);
    EXPECT_FALSE(surface.rational);
    // Point (2, 1) is the last of the net and is found through both strides, so this also fails if
    // a stride was changed.
    EXPECT_EQ(ControlPoint(surface, 2, 1), Tagged(2, 1, 3));
  }
}

TEST(BSplineData, CountsBeyondTheIndexRangeAreRefusedAsAllocationFailures)
{
  // Counts whose values overflow on the way (1 << 30 squared times 16 wraps to 0), or
  // whose values or one row of them exceed the int indices of the data.
  struct Case
  {
    // {INT_MAX, 0, 4} holds no values at all, yet one row of it is 4 INT_MAX long and can't be a
    // stride. In {1 << 29, 2, 3} one row is 1610612736 and still fits an int, but the two rows
    // together do not.
    int u, v;
    std::uint8_t numCoordinates;
  } const cases[] = {{1 << 30, 1 << 30, 16}, {INT_MAX, INT_MAX, 4}, {INT_MAX, 0, 4}, {1 << 29, 2, 3}};
  for (Case const& c : cases)
  {
    BSpline surface(BSpline::TwoIndepVars, nullptr);
    ASSERT_TRUE(surface.Resize(3, 2, 7, 6, 3, 3, 3, false, false));
    FillTagged(surface);
    // Created after the valid Resize and once per case, so exactly one message is expected from
    // the refused call. It is never handed to the surface; it receives messages just by existing.
    RecordingErrorHandler handler;
    EXPECT_FALSE(surface.Resize(c.u, c.v, 7, 6, 3, 3, c.numCoordinates, false, false)) << c.u << " x " << c.v;
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"SimpleArrayHeader::Resize:  Unable to realloc memory!\n"});
    EXPECT_EQ(surface.numControlPoints[0], 3);
    EXPECT_EQ(surface.numControlPoints[1], 2);
    EXPECT_EQ(surface.numCoordinates, 3);
    // The old layout must survive whole: a row of 3 points by 3 coordinates is 9, and two rows
    // make the 18 values checked next.
    EXPECT_EQ(surface.cpStride[1], 9);
    EXPECT_EQ(surface.controlPoints.Size(), 18u);
    EXPECT_EQ(ControlPoint(surface, 2, 1), Tagged(2, 1, 3));
  }

  // The largest counts indices reach are still asked of the allocator (none here).
  BSpline empty(BSpline::TwoIndepVars, nullptr);
  RecordingErrorHandler handler;
  EXPECT_TRUE(empty.Resize(INT_MAX, 0, 0, 0, 0, 0, 1, false, false));
  EXPECT_TRUE(handler.Messages().empty());
  // INT_MAX points of one coordinate give a stride of exactly INT_MAX, the largest that is
  // accepted.
  EXPECT_EQ(empty.cpStride[1], INT_MAX);
}

TEST(BSplineData, ControlPointsKeepTheirIndicesWhenTheCountsChange)
{
  struct Case
  {
    // Growth and shrinkage of u alone, v alone, both together and in opposite senses. A change of
    // u alters the row length and forces rows to move; a change of v alone only adds or drops rows
    // at the end.
    int u, v;
  } const cases[] = {{5, 2}, {2, 2}, {3, 4}, {5, 3}, {2, 1}, {1, 4}};
  for (Case const& c : cases)
  {
    BSpline surface(BSpline::TwoIndepVars, nullptr);
    ASSERT_TRUE(surface.Resize(3, 2, 7, 6, 3, 3, 3, false, false));
    FillTagged(surface);
    int const n[2] = {c.u, c.v};
    // For 5 x 2 the row length goes from 9 to 15, so point (0, 1) has to move from position 9 to
    // 15. Positions 9 to 14 then belong to the new points (3, 0) and (4, 0) and must be cleared of
    // the old row.
    ASSERT_TRUE(surface.Resize_ControlPoints(n));
    ASSERT_EQ(surface.numControlPoints[0], c.u);
    ASSERT_EQ(surface.numControlPoints[1], c.v);
    ASSERT_EQ(surface.controlPoints.Size(), static_cast<unsigned long>(c.u * c.v * 3));
    for (int j = 0; j < c.v; ++j)
      for (int i = 0; i < c.u; ++i)
      {
        std::vector<double> const expected = (i < 3 && j < 2) ? Tagged(i, j, 3) : std::vector<double>(3, 0.0);
        EXPECT_EQ(ControlPoint(surface, i, j), expected) << c.u << " x " << c.v << ", point " << i << ", " << j;
      }
  }

  BSpline curve(BSpline::OneIndepVar, nullptr);
  ASSERT_TRUE(curve.Resize(4, 1, 8, 0, 3, 0, 2, false, false));
  FillTagged(curve);
  // The v count of 9 is ignored for a curve, which keeps its single row.
  int const grown[2] = {6, 9};
  ASSERT_TRUE(curve.Resize_ControlPoints(grown));
  EXPECT_EQ(curve.numControlPoints[1], 1);
  EXPECT_EQ(ControlPoint(curve, 3, 0), Tagged(3, 0, 2));
  EXPECT_EQ(ControlPoint(curve, 5, 0), std::vector<double>(2, 0.0));
}

TEST(BSplineData, HomogeneousControlPoints)
{
  // In a rational point the last stored value is the weight, whatever the count: {6, 2} becomes
  // (6, 0, 0, 2), with missing coordinates 0 and no division by the weight. Non-rational points
  // get weight 1.
  struct Case
  {
    std::uint8_t numCoordinates;
    bool rational;
    std::vector<double> stored;
    double expected[4];
  } const cases[] = {{2, false, {3, 4}, {3, 4, 0, 1}},
                     {2, true, {6, 2}, {6, 0, 0, 2}},
                     {3, false, {3, 4, 5}, {3, 4, 5, 1}},
                     {3, true, {6, 8, 2}, {6, 8, 0, 2}},
                     {4, true, {6, 8, 10, 2}, {6, 8, 10, 2}}};
  for (Case const& c : cases)
  {
    BSpline curve(BSpline::OneIndepVar, nullptr);
    ASSERT_TRUE(curve.Resize(2, 1, 4, 0, 1, 0, c.numCoordinates, c.rational, false));
    // The values go into point 1 while point 0 stays zero, so ignoring the index would give the
    // wrong point.
    for (int k = 0; k < c.numCoordinates; ++k)
      curve.controlPoints[c.numCoordinates + k] = c.stored[k];
    // No expected component is -7, so one that the call left unwritten would be noticed.
    Vector4D point(-7.0);
    curve.Inquire_ControlPoint4D(1, 0, point);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(point[k], c.expected[k]) << int(c.numCoordinates) << (c.rational ? " rational" : "") << ", " << k;
  }
}

TEST(BSplineData, IndexConversionsInBothForms)
{
  BSpline curve(BSpline::OneIndepVar, nullptr);
  ASSERT_TRUE(curve.Resize(7, 1, 11, 0, 3, 0, 3, false, false));
  // Outside Bezier form the two indices differ by the degree: 6 - 3 = 3, and 3 + 3 = 6 back.
  EXPECT_EQ(curve.KnotIndex_Compute_ControlPointIndex(0, 6), 3);
  EXPECT_EQ(curve.ControlPointIndex_Compute_KnotIndex(0, 3), 6);
  // In Bezier form each knot is stored once and neighbouring pieces share a point, so 7 knots of
  // degree 3 need 6 * 3 + 1 = 19 points. Knot 6 is at point 6 * 3 = 18.
  ASSERT_TRUE(curve.Resize(19, 1, 7, 0, 3, 0, 3, false, true));
  EXPECT_EQ(curve.KnotIndex_Compute_ControlPointIndex(0, 6), 18);
  EXPECT_EQ(curve.ControlPointIndex_Compute_KnotIndex(0, 18), 6);
  // Point 17 lies inside the last piece, and the integer division 17 / 3 = 5 gives the knot where
  // that piece starts.
  EXPECT_EQ(curve.ControlPointIndex_Compute_KnotIndex(0, 17), 5);
  // An invalid Bezier degree of 0 does not divide by zero.
  ASSERT_TRUE(curve.Resize(3, 1, 3, 0, 0, 0, 3, false, true));
  EXPECT_EQ(curve.ControlPointIndex_Compute_KnotIndex(0, 2), 2);
  EXPECT_EQ(curve.KnotIndex_Compute_ControlPointIndex(0, 2), 2);
}

TEST(BSplineData, BlockMovesAreOverlapSafe)
{
  // Rows of a 4 x 4 surface moved one row up and one row down inside the same B-spline,
  // with a block narrower than the rows (row by row) and as wide (one move).
  struct Case
  {
    // All three are (u, v) pairs. In the first case source rows 0 to 2 go to rows 1 to 3: copied
    // from row 0 upwards, row 1 would be overwritten before it was read. The second case needs the
    // opposite order. In the last one the columns 0, 1 and 2, 3 do not overlap.
    int srcStart[2], dstStart[2], count[2];
  } const cases[] = {{{1, 0}, {0, 1}, {3, 3}}, {{0, 1}, {1, 0}, {3, 3}}, {{0, 0}, {0, 1}, {4, 3}},
                     {{0, 1}, {0, 0}, {4, 3}}, {{0, 0}, {2, 0}, {2, 4}}};
  for (Case const& c : cases)
  {
    BSpline surface(BSpline::TwoIndepVars, nullptr);
    ASSERT_TRUE(surface.Resize(4, 4, 8, 8, 3, 3, 2, false, false));
    FillTagged(surface);
    BSpline::Move_ControlPoints(&surface, &surface, c.srcStart, c.dstStart, c.count);
    // The expected values come from the tags and not from the surface, because the move may have
    // overwritten its own source.
    for (int j = 0; j < c.count[1]; ++j)
      for (int i = 0; i < c.count[0]; ++i)
        EXPECT_EQ(ControlPoint(surface, c.dstStart[0] + i, c.dstStart[1] + j),
                  Tagged(c.srcStart[0] + i, c.srcStart[1] + j, 2))
          << "block " << i << ", " << j;
  }

  BSpline curve(BSpline::OneIndepVar, nullptr), other(BSpline::OneIndepVar, nullptr);
  ASSERT_TRUE(curve.Resize(5, 1, 9, 0, 3, 0, 2, false, false));
  ASSERT_TRUE(other.Resize(3, 1, 7, 0, 3, 0, 2, false, false));
  FillTagged(curve);
  // Points 1 to 3 go to a curve with a different point count. The v count of 7 has no effect on
  // curves, which have just one row.
  int const from[2] = {1, 0}, to[2] = {0, 0}, count[2] = {3, 7};
  BSpline::Move_ControlPoints(&curve, &other, from, to, count);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ControlPoint(other, i, 0), Tagged(i + 1, 0, 2));

  for (int k = 0; k < 9; ++k)
    curve.knots[0][k] = k;
  // Knots 2 to 6 go to positions 4 to 8 of the same array. A plain forward copy would write knot 4
  // first and then read it again for knot 6, giving 2 there instead of 4.
  BSpline::Move_Knots(&curve, &curve, 0, 2, 4, 5);
  double const expected[] = {0, 1, 2, 3, 2, 3, 4, 5, 6};
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(curve.Inquire_Knot(k, 0), expected[k]) << "knot " << k;
}

TEST(BSplineData, WeightScalingKeepsTheShape)
{
  BSpline curve(BSpline::OneIndepVar, nullptr);
  ASSERT_TRUE(curve.Resize(1, 1, 2, 0, 0, 0, 3, true, false));
  // Stored as x w, y w, w, so this is the point (1, 2) with weight 2. Scaling gives (4, 8, 4),
  // still the point (1, 2), which is why all values are multiplied and not the weight alone.
  curve.controlPoints[0] = 2;
  curve.controlPoints[1] = 4;
  curve.controlPoints[2] = 2;
  EXPECT_EQ(curve.Scale_Weights(2.0), Error::No_errors);
  EXPECT_EQ(ControlPoint(curve, 0, 0), (std::vector<double>{4, 8, 4}));

  RecordingErrorHandler handler;
  // Only the flag is cleared and the values stay, so the last check shows that a refusal scales
  // nothing.
  curve.rational = false;
  EXPECT_EQ(curve.Scale_Weights(2.0), Error::Invalid_entity);
  EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"BSpline::Scale_Weights:  BSpline must be rational!\n"});
  EXPECT_EQ(ControlPoint(curve, 0, 0), (std::vector<double>{4, 8, 4}));
}

TEST(BSplineData, AffineTransformsInEveryAcceptedFormAndRefusals)
{
  // The three offsets differ, so swapped axes would show, and the missing z offset can be
  // recognised in the planar cases.
  TransformMatrix const move = TransformMatrix::Translation(Vector3D(1, 2, 3));
  struct Case
  {
    // With three rational coordinates the third is the weight: {2, 2, 2} is the point (1, 1),
    // which moves to (2, 3) and is stored as (4, 6, 2), the z offset being dropped. An empty
    // message marks a form that is accepted; refused forms expect their stored values back.
    std::uint8_t numCoordinates;
    bool rational;
    std::vector<double> stored;
    std::vector<double> expected;
    std::string message;
  } const cases[] = {
    {2, false, {1, 1}, {2, 3}, ""},
    {3, false, {1, 1, 1}, {2, 3, 4}, ""},
    {3, true, {2, 2, 2}, {4, 6, 2}, ""},
    {4, true, {2, 2, 2, 2}, {4, 6, 8, 2}, ""},
    {2, true, {2, 2}, {2, 2}, "BSpline::BSpline_Apply_Transform - Rational B-Spline MUST be 3D or 4D\n"},
    {4, false, {1, 1, 1, 1}, {1, 1, 1, 1},
     "BSpline::BSpline_Apply_Transform - Non-rational B-Spline MUST be 2D or 3D\n"},
  };
  for (Case const& c : cases)
  {
    BSpline curve(BSpline::OneIndepVar, nullptr);
    ASSERT_TRUE(curve.Resize(2, 1, 4, 0, 1, 0, c.numCoordinates, c.rational, false));
    // Both points get the same values, so a transform that stopped after the first point would
    // fail.
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < c.numCoordinates; ++k)
        curve.controlPoints[i * c.numCoordinates + k] = c.stored[k];
    RecordingErrorHandler handler;
    Error const result = curve.BSpline_Apply_Transform(move);
    EXPECT_EQ(result, c.message.empty() ? Error::No_errors : Error::Invalid_entity) << c.message;
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(ControlPoint(curve, i, 0), c.expected) << int(c.numCoordinates) << ", point " << i;
    if (c.message.empty())
      EXPECT_TRUE(handler.Messages().empty());
    else
      EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{c.message});
  }
}
