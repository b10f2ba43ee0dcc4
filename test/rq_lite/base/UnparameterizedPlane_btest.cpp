// The ray test of a plane without parameterisation: the whole line, and lines parallel
// within Tolerance::Convergence.
#include <gtest/gtest.h>

#include "rq/base/UnparameterizedPlane.h"

using RQ::UnparameterizedPlane;
using RQ::Vector3D;

TEST(UnparameterizedPlane, RayParameters)
{
  struct Case
  {
    char const* name;
    Vector3D o, d;
    bool ok;
    double t;
  };
  UnparameterizedPlane const plane(Vector3D(0, 0, 1), 2.0);
  Case const cases[] = {
      {"towards the plane", {0, 0, 0}, {0, 0, 4}, true, 0.5},
      {"slanted", {1, 1, 1}, {3, -2, 1}, true, 1.0},
      {"behind the origin", {0, 0, 5}, {0, 0, 1}, true, -3.0},
      {"parallel", {0, 0, 0}, {1, 0, 0}, false, 1e11},
      {"parallel within Convergence", {0, 0, 0}, {1, 0, 1e-10}, false, 1e11},
      {"just steep enough", {0, 0, 0}, {1, 0, 1e-9}, true, 2e9},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    double t = -7;
    EXPECT_EQ(plane.Intersect_Ray(c.o, c.d, &t), c.ok);
    EXPECT_DOUBLE_EQ(t, c.t);
  }
  // The normal is used as given.
  UnparameterizedPlane const scaled(Vector3D(0, 2, 0), 4.0);
  double t = 0;
  EXPECT_TRUE(scaled.Intersect_Ray(Vector3D(0, 0, 0), Vector3D(0, 1, 0), &t));
  EXPECT_DOUBLE_EQ(t, 2.0);
  EXPECT_EQ(sizeof(UnparameterizedPlane), 4 * sizeof(double));
}
