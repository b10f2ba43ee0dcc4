// The mass properties of curved solids and faces against their closed forms: the closed
// cylinder (a cylinder side and two planar caps on circles) summed from seeded random
// reference points at several tolerances, a small one, the U-shaped prism over every order of its faces
// (its sheets and the faces within one sheet summed through zero mass), the planar U
// face from every start vertex, and the solid of a horn torus in several placements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "rq/base/MassProperties.h"
#include "rq/base/Frame.h"
#include "rq/base/MassPropertiesSum.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/Torus.h"
#include "rq/topology/Region.h"
#include "rq_lite/curved/CurvedClosedCylinder.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"

#include "MassPropertiesExpectations.h"

namespace
{

using RQ::Error;
using RQ::MassProperties;
using RQ::Vector3D;

// The integrals of 1, x_i and x_i x_j over a body, and the record about its centroid.
struct Moments
{
  double mass = 0.0;
  double first[3] = {0.0, 0.0, 0.0};
  double second[3][3] = {};

  // The box [lo, hi] with weight `sign` (a lamina when lo and hi share z: its area then
  // weighs, at that z).
  void Add_Box(Vector3D const& lo, Vector3D const& hi, double sign)
  {
    bool const flat = lo[2] == hi[2];
    auto power = [&](int k, int p) {
      if (flat && k == 2)
        return std::pow(lo[2], p);
      return (std::pow(hi[k], p + 1) - std::pow(lo[k], p + 1)) / (p + 1);
    };
    auto integral = [&](int const* powers) { return sign * power(0, powers[0]) * power(1, powers[1]) * power(2, powers[2]); };
    int const none[3] = {0, 0, 0};
    mass += integral(none);
    for (int i = 0; i < 3; i++)
    {
      int p[3] = {0, 0, 0};
      p[i] = 1;
      first[i] += integral(p);
      for (int j = 0; j < 3; j++)
      {
        int q[3] = {0, 0, 0};
        q[i]++;
        q[j]++;
        second[i][j] += integral(q);
      }
    }
  }

  MassProperties Record() const
  {
    MassProperties r;
    r.mass = mass;
    Vector3D const c(first[0] / mass, first[1] / mass, first[2] / mass);
    r.centroid = c;
    auto central = [&](int i, int j) { return second[i][j] - mass * c[i] * c[j]; };
    r.Ixx = central(1, 1) + central(2, 2);
    r.Iyy = central(2, 2) + central(0, 0);
    r.Izz = central(0, 0) + central(1, 1);
    r.Ixy = central(0, 1);
    r.Iyz = central(1, 2);
    r.Izx = central(2, 0);
    return r;
  }
};

class CurvedMassPropertiesTest : public ::testing::Test
{
protected:
  void SetUp() override { OperationsServices::Install(); }
};

int const kSolid = MassProperties::Volume | MassProperties::Area | MassProperties::Mass;

// The solid's properties summed over its sheets, each measured about the reference point
// at the tolerance; every sheet answers success.
MassProperties SolidOfSheets(RQ::EntityList<RQ::Sheet> const& sheets, double tolerance, Vector3D const& reference)
{
  RQ::MassPropertiesSum sum(kSolid);
  for (int i = 0; i < sheets.Size(); i++)
  {
    MassProperties part;
    EXPECT_EQ(sheets[i]->Compute_MassProperties(1.0, kSolid, tolerance, true, &part, false, &reference, 0),
              Error::No_errors);
    sum.Add(part);
  }
  return sum.Result();
}

// The solid cylinder r = 1, h = 1 of unit density: volume pi r^2 h, area 2 pi r (r + h),
// centroid on the axis at h / 2, Izz = m r^2 / 2 and Ixx = Iyy = m (3 r^2 + h^2) / 12 about
// it, no products. Its three sheets are summed in volume mode from seeded random reference
// points; every value within the relative tolerance asked.
TEST_F(CurvedMassPropertiesTest, ClosedCylinderMeetsItsClosedFormsAtTheToleranceAsked)
{
  RQTest::CurvedClosedCylinder cylinder;
  RQ::EntityList<RQ::Sheet> sheets;
  cylinder.model->Inquire_Sheets(&sheets, nullptr);
  ASSERT_EQ(sheets.Size(), 3);
  double const r = 1.0, h = 1.0;
  MassProperties want;
  want.mass = M_PI * r * r * h;
  want.centroid = Vector3D(0.0, 0.0, 0.5 * h);
  want.Izz = want.mass * r * r / 2.0;
  want.Ixx = want.mass * (3.0 * r * r + h * h) / 12.0;
  want.Iyy = want.Ixx;
  std::mt19937 random(161);
  std::uniform_real_distribution<double> across(-1.5, 1.5);
  for (double tolerance : {1e-6, 1e-8, 1e-10, 1e-12})
    for (int trial = 0; trial < 4; trial++)
    {
      Vector3D const reference(across(random), across(random), 0.5 + across(random));
      SCOPED_TRACE(std::to_string(tolerance) + " from (" + std::to_string(reference[0]) + ", " +
                   std::to_string(reference[1]) + ", " + std::to_string(reference[2]) + ")");
      MassProperties const got = SolidOfSheets(sheets, tolerance, reference);
      EXPECT_NEAR(got.volume, want.mass, tolerance * want.mass);
      EXPECT_NEAR(got.area, 2.0 * M_PI * r * (r + h), tolerance * 4.0 * M_PI);
      RQTest::Expect_MassCentroidInertia(got, want, tolerance);
    }
}

// A small closed cylinder, r = h = 0.03, meets the tolerance asked as the unit one does:
// its caps, planes whose (u,v) are model units, were shaped to an absolute floor of
// DivideByZero_ of (u,v) measure per triangle, which left the area and the volume some
// 5e-10 and 3e-10 of theirs off at 1e-12 (and 1e-10) with status 0.
TEST_F(CurvedMassPropertiesTest, SmallClosedCylinderMeetsItsClosedFormsAtTheToleranceAsked)
{
  double const r = 0.03, h = 0.03;
  RQTest::CurvedClosedCylinder cylinder(r, h);
  RQ::EntityList<RQ::Sheet> sheets;
  cylinder.model->Inquire_Sheets(&sheets, nullptr);
  ASSERT_EQ(sheets.Size(), 3);
  double const volume = M_PI * r * r * h, area = 2.0 * M_PI * r * (r + h);
  double const Izz = volume * r * r / 2.0;
  Vector3D const reference(0.4 * r, -0.7 * r, 0.2 * h);
  for (double tolerance : {1e-8, 1e-10, 1e-12})
  {
    SCOPED_TRACE(tolerance);
    MassProperties const got = SolidOfSheets(sheets, tolerance, reference);
    EXPECT_NEAR(got.volume, volume, tolerance * volume);
    EXPECT_NEAR(got.area, area, tolerance * area);
    EXPECT_NEAR(got.centroid[2], 0.5 * h, tolerance * h);
    EXPECT_NEAR(got.Izz, Izz, 3.0 * tolerance * Izz);
  }
}

// An area-only and a volume-only request meet the tolerance asked as the full request
// does (they were integrated by the plain quadrature, whose floor left them some 1e-7 off
// at every tolerance).
TEST_F(CurvedMassPropertiesTest, AreaAloneAndVolumeAloneMeetTheToleranceAsked)
{
  RQTest::CurvedClosedCylinder cylinder;
  RQ::EntityList<RQ::Sheet> sheets;
  cylinder.model->Inquire_Sheets(&sheets, nullptr);
  ASSERT_EQ(sheets.Size(), 3);
  double const r = 1.0, h = 1.0;
  double const volume = M_PI * r * r * h, area = 2.0 * M_PI * r * (r + h);
  Vector3D const reference(0.3, -0.7, 1.9);
  for (double tolerance : {1e-6, 1e-9, 1e-12})
    for (int what : {static_cast<int>(MassProperties::Area), static_cast<int>(MassProperties::Volume)})
    {
      SCOPED_TRACE(std::to_string(tolerance) + (what == MassProperties::Area ? " area" : " volume"));
      double got = 0.0;
      for (int i = 0; i < sheets.Size(); i++)
      {
        MassProperties part;
        EXPECT_EQ(sheets[i]->Compute_MassProperties(1.0, what, tolerance, true, &part, false, &reference, 0),
                  Error::No_errors);
        got += what == MassProperties::Area ? part.area : part.volume;
      }
      double const want = what == MassProperties::Area ? area : volume;
      EXPECT_NEAR(got, want, tolerance * want);
    }
}

// An absolute tolerance shapes a face's triangles for the relative one it is of the
// face's measure: the closed cylinder's volume and area (one volume request, which
// refines the area to its own measure) keep every absolute tolerance from 1e-3 to 1e-9,
// from its centre (where the volume's bound is less than the area) and from afar; each of
// the three sheets is given a third of the tolerance.
TEST_F(CurvedMassPropertiesTest, AbsoluteTolerancesAreKeptByTheVolumeAndTheArea)
{
  RQTest::CurvedClosedCylinder cylinder;
  RQ::EntityList<RQ::Sheet> sheets;
  cylinder.model->Inquire_Sheets(&sheets, nullptr);
  ASSERT_EQ(sheets.Size(), 3);
  double const volume = M_PI, area = 4.0 * M_PI;
  int const what = MassProperties::Volume | MassProperties::Area;
  for (Vector3D const reference : {Vector3D(0.0, 0.0, 0.5), Vector3D(10.0, -20.0, 5.0)})
    for (double tolerance : {1e-3, 1e-5, 1e-7, 1e-9})
    {
      SCOPED_TRACE(::testing::Message() << tolerance << " from (" << reference[0] << ", " << reference[1] << ", "
                                        << reference[2] << ")");
      MassProperties got;
      for (int i = 0; i < sheets.Size(); i++)
      {
        MassProperties part;
        EXPECT_EQ(sheets[i]->Compute_MassProperties(1.0, what, tolerance / 3.0, false, &part, false, &reference, 0),
                  Error::No_errors);
        got.volume += part.volume;
        got.area += part.area;
      }
      EXPECT_NEAR(got.volume, volume, tolerance);
      EXPECT_NEAR(got.area, area, tolerance);
    }
}

// The side sheet of the closed cylinder r = h = 1 measured as a sheet about reference
// points up to 1e4 away: its mass (the area 2 pi), centroid and central inertia keep the
// tolerance asked relative to the sheet's own size (summed about a distant point, the
// central inertia came out some 3e-11 off at 1e4).
TEST_F(CurvedMassPropertiesTest, SheetAboutADistantReferenceKeepsItsCentralInertia)
{
  RQTest::CurvedClosedCylinder cylinder;
  RQ::EntityList<RQ::Sheet> sheets;
  cylinder.model->Inquire_Sheets(&sheets, nullptr);
  ASSERT_EQ(sheets.Size(), 3);
  int const what = MassProperties::Area | MassProperties::Mass;
  double const tolerance = 1e-12;
  for (double distance : {0.0, 1e2, 1e4})
  {
    SCOPED_TRACE(::testing::Message() << "reference at " << distance);
    Vector3D const reference(0.6 * distance, -0.8 * distance, 0.5);
    int side = -1;
    MassProperties got;
    for (int i = 0; i < sheets.Size() && side < 0; i++)
    {
      MassProperties part;
      EXPECT_EQ(sheets[i]->Compute_MassProperties(1.0, what, tolerance, true, &part, true, &reference, 0),
                Error::No_errors);
      if (std::fabs(part.area - 2.0 * M_PI) < 1e-6)
      {
        side = i;
        got = part;
      }
    }
    ASSERT_GE(side, 0);
    MassProperties want;
    want.mass = 2.0 * M_PI;
    want.centroid = Vector3D(0.0, 0.0, 0.5);
    want.Izz = want.mass;
    want.Ixx = want.mass * (0.5 + 1.0 / 12.0);
    want.Iyy = want.Ixx;
    RQTest::Expect_MassCentroidInertia(got, want, 10.0 * tolerance * want.mass);
  }
}

// The U of corners (0,0), (3,0), (3,2), (2,2), (2,1), (1,1), (1,2), (0,2): the rectangle
// [0, 3] x [0, 2] less the notch [1, 2] x [1, 2], area 5, centroid (1.5, 0.9).
std::vector<Vector3D> U_Points()
{
  double const u[8][2] = {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  std::vector<Vector3D> points;
  for (double z : {0.0, 1.0})
    for (auto const& p : u)
      points.emplace_back(p[0], p[1], z);
  return points;
}

// The prism of the U from z = 0 to z = 1 in unit density: volume 5, centroid
// (1.5, 0.9, 0.5). Its ten faces (bottom, top, eight sides, counter-clockwise seen from
// outside) are made in each of the ten rotations of that list and its reverse, once a
// sheet per face and once in one sheet; the finished model's mass properties are those of
// the prism in every order.
TEST_F(CurvedMassPropertiesTest, UPrismHasItsCentroidInEveryFaceOrder)
{
  std::vector<std::vector<int>> faces = {{7, 6, 5, 4, 3, 2, 1, 0}, {8, 9, 10, 11, 12, 13, 14, 15}};
  for (int i = 0; i < 8; i++)
    faces.push_back({i, (i + 1) % 8, 8 + (i + 1) % 8, 8 + i});
  Moments prism;
  prism.Add_Box(Vector3D(0, 0, 0), Vector3D(3, 2, 1), 1.0);
  prism.Add_Box(Vector3D(1, 1, 0), Vector3D(2, 2, 1), -1.0);
  MassProperties const want = prism.Record();
  ASSERT_NEAR(want.centroid[1], 0.9, 1e-15);
  for (bool oneSheet : {false, true})
    for (int reversed = 0; reversed < 2; reversed++)
      for (int rotation = 0; rotation < 10; rotation++)
      {
        SCOPED_TRACE(std::string(oneSheet ? "one sheet" : "a sheet per face") + (reversed ? " reversed" : "") +
                     " rotation " + std::to_string(rotation));
        std::vector<std::vector<int>> order = faces;
        std::rotate(order.begin(), order.begin() + rotation, order.end());
        if (reversed)
          std::reverse(order.begin(), order.end());
        RQTest::CurvedPlanarFaceScene scene(U_Points());
        RQ::CurvedSheet* sheet = nullptr;
        if (oneSheet)
        {
          ASSERT_EQ(RQ::CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
        }
        for (std::vector<int> const& corners : order)
          ASSERT_NE(oneSheet ? scene.Face(sheet, corners) : scene.Face(corners), nullptr);
        RQ::EntityList<RQ::CurvedModel> split;
        bool deleted = false;
        ASSERT_EQ(scene.model->Op_Finish(&split, &deleted), Error::No_errors);
        ASSERT_FALSE(deleted);
        MassProperties got;
        EXPECT_EQ(scene.model->Compute_MassProperties(1.0, kSolid, 1e-10, true, &got), Error::No_errors);
        EXPECT_NEAR(got.volume, 5.0, 1e-9);
        EXPECT_NEAR(got.area, 2.0 * 5.0 + 12.0, 1e-9);
        RQTest::Expect_MassCentroidInertia(got, want, 1e-9);
      }
}

// The planar U face alone, as a lamina of density 2, from each of its eight start
// vertices: area 5, mass 10, centroid (1.5, 0.9, 0) and the inertia of the rectangle less
// the notch. A face started at a reflex corner lies on a plane facing down (the scene
// takes the normal at the first corner), so its area, mass and inertia are negative.
TEST_F(CurvedMassPropertiesTest, PlanarUFaceHasItsCentroidFromEveryStartVertex)
{
  Moments lamina;
  lamina.Add_Box(Vector3D(0, 0, 0), Vector3D(3, 2, 0), 2.0);
  lamina.Add_Box(Vector3D(1, 1, 0), Vector3D(2, 2, 0), -2.0);
  MassProperties const up = lamina.Record();
  for (int start = 0; start < 8; start++)
  {
    SCOPED_TRACE(start);
    double const sign = start == 4 || start == 5 ? -1.0 : 1.0;
    MassProperties want = up;
    for (double* value : {&want.mass, &want.Ixx, &want.Iyy, &want.Izz, &want.Ixy, &want.Iyz, &want.Izx})
      *value *= sign;
    std::vector<int> corners;
    for (int i = 0; i < 8; i++)
      corners.push_back((start + i) % 8);
    RQTest::CurvedPlanarFaceScene scene(U_Points());
    RQ::CurvedFace* const face = scene.Face(corners);
    ASSERT_NE(face, nullptr);
    MassProperties got;
    EXPECT_EQ(face->Compute_MassProperties(2.0, MassProperties::Area | MassProperties::Mass, 1e-10, true, &got),
              Error::No_errors);
    EXPECT_NEAR(got.area, 5.0 * sign, 1e-9);
    RQTest::Expect_MassCentroidInertia(got, want, 1e-9);
  }
}

// The solid of a horn torus (tube radius r equal to the major radius R, the tube touching
// the axis at the centre) is made from the whole surface and has the volume 2 pi^2 R^3 and
// the area 4 pi^2 R^2 in every placement. In some placements the tube circle's extreme
// distance to the axis was found a few 1e-6 degrees inside its end (1.2e-6 away from the
// end, over the same-point tolerance), the circle was taken to cross the axis, the
// surface's B-spline form (its extent box) was refused and the finish deleted the model
// (2089, no model).
TEST_F(CurvedMassPropertiesTest, SolidHornTorusIsMadeAndMeasuredInEveryPlacement)
{
  struct Case
  {
    char const* what;
    double radius;
    Vector3D origin, z, x;
  };
  Case const cases[] = {
    {"at the origin", 2.0, Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0)},
    {"tilted, its end 1.2e-6 from the axis' nearest point", 29.296663278312593,
     Vector3D(-55.164126661469716, 1.0971603886496006, 39.361197515878573),
     Vector3D(0.41994166574204106, 0.70781697410120648, -0.56801771851590344),
     Vector3D(-0.49973973146095363, -0.34209774108257951, -0.79575708375454013)},
    {"small and far, tilted", 1.0414164886640827, Vector3D(-559.50529859084509, 430.7401593612268, 350.4677827373647),
     Vector3D(0.63972097871913014, 0.74429044445795134, 0.19180407627374246),
     Vector3D(0.69093954006747071, -0.44756866822841546, -0.56770136444401365)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    bool ok = false;
    RQ::Frame const frame(c.origin, c.z, c.x, &ok);
    ASSERT_TRUE(ok);
    RQ::Torus* torus = nullptr;
    ASSERT_EQ(RQ::Torus::Create(frame, c.radius, c.radius, &torus), Error::No_errors);
    RQ::CurvedModel* model = nullptr;
    ASSERT_EQ(RQ::CurvedModel::Create_FromSurface(torus, true, &model, nullptr), Error::No_errors);
    ASSERT_NE(model, nullptr);
    MassProperties got;
    double const tolerance = 1e-8, R = c.radius;
    EXPECT_EQ(model->Compute_MassProperties(1.0, kSolid, tolerance, true, &got), Error::No_errors);
    double const volume = 2.0 * M_PI * M_PI * R * R * R, area = 4.0 * M_PI * M_PI * R * R;
    EXPECT_NEAR(got.volume, volume, tolerance * volume);
    EXPECT_NEAR(got.area, area, tolerance * area);
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(got.centroid[i], c.origin[i], tolerance * (R + c.origin.Magnitude()));
    EXPECT_EQ(model->Delete(), Error::No_errors);
  }
}

} // namespace
