// The blade solid from handmade section files on two cylinders: a solid of four faces in
// the blade's order, 1000 points accepted and 1001 refused, end traces of 25 points kept
// and of 26 points extended, and a missing section file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "InputFiles.h"
#include "platform/kelvane/KVTestContext.h"
#include "vanex/BladeSolid.h"

using vanex_test::ScratchDirectory;

namespace
{

const double pi = std::acos(-1.0);

// A closed section of n points (the first and the last equal) on the cylinder of radius
// r: x = 0.5 + 0.4 cos s, angle 0.05 sin s.
void write_section(const ScratchDirectory& dir, int i, double r, int n)
{
  std::string text;
  char line[128];
  for (int k = 0; k < n; k++)
  {
    const double s = 2 * pi * k / (n - 1), theta = 0.05 * std::sin(s);
    std::snprintf(line, sizeof(line), "%25.16f %25.16f %25.16f\n", 0.5 + 0.4 * std::cos(s), r * std::sin(theta),
                  r * std::cos(theta));
    text += line;
  }
  dir.write("sec" + std::to_string(i) + ".blade.dat", text);
}

class BladeSolid : public kvtest::ContextTest
{
protected:
  ScratchDirectory dir;
  std::string console;

  int build(int sections, kvo* body)
  {
    testing::internal::CaptureStdout();
    const int status = vanex::build_blade_solid(context, "blade", sections, 12, body);
    console = testing::internal::GetCapturedStdout();
    return status;
  }

  // The x where the reference curve of an end face's surface starts.
  double trace_start(kvo face)
  {
    kvo surface = nullptr, ref = nullptr;
    int oclass = 0, mtype = 0, nchild = 0, *senses = nullptr, *ivec = nullptr;
    double limits[4], *rvec = nullptr, range[2] = {0, 0}, v[9];
    kvo* children = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_getTopology(face, &surface, &oclass, &mtype, limits, &nchild, &children, &senses));
    EXPECT_EQ(KV_SUCCESS, KV_getGeometry(surface, &oclass, &mtype, &ref, &ivec, &rvec));
    EXPECT_EQ(KV_REVOLUTION, mtype);
    int periodic = 0;
    EXPECT_EQ(KV_SUCCESS, KV_getRange(ref, range, &periodic));
    EXPECT_EQ(KV_SUCCESS, KV_evaluate(ref, &range[0], v));
    return v[0];
  }

  std::vector<kvo> faces(kvo body) { return kvtest::bodyTopos(body, KV_FACE); }
};

} // namespace

TEST_F(BladeSolid, TwoSectionsMakeASolidOfFourFaces)
{
  write_section(dir, 1, 1.0, 241);
  write_section(dir, 2, 1.5, 241);
  kvo body = nullptr;
  ASSERT_EQ(0, build(2, &body)) << console;
  ASSERT_NE(nullptr, body);
  int oclass = 0, mtype = 0;
  kvo top = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getInfo(body, &oclass, &mtype, &top, &top, &top));
  EXPECT_EQ(KV_SOLIDBODY, mtype);
  // The faces in the order they were made: the two halves of the skin, then the end
  // faces of the first and of the last section.
  const std::vector<kvo> all = faces(body);
  ASSERT_EQ(4u, all.size());
  const int kinds[4] = {KV_BSPLINE, KV_BSPLINE, KV_REVOLUTION, KV_REVOLUTION};
  for (std::size_t f = 0; f < all.size(); f++)
  {
    kvo surface = nullptr, ref = nullptr;
    int nchild = 0, *senses = nullptr, *ivec = nullptr;
    double limits[4], *rvec = nullptr;
    kvo* children = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_getTopology(all[f], &surface, &oclass, &mtype, limits, &nchild, &children, &senses));
    ASSERT_EQ(KV_SUCCESS, KV_getGeometry(surface, &oclass, &mtype, &ref, &ivec, &rvec));
    EXPECT_EQ(kinds[f], mtype) << f;
  }
  EXPECT_LT(trace_start(all[3]), 0.1 - 1e-5);
  EXPECT_EQ("reading: sec1.blade.dat\nsection  1 has 241 points\nreading: sec2.blade.dat\nsection  2 has 241 points\n"
            "KV_sewFaces -> status=0\n",
            console);
}

TEST_F(BladeSolid, PointLimitAndEndTraceExtension)
{
  struct Case
  {
    int points, status;
    bool extended;
  };
  const Case cases[] = {{25, 0, false}, {26, 0, true}, {1000, 0, true}, {1001, -9999, false}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.points);
    write_section(dir, 1, 1.0, c.points);
    write_section(dir, 2, 1.5, c.points);
    kvo body = nullptr;
    ASSERT_EQ(c.status, build(2, &body));
    if (c.status != 0)
    {
      EXPECT_EQ("reading: sec1.blade.dat\nrecompile with larger NPNT\n", console);
      EXPECT_EQ(nullptr, body);
      continue;
    }
    // The end faces are the body's faces on surfaces of revolution; the trace of an
    // extended end starts ahead of the section's first x (0.1), by the x step between the
    // first and the eleventh point.
    int ends = 0;
    const std::vector<kvo> all = faces(body);
    for (std::size_t f = 0; f < all.size(); f++)
    {
      kvo surface = nullptr;
      int oclass = 0, mtype = 0, nchild = 0, *senses = nullptr, *ivec = nullptr;
      double limits[4], *rvec = nullptr;
      kvo* children = nullptr;
      kvo ref = nullptr, face = all[f];
      ASSERT_EQ(KV_SUCCESS, KV_getTopology(face, &surface, &oclass, &mtype, limits, &nchild, &children, &senses));
      ASSERT_EQ(KV_SUCCESS, KV_getGeometry(surface, &oclass, &mtype, &ref, &ivec, &rvec));
      if (mtype != KV_REVOLUTION) continue;
      ends++;
      const double x0 = trace_start(face);
      if (c.extended)
        EXPECT_LT(x0, 0.1 - 1e-5);
      else
        EXPECT_NEAR(0.1, x0, 1e-9);
    }
    EXPECT_EQ(2, ends);
  }
}

TEST_F(BladeSolid, MissingSectionFile)
{
  write_section(dir, 1, 1.0, 101);
  kvo body = nullptr;
  EXPECT_EQ(-9999, build(2, &body));
  EXPECT_EQ(std::string::npos, console.find("KV_sewFaces"));
  EXPECT_NE(std::string::npos, console.find("reading: sec2.blade.dat\ncould not open \"sec2.blade.dat\"\n"));
}
