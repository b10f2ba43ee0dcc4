// The modeller's sensitivity calls over a kernel model without design parameters.
#include <gtest/gtest.h>

#include "lathor/lathorSensitivity.h"

namespace
{

// One box in a model, and a tessellation of it.
class LathorSensitivity : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(0, KV_open(&context_));
    const double box[6] = {0, 0, 0, 1, 2, 3};
    ASSERT_EQ(0, KV_makeSolidBody(context_, KV_BOX, box, &body_));
    // The tessellation below is made from the same body that the model holds as body 1, which is
    // what lets lathorGetTessVel accept the pair.
    ASSERT_EQ(0, KV_makeTopology(context_, nullptr, KV_MODEL, 0, nullptr, 1, &body_, nullptr, &model_));
    const double params[3] = {0.4, 0.1, 30.0};
    ASSERT_EQ(0, KV_makeTessBody(body_, params, &tess_));
  }
  // No test deletes what it makes; closing the context is the one release in this fixture.
  void TearDown() override { KV_close(context_); }

  kvo context_ = nullptr, body_ = nullptr, model_ = nullptr, tess_ = nullptr;
};

TEST_F(LathorSensitivity, TheModelHasBodiesButNoParameters)
{
  // The counts start at -1 because 0 is an expected answer and must be seen to have been written.
  int nbrch = -1, npmtr = -1, nbody = -1;
  ASSERT_EQ(0, lathorInfo(model_, &nbrch, &npmtr, &nbody));
  EXPECT_EQ(0, nbrch);
  EXPECT_EQ(0, npmtr);
  EXPECT_EQ(1, nbody);
  int type = 0, nrow = 0, ncol = 0;
  char name[LATHOR_NAMELEN] = {0};
  EXPECT_EQ(LATHOR_BADPMTR, lathorGetPmtr(model_, 1, &type, &nrow, &ncol, name));
  // Index 0 with zero values is accepted even without parameters, while index 1 is already past
  // the end.
  EXPECT_EQ(0, lathorSetVelD(model_, 0, 0, 0, 0.0));
  EXPECT_EQ(LATHOR_BADPMTR, lathorSetVelD(model_, 1, 1, 1, 1.0));
  int builtTo = -1;
  // Reset, so that the 1 checked below has to come from lathorBuild and not from lathorInfo.
  nbody = -1;
  ASSERT_EQ(0, lathorBuild(model_, 0, &builtTo, &nbody));
  EXPECT_EQ(0, builtTo);
  EXPECT_EQ(1, nbody);
}

TEST_F(LathorSensitivity, HandlesThatAreNotModelsAreRefused)
{
  int nbrch = 0, npmtr = 0, nbody = 0;
  EXPECT_EQ(LATHOR_NULLMODEL, lathorInfo(nullptr, &nbrch, &npmtr, &nbody));
  // A body and a tessellation are valid kernel objects of another class, so they get a different
  // status from a null handle.
  EXPECT_EQ(LATHOR_NOTMODEL, lathorInfo(body_, &nbrch, &npmtr, &nbody));
  EXPECT_EQ(LATHOR_NOTMODEL, lathorBuild(body_, 0, &nbrch, &nbody));
  double vel[3];
  EXPECT_EQ(LATHOR_NOTMODEL, lathorGetVel(tess_, 1, KV_NODE, 1, 1, nullptr, vel));
}

TEST_F(LathorSensitivity, VelocitiesAreZeroForEveryValidEntity)
{
  // Two points need 2 x 3 = 6 values; the sevens show that the call writes every one of them.
  double vels[6] = {7, 7, 7, 7, 7, 7};
  const double uvs[4] = {0.1, 0.2, 0.3, 0.4};
  ASSERT_EQ(0, lathorGetVel(model_, 1, KV_FACE, 6, 2, uvs, vels));
  for (double v : vels) EXPECT_EQ(0.0, v);
  // Indices count from 1 and a box has 6 faces, 12 edges and 8 nodes, so face 7, edge 13 and node
  // 0 lie just outside. Bodies 2 and 0 miss the single body, and a loop is refused by its class
  // even with index 1.
  const struct { int ibody, oclass, index; } bad[] = {
      {2, KV_FACE, 1}, {0, KV_FACE, 1}, {1, KV_FACE, 7}, {1, KV_EDGE, 13}, {1, KV_NODE, 0},
      {1, KV_LOOP, 1}};
  for (const auto& b : bad)
    EXPECT_EQ(LATHOR_BADINDEX, lathorGetVel(model_, b.ibody, b.oclass, b.index, 2, uvs, vels))
        << b.ibody << " " << b.oclass << " " << b.index;
}

TEST_F(LathorSensitivity, TessellationVelocitiesHaveOneTriplePerPoint)
{
  int nEdgePts = 0;
  const double *xyz = nullptr, *t = nullptr;
  // The kernel's own point count for edge 3 is the reference that the velocity call has to match.
  ASSERT_EQ(0, KV_getTessEdge(tess_, 3, &nEdgePts, &xyz, &t));
  int npts = 0;
  const double* dxyz = nullptr;
  ASSERT_EQ(0, lathorGetTessVel(model_, 1, KV_EDGE, 3, tess_, &npts, &dxyz));
  ASSERT_EQ(nEdgePts, npts);
  for (int i = 0; i < 3 * npts; i++) EXPECT_EQ(0.0, dxyz[i]);
  // A node is a single point. This call also leaves npts at 1, so the zero expected after the
  // refusals below must have been written by them.
  ASSERT_EQ(0, lathorGetTessVel(model_, 1, KV_NODE, 2, tess_, &npts, &dxyz));
  EXPECT_EQ(1, npts);

  const double other[6] = {5, 5, 5, 1, 1, 1};
  // A valid tessellation whose body is not in the model, so the refusal rests on the pairing and
  // not on a broken handle.
  kvo stranger = nullptr, strangerTess = nullptr;
  ASSERT_EQ(0, KV_makeSolidBody(context_, KV_BOX, other, &stranger));
  const double params[3] = {0.4, 0.1, 30.0};
  ASSERT_EQ(0, KV_makeTessBody(stranger, params, &strangerTess));
  EXPECT_EQ(LATHOR_BADTESS, lathorGetTessVel(model_, 1, KV_EDGE, 3, strangerTess, &npts, &dxyz));
  EXPECT_EQ(LATHOR_BADTESS, lathorGetTessVel(model_, 1, KV_EDGE, 3, nullptr, &npts, &dxyz));
  EXPECT_EQ(0, npts);
  EXPECT_EQ(nullptr, dxyz);
}

} // namespace
