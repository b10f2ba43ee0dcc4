// Tests of the Bezier stack: the layout of its pieces, the scratch piece of an empty stack,
// and growth, which keeps the requested sizes while the spacing follows the capacity.
#include <gtest/gtest.h>

#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierStack.h"

using RQ::BSpline;
using RQ::BSplineInterval;

TEST(BezierStack, PiecesLieSideBySideWithTheirOwnLimits)
{
  struct Case
  {
    BSpline::NumIndepVars kind;
    int pieces, degreeU, degreeV;
    unsigned char coordinates;
  } const cases[] = {{BSpline::OneIndepVar, 0, 3, 7, 2}, {BSpline::OneIndepVar, 4, 2, 0, 4},
                     {BSpline::TwoIndepVars, 0, 3, 3, 3}, {BSpline::TwoIndepVars, 3, 2, 1, 4}};
  for (Case const& c : cases)
  {
    BezierStack stack(c.kind, c.pieces, c.degreeU, c.degreeV, c.coordinates, false);
    ASSERT_EQ(stack.Inquire_NumPieces(), c.pieces + 1);
    BSpline const* s = stack.Inquire_Spline();
    EXPECT_TRUE(s->bezierForm);
    EXPECT_EQ(s->degree[1], c.kind == BSpline::OneIndepVar ? 0 : c.degreeV);
    EXPECT_EQ(stack.Inquire_Scratch(), stack.Inquire_Piece(c.pieces));
    for (int i = 0; i <= c.pieces; ++i)
    {
      BSplineInterval* piece = stack.Inquire_Piece(i);
      EXPECT_EQ(piece->owner, s);
      EXPECT_EQ(piece->controlPoints, s->controlPoints.Data() + (c.degreeU + 1) * i * s->cpStride[0]);
      EXPECT_EQ(piece->knotStart[0], s->knots[0].Data() + 2 * i);
      // Every piece has room for its control points: write the last one of the last piece.
      int const last = c.kind == BSpline::OneIndepVar ? 0 : s->degree[1];
      double values[4] = {1, 2, 3, 4};
      piece->Assign_ControlPoint(c.degreeU, last, values);
    }
    EXPECT_EQ(s->controlPoints.Size(), static_cast<unsigned long>((c.degreeU + 1) * (c.pieces + 1) *
                                                                   (c.kind == BSpline::OneIndepVar ? 1 : c.degreeV + 1) *
                                                                   c.coordinates));
  }
}

TEST(BezierStack, GrowsOnlyForLargerRequests)
{
  BezierStack stack(BSpline::OneIndepVar, 2, 3, 0, 2, false);
  double const* before = stack.Inquire_Spline()->controlPoints.Data();
  // Smaller: the capacity stays, the requested sizes are set.
  ASSERT_EQ(stack.Resize_ControlPoints(1, 5, 2, true), RQ::Error::No_errors);
  EXPECT_EQ(stack.Inquire_MaxDegreeU(), 3);
  EXPECT_EQ(stack.Inquire_Spline()->degree[0], 1);
  EXPECT_EQ(stack.Inquire_Spline()->degree[1], 0);
  EXPECT_TRUE(stack.Inquire_Spline()->rational);
  EXPECT_EQ(stack.Inquire_Spline()->controlPoints.Data(), before);
  // Larger: every piece gets the new capacity, the pieces are rebuilt.
  ASSERT_EQ(stack.Resize_ControlPoints(4, 0, 3, false), RQ::Error::No_errors);
  EXPECT_EQ(stack.Inquire_MaxDegreeU(), 4);
  EXPECT_EQ(stack.Inquire_MaxCoordinates(), 3);
  EXPECT_EQ(stack.Inquire_NumPieces(), 3);
  BSpline const* s = stack.Inquire_Spline();
  EXPECT_EQ(s->controlPoints.Size(), 5ul * 3 * 3);
  EXPECT_EQ(stack.Inquire_Piece(2)->controlPoints, s->controlPoints.Data() + 10 * s->cpStride[0]);
  // Fewer coordinates than the capacity keep its spacing.
  ASSERT_EQ(stack.Resize_ControlPoints(2, 0, 2, false), RQ::Error::No_errors);
  EXPECT_EQ(s->numCoordinates, 2);
  EXPECT_EQ(s->cpStride[0], 3);
}
