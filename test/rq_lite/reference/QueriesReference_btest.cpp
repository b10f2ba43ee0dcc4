// The reference check of the geometry queries at CI size: each family at a fixed seed,
// every failure printed with its input (see QueriesReference.h), and the failed cases
// compared with the family's list of open faults, so that a new fault, or a fault mended
// without its list being updated, fails the test. Then the kept cases that the check found
// and that are mended, each replayed at its seed and index.
#include "QueriesReference.h"

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using RQTest::QueriesReference::FamilyResult;

struct FamilyRun
{
  char const* family;
  std::size_t count;
  // The cases at seed 175 that still fail: faults found by the check and not yet mended.
  std::vector<std::size_t> open;
};

// Names the case by its family (and not by its bytes) in the test's name.
void PrintTo(FamilyRun const& run, std::ostream* out)
{
  *out << run.family;
}

FamilyResult RunFamily(char const* family, std::uint64_t seed, std::size_t first, std::size_t count)
{
  varn_test::CampaignOptions options;
  options.seed = seed;
  options.first = first;
  options.count = count;
  return RQTest::QueriesReference::Run(family, options, &std::cout);
}

class QueriesReferenceTest : public testing::TestWithParam<FamilyRun>
{
};

TEST_P(QueriesReferenceTest, EveryAnswerMatchesTheReferenceButTheOpenFaults)
{
  FamilyRun const& f = GetParam();
  FamilyResult const result = RunFamily(f.family, 175, 0, f.count);
  EXPECT_EQ(result.cases, f.count);
  EXPECT_EQ(result.failed, f.open) << result.failures << " of " << result.cases << " cases failed";
  // The reference judges most cases: few are skipped as ambiguous (a tangency).
  EXPECT_LE(result.skipped * 10, result.cases) << result.skipped << " skipped";
}

INSTANTIATE_TEST_SUITE_P(
  Families, QueriesReferenceTest,
  testing::Values(
    // Interior minima of Bezier curves that the root finder lost (235, 661, 2032) are
    // found since its roots are no longer merged across values beyond the tolerance.
    FamilyRun{"curve_closest", 3000, {}},
    // The side of a tiny B-spline sheet met through its fitted boundary curve (589): found
    // with the same mend.
    FamilyRun{"surface_closest", 3000, {}},
    // Stretched members, a B-spline sheet and a small cone, whose nearest point lay in a
    // dip that no seed reached (191, 1182): seeded from the members' placed forms.
    FamilyRun{"instance_closest", 3000, {}},
    // Two curves of size 0.01 whose crossing came back 4.5e-4 away (262): mended with the
    // roots.
    FamilyRun{"curve_curve", 3000, {}},
    // Lines through a pole of a large sphere (radius 80 to 500) whose other crossing is
    // lost (684, 686, 882, 1056, 1570, 1717, 2646; at seed 20261231 also 71, 1835, 3990):
    // the singular Jacobians at the pole end the solve of the patch and its piece, and the
    // other crossing in that patch goes with it. Splitting the piece's range after such an
    // end finds it, but a piece tangent to or lying in a patch is singular all along and
    // its halves repeat it hundreds of times (Booleans of touching faces ran for minutes),
    // so the fault stays open until the solver tells a singular point from a singular
    // piece.
    FamilyRun{"curve_surface", 3000, {684, 686, 882, 1056, 1570, 1717, 2646}},
    // Curves a few percent beyond the tolerance with status 0 (22, 66, 239) and parts of
    // curves lost on small cases (4, 94, 140, 161, 258) are mended. Still open: a branch
    // lost on a small case (93), and on large ones (107 and 111 with 2054, 191 and 290
    // with 2080).
    FamilyRun{"surface_surface", 300, {93, 107, 111, 191, 290}},
    // Curves a few percent beyond the tolerance with status 0 (32, 89) are held since the
    // fit is checked between its samples too. Curves across a crease of a Bezier sheet
    // answered 2054 (154, 180) where the nearest point jumps between two samples over a
    // valley (by 5 and 9.5 tolerances): no one curve holds the tolerance there, and such a
    // failed answer is now sought for a jump and skipped.
    FamilyRun{"curve_projection", 300, {}}),
  [](testing::TestParamInfo<FamilyRun> const& info) { return std::string(info.param.family); });

// Lines through a sphere's pole: the solver of a patch and a curve piece ran out of passes
// at the pole and dropped the second crossing; it now searches both halves of the piece.
TEST(QueriesReferenceKeptTest, ALineThroughASpherePoleKeepsItsSecondCrossing)
{
  for (std::size_t index : {97u, 333u})
  {
    FamilyResult const result = RunFamily("curve_surface", 7, index, 1);
    EXPECT_EQ(result.failures, 0u) << "case " << index;
    EXPECT_EQ(result.skipped, 0u) << "case " << index;
  }
}

// A line along a sphere's axis through both poles: an iteration that diverged far outside
// the patch (16 off the sphere) was recorded as a third crossing.
TEST(QueriesReferenceKeptTest, ASolveEndedAtAPoleRecordsNoFalseCrossing)
{
  for (std::size_t index : {9174u})
  {
    FamilyResult const result = RunFamily("curve_surface", 20261231, index, 1);
    EXPECT_EQ(result.failures, 0u) << "case " << index;
    EXPECT_EQ(result.skipped, 0u) << "case " << index;
  }
}

// Members searched through a tree: a patch whose one iteration ended on its side (a
// sphere's patch seen from afar) hid the nearest point inside it, under similarities and
// stretches alike (0.19 off on a sphere scaled by 0.94); the patch now searches its
// quarters.
TEST(QueriesReferenceKeptTest, APatchWhoseIterationEndsOnItsSideSearchesItsQuarters)
{
  for (std::size_t index : {446u, 455u, 606u, 607u, 720u, 1735u, 2315u})
  {
    FamilyResult const result = RunFamily("instance_closest", 175, index, 1);
    EXPECT_EQ(result.failures, 0u) << "case " << index;
    EXPECT_EQ(result.skipped, 0u) << "case " << index;
  }
}

// Surface/surface intersection, each case a fault of its own:
//  - small spheres (radius 0.007 to 0.008) with a plane or a sphere, the curve passing
//    near a pole (843, 1220, 1627): the band cut off about the pole was 1e-3 wide
//    whatever the tolerance, and the curve lost its part there; the band now lies within
//    half the tolerance;
//  - curves on analytic surfaces up to 24 % beyond the tolerance with status 0 (1190,
//    304, 337): the curve on the surface was fitted to the whole tolerance on top of the
//    3-D curve's own deviation; it is now fitted to a quarter of it;
//  - closed loops of a plane inside a hunting cell that no curve enters, on spheres,
//    revolutions and Bezier sheets (1030, 1795, 10155, 1186): the empty cell was dropped;
//    it is now split while the plane's side changes over it.
TEST(QueriesReferenceKeptTest, SurfaceIntersectionKeepsPoleBandsLoopsAndTheTolerance)
{
  for (std::size_t index : {843u, 1220u, 1627u, 1190u, 304u, 337u, 1030u, 1795u, 10155u, 1186u})
  {
    FamilyResult const result = RunFamily("surface_surface", 20261231, index, 1);
    EXPECT_EQ(result.failures, 0u) << "case " << index;
    EXPECT_EQ(result.skipped, 0u) << "case " << index;
  }
}

// Members under a stretch or a shear (B-spline and Bezier sheets, cones, tori): the
// nearest point in the parent frame lay in a dip that neither the local nearest point nor
// any object's nearest point led to (a torus stretched by 0.35 and 2.4 answered 89 for
// 71.5); the nearest point of each member surface's B-spline form, placed by the
// transform, now seeds the descent.
TEST(QueriesReferenceKeptTest, AStretchedOrShearedMemberIsSearchedOnItsPlacedForm)
{
  for (std::size_t index : {2358u, 4089u, 6837u, 10167u, 14475u, 15412u, 16868u})
  {
    FamilyResult const result = RunFamily("instance_closest", 20261231, index, 1);
    EXPECT_EQ(result.failures, 0u) << "case " << index;
    EXPECT_EQ(result.skipped, 0u) << "case " << index;
  }
}

// A B-spline sheet moved by a translation and searched through its tree: the patch's one
// iteration stopped at a stationary point inside it (0.2583 away) while a nearer dip of
// the same patch (0.2560) went unseen; a stationary point now sends the patch to its
// quarters when the hull of its control points reaches nearer along the way to the query.
TEST(QueriesReferenceKeptTest, APatchWhoseHullReachesNearerThanItsStationaryPointSearchesItsQuarters)
{
  FamilyResult const result = RunFamily("instance_closest", 20261231, 14142, 1);
  EXPECT_EQ(result.failures, 0u);
  EXPECT_EQ(result.skipped, 0u);
}

// Curve projection, the fit measured at its samples only: curves on every kind of surface
// (a B-spline sheet, a sphere, a cylinder, a torus, a Bezier sheet) lay up to 3 % beyond
// the tolerance between the samples, with status 0; the fit is now checked between them
// (evaluated where a bound of the deviation exceeds the tolerance), and a piece beyond it
// is fitted again.
TEST(QueriesReferenceKeptTest, AProjectedCurveHoldsItsToleranceBetweenTheFitsSamples)
{
  struct Case
  {
    std::uint64_t seed;
    std::size_t index;
  };
  for (Case const c : {Case{175, 32}, Case{175, 89}, Case{20261310, 2278}, Case{20261310, 447}, Case{20261310, 252},
                       Case{20261310, 1530}, Case{20261310, 369}})
  {
    FamilyResult const result = RunFamily("curve_projection", c.seed, c.index, 1);
    EXPECT_EQ(result.failures, 0u) << "seed " << c.seed << " case " << c.index;
    EXPECT_EQ(result.skipped, 0u) << "seed " << c.seed << " case " << c.index;
  }
}

// Curve projection onto cylinders and tori, the curve well off the surface (inside a
// cylinder by a quarter of its radius, 978): the coarse mapping carried the curve's tangent
// onto the surface, which misses the feet's motion there (by a third), bisected to its
// last sample and answered 2054 with no curve; such a bisection is now made again with
// the feet's derivatives.
TEST(QueriesReferenceKeptTest, ACurveInsideACylinderOrTorusIsMappedAlongItsFeet)
{
  for (std::size_t index : {978u, 3216u, 323u, 1470u})
  {
    FamilyResult const result = RunFamily("curve_projection", 20261310, index, 1);
    EXPECT_EQ(result.failures, 0u) << "case " << index;
    EXPECT_EQ(result.skipped, 0u) << "case " << index;
  }
}

// Curve projection across a valley of a Bezier sheet whose nearest point jumps between two
// of the check's samples (by 5 to 200 tolerances): the projection answered 2054, which the
// check counted as a fault because the samples' second differences did not show the jump;
// a failed answer is now sought for a jump between the samples and skipped as no one curve.
TEST(QueriesReferenceKeptTest, AProjectionWhoseNearestPointJumpsBetweenTheSamplesIsNoOneCurve)
{
  struct Case
  {
    std::uint64_t seed;
    std::size_t index;
  };
  for (Case const c : {Case{175, 154}, Case{175, 180}, Case{20261310, 50}})
  {
    FamilyResult const result = RunFamily("curve_projection", c.seed, c.index, 1);
    EXPECT_EQ(result.failures, 0u) << "seed " << c.seed << " case " << c.index;
    EXPECT_EQ(result.skipped, 1u) << "seed " << c.seed << " case " << c.index;
  }
}

// Curve projection onto a Bezier sheet whose nearest point lies on a ridge between two
// pieces: OpenCASCADE's projection gives only points where the distance is stationary and
// put the reference foot 4 tolerances away from the ridge; the nearest points on the
// creases' lines are now candidates of the reference too.
TEST(QueriesReferenceKeptTest, TheReferenceFootOfACurveProjectionMayLieOnACrease)
{
  FamilyResult const result = RunFamily("curve_projection", 20261310, 13372, 1);
  EXPECT_EQ(result.failures, 0u);
  EXPECT_EQ(result.skipped, 0u);
}

// B-spline and Bezier surfaces: a piece whose one iteration ended on its side (0.028 off
// on a Bezier sheet), and a best point on a side of a cell or piece with the nearest point
// just inside it; the piece now searches its quarters and the best point is polished over
// the whole surface.
TEST(QueriesReferenceKeptTest, TheNearestPointInsideAPieceOrJustInsideASideIsFound)
{
  for (std::size_t index : {235u, 2296u, 2793u})
  {
    FamilyResult const result = RunFamily("surface_closest", 175, index, 1);
    EXPECT_EQ(result.failures, 0u) << "case " << index;
    EXPECT_EQ(result.skipped, 0u) << "case " << index;
  }
}

} // namespace
