// B-spline surface knot editing, degree elevation, compatibility and the change between
// the B-spline and the Bezier basis: knots, counts and forms after each edit, the shape
// kept at sample parameters, the refusals with their texts, and the events each edit
// sends (one change event per edit, none for a basis change).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineSurfaceEditTestTools.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BezierSurface.h"
#include "rq/bspline/BSplineSurfaceBasisChanger.h"
#include "rq/object/EntityList.h"

using namespace RQ;
using namespace RQTest;

namespace
{

// A copy to compare shapes against after an edit.
BSplineSurface* Copy(BSplineSurface const* surface)
{
  // Taken before the edit, since the edits work on the surface in place and would leave no earlier
  // shape to measure against.
  return surface->Copy(false);
}

} // namespace

// Each row inserts one knot into a fresh surface, then checks the knot vector, the point count and
// the form in the edited direction, and the distance to a copy made beforehand. The u degree is 3
// in every row, so only the v degree is part of the table.
TEST(BSplineSurfaceEdit, AddKnotInsertsWithoutChangingTheShape)
{
  struct Case
  {
    char const* name;
    int degreeV;
    std::vector<double> knotsU, knotsV;
    bool rational, bezier;
    // The expected knots are compared exactly, so 0.5 + 1e-12 has to be stored as the existing
    // 0.5, raising its multiplicity to two, and not as a new value beside it.
    double value;
    short dir;
    std::vector<double> knots; // of dir afterwards
    // In standard form this is knots - degree - 1, so nine knots of degree 3 give 5 points. In
    // Bezier form it is degree * (breakpoints - 1) + 1, so three breakpoints give 3 * 2 + 1 = 7,
    // or 5 for degree 2.
    int points;                // in dir afterwards
  } const cases[] = {
    {"cubic midpoint in u", 3, Cubic01, Cubic01, false, false, 0.5, 0, CubicHalf, 5},
    {"cubic midpoint in v", 3, Cubic01, Cubic01, false, false, 0.5, 1, CubicHalf, 5},
    {"rational quadratic v", 2, Cubic01, Quadratic02, true, false, 1.5, 1, {0, 0, 0, 1, 1.5, 2, 2, 2}, 5},
    {"near an interior knot inserts that knot", 3, CubicHalf, Cubic01, false, false, 0.5 + 1e-12, 0,
     {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}, 6},
    {"Bezier breakpoint", 3, {0, 1}, {0, 1}, false, true, 0.5, 0, {0, 0.5, 1}, 7},
    {"rational Bezier breakpoint in v", 2, {0, 1}, {0, 2}, true, true, 0.5, 1, {0, 0.5, 2}, 5},
  };
  for (Case const& c : cases)
  {
    SurfaceHolder surface(MakeBSplineSurface(3, c.degreeV, c.knotsU, c.knotsV, WavyPoints(c.rational),
                                             c.rational ? 4 : 3, c.rational, c.bezier));
    SurfaceHolder before(Copy(surface.surface));
    EventCounts events;
    // Watching starts once the surface is built and copied, so the tally covers the edit alone.
    EventTally::Watch(surface.surface, &events);
    EXPECT_EQ(surface->Add_Knot(c.value, c.dir), Error::No_errors) << c.name;
    EXPECT_EQ(Knots(surface.data(), c.dir), c.knots) << c.name;
    EXPECT_EQ(surface.data().numControlPoints[c.dir], c.points) << c.name;
    EXPECT_EQ(surface.data().bezierForm, c.bezier) << c.name;
    // The sample range comes from the copy, so the edited surface must still cover the limits it
    // had before the insertion.
    EXPECT_LT(MaxDistance(surface.surface, before.surface, Limits(before.surface)), ShapeTolerance) << c.name;
    EXPECT_EQ(events.changes, 1) << c.name;
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::No_errors) << c.name;
  }
}

TEST(BSplineSurfaceEdit, AddKnotRefusals)
{
  // Three insertions of one value fill a cubic knot; the fourth is refused.
  SurfaceHolder surface(MakeBSplineSurface(3, 3, Cubic01, Cubic01, WavyPoints(false), 3, false));
  EventCounts events;
  EventTally::Watch(surface.surface, &events);
  // Cubic01 has no interior knot, so 0.25 goes from multiplicity 0 to 3, which equals the degree.
  // Each successful call sends its own change event, and the refused fourth call must leave both
  // the knots and the count of 3 as they are.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(surface->Add_Knot(0.25, 1), Error::No_errors);
  RecordingErrorHandler handler;
  EXPECT_EQ(surface->Add_Knot(0.25, 1), Error::Maximum_knot_multiplicity);
  EXPECT_EQ(Knots(surface.data(), 1), (std::vector<double>{0, 0, 0, 0, 0.25, 0.25, 0.25, 1, 1, 1, 1}));
  EXPECT_EQ(events.changes, 3);

  // The rows cover both reasons for refusal. The interval is open, so its end values 0.0 and 1.0
  // are refused just like 1.5, which lies outside it. The last row hits a Bezier breakpoint that
  // is already there.
  struct Case
  {
    bool bezier;
    double value;
    short dir;
    Error error;
    std::string message; // empty: none
  } const cases[] = {
    {false, 0.0, 0, Error::Parameter_outofrange,
     "BSplineSurface::Add_Knot:  Parameter value not in interior of primary interval in U!!\n"
     "\tInterval = [0.000000, 1.000000]\n\tValue = 0.000000\n"},
    {false, 1.5, 1, Error::Parameter_outofrange,
     "BSplineSurface::Add_Knot:  Parameter value not in interior of primary interval in V!!\n"
     "\tInterval = [0.000000, 1.000000]\n\tValue = 1.500000\n"},
    {true, 1.0, 0, Error::Parameter_outofrange,
     "BezierSurface::Add_Knot:  Parameter value not in interior of primary interval!!\n"},
    {true, 0.5, 1, Error::Maximum_knot_multiplicity, ""},
  };
  for (Case const& c : cases)
  {
    // The Bezier surface has breakpoints {0, 1} in u and {0, 0.5, 1} in v. Thus 1.0 in u is an end
    // of the interval, while 0.5 in v is an existing breakpoint, which in this form already counts
    // as a knot of full multiplicity.
    SurfaceHolder s(c.bezier ? MakeBSplineSurface(3, 3, {0, 1}, {0, 0.5, 1}, WavyPoints(false), 3, false, true)
                             : MakeBSplineSurface(3, 3, Cubic01, Cubic01, WavyPoints(false), 3, false));
    // A copy of the knots, needed because a refused insertion must leave the vector exactly as it
    // was.
    std::vector<double> const knots = Knots(s.data(), c.dir);
    EventCounts counts;
    EventTally::Watch(s.surface, &counts);
    // One handler serves the whole test, so texts from the fourth insertion above or from an
    // earlier row must be dropped before this row's texts are compared.
    handler.Forget();
    EXPECT_EQ(s->Add_Knot(c.value, c.dir), c.error) << c.message;
    EXPECT_EQ(handler.Texts("error"), c.message.empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.message});
    EXPECT_EQ(Knots(s.data(), c.dir), knots);
    EXPECT_EQ(counts.changes, 0);
  }
}

TEST(BSplineSurfaceEdit, MergeAndRemoveKnots)
{
  SurfaceHolder surface(MakeBSplineSurface(3, 2, CubicHalf, Quadratic02, WavyPoints(true), 4, true));
  SurfaceHolder before(Copy(surface.surface));
  EventCounts events;
  EventTally::Watch(surface.surface, &events);

  // Its own knot vectors add nothing.
  std::vector<double> const ownU = Knots(surface.data(), 0), ownV = Knots(surface.data(), 1);
  // The input here is the surface's own knot storage, while the v call passes a separate vector.
  // Both must find nothing to insert.
  EXPECT_EQ(surface->Merge_Knots(surface.data().knots[0].Data(), surface.data().numKnots[0], 0), Error::No_errors);
  EXPECT_EQ(surface->Merge_Knots(ownV.data(), static_cast<int>(ownV.size()), 1), Error::No_errors);
  // A count of zero is accepted as an empty knot vector and is not an error.
  EXPECT_EQ(surface->Merge_Knots(ownV.data(), 0, 1), Error::No_errors);
  EXPECT_EQ(Knots(surface.data(), 0), ownU);
  EXPECT_EQ(Knots(surface.data(), 1), ownV);
  EXPECT_EQ(events.changes, 0);

  // A knot vector with a new value and one of higher multiplicity.
  std::vector<double> const wanted = {0, 0, 0, 0, 0.25, 0.5, 0.5, 1, 1, 1, 1};
  // Merging takes the larger multiplicity of each knot, not the sum: 0.5 is there once and wanted
  // twice, so it is inserted once more. With the new 0.25 that makes two insertions, from 9 knots
  // to 11.
  EXPECT_EQ(surface->Merge_Knots(wanted.data(), static_cast<int>(wanted.size()), 0), Error::No_errors);
  EXPECT_EQ(Knots(surface.data(), 0), wanted);
  // Merging sends one event for each inserted knot, not one for the whole call.
  EXPECT_EQ(events.changes, 2);
  EXPECT_LT(MaxDistance(surface.surface, before.surface, Limits(before.surface)), ShapeTolerance);

  // Removing a knot drops knot k and the string k - (p + 1) / 2 without touching the rest.
  SurfaceHolder plain(MakeBSplineSurface(3, 3, CubicHalf, Cubic01, WavyPoints(false), 3, false));
  // A reference into the surface, so the knots, counts and strides read through it after the
  // removal are the current ones.
  BSpline const& p = plain.data();
  std::vector<std::vector<double>> strings;
  // Records the three coordinates of one point from each u string, the one at v index 1, as a
  // fingerprint to recognise the string by after the removal.
  for (int i = 0; i < p.numControlPoints[0]; ++i)
    strings.push_back(std::vector<double>(p.controlPoints.Data() + i * p.cpStride[0] + p.cpStride[1],
                                          p.controlPoints.Data() + i * p.cpStride[0] + p.cpStride[1] + 3));
  EventCounts removed;
  EventTally::Watch(plain.surface, &removed);
  // Knot 4 of {0, 0, 0, 0, 0.5, 1, 1, 1, 1} is the single 0.5. No shape comparison follows,
  // because the remaining points are kept as they are and not refitted.
  EXPECT_EQ(plain->Remove_Knot(4, 0), Error::No_errors);
  EXPECT_EQ(Knots(p, 0), Cubic01);
  // A fatal check, since the loop below reads four strings.
  ASSERT_EQ(p.numControlPoints[0], 4);
  // With k = 4 and p = 3 the dropped string is 4 - (3 + 1) / 2 = 2, so the old strings 0, 1, 3 and
  // 4 remain in that order.
  int const kept[] = {0, 1, 3, 4};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::vector<double>(p.controlPoints.Data() + i * p.cpStride[0] + p.cpStride[1],
                                  p.controlPoints.Data() + i * p.cpStride[0] + p.cpStride[1] + 3),
              strings[kept[i]]);
  EXPECT_EQ(removed.changes, 1);
}

// Raising the degree by one in standard form repeats each end knot once more, but an interior knot
// comes out at full multiplicity. In the second row 0.5 goes from one to four, the new degree, and
// 14 knots give 14 - 4 - 1 = 9 points. A Bezier-form surface keeps its breakpoints and only gains
// points.
TEST(BSplineSurfaceEdit, ElevateDegreeKeepsTheShapeAndTheForm)
{
  struct Case
  {
    char const* name;
    int degreeU, degreeV;
    std::vector<double> knotsU, knotsV;
    bool rational, bezier;
    // The degree to reach, not the number of steps to add.
    int degree;
    short dir;
    std::vector<double> knots; // of dir afterwards
    int points;                // in dir afterwards
  } const cases[] = {
    {"bicubic to 4 in u", 3, 3, Cubic01, Cubic01, false, false, 4, 0, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, 5},
    {"interior knot to full multiplicity", 3, 3, CubicHalf, Cubic01, true, false, 4, 0,
     {0, 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1, 1}, 9},
    {"quadratic v to 3", 3, 2, Cubic01, Quadratic02, false, false, 3, 1, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}, 7},
    {"two-piece bilinear Bezier to 3 in u", 1, 1, {0, 0.5, 1}, {0, 1}, false, true, 3, 0, {0, 0.5, 1}, 7},
    {"present degree", 3, 3, CubicHalf, Cubic01, false, false, 3, 0, CubicHalf, 5},
  };
  for (Case const& c : cases)
  {
    SurfaceHolder surface(MakeBSplineSurface(c.degreeU, c.degreeV, c.knotsU, c.knotsV, WavyPoints(c.rational),
                                             c.rational ? 4 : 3, c.rational, c.bezier));
    SurfaceHolder before(Copy(surface.surface));
    EventCounts events;
    EventTally::Watch(surface.surface, &events);
    EXPECT_EQ(surface->Elevate_Degree(c.degree, c.dir), Error::No_errors) << c.name;
    EXPECT_EQ(surface.data().degree[c.dir], c.degree) << c.name;
    EXPECT_EQ(surface.data().bezierForm, c.bezier) << c.name;
    EXPECT_EQ(Knots(surface.data(), c.dir), c.knots) << c.name;
    EXPECT_EQ(surface.data().numControlPoints[c.dir], c.points) << c.name;
    EXPECT_LT(MaxDistance(surface.surface, before.surface, Limits(before.surface)), ShapeTolerance) << c.name;
    // Only the last row asks for the degree it already has, so it alone expects no event. The
    // direction must be part of the condition: the third row asks for 3 in v while the u degree is
    // also 3, yet it does raise v from 2.
    EXPECT_EQ(events.changes, c.degree == c.degreeU && c.dir == 0 ? 0 : 1) << c.name;
  }

  SurfaceHolder bezier(MakeBSplineSurface(3, 3, {0, 1}, {0, 1}, WavyPoints(false), 3, false, true));
  RecordingErrorHandler handler;
  EXPECT_EQ(BezierSurface::Elevate_Degree(bezier.surface, 2, 1), Error::Invalid_entity);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"BezierSurface::Elevate_Degree:  Cannot lower degree from 3 to 2!!\n"});
  EXPECT_EQ(bezier.data().degree[1], 3);

  // A standard-form surface refuses a lower degree in its own form.
  SurfaceHolder standard(MakeBSplineSurface(3, 3, CubicHalf, Cubic01, WavyPoints(false), 3, false));
  handler.Forget();
  // The text names BezierSurface although the call is made on a standard-form surface. The refusal
  // must not leave a trace of a basis change: a trip through the Bezier form would turn the single
  // 0.5 into three.
  EXPECT_EQ(standard->Elevate_Degree(2, 0), Error::Invalid_entity);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"BezierSurface::Elevate_Degree:  Cannot lower degree from 3 to 2!!\n"});
  EXPECT_FALSE(standard.data().bezierForm);
  EXPECT_EQ(Knots(standard.data(), 0), CubicHalf);
}

// Both functions edit the listed surfaces in place, which is why copies are taken before each
// call.
TEST(BSplineSurfaceEdit, MakeCompatibleAndCommonKnotVectors)
{
  // A rational bilinear Bezier surface and a bicubic B-spline surface of 3 coordinates.
  SurfaceHolder a(MakeBSplineSurface(1, 1, {0, 1}, {0, 2}, WavyPoints(true), 4, true, true));
  SurfaceHolder b(MakeBSplineSurface(3, 3, CubicHalf, Cubic01, WavyPoints(false), 3, false));
  SurfaceHolder a0(Copy(a.surface)), b0(Copy(b.surface));
  EntityList<BSplineSurface> list;
  list.Append(a.surface);
  list.Append(b.surface);
  EXPECT_EQ(BSplineSurface::Make_Compatible(&list), Error::No_errors);
  // Each property comes from whichever surface demands more: degree 3 from b, the weights from a.
  // The fourth coordinate follows from being rational, and a also has to leave its Bezier form.
  for (BSplineSurface const* s : {a.surface, b.surface})
  {
    EXPECT_EQ(s->bsplineData.degree[0], 3);
    EXPECT_EQ(s->bsplineData.degree[1], 3);
    EXPECT_TRUE(s->bsplineData.rational);
    EXPECT_EQ(s->bsplineData.numCoordinates, 4);
    EXPECT_FALSE(s->bsplineData.bezierForm);
  }
  EXPECT_LT(MaxDistance(a.surface, a0.surface, Limits(a0.surface)), ShapeTolerance);
  EXPECT_LT(MaxDistance(b.surface, b0.surface, Limits(b0.surface)), ShapeTolerance);

  // Different interior knots and limits: the second is mapped onto the first's limits and
  // both get the union of the knots.
  SurfaceHolder c(MakeBSplineSurface(3, 2, CubicHalf, Quadratic02, WavyPoints(false), 3, false));
  // In u the limits [0, 4] are scaled onto [0, 1], which moves the interior knot 1 to 0.25. In v
  // the limits already agree and d has no interior knot, so it only gains c's knot 1.
  SurfaceHolder d(MakeBSplineSurface(3, 2, {0, 0, 0, 0, 1, 4, 4, 4, 4}, {0, 0, 0, 2, 2, 2}, WavyPoints(false), 3,
                                     false));
  SurfaceHolder d0(Copy(d.surface)), c0(Copy(c.surface));
  EntityList<BSplineSurface> pair;
  pair.Append(c.surface);
  pair.Append(d.surface);
  EXPECT_EQ(BSplineSurface::Make_KnotVectorsCompatible(&pair), Error::No_errors);
  std::vector<double> const u = {0, 0, 0, 0, 0.25, 0.5, 1, 1, 1, 1};
  std::vector<double> const v = {0, 0, 0, 1, 2, 2, 2};
  for (BSplineSurface const* s : {c.surface, d.surface})
  {
    EXPECT_EQ(Knots(s->bsplineData, 0), u);
    EXPECT_EQ(Knots(s->bsplineData, 1), v);
  }
  EXPECT_LT(MaxDistance(c.surface, c0.surface, Limits(c0.surface)), ShapeTolerance);
  // d now runs over u in [0, 1] while its copy still runs over [0, 4], so the sample range is d's
  // new one and u is multiplied by 4 to find the matching point on the copy.
  EXPECT_LT(MaxDistance(d.surface, d0.surface, Limits(d.surface),
                        [](Vector2D const& uv) { return Vector2D(4 * uv.U(), uv.V()); }),
            ShapeTolerance);

  // Interior knots 0.6e-9 apart (the equivalent-knot tolerance is 1e-9): the outer two are
  // distinct, each is the same knot as the middle one, so the middle surface gains none.
  std::vector<SurfaceHolder> chain;
  EntityList<BSplineSurface> close;
  for (double shift : {0.0, 0.6e-9, 1.2e-9})
  {
    std::vector<double> knots = CubicHalf;
    // Index 4 is the only interior knot, between the four zeros and the four ones.
    knots[4] += shift;
    chain.emplace_back(MakeBSplineSurface(3, 3, knots, Cubic01, WavyPoints(false), 3, false));
    // The list is given the surface pointer and not the holder's address, since the holders can
    // move as the vector grows.
    close.Append(chain.back().surface);
  }
  RecordingErrorHandler handler;
  // Being the same knot within a tolerance does not carry over from neighbour to neighbour: 0 and
  // 1.2e-9 differ although both match 0.6e-9. The vectors therefore end with different lengths,
  // and this is reported as an error.
  EXPECT_EQ(BSplineSurface::Make_KnotVectorsCompatible(&close), Error::Invalid_knots);
  EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  BSplineSurface::Make_KnotVectorsCompatible:  "
                                                             "Knot vectors do not have same length!\n"});
  EXPECT_EQ(chain[1].data().numKnots[0], 9);
}

// The round trip restores the shape but not the knots. Every interior knot comes back with
// multiplicity equal to the degree, so the cubic 0.5 returns three times and the quadratic 0.5 and
// 1 twice each.
TEST(BSplineSurfaceBasis, BezierAndBSplineRoundTrip)
{
  struct Case
  {
    char const* name;
    int degreeV;
    std::vector<double> knotsU, knotsV;
    bool rational;
    std::vector<double> breakpointsU, breakpointsV;
    std::vector<double> backU, backV; // standard-form knots after the round trip
  } const cases[] = {
    {"bicubic, one interior knot in u", 3, CubicHalf, Cubic01, false, {0, 0.5, 1}, {0, 1},
     {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}, Cubic01},
    {"rational, quadratic v", 2, CubicHalf, {0, 0, 0, 0.5, 1, 2, 2, 2}, true, {0, 0.5, 1}, {0, 0.5, 1, 2},
     {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}, {0, 0, 0, 0.5, 0.5, 1, 1, 2, 2, 2}},
  };
  for (Case const& c : cases)
  {
    SurfaceHolder surface(MakeBSplineSurface(3, c.degreeV, c.knotsU, c.knotsV, WavyPoints(c.rational),
                                             c.rational ? 4 : 3, c.rational));
    SurfaceHolder before(Copy(surface.surface));
    EventCounts events;
    EventTally::Watch(surface.surface, &events);
    EXPECT_EQ(surface->Use_BezierBasis(), Error::No_errors) << c.name;
    EXPECT_TRUE(surface.data().bezierForm) << c.name;
    EXPECT_EQ(Knots(surface.data(), 0), c.breakpointsU) << c.name;
    EXPECT_EQ(Knots(surface.data(), 1), c.breakpointsV) << c.name;
    // Neighbouring pieces share their boundary points, so two cubic pieces need 3 * 2 + 1 = 7
    // points, not 8.
    EXPECT_EQ(surface.data().numControlPoints[0], 3 * (static_cast<int>(c.breakpointsU.size()) - 1) + 1);
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::No_errors) << c.name;
    EXPECT_LT(MaxDistance(surface.surface, before.surface, Limits(before.surface)), ShapeTolerance) << c.name;
    // Asking for the form the surface already has succeeds, here and again after the change back.
    EXPECT_EQ(surface->Use_BezierBasis(), Error::No_errors) << c.name;

    EXPECT_EQ(surface->Use_BSplineBasis(), Error::No_errors) << c.name;
    EXPECT_FALSE(surface.data().bezierForm) << c.name;
    EXPECT_EQ(Knots(surface.data(), 0), c.backU) << c.name;
    EXPECT_EQ(Knots(surface.data(), 1), c.backV) << c.name;
    EXPECT_LT(MaxDistance(surface.surface, before.surface, Limits(before.surface)), ShapeTolerance) << c.name;
    EXPECT_EQ(surface->Use_BSplineBasis(), Error::No_errors) << c.name;
    // The tally spans all four calls: a basis change rewrites knots and points but describes the
    // same surface, so watchers are not told of a change.
    EXPECT_EQ(events.changes, 0) << c.name;
  }

  // Breakpoints [0, 1, 2] of degree 2 expand to every interior breakpoint twice.
  SurfaceHolder quadratic(MakeBSplineSurface(2, 1, {0, 1, 2}, {0, 1}, WavyPoints(false), 3, false, true));
  EXPECT_EQ(quadratic->Use_BSplineBasis(), Error::No_errors);
  EXPECT_EQ(Knots(quadratic.data(), 0), (std::vector<double>{0, 0, 0, 1, 1, 2, 2, 2}));
  // Degree 1 with a single piece has no interior breakpoint, so only the ends are repeated, degree
  // + 1 = 2 times each.
  EXPECT_EQ(Knots(quadratic.data(), 1), (std::vector<double>{0, 0, 1, 1}));

  // A surface without pieces has no Bezier form.
  BSplineSurface* empty = nullptr;
  BSplineSurface::Create(&empty);
  SurfaceHolder holder(empty);
  EXPECT_EQ(empty->Use_BezierBasis(), Error::Invalid_knots);
}

TEST(BSplineSurfaceBasis, BezierControlPointsOfOnePiece)
{
  // The Bezier points of the second u piece of a bicubic surface are the points of the
  // Bezier-form surface's second piece.
  SurfaceHolder surface(MakeBSplineSurface(3, 2, CubicHalf, Quadratic02, WavyPoints(true), 4, true));
  // The conversion works in place, so it is done on a copy and the original keeps its B-spline
  // form for the piece taken below.
  SurfaceHolder bezier(Copy(surface.surface));
  ASSERT_EQ(bezier->Use_BezierBasis(), Error::No_errors);
  // The piece is the second one in v as well as in u, covering [0.5, 1] x [1, 2].
  BSplineInterval const* piece = surface.data().Inquire_Interval(1, 1);
  BSpline const& b = bezier.data();
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 3; ++i)
    {
      // Room for four values, as the surface is rational.
      double out[4];
      BSplineSurfaceBasisChanger::BezPatchCP(piece, i, j, out);
      // Piece 1 starts at point 1 * degree in each direction, since pieces share their boundary
      // points: 3 in u and 2 in v. So i = 0, j = 0 reads point (3, 2) of the converted surface,
      // and i = 3, j = 2 its last point (6, 4).
      double const* expected = b.controlPoints.Data() + (3 + i) * b.cpStride[0] + (2 + j) * b.cpStride[1];
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(out[c], expected[c], 1e-13) << i << " " << j;
    }
}
