// The leading-edge sting: its two splines from the junctions to the tip, the tip face
// for zero and non-zero angles, the point counts of small le_pos, the developer files of
// the run-mode text, and its stops (at a zero camber angle, and for a degree other than
// 4).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "fortran_rt/ListDirected.h"
#include "InputFiles.h"
#include "LESurfaces.h"
#include "vanex/LESpline.h"
#include "vanex/UniformBSpline.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::LESurfaces;

namespace
{

// One lespline_sting call on the surfaces (camber angle 0.3), section 7 of case "rotor".
struct StingCall
{
  // The tests turn points back by this same value, so the surfaces and the expected numbers stay
  // in step. It is static so that a test can read it without a StingCall.
  static constexpr double angle = 0.3;
  LESurfaces s = LESurfaces::zero_camber().turned(angle);
  int le_pos = 5, degree = 4;
  float sang = 0.0f;
  std::string mode = "";
  // The entries of one array are all alike, so the expected values hold whichever of the seven is
  // used for section 7.
  std::vector<double> v_ratio = std::vector<double>(7, 0.1), u_ext = std::vector<double>(7, 0.2),
                      yr_top = std::vector<double>(7, 0.5), yr_bot = std::vector<double>(7, 0.4),
                      xf_top = std::vector<double>(7, 0.3), xf_bot = std::vector<double>(7, 0.35),
                      yf_top = std::vector<double>(7, 0.8), yf_bot = std::vector<double>(7, 0.7),
                      tip = std::vector<double>(7, 0.002), thk_top = std::vector<double>(7, 0.2),
                      thk_bot = std::vector<double>(7, 0.15);
  std::vector<float> x, y;
  float uin_le = 0;
  StingWork work;
  std::string console;

  // Sizes the results from the present le_pos and copies uin_le from the present surfaces, so a
  // test changes its fields first and then calls run(). The scratch directory has to exist by
  // then, because the files are created by bare name.
  void run()
  {
    x.assign(2 * le_pos - 1, 0.0f);
    y.assign(2 * le_pos - 1, 0.0f);
    uin_le = s.uin_le;
    int unit = vanex_test::open_compare_file("compare.rotor.txt");
    // Filled by position, and the eleven members take vectors of one type, so two swapped names
    // would still compile.
    StingData d{v_ratio, u_ext, yr_top, yr_bot, xf_top, xf_bot, yf_top, yf_bot, tip, thk_top, thk_bot};
    CapturedConsole captured;
    try
    {
      work = lespline_sting(Reals(s.xtop), Reals(s.ytop), Reals(s.xbot), Reals(s.ybot), 7, ConstReals(s.theta),
                            s.cam_le, uin_le, le_pos, Reals(x), Reals(y), 7, d, sang, degree, "rotor", mode, unit);
    }
    catch (...)
    {
      // The captured text is saved before the rethrow, so a test of a stop can still read the
      // console. The comparison file has to be closed on this path as well as on the normal one.
      console = captured.str();
      EXPECT_FALSE(fortran_rt::is_open(unit));
      throw;
    }
    console = captured.str();
    EXPECT_FALSE(fortran_rt::is_open(unit));
  }
};

// (x, y) turned by a in double precision.
std::pair<double, double> turn(double x, double y, double a)
{
  // A positive angle turns counter-clockwise: (1, 0) by 0.3 gives about (0.955, 0.296). Turning by
  // the negative angle undoes it.
  return {x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)};
}

// Spans count from 1, and a quartic span uses five consecutive control points: of the six here,
// span 1 takes 1 to 5 and span 2 takes 2 to 6. The order must be 0, 1 or 2, since it indexes the
// table of routines.
double span_value(const std::vector<double>& cp, int span, double t, int order)
{
  using Routine = double (*)(ConstDoubles, double);
  const Routine r[] = {quartic_basis_eval, quartic_basis_d1, quartic_basis_d2};
  return r[order](ConstDoubles(cp).from(span), t);
}

TEST(LESting, SplinesRunFromTheJunctionsToTheTipHeights)
{
  vanex_test::ScratchDirectory dir;
  StingCall c;
  // Copied first, because the call gets the surfaces as writable arrays and must give them back in
  // their own frame.
  const LESurfaces before = c.s;
  c.run();
  const StingWork& w = c.work;
  // In the frame of zero camber the junctions lie at 0.013 and -0.009, so the thickness is 0.022
  // and its half 0.011. The factor 1.2 is 1 plus the extension 0.2, giving dLE = 0.0132 and a tip
  // at 0.02 - 0.0132 = 0.0068.
  const float tLE = 0.022f, dLE = 1.2f * 0.011f;
  EXPECT_NEAR(c.uin_le, 0.02f, 1e-7);
  EXPECT_NEAR(w.dLE, dLE, 1e-8);
  EXPECT_NEAR(w.uLE, 0.02f - dLE, 1e-8);
  // With these inputs the top height is 0.0022 + 0.00132 = 0.00352, and the bottom one is 0.00132
  // - 0.00165 = -0.00033.
  EXPECT_NEAR(w.vLE_top, 0.2f * tLE / 2 + 0.1f * dLE, 1e-8);
  EXPECT_NEAR(w.vLE_bot, 0.1f * dLE - 0.15f * tLE / 2, 1e-8);
  struct Side
  {
    const std::vector<float>&xcp, &ycp;
    float y1, slope, vLE, xfrac, yfac;
  };
  const Side sides[] = {{w.xcp_top, w.ycp_top, 0.013f, 0.3f, w.vLE_top, 0.3f, 0.8f},
                        {w.xcp_bot, w.ycp_bot, -0.009f, -0.25f, w.vLE_bot, 0.35f, 0.7f}};
  const double tan_theta = std::tan(static_cast<float>(StingCall::angle));
  for (const Side& s : sides)
  {
    // Degree 4 with two spans needs 4 + 2 control points. The assertion ends the test before the
    // loop could read past a shorter array.
    ASSERT_EQ(s.xcp.size(), 6u);
    // The control points come back turned: take them to the frame of zero camber.
    std::vector<double> X, Y;
    for (int j = 0; j < 6; j++)
    {
      auto p = turn(s.xcp[j], s.ycp[j], -StingCall::angle);
      X.push_back(p.first);
      Y.push_back(p.second);
    }
    EXPECT_NEAR(span_value(X, 1, 0.0, 0), 0.02, 1e-6);
    EXPECT_NEAR(span_value(Y, 1, 0.0, 0), s.y1, 1e-6);
    // The spline is parametric, so dy/dx is the quotient of the two t-derivatives; the expected
    // slopes are the linear terms of the surface cubics.
    EXPECT_NEAR(span_value(Y, 1, 0.0, 1) / span_value(X, 1, 0.0, 1), s.slope, 1e-3);
    EXPECT_NEAR(span_value(X, 2, 1.0, 0), w.uLE, 1e-6);
    EXPECT_NEAR(span_value(Y, 2, 1.0, 0), s.vLE, 1e-6);
    // At the tip the end slope is tan(0.3), about 0.309, even in the frame of zero camber. It is
    // compared as a product, so a small x' needs no division.
    EXPECT_NEAR(span_value(Y, 2, 1.0, 1), tan_theta * span_value(X, 2, 1.0, 1), 1e-5);
    EXPECT_NEAR(span_value(Y, 2, 1.0, 2), 0.0, 1e-5);
    // The fourth control point is placed directly by the fractions: for the top x = 0.7 * 0.0132 =
    // 0.00924 and y = 0.8 * 0.00352 = 0.002816.
    EXPECT_NEAR(X[3], (1.0f - s.xfrac) * dLE, 1e-7);
    EXPECT_NEAR(Y[3], s.yfac * s.vLE, 1e-7);
  }
  // Result: top samples from the junction, the tip face, bottom samples back to it.
  ASSERT_EQ(c.x.size(), 9u);
  EXPECT_NEAR(c.x[0], before.xtop[0], 1e-6);
  EXPECT_NEAR(c.y[0], before.ytop[0], 1e-6);
  // Unlike the control points, the samples in the work record are still in the frame of zero
  // camber, so they need the turn before they match the result.
  auto sample = turn(w.x_top[1], w.y_top[1], StingCall::angle);
  EXPECT_NEAR(c.x[1], sample.first, 1e-7);
  EXPECT_NEAR(c.y[1], sample.second, 1e-7);
  // The bottom samples are stored from the junction to the tip but written backwards: entry 6,
  // just after the face at 3 to 5, is sample 2.
  sample = turn(w.x_bot[2], w.y_bot[2], StingCall::angle);
  EXPECT_NEAR(c.x[6], sample.first, 1e-7);
  EXPECT_NEAR(c.x[8], before.xbot[0], 1e-6);
  EXPECT_NEAR(c.y[8], before.ybot[0], 1e-6);
  for (int i = 0; i < 7; i++) EXPECT_NEAR(c.s.ytop[i], before.ytop[i], 1e-7);
  EXPECT_NE(c.console.find(" LE_Degree = 4\n no_segments = 2\n"), std::string::npos) << c.console;
}

TEST(LESting, TipFaceOfZeroAngles)
{
  // The arguments are the tip x, the tip distance, the top, middle and bottom heights, and the two
  // angles. The points come back in the order top, middle, bottom.
  TipFace f = sting_tip_face(0.009f, 0.002f, 0.004f, 0.001f, -0.003f, 0.0f, 0.0f);
  for (int k = 0; k < 3; k++) EXPECT_EQ(f.x[k], 0.009f - 0.002f);  // the vertical face
  EXPECT_EQ(f.y[0], 0.004f);
  EXPECT_EQ(f.y[1], 0.001f);
  EXPECT_EQ(f.y[2], -0.003f);
  // No thickness and no offset: the three points coincide.
  f = sting_tip_face(0.009f, 0.0f, 0.001f, 0.001f, 0.001f, 0.0f, 0.0f);
  for (int k = 1; k < 3; k++)
  {
    EXPECT_EQ(f.x[k], f.x[0]);
    EXPECT_EQ(f.y[k], f.y[0]);
  }
  EXPECT_EQ(f.x[0], 0.009f);
}

TEST(LESting, TipFaceTurnsByTheStaggerInTheFrameOfZeroCamber)
{
  for (float sang : {0.1f, -0.3f})
  {
    vanex_test::ScratchDirectory dir;
    StingCall c;
    c.sang = sang;
    c.run();
    const StingWork& w = c.work;
    const double a = StingCall::angle;
    // The top and bottom heights are shortened by cos(theta), while the middle height is not.
    const double face_y[3] = {w.vLE_top * std::cos(a), 0.1f * w.dLE, w.vLE_bot * std::cos(a)};
    for (int i = 0; i < 3; i++)
    {
      auto p = turn(w.uLE - 0.002f, face_y[i], -sang);  // -(theta + sang), then +theta
      EXPECT_NEAR(c.x[3 + i], p.first, 2e-7) << "sang " << sang;
      EXPECT_NEAR(c.y[3 + i], p.second, 2e-7) << "sang " << sang;
    }
  }
}

TEST(LESting, SmallLePosCounts)
{
  // A le_pos of 2 leaves just the three face points; 3 adds one sample on either side, five points
  // in all.
  for (int le_pos : {2, 3})
  {
    vanex_test::ScratchDirectory dir;
    StingCall c;
    c.le_pos = le_pos;
    c.run();
    ASSERT_EQ(c.x.size(), static_cast<std::size_t>(2 * le_pos - 1));
    EXPECT_EQ(c.work.x_top.size(), static_cast<std::size_t>(le_pos - 2));
    const StingWork& w = c.work;
    const TipFace face = sting_tip_face(w.uLE, 0.002f, w.vLE_top, 0.1f * w.dLE, w.vLE_bot, c.s.theta[0], 0.0f);
    const int first = le_pos - 2;  // the face follows the top samples
    for (int k = 0; k < 3; k++)
    {
      // Exact equality holds because the face goes into the result as computed, without the
      // further turn that the spline samples get.
      EXPECT_EQ(c.x[first + k], face.x[k]);
      EXPECT_EQ(c.y[first + k], face.y[k]);
    }
    if (le_pos == 3)
    {
      EXPECT_NEAR(c.x[0], c.s.xtop[0], 1e-6);  // the junctions round the face
      EXPECT_NEAR(c.y[0], c.s.ytop[0], 1e-6);
      EXPECT_NEAR(c.x[4], c.s.xbot[0], 1e-6);
      EXPECT_NEAR(c.y[4], c.s.ybot[0], 1e-6);
    }
    std::vector<std::string> lines = vanex_test::lines_of(dir.read("le_sting.7.rotor.txt"));
    // One heading and 2 * le_pos - 1 points: 4 lines for le_pos 2 and 6 for 3.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * le_pos));
    EXPECT_EQ(lines[0], " x_le_spl_sting\ty_le_spl_sting");
  }
}

TEST(LESting, DeveloperFilesOnlyForTheDevRunMode)
{
  struct Case
  {
    std::string mode;
    bool dev;
  };
  // Trailing blanks do not matter, but a leading blank or a longer word is a different mode.
  for (const Case& k : {Case{"dev   ", true}, Case{"dev", true}, Case{"develop", false}, Case{" dev", false},
                        Case{"", false}})
  {
    vanex_test::ScratchDirectory dir;
    StingCall c;
    c.mode = k.mode;
    c.run();
    std::set<std::string> expected = {"compare.rotor.txt", "lesting_CP_top.7.rotor.txt", "lesting_CP_bot.7.rotor.txt",
                                      "le_sting.7.rotor.txt"};
    if (k.dev)
      expected.insert({"le_def_sting.7.rotor.txt", "le_sting_segments.7.rotor.txt"});
    // Comparing whole sets catches an unexpected extra file as well as a missing one.
    EXPECT_EQ(vanex_test::files_in(std::filesystem::current_path()), expected) << "mode \"" << k.mode << "\"";
    std::vector<std::string> cp = vanex_test::lines_of(dir.read("lesting_CP_bot.7.rotor.txt"));
    ASSERT_EQ(cp.size(), 7u);
    EXPECT_EQ(cp[0], " xcp_bot\tycp_bot");
    if (k.dev)
    {
      std::vector<std::string> seg = vanex_test::lines_of(dir.read("le_sting_segments.7.rotor.txt"));
      // Two blocks, top and bottom, of a heading and three span ends, since two spans have three
      // ends.
      ASSERT_EQ(seg.size(), 8u);
      EXPECT_EQ(seg[0], " x_spl_end_top\ty_spl_end_top");
      EXPECT_EQ(seg[4], " x_spl_end_bot\ty_spl_end_bot");
      EXPECT_EQ(seg[7], fortran_rt::list_record({c.work.x_spl_end_bot[2], " ", c.work.y_spl_end_bot[2]}));
    }
  }
}

TEST(LESting, StopsAtZeroCamberAngleAndOnAnUnsupportedDegree)
{
  struct Case
  {
    bool zero_angle;
    int degree;
    std::string ending, message;
  };
  const Case cases[] = {
      {true, 4, " GAUSS_JORDAN FAILED: Zero pivot term\n info==0 == 1\n Sting top spline Singular Matrix ...\n",
       "Sting top spline Singular Matrix ..."},
      {false, 3, " no_segments = 2\n Error in choosing the bspline degree or number of segments ...\n",
       "Error in choosing the bspline degree or number of segments ..."},
  };
  for (const Case& k : cases)
  {
    vanex_test::ScratchDirectory dir;
    // Replacing the surfaces after construction works because run() reads them, uin_le included,
    // when it is called.
    StingCall c;
    c.degree = k.degree;
    if (k.zero_angle)
      c.s = LESurfaces::zero_camber();  // the end slope then leaves x' free
    try
    {
      c.run();
      ADD_FAILURE() << "the run did not stop";
    }
    catch (const GeneratorStop& stop)
    {
      EXPECT_EQ(stop.message(), k.message);
    }
    // Guards the subtraction below: with a shorter text the unsigned difference would wrap and
    // substr would throw.
    ASSERT_GE(c.console.size(), k.ending.size());
    EXPECT_EQ(c.console.substr(c.console.size() - k.ending.size()), k.ending);
  }
}

} // namespace
