// The curved Booleans against OpenCASCADE's: the seeded reference campaign at a fixed
// seed (BooleanReferenceCampaign), which must find no wrong success, no failure that
// changes an operand and no failure that does not say why; and the placements it found
// wrong, kept as a table: each Boolean either agrees with the reference or fails, says
// why and leaves both operands as they were; the message of a result face found on the
// wrong side of the other operand; and a pair of tori whose reference union is wrong by
// OpenCASCADE's own classification of its operands, which is not counted against ours.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq_lite/operations/BooleanReferenceCampaign.h"

using RQTest::ReferenceSolid;
using RQTest::ReferenceVerdict;

namespace
{

// The operations of the seeded campaign: fewer under the sanitizers, which make each
// some ten times as slow.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t CampaignOperations = 30;
#else
constexpr std::size_t CampaignOperations = 150;
#endif

char const* const Ops[] = {"union", "intersection", "subtraction"};

struct PairCase
{
  char const* name;
  ReferenceSolid first;
  ReferenceSolid second;
  double modelSize;
  double tolerance;
  bool mustAgree;  // a valid Boolean that must be made (else a refusal that says why passes)
};

void PrintTo(PairCase const& c, std::ostream* out)
{
  *out << c.name;
}

std::string Describe(ReferenceVerdict const& v)
{
  static char const* const kinds[] = {"agreed",       "disjoint",        "refused",         "reference failed",
                                      "wrong success", "changed operand", "internal message", "not brought in"};
  std::ostringstream text;
  text << kinds[v.kind] << " (status " << v.status << ", volume " << v.volume << " against " << v.referenceVolume
       << "): " << v.why;
  return text.str();
}

class BooleanReferencePair : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(BooleanReferencePair, AgreesWithTheReferenceOrFailsSayingWhyWithTheOperandsKept)
{
  PairCase const c = GetParam();
  for (int op = 0; op < 3; op++)
  {
    SCOPED_TRACE(Ops[op]);
    ReferenceVerdict const v = RQTest::Check_BooleanPair(c.first, c.second, op, c.modelSize, c.tolerance);
    if (c.mustAgree)
      EXPECT_EQ(v.kind, ReferenceVerdict::Agreed) << Describe(v);
    else
      EXPECT_TRUE(v.kind == ReferenceVerdict::Agreed || v.kind == ReferenceVerdict::Refused) << Describe(v);
  }
}

ReferenceSolid const UnitBox{ReferenceSolid::Box, {0, 0, 0, 1, 1, 1}};

std::vector<PairCase> PairCases()
{
  return {
    // A sphere centred on the box's corner, its pole on the box's edge.
    {"SphereOnCornerAtSize1Tolerance1em5", UnitBox, {ReferenceSolid::Sphere, {1, 1, 1, 0.3}}, 1.0, 1e-5, false},
    {"SphereOnCornerAtSize1Tolerance1em4", UnitBox, {ReferenceSolid::Sphere, {1, 1, 1, 0.3}}, 1.0, 1e-4, false},
    {"SphereOnCornerAtDefaultSize", UnitBox, {ReferenceSolid::Sphere, {1, 1, 1, 0.3}}, 1000.0, 1e-6, false},
    // The face x = 0 through the sphere's centre and both its poles.
    {"PlaneThroughSpherePolesAtDefaultSize", {ReferenceSolid::Box, {0, -1, -1, 1, 2, 2}},
     {ReferenceSolid::Sphere, {0, 0, 0, 0.5}}, 1000.0, 1e-6, false},
    // The face y = 0 through an upright cylinder's seam (at x = 0.5 + r) and its axis.
    {"BoxFaceThroughCylinderSeamAtSize1", UnitBox, {ReferenceSolid::Cylinder, {0.5, 0, 0.3, 0.5, 0, 1.4, 0.2}}, 1.0,
     1e-5, false},
    {"BoxFaceThroughCylinderSeamAtDefaultSize", UnitBox,
     {ReferenceSolid::Cylinder, {0.5, 0, 0.3, 0.5, 0, 1.4, 0.2}}, 1000.0, 1e-6, false},
    // A cylinder of radius 0.2 lying on the top face, sunk 2e-3 and 1e-2 into it.
    {"ShallowCut2em3AtDefaultSize", UnitBox, {ReferenceSolid::Cylinder, {0.2, 0.5, 1.198, 0.8, 0.5, 1.198, 0.2}},
     1000.0, 1e-6, false},
    {"ShallowCut1em2AtDefaultSize", UnitBox, {ReferenceSolid::Cylinder, {0.2, 0.5, 1.19, 0.8, 0.5, 1.19, 0.2}},
     1000.0, 1e-6, false},
    // A torus centred on the box's corner (1, 1, 0), its axis along the corner's vertical
    // edge (turned there from the corner (1, 1, 1)): the three Booleans were answered 0
    // with a result of no volume.
    {"TorusOnCornerAtSize1", UnitBox,
     {ReferenceSolid::Torus,
      {1, 1, 1, 1, 0, 0, 0.22731386396743394, 0.094024824876831226},
      {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 1}},
     1.0, 1e-5, false},
    // A sphere centred on the drilled block's corner (0, 1, 1) (turned there from the
    // corner (1, 1, 1)): the three Booleans were answered 0 with the block unchanged (its
    // measure, not converging along the drill's knot lines, was not compared).
    {"SphereOnDrilledBlockCornerAtSize1", {ReferenceSolid::Drilled, {}},
     {ReferenceSolid::Sphere,
      {1, 1, 1, 0.19051409916940545},
      {1.1102230246251565e-16, -1, 0, 1, 1, 1.1102230246251565e-16, 0, 0, 0, 0, 1, 0}},
     1.0, 1e-4, false},
  };
}

INSTANTIATE_TEST_SUITE_P(Table, BooleanReferencePair, ::testing::ValuesIn(PairCases()),
                         [](::testing::TestParamInfo<PairCase> const& info) { return std::string(info.param.name); });

// Two identical boxes coincide: every operation fails with 2062 (not "no interaction").
TEST(BooleanReferenceCoincident, IdenticalSolidsAnswerOverlappingSurfaces)
{
  for (double modelSize : {1.0, 1000.0})
    for (int op = 0; op < 3; op++)
    {
      SCOPED_TRACE(std::string(Ops[op]) + " at model size " + std::to_string(modelSize));
      ReferenceVerdict const v = RQTest::Check_BooleanPair(UnitBox, UnitBox, op, modelSize, 1e-5);
      EXPECT_EQ(v.kind, ReferenceVerdict::Refused) << Describe(v);
      EXPECT_EQ(v.status, 2062) << Describe(v);
    }
}

// The torus centred on the box's corner at model size 1: its seam lies in the box's
// faces and the imprint misses part of the intersection; every operation fails with
// 2080, saying that a face of the result lies on the wrong side of the other operand.
TEST(BooleanReferenceSides, AResultFaceOnTheWrongSideFailsSayingSo)
{
  ReferenceSolid const torus{ReferenceSolid::Torus,
                             {1, 1, 1, 1, 0, 0, 0.22731386396743394, 0.094024824876831226},
                             {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 1}};
  for (int op = 0; op < 3; op++)
  {
    SCOPED_TRACE(Ops[op]);
    ReferenceVerdict const v = RQTest::Check_BooleanPair(UnitBox, torus, op, 1.0, 1e-5);
    EXPECT_EQ(v.kind, ReferenceVerdict::Refused) << Describe(v);
    EXPECT_EQ(v.status, 2080);
    EXPECT_EQ(v.why, "CurvedModelBooleaner::Model_Boolean:  A face of the result lies on the wrong side of the other "
                     "operand: part of their intersection was not found or a piece was kept on the wrong side (as "
                     "where the intersection passes through a surface's pole or along its seam): such Booleans are "
                     "not supported!");
  }
}

// Two tori whose union OpenCASCADE gets wrong (points inside the smaller torus are
// outside its union, by its own classification of the tori) at model size 1: ours holds
// those points, and the disagreement is the reference's, not a wrong success.
TEST(BooleanReferenceJudge, AReferenceOnTheWrongSideOfItsOperandsIsNotTheJudge)
{
  ReferenceSolid const large{ReferenceSolid::Torus,
                             {0.5, 0.5, 0.5, 0, 0, 1, 0.45354510831879746, 0.26383714842894868},
                             {0.68573275587679672, -0.014256621814402265, -0.72771377357588507, 0.52811881975674524,
                              -0.16124642778061504, 0.97198930119317795, -0.17098651377810015, 0.18012182018276862,
                              0.70976769230897252, 0.23459229974668527, 0.66422607285016833, -0.30429303245291306}};
  ReferenceSolid const small{ReferenceSolid::Torus,
                             {0.71662545985229631, 0.84664052416082247, 0.89902378750866352, 0, 0, 1,
                              0.21818829660199254, 0.069456442809877339},
                             {0.98845015629049882, 0.12348177630507072, 0.08785521868297276, -0.17525169520845918,
                              -0.14404420876078416, 0.94567227850629898, 0.29147076626513435, -0.11281735429158624,
                              -0.047090916871177155, -0.30075935992957792, 0.95253674625338336, 0.33105220624549292}};
  ReferenceVerdict const v = RQTest::Check_BooleanPair(large, small, 0, 1.0, 1e-4);
  EXPECT_TRUE(v.kind == ReferenceVerdict::Agreed || v.kind == ReferenceVerdict::ReferenceFailed) << Describe(v);
}

// Operands that only touch or that share a curved surface: coaxial cylinders of one
// radius overlapping along their side answer 2062 naming the curved surface, cylinders
// and spheres touching along a line or at a point are answered as not interacting (their
// insides are disjoint) or refused as tangent, never with another failure.
TEST(BooleanReferenceContact, TangentAndCoaxialOperandsAreToldApart)
{
  ReferenceSolid const cylinder{ReferenceSolid::Cylinder, {0, 0, 0, 0, 0, 1, 0.3}};
  for (int op = 0; op < 3; op++)
  {
    SCOPED_TRACE(Ops[op]);
    ReferenceVerdict const coaxial = RQTest::Check_BooleanPair(
      cylinder, {ReferenceSolid::Cylinder, {0, 0, 0.5, 0, 0, 1.5, 0.3}}, op, 1000.0, 1e-6);
    EXPECT_EQ(coaxial.kind, ReferenceVerdict::Refused) << Describe(coaxial);
    EXPECT_EQ(coaxial.status, 2062);
    EXPECT_NE(coaxial.why.find("Booleans of faces overlapping on one curved surface are not supported!"),
              std::string::npos)
      << coaxial.why;
    for (ReferenceSolid const& touching :
         {ReferenceSolid{ReferenceSolid::Cylinder, {0.5, 0, -0.2, 0.5, 0, 0.8, 0.2}},
          ReferenceSolid{ReferenceSolid::Sphere, {0.5, 0, 0.5, 0.2}}})
    {
      ReferenceVerdict const v = RQTest::Check_BooleanPair(cylinder, touching, op, 1000.0, 1e-6);
      EXPECT_TRUE(v.kind == ReferenceVerdict::Disjoint || (v.kind == ReferenceVerdict::Refused && v.status == 2062))
        << Describe(v);
    }
  }
}

// Cases of large campaigns that found a wrong success, replayed alone, one test each.
struct Replay
{
  char const* name;
  std::uint64_t seed;
  std::size_t index;
  // Run in the normal build only: under the sanitizers the case takes longer than a test
  // case may (its operations are replayed there by the other cases of the same solids).
  bool normalBuildOnly = false;
};

void PrintTo(Replay const& r, std::ostream* out)
{
  *out << r.name;
}

Replay const Replays[] = {
  // A box and a sphere at model size 1, and a box's corner on a filleted block's face,
  // whose results failed their check.
  {"BoxAndSphereAtSize1", 1771231, 100},
  {"BoxCornerOnAFilletedBlock", 1771232, 73},
  // A box and a cylinder whose result's cylinder face, bounded by a box face's section
  // across half the cylinder, measured 3.2e-4 too large when its triangles were shaped to
  // 1.7e-4 (a coedge's triangle agreed with its parts by chance).
  {"BoxAndCylinderFaceMeasuredByChance", 1771300, 3300},
  // Two drilled blocks whose holes enclose a cavity, which the union made a solid region
  // of its own (volume 0.9378 where 0.9279 is right; now refused with 2080), and two
  // whose holes' nearly tangent walls enclose a sliver of 3e-6 made a region the same way
  // (its faces counted twice in the area, 5.7e-3 too much; refused likewise).
  {"DrilledBlocksEnclosingACavity", 1771300, 1205},
  {"DrilledBlocksEnclosingASliver", 1771300, 2073},
  // The same at model size 1 (a union 1.0524 where 1.0403 is right), and in a chain's
  // second step (a drilled block, a torus and a drilled block: the area 9.474 where 9.261
  // is right).
  {"DrilledBlocksEnclosingACavityAtSize1", 1771300, 1650},
  {"ChainEnclosingACavity", 1771300, 3662},
  // A cylinder lying on a filleted block's face: where the two nearly touch, every box of
  // the intersection's hunt seemed to hold a curve, and the hunt ran on through millions
  // of passes until memory ran out (std::bad_alloc, 14.6 GB without a limit); it now stops
  // and the Boolean refuses with its message.
  {"CylinderLyingOnAFilletedBlockNearlyTouching", 1771300, 133},
  // A cylinder and a sphere, and a torus and a cone, whose boundaries cross shallowly
  // where no point of a 7 x 7 grid over any face lies: the imprint found no intersection
  // curve and the Boolean answered "no interaction"; it now finds the crossing and
  // refuses with 2080.
  {"CylinderAndSphereCrossingShallowly", 1771300, 3716},
  {"TorusAndConeCrossingShallowly", 1771300, 3831},
  // A torus and a cylinder, and a torus and a box, that cross in a second place where the
  // intersection found no curve: the union kept the torus's face inside the cylinder
  // whole (area 4.9613 where 4.9443 is right), the intersection and the subtraction left
  // out the faces of that second piece (0.0502 for 0.0673; 4.2342 for 4.2899). All are
  // now refused with 2080.
  {"TorusAndCylinderCrossingInASecondPlace", 1771300, 2622},
  {"TorusAndBoxCrossingInASecondPlace", 1771400, 604},
  // A torus and the filleted block at the default size, whose subtraction left out the
  // two faces of such a second piece (area 1.8209 where 1.8390 is right): the grids of
  // the operands' many faces alone met no point of it.
  {"TorusAndFilletedBlockCrossingInASecondPlace", 1771401, 246},
  // Subtractions of a sphere and a cylinder, and of a cylinder and a cone, at model size
  // 1 whose results' intersection edges lie on both operands within the tolerance, where
  // OpenCASCADE fitted its intersection edges to 5.5e-4, 1.2e-3 and 2e-3: its areas were
  // 4e-5, 1.3e-4 and 2.6e-4 off ours, over a bound that did not allow for its own edges.
  {"SphereAndCylinderAgainstLooseReferenceEdges", 1771501, 98},
  {"SphereAndCylinderAgainstLooserReferenceEdges", 1771502, 3178},
  {"CylinderAndConeAgainstLooseReferenceEdges", 1771502, 2954},
  // A torus that crosses the drilled block's hole, and one that crosses a face of the
  // block, shallowly (less than the sides' margin of 1e-3 of the size deep), in small
  // loops that the intersection missed: the subtraction kept the block's face whole and
  // the torus's face beyond it (area 9e-4 and 1.0e-3 too large); two tori crossing so at
  // model size 1 kept both faces across the missed loop (union volume 1.7e-4, area 0.028
  // too large). Points of a result face on the wrong side beyond ten times the imprint
  // tolerance and clear of the edges now count, and these Booleans are refused with 2080.
  {"TorusCrossingTheDrilledHoleShallowly", 1771502, 1800},
  {"TorusCrossingADrilledBlockFaceShallowly", 1771502, 2525},
  {"ToriCrossingShallowlyAtSize1", 1771501, 2764},
  // A sphere crossing a cylinder's cap shallowly near its rim at the default size (the
  // subtraction 2.8e-3 of area over): the cells along the cap's rim were not split, as
  // if the cap met the sphere there; only the edges that lie on the other operand stop
  // the splits now, and the Boolean is refused with 2080.
  {"SphereCrossingACylinderCapShallowlyNearItsRim", 1771400, 233},
  // Two tori whose intersection has a small second piece (0.005 of area) that
  // OpenCASCADE's lacks; its points are inside both tori by OpenCASCADE's own
  // classification of them: the reference is wrong there, not ours.
  {"ToriWithASmallPieceTheReferenceLacks", 1771501, 1083},
  // A sphere dipping 6.5e-4 through a cylinder's cap at the default size, and 5e-4
  // through the filleted block's side at model size 1 (tolerance 1e-4), where the
  // intersection found no curve: the subtraction kept the cap and the side whole (1.4e-3
  // and 1.7e-3 of area in the wrong piece), their points inside the sphere all within the
  // sides' margin (1.4e-3) of its boundary, and the cells there lay within reach of the
  // face's edges and were not split. Now refused with 2080.
  // Two spheres at model size 1, and a sphere and a cone at the default size, whose
  // result faces hold a sphere's pole inside a circle of the intersection: those faces
  // measured 1.5e-5 and 3.4e-4 of area off at the check's 1e-6 (right at 1e-7 and finer).
  // The circle's (u,v) curve bends both ways over each quarter of it, and the parts of
  // its triangles agreed with the whole by chance in their (u,v) measure; a curved side is
  // now split while its quarter points lie off the rule's quadratic.
  {"SpherePoleFacesMeasuredByChance", 1771400, 1009},
  {"SphereAndConePoleFaceMeasuredByChance", 1771600, 1101},
  {"SphereDippingShallowlyThroughACylinderCap", 1771400, 233},
  {"SphereDippingShallowlyThroughAFilletedBlockSide", 1771400, 1048},
  // A pair whose reference Boolean is wrong where ours is right, found by the points just
  // off the results' faces: a cone's tip poking 0.027 out of a torus (a chain's first
  // step at the default size), which OpenCASCADE's union drops (6.0134 of area where ours
  // has 6.0142 with the tip's face). (So are a torus bulging 0.011 through the filleted
  // block's bottom face, seed 1771600 case 622, and the torus and cone of seed 1771300
  // case 404, whose reference intersection holds three faces twice.)
  {"ConeTipOutOfATorusDroppedByTheReference", 1771400, 816},
  // A torus and the filleted block at model size 1 whose reference union and subtraction
  // measure the torus's face 1.9e-3 short: ours adds up, outside and inside the block, to
  // the torus's closed form 4 pi^2 R r within 1e-9; the reference's union and
  // intersection areas do not add up to the operands'.
  {"TorusFaceMeasuredShortByTheReference", 1771300, 2804, true},
  // Pairs at model size 1 and tolerance 1e-6 whose areas differed from the reference's by
  // 3e-5 to 3.3e-5 where 2.4e-5 and 2.8e-5 were allowed (a chain's cone and cylinder, a
  // drilled block and a sphere). In the second our sphere and cylinder's curves lie within
  // 5e-7 of both exact surfaces and the faces' (u,v) curves within 1e-6 of them, so the
  // 2.1e-5 of area moved between the sphere's pieces is the reference's, whose
  // intersection edges carry tolerances of some 1e-5; its edges' tolerances times their
  // lengths are now allowed.
  {"ConeAndCylinderAreaWithinTheReferenceEdges", 1771400, 129},
  {"DrilledBlockAndSphereAreaWithinTheReferenceEdges", 1771600, 693},
  // Two drilled blocks whose holes cross nearly tangent, 1.8e-3 deep (the axes 0.36486
  // apart, the radii 0.2 and 0.16663) inside both blocks, enclosing a thin cavity: the
  // intersection missed the loop, and the union dropped the cavity's two faces (area
  // 8.40324 where 8.40852 is right) with their surroundings inside the other block. Points
  // of an operand's face beyond the shallow margin on the kept side now count in the
  // search for a kept part that no result holds, and the union is refused with 2080.
  {"DrilledHolesCrossingNearlyTangent", 1771700, 2045},
  // A sphere bulging 6.3e-4 out through a face of a box that cuts it through, at model
  // size 1 (tolerance 1e-4), in a small loop (radius 0.027) that the intersection missed:
  // the subtraction dropped the sphere's cap outside the box and the box face's disc
  // inside the sphere, a lump of its own (area 4.72592 where 4.73062 is right, the cap's
  // two faces of 0.00233 each), and no face of the result lay on the wrong side. The
  // operands' faces are now searched for such a shallow kept part, and it is refused with
  // 2080 as the union and the intersection were.
  {"SphereBulgingShallowlyThroughABoxFace", 1771700, 516},
  // A sphere and a torus at the default size (tolerance 1e-4) whose intersection curve
  // passes 5e-5 from the sphere's pole, where its vertex was put: the intersection's two
  // sphere faces meet the pole at the seam's longitude and at the curve's own, and the
  // face integration pinned both curves to the midpoint there, a jump across most of the
  // face in (u,v) that never settled (mass properties 2054 at 1e-6 for a result answered
  // with status 0). The gap along the pole's line is now a straight piece of its own.
  {"SphereAndTorusCurvePassingThePole", 1772200, 1215},
};

class BooleanReferenceReplay : public ::testing::TestWithParam<Replay>
{
};

TEST_P(BooleanReferenceReplay, FindsNoFailure)
{
  Replay const r = GetParam();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  if (r.normalBuildOnly)
    GTEST_SKIP() << "longer than a test case may take under the sanitizers";
#endif
  std::ostringstream log;
  RQTest::BooleanReferenceTally const tally = RQTest::Run_BooleanReference(r.seed, 1, r.index, &log);
  EXPECT_EQ(tally.cases, 1u);
  EXPECT_EQ(tally.Failures(), 0u) << log.str();
}

INSTANTIATE_TEST_SUITE_P(Cases, BooleanReferenceReplay, ::testing::ValuesIn(Replays),
                         [](::testing::TestParamInfo<Replay> const& info) { return std::string(info.param.name); });

TEST(BooleanReference, SeededCampaignFindsNoWrongSuccessNoChangedOperandAndNoInternalMessage)
{
  ASSERT_EQ(RQ::Tolerance::GetModelSize(), 1000.0);
  std::ostringstream log;
  RQTest::BooleanReferenceTally const tally = RQTest::Run_BooleanReference(20261230, CampaignOperations, 0, &log, true);
  std::ostringstream figures;
  RQTest::Print_BooleanReference(tally, figures);
  EXPECT_EQ(tally.Failures(), 0u) << log.str() << figures.str();
  EXPECT_EQ(tally.importFailed, 0u) << log.str();
  // The campaign compares results, not only refusals: a fifth of its operations at least.
  EXPECT_GE(5 * tally.agreed, tally.operations) << figures.str();
  EXPECT_EQ(RQ::Tolerance::GetModelSize(), 1000.0);
}

// Two chains whose second step's intersection curve ends 6.6e-4 past a vertex that the
// first step made, within the vertex's tolerance (1.3e-3): the curve's last piece hit the
// vertex at both its ends and ran along a different edge at each, and the face's
// intersection was refused as inconsistent (2077). Both steps of each agree with the
// reference.
TEST(BooleanReference, AChainWhoseCurveEndsWithinAVertexsToleranceAgrees)
{
  for (std::size_t const index : {325u, 80u})
  {
    std::ostringstream log;
    RQTest::BooleanReferenceTally const tally = RQTest::Run_BooleanReference(20270517, 2, index, &log);
    std::ostringstream figures;
    RQTest::Print_BooleanReference(tally, figures);
    EXPECT_EQ(tally.agreed, 2u) << "case " << index << "\n" << log.str() << figures.str();
  }
}

// Two chains whose second step once answered by what had been allocated before it: the
// Boolean glued the imprinted edges in the order of an entity mapper's hash table, which
// followed the entities' addresses (a cylinder, a filleted block and a sphere agreed with
// the reference alone and were refused 2077 after one more 16-byte allocation). Each
// operation gives the same answer, to the last bit of its result's volume and area, in
// every layout.
TEST(BooleanReference, AnOperationAnswersAlikeWhateverTheHeapHeldBeforeIt)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "longer than a test case may take under the sanitizers, whose allocators lay out the heap their "
                  "own way";
#endif
  struct Chain
  {
    std::uint64_t seed;
    std::size_t index;
  };
  for (Chain const& chain : {Chain{20270517, 325}, Chain{20270517, 80}})
  {
    SCOPED_TRACE(testing::Message() << "seed " << chain.seed << " case " << chain.index);
    std::vector<std::string> alone;
    for (int layout = 0; layout < 3; ++layout)
    {
      std::vector<std::unique_ptr<char[]>> const held = RQTest::HeapLayout(layout);
      RQTest::BooleanReferenceTally const tally = RQTest::Run_BooleanReference(chain.seed, 2, chain.index, nullptr);
      ASSERT_EQ(tally.answers.size(), 2u);
      if (layout == 0)
        alone = tally.answers;
      else
        EXPECT_EQ(tally.answers, alone) << "layout " << layout;
    }
  }
}

} // namespace
