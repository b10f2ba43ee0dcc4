// The solver's group numbering: face groups by body kind and order, the report of
// unnamed faces, the Trefftz frame numbers after the Kutta edges, and the same read off
// kernel bodies.
#include <gtest/gtest.h>

#include <sstream>

#include "Meshing/Kelvane/KVEdge.h"
#include "Meshing/Kelvane/KVFace.h"
#include "UserInterfaces/LIPGroups.h"
#include "src/Meshing/KVTess/KVTessTestModels.h"
#include "tools/VARNException.h"

using namespace VARN;

namespace
{

LIPBodyNames body(int type, std::vector<std::optional<std::string>> faces, int wake = 0, int trefftz = 0)
{
  LIPBodyNames b;
  b.bodyType = type;
  b.faceBCNames = std::move(faces);
  b.nWakeEdges = wake;
  b.nTrefftzEdges = trefftz;
  return b;
}

const int solid = 9, sheet = 8, faceBody = 7;

} // namespace

TEST(LIPGroups, FaceGroupsInBodyAndFaceOrder)
{
  // Two solids with three and two faces and a sheet with one face, all named; the sheet
  // comes first in the model but its group is numbered after every solid face.
  const std::vector<LIPBodyNames> bodies = {
    body(sheet, {"Wake"}),
    body(solid, {"Wing", "Wing", "Tip"}),
    body(solid, {"Far", "Wing"}),
  };
  std::ostringstream out;
  const LIPGroups g = numberLIPGroups(bodies, out);
  EXPECT_EQ(g.BCBoundaryGroups.size(), 3u);
  EXPECT_EQ(g.BCBoundaryGroups.at("Wing"), (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(g.BCBoundaryGroups.at("Tip"), (std::vector<int>{2}));
  EXPECT_EQ(g.BCBoundaryGroups.at("Far"), (std::vector<int>{3}));
  EXPECT_EQ(g.wakeGroups, (std::vector<int>{5}));
  EXPECT_TRUE(g.TrefftzGroups.empty());
  EXPECT_EQ(out.str(), "");

  // A face body is a non-solid body: its named faces are wake groups too.
  const LIPGroups f = numberLIPGroups({body(faceBody, {"A", "B"}), body(solid, {"W"})}, out);
  EXPECT_EQ(f.BCBoundaryGroups.at("W"), (std::vector<int>{0}));
  EXPECT_EQ(f.wakeGroups, (std::vector<int>{1, 2}));
}

TEST(LIPGroups, UnnamedFacesAreListedThenRefused)
{
  // Face 2 of body 1 and faces 1 and 3 of body 3 have no name.
  const std::vector<LIPBodyNames> bodies = {
    body(solid, {"W", std::nullopt, "W"}),
    body(solid, {"F"}),
    body(sheet, {std::nullopt, "Wake", std::nullopt}),
  };
  std::ostringstream out;
  bool caught = false;
  try { numberLIPGroups(bodies, out); }
  catch (const AssertionException& e)
  {
    caught = true;
    const std::string tail = "Developer Error!!!\nAssertion \"false\" failed ";
    ASSERT_GE(e.message().size(), tail.size());
    EXPECT_EQ(e.message().substr(e.message().size() - tail.size()), tail);
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(out.str(), "Boundary conditions are missing on:\n"
                       "Body  : 1\nFaces : 2\n\n"
                       "Body  : 3\nFaces : 1, 3\n\n");
}

TEST(LIPGroups, TrefftzFramesFollowTheKuttaEdges)
{
  struct Case { const char* what; std::vector<LIPBodyNames> bodies; std::vector<int> trefftz; };
  const Case cases[] = {
    {"two Kutta edges, two Trefftz edges",
     {body(solid, {"W"}, 2), body(sheet, {"Wake"}, 0, 2)}, {2, 3}},
    {"Kutta edges of two solids, two sheets",
     {body(sheet, {"Wake1"}, 0, 1), body(solid, {"W"}, 1), body(solid, {"V"}, 2), body(sheet, {"Wake2"}, 0, 2)},
     {3, 4, 5}},
    {"Wake on a sheet and Trefftz on a solid count nothing; a face body is a sheet",
     {body(solid, {"W"}, 1, 4), body(sheet, {"Wake"}, 3, 1), body(faceBody, {"X"}, 0, 2)}, {1, 2, 3}},
    {"a wire body's edges count nothing", {body(solid, {"W"}, 1), body(6, {}, 0, 2)}, {}},
    {"no Trefftz edges", {body(solid, {"W"}, 3), body(sheet, {"Wake"})}, {}},
  };
  std::ostringstream out;
  for (const Case& c : cases)
    EXPECT_EQ(numberLIPGroups(c.bodies, out).TrefftzGroups, c.trefftz) << c.what;
}

class LIPGroupsKernel : public kvtesstest::ModelTest
{
};

TEST_F(LIPGroupsKernel, NamesReadOffAWingAndItsWake)
{
  std::vector<Kelvane::KVBody<3>> bodies = wingAndWake();
  std::vector<Kelvane::KVFace<3>> wingFaces = bodies[0].getFaces();
  for (std::size_t f = 0; f < wingFaces.size(); f++)
    if (f != 2)
      wingFaces[f].addAttribute("BCName", f == 0 ? "Root" : "Wing");
  bodies[1].getFaces()[0].addAttribute("BCName", "Wake");
  bodies[0].getEdges()[7].addAttribute("Wake", "Wake");
  std::vector<Kelvane::KVEdge<3>> wakeEdges = bodies[1].getEdges();
  wakeEdges[1].addAttribute("Trefftz", "Wake");

  std::vector<LIPBodyNames> names = readLIPBodyNames(bodies);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].bodyType, 9);
  EXPECT_EQ(names[1].bodyType, 7);  // the wake is a face body
  ASSERT_EQ(names[0].faceBCNames.size(), 6u);
  EXPECT_FALSE(names[0].faceBCNames[2]);
  EXPECT_EQ(*names[0].faceBCNames[0], "Root");
  EXPECT_EQ(names[0].nWakeEdges, 1);
  EXPECT_EQ(names[1].nTrefftzEdges, 1);

  std::ostringstream out;
  EXPECT_THROW(numberLIPGroups(names, out), AssertionException);
  EXPECT_EQ(out.str(), "Boundary conditions are missing on:\nBody  : 1\nFaces : 3\n\n");

  wingFaces[2].addAttribute("BCName", "Wing");
  const LIPGroups g = numberLIPGroups(readLIPBodyNames(bodies), out);
  EXPECT_EQ(g.BCBoundaryGroups.at("Root"), (std::vector<int>{0}));
  EXPECT_EQ(g.BCBoundaryGroups.at("Wing"), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(g.wakeGroups, (std::vector<int>{6}));
  EXPECT_EQ(g.TrefftzGroups, (std::vector<int>{1}));
}
