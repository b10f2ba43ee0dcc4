// Point classification by ray voting against a closed curved unit cube: points on the
// boundary, outside and inside; the rules of an empty tree; the vote table's overflow
// (scripted hits into eleven cubes); a shell that bounds none of the sheets hit; the
// per-hit rule on its own and through the topology wrapper; and Classify_Coords of the
// curved model and of its shells. The generator is seeded in every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedRegion.h"
#include "rq/curved/CurvedShell.h"
#include "rq/curved/ProjectionBSPTreePointClassifier.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/Instance.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq_lite/curved/CurvedCubeSolid.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Error;
using RQ::IsectProjPoint;
using RQ::IsectProjPointEnd;
using RQ::SetClassification;
using RQ::Shell;
using RQ::Vector3D;

namespace
{

// Passed to std::srand before the votes, so a run draws the same std::rand sequence each time on a
// given C library.
constexpr int seed = 12345;

// The cube and a built tree over its six sheets (the tree goes first), with the face
// classification that the face objects ask.
struct CubeTree
{
  // Members are destroyed in reverse order of declaration: the tree, then the cube whose sheets it
  // refers to, then this classifier. Keep the three in this order.
  RQTest::CurvedPolygonFaceClassifier const faceClassifier;
  RQTest::CurvedCubeSolid cube;
  ProjectionBSPTree tree{false, false};

  CubeTree()
  {
    // EXPECT rather than ASSERT, because the ASSERT macros return from the function and so cannot
    // be used in a constructor. The index f names the same side in cube.Sheet(f) and
    // cube.faces[f], which the tests rely on.
    for (int f = 0; f < 6; f++)
      EXPECT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, cube.Sheet(f)), Error::No_errors);
    // Has to come after the last Add_Entity and before the first ray: a filled tree that is not
    // built answers rays with Invalid_bsptree.
    EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  }
  bool Is_Sheet(RQ::Entity const* entity) const
  {
    for (int f = 0; f < 6; f++)
      if (entity == cube.Sheet(f))
        return true;
    return false;
  }
};

// One classification and the number of rays it cast (one tree query each).
struct Vote
{
  Error status;
  // Starts as On, so an In or Out that a test sees was written by the classifier.
  SetClassification classification = RQ::SetClassification_On;
  IsectProjPoint result;
  int rays = 0;
};

// A null shell asks about the whole tree; a given shell limits the answer to the side that shell
// bounds, so a point inside the cube is Out against the outside shell.
Vote Classify(ProjectionBSPTree const& tree, Vector3D const& point, Shell const* shell)
{
  Vote vote;
  // The tree's counter runs on over all queries put to it, so only the difference belongs to this
  // call: a count going from 9 to 12 means three rays.
  int const before = tree.Inquire_QueryCount();
  vote.status = ProjectionBSPTreePointClassifier::Classify_Coord(&tree, point, shell, &vote.result,
                                                                 &vote.classification);
  vote.rays = tree.Inquire_QueryCount() - before;
  return vote;
}

// The first hit of one ray through the tree, end2 the ray's origin (as the classifier
// leaves it before judging a ray).
IsectProjPoint Ray_Hit(ProjectionBSPTree const& tree, Vector3D const& origin, Vector3D const& direction)
{
  IsectProjPoint hit;
  EXPECT_EQ(tree.Intersect_Ray(origin, direction, nullptr, &hit), Error::No_errors);
  // The ray's own parameter on end2 is dropped and its point replaced by the origin, so the
  // distance must be computed after both. From (0.5, 0.5, 0.5) along +x the hit is (1, 0.5, 0.5)
  // and the distance 0.5.
  hit.end2.InvalidateS();
  hit.end2.P = origin;
  hit.Compute_Distance();
  return hit;
}

void Expect_SamePoint(Vector3D const& a, Vector3D const& b)
{
  // The tolerance only absorbs rounding, such as what a half turn leaves in a coordinate; it is an
  // absolute bound on each coordinate, not on the distance.
  EXPECT_NEAR(a.X(), b.X(), 1e-12);
  EXPECT_NEAR(a.Y(), b.Y(), 1e-12);
  EXPECT_NEAR(a.Z(), b.Z(), 1e-12);
}

// A model of its own with a finite region holding one shell of the given sign.
struct SignedShell
{
  RQ::CurvedModel* model = nullptr;
  RQ::CurvedRegion* region = nullptr;
  RQ::CurvedShell* shell = nullptr;

  explicit SignedShell(Shell::Sign sign)
  {
    // Each object is created inside the one before it, so the order model, region, shell is fixed.
    EXPECT_EQ(RQ::CurvedModel::Op_Create(&model), Error::No_errors);
    EXPECT_EQ(RQ::CurvedRegion::Op_Create(model, false, &region), Error::No_errors);
    EXPECT_EQ(RQ::CurvedShell::Op_Create(region, sign, &shell), Error::No_errors);
  }
  // Only the model is deleted here; the region and shell were created within it and get no Delete
  // of their own.
  ~SignedShell() { model->Delete(); }
  // A copy would hold the same model pointer and its destructor would delete that model a second
  // time.
  SignedShell(SignedShell const&) = delete;
  SignedShell& operator=(SignedShell const&) = delete;
};

// A scripted object: it answers a ray only on its turn (the tree's query count modulo the
// number of turns), always with the same recorded hit, and nothing else.
class TurnHitObject : public ProjectionObject
{
public:
  // Register comes last, when the box already has its final extent. In the tests the hit is (0.5,
  // 0.5, 1.0) and the query (0.5, 0.5, 0.5), only 0.5 away, so the grown box contains the query
  // and a ray in any direction starts inside it.
  TurnHitObject(ProjectionBSPTree* tree, IsectProjPoint const& hit, int turn, int turns)
    : ProjectionObject(201, hit.end1.entity, hit.end1.subEntity, &box_), hit_(hit), turn_(turn), turns_(turns)
  {
    box_ = RQ::IntervalVector3D(hit.end1.P);
    box_.Grow(2.0);
    Register(tree);
  }

  // A closest-point query finds nothing here: the result is left invalid and the outside flag
  // clear. The object speaks only to rays.
  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics*, Vector3D const&, RQ::Interval const*,
                                         bool* outside, IsectProjPoint* result) const override
  {
    result->Invalidate();
    *outside = false;
    return Error::No_errors;
  }
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, Vector3D const& origin, Vector3D const&,
                          RQ::Interval const*, IsectProjPoint* result) const override
  {
    // Cleared first, so that a ray out of turn returns without error and without a hit.
    result->Invalidate();
    stats->numAttempts++;
    // With turns numbered 0 to turns - 1 and one object for each, exactly one object answers any
    // ray, and each answers once in any run of that many consecutive rays, whatever the count was
    // at the start. With 11 turns and a query count of 14, 14 % 11 = 3, so the object with turn 3
    // answers.
    if (Inquire_Tree()->Inquire_QueryCount() % turns_ != turn_)
      return Error::No_errors;
    // The ray's direction and range are ignored: the recorded point is reported wherever the ray
    // goes. The distance needs both end points set, and it then serves as the ray parameter too,
    // as it would for a unit direction.
    result->end1 = hit_.end1;
    result->end2.P = origin;
    result->Compute_Distance();
    result->end2.s[0] = result->distance;
    return Error::No_errors;
  }

private:
  RQ::IntervalVector3D box_;
  IsectProjPoint hit_;
  int turn_;
  int turns_;
};

} // namespace

// A hit no farther than SamePoint_ from the query settles the matter at once, so an On answer
// needs no further votes and keeps the sheet and face hit.
TEST(ProjectionBSPTreePointClassifier, PointOnTheBoundaryIsOnAfterOneRayWithTheSheetHit)
{
  struct Case
  {
    Vector3D point;
    int face;
  };
  // Sheet 0 is z = 0, sheet 1 is z = 1, sheet 2 is y = 0 and sheet 5 is x = 1. Each point is at
  // least 0.1 from every other face, so just one sheet can be met at distance zero.
  Case const cases[] = {{Vector3D(0.5, 0.5, 0.0), 0}, {Vector3D(0.25, 0.75, 1.0), 1},
                        {Vector3D(0.3, 0.0, 0.6), 2}, {Vector3D(1.0, 0.2, 0.9), 5}};
  CubeTree scene;
  // Seeded once before the loop: the random numbers a case gets depend on the cases before it, so
  // adding or moving a case changes the rays of the later ones.
  std::srand(seed);
  for (Case const& c : cases)
  {
    Vote const vote = Classify(scene.tree, c.point, nullptr);
    EXPECT_EQ(vote.status, Error::No_errors);
    EXPECT_EQ(vote.classification, RQ::SetClassification_On);
    EXPECT_EQ(vote.rays, 1);
    EXPECT_EQ(vote.result.end1.entity, scene.cube.Sheet(c.face));
    EXPECT_EQ(vote.result.end1.subEntity, scene.cube.faces[c.face]);
    Expect_SamePoint(vote.result.end1.P, c.point);
    // end2 is the ray's hit.
    EXPECT_EQ(vote.result.end2.entity, scene.cube.Sheet(c.face));
    EXPECT_LE(vote.result.distance, RQ::Tolerance::SamePoint_);
  }
}

TEST(ProjectionBSPTreePointClassifier, PointOutsideIsOutAfterThreeRaysNamingNothing)
{
  // The fourth point is only 0.001 off the face x = 0, yet still Out and not On. The third and
  // fifth lie beyond a corner in all three coordinates, where many directions miss the cube; a
  // miss votes Out like a hit on an outer side.
  Vector3D const points[] = {Vector3D(3.0, 0.5, 0.5), Vector3D(0.5, 0.5, -2.0), Vector3D(5.0, 5.0, 5.0),
                             Vector3D(-0.001, 0.5, 0.5), Vector3D(1.5, -0.5, 1.5)};
  CubeTree scene;
  std::srand(seed);
  for (Vector3D const& point : points)
  {
    Vote const vote = Classify(scene.tree, point, nullptr);
    EXPECT_EQ(vote.status, Error::No_errors);
    EXPECT_EQ(vote.classification, RQ::SetClassification_Out);
    // Three votes for the same answer end the count, and here every vote agrees.
    EXPECT_EQ(vote.rays, 3);
    // The classifier itself names no region for Out; it is the model's Classify_Coords, tested
    // below, that fills in the infinite region.
    EXPECT_EQ(vote.result.end1.entity, nullptr);
    Expect_SamePoint(vote.result.end1.P, point);
  }
}

TEST(ProjectionBSPTreePointClassifier, PointInsideIsInAfterThreeRaysWithItsRegion)
{
  // The last point is 0.001 from both x = 1 and y = 0, which is near enough to be hit at short
  // range but is still In.
  Vector3D const points[] = {Vector3D(0.5, 0.5, 0.5), Vector3D(0.1, 0.2, 0.9), Vector3D(0.75, 0.3, 0.05),
                             Vector3D(0.999, 0.001, 0.5)};
  CubeTree scene;
  std::srand(seed);
  for (Vector3D const& point : points)
  {
    Vote const vote = Classify(scene.tree, point, nullptr);
    EXPECT_EQ(vote.status, Error::No_errors);
    EXPECT_EQ(vote.classification, RQ::SetClassification_In);
    EXPECT_EQ(vote.rays, 3);
    EXPECT_EQ(vote.result.end1.entity, scene.cube.finiteRegion);
    Expect_SamePoint(vote.result.end1.P, point);
    // end2 is the last ray's hit on a sheet of the cube, at the distance kept.
    EXPECT_TRUE(scene.Is_Sheet(vote.result.end2.entity));
    EXPECT_NEAR(vote.result.distance, point.Distance(vote.result.end2.P), 1e-12);
    // A hit within SamePoint_ would have made the point On, so an In answer implies a greater
    // distance.
    EXPECT_GT(vote.result.distance, RQ::Tolerance::SamePoint_);
  }
}

TEST(ProjectionBSPTreePointClassifier, PointAgainstOneShellOfTheCube)
{
  struct Case
  {
    Vector3D point;
    bool inside; // against the inside shell; nothing matches the outside shell
    SetClassification expected;
  };
  // The second point is inside the cube, but its rays reach the sheets from the side that the
  // inside shell bounds, so against the outside shell it is Out. The last lies on the face y = 1
  // and is On even with a shell given.
  Case const cases[] = {{Vector3D(0.5, 0.5, 0.5), true, RQ::SetClassification_In},
                        {Vector3D(0.4, 0.6, 0.2), false, RQ::SetClassification_Out},
                        {Vector3D(2.0, 0.5, 0.5), true, RQ::SetClassification_Out},
                        {Vector3D(0.5, 1.0, 0.5), true, RQ::SetClassification_On}};
  CubeTree scene;
  std::srand(seed);
  for (Case const& c : cases)
  {
    Shell const* const shell = c.inside ? scene.cube.insideShell : scene.cube.outsideShell;
    Vote const vote = Classify(scene.tree, c.point, shell);
    EXPECT_EQ(vote.status, Error::No_errors);
    EXPECT_EQ(vote.classification, c.expected);
    if (c.expected == RQ::SetClassification_In)
    {
      EXPECT_EQ(vote.result.end1.entity, scene.cube.finiteRegion);
    }
    if (c.expected == RQ::SetClassification_Out)
    {
      EXPECT_EQ(vote.result.end1.entity, nullptr);
    }
  }
}

// With no objects every ray misses, and the shell's sign alone decides what a miss means: no shell
// or a positive one gives Out, a negative or open one gives In with the region that holds the
// shell.
TEST(ProjectionBSPTreePointClassifier, EmptyTreeIsOutUnlessTheShellGivenIsNotPositive)
{
  struct Case
  {
    bool withShell;
    Shell::Sign sign;
    SetClassification expected;
  };
  // The sign in the first case has no effect: a shell is made for every case, but that one is not
  // handed over.
  Case const cases[] = {{false, Shell::SIGN_POSITIVE, RQ::SetClassification_Out},
                        {true, Shell::SIGN_POSITIVE, RQ::SetClassification_Out},
                        {true, Shell::SIGN_NEGATIVE, RQ::SetClassification_In},
                        {true, Shell::SIGN_OPEN, RQ::SetClassification_In}};
  ProjectionBSPTree tree(false, false);
  // Even an empty tree is built first, so that its rays succeed and simply find nothing.
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  std::srand(seed);
  Vector3D const point(1.0, 2.0, 3.0);
  for (Case const& c : cases)
  {
    SignedShell const given(c.sign);
    Vote const vote = Classify(tree, point, c.withShell ? given.shell : nullptr);
    EXPECT_EQ(vote.status, Error::No_errors);
    EXPECT_EQ(vote.classification, c.expected);
    // There is no short cut for an empty tree; the three equal votes are still cast.
    EXPECT_EQ(vote.rays, 3);
    RQ::Entity const* const region = c.expected == RQ::SetClassification_In ? given.region : nullptr;
    EXPECT_EQ(vote.result.end1.entity, region);
    Expect_SamePoint(vote.result.end1.P, point);
    EXPECT_EQ(vote.result.end2.entity, nullptr);
  }
}

TEST(ProjectionBSPTreePointClassifier, FailingRayEndsTheVoteWithAResetResult)
{
  // A tree that holds objects but was never built fails every ray that meets its box (a
  // ray from inside the box always does).
  RQTest::CurvedPolygonFaceClassifier const faceClassifier;
  RQTest::CurvedCubeSolid const cube;
  ProjectionBSPTree tree(false, false);
  for (int f = 0; f < 6; f++)
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, cube.Sheet(f)), Error::No_errors);
  std::srand(seed);
  RQTest::RecordingErrorHandler log;
  Vote const vote = Classify(tree, Vector3D(0.5, 0.5, 0.5), nullptr);
  EXPECT_EQ(vote.status, Error::Invalid_bsptree);
  EXPECT_EQ(vote.classification, RQ::SetClassification_Out);
  // The first failing ray ends the vote; it is neither repeated nor counted as Out.
  EXPECT_EQ(vote.rays, 1);
  EXPECT_EQ(vote.result.end1.entity, nullptr);
  // An ordinary Out answer carries the query point on end1. After a failure both points are
  // invalid and the distance is -1, so status must be read before the result.
  EXPECT_FALSE(vote.result.end1.ValidP());
  EXPECT_FALSE(vote.result.end2.ValidP());
  EXPECT_EQ(vote.result.distance, -1.0);
}

// The table has room for ten regions. The scripted rays name a new region each time, so after ten
// rays ten regions have one vote each, none has three, and the eleventh ray finds no place for its
// region.
TEST(ProjectionBSPTreePointClassifier, EleventhRegionOverflowsTheVoteTable)
{
  int const count = 11;
  // Holding the cubes by pointer keeps their addresses fixed while the vector grows, which matters
  // because the recorded hits point at their sheets. Declared before the tree, they also outlive
  // it.
  std::vector<std::unique_ptr<RQTest::CurvedCubeSolid>> cubes;
  std::vector<IsectProjPoint> hits;
  Vector3D const point(0.5, 0.5, 0.5);
  RQTest::CurvedPolygonFaceClassifier const faceClassifier;
  for (int k = 0; k < count; k++)
  {
    cubes.push_back(std::make_unique<RQTest::CurvedCubeSolid>());
    // A real hit on the top sheet of cube k from inside.
    ProjectionBSPTree top(false, false);
    // The small tree holds the top sheet alone and is gone after this pass; the hit kept from it
    // refers to the sheet, not to the tree. All cubes occupy the same place, so the hits differ
    // only in the entities they name.
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&top, cubes[k]->Sheet(1)), Error::No_errors);
    ASSERT_EQ(top.Build_BSPTree(0, 0), Error::No_errors);
    hits.push_back(Ray_Hit(top, point, Vector3D(0.0, 0.0, 1.0)));
    ASSERT_EQ(hits[k].end1.entity, cubes[k]->Sheet(1));
  }
  ProjectionBSPTree tree(false, false);
  // No pointer to the new objects is kept here; they are reached through the tree they register
  // with.
  for (int k = 0; k < count; k++)
    new TurnHitObject(&tree, hits[k], k, count);
  // One leaf: every object is asked on every ray.
  ASSERT_EQ(tree.Build_BSPTree(0, 2 * count), Error::No_errors);
  std::srand(seed);
  RQTest::RecordingErrorHandler log;
  Vote const vote = Classify(tree, point, nullptr);
  EXPECT_EQ(vote.status, Error::Stack_overflow);
  // Unlike a failing ray, the overflow does not reset the result: the classification, region and
  // hit of the last ray stay, next to the error status.
  EXPECT_EQ(vote.classification, RQ::SetClassification_In);
  EXPECT_EQ(vote.rays, count);
  std::vector<std::string> const errors = log.Texts("error");
  // Must stop the test on failure, since the next check reads the first element.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "INTERNAL ERROR:  ProjectionBSPTreePointClassifier::Classify_Coord:  Overflow in number of "
                       "ambiguous Regions!\n");
  // The answer is the region of the last ray's cube.
  int last = -1;
  // Which cube came last depends on where the query count stood, so it is looked up from the hit
  // on end2. If none matches, last stays -1 and the test stops before using it as an index.
  for (int k = 0; k < count; k++)
    if (vote.result.end2.entity == cubes[k]->Sheet(1))
      last = k;
  ASSERT_GE(last, 0);
  EXPECT_EQ(vote.result.end1.entity, cubes[last]->finiteRegion);
}

// The same set-up with one region fewer, which just fits the table.
TEST(ProjectionBSPTreePointClassifier, TenRegionsTwiceThenAThirdVoteDecides)
{
  // Ten regions take two votes each before the first takes its third: no overflow.
  int const count = 10;
  std::vector<std::unique_ptr<RQTest::CurvedCubeSolid>> cubes;
  Vector3D const point(0.5, 0.5, 0.5);
  RQTest::CurvedPolygonFaceClassifier const faceClassifier;
  ProjectionBSPTree tree(false, false);
  for (int k = 0; k < count; k++)
  {
    cubes.push_back(std::make_unique<RQTest::CurvedCubeSolid>());
    ProjectionBSPTree top(false, false);
    ASSERT_EQ(TopologyProjectionBSPTreeWrapper::Add_Entity(&top, cubes[k]->Sheet(1)), Error::No_errors);
    ASSERT_EQ(top.Build_BSPTree(0, 0), Error::No_errors);
    new TurnHitObject(&tree, Ray_Hit(top, point, Vector3D(0.0, 0.0, 1.0)), k, count);
  }
  ASSERT_EQ(tree.Build_BSPTree(0, 2 * count), Error::No_errors);
  std::srand(seed);
  RQTest::RecordingErrorHandler log;
  Vote const vote = Classify(tree, point, nullptr);
  EXPECT_EQ(vote.status, Error::No_errors);
  EXPECT_EQ(vote.classification, RQ::SetClassification_In);
  // Twenty rays give each of the ten regions two votes, and the 21st brings the first of them to
  // three.
  EXPECT_EQ(vote.rays, 2 * count + 1);
  EXPECT_TRUE(log.Texts("error").empty());
  // The winner depends on the turn at which the first ray fell, so any of the ten regions is
  // accepted.
  bool found = false;
  for (int k = 0; k < count; k++)
    found = found || vote.result.end1.entity == cubes[k]->finiteRegion;
  EXPECT_TRUE(found);
}

TEST(ProjectionBSPTreePointClassifier, ShellBoundingNoSheetHitMakesEveryRayVoteOut)
{
  CubeTree scene;
  // This shell belongs to a model of its own, so no sheet of the cube has it on either side.
  SignedShell const foreign(Shell::SIGN_POSITIVE);
  Vector3D const point(0.5, 0.5, 0.5);
  // The rule alone fails with Invalid_entity and leaves Out on the query end.
  IsectProjPoint const hit = Ray_Hit(scene.tree, point, Vector3D(1.0, 0.0, 0.0));
  ASSERT_EQ(hit.end1.entity, scene.cube.Sheet(5));
  IsectProjPointEnd end;
  // Starts as In, the opposite of what is expected, so the check shows that the failing call did
  // write Out.
  SetClassification classification = RQ::SetClassification_In;
  EXPECT_EQ(ProjectionBSPTreePointClassifier::Projection_Compute_Classification(&scene.tree, &hit, foreign.shell,
                                                                                &end, &classification),
            Error::Invalid_entity);
  EXPECT_EQ(classification, RQ::SetClassification_Out);
  EXPECT_EQ(end.entity, nullptr);
  Expect_SamePoint(end.P, point);
  // In the vote the failure is not passed on: three Out rays.
  std::srand(seed);
  Vote const vote = Classify(scene.tree, point, foreign.shell);
  // The caller cannot tell this from a true Out: the Invalid_entity of each ray only shows when
  // the rule is called by itself, as above.
  EXPECT_EQ(vote.status, Error::No_errors);
  EXPECT_EQ(vote.classification, RQ::SetClassification_Out);
  EXPECT_EQ(vote.rays, 3);
  EXPECT_EQ(vote.result.end1.entity, nullptr);
}

TEST(ProjectionBSPTreePointClassifier, OneHitJudgedByTheSideOfItsSheet)
{
  // Rays from a query along +x hit the face x = 1 (sheet 5) from inside or outside.
  struct Case
  {
    Vector3D origin;
    Vector3D direction;
    bool withInsideShell;
    SetClassification expected;
    bool region; // the finite region on the end
  };
  // All four rays hit the same point (1, 0.5, 0.5), from 0.5 away inside or from 2.0 away outside,
  // so only the side of the query makes the difference.
  Case const cases[] = {
    {Vector3D(0.5, 0.5, 0.5), Vector3D(1.0, 0.0, 0.0), false, RQ::SetClassification_In, true},
    {Vector3D(3.0, 0.5, 0.5), Vector3D(-1.0, 0.0, 0.0), false, RQ::SetClassification_Out, false},
    {Vector3D(0.5, 0.5, 0.5), Vector3D(1.0, 0.0, 0.0), true, RQ::SetClassification_In, true},
    {Vector3D(3.0, 0.5, 0.5), Vector3D(-1.0, 0.0, 0.0), true, RQ::SetClassification_Out, false},
  };
  CubeTree scene;
  for (Case const& c : cases)
  {
    IsectProjPoint const hit = Ray_Hit(scene.tree, c.origin, c.direction);
    ASSERT_EQ(hit.end1.entity, scene.cube.Sheet(5));
    Shell const* const shell = c.withInsideShell ? scene.cube.insideShell : nullptr;
    // The wrapper and the direct rule must agree on every case; each pass starts with a fresh end
    // and with On, which no case expects.
    for (bool throughWrapper : {false, true})
    {
      IsectProjPointEnd end;
      SetClassification classification = RQ::SetClassification_On;
      Error const status =
        throughWrapper
          ? TopologyProjectionBSPTreeWrapper::Projection_Compute_Classification(&scene.tree, hit, shell, end,
                                                                                &classification)
          : ProjectionBSPTreePointClassifier::Projection_Compute_ClassificationFromSheet(&hit, shell, &end,
                                                                                        &classification);
      EXPECT_EQ(status, Error::No_errors);
      EXPECT_EQ(classification, c.expected);
      EXPECT_EQ(end.entity, c.region ? scene.cube.finiteRegion : nullptr);
      Expect_SamePoint(end.P, c.origin);
    }
  }
}

TEST(ProjectionBSPTreePointClassifier, HitThroughAPlacedInstanceIsJudgedInTheQueryFrame)
{
  // The hit of OneHitJudgedByTheSideOfItsSheet as an instance turned half round z (or
  // mirrored in x = 0) reports it: points in the tree's frame, the sheet, face and uv
  // of the cube inside. The query stays inside the placed cube.
  struct Case
  {
    char const* name;
    RQ::TransformMatrix placement;
  };
  // The half turn takes the hit (1, 0.5, 0.5) to (-1, -0.5, 0.5) and the query to (-0.5, -0.5,
  // 0.5); the mirror gives (-1, 0.5, 0.5) and (-0.5, 0.5, 0.5). Both put the face at x = -1, but
  // the mirror also reverses orientation, so a normal built from mirrored tangents would point the
  // other way.
  Case const cases[] = {
    {"turned", RQ::TransformMatrix::Rotation(180.0, Vector3D(0.0, 0.0, 1.0), Vector3D(0.0, 0.0, 0.0))},
    {"mirrored", RQ::TransformMatrix::Reflection(Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 0.0, 0.0))},
  };
  CubeTree scene;
  IsectProjPoint const local = Ray_Hit(scene.tree, Vector3D(0.5, 0.5, 0.5), Vector3D(1.0, 0.0, 0.0));
  ASSERT_EQ(local.end1.entity, scene.cube.Sheet(5));
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Instance* instance = nullptr;
    ASSERT_EQ(RQ::Instance::Create(&instance), Error::No_errors);
    ASSERT_EQ(instance->Apply_Transform(c.placement), Error::No_errors);
    // Makes sure that the instance really carries a transform, without which the cases would prove
    // nothing about placement.
    ASSERT_NE(instance->Inquire_Transform(), nullptr);
    // A fresh copy for each case, since the placement is applied to the points in place.
    IsectProjPoint hit = local;
    c.placement.Transform_Point3D(hit.end1.P);
    // Both ends are moved alike, and a rotation or reflection keeps lengths, so the distance in
    // the hit stays right without being computed again.
    c.placement.Transform_Point3D(hit.end2.P);
    // The group list tells the classifier which placement lies between the points in the tree's
    // frame and the sheet, face and uv, which stay in the cube's own frame.
    hit.end1.groups.Append(instance);
    // The casts give both list elements one type, which the braced list in a range-based for
    // needs.
    for (Shell const* shell : {static_cast<Shell const*>(nullptr), static_cast<Shell const*>(scene.cube.insideShell)})
    {
      IsectProjPointEnd end;
      SetClassification classification = RQ::SetClassification_Out;
      EXPECT_EQ(ProjectionBSPTreePointClassifier::Projection_Compute_ClassificationFromSheet(&hit, shell, &end,
                                                                                        &classification),
                Error::No_errors);
      EXPECT_EQ(classification, RQ::SetClassification_In);
      EXPECT_EQ(end.entity, scene.cube.finiteRegion);
      Vector3D n;
      double angle = 0.0;
      ASSERT_EQ(ProjectionBSPTreePointClassifier::Entity_Compute_ShellNormal(hit, scene.cube.insideShell, nullptr,
                                                                             n, &angle),
                Error::No_errors);
      // Inward on the placed face x = -1.
      Expect_SamePoint(n, Vector3D(1.0, 0.0, 0.0));
    }
    // The hit still names the instance in its groups, so it must not be used for a query after
    // this.
    EXPECT_EQ(instance->Delete(), Error::No_errors);
  }
}

TEST(ProjectionBSPTreePointClassifier, HitWithinSamePointIsOnWithTheEntityHit)
{
  CubeTree scene;
  Vector3D const origin(0.5, 0.5, 0.5);
  IsectProjPoint hit = Ray_Hit(scene.tree, origin, Vector3D(0.0, 0.0, 1.0));
  ASSERT_EQ(hit.end1.entity, scene.cube.Sheet(1));
  // The query moved next to the hit, within SamePoint_.
  Vector3D const query(hit.end1.P.X(), hit.end1.P.Y(), hit.end1.P.Z() + 0.5 * RQ::Tolerance::SamePoint_);
  // Half of SamePoint_ above z = 1 is already outside the cube, so judging by side would give Out.
  // On shows that the distance is tested before the side.
  hit.end2.P = query;
  // Needed because the hit still holds the 0.5 measured from the cube's centre, with which the
  // point would not count as On.
  hit.Compute_Distance();
  IsectProjPointEnd end;
  SetClassification classification = RQ::SetClassification_Out;
  EXPECT_EQ(ProjectionBSPTreePointClassifier::Projection_Compute_Classification(&scene.tree, &hit, nullptr, &end,
                                                                                &classification),
            Error::No_errors);
  EXPECT_EQ(classification, RQ::SetClassification_On);
  EXPECT_EQ(end.entity, scene.cube.Sheet(1));
  EXPECT_EQ(end.subEntity, scene.cube.faces[1]);
  // The end takes the entity and parameters of the hit but the point of the query, so its
  // parameters belong to the hit point and not exactly to end.P.
  EXPECT_EQ(end.s[0], hit.end1.s[0]);
  EXPECT_EQ(end.s[1], hit.end1.s[1]);
  Expect_SamePoint(end.P, query);
}

TEST(ProjectionBSPTreePointClassifier, HitNamingNoSheetIsJudgedByTheShellNormalsThere)
{
  // A hit on the edge y = 0, z = 1 (a coedge of the top face) of an entity that is no
  // sheet (the model): the shell normals of the edge decide; the first shell whose normal
  // has the query on its side gives the answer.
  struct Case
  {
    Vector3D query;
    bool onCoedge; // else the hit names the top face, which the edge rule cannot use
    bool withInsideShell;
    Error status;
    SetClassification expected;
    bool region;
  };
  // From the edge point (0.5, 0, 1) the first query is offset by (0, 0.1, -0.1), inward of both
  // faces that meet there, and the second by (0, -1, 1), outward of both. Neither is near enough
  // to be On.
  Case const cases[] = {
    {Vector3D(0.5, 0.1, 0.9), true, false, Error::No_errors, RQ::SetClassification_In, true},
    {Vector3D(0.5, -1.0, 2.0), true, false, Error::No_errors, RQ::SetClassification_Out, false},
    {Vector3D(0.5, 0.1, 0.9), true, true, Error::No_errors, RQ::SetClassification_In, true},
    {Vector3D(0.5, -1.0, 2.0), true, true, Error::No_errors, RQ::SetClassification_Out, false},
    {Vector3D(0.5, 0.1, 0.9), false, false, Error::Invalid_entity, RQ::SetClassification_Out, false},
  };
  CubeTree scene;
  RQ::EntityList<RQ::Coedge> coedges;
  scene.cube.Edge(4, 5)->Inquire_Coedges(&coedges, nullptr);
  RQ::Entity const* topCoedge = nullptr;
  // An edge has a coedge for each use by a face, so the one on the top face has to be picked out.
  for (int i = 0; i < coedges.Size(); i++)
    if (coedges[i]->Inquire_Face() == scene.cube.faces[1])
      topCoedge = coedges[i];
  ASSERT_NE(topCoedge, nullptr);
  for (Case const& c : cases)
  {
    IsectProjPoint hit;
    hit.end1.P = Vector3D(0.5, 0.0, 1.0);
    // Naming the model instead of a sheet is what sends the hit to the edge rule; the subentity
    // then has to supply the topology to take normals from.
    hit.end1.entity = scene.cube.model;
    hit.end1.subEntity = c.onCoedge ? topCoedge : scene.cube.faces[1];
    hit.end2.P = c.query;
    hit.Compute_Distance();
    Shell const* const shell = c.withInsideShell ? scene.cube.insideShell : nullptr;
    IsectProjPointEnd end;
    SetClassification classification = RQ::SetClassification_On;
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(ProjectionBSPTreePointClassifier::Projection_Compute_Classification(&scene.tree, &hit, shell, &end,
                                                                                  &classification),
              c.status);
    EXPECT_EQ(classification, c.expected);
    EXPECT_EQ(end.entity, c.region ? scene.cube.finiteRegion : nullptr);
    // The end carries the query point in the failing case as well, next to the status
    // Invalid_entity and the answer Out.
    Expect_SamePoint(end.P, c.query);
  }
}

TEST(CurvedModel, ClassifyCoordsGivesInOnOutWithRegionsAndTheInfiniteRegionOutside)
{
  RQTest::CurvedPolygonFaceClassifier const faceClassifier;
  RQTest::CurvedCubeSolid const cube;
  RQ::Array<Vector3D> points;
  // Inside, boundary and outside points are mixed, so an answer stored at the wrong index would
  // show.
  points.Append(Vector3D(0.5, 0.5, 0.5));
  points.Append(Vector3D(0.5, 0.5, 1.0));
  points.Append(Vector3D(10.0, 10.0, 10.0));
  points.Append(Vector3D(0.2, 0.9, 0.3));
  points.Append(Vector3D(-0.5, 0.5, 0.5));
  SetClassification const expected[] = {RQ::SetClassification_In, RQ::SetClassification_On,
                                        RQ::SetClassification_Out, RQ::SetClassification_In,
                                        RQ::SetClassification_Out};
  // Read with the classes above: In names the finite region, On the sheet that was hit, and Out
  // the infinite region, where the classifier called directly leaves null.
  RQ::Entity const* const entities[] = {cube.finiteRegion, cube.Sheet(1), cube.infiniteRegion, cube.finiteRegion,
                                        cube.infiniteRegion};
  RQ::Array<IsectProjPoint> hits;
  RQ::Array<SetClassification> classes;
  std::srand(seed);
  ASSERT_EQ(cube.model->Classify_Coords(points, hits, classes), Error::No_errors);
  // The sizes are asserted first because the loop below indexes both outputs by point.
  ASSERT_EQ(hits.Size(), points.Size());
  ASSERT_EQ(classes.Size(), points.Size());
  for (int j = 0; j < points.Size(); j++)
  {
    EXPECT_EQ(classes[j], expected[j]) << j;
    EXPECT_EQ(hits[j].end1.entity, entities[j]) << j;
    Expect_SamePoint(hits[j].end1.P, points[j]);
  }
}

TEST(CurvedModel, ClassifyCoordsOfNoPointsEmptiesTheOutputs)
{
  RQTest::CurvedCubeSolid const cube;
  RQ::Array<Vector3D> const points;
  RQ::Array<IsectProjPoint> hits;
  // Both outputs start with elements, two hits and one class, so that a call which merely left
  // them alone would fail the checks. No seed or face classifier is needed, as no point is
  // classified.
  hits.Resize(2);
  RQ::Array<SetClassification> classes;
  classes.Append(RQ::SetClassification_On);
  EXPECT_EQ(cube.model->Classify_Coords(points, hits, classes), Error::No_errors);
  EXPECT_EQ(hits.Size(), 0);
  EXPECT_EQ(classes.Size(), 0);
}

TEST(CurvedShell, ClassifyCoordsAgainstTheShellAloneFillsNoRegionOutside)
{
  RQTest::CurvedPolygonFaceClassifier const faceClassifier;
  RQTest::CurvedCubeSolid const cube;
  RQ::Array<Vector3D> points;
  points.Append(Vector3D(0.5, 0.5, 0.5));
  points.Append(Vector3D(10.0, -3.0, 0.5));
  points.Append(Vector3D(0.0, 0.5, 0.5));
  SetClassification const expected[] = {RQ::SetClassification_In, RQ::SetClassification_Out,
                                        RQ::SetClassification_On};
  // Out has a null entity here, while the model's call gives its infinite region for such a point.
  // Sheet 4 is the face x = 0, on which the third point lies.
  RQ::Entity const* const entities[] = {cube.finiteRegion, nullptr, cube.Sheet(4)};
  RQ::Array<IsectProjPoint> hits;
  RQ::Array<SetClassification> classes;
  std::srand(seed);
  ASSERT_EQ(cube.insideShell->Classify_Coords(points, hits, classes), Error::No_errors);
  ASSERT_EQ(classes.Size(), points.Size());
  ASSERT_EQ(hits.Size(), points.Size());
  for (int j = 0; j < points.Size(); j++)
  {
    EXPECT_EQ(classes[j], expected[j]) << j;
    EXPECT_EQ(hits[j].end1.entity, entities[j]) << j;
  }
}
