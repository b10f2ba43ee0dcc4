// The throat of a cascade of thin plates at zero stagger: every normal is vertical, the
// candidates have the length of the pitch unless the second surface dips, the earliest
// of equal shortest candidates is the throat; the labels along the passage, and the debug
// file of develop mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "InputFiles.h"
#include "vanex/BladeThroat.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::ScratchDirectory;

namespace
{

// 21 points on u = 0, 0.1, .., 1 per surface along v = 0; the second surface (points 11
// .. 21) is lowered by `dip` at the stations listed. The mean line runs along v = 0.
struct Plate
{
  std::vector<float> u, v, u_c, v_c, phi;
  std::array<float, 4> throat{}, mouth{}, exit{};
  float min_throat = -1;
  int index = -1, count = -1;

  explicit Plate(const std::vector<int>& dip_stations = {}, float dip = 0)
  {
    for (int k = 1; k <= 21; k++)
    {
      int station = k <= 11 ? 11 - k : k - 11;
      u.push_back(static_cast<float>(station) / 10);
      bool dipped = k > 11 && std::find(dip_stations.begin(), dip_stations.end(), station) != dip_stations.end();
      v.push_back(dipped ? -dip : 0.0f);
    }
    for (int i = 0; i <= 10; i++)
    {
      u_c.push_back(static_cast<float>(i) / 10);
      v_c.push_back(0);
      phi.push_back(0);
    }
  }

  void run(float pitch, int section = 1, int sections = 1, bool develop = false)
  {
    throat_points(u, v, 21, v_c, phi, 0.0f, u_c, 3.1415927f, pitch, throat, mouth, exit, min_throat, index, count,
                  "caseT", section, sections, "", develop);
  }
};

} // namespace

TEST(BladeThroat, FlatPlatesGiveCandidatesOfThePitchAndTheFirstIsTheThroat)
{
  CapturedConsole console;
  Plate p;
  p.run(0.5f);
  // The leading-edge normal leans just ahead of u = 0 and cuts nothing: 10 candidates.
  EXPECT_EQ(p.count, 10);
  EXPECT_EQ(p.index, 1);
  EXPECT_NEAR(p.min_throat, 0.5f, 1e-6);
  EXPECT_EQ(p.throat, p.mouth);
  EXPECT_NEAR(p.mouth[0], 0.1f, 1e-6);
  EXPECT_FLOAT_EQ(p.mouth[1], 0.5f);
  EXPECT_FLOAT_EQ(p.mouth[3], 0.0f);
  EXPECT_FLOAT_EQ(p.exit[0], 1.0f);
  EXPECT_NE(console.str().find(" number of intersection points (k) ="), std::string::npos);
}

TEST(BladeThroat, EqualShortestCandidatesGiveTheEarliest)
{
  CapturedConsole console;
  Plate p({3, 7}, 0.1f);
  p.run(0.5f);
  EXPECT_EQ(p.count, 10);
  EXPECT_EQ(p.index, 3);
  EXPECT_FLOAT_EQ(p.min_throat, 0.5f - 0.1f);
  EXPECT_FLOAT_EQ(p.throat[0], 0.3f);
}

TEST(BladeThroat, NoCandidateKeepsZerosAndTheOldLength)
{
  CapturedConsole console;
  Plate p;
  for (float& x : p.u_c) x += 5;  // the mean line beside the blade: no normal cuts it
  p.min_throat = 7;
  p.throat = {1, 1, 1, 1};
  p.run(0.5f);
  EXPECT_EQ(p.count, 0);
  EXPECT_EQ(p.index, 0);
  EXPECT_EQ(p.min_throat, 7);
  EXPECT_EQ(p.throat, (std::array<float, 4>{0, 0, 0, 0}));
  EXPECT_NE(console.str().find("\n No throats found because of Low number of blades.\n"), std::string::npos);
}

TEST(BladeThroat, LabelsAlongThePassage)
{
  struct Case
  {
    int index, count;
    const char* label;
    const char* printed;
  };
  const Case cases[] = {{4, 20, "le", " throat_index 1 4\n"},
                        {5, 20, "btween", " throat_index 1 5\n"},
                        {15, 20, "btween", " throat_index 1 15\n"},
                        {16, 20, "te", " throat_index 1 16\n"},
                        {0, 20, "none", " No Throat found\n"},
                        // A section's own count decides: 4 of 10 lies between.
                        {4, 10, "btween", " throat_index 1 4\n"}};
  for (const Case& c : cases)
  {
    CapturedConsole console;
    std::vector<ThroatLabel> labels(1, "x");
    std::vector<int> index{c.index};
    find_throat_index(labels, index, c.count, 1);
    EXPECT_EQ(labels[0].view(), ThroatLabel(c.label).view()) << c.index << " of " << c.count;
    EXPECT_EQ(console.str(), c.printed);
  }
}

TEST(BladeThroat, DebugFileHoldsThePitchOnceAndOneBlockPerSection)
{
  ScratchDirectory dir;
  CapturedConsole console;
  Plate p;
  p.run(0.5f, 1, 2, true);
  p.run(0.5f, 2, 2, true);
  const std::string text = dir.read("throat_points.caseT.txt");
  EXPECT_EQ(text.rfind(" pitch", 0), 0u);
  EXPECT_EQ(text.find(" pitch", 1), std::string::npos);
  EXPECT_NE(text.find(" section 1\n"), std::string::npos);
  EXPECT_NE(text.find(" section 2\n"), std::string::npos);
  EXPECT_NE(text.find(" throat_index 1\n"), std::string::npos);
}
