// The reference check of the geometry queries at CI size: each family at a fixed seed,
// every failure printed with its input (see QueriesReference.h), and the failed cases
// compared with the family's list of open faults, so that a new fault, or a fault mended
// without its list being updated, fails the test. Then the kept cases that the check found
// and that are mended, each replayed at its seed and index.
#include "QueriesReference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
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

// Replays kept cases of a family one at a time: each passes, and none is skipped.
void Expect_KeptCases(char const* family, std::uint64_t seed, std::initializer_list<std::size_t> indices)
{
  for (std::size_t index : indices)
  {
    FamilyResult const result = RunFamily(family, seed, index, 1);
    EXPECT_EQ(result.failures, 0u) << family << " seed " << seed << " case " << index;
    EXPECT_EQ(result.skipped, 0u) << family << " seed " << seed << " case " << index;
  }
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
    // Lines through a pole of a large sphere (radius 80 to 500) whose other crossing was
    // lost (684, 686, 882, 1056, 1570, 1717, 2646): found since a solve ended at a
    // singular point is run again on either side of it. Curves through or next to a pole
    // or an apex (161 of the 426 near-point queries) keep the crossing there since the band
    // along a side that is one point is searched on its own.
    FamilyRun{"curve_surface", 3000, {}},
    // Curves a few percent beyond the tolerance with status 0 (22, 66, 239) and parts of
    // curves lost on small cases (4, 94, 140, 161, 258) are mended, and so are the branches
    // lost across the creases of Bezier sheets (107 with 2054, 191 and 290 with 2080) and
    // the closed loops inside the box of another curve (93, 111).
    FamilyRun{"surface_surface", 300, {}},
    // Small spheres whose loop on a sphere lay between the samples of its box (52, 65,
    // 272) are mended.
    FamilyRun{"surface_loops", 300, {}},
    // Curves a few percent beyond the tolerance with status 0 (32, 89) are held since the
    // fit is checked between its samples too. Curves across a crease of a Bezier sheet
    // answered 2054 (154, 180) where the nearest point jumps between two samples over a
    // valley (by 5 and 9.5 tolerances): no one curve holds the tolerance there, and such a
    // failed answer is now sought for a jump and skipped.
    FamilyRun{"curve_projection", 300, {}},
    // Lines, circles, ellipses and Bezier curves projected normally onto the same surfaces.
    FamilyRun{"other_projection", 400, {}},
    // Every surface kind against a cylinder, a cone, a sphere or a torus through one of
    // its points.
    FamilyRun{"surface_pairs", 300, {}},
    // The same pairs with the cylinder, cone, sphere or torus as the first operand.
    FamilyRun{"surface_pairs_swapped", 300, {}},
    // Two spheres whose circle crosses the ball's seam at its pole cap or beside it.
    FamilyRun{"pole_seam_pairs", 100, {}},
    // A horn torus against a partner through a point beside its centre, either first.
    FamilyRun{"horn_centre_pairs", 200, {}},
    // The curve projection's curves swept along a direction onto the same surfaces. The
    // refusals with 2067 where the curve's tangent came within a degree of the direction
    // (59, 188, 192, 210, 221, 257, 279, 336, 377, 379, 397), 2079 above the intersector's
    // minimum (244) and the branches lost with directions nearly along the curve's chord
    // (69, 75) are mended since the curve is swept as it is seen along the direction and
    // cut at its sharp turns; a branch lost with 2079 along a Bezier sheet's axis (232)
    // since the hunt looks for closed loops with an extrusion.
    FamilyRun{"curve_vector_projection", 400, {}},
    // Lines, circles, ellipses and Bezier curves swept along a direction onto the same
    // surfaces. A Bezier curve whose tangent touches the direction at its start (within
    // 8e-4 degrees) answered 2079 above the intersector's minimum (118): the piece began
    // on the singular line of its sweep, since a tip at an end of the curve was not cut.
    FamilyRun{"other_vector_projection", 400, {}},
    // Every surface kind against a B-spline or Bezier sheet that is the graph of a wavy
    // function over a square about one of its points. Branches and closed loops of two
    // general sheets, lost with status 0 in about 1.3 % of the cases before the hunt took
    // the second sheet's signed distance as its side.
    FamilyRun{"sheet_pairs", 200, {}},
    // The same pairs with the sheet as the first operand. A closed loop 0.08 across of a
    // Bezier sheet and the graph (7), about an extremum of the distance that no sample
    // started Newton's iteration towards, is found since a box with a sample nearer the
    // sheet than the samples' spacing is split on (down to half a cell).
    FamilyRun{"sheet_pairs_swapped", 200, {}}),
  [](testing::TestParamInfo<FamilyRun> const& info) { return std::string(info.param.family); });

// Lines through a sphere's pole: the solver of a patch and a curve piece ran out of passes
// at the pole and dropped the second crossing; it now searches both halves of the piece.
TEST(QueriesReferenceKeptTest, ALineThroughASpherePoleKeepsItsSecondCrossing)
{
  Expect_KeptCases("curve_surface", 7, {97u, 333u});
}

// Lines through a pole of a large sphere: every box about the pole is singular (the pole is
// a side of the patch, and each of its points holds the crossing), so the singular
// Jacobians ended the solve of the patch and its piece. The other crossing in that patch
// was lost (433, 1650, 2328), and when no iteration reached the pole from a neighbouring
// box, the pole's crossing too (53170, 60993, 79602; lines along the axis and across it).
// The pole is now cut out of the piece's range, its crossing recorded, and the parts on
// either side solved again.
TEST(QueriesReferenceKeptTest, ALineThroughALargeSpherePoleKeepsThePoleAndTheOtherCrossing)
{
  Expect_KeptCases("curve_surface", 20261230, {433u, 1650u, 2328u, 53170u, 60993u, 79602u});
}

// A line along a sphere's axis through both poles: an iteration that diverged far outside
// the patch (16 off the sphere) was recorded as a third crossing.
TEST(QueriesReferenceKeptTest, ASolveEndedAtAPoleRecordsNoFalseCrossing)
{
  Expect_KeptCases("curve_surface", 20261231, {9174u});
}

// A Bezier curve whose kink lies 4e-4 above a plane, both its legs dipping through it
// within 1.5e-5 and 2e-5 of the kink's parameter: the check's even samples held both
// crossings in one step, and counted the two found there as extra. The check now samples
// at the knots too.
TEST(QueriesReferenceKeptTest, ACurveDippingThroughAPlaneAboutAKinkCrossesItFourTimes)
{
  Expect_KeptCases("curve_surface", 20261670, {22035u});
}

// A line through a sphere's pole at 6e-5 radians to the tangent plane there (radius 606):
// its second crossing lies 0.076 from the pole, both within one of the check's even steps,
// whose samples all lay on one side, so the pole's crossing that the library found was
// counted as extra. The check now seeks the implicit form's extreme between the samples
// about a sample nearer the surface than both neighbours: the two crossings found there are
// nearly tangent, and the case is skipped as ambiguous, as such crossings are.
TEST(QueriesReferenceKeptTest, ALineGrazingASpherePoleIsJudgedByBothItsCrossings)
{
  FamilyResult const result = RunFamily("curve_surface", 20261900, 62649, 1);
  EXPECT_EQ(result.failures, 0u);
  EXPECT_EQ(result.skipped, 1u);
}

// A line through the tube of a torus of size about 1000, its two crossings nearly normal:
// the solver's iteration ended on the parameters' convergence 1.2e-6 from the torus at the
// second crossing, beyond the same-point distance, and the crossing was dropped with
// status 0. The point is now brought onto both by Newton steps before it is judged.
TEST(QueriesReferenceKeptTest, ACrossingOfALargeTorusIsBroughtWithinTheSamePointDistance)
{
  Expect_KeptCases("curve_surface", 20261772, {4660u});
}

// A line crossing a B-spline surface just inside its border (v = 0.001): OpenCASCADE's
// intersection reported only a crossing beyond the line's end, and the check counted the
// right answer as extra. A crossing it does not report is now judged by the surface's
// nearest point and the line's side of the surface before and after it.
TEST(QueriesReferenceKeptTest, ACrossingJustInsideASplineSurfacesBorderIsJudgedByItsSides)
{
  Expect_KeptCases("curve_surface", 20261772, {48518u});
}

// An ellipse crossing both legs of a corner of a Bezier curve of size 0.01, the two
// crossings 4.8e-7 apart: within the library's same-point distance they are one point, and
// the check counted the one it keeps as a lost crossing.
TEST(QueriesReferenceKeptTest, CrossingsCloserThanTheSamePointDistanceAreOne)
{
  Expect_KeptCases("curve_curve", 20261441, {30231u});
}

// Queries on quartic curves: the root finder's tolerance on (C - P).C' left the parameter
// of the nearest point a few 1e-7 of the piece's range off, 2.7e-8 to 2.9e-8 away from a
// query on a curve of size 0.01 (17522, 19936, 43731) and 8.7e-7 on another
// (83521, a curve below unit size); the nearest point is now polished on the piece.
TEST(QueriesReferenceKeptTest, TheNearestPointOfAQueryOnACurveIsOnTheQuery)
{
  Expect_KeptCases("curve_closest", 20261301, {17522u, 19936u, 43731u, 83521u});
}

// Cones and a sphere placed by rotations, translations and scales, searched through a
// tree:
//  - the nearest point a little way off a cone's apex, which is a side of its patches
//    (57661, 58211 at seed 20261301), or off a small sphere's pole (71508 at seed
//    20261302): the partials along that side vanish, so the iterations from the patches'
//    seeds and their quarters' were thrown along it and none converged; the patch now
//    also starts from the foot of the query on the line out of that point that points
//    most nearly at it;
//  - a query near a cone's axis, about as far from it as its curvature's radius (54003):
//    the first-order steps shrank only by 4 % a pass and the iteration ran out of passes
//    just short of the nearest point; its later passes now take Newton's step with the
//    distance's full Hessian.
TEST(QueriesReferenceKeptTest, AMemberKeepsItsNearestPointsNearAnApexAPoleAndAnAxis)
{
  struct Kept
  {
    std::uint64_t seed;
    std::size_t index;
  };
  for (Kept const& k : {Kept{20261301, 54003}, Kept{20261301, 57661}, Kept{20261301, 58211}, Kept{20261302, 71508}})
  {
    FamilyResult const result = RunFamily("instance_closest", k.seed, k.index, 1);
    EXPECT_EQ(result.failures, 0u) << "seed " << k.seed << " case " << k.index;
    EXPECT_EQ(result.skipped, 0u) << "seed " << k.seed << " case " << k.index;
  }
}

// B-spline and Bezier sheets and a revolution whose local iteration descended by
// first-order steps too slowly to converge in its passes, so that the nearest point was
// missed (14479, 17089, 29145, 84497): its later passes take Newton's step on the
// distance.
TEST(QueriesReferenceKeptTest, ASlowFirstOrderDescentStillConverges)
{
  Expect_KeptCases("surface_closest", 20261301, {14479u, 17089u, 29145u, 84497u});
}

// Members searched through a tree: a patch whose one iteration ended on its side (a
// sphere's patch seen from afar) hid the nearest point inside it, under similarities and
// stretches alike (0.19 off on a sphere scaled by 0.94); the patch now searches its
// quarters.
TEST(QueriesReferenceKeptTest, APatchWhoseIterationEndsOnItsSideSearchesItsQuarters)
{
  Expect_KeptCases("instance_closest", 175, {446u, 455u, 606u, 607u, 720u, 1735u, 2315u});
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
  Expect_KeptCases("surface_surface", 20261231, {843u, 1220u, 1627u, 1190u, 304u, 337u, 1030u, 1795u, 10155u, 1186u});
}

// Bezier sheets (whose pieces join with a kink) against planes and spheres, the curve
// crossing a crease: a point on the crease carried the partials of the piece below it, so
// the box above saw the curve leave it in the wrong direction and halved towards it some
// thirty times. The tiny pieces then failed the fit onto the sphere (2054, no curve) or
// onto the plane (the branch lost), or their arcs missed parts of the branch. A point on a
// crease that bounds a box now carries, for that box, the partials of the piece inside it.
TEST(QueriesReferenceKeptTest, ACurveAcrossACreaseOfABezierSheetIsTracedOnEachSide)
{
  Expect_KeptCases("surface_surface", 20261313, {455u, 626u, 893u, 1176u, 1340u, 2996u});
}

// Closed loops lost: against a plane, inside a box whose two points on its sides became a
// segment at once (wavy B-spline and Bezier sheets: 171, 486, 489, 1433, 1575); against
// a sphere, inside a box with no point or two (sheets and a cylinder: 1638, 1789, 2117,
// 2492), where nothing looked for loops at all. A box with no point or two is now split
// while the side of the plane or the sphere, sampled over it, has a region cut off from
// the box's sides.
TEST(QueriesReferenceKeptTest, AClosedLoopInsideABoxIsFoundAgainstAPlaneOrASphere)
{
  Expect_KeptCases("surface_surface", 20261313, {171u, 486u, 489u, 1433u, 1575u, 1638u, 1789u, 2117u, 2492u});
}

// Small spheres (radius 0.07 to 0.22) about a point of a sphere of unit size: each
// loop lay inside one box, between the 9 x 9 samples that look for a change of side, and
// was lost with status 0. A box is now also split while a sample lies nearer the sphere
// than the samples lie apart.
TEST(QueriesReferenceKeptTest, ASmallLoopBetweenTheSamplesOfABoxIsFound)
{
  Expect_KeptCases("surface_loops", 175, {52u, 65u, 272u});
}

// A cylinder and a sphere whose curve runs within a few degrees along the cylinder's top
// edge: two points on that edge, where the curve leaves the surface and comes back, were
// joined as a segment although no curve inside the box joins them; its tracing split met
// nothing, and the arc was kept 0.004 off both surfaces with 2079. The segment is now
// dropped and the branches end at the edge.
TEST(QueriesReferenceKeptTest, ASegmentThatNoCurveInItsBoxJoinsIsDropped)
{
  Expect_KeptCases("surface_surface", 20261313, {2280u});
}

// A wavy B-spline sheet against a plane (6): the first box of the hunt above its middle,
// five grid cells wide, held the branch's two points and a loop 0.11 x 0.18 in
// parameters beside the branch; the 17 x 17 samples that look for a region cut off lay
// a sixteenth of the box apart, so the samples between the loop and the branch held the
// loop's side on both and joined its inside to the box's sides, and the loop was lost
// with status 0. A box of several cells is now sampled 16 times per cell (at most 64).
TEST(QueriesReferenceKeptTest, ALoopBesideABranchInABoxOfSeveralCellsIsFound)
{
  Expect_KeptCases("surface_surface", 20261431, {6u});
}

// Curves that graze a side of the surface's limits: a cone's top and bottom edges (a cone
// of size 0.005, 25870, and 51294), a revolution's first profile end (75892), a large
// revolution (75389). The curve runs along the side within 5 degrees where it leaves the
// surface and where it comes back, so both points could start and end a segment, and the
// box between them made one, whose arc ran outside the limits: the curve lay up to 8.9e-4
// beyond the surface with status 0 (or answered 2051, the rest lost). A pair on one side
// of the limits whose box has no curve on the line halfway between them is now split
// there, and each point ends its branch on the side.
TEST(QueriesReferenceKeptTest, ACurveGrazingASideOfTheLimitsEndsWhereItLeaves)
{
  Expect_KeptCases("surface_surface", 20261431, {25870u, 51294u, 75892u, 75389u});
}

// Curves that cross a seam of the first surface at a grazing angle: on a sphere against a
// sphere (50503), on tori against planes and a sphere (5515, 30303, 75652, 83057). Within
// 5 degrees of the seam a point counts as running along it, and its copy on the upper
// side of the seam was left out as if the curve lay on the seam: the stretch on the upper
// side lost its end (a piece 6e-4 long lost with 2080, or 2079), and a curve that dips
// across the seam and comes back had its two points on the lower side joined through a
// box it does not enter, the segment dropped (stretches up to 0.064 lost with 2080). The
// upper copy is now left out only for a curve within 1e-6 of the seam's direction, and a
// pair on the lower side that no curve in its box joins is split apart, the pair of copies
// above tracing the dip. (30303, 75652 and 83057 fail with the first of these undone; the
// others are now also held by the split of a winding curve below.)
TEST(QueriesReferenceKeptTest, ACurveCrossingASeamAtAGrazingAngleIsTracedOnBothSides)
{
  Expect_KeptCases("surface_surface", 20261431, {50503u, 5515u, 30303u, 75652u, 83057u});
}

// Curves that run along a split line of the hunt (a crease of a Bezier sheet, a line
// halfway across a box) and bulge across it a little: the box below the line got the two
// crossings on its side and made them a segment, although the curve between them lies in
// the box above, which holds both points too; its tracing then met the curve beyond the box
// at points already found and gave up with 2079 (Bezier and B-spline sheets against
// planes: 20261431 cases 27059, 30096, 32529, 79696 and 85588, the last with a curve 0.31
// off; 20261531 case 25431). The pair on one side of a box, limits, seam or split line,
// whose box has no curve on the line halfway between them is now split apart there, and
// the box beyond traces the stretch.
TEST(QueriesReferenceKeptTest, ACurveBulgingAcrossASplitLineIsTracedInTheBoxBeyond)
{
  Expect_KeptCases("surface_surface", 20261431, {27059u, 30096u, 32529u, 79696u, 85588u});
  Expect_KeptCases("surface_surface", 20261531, {25431u});
}

// Curves that wind inside a box of several grid cells whose two points on its sides
// became one segment (B-spline and Bezier sheets against planes, an extrusion of size 700:
// 6410, 6658, 34795, 36990, 56012, 57308, 60942, 85382): the curve makes a U or a hairpin
// between two points whose tangents both follow their chord, so the bend tests at the ends
// passed; the tracing's split lines then met turns of the curve heading back, or paired
// points of different turns, and gave up with 2079 (curves up to 0.21 off both surfaces,
// stretches lost). Before such a box becomes a segment, the lines halfway and at the
// quarters between its points must each meet the curve once, heading from start to end
// (where the surfaces cross at a sine of 0.05 at least); else the box is split there.
// (34795 held before the other mends of the hunt only by where its boxes happened to
// split.) A sheet whose curve doubles back between its two boundary points (20261421 case
// 2500) answered 2079 with a curve 0.017 off the same way.
TEST(QueriesReferenceKeptTest, ACurveWindingInABoxOfSeveralCellsIsSplitWhereItTurns)
{
  Expect_KeptCases("surface_surface", 20261431, {6410u, 6658u, 34795u, 36990u, 56012u, 57308u, 60942u, 85382u});
  Expect_KeptCases("surface_surface", 20261421, {2500u});
}

// Curves of planes on wavy B-spline and Bezier sheets that wind between the ends of a
// traced segment, crossing its split line about at right angles to the chord (85884) or
// only in stretches heading back (79119): no point of the line headed from start to end,
// the tracing gave up with 2079 ("Could not compute point during tracing split") and the
// curve came back up to 0.023 off its surfaces with stretches lost. The segment is now
// split on the line across the other direction, which the curve crosses heading onwards
// (a B-spline sheet whose curve makes an S across both lines: 20261631 case 39055).
TEST(QueriesReferenceKeptTest, AWindingCurveIsSplitAcrossTheOtherDirectionWhereItsSplitLineHeadsBack)
{
  Expect_KeptCases("surface_surface", 20261431, {79119u, 85884u});
  Expect_KeptCases("surface_surface", 20261631, {39055u});
}

// B-spline sheets against planes that they cross at a sine of 0.08 to 0.3 (sizes 0.02 to
// 1000): the curve winds between the two points of a large box (U turns and hairpins
// between the lines that the hunt looks at), so the pair became one segment; the tracing
// then split it on lines that met the winding curve heading back against the ends' chord,
// took no point or a point of another turn, and gave up with 2079 (7976, 30181, 64196,
// 66904; curves up to 35 off at size 1000, stretches lost). A split now takes, of the
// points on its line, one that crosses it from the start's side towards the end's.
TEST(QueriesReferenceKeptTest, ACurveWindingBetweenTheEndsOfASegmentIsSplitWhereItCrossesTowardsTheEnd)
{
  Expect_KeptCases("surface_surface", 20261531, {7976u, 30181u, 64196u, 66904u});
  Expect_KeptCases("surface_surface", 20261631, {52738u});
}

// Small loops of a plane on Bezier sheets (0.03 x 0.055 in parameters of a cell 0.33
// wide, 50864), on B-spline sheets (51825, 32553) and on a revolution (77717), inside a
// box that no curve enters: the loop lay between the 9 x 9 samples, which all had one
// side, and was lost with status 0 (32553 and 77717 held before only by where their
// boxes happened to split, and lost their loops so once boxes of several cells were
// sampled per cell and pairs along the limits split apart).
// Such a box now also looks, from the samples nearest the plane or the sphere, for a
// minimum or maximum of its side on the other side of it, and is split through it.
TEST(QueriesReferenceKeptTest, ALoopBetweenTheSamplesOfAnEmptyBoxIsFoundAboutItsExtremum)
{
  Expect_KeptCases("surface_surface", 20261431, {50864u, 51825u, 32553u, 77717u});
}

// A loop 0.02 x 0.01 in parameters on a Bezier sheet of size 780 against a plane (54168),
// inside the first box of a row of three cells whose two points made a segment: the loop
// lay between the samples that look for a region cut off. A box of two points now also
// looks for an extremum of the side on the other side of it in a sample cell whose corners
// all lie on the first side, and is split through it. (The case is now also held by the
// split of a winding curve, the line halfway meeting the loop.)
TEST(QueriesReferenceKeptTest, ALoopSmallerThanTheSamplesOfABoxWithABranchIsFound)
{
  Expect_KeptCases("surface_surface", 20261431, {54168u});
}

// Revolutions of about 1000 against spheres and planes: each curve found on the
// revolution's B-spline form was moved onto the revolution by projecting its 3-D curve to
// at most the large same-point tolerance (1e-4), about 1e-8 of the curve; the fit split at
// every joint of the traced pieces until it ran out of pieces and answered 2055 with no
// curve. A fit that cannot be made that close is now made to a quarter of the curve's own
// tolerance, which the curve still holds.
TEST(QueriesReferenceKeptTest, ALargeCurveIsMovedOffTheFormWithinItsOwnTolerance)
{
  Expect_KeptCases("surface_surface", 20261421, {601u, 4987u, 6430u, 6627u});
}

// Tori against a sphere and a plane (60407, 91715): the curve found on the torus's form,
// moved onto the torus, ran round the axis by more than half a turn between two samples
// of the coarse mapping at which it headed along the tube, so that the nearest copy of
// the second sample lay on the wrong side of the seam and the fit of the projection met a
// jump of a whole period: 2054 and no curve. The mapping is now bisected where the curve's
// length at the speed in a periodic parameter at the ends of an interval reaches half the
// period.
TEST(QueriesReferenceKeptTest, ACurveRunningRoundATorusBetweenTwoMappingSamplesIsMovedOntoIt)
{
  Expect_KeptCases("surface_surface", 20261531, {60407u, 91715u});
  Expect_KeptCases("surface_surface", 20261631, {29317u});
}

// A curve that crosses a split line of the hunt at a grazing angle lies within the
// tolerance of that line beside its crossing, so both boxes along the line get the
// crossing point as one of theirs. The box processed second paired it again, and the
// segment that already left (or reached) the point was moved onto the new pair: the curve
// behind it lost its joint and ended inside the surface, or lost a stretch (B-spline and
// Bezier sheets against planes, 3723, 5195, 7624, 8636; small spheres on B-spline and
// Bezier sheets and on spheres, 591, 1095, 1743, 5342). A pair whose start already leaves
// along a segment, or whose end is already reached, is no longer made.
TEST(QueriesReferenceKeptTest, APointOnASplitLineIsJoinedOnceWhereACurveGrazesTheLine)
{
  Expect_KeptCases("surface_surface", 20261421, {3723u, 5195u, 7624u, 8636u});
  Expect_KeptCases("surface_loops", 20261421, {591u, 1095u, 1743u, 5342u});
}

// A loop that bulges a little across a split line of the hunt (a cap of a sphere cut by a
// plane, a small sphere on a Bezier sheet: 1143, 9297): the box below the line got the two
// crossings on one side and made them a segment, whose tracing line between them met
// nothing inside the box, so the segment was dropped; the boxes above the line traced the
// bulge again as a branch whose ends lay beside the dropped segment's, inside the surface.
// The tracing line is now met beyond the box too (not across a seam), and an open branch
// that ends inside the surface on both sides and lies along other branches is left out.
// Without the second mend, 2936, 3460 and 3854 (which held before) trace their bulge twice
// once the points on a split line are joined once.
TEST(QueriesReferenceKeptTest, ALoopBulgingAcrossASplitLineIsTracedOnce)
{
  Expect_KeptCases("surface_loops", 20261421, {1143u, 9297u, 2936u, 3460u, 3854u});
}

// The search beyond a segment's box took a point of another curve: a Bezier sheet against
// a plane (85588) whose segment along a crease met nothing between its ends, and the
// iso-line beyond the box met a curve 0.49 of the range away, 0.87 of the chord off it;
// the arcs through that point answered 2079 with a curve 0.31 off its surfaces. Only a
// point whose foot falls between the ends and that lies within a quarter of the chord of
// it is taken for the segment's own curve.
TEST(QueriesReferenceKeptTest, TheSearchBeyondASegmentsBoxKeepsToTheCurveOfItsEnds)
{
  Expect_KeptCases("surface_surface", 20261431, {85588u});
}

// A curve running within the tolerance along a crease of a Bezier sheet for a stretch
// (a small sphere on the sheet, 45609): the tiny boxes along the crease joined points at
// one location into segments shorter than 10 same-point tolerances, and the box beside
// them could not pair its stretch to one of those points, taken by such a stub; the
// branch ended inside the surface. A stub gives its link up to the pair.
TEST(QueriesReferenceKeptTest, APairTakesTheLinkOfAStubOverAtOnePoint)
{
  Expect_KeptCases("surface_loops", 20261431, {45609u});
}

// A loop of a small sphere on a B-spline or Bezier sheet that crosses the sphere's seam
// at a grazing angle (1237, 76097, 76830): the hunt's iso-line met it once, on the seam's
// upper copy and running nearly along it, and left the point out as the other copy's; the
// branch ended inside the surface. The point now moves onto the lower copy when the line
// has no other point there, and each arc takes its ends on one copy of the seam, the curve
// cut where its arcs pass from one copy to the other (a loop whose arc between a point on
// the seam and its neighbour ran across the whole period: 50514, 2079).
TEST(QueriesReferenceKeptTest, ALoopCrossingASphereSeamAtAGrazingAngleIsTracedAcrossIt)
{
  Expect_KeptCases("surface_loops", 20261431, {1237u, 76097u, 76830u, 50514u});
}

// A loop of a small sphere on a Bezier sheet of size 800 whose hunt left runs of pieces
// 1e-8 to 1e-2 long, each about twice the one before (4128): the knots follow the pieces'
// speed ratios, so the spans grew to 1e6 and the end speed over such a span fell below
// the least speed that the knots trust; the next span stepped by 1 and the 60 pieces after
// it, most of the loop, were squeezed into 1e-6 of the curve's range (9 of 54 reference
// points more than a loop's radius off the sampled curve). The piece before a joint is
// now judged by its speed over a unit span.
TEST(QueriesReferenceKeptTest, PiecesAfterALongRunOfShortOnesKeepTheirShareOfTheRange)
{
  Expect_KeptCases("surface_loops", 20261431, {4128u});
}

// A small sphere on a Bezier sheet whose loop passes 16 degrees from the sphere's pole:
// the move of the loop from the sphere's B-spline form onto the sphere projects it, and
// the coarse mapping of that projection kept samples a third of the loop apart, between
// which the feet swung 180 degrees round in u; the projection took each foot's copy
// nearest the nearest sample, which flipped by a period in mid-interval, the fit split
// there until its pieces were too small (2054) and the loop was lost. The mapping now
// bisects any interval whose feet lie a quarter of a period apart.
TEST(QueriesReferenceKeptTest, ALoopNearASpheresPoleIsMovedOntoTheSphereWhole)
{
  Expect_KeptCases("surface_loops", 20261532, {59194u});
}

// A small sphere on a B-spline sheet: a box of two points was split along v at a quarter
// of its height (the split keeps a quarter of the box on either side), which fell 4.5e-7
// from one of the points, within the same-point tolerance of it: the split line's own
// crossing of the curve was the same point and was left out, the point stayed in the part
// above only, and the part below lost the curve ("Intersection point #2 not paired", a
// curve ending inside the sheet). On a Bezier sheet whose crease (v = 2/3) is a ridge of
// the sphere's side (54060), the loop meets the crease, turns and runs back along it on
// the other piece within 1e-6 of it: the boxes along the crease were split so beside the
// points of the two stretches again and again, down to tiny boxes, and the curve ended
// inside the sheet. Such a split now runs through the point.
TEST(QueriesReferenceKeptTest, ASplitBesideAPointRunsThroughIt)
{
  Expect_KeptCases("surface_loops", 20261640, {51254u});
  Expect_KeptCases("surface_loops", 20261532, {54060u});
}

// Bezier sheets against a plane that clips a corner of the sheet: the curve enters across
// one side and leaves across the other, one crossing within the same-point distance of
// the corner and the other 2.3e-6 from it (22510). The near crossing lay on both sides to
// the tolerance, where the curve enters across one side and leaves across the other, and
// was dropped as joining nothing; the box about the other crossing found no partner and
// was dropped too, and the stretch across the corner was lost with status 0. The crossing
// now keeps the side that it was found on, and the stretch is traced. Where both crossings
// lie within the same-point distance of the corner (20831: 1.7e-7 and 2e-7 from it), the
// stretch is one point to the library, which answers no curve there: the check leaves
// such reference points out.
TEST(QueriesReferenceKeptTest, ACurveClippingACornerOfASheetIsTracedAcrossIt)
{
  Expect_KeptCases("surface_surface", 20261731, {20831u});
  Expect_KeptCases("surface_surface", 20261531, {22510u});
}

// Members under a stretch or a shear (B-spline and Bezier sheets, cones, tori): the
// nearest point in the parent frame lay in a dip that neither the local nearest point nor
// any object's nearest point led to (a torus stretched by 0.35 and 2.4 answered 89 for
// 71.5); the nearest point of each member surface's B-spline form, placed by the
// transform, now seeds the descent.
TEST(QueriesReferenceKeptTest, AStretchedOrShearedMemberIsSearchedOnItsPlacedForm)
{
  Expect_KeptCases("instance_closest", 20261231, {2358u, 4089u, 6837u, 10167u, 14475u, 15412u, 16868u});
}

// A B-spline sheet moved by a translation and searched through its tree: the patch's one
// iteration stopped at a stationary point inside it (0.2583 away) while a nearer dip of
// the same patch (0.2560) went unseen; a stationary point now sends the patch to its
// quarters when the hull of its control points reaches nearer along the way to the query.
TEST(QueriesReferenceKeptTest, APatchWhoseHullReachesNearerThanItsStationaryPointSearchesItsQuarters)
{
  Expect_KeptCases("instance_closest", 20261231, {14142u});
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
  Expect_KeptCases("curve_projection", 20261310, {978u, 3216u, 323u, 1470u});
}

// Curve projection asked again on a spindle torus (R 0.0048 < r 0.0066, the outer sheet
// within v +-136.6 degrees, where the tube meets the axis in two cusps) with a cubic of
// size 0.015 at 1e-5: for t in [0.575, 0.655] the curve's nearest point is the upper cusp,
// where every u gives the same point, and the feet came back with u scattered over the
// whole turn (309, 40, 15, 5, 30, 350 degrees at neighbouring t); the fit in (u, v) split
// into that noise past its 1000 intervals (2055, 16 s). A foot at a pole now takes the u
// at which the surface leaves it towards the point.
TEST(QueriesReferenceKeptTest, ACurveNearestASpindleTorussCuspProjectsWithTheUThatLeavesTheCuspTowardsIt)
{
  Expect_KeptCases("curve_projection", 20270102, {16644u});
}

// Curve projection asked again on a horn torus (R = r = 0.595, the tube touching the axis
// at the centre, both V limits there) with a cubic inside the tube that crosses the core
// circle's plane 0.05 from the core circle at 7.9e-4: its foot passes through the centre,
// beside which the distance is nearly flat over the tube. The projection tree stopped on
// u's seam next to the centre (u 360, the true foot 0.0017 away at the point's own u, 183
// degrees), and the fit in (u, v) split into that spike past its 1000 intervals (2055,
// 16 s). A foot on a seam off its normal is now taken again as the surface's own, and a
// foot at the centre takes the u at which the tube bends towards the point.
TEST(QueriesReferenceKeptTest, ACurveWhoseFootPassesAHornTorussCentreProjectsWhole)
{
  Expect_KeptCases("curve_projection", 20270107, {11824u});
}

// A cubic projected at 1e-5 onto a Bezier sheet of two pieces in u (degrees 3 by 2) across
// their valley, where the nearest point lies on the crease for t in [0.619, 0.638]. Just
// past that stretch the foot lies 1e-5 inside the second piece, where that piece's local
// iteration overshot onto the crease, took the first piece's partials there and stepped
// back and forth across it without settling: the feet stayed on the crease up to 2.6e-5
// from the true ones, then jumped to them, and the fit split that jump down to its
// smallest interval (2054 with no curve). On a side of its box the iteration now takes
// the partials of the box's own piece.
TEST(QueriesReferenceKeptTest, ACurveWhoseFootLeavesAValleyOfABezierSheetProjectsWhole)
{
  Expect_KeptCases("curve_projection", 20270111, {34802u});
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
  Expect_KeptCases("curve_projection", 20261310, {13372u});
}

// Curve projection onto sheets whose feet cross a crease (a Bezier sheet's piece border)
// or a curvature break (a knot of a quadratic B-spline sheet) between two of the fit's
// samples: off the surface the feet turn there, the deviation of the smooth fit peaked
// between the samples above what the lines through them allowed, and the answer lay up to
// 34 % beyond the tolerance with status 0 (3262: 12 %, 11397: 34 %; 50653 on a B-spline
// sheet, 7 %); such a gap is now probed where the feet cross.
TEST(QueriesReferenceKeptTest, AProjectedCurveIsCheckedWhereItsFeetCrossACreaseOrACurvatureBreak)
{
  Expect_KeptCases("curve_projection", 20261310, {3262u, 9201u, 11397u, 42221u, 76858u, 50653u, 63344u});
}

// Curve projection onto B-spline and Bezier sheets whose fit deviated between two samples
// by up to 1.67 tolerances (with status 0) while the lines through the samples on either
// side bounded it below the tolerance: next to the curve's first point, whose value the
// fit holds, the deviation rose and fell again within one gap. Every gap is now evaluated
// at its middle once.
TEST(QueriesReferenceKeptTest, AProjectedCurveIsCheckedAtTheMiddleOfEveryGapOfItsFit)
{
  struct Case
  {
    std::uint64_t seed;
    std::size_t index;
  };
  for (Case const c : {Case{20261411, 33756}, Case{20261411, 47509}, Case{20261411, 79156}, Case{20261412, 1133}})
  {
    FamilyResult const result = RunFamily("curve_projection", c.seed, c.index, 1);
    EXPECT_EQ(result.failures, 0u) << "seed " << c.seed << " case " << c.index;
    EXPECT_EQ(result.skipped, 0u) << "seed " << c.seed << " case " << c.index;
  }
}

// Curve projection onto small tori (radii 6e-3 and 1.5e-3, parameters in degrees): the
// partials are about 1e-4 and 3e-5, their cross product 3e-9, which the coarse mapping
// took for a singular point everywhere, so that it bisected with the curve's tangent
// instead of the feet's motion, ran out of samples and answered 2054; the normal is now
// judged singular against the partials' lengths.
TEST(QueriesReferenceKeptTest, ACurveOffASmallTorusIsMappedAlongItsFeet)
{
  Expect_KeptCases("curve_projection", 20261310, {4385u, 34988u, 80382u});
}

// Curve projection onto wavy sheets where OpenCASCADE's projection settles in one dip
// while another is nearer (by up to 0.03, 1,700 tolerances): the reference feet seemed to
// jump, and the check skipped a right answer with status 0 as no one curve; a case that
// fails or is skipped is now judged again with the sheet sampled densely too, a Bezier
// sheet piece by piece (at 20261412 case 35255 the nearest point lies just past a crease,
// where the refinement from the other piece stopped: a right answer counted 1.34
// tolerances off).
TEST(QueriesReferenceKeptTest, AProjectionIsJudgedWithTheSampledReferenceWhereOpenCascadeMissesADip)
{
  Expect_KeptCases("curve_projection", 20261310, {6052u, 7534u, 37006u, 38718u, 31596u});
  Expect_KeptCases("curve_projection", 20261412, {35255u});
}

// Curve projection across a valley of a Bezier sheet whose nearest point jumps by 1.5 to 2
// tolerances: the check counted 2054 as a fault, but no point of the sheet lies within
// the tolerance of both sides' feet (1.007 to 1.026 tolerances from both at best, on the
// crease between them), so no one curve on the sheet holds it and the refusal is right.
TEST(QueriesReferenceKeptTest, AJumpBelowTwoTolerancesHoldsNoCurveWhereNoPointOfTheSheetIsNearBothSides)
{
  for (std::size_t index : {8125u, 10944u, 96469u})
  {
    FamilyResult const result = RunFamily("curve_projection", 20261310, index, 1);
    EXPECT_EQ(result.failures, 0u) << "case " << index;
    EXPECT_EQ(result.skipped, 1u) << "case " << index;
  }
}

// Curve projection across a valley of a Bezier sheet whose nearest point jumps by 1 to 2
// tolerances, with a point of the sheet (on the crease) within the tolerance of both
// sides' feet: no B-spline follows the jump, and the fit split towards it until its pieces
// were too small (2054); or the fit followed the jump steeply and the curve's 3-D form,
// split where it crosses the crease next to the fit's knots, did not converge (60736). The
// jump is now bridged: over a short range about it the curve runs from one side's foot to
// that point and on to the other side's, checked against the feet along it.
TEST(QueriesReferenceKeptTest, AProjectionAcrossAJumpThatOneCurveCanSpanIsBridged)
{
  Expect_KeptCases("curve_projection", 20261411, {8351u, 52239u, 54929u, 60736u});
  Expect_KeptCases("curve_projection", 20261412, {51443u, 53750u, 54871u, 56695u});
}

// Curve projection onto a sphere of a curve that runs along the sphere's normal over a
// stretch (control points on one normal line): the feet stand still there, the coarse
// mapping's derivative estimates vanish, no interval agreed with them and the bisection
// ran out of samples (2054). An interval whose feet and estimates all stand still is now
// accepted.
TEST(QueriesReferenceKeptTest, ACurveAlongTheSurfacesNormalIsMappedWhereItsFeetStandStill)
{
  Expect_KeptCases("curve_projection", 20261411, {3200u});
}

// Curve projection onto a B-spline sheet: a sample's deviation carried into 3-D through
// the sheet's partials lay 0.9991 of the tolerance off while the two points on the sheet
// lay 1.0002 apart, and the answer was 0.02 % beyond the tolerance with status 0. Near the
// tolerance the two points are now measured too.
TEST(QueriesReferenceKeptTest, AFitNearTheToleranceIsMeasuredBetweenThePointsOnTheSurface)
{
  Expect_KeptCases("curve_projection", 20261411, {13104u});
}

// Curve projection across a valley of a Bezier sheet whose nearest point lies just inside
// a piece, 5e-4 in u from its crease (the piece is a third wide): the sampled reference
// refined from the crease, where the partials are the other piece's, stepped the wrong way
// and missed it (up to 0.022 farther), so that the reference's jump seemed one below two tolerances that a
// point of the sheet could span, and the right refusal (the jump is 2.08 tolerances)
// counted as a fault (20261512 93720 alike); right answers with status 0 counted 55 and
// 1.8 tolerances off so (20261511 92902, 20261512 39301). The pieces are now sampled clear
// of their creases.
TEST(QueriesReferenceKeptTest, TheSampledReferenceFindsANearestPointJustInsideACrease)
{
  struct Case
  {
    std::uint64_t seed;
    std::size_t index;
    std::size_t skipped;
  };
  for (Case const c : {Case{20261511, 15571, 1}, Case{20261512, 93720, 1}, Case{20261511, 92902, 0},
                       Case{20261512, 39301, 0}})
  {
    FamilyResult const result = RunFamily("curve_projection", c.seed, c.index, 1);
    EXPECT_EQ(result.failures, 0u) << "seed " << c.seed << " case " << c.index;
    EXPECT_EQ(result.skipped, c.skipped) << "seed " << c.seed << " case " << c.index;
  }
}

// Curve projection across a valley of a Bezier sheet whose nearest point jumps by 2.006
// tolerances: the fit followed the jump steeply, each sample on its side within the
// tolerance, and its check between the samples, which bounds a continuous deviation only,
// passed it; the answer lay 1.03 tolerances from one side's feet with status 0. No one
// curve holds there, and the projection now refuses it.
TEST(QueriesReferenceKeptTest, AFitThatFollowsAJumpNoCurveCanSpanIsRefused)
{
  FamilyResult const result = RunFamily("curve_projection", 20261511, 74491, 1);
  EXPECT_EQ(result.failures, 0u);
  EXPECT_EQ(result.skipped, 1u);
}

// B-spline and Bezier surfaces: a piece whose one iteration ended on its side (0.028 off
// on a Bezier sheet), and a best point on a side of a cell or piece with the nearest point
// just inside it; the piece now searches its quarters and the best point is polished over
// the whole surface.
TEST(QueriesReferenceKeptTest, TheNearestPointInsideAPieceOrJustInsideASideIsFound)
{
  Expect_KeptCases("surface_closest", 175, {235u, 2296u, 2793u});
}

// B-spline, Bezier, revolution and extrusion surfaces whose converged iteration settled in
// one dip of a piece while another dip of the same piece was nearer, which neither the
// quarters nor the polish reached (up to 0.9 % of the size off; 13388 and 93748 passed
// only while the iteration failed and sent the search to the quarters by luck). Every
// piece is now searched by branch and bound over its parameter box while the bounds of its
// parts, from their control nets, can still beat the best distance.
TEST(QueriesReferenceKeptTest, AnotherDipOfAPieceNearerThanTheIterationsIsFound)
{
  Expect_KeptCases("surface_closest", 20261301, {8341u, 13388u, 27960u, 57092u, 67153u, 93748u});
  Expect_KeptCases("surface_closest", 20261341, {1613u, 2519u});
}

// Members searched through a tree (Bezier and B-spline sheets under translations, rotations
// and a uniform scale, a translated torus whose query lies near its axis) and a sheared
// torus (whose placed form seeds the descent): the patch's iterations and its quarters
// missed a nearer dip of the same patch, up to 1 % of the member's size off. The patches
// and the placed forms are now searched by the same branch and bound.
TEST(QueriesReferenceKeptTest, AnotherDipOfAMembersPatchNearerThanTheIterationsIsFound)
{
  Expect_KeptCases("instance_closest", 20261301, {336u, 823u, 19999u, 31032u, 41341u, 49874u, 71846u});
  Expect_KeptCases("instance_closest", 20261341, {1357u});
}

} // namespace

// A B-spline or Bezier sheet, a cylinder or a torus against a cylinder, a cone or a torus
// through one of its points, each cutting a closed loop that lies inside one hunting box
// and crosses none of its sides: the loop was lost with status 0. The hunt now looks for
// such loops by the partner's signed distance, as it does for a sphere.
TEST(QueriesReferenceKeptTest, AClosedLoopCutByACylinderConeOrTorusIsFound)
{
  Expect_KeptCases("surface_pairs", 20261460, {52u, 929u, 1490u, 5465u, 7270u, 7878u, 9859u});
}

// Cylinders, cones, spheres and sheets whose curve crosses a seam of the partner between
// two points a few same-point distances apart, one taken on the seam's copy at the other
// end of the range: the arc between them ran across the whole range, could not be traced
// within the tolerance at any depth, and the answer was 2079. The arc now keeps to one side
// of the seam.
TEST(QueriesReferenceKeptTest, AnArcBesideASeamOfThePartnerKeepsToOneSide)
{
  Expect_KeptCases("surface_pairs", 20261460, {488u, 1370u, 4476u, 7857u, 9086u, 9153u, 9888u});
}

// A B-spline sheet against a torus and a revolution against a torus, both about 1000 in
// size: the move of a curve from the sheet's form onto the surface was fitted to the large
// same-point tolerance, well below the curve's own, split at the traced pieces' joints
// until its samples lay too close to converge (2054), and the curve was dropped. The fit
// is made again at a quarter of the curve's tolerance.
TEST(QueriesReferenceKeptTest, ACurveWhoseFitOntoTheSurfaceDoesNotConvergeIsFittedAtItsOwnTolerance)
{
  Expect_KeptCases("surface_pairs", 20261460, {273u, 5894u});
}

// Bezier and B-spline sheets, an extrusion and a cone of size about 1000 against a large
// sphere, their curve crossing the sphere's seam: the arc from a point on one copy of the
// seam to its neighbour on the other ran across the sphere's whole period, no split brought
// it within the tolerance, and the tracing gave up at its depth limit with 2079 ("Recursion
// overflow during tracing"). Each arc now takes its ends on one copy of the seam.
TEST(QueriesReferenceKeptTest, ACurveAcrossTheSeamOfALargeSphereIsTracedOnOneCopyPerArc)
{
  Expect_KeptCases("surface_surface", 20261531, {8424u, 9176u, 60505u, 77965u});
  Expect_KeptCases("surface_surface", 20261431, {10461u});
}

// A Bezier sheet against a cone and an extrusion against a sphere, both about 500 in
// size: the traced curve held runs of pieces that barely move (a hunt split down to tiny
// boxes), and the knots' speed ratios across them put a third of the curve on 1e-6 of its
// range or the rest on 1e-7 of it; the move of the curve onto the surface then needed fit
// pieces narrower than the fit resolves (2054), and the curve was dropped. Such a span now
// follows the pieces' lengths.
TEST(QueriesReferenceKeptTest, ACurveWithPiecesThatBarelyMoveKeepsItsShareOfTheRangeAndIsFitted)
{
  Expect_KeptCases("surface_pairs", 20261560, {3306u, 7833u});
  // An extrusion of size about 1000 against a sphere (2054 at the move onto the sphere).
  Expect_KeptCases("surface_pairs", 20261661, {21257u});
}

// A Bezier sheet against a torus whose curve runs along the torus's seam and crosses it at
// a grazing angle: the sample of the coarse mapping nearest the crossing lay half a turn
// round the tube, so the copy of each projection nearest it flipped from one side of the
// seam to the other between neighbouring parameters; the fit of that jump did not converge
// (2054) and the curve was dropped. Where the nearest sample lies more than a quarter turn
// off, the copy nearest the samples interpolated at the parameter is taken.
TEST(QueriesReferenceKeptTest, AProjectionAlongASeamTakesTheCopyThatTheMappingFollows)
{
  Expect_KeptCases("surface_pairs", 20261560, {28532u});
}

// Cylinders and an extrusion against a sphere whose seam their curve touches at the
// equator, from the side of the seam's upper copy: the touch was taken on the lower copy,
// where it paired with neither neighbour, and a stretch of the curve was lost with 2080
// ("Intersection point not paired"). A touch is now kept on the copy of its own side.
TEST(QueriesReferenceKeptTest, ACurveTouchingTheSeamOfASphereKeepsItsStretchThere)
{
  Expect_KeptCases("surface_pairs", 20261460, {4396u, 6660u, 7102u, 7700u});
  Expect_KeptCases("surface_pairs", 20261451, {3693u});
}

// A B-spline sheet against a cone and a revolution against a sphere whose curve crosses a
// side of the partner's limits at a grazing angle and comes back: both crossings counted
// as running along the side, the hunt joined them, and the arc between them, on the forms
// beyond the limits, came back 7e-4 off the partner with status 0. Such a segment is now
// left out and the branch ends at the side.
TEST(QueriesReferenceKeptTest, ACurveLeavingThePartnersLimitsAtAGrazingAngleEndsThere)
{
  Expect_KeptCases("surface_pairs", 20261460, {4154u, 4748u});
}

// A revolution, a torus and a cone against a cone whose iso-lines meet the partner at a
// shallow angle: the crossing solver of an iso-line and a patch of the partner narrowed
// the patch's height parameter to its floor at once (the line lies at one height of the
// cone), kept the bounds of that partial from the whole patch, and halved the other
// unknowns about the crossing until the pass limit. The crossings were never found, and a
// stretch of the curve was lost ("Intersection point not paired", 2080). Such a solve is
// now run again with both partials of the patch bounded afresh.
TEST(QueriesReferenceKeptTest, ACrossingWhoseSolveNarrowsAPatchParameterAtOnceIsFound)
{
  Expect_KeptCases("surface_pairs", 20261560, {9347u, 12314u, 16287u});
}

// A B-spline or Bezier sheet, a revolution or an extrusion intersected with a cylinder, a
// cone or a torus as the first operand: the hunt looks for closed loops inside the boxes
// of the first surface by the side of the second, and the partner's own boxes, searched
// against a sheet, lost a closed loop with status 0 (9859) and stretches of curve with
// 2080 (349, 1408, 3351, 3796, 3950), or answered 2079 (79, 3457) and 2054 (442). Such a
// pair is now intersected the other way round. Both orders are replayed.
TEST(QueriesReferenceKeptTest, APairWithTheRevolvedPartnerFirstIsFoundAsTheOtherWayRound)
{
  for (char const* family : {"surface_pairs", "surface_pairs_swapped"})
    Expect_KeptCases(family, 20261460, {79u, 349u, 442u, 1408u, 3351u, 3457u, 3796u, 3950u, 9859u});
}

// A line or a B-spline curve asked over a part of its range against every surface kind,
// and two curves over parts of theirs: the intersectors search the Bezier pieces that
// hold the range's ends whole, and crossings on those pieces beyond the range came back
// (a cone and a line asked over [0.361, 0.462] gave one at t = 0.474). Crossings beyond
// a range are now dropped; one at its end stays.
TEST(QueriesReferenceKeptTest, AnIntersectionOverAPartOfACurvesRangeKeepsToIt)
{
  Expect_KeptCases("curve_surface", 20261775, {0u, 54u, 67u, 137u, 197u, 280u, 302u, 405u, 467u, 875u});
  Expect_KeptCases("curve_curve", 20261775, {5u, 35u, 40u, 61u, 104u, 223u, 228u, 335u});
}

// A B-spline sheet against a small torus (R 0.015, r 0.0055) cutting a branch and, beside
// it in the same hunting box, a closed loop smaller than the box's samples: the search for
// an extremum of the partner's side about which such a loop lies took the plane and the
// sphere only, and the loop was lost with status 0. It now takes the cylinder, the cone and
// the torus too, by functions of the point whose extrema are their distance's.
TEST(QueriesReferenceKeptTest, ALoopBesideABranchWithATorusPartnerIsFoundAboutItsExtremum)
{
  Expect_KeptCases("surface_pairs", 20261661, {9722u});
}

// Spheres, a revolution and a cone against a cone: stretches of the curve were lost (up to
// 22 of 104 points, 8.6e-4 off), where the solve of an iso-line and a patch of the cone ran
// out of passes. They are held since such a solve is run again with both partials of the
// patch bounded afresh in every box.
TEST(QueriesReferenceKeptTest, AStretchWhoseSolveAgainstAConeRanOutOfPassesIsKept)
{
  Expect_KeptCases("surface_pairs", 20261660, {63u, 20521u});
  Expect_KeptCases("surface_pairs", 20261661, {4458u});
  Expect_KeptCases("surface_pairs", 20261662, {6516u, 7676u});
}

// Curve projection across a valley of a Bezier sheet whose nearest point jumps by 1.7
// tolerances: over a stretch about the jump the two sides' feet lie equally near within the
// rounding of the nearest-point search, and the feet given there change sides back and
// forth; the bridge, 1e-6 of the range wide about one such change, met the other side's
// feet a third of the way along its first half, 1.2 and 1.6 tolerances from its points
// (2054). The bridge is now widened until those changes fall on its part near the middle.
TEST(QueriesReferenceKeptTest, ABridgeIsWidenedOverTheStretchWhereBothSidesFeetAreEquallyNear)
{
  Expect_KeptCases("curve_projection", 20261641, {7727u, 48913u});
}

// Curve projection across a valley of a Bezier sheet whose nearest point jumps by 2
// tolerances, the sheet's point nearest to both sides' feet lying just off the crease
// (0.996 tolerances from both): the bridge's middle was moved onto the crease, which its
// half crossed next to it, and lay 1.0045 and 1.0013 tolerances from one side there
// (2054). The middle now stays off the crease and the half gets a joint where it crosses.
TEST(QueriesReferenceKeptTest, ABridgeCrossingACreaseNextToItsMiddleGetsAJointThere)
{
  Expect_KeptCases("curve_projection", 20261641, {89987u, 98633u});
}

// A sphere against a cylinder whose curve crosses the cylinder's seam twice at a grazing
// angle about the sphere's equator: the hunt found both crossings on the seam's lower copy,
// the arc between them dipped onto the upper copy, and its exact middle, beyond the lower
// copy in parameters, was refused as a point outside the limits ("Could not compute point
// during tracing split", 2079). The middle is now taken on the copy within the segment's
// box.
TEST(QueriesReferenceKeptTest, AnArcMiddleBeyondASeamOfThePartnerIsTakenOnTheOtherCopy)
{
  Expect_KeptCases("surface_pairs", 20261662, {2110u});
}

// A Bezier sheet of size about 1000 against a cone whose limits end 0.2 from its apex: the
// curve's move onto the cone projects it, and near the apex the feet swung round the cone
// between two samples of the coarse mapping; the projection flipped its copy by a period
// in mid-interval, the fit split there until its pieces were too small (2054) and the curve
// was dropped. Held since the mapping bisects an interval whose feet lie a quarter of a
// period apart.
TEST(QueriesReferenceKeptTest, ACurveNearAConesApexIsMovedOntoTheConeWhole)
{
  Expect_KeptCases("surface_pairs", 20261661, {26809u});
}

// A cylinder, a cone or a sphere intersected with a cylinder or a torus as the first
// operand, the curve running along the first surface's seam (parallel cylinders: a line on
// it) or crossing it: a line across a box beside the seam's upper copy met the curve at the
// lower copy too, outside the box, and the hunt took the pair in the box for a winding curve
// and split it until the pass limit. Half the curve was lost with 2080 or 2055. Only the
// crossings in the box now count.
TEST(QueriesReferenceKeptTest, APairAlongTheFirstSurfacesSeamIsFoundWhole)
{
  Expect_KeptCases("surface_pairs_swapped", 20261761, {1182u, 2047u, 2520u, 2770u, 3077u, 3217u});
  Expect_KeptCases("surface_pairs_swapped", 20261460, {344u, 1736u, 2712u});
}

// A sphere against a cone as the first operand whose curve crosses the cone's seam twice
// 0.8 apart at a shallow angle, at size about 400: the hunt's test of a touch stepped 2.7
// along the curve, beyond both crossings, found the curve below the seam either way and put
// both points on the seam's lower copy; the bulge beyond the seam, 0.14 across, was lost
// with status 0. A point whose curve lies on both sides of the seam at a shorter step is a
// crossing.
TEST(QueriesReferenceKeptTest, ACurveCrossingTheFirstSurfacesSeamTwiceCloseTogetherKeepsTheBulge)
{
  Expect_KeptCases("surface_pairs_swapped", 20261460, {866u});
}

// A sphere as the first operand against an upright cylinder through a point of its seam at
// the equator: their curve touches the seam there so flatly that the touch test's step
// along it stayed within rounding of the seam, the curve was taken for one along the seam
// and the point put on the lower copy, and a stretch beside it was lost with status 0
// (8e-4 off). Where both steps stay within rounding, farther ones tell the side.
TEST(QueriesReferenceKeptTest, ACurveTouchingTheFirstSurfacesSeamFlatlyKeepsItsStretchThere)
{
  Expect_KeptCases("surface_pairs_swapped", 20261780, {796u});
}

// An upright cylinder first against a sphere whose seam it meets at the equator: the curve
// touches the seam there and crosses it above and below, and the short stretch between the
// crossings is traced on the seam's lower copy through the touch, while a segment between
// the crossings' upper copies spans it again. Its split landed on the touch, a point of the
// other chain, and the curve was left 2.2e-4 off with 2079. Such a segment is left out.
TEST(QueriesReferenceKeptTest, ASegmentBetweenSeamCopiesOfAStretchTracedOnTheOtherCopyIsLeftOut)
{
  Expect_KeptCases("surface_pairs_swapped", 20261790, {4780u});
}

// Planes and curves at size 1000 asked over a range that starts or ends at a crossing: the
// solver gave the crossing a little beyond that end (20261790 81303: 7e-11 before the
// start, its point 6.4e-7 off the plane and 1.01e-6 from the curve's point at the start),
// and the range filter, which compared the two points within SamePoint_, dropped it. A
// crossing beyond an end is now judged again by its point brought onto both entities. A
// separate crossing stays dropped: on a small torus (20261791 80705, size 0.01) the range
// starts 1.9e-6 after an exact crossing, at a point within SamePoint_ of the torus.
TEST(QueriesReferenceKeptTest, ACrossingAtAnEndOfARangeFoundJustBeyondItIsKept)
{
  Expect_KeptCases("curve_surface", 20261790, {81303u});
  Expect_KeptCases("curve_surface", 20261791, {25840u, 38647u, 62317u, 80705u});
  // Found by a fresh run of the code before the mend: the same kind, a plane and a Bezier or
  // B-spline curve at size 1000 asked over a range that starts at a crossing.
  Expect_KeptCases("curve_surface", 20261810, {14590u, 41681u});
}

// A cylinder against a small torus (R 0.88, r 0.109), the curve found on the torus's
// B-spline form: its 3-D curve lay 0.995 of the tolerance off the torus, and the move onto
// the torus fitted the parameter-space curve to a quarter of the tolerance along the
// torus, so that the two together put its points 1.012 tolerances off the curve with
// status 0. The parameter-space curve is measured against the 3-D curve and fitted again
// closer while it misses.
TEST(QueriesReferenceKeptTest, AParameterSpaceCurveOnASmallTorusHoldsTheToleranceWithTheCurvesOwnOffset)
{
  Expect_KeptCases("surface_pairs", 20261777, {7106u});
}

// A cone of radius 271 against a sphere of radius 398 whose centre lies off the cone's
// axis: their loop bulges round the cone's far side, and the move of the curve from the
// cone's B-spline form onto the cone projects it. The coarse mapping of that projection
// kept the samples at a third and two thirds of the loop, between which the curve runs 275
// degrees round the axis, on copies 85 degrees apart the other way, and at both samples
// the curve heads along the cone's height, turning the short way round: the projection
// took each foot's copy nearest the nearest sample, which flipped by a period midway, the
// fit split there until its pieces were too small ("interval too small", 2054) and no
// curve was left. The mapping now bisects an interval whose middle's foot lies a quarter
// of a period from the middle of its ends.
TEST(QueriesReferenceKeptTest, ALoopBulgingRoundAConeBetweenTwoMappingSamplesIsMovedOntoIt)
{
  Expect_KeptCases("surface_surface", 20261771, {44549u});
}

// Curve projection onto a cylinder: next to the curve's end the fit's error in u changed
// sign between the last samples but one and grew on past the next, so that the lines
// through the samples' deviations passed below its peak in the last gap, and the answer
// lay 1.0005 tolerances off its feet with status 0. The residual's components are now
// bounded both ways where the deviation's lines hold.
TEST(QueriesReferenceKeptTest, AProjectedCurveWhoseFitErrorTurnsBackNextToAGapIsCheckedThere)
{
  Expect_KeptCases("curve_projection", 20261775, {64396u});
}

// Curve projection onto a Bezier sheet whose feet run along a crease (a piece border in
// v): the fit's (u, v) lay on the faster piece's side, while its residual was carried into
// 3-D through the partials at the feet, the slower piece's (0.56 of the tolerance against
// 1.05 between the two points on the sheet), and the answer lay 1.049 tolerances off with
// status 0. A residual across a crease is now measured between the points on the surface.
TEST(QueriesReferenceKeptTest, AFitWhoseResidualCrossesACreaseIsMeasuredOnTheSurface)
{
  Expect_KeptCases("curve_projection", 20261804, {19199u});
}

// A Bezier sheet of size about 1000 whose pieces meet at an angle along its middle joints,
// against a sphere whose curve meets such a fold in a hairpin, up the fold on one side and
// back down on the other: the point on the fold was classified in the boxes beside it by
// the curve's direction on the piece below, the hunt halved towards it to its depth limit,
// and the curve came back in pieces a few same-point distances long whose move onto the
// sphere did not converge (2054; 55 of 102 points lost). Such a point is now classified by
// the direction on the piece inside each box. Both orders are replayed.
TEST(QueriesReferenceKeptTest, ACurveMeetingTheFoldOfASheetInAHairpinIsFoundWhole)
{
  for (char const* family : {"surface_pairs", "surface_pairs_swapped"})
    Expect_KeptCases(family, 20261774, {8639u});
}

// A Bezier sheet of size about 0.01 whose pieces meet at an angle along their joints,
// against a cone whose curve turns at a fold from across it to along it: seen from the box
// beside the fold with the direction on the piece beside it, the point on the fold may
// start or end a curve there, and the split through it ran across the fold, on the box's
// side ("Invalid hunting U split parameter", 44 of 177 points lost with 2080). The split
// now runs across the curve as the box sees it. Both orders are replayed.
TEST(QueriesReferenceKeptTest, ASplitThroughAPointOnAFoldRunsAcrossTheCurveInTheBox)
{
  for (char const* family : {"surface_pairs", "surface_pairs_swapped"})
    Expect_KeptCases(family, 20261801, {2442u});
}

// A torus against an upright cylinder whose top side lies just below the torus's top: the
// curve over the top of the tube crosses the side at a grazing angle, leaves the limits and
// comes back. The arc between the two crossings bulged too far to be saved, and its middle,
// a point of both surfaces beyond the side, could not be taken as a split: 2079 with curves
// 3.7e-4 off. Such a segment is now left out and the branch ends at the side.
TEST(QueriesReferenceKeptTest, ACurveBulgingOverThePartnersSideBetweenTwoCrossingsEndsThere)
{
  Expect_KeptCases("surface_pairs", 20261810, {1616u});
  Expect_KeptCases("surface_pairs_swapped", 20261810, {1616u});
}

// A bicubic Bezier sheet of size 0.02 in three pieces against a sphere of radius 0.0018
// (and the sphere first): the curve crosses the joint between two pieces 6e-7 from the
// sphere's seam, which it crosses just above the joint. The joint's point, which carries
// the partials of the piece below, was filed as a second start beside the seam's upper
// copy, and the hunt split through that copy on the box's side (2080, two thirds of the
// curve lost); the part of a box a few tolerances wide then dropped a point that lay within
// the tolerance of the side it shares with its parent. The joint's point is now the seam
// crossing that the lower part holds, and a part keeps its parent's points on the sides
// they share as far beyond them in parameters as the tolerance reaches.
TEST(QueriesReferenceKeptTest, ACurveCrossingAJointOfASmallSheetBesideASeamOfThePartnerIsFoundWhole)
{
  Expect_KeptCases("surface_pairs", 20261810, {3473u});
  Expect_KeptCases("surface_pairs_swapped", 20261810, {3473u});
}

// A Bezier sheet creased at u, v = 0.5 against a plane: its upper right piece holds a
// branch from v = 0.5 to v = 1 and, beside it, a closed loop 0.14 across about a bump of
// the sheet through the plane. The band of the plane's other side between the two is
// narrower than the hunt's samples, so the samples on either side of it joined the loop's
// inside to the branch's side, the box was taken for the branch alone and the loop was
// lost with status 0 (8 of 193 points off, up to 0.53). A box whose samples hold a
// strict extremum of the plane's side inside is split through that extremum.
TEST(QueriesReferenceKeptTest, ALoopJoinedToABranchThroughANarrowBandOfSamplesIsFound)
{
  Expect_KeptCases("surface_surface", 20261803, {5895u});
}

// An upright cylinder (radius 544) first against a sphere (radius 455) about a parallel
// axis, through a point of the sphere's seam at its equator: there the loop runs upright
// and touches the seam. The lines of the cylinder next to the touch met the sphere on both
// copies of its seam, both crossings were put on the copy of the curve's side, and the hunt
// took the two equal points for a curve winding in its box and split it until the pass
// limit (several minutes): half the loop was lost with 2080. A touch placed on a copy that
// already holds the same crossing is one point now.
TEST(QueriesReferenceKeptTest, ACylinderMeetingASphereWhereTheLoopTouchesItsSeamIsFoundWhole)
{
  Expect_KeptCases("surface_pairs", 20261810, {5382u});
}

// A Bezier sheet of size 0.02 creased at u, v = 0.5 against a plane: on its lower right
// piece, a box no curve enters, a hollow of the sheet dips 3.7e-5 through the plane in a
// closed loop 0.05 across in u, narrower than the hunt's samples. One sample on the
// loop's rim lay 5e-7 below the plane, within the same-point tolerance, and was taken for
// the hollow's side, so the extremum at its bottom looked like no region of the other side
// and the loop was lost with status 0 (20 of 94 points off, up to 1.9e-3). A sample that
// close to the plane is taken on its neighbours' side.
TEST(QueriesReferenceKeptTest, AShallowLoopOfASmallSheetWithASampleOnItsRimIsFound)
{
  Expect_KeptCases("surface_surface", 20261830, {7018u});
}

// A sphere (radius 564) first against an upright cylinder (radius 279) whose loop touches
// the sphere's seam at the equator. The seam's lines met the curve where it only grazes
// them, 1.8e-6 and 5e-6 above the equator; the split along the equator found the curve at
// the touch too, but the box above already held a point equivalent to it, so the line's
// point was dropped and the box below, which did not hold that point, had an end of the
// curve that nothing joined: it halved towards the corner until it had no room to split
// (2080, 11 of 22 points lost). The line's point now takes that point's place above and is
// filed below as well.
TEST(QueriesReferenceKeptTest, ASeamTouchFoundJustAboveASplitLineIsTheLinesPointOnBothSides)
{
  Expect_KeptCases("surface_pairs_swapped", 20261801, {3048u});
}

// Curve projection onto a bicubic Bezier sheet whose nearest point jumps by 1.9
// tolerances across a joint of its pieces, the two sides' feet equally near over a stretch
// wider than 1e-5 of the curve: the bridge 1e-6 wide held its own feet, but beyond its start
// the feet still changed sides and the fit split there to its least piece (2054). A bridge is now
// widened while the stretches beside its ends hold a jump. On a biquadratic sheet (a jump
// of 1.9 tolerances, the point nearest to both sides 0.99 tolerances from them) the jump
// found first was a short change there and back 2.9e-6 of the curve beside the main change,
// and no bridge about it held: a wider bridge is centred on the changes found within it.
TEST(QueriesReferenceKeptTest, ABridgeIsWidenedWhileTheFeetBesideItsEndsStillChangeSides)
{
  Expect_KeptCases("curve_projection", 20261820, {27080u, 97713u});
}

// Curve projection onto a bicubic Bezier sheet of 3 x 3 pieces (size about 2) whose foot
// runs ever faster towards a joint of its pieces (its step doubles over the last 3e-4 of
// the curve) and jumps onto the joint by 1.09 tolerances on the way it was moving. In the
// search's gap 1/1024 of the curve wide that held the jump, the middle's foot ran about as
// far ahead as the jump put the far end's: 0.17 tolerances from the mean of the ends' feet,
// below the fifth that halves a gap, so no jump was found and the fit split there to its
// least piece (2054, no curve) though a bridge 1e-6 wide holds. That bulge departs by 0.34
// tolerances from a quarter of its parent's, as a smooth motion's does not; such a gap is
// now halved too.
TEST(QueriesReferenceKeptTest, AJumpAlongTheFeetsQuickeningMotionIsFoundAndBridged)
{
  Expect_KeptCases("curve_projection", 20261890, {42957u});
}

// Curve projection onto a Bezier sheet of degree 2 x 3 and 2 x 3 pieces (size about 2)
// whose foot jumps by 1.57 tolerances across a joint of its pieces at 0.97649 of the
// curve. The two sides' feet lie equally near over a stretch beyond the jump, and which
// side the nearest-point search gives there depends on its earlier queries: the search for
// the jumps still met the first side's feet 2.8e-5 of the curve later and found its jump
// there; a bridge 1e-6 wide about it held those feet with no change of sides beside its
// ends, but the fit's own samples changed sides just before the bridge's start, and the fit
// split there to its least piece (2054, no curve). A bridged fit that does not converge is
// now made again with bridges at least 1e-5 and then 1e-4 wide; the 1e-4 one spans the
// stretch and the fit holds.
TEST(QueriesReferenceKeptTest, ABridgedFitThatFailsBesideANarrowBridgeIsMadeAgainWithWiderBridges)
{
  Expect_KeptCases("curve_projection", 20261900, {91899u});
}

// An upright cylinder (radius 625) first against a sphere (radius 349) about a parallel
// axis whose seam passes through a point of the loop at the equator: there the loop runs
// along the seam's meridian and touches it from one side, as in 20261810 5382 at other
// radii. Without one crossing for the two seam copies' equal points the hunt split its box
// for one to ten minutes and answered 2080 with 19 of 36 points lost.
TEST(QueriesReferenceKeptTest, AnotherCylinderMeetingASphereWhereTheLoopTouchesItsSeamIsFoundWhole)
{
  Expect_KeptCases("surface_pairs", 20261809, {461u});
}

// Curves through or next to a sphere's pole or a cone's apex (the check's near-point
// query: lines and cubics shifted 0 to 1e-4 across): a side of the patch that is one point
// makes its partial along the side vanish, the boxes there were singular, and a curve
// passing 1e-9 to 1e-6 beside the point lost its crossing there with status 0 (a unit
// sphere, 4; a cone at size 1, 138; a cone at size 300 and a B-spline curve, 162; a sphere
// at size 0.01, 203). The band along such a side is now searched on its own by Newton
// iterations in (u, v, t).
TEST(QueriesReferenceKeptTest, ACurvePassingNextToAPoleOrAnApexKeepsItsCrossingThere)
{
  Expect_KeptCases("curve_surface", 20261877, {4u, 138u, 162u, 203u});
}

// A bicubic-by-quadratic Bezier sheet of 3 x 3 pieces (rugged, about 0.04 across) against
// a cylinder of radius 0.0097 through one of its points (and the cylinder first): the one
// curve winds along the cylinder and turns back round it at least five times. Its
// parameter-space curve on the cylinder starts from a sampled mapping whose bisection
// compared the curve's direction with the chords in (u, v), where u (degrees) runs
// thousands of times faster than v (length): each turn took some forty samples, the
// mapping ran out of them and the curve was lost with 2054 (134 of 170 points off). The
// mapping now tries its bisection in the cylinder's lengths too.
TEST(QueriesReferenceKeptTest, ACurveWindingRoundAThinCylinderOnASmallSheetIsFitInItsParameters)
{
  for (char const* family : {"surface_pairs", "surface_pairs_swapped"})
    Expect_KeptCases(family, 20261870, {22475u});
}

// A surface of revolution (about 1000 across, tolerance 6e-3) whose quadratic profile has a curvature break
// at a knot, against a plane: a traced arc of the curve crosses the knot line, and beside
// it the arc's distance to the revolution rises in a sharp hump that peaked between two
// of its twentieths, 1.008 tolerances off; the p-curve on the revolution then missed the
// tolerance (2079). A sample larger than its neighbours now has the arc tested at the
// peak of the parabola through them too.
TEST(QueriesReferenceKeptTest, AnArcWhoseDeviationPeaksBetweenItsSamplesBesideAProfileKnotIsSplit)
{
  Expect_KeptCases("surface_surface", 20261880, {5911u});
}

// A biquadratic Bezier sheet of 2 x 3 pieces (about 500 across) against a sphere of radius
// 55: the loop passes the sphere's pole 16 degrees off and swings round in u between the
// coarse mapping's samples at a third and two thirds of it, which agree with each other
// (225 and 265 degrees, the curve down to 72 between them). The projection onto the
// sphere took its copy of u nearest the samples interpolated and jumped by a period
// twice within that interval; the fit split there until it ran out of pieces, and half
// the loop was lost with 2054. The foot midway between two samples now tells the way
// round the pole as elsewhere.
TEST(QueriesReferenceKeptTest, ALoopSwingingRoundNearASpheresPoleBetweenTwoMappingSamplesIsMovedOntoIt)
{
  Expect_KeptCases("surface_loops", 20261880, {8505u});
}

// 53888: a Bezier sheet about 0.03 across against a sphere of radius 0.004 whose loop
// passes the sphere's pole 5.13e-6 off, where the intersector cuts off a cap 5e-6 wide
// round the pole: the loop runs past the cap's rim 1.3e-7 outside it, within the
// same-point tolerance (1e-6). A split line of the sheet met the loop there, the point was
// taken as entering across the rim, so that it could not end a curve, and was left out:
// the boxes on either side of the line held one point each, the piece between them was
// lost and the answer was 2080 with a curve ending inside the sheet. A point beside a cap
// that the curve passes by is now classified against the limits reaching the pole.
TEST(QueriesReferenceKeptTest, ALoopPassingJustBesideASpheresPoleCapIsWhole)
{
  Expect_KeptCases("surface_loops", 20261900, {53888u});
}

// A rugged B-spline sheet (degrees 2 x 3, 8 x 7 control points, about 2 across) against a
// plane through one of its points: a small loop (some 0.02 across) sits on a bump just
// past a knot line in u of the sheet, alone in an empty box of the hunt. The box's
// sample nearest the plane lay before the knot line, where the plane's height over the
// sheet has an indefinite Hessian: the search for the bump's top stopped at once, the box
// was left unsplit and the loop was lost with status 0 (2 of 130 points off). The search
// now also starts from the centres of the sample's grid cells.
TEST(QueriesReferenceKeptTest, ALoopOnABumpJustPastAKnotLineOfARuggedSheetIsFound)
{
  Expect_KeptCases("surface_surface", 20261900, {79821u});
}

// An upright cylinder (radius 348, 1720 high) first against a sphere (radius 128) inside it
// on a parallel axis, poking through its wall by 2.7 tolerances: a loop some 5 x 4 across.
// No line on the sphere's seam met it (the seam passed a tenth of a tolerance beside it),
// and the loop lay whole inside an empty box of the hunt split down to the smallest loop
// cell, between its split lines. The box's samples nearest the sphere all lay just inside
// the loop, so that no extremum lay across from them: the box was dropped and the whole
// loop lost with status 0 (1002 of 1002 points off). The loop's extremum is now also sought
// from the samples inside it, against the side of the box's own. Case 16785: the same
// against a sphere outside the cylinder (radius 443 and 153, 3.4 tolerances across).
TEST(QueriesReferenceKeptTest, ASmallLoopHoldingTheSamplesNearestThePartnerInAnEmptyBoxIsFound)
{
  Expect_KeptCases("surface_pairs", 20261910, {5689u, 16785u});
}

// A torus (R 0.0101, r 0.0038) against a small one (R 0.0054, r 0.00066) on a parallel
// upright axis, its tube dipping into the top of the first's: a loop 1.8e-3 long whose
// sharply turning end touches the small torus's seam from its upper copy, where the tori
// cross at a sine of 0.08. The split line through the touch met it on both copies, and the
// step test that tells a touch from a curve crossing the seam and coming back read a
// crossing from stepped points that the alternate projections had left near the tangent,
// a same-point tolerance off the curve: both copies were kept, no split could part them,
// and the loop was lost with status 2080 (2 of 2 points off). The crossing is now
// confirmed on stepped points brought onto the curve by Newton's iteration.
TEST(QueriesReferenceKeptTest, ALoopTouchingASmallTorussSeamWhereItTurnsSharplyIsFound)
{
  Expect_KeptCases("surface_pairs", 20261920, {11311u});
}

// A sphere first against a horn torus (radii 0.0077) whose centre lies 6e-5 inside the
// sphere: the sphere cuts the horn's collapsed sheet beside the centre in a loop round the
// axis 5.6e-7 across, below the same-point distance. Its one crossing of the torus's seam
// was found on both copies, 5.7e-7 from its other crossing of a split line, and the loop
// was lost with 2080 (54 of 124 points off). A loop that small is one point to the
// library: lost from an answer that says it is incomplete, the check no longer counts it.
TEST(QueriesReferenceKeptTest, ALoopBelowTheSamePointDistanceMayBeLostFromAnIncompleteAnswer)
{
  Expect_KeptCases("surface_pairs_swapped", 20270101, {66565u});
}

// A cone about an axis parallel to a horn torus's (radii 1.62), passing 2e-5 from its
// centre: the cone cuts the tube, which lies within h^2 / (2 R) of the axis at height h
// there, in a loop round the axis 2.4e-5 above the centre and 4e-10 across, far below the
// same-point distance, and was answered with status 0 and the two curves of its other
// branch (54 of 84 points off, all on that loop). A loop that small is a point where the
// two surfaces meet, which no answer holds as a curve: the check no longer counts it as
// lost, whatever the answer's status.
TEST(QueriesReferenceKeptTest, ALoopBelowTheSamePointDistanceIsAPointWhereTheSurfacesMeet)
{
  Expect_KeptCases("surface_pairs", 20270707, {77538u});
  Expect_KeptCases("surface_pairs_swapped", 20270707, {77538u});
}

// A horn torus first against a cylinder, a torus or a sphere through a point beside its
// centre, where a strip of the hunt's boxes along the circles about the axis lies within the
// same-point distance of one point in space. The two copies of the partner's seam crossing
// lay on a box's two sides across the curve, 0.1 apart along the strip, and no split through
// either parted them (12, 1530); a box of two points only 2.5e-9 across was split across
// (1080). Each split was refused ("Invalid hunting V split parameter") and the answer was
// 2079. A box of the two copies alone is now dropped, each copy traced in the box beyond its
// side, and a box with no room across is split along.
TEST(QueriesReferenceKeptTest, ABoxBesideAHornTorusCentreIsSplitWhereItHasRoomOrDropped)
{
  Expect_KeptCases("horn_centre_pairs", 20270805, {12u, 1080u, 1530u});
}

// A horn torus first against a cylinder through a point beside its centre: the hunt split
// boxes in that strip down to 1e-9 to 4e-9 both ways, and chose splits across a curve
// through a point on a side with no room across (3.7e-9) or through the middle of points
// with no room either way. Each was refused and the answer was 2079. A split that cannot be
// made is now made through the middle of the box's wider direction, and a box with no room
// either way is dropped, its points filed too in the boxes beside it.
TEST(QueriesReferenceKeptTest, ABoxWithNoRoomForTheSplitChosenIsSplitWhereItHasRoomOrDropped)
{
  Expect_KeptCases("horn_centre_pairs", 20270901, {1906u});
}

// A torus first crossing a horn torus's axis at 2.6 degrees 8.6e-3 from its centre, where the
// tube lies 3.2e-5 from the axis: it cuts the tube in a loop 6e-5 by 1.4e-3 about the
// crossing, which no split line crossed, and the loop was lost with status 0 (527). The horn
// torus's signed distance has a ridge along its axis, not an extremum that a Newton step
// settles on: the hunt now seeks where surface 1 crosses the axis of a torus with no hole and
// splits through the crossing. A small cylinder first beside a small horn torus's centre ran
// out of hunting passes (2055, 1641) and is answered whole.
TEST(QueriesReferenceKeptTest, ALoopAboutACrossingOfAHornTorusAxisIsSplitThroughTheCrossing)
{
  Expect_KeptCases("horn_centre_pairs", 20270901, {527u});
  Expect_KeptCases("horn_centre_pairs", 20270805, {1641u});
}

// A small horn torus first (major radii 0.008 and 0.012, the tolerance 1e-5) against a
// cylinder or a sphere through a point beside its centre: a curve ran along the torus's seam
// there, where a box 0.5 wide in u lies within 1e-5 of one point in space, and each pair of
// points on the seam, some 3e-10 apart, was split between them as winding in a large box, to
// the depth limit, some 1e5 times (2080 with two thirds of the points lost, 60 and 100 s). A
// pair a stub apart is now joined.
TEST(QueriesReferenceKeptTest, APairAStubApartIsJoinedInABoxAlongAHornTorusSeam)
{
  Expect_KeptCases("surface_pairs", 20270901, {44839u});
  Expect_KeptCases("horn_centre_pairs", 20270902, {42u});
}

// A horn torus of radius 0.0073 first against a cylinder through a point beside its centre:
// a curve ran along both operands' seams at once there, and boxes of two crossings of the
// cylinder's seam, each with its copy, four points all a stub apart, were split to the depth
// limit some 3,000 times, until the hunt ran out of passes (2080 with all the points lost,
// 77 s). Such a box is now dropped once its split stalls, its points filed too in the boxes
// beside it; the case is answered whole, in some 70 to 180 s.
TEST(QueriesReferenceKeptTest, ABoxOfSeamCopiesAllAStubApartIsDropped)
{
  Expect_KeptCases("horn_centre_pairs", 20270906, {3354u});
}

// A horn torus of radius 0.0078 first against a torus with no hole of radius 0.0021: their
// loop, 1e-3 across, crosses the second's seam twice 4.6e-6 apart, and the hunt's first box
// held only those crossings and their copies, four points all a stub apart. The box was
// dropped as a box of seam copies with no other box to hold its points, and the loop was
// lost with status 0. A box whose points no other box holds is now hunted on.
TEST(QueriesReferenceKeptTest, ABoxOfSeamCopiesThatNoOtherBoxHoldsIsKept)
{
  Expect_KeptCases("surface_pairs", 20270912, {25030u});
}

// A horn torus of radius 0.0076 first against a cylinder of radius 0.0028 through a point
// beside its centre: boxes of three seam copies a stub apart were dropped as soon as they
// were made, before any split had stalled on them, and the answer lost 47 of 96 points
// with status 0. Such a box is now dropped only once its split has stalled.
TEST(QueriesReferenceKeptTest, ABoxOfSeamCopiesIsDroppedOnlyOnceItsSplitStalls)
{
  Expect_KeptCases("horn_centre_pairs", 20270912, {13193u});
}

// A bicubic B-spline sheet first against a Bezier sheet (sheet_pairs): a loop 0.016 across,
// crossed at a sine of 0.14, lay 0.006 beside the curve in a box of surface 1 that is 11
// times longer one way in 3-D than the other. The box's loop samples, 16 by 16, put none in
// the band between the loop and the curve, and the loop was lost with status 0 (4 of 42
// points off, up to 0.0225). Such a box is now sampled as finely along its length as across.
TEST(QueriesReferenceKeptTest, ALoopBesideTheCurveInASliverOfABoxIsFound)
{
  Expect_KeptCases("sheet_pairs", 20270912, {33878u});
}

// A cylinder 196 in radius first, through a point beside the centre of a horn torus of radius
// 274, its seam line 6.7e-4 from the torus's axis: each curve from the seam runs up the tube's
// narrow end and back, a hairpin 0.005 long whose arms lie 1.9e-4 apart. The knots that keep
// the speed in the cylinder's parameters continuous stepped by 800 times at the tip and
// squeezed the hairpin into 1e-9 of the curve's range; the fit of its projection back onto
// the cylinder could not sample it (2054), and the curve was lost with 43 of 126 points. Such
// a curve's knots now follow its pieces' lengths.
TEST(QueriesReferenceKeptTest, AHairpinBesideASeamIsNotSqueezedOutOfTheProjectionsReach)
{
  Expect_KeptCases("horn_centre_pairs", 20270805, {271u});
}

// A horn torus of radius 243 first against an upright cylinder of radius 467 whose side holds
// the torus's axis: the tube lies within the tolerance (0.0045) of the axis for a stretch
// about its centre, and the hunt paired two points found 3.2e-4 apart across that band
// through a hairpin 0.0025 deep. The curve began with the hairpin, which its projection onto
// the cylinder could not follow (2054), and it was lost with 65 of 136 points. Such a detour
// at a curve's end is now left out, the curve beginning where it came back.
TEST(QueriesReferenceKeptTest, AHairpinWithinTheToleranceAtACurvesEndIsLeftOut)
{
  Expect_KeptCases("horn_centre_pairs", 20270912, {25129u});
}

// A horn torus of radius 0.99 first against a sphere of radius 1.18 through its centre,
// tangent to its axis there: beside the centre the two lie within the tolerance of each
// other all round, and the hunt, depth first, spent its 2e5 passes there while the boxes
// that held the rest of the curves waited; it stopped with every reference point lost
// (2080). Past 2e4 passes the shallowest box still to split is now hunted next every 1,000
// passes: the curves away from the centre are found, and the answer is still 2080 (70 s).
TEST(QueriesReferenceKeptTest, ANearTouchBesideAHornTorussCentreLeavesTheOtherCurvesFound)
{
  Expect_KeptCases("horn_centre_pairs", 20270912, {11909u});
}

// A horn torus of radius 0.52 first against a ring torus passing 1.8e-3 from its centre: a
// box of a third of the horn torus held some thirty points that both start and end a
// stretch, a few 1e-6 apart along its side beside the centre, and four far apart. Each split
// went through one of the thirty and cut a sliver of it off, down to the depth limit, where
// the box was dropped with the far points' curves (48 of 124 points lost, 2080). A cone's
// band against a horn torus of radius 0.0137 met the tube's two halves beside its centre,
// and boxes holding a pair on each half, 0.9 apart in v, were cut so through a point on a
// side in v, then across in u, down to the depth limit (2 of 47 points lost, 2080). Such a
// split now waits while a point of the box lies far from its line.
TEST(QueriesReferenceKeptTest, ABoxIsNotCutInSliversWhileItHoldsFarPoints)
{
  Expect_KeptCases("horn_centre_pairs", 20270915, {3370u});
  Expect_KeptCases("horn_centre_pairs", 20270912, {3107u});
}

// A sphere of radius 0.26 first, its side through the centre of a horn torus of radius 0.62
// and holding the axis's direction there: where it crosses the axis 0.004 above and below the
// centre it cuts the tube, which lies within 2e-5 of the axis there, in two loops 2e-3 long
// and 3e-5 across. A line of the sphere met each loop at its tip, 1.3e-6 apart, and the box
// beyond joined that pair as a stub: the answer, two curves 1.3e-6 long, lay within the
// tolerance of both surfaces, and the loops were lost with status 0. A ring torus cutting a
// horn torus's tube below its centre in a loop 2.5e-3 long lost most of it the same way, a
// split line meeting its two sides 4.4e-6 apart (2080). A near pair whose curve turns back
// between its points is now probed by splits parallel to its side.
TEST(QueriesReferenceKeptTest, ANarrowLoopMetAtItsTipIsNotJoinedAsAStub)
{
  Expect_KeptCases("horn_centre_pairs", 20270915, {26985u});
  Expect_KeptCases("horn_centre_pairs", 20270912, {2842u});
}

// A cone first beside the centre of a horn torus of radius 0.38: the curve turns in a hairpin
// whose tip lies 2e-4 beyond a box's side, its arms 1.7e-3 apart at the box's corner and
// running across the box the same way, so that its two pairs lay interleaved along u and
// along v and no split line parted them. Each split, through the middle of the widest gap
// between points, cut one arm's far end off and left the box its four points, closing in on
// the corner by less than a third of the box a split, down to the depth limit, where the box
// was dropped with its stretch of curve (7 of 115 points lost, up to 1.8e-3 off, 2080). Such
// a stalled box is now split in a band along its side beside the nearest pair of points that
// no stretch joins, and the band's splits part the arms.
TEST(QueriesReferenceKeptTest, AHairpinsArmsPassingInAStalledBoxArePartedInABandBesideTheirEnds)
{
  Expect_KeptCases("horn_centre_pairs", 20270915, {22764u});
}

// A sphere of radius 0.6 first, tangent to the axis of a horn torus of radius 0.5 at its
// centre, its seam 1e-6 from the centre: above the centre it crosses the tube, which lies
// within 1e-6 of the axis there, in the two arms of a narrow hairpin on either side of the
// axis, 1.6e-6 apart and running opposite ways, and each arm was traced by a chain of its
// own. A tracing split of a segment of one arm found its point on that arm 1.65e-6 from a
// point of the other, within twice the same-point tolerance, and was refused as a point
// already known (2079). A point near others only where the curve runs the other way at them
// is now added.
TEST(QueriesReferenceKeptTest, ATracingSplitBesideTheOtherArmOfAHairpinIsMade)
{
  Expect_KeptCases("horn_centre_pairs", 20270905, {2805u});
}

// A horn torus of radius 1.26 first against an upright cylinder whose seam line passes
// 1.3e-6 from the torus's axis: the curve runs up the axis where the tube lies within the
// tolerance of it, traced as a chain of 66 points 3e-6 apart along the torus's v, each
// within a few tolerances of every u line there, and two more curves dip from the box's far
// side into the centre. Each u split of the box, through the widest gap between the dips'
// ends, moved onto a point of the chain and cut a sliver off the box; the box stalled, and
// the only gap along v with joinable points on both sides lay inside the chain, too narrow
// to turn to. At the depth limit the box was dropped with the dips' curves (16 of 122
// points lost, up to 0.46 off, 2080). A stalled box now turns into the widest gap of all
// where the other direction's joinable gap has no room.
TEST(QueriesReferenceKeptTest, AStalledBoxTurnsWhereAChainAlongAHornTorusAxisLiesOnEveryLine)
{
  Expect_KeptCases("horn_centre_pairs", 20270918, {22392u, 24492u});
}

// An upright cylinder of radius 0.59 first whose seam line passes 7.8e-6 from the axis of a
// horn torus of radius 0.55: 2.9e-3 above and below the centre the tube's narrow end meets
// it in a hairpin whose tip, 4e-8 round, lies on the seam. Each arm left its copy of the
// seam crossing heading across the seam and turned within 1e-6 of it to run along the axis;
// no split found a point of the arm whose chord from the crossing ran within 15 degrees of
// the crossing's tangent, and the boxes about the tips were split to the depth limit and
// dropped with the arms (2 of 160 points lost, up to 5.7e-4 off, 2080). A box is now split
// twice the same-point tolerance beside a point where the curve turns within the tolerance
// (its radius of curvature below it), and the arms are paired past the turn.
TEST(QueriesReferenceKeptTest, AHairpinWhoseTipLiesOnACylindersSeamIsSplitBesideTheTurn)
{
  Expect_KeptCases("horn_centre_pairs", 20270918, {20550u});
}

// A horn torus of radius 472 first against a cone through a point beside its centre: the
// curve's radius of curvature falls below the tolerance where it passes the centre, where the
// torus's circles about its axis close up, and the split beside a sharp turn cut a strip
// along the centre off the tube's boxes; the hunt there took a minute and lost 2 of 126
// points among 181 curves (2080). The split beside a sharp turn is no longer made at a point
// on an iso-parameter line of the first surface no longer than a stub.
TEST(QueriesReferenceKeptTest, NoSplitBesideASharpTurnIsMadeWhereTheFirstSurfaceClosesUp)
{
  Expect_KeptCases("horn_centre_pairs", 20270918, {49813u, 54728u});
}

// A horn torus of radius 0.0128 first (the tolerance 1e-6) against an upright cylinder of
// radius 0.0051 whose seam line passes 1.4e-7 from the torus's axis: above the centre the
// cylinder cuts the tube in a loop from the centre over the top of the tube and back. The
// hunt's box of the tube's upper half held only the loop's two ends, at the centre within the
// tolerance of the axis, and their copies across the cylinder's seam, all a stub apart; its
// split stalled and it was dropped as a box of seam copies that holds no stretch of curve,
// and the loop was lost with status 0 (49 of 57 points). Such a box is now dropped only where
// its image lies within the stub distance of its points.
TEST(QueriesReferenceKeptTest, ABoxOfSeamCopiesWhoseImageReachesFarKeepsTheLoopThroughThem)
{
  Expect_KeptCases("horn_centre_pairs", 20270918, {61581u});
}

// A horn torus of radius 286 first (the tolerance 1e-6) against a cylinder of radius 257
// passing 0.009 from its centre and crossing its axis 0.032 from it, where the tube's circle
// about the axis is 1.8e-6 in radius, one location: the curve there runs along that circle,
// just past the side of the strip of the tube's boxes below it. Every u line across the
// strip met it 1e-6 beyond the side, which the tolerance kept in the box; the winding probe
// took it for a second crossing of each pair of the curve across the strip, and each pair was
// halved to the depth limit until the hunt ran out of its 200,000 passes with the other
// curves unfound (30 of 128 points lost, up to 335 off, 2054 after 65 s). The probe now
// leaves out a crossing beyond a side whose image lies within the same-point distance of one
// point. A horn torus of radius 192 against a cylinder of radius 216 beside its centre ran
// out of its passes the same way (2 of 105 points lost, 2080 after 64 s: 30953).
TEST(QueriesReferenceKeptTest, AWindingProbeLeavesOutTheLocationBeyondASideAlongAHornTorusCentre)
{
  Expect_KeptCases("horn_centre_pairs", 20270919, {16397u, 30953u});
}

// A horn torus of radius 0.0082 first (the tolerance 1e-5) against a cylinder of radius
// 0.0065 passing 1.4e-4 from its centre: besides three curves away from the centre, the
// cylinder cuts the tube in a loop round the axis 1.6e-4 above the centre, 8.2e-6 long.
// Every angle about the axis lies within the tolerance of that loop, so its normal
// projection onto the torus jumped about the axis, the fit split to its smallest pieces,
// and the intersection was refused with 2054. A curve within its tolerance of one point
// whose parameter-space curve cannot be made is now left out as that point of contact.
TEST(QueriesReferenceKeptTest, ALoopWithinTheToleranceOfAHornTorusAxisIsLeftOutAsAPoint)
{
  Expect_KeptCases("horn_centre_pairs", 20270919, {91231u});
}

// An upright cylinder of radius 1.55 first whose seam line passes 1.6e-4 from the axis of a
// horn torus of radius 1.03 (the case's query with a partner beside the centre) meets the
// tube 0.018 above and below the centre in two hairpins whose tips lie some 3e-5 past the
// seam and whose arms run within 5 degrees of the cylinder's u lines. Each u split of the
// box about both tips met the arms so nearly along the line that the crossings could start
// or end the curve there; the v splits through them to settle their way left the box its
// other points, stalled, and the stalled box turned its next split back to u, so the v split
// between the hairpins was never made and the boxes reached the depth limit and were dropped
// (4 of 170 points lost, up to 2.1e-4 off, 2080). A box made by such a settling split no
// longer turns.
TEST(QueriesReferenceKeptTest, ASettlingSplitsStallDoesNotTurnTheSplitAwayFromTwoHairpins)
{
  Expect_KeptCases("surface_pairs_swapped", 20270918, {92520u});
}

// A small horn torus first (major radius 0.004, the tolerance 1e-5) against a cylinder
// through a point beside its centre: the tracing of a segment from the centre's strip split it
// through the middle point of its test, which did not refine onto both surfaces there, where
// the torus's partials along its circles about the axis vanish, and the split was refused
// with 2079. The split is now sought on the iso-parameter line through that point instead.
TEST(QueriesReferenceKeptTest, ATracingSplitWhosePointDoesNotRefineIsMadeOnTheLineThroughIt)
{
  Expect_KeptCases("surface_pairs", 20270803, {34216u});
}

// A bicubic B-spline sheet against a sphere of radius 0.18 (surface_loops): the hunt's first
// splits ran through the two crossings of the sphere's seam, 8.9e-7 apart in u, and the
// curve crossed the first split line 1.8e-6 from the second crossing, which lay beyond the
// upper part's side in parameters. The line's point was taken for that crossing, held by the
// lower part, and the upper part's branch ended on no point of its side (2080, a curve ending
// inside the sheet). The line's point is now the upper part's own where the upper part holds
// no point equivalent to it.
TEST(QueriesReferenceKeptTest, ASplitLinePointBesideACrossingBeyondTheUpperPartIsItsOwn)
{
  Expect_KeptCases("surface_loops", 20270903, {17440u});
}

// A Bezier sheet of degree 3 by 2 against a sphere of radius 0.23 (surface_loops): the curve
// crossed the sheet's crease 2.3e-6 in parameters before a split line and met the line 3.7e-7
// below the crease, at a corner of the upper part that cannot hold it. The point was offered
// to the upper part only, the lower part's curve ended on nothing there, and the answer held
// a curve ending inside the sheet (2080). Such a point is now the lower part's.
TEST(QueriesReferenceKeptTest, ASplitLinePointThatTheUpperPartCannotHoldIsTheLowerPartsOwn)
{
  Expect_KeptCases("surface_loops", 20270803, {66538u});
}

// A cone first, crossing a horn torus's axis at 45 degrees 4.1e-3 from its centre, where the
// tube lies 1e-5 from the axis: it cuts the tube in a loop round the axis 2.6e-5 across, and
// was answered with status 0 and its other branch alone (11 of 113 points off, up to
// 6.7e-4). The tube drawn in by the tolerance of 1e-5 no longer meets the cone there, and an
// answer within the tolerance may hold the loop or not, as at a tangency: the check now
// leaves out such points.
TEST(QueriesReferenceKeptTest, ALoopRoundAHornTorusAxisThatTheToleranceCanCloseIsLeftOut)
{
  Expect_KeptCases("horn_centre_pairs", 20270805, {2132u});
}

// A sphere first against a cylinder about a parallel axis, 600 to 7,300 tolerances across
// outer tangency, the sphere's seam turned 1.7e-6 to 4.7e-4 beside the loop's equator point:
// the loop bulges that far across the seam between two crossings of its line. At each
// crossing the touch test's stepped points into the bulge read it within the rounding of
// the seam (1796: brought onto the curve, one of them did, and that was taken to refute the
// crossing the alternate projections had read), the crossings were read as touches and the
// bulge was lost (2 of 1,002 points 0.0014 to 0.6 off, 2080; 5747 with no error). A step
// read faintly across the seam on one side, the other side clear, now reads a crossing.
TEST(QueriesReferenceKeptTest, AShallowBulgeAcrossASpheresSeamIsNotReadAsATouch)
{
  Expect_KeptCases("surface_pairs_swapped", 20270101, {1796u, 11448u, 18793u});
  Expect_KeptCases("surface_pairs_swapped", 20261920, {5747u});
  Expect_KeptCases("surface_pairs_swapped", 20261910, {28155u});
}

// A sphere first against a cylinder about a parallel axis, 3.6 tolerances across inner
// tangency: the answer's curves run along the loop, but their even samples lie some 13
// apart where it turns, and the check's chords between them cut 0.5 off the loop (18 of
// its 1,002 points counted as lost, status 0). The check now halves a chord whose middle
// leaves the curve.
TEST(QueriesReferenceKeptTest, ALoopNearTangencyIsMeasuredAlongItsCurvesNotTheirChords)
{
  Expect_KeptCases("surface_pairs_swapped", 20261910, {28567u});
}

// A line through the centre of a torus whose tube radius equals its major radius (about
// 400), mostly along its axis: the tube touches the axis at the centre, tangent to it,
// and the line lies within the same-point tolerance of the surface for some 0.03 about
// it. The answer held the centre 18 to 57 times, points a few 1e-6 apart along that
// stretch on both collapsed sides of the torus's v (1101: 49 answers up to 8e-4 from the
// centre). Answers linked to the one at the pole by the line lying on the surface between
// them are now that one touch.
TEST(QueriesReferenceKeptTest, ALineAlongTheAxisOfAHornTorusTouchesItsCentreOnce)
{
  Expect_KeptCases("curve_surface", 20261931, {1101u, 9903u, 14863u, 15965u, 31872u, 39615u, 48925u, 49224u});
}

// A torus whose radii are equal (119) in a sheared instance: its tube circle ends at the
// centre on the axis, tangent to it, and its extreme distance to the axis fell 5e-6 from
// the end (the circle lies within the tolerance of the axis for 0.015 from either end):
// the profile was taken to cross the axis and the tree could not be built. A profile lying
// on the axis all the way from an end to such an extreme now touches it there.
TEST(QueriesReferenceKeptTest, AShearedHornTorusInstanceBuildsItsTree)
{
  Expect_KeptCases("instance_closest", 20261931, {22278u});
}

// Pairs whose curves touch or run close beside a seam with another crossing of the seam's
// line within the touch test's step (extrusions, a revolution, a sheet, a sphere and a
// torus against cylinders, tori and a cone; cylinders first against spheres whose loops
// touch the sphere's seam): a reading of the curve on opposite sides of the seam halfway
// to that crossing, even beyond the same-point tolerance, took the touch for a bulge across
// the seam, and the curves were lost (2080, up to all of the reference points off).
TEST(QueriesReferenceKeptTest, ATouchOfASeamBesideAnotherCrossingOfItsLineStaysATouch)
{
  Expect_KeptCases("surface_pairs", 20261930, {91981u, 92710u, 92772u, 93090u, 93992u});
  Expect_KeptCases("surface_pairs_swapped", 20261930, {17761u, 21896u, 32249u, 45550u, 54090u});
  Expect_KeptCases("surface_pairs", 20261920, {5747u});
  Expect_KeptCases("surface_pairs", 20261910, {30310u});
}

// A line or a cubic through or next to the centre of a torus whose radii are equal (0.005
// to 360), at 0.1 to 5 degrees from its axis: the curve meets the surface at the centre and
// crosses the tube twice more, 2 R sin(beta) from it, where the tube is close to its
// collapsed sides. The subdivision near those sides ran to its pass limit on every half of
// the curve's range down to the last, or ended at its singular boxes, and the crossing
// there was lost (1393, 19703, 36183, 41928, 41966, 45602; 19703 a line at 3.0 degrees
// through the centre of a torus of radius 1.1): the ranges given up on are searched by
// Newton iterations from starts at growing distances from the sides. At 28683 (radius
// 0.005, the line 1e-9 off the centre) the touch came back 1.3e-8 from the centre, along
// the stretch where the line lies within the tolerance of the surface.
TEST(QueriesReferenceKeptTest, ACurveNearlyAlongTheAxisOfAHornTorusKeepsItsCrossingsNextToTheCentre)
{
  Expect_KeptCases("curve_surface", 20261935, {1393u, 19703u, 28683u, 36183u, 41928u, 41966u, 45602u});
}

// Curve projection onto a Bezier sheet in 3 x 3 pieces whose curve passes near a centre
// of curvature of one piece: the distance is nearly flat there along one direction, and
// the iterations of that piece's nearest-point search ran out of passes short of the foot,
// so the piece gave no point. Over some 1.6e-7 of the curve the feet then fell on a crease
// point 0.007 (55 tolerances) farther than the foot and 0.096 from it; the fit split
// towards those false jumps, no bridge could span them, and the answer was 2054 with no
// curve. The stopped iteration is now continued.
TEST(QueriesReferenceKeptTest, AProjectionPastACentreOfCurvatureOfASheetPieceKeepsItsFeet)
{
  Expect_KeptCases("curve_projection", 20261930, {14957u});
}

// Curve projection onto a horn torus whose curve crosses the plane of the core circle
// inside the tube, 0.009 from the core circle: over some 6e-4 of the curve the feet lie
// within two degrees of the centre at the point's own angle, and the projection tree's
// search stopped at the centre with u 160 degrees off (its distance within 6e-7 of the
// foot's), whose normal misses the point by 0.108, so the fit was refused (2051, no
// curve). Such a foot is now taken again as the torus's own nearest point.
TEST(QueriesReferenceKeptTest, AProjectionBesideAHornTorussCentreTakesTheFeetBesideItNotTheCentre)
{
  Expect_KeptCases("curve_projection", 20261930, {47067u});
}

// Curve projection onto a biquadratic B-spline sheet with one interior u knot, a curvature
// break that the feet cross 0.034 into the curve's range, 0.9 of the way through the
// fit's first gap between samples. The check between samples probed that gap at the break
// (0.38 of the tolerance) and bounded the side before it by the lines through the probe
// and the sample beyond the break, which allowed 0.45; the fit bulged to 1.38 tolerances
// halfway along that side, and the answer came back 1.0027 tolerances off the foot at
// 0.025 with status 0. Each side of a probe at a break is now probed at its middle.
TEST(QueriesReferenceKeptTest, AProjectionFitBulgingBesideACurvatureBreakOfASheetIsRefitted)
{
  Expect_KeptCases("curve_projection", 20270103, {40873u});
}

// A sphere first against a cylinder whose loop touches the sphere's seam on its equator
// (the equator a split line of the hunt): the touch was found on the seam's lines 2.5e-6
// above the equator (2.5 tolerances), and the equator's own find of it was merged with
// that point in the box above as the same touch, while the box below was given no point
// there; the curve below ended 0.97 short of the touch (2080, the loop's points up to 0.39
// off). The box below is now given the equator's point.
TEST(QueriesReferenceKeptTest, ASeamTouchOnASplitLineEndsTheCurvesOnBothSides)
{
  Expect_KeptCases("surface_pairs_swapped", 20261940, {7926u});
}

// A line at 3.1 degrees from the axis of a torus whose radii are equal (0.012), passing
// 1.3e-6 from the centre and 6.8e-9 from the axis 2.3e-5 above it: there it dips into the
// sliver of the outside about the axis (2.2e-8 wide) and back, crossing the tube twice
// 7.8e-7 apart. The library keeps one point of two within its same-point distance (1e-6);
// the check asked for both at the case's tolerance of 1.2e-8 and lost one. One of such a
// pair found is now enough.
TEST(QueriesReferenceKeptTest, TwoCrossingsOfAHornTorusWithinTheSamePointDistanceAreOne)
{
  Expect_KeptCases("curve_surface", 20261940, {32753u});
}

// A cubic at 4.7 degrees from the axis of a torus whose radii are equal (0.009), passing
// 1.5e-7 from the centre and 3.9e-10 from the axis 1.9e-6 above it, where the tube lies
// 1.9e-10 from the axis: the curve stays 2e-10 inside the tube there, within the case's
// tolerance of 1.3e-8, without crossing it. The library answered that touch, which the
// check counted as an extra crossing because the curve passes the centre itself farther
// than the tolerance. A point on the surface within the tolerance of the axis about the
// centre is now that touch.
TEST(QueriesReferenceKeptTest, ACurveTouchingAHornTorusBesideItsCentreMayAnswerTheTouch)
{
  Expect_KeptCases("curve_surface", 20270115, {13119u});
}

// A torus with no hole (R 0.0041, r 0.0137) first against an upright cylinder whose side
// passes 1.04e-6 beyond the torus's axis, so that the curve runs past both poles within a
// tolerance. In the hunt's strip beside a pole a box holding one point, on the seam, was
// halved towards it: the upper half kept it (its side 7.5e-8 from the point in space, the
// strip closing up along the seam's direction), and halfway from the point to the far end
// fell on the half's own side. That split was refused and the box dropped with 2079,
// although the curves came back whole. Such a box is now halved.
TEST(QueriesReferenceKeptTest, AOnePointBoxBesideAPoleWhosePointLiesPastItsSideIsHalved)
{
  Expect_KeptCases("surface_pairs", 20270101, {6894u});
}

// A sphere first against a torus with no hole whose loop bulges 4.8e-7 (half the
// same-point tolerance) across the sphere's seam just above its equator, between two
// crossings of the seam's line 9e-4 apart, the lower one on the equator. Both were read as
// touches and placed on the copy of the loop's side, so that only the boxes beside that
// copy could trace the bulge; their split line across it met the curve 1.1e-7 in
// parameter beyond their side, across the seam, and found nothing there. Each part held
// one of the two points, and the stretch was lost with status 0 (a reference point 3.3e-4
// off the one open curve). With the bulge read faintly across the seam as two crossings,
// it comes back on the seam's other copy, its ends meeting the rest of the loop.
TEST(QueriesReferenceKeptTest, ALoopBulgingJustAcrossTheSpheresSeamKeepsItsStretchThere)
{
  Expect_KeptCases("surface_pairs_swapped", 20270101, {4857u});
}

// A B-spline sheet cut by a plane across a crease of the sheet (knots of multiplicity 3)
// into a thin sliver: the answer's one curve turns there by about 132 degrees, and along
// the outgoing branch it runs at some 3,060 per unit of its parameter, 7.7 between two of
// the check's 401 samples. It passes 0.0018 from a reference point between two samples
// that lie 3.5 and 4.2 from it, the samples' distances rising from the turn on, and the
// check refined only from their minima before the turn: the point counted as 3.1 off
// every curve. The check now refines the spans between samples too.
TEST(QueriesReferenceKeptTest, AReferencePointBesideACurveBetweenTwoSamplesPastASharpTurnLiesOnIt)
{
  Expect_KeptCases("surface_surface", 20261940, {18864u});
}

// A small cylinder first against a sphere whose loop, 4.7 tolerances across outer tangency,
// touches the sphere's seam at its equator point, which lies 7e-7 from the cylinder's own
// seam line too: the touch was placed on the cylinder's copy of the loop's side only and
// kept both copies of the sphere's seam, two points at one place through which every split
// of the hunt then ran on a side of its box; 593 of the loop's 1,002 points were lost
// (2080). The touch is now placed on the loop's side of both seams.
TEST(QueriesReferenceKeptTest, ALoopTouchingTheSeamsOfBothOperandsAtOnePointComesBackWhole)
{
  Expect_KeptCases("surface_pairs", 20270101, {15547u});
}

// A sphere first against a cylinder whose loop, some 20 across and 15 tolerances across
// outer tangency, touches the sphere's seam at its equator point: the lines on the seam's
// two copies found the touch 2.3e-6 apart, 2.8e-4 below the equator, where the loop's
// tangent leans 7e-6 off the seam, and the two finds were kept as two points. The split
// through one left the other 3.7e-10 inside the box's side, no split could be made through
// it and the box was dropped: 209 of the loop's 1,002 points were lost (2080).
TEST(QueriesReferenceKeptTest, ASmallLoopTouchingTheSpheresSeamFoundTwiceComesBackWhole)
{
  Expect_KeptCases("surface_pairs_swapped", 20270101, {52330u});
}

// An upright cylinder (r 1.36) first against a sphere (r 4.44) 28 tolerances across outer
// tangency, the sphere's seam meridian through the loop's point at the equator, where the
// loop touches the seam. A split line 2.7e-4 below the touch met the curve 1e-8 in parameter
// off the seam; the operands cross there at a sine of 0.03, the touch test's stepped points
// stayed by the tangent and read the curve on opposite sides of the seam, and the point was
// classified as a grazing crossing that leaves the seam and could not start the curve above
// the line. The stretch through the touch was lost (2080, 32 of 1,002 reference points off).
TEST(QueriesReferenceKeptTest, ALoopTouchingTheSpheresSeamNearTangencyIsNoGrazingCrossing)
{
  Expect_KeptCases("surface_pairs", 20270101, {34734u});
}

// A sphere (r 1.35) first against a small sphere (r 0.20) whose centre lies 1.42 off: the
// loop, a circle of radius 0.18 far from the first sphere's seam and poles, passes the small
// sphere's pole 7.236e-6 off, where the intersector cuts off a cap 7.293e-6 wide round the
// pole. The loop dipped into the cap 5.7e-8 deep, its entry and exit on the cap's rim
// 1.8e-6 apart; the rim's own line found the two as one point, which crossed the rim one
// way only, and the hunting box beside it held three points that no split could pair. The
// box was dropped at the depth limit and a stretch 1.7e-3 long was lost (2080, a curve
// ending inside the surface). Such a point now joins both ways.
TEST(QueriesReferenceKeptTest, ALoopDippingIntoASpheresPoleCapByLessThanASamePointIsWhole)
{
  Expect_KeptCases("surface_loops", 20270102, {18282u});
}

// A cone (r 0.0025, half-angle 54 degrees, its apex outside its limits) first against a
// sphere of radius 0.0035: the one open arc, across the cone's seam, passes the sphere's
// pole 1.4e-6 off and dips 3.6e-6 deep into the cap cut round it (its side 5e-6 from the
// pole), its entry and exit on the side 9.6e-6 apart. No hunting split parted the two,
// three points about the cap were left unpaired, and the tracing split of the segment past
// the cap (1e-4 long) landed on a point of another chain: the three curves came back whole
// but with 2079. With the sphere first the same pair gave 0. The hunting box is now split
// between the two crossings.
TEST(QueriesReferenceKeptTest, AConeFirstPassingASmallSpheresPoleDeepInItsCapGivesNoError)
{
  Expect_KeptCases("surface_pairs_swapped", 20270103, {85625u});
}

// A small sphere (r 0.0056) first against a cylinder about a parallel axis, 44 tolerances
// across outer tangency, the sphere's seam through the loop's point at the equator, which
// lies also 5.25e-7 beyond the cylinder's seam: the loop crosses the cylinder's seam
// 1.14e-4 apart, each crossing within the tolerance of the sphere's seam. Placed on the
// loop's side of the sphere's seam, each crossing kept both copies of the cylinder's seam
// joining both ways; the hunt split through one copy and then the other at the same
// parameter, by then a side of its box, and dropped every box holding the loop (all 1,002
// points lost, no curve, 2080). Such a crossing now joins one way on each copy, and the
// points of the split lines between the crossings join both ways where the curve runs.
TEST(QueriesReferenceKeptTest, ALoopTouchingTheSpheresSeamBetweenTwoCrossingsOfTheCylindersIsWhole)
{
  Expect_KeptCases("surface_pairs_swapped", 20270103, {98617u});
}

// The pair families' pole-pass query: two spheres of nearly equal radii (0.49 and 0.48)
// crossing at a sine of 0.0095 on a circle that passes 0.012 from the pole of the second
// operand. A line of the hunt met the pole's patch, where the partial along the side is
// small and the surfaces meet at that small angle, and the solver ran out of passes on
// every halving of the piece's range: the crossing there was never recorded and a stretch
// of the circle 0.042 radians long was lost with 2080 (20270104 case 770). Such a given-up
// range is now searched by Newton iterations from the patch's grid. Case 1747 of 20270103
// (316 of 1,000 circle points lost, 2080) is answered whole since the interval solver
// counts what the inverse of a midpoint Jacobian singular to rounding leaves of the
// identity.
TEST(QueriesReferenceKeptTest, TwoSpheresWhoseCircleNearlyPassesAPoleMeetInTheWholeCircle)
{
  Expect_KeptCases("surface_pairs", 20270104, {770u});
  Expect_KeptCases("surface_pairs", 20270103, {1747u});
}

// The pole-pass query with the ball first: two spheres (r 0.58 and 0.81) crossing at a sine
// of 0.75 on a circle of radius 0.28 that passes 6.07e-6 from the ball's pole, within the
// tolerance asked (1.59e-5), and dips 1.9e-6 into the cap cut round it (its side 7.9e-6
// from the pole). The lines across a box of the hunt, its full height in v, met the curve
// inside the cap within the tolerance of its side as well as the branch, and the box was
// halved until the hunt ran out of passes: the whole loop was lost (2055). With the ball
// second the same pair gave 0. Cases 67922 and 77665 are two more such balls (r 0.41 and
// 0.91, their circles 5.0e-6 and 5.6e-6 from the pole, outside it), lost the same way.
TEST(QueriesReferenceKeptTest, ABallFirstWhoseCircleDipsIntoItsPoleCapMeetsTheOtherInTheWholeCircle)
{
  Expect_KeptCases("surface_pairs_swapped", 20270105, {18373u, 67922u, 77665u});
}

// The pole-pass query with the ball first (r 0.22): a circle crossing the other sphere at a
// sine of 0.24 passes 5.33e-6 from the ball's pole, just outside the cap cut round it,
// and runs within the same-point tolerance of the cap's side for a stretch. Each split
// line's point there was taken as crossing the side, joined neither part, and the box
// about the pair below was halved until the hunt ran out of passes: the whole loop was
// lost (2055). With the ball second the same pair gave 0. Case 98642 is another such ball
// (r 0.41, the circle 5.14e-6 outside the pole).
TEST(QueriesReferenceKeptTest, ABallFirstWhoseCircleRunsAlongItsPoleCapMeetsTheOtherInTheWholeCircle)
{
  Expect_KeptCases("surface_pairs_swapped", 20270107, {39664u, 98642u});
}

// The pole-pass query with the ball second: spheres of nearly equal radii (1.21, 0.64 and
// 0.45; radii 2e-3 to 6e-3 apart, centres as near) crossing at a small angle on a circle
// 1.5e-5, 2.1e-3 and 0 from the ball's pole. Every box of the hunt lay nearer the other
// sphere than its samples' spacing and was split as if it held a loop, and the split
// lines, crossing the ball at a small angle, ran the solver out of passes 6e4 to 5e5
// times (a minute to six) until a bound of 1e4 such solves stopped the hunt with much or
// all of the circle lost (2080). A box can hold a loop only about one of the two points
// of the line of centres (the three now run 1e3 to 1e4 such solves), and the bound on
// them is now 1e6.
TEST(QueriesReferenceKeptTest, NearlyCoincidentSpheresRoundAPoleMeetInTheWholeCircle)
{
  Expect_KeptCases("surface_pairs", 20270109, {1794u, 2838u, 4400u});
}

// A cone against a torus whose curve crosses the torus's seam at the corner of its
// parameters: the crossing's two copies lie 1.4e-6 apart along the cone's v, one of them on
// a split line made through it before, the other just inside the box below. The split that
// parts such a pair went through the copy on the line, on the box's side, where no split
// is made: the box was dropped and part of the curve with it (32 of 52 reference points
// off, 2080). The split now goes through the copy inside.
TEST(QueriesReferenceKeptTest, ASeamPairOfCopiesApartAlongSurface1IsSplitThroughTheCopyInside)
{
  Expect_KeptCases("surface_pairs", 20270113, {87871u});
}

// A cylinder first against a sphere of radius 811 near outer tangency, the sphere's seam
// turned 0.8 tolerances beside the loop's equator point: the loop crosses the seam twice
// 0.8 apart, within one seam-side step (4.6), and the lower crossing's far copy was taken
// for a touch; most of the loop was lost (2080). The unit test of seam touches holds the
// pair in both orders.
TEST(QueriesReferenceKeptTest, AGrazingSeamCrossingWhoseCurveComesBackWithinTheStepStands)
{
  Expect_KeptCases("surface_pairs", 20270113, {85502u});
}

// A torus first and a cone whose curve runs nearly along the torus's seam meridian over the
// top of the tube (0.03 degrees off its direction), crossing it twice 1.5e-4 apart with a
// bulge 1.5e-8 deep between: a sixteenth of the touch test's step from each crossing the
// curve lay within the rounding of the seam both ways, faintly on opposite sides. Both
// crossings were taken for touches and put on the lower copy, and the stretch between them,
// on the upper copy, was lost (1 of 18 points 6e-5 off, status 0; the cone first gave the
// whole curve). On the first operand's seam, faint readings on opposite sides, both within
// the rounding, now read a crossing.
TEST(QueriesReferenceKeptTest, ACurveCrossingASeamTwiceNearlyAlongItKeepsTheStretchBetween)
{
  Expect_KeptCases("surface_pairs_swapped", 20270113, {92539u});
}

// A biquadratic sheet some 1,500 across against a plane that nearly touches it (a sine of
// 0.01) where their curve turns back within a radius of about 2.3, its two arms a few
// units apart above the turn; the hunt joined the stretch through the turn in one segment
// 700 long. Each tracing split between ends on the two arms met one arm, the half keeping
// the turn kept about 0.7 of the chord, and after 15 splits the segment there, 11 long,
// was given up (2079). A segment is now split on, to 30 splits, while its chord is longer
// than 2^-15 of the hunted one's.
TEST(QueriesReferenceKeptTest, ACurveTurningTightlyOnALargeSheetIsTracedRoundTheTurn)
{
  Expect_KeptCases("surface_surface", 20270113, {98940u});
}

// A torus with no hole (R 0.73, r 0.80) against a plane passing 3e-6 from one of its poles,
// the apex of the dimple's cone, at a steeper angle than the cone: besides the large curve
// the plane cuts the dimple in a loop round the pole 3e-6 to 6e-6 from it. The cap cut
// round the pole for the solver was half the tolerance asked wide (8e-6): it held the
// whole loop, no line of the hunt met it, and the loop was lost with status 0 (54 of 156
// reference points off the one curve). A cap holding such a loop is now cut inside it.
TEST(QueriesReferenceKeptTest, ALoopRoundAPoleOfATorusWithNoHoleInsideItsCapComesBack)
{
  Expect_KeptCases("surface_surface", 20270113, {57433u});
}

// Curve projection onto a bicubic B-spline sheet of 7 x 8 points whose foot jumps by 1.55
// tolerances at 0.1031 of the curve, a point of the sheet 0.77 tolerances from both sides'
// feet. Over some 6e-9 of the curve about the jump both sides lie equally near within the
// rounding of the nearest-point search, and the jump search found 675 changes of sides
// there. The bridge over the first held them all, but a bridge was then sought for the
// next change too, every one of which overlapped the first, so the search gave up, no
// bridged fit was made and the answer was 2054 with no curve. A change inside the last
// bridge kept is now left to that bridge, checked against both its sides' feet.
TEST(QueriesReferenceKeptTest, AProjectionWhoseFeetChangeSidesOverAStretchIsHeldByOneBridge)
{
  Expect_KeptCases("curve_projection", 20270117, {74053u});
}

// A wavy Bezier sheet of 2 x 3 pieces against a small sphere whose loop crosses the sheet's
// crease between its pieces in u where it comes within the tolerance of the sphere's seam
// (5.8e-7 of its range) and turns back from it. The crease line's point there took the
// partials of the piece below, on which the curve crosses the seam: it could join one way
// only, the box above the crease needed the other, and the point was lost on both sides:
// the loop ended there. A point on a crease now joins as the piece inside the box lets it.
TEST(QueriesReferenceKeptTest, ALoopTouchingTheSpheresSeamAtACreaseOfTheSheetComesBackWhole)
{
  Expect_KeptCases("surface_loops", 20270117, {69632u});
}

// A quadratic B-spline sheet against a small sphere whose loop crosses the sphere's seam at
// a sine of about 0.3, 1.2e-6 of the sheet's v above a split line of the hunt. The line met
// the curve 3.6e-6 past the crossing, still within the same-point tolerance of the seam: a
// second find of the crossing, which could only start the curve on the sphere while on the
// line it ended the upper box's stub. The upper box refused it, the lower box never got it,
// and the loop ended at the line, unpaired. The line's point now starts the lower box's
// curve in place of the first find.
TEST(QueriesReferenceKeptTest, ALoopCrossingTheSpheresSeamJustPastASplitLineComesBackWhole)
{
  Expect_KeptCases("surface_loops", 20270119, {47908u});
}

// Curves projected along a direction that their tangent comes within a degree of: the
// sweep of the curve itself was refused as irregular with no curve (2067; 26 on a sphere,
// 31 on a torus, 206 on a B-spline sheet), and where the direction runs nearly along the
// curve's chord the sweep folds into two sheets a hair apart, which lost whole branches
// (276 with 2080 and no curve, 115 and 307 with 2079 and some 100 pieces). The curve is
// now swept as it is seen along the direction, cut at its sharp turns and where it nearly
// closes.
TEST(QueriesReferenceKeptTest, ACurveTurningNearTheDirectionIsProjectedWhole)
{
  Expect_KeptCases("curve_vector_projection", 20270201, {26u, 31u, 115u, 206u, 276u, 307u});
}

// Closed loops of a Bezier or B-spline sheet and the sweep of a curve along a direction,
// inside one cell of the hunt (about a knot interval of the sheet), lost with status 0
// where neither surface has a side by which the hunt looks for loops (20270201 953, lines
// through 6 of the curve's 81 samples crossing the sheet twice more at a sine of 0.09;
// 20270205 236, 1060, 2119, 3641, 18746). The hunt now splits a box of the sheet where
// the sheet's normal can stand across the extrusion's axis, as the extrusion's all do.
TEST(QueriesReferenceKeptTest, ALoopOfASheetAndTheSweepInsideOneCellIsFound)
{
  Expect_KeptCases("curve_vector_projection", 20270201, {953u});
  Expect_KeptCases("curve_vector_projection", 20270205, {236u, 1060u, 2119u, 3641u, 18746u});
}

// The same loops beside a curve that crosses the same box (the sheet folding over where
// the lines along the direction graze it: 20270205 179, 4147, 7721, 19282; 20270209 1491,
// 5776): the box held the curve's two points and was traced as it stood. Such a box too is
// split where the sheet's normal can stand across the extrusion's axis.
TEST(QueriesReferenceKeptTest, ALoopOfASheetAndTheSweepBesideACurveInTheSameBoxIsFound)
{
  Expect_KeptCases("curve_vector_projection", 20270205, {179u, 4147u, 7721u, 19282u});
  Expect_KeptCases("curve_vector_projection", 20270209, {1491u, 5776u});
}

// Curves that cross themselves as seen along the direction: their sweep crosses itself
// along a line, where the branches of the two passes meet the sheet in one point that the
// hunt could not part, answering 2079 with 16 to 161 pieces ("Recursion overflow during
// hunting"; 20270211 2033, 20270215 3371, 5751, 8480, 13217). Such a curve is now cut
// between its two passes, and each part swept on its own.
TEST(QueriesReferenceKeptTest, ACurveCrossingItselfAsSeenAlongTheDirectionIsProjectedWhole)
{
  Expect_KeptCases("curve_vector_projection", 20270211, {2033u});
  Expect_KeptCases("curve_vector_projection", 20270215, {3371u, 5751u, 8480u, 13217u});
}

// Curves projected onto a plane along directions within 0.1 degree of it, where the plane
// leaves its exact projection to the sweep: the sweep meets the plane at that angle, and
// the intersector answered 2079 with curves up to 0.02 off the sweep (12681, 20209, 73731)
// or lost crossings with no error (500, 64538, 98555). The plane is now met by the sweep
// in closed form: the curve's exact projection, cut to the plane's limits.
TEST(QueriesReferenceKeptTest, ACurveProjectedOntoAPlaneAtAGrazingAngleIsItsExactProjection)
{
  Expect_KeptCases("curve_vector_projection", 20270217, {500u, 12681u, 20209u, 64538u, 73731u, 98555u});
}

// Curves traced at the intersector's minimum where the tolerance asked is below twice it,
// and tagged 2079 (or 2080): they lie within twice the minimum of the sweep (20270217
// 60358: 1.19e-5; 20270225 32519: 1.01e-5 with 2080), as a curve on the surface within
// the minimum of an intersection point that lies within it of the sweep does.
TEST(QueriesReferenceKeptTest, ACurveTracedAtTheMinimumHoldsTwiceIt)
{
  Expect_KeptCases("curve_vector_projection", 20270217, {60358u});
  Expect_KeptCases("curve_vector_projection", 20270225, {32519u});
}

// A curve that all but stops and turns back, at 24 degrees to the direction (its speed a
// thousandth of its mean there): seen along the direction it folds into a hairpin, whose
// sweep's two sheets met a Bezier sheet in branches the hunt could not part (20270217
// 80838: 2 of 81 crossings lost, 2080). Such a curve is now cut at the tip of its turn.
// The pieces beside a cut tip end half the traced tolerance from its point: a tip 1.5e-6
// across, cut a tenth of it from its point, left the sweep a fold at its edge round which
// the curve hooked and was lost (20270221 82289: 2 of 243 crossings, 2080).
TEST(QueriesReferenceKeptTest, ACurveTurningBackSharplyIsProjectedWhole)
{
  Expect_KeptCases("curve_vector_projection", 20270217, {80838u});
  Expect_KeptCases("curve_vector_projection", 20270221, {82289u});
}

// A curve nearly along the direction, seen along it as a speck within half the traced
// tolerance of its turn's tip: cutting the tip out left nothing to sweep, and the answer
// was no curve with status 0 (20270223 6504, a sphere: 162 crossings lost). Such a curve
// is now swept whole.
TEST(QueriesReferenceKeptTest, ACurveSeenAlongTheDirectionAsASpeckIsProjected)
{
  Expect_KeptCases("curve_vector_projection", 20270223, {6504u});
}

// A crossing of the line through an end of the curve 4e-8 inside a Bezier sheet's edge:
// the branch through it runs from the sweep's edge to the sheet's over less than the
// tolerance, and the check left it out of no answer (20270219 411). The check now leaves
// out such crossings, nearer the border than the distance it allows.
TEST(QueriesReferenceKeptTest, ACrossingAtACornerOfTheSweepAndTheSheetIsOptional)
{
  Expect_KeptCases("curve_vector_projection", 20270219, {411u});
}

// Bezier curves with corners (their pieces meet at an angle) swept along a direction: the
// sweep of a piece across a corner folds along the corner's line, and the curves of a
// torus, a Bezier and a B-spline sheet came back with 2079 (20270227 4985, 5358, 5956).
// The curve is now cut at its corners too.
TEST(QueriesReferenceKeptTest, ACurveWithCornersIsCutAtThemBeforeItIsSwept)
{
  Expect_KeptCases("other_vector_projection", 20270227, {4985u, 5358u, 5956u});
}

// Curves whose tangent runs along the direction at an end (an ellipse at its start, which
// is its end too; Bezier curves): the tip of the turn there was not cut, and the piece
// began on the singular line of its sweep, whose intersection left segments 2e-6 long
// that the tracing could not split (2079; 20270227 3051, 3957, 4243, and 175 118). A tip
// at an end is now cut like any other.
TEST(QueriesReferenceKeptTest, ATipAtAnEndOfTheCurveIsCut)
{
  Expect_KeptCases("other_vector_projection", 20270227, {3051u, 3957u, 4243u});
  Expect_KeptCases("other_vector_projection", 175, {118u});
}

// The check's distance from the sweep, at a point whose nearest point of the curve seen
// along the direction lies 8e-4 of the range past a Bezier curve's corner: Newton steps from
// the samples beside it stopped at the corner, 0.007 away (3 4). The check now samples the
// curve five times as densely and takes its breaks as points too.
TEST(QueriesReferenceKeptTest, TheDistanceFromTheSweepIsFoundPastACorner)
{
  Expect_KeptCases("other_vector_projection", 3, {4u});
}

// Circles and ellipses projected normally onto a plane: the plane's exact projection of
// their B-spline form ran over that form's parameters, [0, 1], where the curve's run over
// degrees (20270237 44, 52, 67). Such a projection now runs over the curve's own, as on
// every other surface.
TEST(QueriesReferenceKeptTest, AConicProjectedNormallyOntoAPlaneRunsOverItsOwnParameters)
{
  Expect_KeptCases("other_projection", 20270237, {44u, 52u, 67u});
}

// A line whose feet run along a crease of a Bezier sheet and stop at the corner where it
// meets another: the fit's probes between two samples, one of them on the crease, all
// went to the gap's last fifth, while the feet reached the corner near its start, where
// the fit lay 1.02 tolerances off with status 0 (20270241 62561; 20270239 46268, 1.14 at a
// crease's end). A gap with one value on a crease is now probed at its middle.
TEST(QueriesReferenceKeptTest, AFitIsProbedWhereTheFeetReachACrease)
{
  Expect_KeptCases("other_projection", 20270241, {62561u});
  Expect_KeptCases("other_projection", 20270239, {46268u});
}

// A circle passing 6e-6 from a torus's core circle: there the projection tree's foot lay
// on the tube's seam at the far side of the tube, whose normal passes through the point
// too, 1e-5 farther than the near side; the fit met a false jump and refused with 2054
// (20270241 88444). Such a foot is now taken again as the surface's own when that is
// nearer.
TEST(QueriesReferenceKeptTest, AFootOnTheFarSideOfATubeIsTakenAgain)
{
  Expect_KeptCases("other_projection", 20270241, {88444u});
}

// A B-spline sheet met by the sweep at about 1.8 degrees, where the curve folds into three
// strands side by side: each split of the segment round the long narrow turn kept 0.96 of
// its chord, and the tracing gave it up at 30 splits with 6 of 188 crossings lost (2079;
// 20270225 68950). It now reaches the turn, at 44. A curve nearly along the direction,
// swept onto a sheet at a grazing angle, whose curve on the sheet turns back: 73 splits,
// lost at 60 with 4 of 81 crossings 2.7 off (20270249 18773).
TEST(QueriesReferenceKeptTest, ALongNarrowTurnIsTracedToItsEnd)
{
  Expect_KeptCases("curve_vector_projection", 20270225, {68950u});
  Expect_KeptCases("curve_vector_projection", 20270249, {18773u});
}

// A circle swept onto a cylinder whose curve on the cylinder's form runs along the end of
// its height: traced to 0.32, it lies up to 0.25 past that end, and its move back onto the
// cylinder refused those points as beyond the boundary (2051; 20270229 37229). A model
// curve now keeps its feet on the limits as far out as its own tolerance.
TEST(QueriesReferenceKeptTest, ACurveTracedAlongTheEndOfACylinderStaysOnIt)
{
  Expect_KeptCases("other_vector_projection", 20270229, {37229u});
}

// A Bezier curve a tenth of a thin cylinder's radius off it, whose feet turn back in
// degrees while they run on in length: the coarse mapping compared its estimates in
// (u, v), where every such turn takes tens of samples, ran out of them and refused with
// 2054 (20270243 63816). A curve within half the surface's radius of curvature of it is
// now mapped in the surface's lengths too, as one on the surface is.
TEST(QueriesReferenceKeptTest, ACurveNearAThinCylinderIsMappedInItsLengths)
{
  Expect_KeptCases("other_projection", 20270243, {63816u});
}

// Curves through a thin torus's tube near its core circle: an ellipse 9e-7 off it had its
// projection tree's feet up to 2.9e-4 round the tube from the true ones (the distance is
// that flat round the core), beyond the tolerance 1.3e-4 (20270245 93844); a Bezier curve
// whose feet ran once round the tube between two coarse samples a third of its range
// apart, which agreed, was aliased to the wrong copy half-way (20270245 13456). Both were
// refused with 2054. The feet on the four analytic surfaces are now the surface's own
// where nearer, and the coarse mapping of a curve off the surface tests the feet midway.
TEST(QueriesReferenceKeptTest, ACurveThroughATorusTubeNearItsCoreIsProjected)
{
  Expect_KeptCases("other_projection", 20270245, {13456u, 93844u});
}

// A B-spline sheet's projection fitted 2.7 % beyond the tolerance just before a corner of
// the curve, where the fit interpolates it: the line through the corner and the sample
// beyond it fell through zero and bounded nothing on this side (20270247 12191). A Bezier
// sheet whose projection tree gave a foot 0.55 off the true one where the local iteration
// of the patch that held it settled on a stationary point 214 away, which no search then
// looked past, and the fit refused the false jump with 2054 (20270247 35755).
TEST(QueriesReferenceKeptTest, AFitIsCheckedUpToACornerAndAPatchPastAFarStationaryPoint)
{
  Expect_KeptCases("other_projection", 20270247, {12191u, 35755u});
}

// A cylinder and a sphere whose seam runs through a point where the curve crosses the
// equator: the curve crosses the seam above and below that point and touches it there from
// the far side. The hunt paired the two crossings in the box on the near side as well; the
// segment's split line, half a period away from ends on the seam's two copies, lay outside
// its box and the segment was given up (2079, curves 0.006 off at 0.0038), or, taken on
// one copy, met nothing in the box and the segment was dropped (2080). The segment now
// splits between its arc's ends on the copy its box holds, and moves across the seam where
// its line meets the curve only there (20270249 53900).
TEST(QueriesReferenceKeptTest, ASegmentPairedOnTheWrongSideOfASeamIsTracedWhereTheCurveLies)
{
  Expect_KeptCases("surface_pairs_swapped", 20270249, {53900u});
}

// Jumps of the nearest point across a crease of a B-spline or Bezier sheet that one curve
// can span. One side's foot lay 2.8e-6 beside the crease, which the bridge from it crossed
// that near its end, and no bridge was tried (20270251 38808, jump 1.7 tolerances). The
// point nearest both sides lay 0.99996 tolerances from them and a hair off the crease, and
// the bridge stood by it for a quarter of its width on a joint placed on the crease while
// the feet moved on, past the tolerance (20270249 70975). Both were refused with 2054.
TEST(QueriesReferenceKeptTest, AJumpAcrossACreaseIsBridgedWithAJointWhereTheBridgeCrossesIt)
{
  Expect_KeptCases("other_projection", 20270251, {38808u});
  Expect_KeptCases("curve_projection", 20270249, {70975u});
}

// Branches and closed loops of two general sheets (a B-spline, Bezier or revolution sheet
// against a B-spline or Bezier graph of a wavy function, both ways round), lost with status
// 0: the hunt looked for closed loops inside its boxes by the side of a plane, a sphere, a
// cylinder, a cone or a torus only, and a loop that no split line met was lost. The second
// sheet's side is now its signed distance, by the foot on it (20270261; and 20270263 1314,
// a loop smaller than the hunt's samples, since a box with a sample nearer the sheet than
// the samples' spacing is split on down to half a cell).
TEST(QueriesReferenceKeptTest, ALoopOfTwoGeneralSheetsIsFoundByTheSecondsDistance)
{
  Expect_KeptCases("sheet_pairs", 20270261, {8u, 121u, 355u, 365u, 463u, 496u, 636u, 653u, 672u});
  Expect_KeptCases("sheet_pairs_swapped", 20270261, {34u, 239u, 355u, 574u, 616u, 623u, 653u});
  Expect_KeptCases("sheet_pairs_swapped", 20270263, {1314u});
}

// Loops of two general sheets lost with status 0 where the second is a Bezier sheet with
// creases: the foot of a point facing a crease lies on the crease, where the distance over
// the sheet has a kink that no Newton step of either piece settles on (the feet stalled
// beside it, up to 7 % of the distance off, and the loop's side was missed). The foot is now
// also sought along each crease next to it, and at the point where two creases cross
// (20270271: 27326 and 31159 lost whole loops, 21184 and 6239 parts of branches).
TEST(QueriesReferenceKeptTest, AFootFacingACreaseOfTheSecondSheetLiesOnTheCrease)
{
  Expect_KeptCases("sheet_pairs", 20270271, {6239u, 21184u, 27326u, 31159u});
}

// A loop of two general sheets about a crease of the second, lost with status 0 inside a
// box of less than half a cell that no curve enters: the distance over the first sheet
// has a kink where the feet lie on the crease, and no Newton step reaches the loop's
// extremum on it. A box with a sample near the sheet whose foot lies on a crease is now
// split on down to the smallest loop cell (20270273 18815: no curve at all; 20270263 2391
// and 4174, loops beside the curves found).
TEST(QueriesReferenceKeptTest, ALoopAboutACreaseOfTheSecondSheetIsMetBySplittingOn)
{
  Expect_KeptCases("sheet_pairs", 20270273, {18815u});
  Expect_KeptCases("sheet_pairs", 20270263, {2391u, 4174u});
}

// Loops of two general sheets about a crease of the second, beside a branch, lost with
// status 0 in a box that two points of the branch bound: the enclosure check's samples
// passed either side of the loop (20270263 2265, a loop 0.07 across about a ridge of the
// distance 0.02 wide), and no Newton step reaches its extremum on the kink. Such a box
// with a sample near the sheet whose foot lies on a crease is now halved down to the
// smallest loop cell (20270263 1425, 2265; 20270273 1002, 3984). Two more, whose hunt's
// splits of such a box ran out, answered 2080 and are now whole (sheet_pairs 20270263
// 3579, sheet_pairs_swapped 20270265 1895).
TEST(QueriesReferenceKeptTest, ALoopBesideABranchAboutACreaseOfTheSecondSheetIsMetByHalving)
{
  Expect_KeptCases("sheet_pairs", 20270263, {1425u, 2265u, 3579u});
  Expect_KeptCases("sheet_pairs", 20270273, {1002u, 3984u});
  Expect_KeptCases("sheet_pairs_swapped", 20270265, {1895u});
}

// Loops and branches of two general sheets lost where they cross a crease of the second, a
// Bezier sheet: the curve has a corner there that no pair of points in a box about it
// joins, and the loop's extremum of the second's distance lies on the kink along the
// crease, which no Newton step reaches. The points where the creases meet the first sheet
// are now found first; the hunt splits each box through them, and each box beside one sees
// the curve on its own piece of the second (20270275: 6104 and 74833 gave no curve at all,
// 16540, 19339, 53320, 77928, 80428, 89615, 93170, 93693 and, swapped, 47378 lost loops
// with status 0; 23558 and 91389 answered 2080; 71277 answered 2055, its curve dropped when
// the mapping onto the revolution ran out of intervals).
TEST(QueriesReferenceKeptTest, ALoopCrossingACreaseOfTheSecondSheetIsSplitThroughTheCrossing)
{
  Expect_KeptCases("sheet_pairs", 20270275,
                   {6104u, 74833u, 16540u, 19339u, 53320u, 77928u, 80428u, 89615u, 93170u, 93693u, 23558u, 91389u,
                    71277u});
  Expect_KeptCases("sheet_pairs_swapped", 20270275, {47378u});
}

// Loops of two general sheets with a sharp corner where they cross a crease of the second,
// both branches leaving the corner to one side of either line of the first through it (the
// tips of a narrow loop about the crease): no split through the corner parts its branches,
// and the loops were lost with status 0 (20270275 17198; 20270277 31824, 37086) or answered
// 2080 (swapped 20270275 60306). A box holding such a corner now joins its two points
// through it, the corner an end of each piece, and is split on where it cannot: its two
// points may be a branch passing by while the corner's loop closes inside (20270279 32864,
// a loop 0.02 across about a crease, lost when such a box was finished as the branch's).
TEST(QueriesReferenceKeptTest, ASharpCornerAtACreaseOfTheSecondSheetJoinsTwoPieces)
{
  Expect_KeptCases("sheet_pairs", 20270275, {17198u});
  Expect_KeptCases("sheet_pairs", 20270277, {31824u, 37086u});
  Expect_KeptCases("sheet_pairs", 20270279, {32864u});
  Expect_KeptCases("sheet_pairs_swapped", 20270275, {60306u});
}

// A loop of a sphere about a point of a Bezier sheet that the hunt split 3.6e-7 in
// parameters (1.1 tolerances) beside its crossing of a side: the line's own point there was
// taken as that crossing (two tolerances), which lay beyond the tolerance of the line and
// went to the lower part only, so that the upper part's curve started at no point ("not
// paired") and a curve ended inside the sheet (20270253 43924). A split that near a point
// of the box now runs through it.
TEST(QueriesReferenceKeptTest, ASplitBesideACrossingOfASideRunsThroughIt)
{
  Expect_KeptCases("surface_loops", 20270253, {43924u});
}

// Small or thin closed loops beside a branch in a box of the hunt, between the rows of the
// samples that look for them: Newton's iteration from the samples nearest the sheet stopped
// where the side's Hessian was indefinite, or leapt out of the box, and the box was finished
// as the branch's with the loop inside it (20270277 21691, a loop 0.01 across; 20270281
// 45886, one 0.1 by 0.02 in parameters, lost 12 of 43 points; 20270283 23387). The samples
// now also descend into the other side within a trust region.
TEST(QueriesReferenceKeptTest, ALoopBetweenTheSamplesBesideABranchIsFoundByDescent)
{
  Expect_KeptCases("sheet_pairs", 20270277, {21691u});
  Expect_KeptCases("sheet_pairs", 20270281, {45886u});
  Expect_KeptCases("sheet_pairs", 20270283, {23387u});
}

// Loops 0.02 across in boxes that no curve enters, half a cell or less, between the samples:
// Newton's iteration from the samples nearest the sheet reached no extremum (20270293 43465,
// the sheet first), and beside a branch passing just outside the box those samples were the
// ones on its side, the loop's own neighbours being no local minima of the distance
// (20270277 5269). Such a box also descends from the samples nearest the sheet, and from the
// samples inside that are nearest but for its sides.
TEST(QueriesReferenceKeptTest, ALoopBetweenTheSamplesOfAnEmptyBoxIsFoundByDescent)
{
  Expect_KeptCases("sheet_pairs", 20270277, {5269u});
  Expect_KeptCases("sheet_pairs_swapped", 20270293, {43465u});
}

// The descent for such loops keeps to steps over which the side changes no faster than the
// point moves: beside a limit of a Bezier sheet the foot jumps and the side with it, and a
// descent that took such a step found a minimum a few 1e-8 in parameters from a box's side,
// through which the box was split again and again to the depth limit (20270287 16857, 2080
// with half the curve lost).
TEST(QueriesReferenceKeptTest, ADescentForALoopTakesNoStepAcrossAJumpOfTheSide)
{
  Expect_KeptCases("sheet_pairs", 20270287, {16857u});
}

// A curve of a revolution against a B-spline sheet, traced on the revolution's B-spline form
// in 171 pieces and sweeping 290 degrees about its axis: its normal projection onto the
// revolution's own parameters needed more than the 1000 intervals that the fit allowed, and
// the answer was 2055 with no curve (20270277 54649). The fit now allows 16 a piece.
TEST(QueriesReferenceKeptTest, ALongCurveOnARevolutionIsFittedInTheRevolutionsParameters)
{
  Expect_KeptCases("sheet_pairs", 20270277, {54649u});
}

// A thin box split through a crossing of a crease of a Bezier sheet on one of its sides, that
// split moved onto a point of the other side 8e-5 beside it in parameters (within four
// tolerances in 3-D): the crossing, off the line, went to one part only, which held four
// points where it should have held two, and the hunt ran out of its 200,000 passes (2080,
// 36 of 70 points lost; 20270299 21432). A split made through a point stays on it.
TEST(QueriesReferenceKeptTest, ASplitThroughAPointIsNotMovedOntoAnother)
{
  Expect_KeptCases("sheet_pairs", 20270299, {21432u});
}

// A curve that clips the corner which a side of the first surface's box and a limit of the
// sheet make, inside both for 5.6e-7, below the same-point distance: its two ends are one
// point to the library, which answers no curve there, and the reference counted its point
// on the side as lost (20270279 38347). Such points are left out of the reference.
TEST(QueriesReferenceKeptTest, AStretchShorterThanTheSamePointDistanceAtALimitIsNoCurve)
{
  Expect_KeptCases("sheet_pairs", 20270279, {38347u});
}

// A line crossing a B-spline curve whose true crossing the reference's Newton steps did
// not accept: the rounding of the points kept the residual at 2.2e-15 of the size, above
// the bound of 1e-15, and the library's answer there counted as an extra crossing. The
// steps now settle at a residual below 1e-13 of the size (20270253 42457).
TEST(QueriesReferenceKeptTest, ACrossingAtTheRoundingOfItsPointsIsNoExtraCrossing)
{
  Expect_KeptCases("curve_curve", 20270253, {42457u});
}

// A sharp corner of the curve at a crease of the sheet whose one branch ran 3.5 degrees
// from the line of the first surface it was split along: the line met that branch again
// beside the corner, on the other piece of the sheet, three tolerances off; the point
// was one start too many in every box beside the corner, which was split towards it until
// it had no width (2079, 20270301 21023). A curve passing by two such points where two
// creases cross, and where the sheet's partials lie within a degree of parallel, lost a
// point with 2079; it now answers 2080 there, incomplete, and loses none
// (sheet_pairs_swapped 20270293 20918).
TEST(QueriesReferenceKeptTest, ACornerWhoseBranchRunsAlongALineIsNotSplitThrough)
{
  Expect_KeptCases("sheet_pairs", 20270301, {21023u});
  Expect_KeptCases("sheet_pairs_swapped", 20270293, {20918u});
}

// Two spheres whose circle passes 7.4e-4 from the ball's pole (a tenth of the tolerance), the
// circle traced on the ball's B-spline form with its ends 0.001 from the pole, on the side of
// the cap cut round it. The projection of that curve onto the ball's own parameters held the
// feet's u, which turns 11 degrees over the first 1e-7 of the curve there, to a
// parameter-space tolerance made from the curve's mean speed, which so near the pole asks a
// precision of u that means nothing in space: the fit split to its narrowest pieces, 1e-5 of
// the model tolerance off, and the answer was 2054 with no curve (20270301 269, either order).
// The residual in u is now measured by the distance it moves the ball where u is that slow.
TEST(QueriesReferenceKeptTest, ACircleEndingBesideABallsPoleIsFittedInTheBallsParameters)
{
  Expect_KeptCases("surface_pairs", 20270301, {269u});
  Expect_KeptCases("surface_pairs_swapped", 20270301, {269u});
}

// A cylinder first, passing 4.6e-4 from the centre of a horn torus, cuts the torus's
// collapsed sheet in a loop some 1.3e-6 across about its axis, which crosses the torus's
// seam once. The hunt split the cylinder's box through that crossing, and the split line
// met the loop again 1e-6 away, crossing the line the other way: within twice the
// same-point distance of the seam's copies, that crossing was taken for them found again,
// each part kept one copy that nothing joined, and the loop was lost (2080, 54 of 110
// points; 20270301 6127, the swapped order). Two crossings of a box's side the opposite
// ways are two points, however near.
TEST(QueriesReferenceKeptTest, TwoCrossingsOfASideTheOppositeWaysAreNotOnePoint)
{
  Expect_KeptCases("surface_pairs_swapped", 20270301, {6127u});
}

// A small sphere over a Bezier sheet whose crease cuts, besides the main loop, a loop 1.3e-4
// long that dips below the crease by 1e-6 (within the tolerance of it) and rises 1e-5 above
// it. The box below the crease traced the dip; a split line across the box above met the
// dip again at its far end, beyond the box's side but within the tolerance of it, and
// filed it there as an end that no curve of the box joins: the box was split until the
// depth limit and the loop was left open (20270315 62499). Such a point, inside the box of
// a segment made already, is now left out.
TEST(QueriesReferenceKeptTest, ALoopDippingBelowACreaseByTheToleranceIsClosed)
{
  Expect_KeptCases("surface_loops", 20270315, {62499u});
}

// Two nearly coincident spheres (radii 202 and 200, centres 2.6 apart, crossing at a sine
// of 0.0054), the ball first, whose circle passes 2.8e-4 from the ball's pole. The split
// lines on the ball near its pole, latitude circles some 2.5 across, meet the other
// sphere's quarter patch (radius 200) so near along all their length that every halving of
// their pieces ran to the solver's pass limit, and the Newton search that then takes over
// started from the patch's grid node nearest each point of the piece, some ten units off:
// its first step threw the piece's parameter far beyond the piece, and the crossing was
// lost. The hunt left the circle's exit from the pole cap unpaired, tracing dropped the two
// segments on either side of the pole, and 209 of 1000 points of the circle lay off every
// curve (20270315 5740). The search now starts from the foot of the piece's point on the
// patch.
TEST(QueriesReferenceKeptTest, ACrossingOfANearlyCoincidentPatchIsSoughtFromTheFoot)
{
  Expect_KeptCases("surface_pairs_swapped", 20270315, {5740u});
}

// A plane cutting a horn torus (R = r = 0.362) in one loop that passes a third of the
// radius from the axis on its way round it. The loop's projection onto the torus's own
// parameters was sampled at thirds, and over the first third the feet ran 271 degrees
// round the axis, fastest between the samples, which lay 89 degrees apart the short way
// and agreed with every test of the ends; the parameter round the torus's centre was not
// tested by speed at all. The projection's copy jumped by a period in the middle of that
// third, and the fit split there to nothing (2054, no curve; 20270315 55106, asked again
// with a torus with no hole). The speed at the middle foot now tells such an interval.
TEST(QueriesReferenceKeptTest, ALoopRunningFastRoundAHornTorusIsProjectedOntoItsParameters)
{
  Expect_KeptCases("surface_surface", 20270315, {55106u});
}

// Cubic curves projected onto wavy B-spline sheets along directions that graze them (a
// quadratic-by-cubic sheet of 7 by 8 poles, a direction at random; one bicubic patch, a
// direction nearly along the curve's chord). Where the curve turns to some 11 degrees of
// the direction its sweep folds, and the fold meets the sheet in a hairpin: two branches
// some 0.05 long closing at a few degrees to a tip some 3e-4 round. Each split of the box
// that held the tip left it whole in one part, until the box reached the hunt's depth
// limit and the tip was lost (2080; 20270405 48564: 3 of 149 crossings off every curve,
// by up to 1.6e-3; 86379: 2 of 139, by up to 4.1e-3). A box refining a bend now goes 20
// levels deeper.
TEST(QueriesReferenceKeptTest, AHairpinWhereTheSweepFoldsOverAWavySheetKeepsItsTip)
{
  Expect_KeptCases("curve_vector_projection", 20270405, {48564u, 86379u});
}

// A circle round the pole of a ball (the ball second) 5e-6 from it, half the traced
// tolerance, dipping 5.7e-7 into the cap cut round the pole and crossing the ball's seam
// 1.3e-7 outside the cap's side. On the copy of the seam where the circle comes back into
// the ball's parameters the crossing entered across the seam and left across the cap's side
// within the tolerance of their corner: taken for a curve through the corner, it was left
// out, and the box of the other sphere about the crossing, holding the other copy alone,
// could pair its three points no way until the depth limit (2080, 27 of 1000 points of the
// circle off every curve, by up to 4.5e-4; 20270507 13298). Such an end is now classified
// against the limits reaching the pole where the curve passes the cap.
TEST(QueriesReferenceKeptTest, ACircleCrossingABallsSeamBesideItsPoleCapKeepsBothCopies)
{
  Expect_KeptCases("surface_pairs", 20270507, {13298u});
}

// Two nearly coincident spheres (radii 0.75134 and 0.75152, centres 1.9e-4 apart) crossing
// at a sine of about 2.5e-4, their circle passing 1.9e-6 outside a pole of the ball (the
// ball first). Near the pole the ball's lines that the hunt splits along lie within the
// tolerance of the other sphere all their length (a piece 0.05 long within 3e-6 of it,
// one 8e-6 long within 3e-10): every part of their range ran to the pass limit, and
// recorded points spread along the piece, up to nine where one crossing lies. The boxes
// there paired none of them down to the depth limit, and the hunt stopped at its million
// solves out of passes after 16 minutes (2080, 23 of 1000 points of the circle off every
// curve, by up to 0.44; 20270507 19000). Such a piece now meets the sphere at the roots of
// its signed distance from it.
TEST(QueriesReferenceKeptTest, NearlyCoincidentSpheresPassingABallsPoleMeetOncePerLine)
{
  Expect_KeptCases("surface_pairs_swapped", 20270507, {19000u});
}

// A line at 3.5 degrees to the axis of a horn torus of radius 0.0071, passing 1.6e-6 from
// its centre and crossing the axis 2.7e-5 from it: it leaves the tube there by 5e-8,
// within the same-point tolerance, between two crossings 1.6e-6 apart. Both lay within
// the reach of the torus's pole at its centre and the curve between them on the surface
// within the tolerance, so they were taken for one touch at the pole and one was dropped
// (20270517 8014, asked again with a torus with no hole). Two answers that the curve
// crosses the opposite ways are now two crossings.
TEST(QueriesReferenceKeptTest, TwoCrossingsBesideAHornTorussCentreAreNotOneTouch)
{
  Expect_KeptCases("curve_surface", 20270517, {8014u});
}

// Lines through a pole of a torus with no hole, or of a sphere, of size about 1000. The
// solver's answers along the stretch where a line lies within the tolerance of the surface
// beside the pole end off it (up to 4.9e-7), and the offsets of points so near the pole,
// taken along a normal there that is any, may change sign between them: such answers stay
// one touch, the one nearest the pole.
TEST(QueriesReferenceKeptTest, AnswersBesideAPoleThatEndOffTheSurfaceStayOneTouch)
{
  Expect_KeptCases("curve_surface", 20270517, {13464u, 14083u, 45872u, 57723u, 98939u});
}

// A quadratic B-spline sheet against a wavy graph sheet, meeting it in a long branch and in
// a closed loop some 0.03 across about a bump of the first sheet that rises 1.6e-3 through
// the second. The box of the hunt that held the loop, half the first sheet wide and its
// whole height, held the branch's two points; its grid's samples lay 0.027 by 0.021 apart
// in parameters, and the one beside the bump's top was the fifth nearest the second sheet,
// after samples beside the box's sides and the branch: the search for an extremum across
// tried the four nearest, and the loop was lost with status 0 (20270517 88944: 2 of 40
// reference points off every curve, by up to 0.52). The farther samples that top a bump
// towards the other sheet are now tried too.
TEST(QueriesReferenceKeptTest, ALoopAboutABumpBesideAFartherSampleIsFound)
{
  Expect_KeptCases("sheet_pairs", 20270517, {88944u});
}

// A cubic Bezier curve 0.12 off a sphere of radius 0.634, projected normally at the
// tolerance 0.00198465: its feet lie about latitude -68 degrees, and the fit of one cubic
// piece lay 0.45 degrees off them. There the fit's residual carried through the sphere's
// partials is 0.08 % shorter than the distance between the two points on the sphere, and
// the samples and probes within the tolerance kept the shorter measure: the check between
// samples bounded the fit by 0.9997 tolerances, and the projection lay 0.00198483 from the
// foot at 0.88 with status 0 (20270619 56633). Each deviation measured on the sphere is now
// the larger of the two; a probe beyond the tolerance makes the fit hold it.
TEST(QueriesReferenceKeptTest, AFitWithinItsToleranceByThePartialsHoldsItOnTheSphere)
{
  Expect_KeptCases("curve_projection", 20270619, {56633u});
}

// An ellipse projected normally onto a small wavy Bezier sheet (degree 2 by 3, about 0.02
// across), passing 3.4e-6 above a sharp fold of it along the crease v = 1/3: its feet jump
// by 6.4e-6 across the crease (tolerance 1e-5), and the point of the sheet nearest to both
// sides' feet lay 5.9e-6 from them beyond the crease, where the bridge's half from the near
// side's foot crossed it more than the tolerance from that foot. No bridge held and the fit,
// split down to 5.6e-6 of its 360 degrees at the jump, was refused with 2054 (20270619
// 5138). A jump across a crease is now also bridged through the crease's point nearest to
// both sides' feet, here 8.2e-6 from them.
TEST(QueriesReferenceKeptTest, AJumpAcrossAFoldIsBridgedThroughTheCreasesPointNearBothSides)
{
  Expect_KeptCases("other_projection", 20270619, {5138u});
}

// A degree-4 Bezier curve projected normally onto a thin torus (R 0.594, r 0.0673,
// tolerance 7.2e-5), passing 1.5e-3 from its core circle at a third of the way through its
// middle piece: its feet run on without a jump, but 372 degrees down round the tube between
// the coarse samples at a third and two thirds of its range (353 and 341 degrees), which
// agreed with each other and with their estimates; the foot midway lay 66 degrees above the
// first sample, within a quarter of a period of their middle, so the copies were taken the
// short way, the projection jumped by a period where it left that copy, and the fit split to
// nothing there was refused with 2054 (20270619 67114). A middle foot behind either end,
// against the way both estimates run, by more than the chord runs, now splits the interval
// off the surface, and the samples follow the feet round.
TEST(QueriesReferenceKeptTest, FeetRunningOnceRoundATorusTubeAndMoreBetweenSamplesAreFollowed)
{
  Expect_KeptCases("other_projection", 20270619, {67114u});
}

// A circle (radius 59.3, tolerance 0.70) projected normally onto a B-spline sheet of degree
// 3 by 2 about 1,500 across, 75.75 off it, where the sheet's two dips are equally near: the
// nearest point jumps by 5.9 (8.5 tolerances) at 63.135 degrees, its feet running 14 times
// the circle's speed towards the jump, and the refusal (2054) is right. OpenCASCADE's
// projection kept the farther dip's feet 0.14 degrees past the jump and the sampled
// reference 0.03 degrees (5e-4 farther), the halving of the sampled feet found no jump of
// a tolerance in their fast motion there, and the refusal counted as a fault (20270918
// 40121). The sampled reference's foot at the middle of a bracket is now also followed
// from the feet at its ends, and the jump holds no one curve.
TEST(QueriesReferenceKeptTest, AJumpWhoseFarSideTheReferenceKeepsIsFoundFromTheBracketsEnds)
{
  FamilyResult const result = RunFamily("other_projection", 20270918, 40121, 1);
  EXPECT_EQ(result.failures, 0u);
  EXPECT_EQ(result.skipped, 1u);
  auto const reason = result.skippedBy.find(
      "the nearest point jumps by more than 2 tolerances, no one curve holds, refused, bspline");
  EXPECT_TRUE(reason != result.skippedBy.end() && reason->second == 1u);
}

// A line 0.18 above a Bezier sheet of degree 2 by 3 and 3 x 2 pieces (tolerance 1.4e-5)
// whose nearest point runs along a crease, a joint of its pieces, where the distance along
// the crease is flat: OpenCASCADE's projection onto the sheet gave feet beside the crease
// 1.5e-5 either side of the nearest point on it, 4e-10 and 9e-10 farther, and its extremum
// on the crease's line missed that point, so the reference took the feet for a jump of 2.1
// tolerances that no curve holds and the library's answer, on the crease, for a fault
// (20270919 42335). Each crease's line is now searched by Newton's steps from the best
// foot's parameter along it too, and the feet run along the crease.
TEST(QueriesReferenceKeptTest, FeetAlongACreaseWhereTheDistanceIsFlatAreFoundOnTheCrease)
{
  Expect_KeptCases("other_projection", 20270919, {42335u});
}
