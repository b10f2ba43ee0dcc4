// Planes: creation, evaluation, extent box and limits, the closest point, the surface
// defaults on a plane, the transform rules, the native record, the database's plane rule
// the exact B-spline patch through the B-spline services, and the isoparameter lines with
// the average lengths measured on them.
#include "rq/surfaces/Plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq_lite/curves/TestSurfaces.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/Database.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/Instance.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/curves/BSplineSurfaceServices.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IntervalVector3D;
using RQ::Plane;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

// ASSERT_ macros need a function that returns void, so a failed creation is only recorded here and
// the test runs on with the pointer as Create left it; callers that pass bad axes on purpose call
// Plane::Create directly.
Owned<Plane> MakePlane(Vector3D const& origin, Vector3D const& normal, Vector3D const& xAxis)
{
  Plane* plane = nullptr;
  EXPECT_EQ(Plane::Create(origin, normal, xAxis, &plane), Error::No_errors);
  return Owned<Plane>(plane);
}

// One tolerance bounds the length of the whole difference vector, not each coordinate by itself. A
// tolerance of 0.0 asks for exactly equal points, which the refused transforms use.
void ExpectNear(Vector3D const& a, Vector3D const& b, double tol)
{
  EXPECT_NEAR(a.Distance(b), 0.0, tol) << a.ToCharString().ConstData() << " vs "
                                       << b.ToCharString().ConstData();
}

// Takes the B-spline layer's tables away while it lives (other cases of the program may
// have installed them) and gives back the tables it found.
class WithoutBSplineLayer
{
public:
  // The two members below are initialised before this body runs, so they hold the installed tables
  // by the time null is installed over them.
  WithoutBSplineLayer()
  {
    RQ::BSplineCurveServices::Install(nullptr);
    RQ::BSplineSurfaceServices::Install(nullptr);
  }
  // Runs also when an ASSERT_ leaves the test early, so later cases of the program find their
  // tables again.
  ~WithoutBSplineLayer()
  {
    RQ::BSplineCurveServices::Install(curves_);
    RQ::BSplineSurfaceServices::Install(surfaces_);
  }
  // A copy would put the tables back at the end of its own life, while the first object still
  // counts on their absence.
  WithoutBSplineLayer(WithoutBSplineLayer const&) = delete;
  WithoutBSplineLayer& operator=(WithoutBSplineLayer const&) = delete;

private:
  // Must stay a member initialiser: read after Install(nullptr) in the constructor body, it would
  // save null and the destructor would restore nothing.
  RQ::BSplineCurveServices const* const curves_ = RQ::BSplineCurveServices::Inquire();
  RQ::BSplineSurfaceServices const* const surfaces_ = RQ::BSplineSurfaceServices::Inquire();
};

} // namespace

TEST(Plane, ExtentBoxAndLimits)
{
  double const M = RQ::Tolerance::ModelSize_;
  // The parameter limits reach slightly past the extent box: the box stops at 10 M, the limits go
  // on by another 100 large same-point tolerances.
  double const reach = 10 * M + 100 * RQ::Tolerance::LargeSamePoint_;
  struct Case
  {
    char const* name;
    Vector3D origin, normal, xAxis;
    IntervalVector3D box;
    IntervalVector2D limits;
  };
  // Each range covers the reach around the plane's origin and around the world origin. In the
  // second case x runs from min(0, 5) - 10 M to max(0, 5) + 10 M, and z from -2 - 10 M to 10 M.
  // The limits are the same spans with the wider reach, measured from the plane's origin.
  Case const cases[] = {
      {"world plane", {0, 0, 0}, {0, 0, 1}, {1, 0, 0},
       IntervalVector3D(Vector3D(-10 * M, -10 * M, 0), Vector3D(10 * M, 10 * M, 0)),
       {-reach, reach, -reach, reach}},
      // Z along -y exactly: flat in y at the origin's y; the box holds the world origin.
      {"shifted, facing -y", {5, 3, -2}, {0, -1, 0}, {1, 0, 0},
       IntervalVector3D(Vector3D(-10 * M, 3, -2 - 10 * M), Vector3D(5 + 10 * M, 3, 10 * M)),
       // u along x minus 5, v along Y = Z x X = (0, 0, 1) minus (-2).
       {-reach - 5, reach, -reach, reach + 2}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto plane = MakePlane(c.origin, c.normal, c.xAxis);
    IntervalVector3D box;
    EXPECT_EQ(plane->Inquire_ExtentBox(box), Error::No_errors);
    for (int k = 0; k < 3; ++k)
    {
      EXPECT_DOUBLE_EQ(box[k].Min(), c.box[k].Min()) << k;
      EXPECT_DOUBLE_EQ(box[k].Max(), c.box[k].Max()) << k;
    }
    IntervalVector2D limits;
    EXPECT_EQ(plane->Inquire_Limits(limits), Error::No_errors);
    EXPECT_NEAR(limits.U().Min(), c.limits.U().Min(), 1e-9);
    EXPECT_NEAR(limits.U().Max(), c.limits.U().Max(), 1e-9);
    EXPECT_NEAR(limits.V().Min(), c.limits.V().Min(), 1e-9);
    EXPECT_NEAR(limits.V().Max(), c.limits.V().Max(), 1e-9);
  }
  // A slanted plane is not flattened in any axis.
  auto slanted = MakePlane(Vector3D(0, 0, 0), Vector3D(0, 0.6, 0.8), Vector3D(1, 0, 0));
  // The normal (0, 0.6, 0.8) lies along no axis, so even its zero x part leaves the box at full
  // size: from -10 M to 10 M, a width of 20 M, in x, y and z.
  IntervalVector3D box;
  slanted->Inquire_ExtentBox(box);
  for (int k = 0; k < 3; ++k)
    EXPECT_DOUBLE_EQ(box[k].Width(), 20 * M);
}

TEST(Plane, CreationAndUnparameterizedForm)
{
  // The axes are made orthonormal and right-handed.
  auto plane = MakePlane(Vector3D(1, 2, 3), Vector3D(0, 0, 2), Vector3D(1, 1, 5));
  // The normal (0, 0, 2) is scaled to unit length. The X hint (1, 1, 5) loses its part along the
  // normal, which leaves (1, 1, 0), and is then scaled to (0.707, 0.707, 0).
  RQ::Frame const& frame = plane->Inquire_Frame();
  ExpectNear(frame.ZAxis(), Vector3D(0, 0, 1), 1e-15);
  ExpectNear(frame.XAxis(), Vector3D(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-15);
  ExpectNear(frame.YAxis(), frame.ZAxis().CrossProduct(frame.XAxis()), 1e-15);
  // Inquire_Limits answers for a fresh plane as well, but no limits are kept on it until some are
  // set.
  EXPECT_FALSE(plane->Inquire_KeptLimits().Valid());
  // A copy is a plane of its own on the same frame.
  Owned<Plane> copy(plane->Copy(false));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), plane.get());
  for (int k = 0; k < 3; ++k)
  {
    // Compared without a tolerance: the copy has to carry the axes over as they are, since making
    // them orthonormal a second time could change the last bits.
    EXPECT_EQ(copy->Inquire_Frame().Origin()[k], frame.Origin()[k]);
    EXPECT_EQ(copy->Inquire_Frame().XAxis()[k], frame.XAxis()[k]);
    EXPECT_EQ(copy->Inquire_Frame().YAxis()[k], frame.YAxis()[k]);
  }
  RQ::UnparameterizedPlane flat;
  EXPECT_EQ(plane->Inquire_UnparmPlane(&flat), Error::No_errors);
  ExpectNear(flat.normal, Vector3D(0, 0, 1), 1e-15);
  // The offset is the normal times the origin: (0, 0, 1) . (1, 2, 3) = 3.
  EXPECT_DOUBLE_EQ(flat.offset, 3.0);

  struct Case
  {
    char const* name;
    RQ::UnparameterizedPlane from;
    // The world axis that X is expected to lean towards, not an input of Create, which gets just
    // the normal and the offset.
    Vector3D xAxis;
  };
  Case const cases[] = {
      {"mostly z", {{0, 0.6, 0.8}, 2.0}, {1, 0, 0}},
      {"mostly x", {{0.8, 0.6, 0}, -1.0}, {0, 0, 1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Plane* made = nullptr;
    ASSERT_EQ(Plane::Create(c.from, &made), Error::No_errors);
    Owned<Plane> owned(made);
    // The origin is the foot of the perpendicular from the world origin, offset times normal: (0,
    // 1.2, 1.6) for the first case and (-0.8, -0.6, 0) for the second.
    ExpectNear(made->Inquire_Frame().Origin(), Vector3D::Combine(c.from.normal, c.from.offset, c.from.normal, 0), 1e-15);
    ExpectNear(made->Inquire_Frame().ZAxis(), c.from.normal, 1e-15);
    // The square root is the length of the reference axis once it is projected into the plane, the
    // largest value the product with a unit vector of the plane can take. Reaching it means X
    // points along that projection. Both reference axes here are perpendicular to their normals,
    // so the value is 1.
    EXPECT_NEAR(made->Inquire_Frame().XAxis().DotProduct(c.xAxis), std::sqrt(1 - std::pow(c.from.normal.DotProduct(c.xAxis), 2)), 1e-15);
    RQ::UnparameterizedPlane back;
    made->Inquire_UnparmPlane(&back);
    EXPECT_NEAR(back.offset, c.from.offset, 1e-15);
  }

  RQTest::RecordingErrorHandler handler;
  // Starts as some non-null address, so that finding null afterwards proves the failed Create
  // wrote the pointer. It must not be dereferenced.
  Plane* bad = reinterpret_cast<Plane*>(&handler);
  // The X hint is parallel to the normal, so nothing is left of it in the plane and no frame can
  // be built.
  EXPECT_EQ(Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(0, 0, 3), &bad),
            Error::Invalid_specification);
  EXPECT_EQ(bad, nullptr);
  EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"Plane::Create:  Invalid frame definition!\n"});
}

TEST(Plane, EvaluationAndClosestPoint)
{
  auto plane = MakePlane(Vector3D(1, 2, 3), Vector3D(0, 0, 1), Vector3D(0, 1, 0));
  // X = (0, 1, 0), Y = Z x X = (-1, 0, 0).
  Vector3D S, Su, Sv, Suu(1, 1, 1), Suv(1, 1, 1), Svv(1, 1, 1);
  // The point is origin + 2 X + 5 Y = (1, 2, 3) + (0, 2, 0) + (-5, 0, 0) = (-4, 4, 3).
  EXPECT_EQ(plane->Evaluate_2ndPartials(Vector2D(2, 5), S, Su, Sv, Suu, Suv, Svv), Error::No_errors);
  ExpectNear(S, Vector3D(-4, 4, 3), 1e-15);
  ExpectNear(Su, Vector3D(0, 1, 0), 1e-15);
  ExpectNear(Sv, Vector3D(-1, 0, 0), 1e-15);
  // The second partials were set to ones above, so a zero sum shows that the call wrote all three.
  EXPECT_EQ(Suu.Magnitude() + Suv.Magnitude() + Svv.Magnitude(), 0.0);

  struct Case
  {
    char const* name;
    bool windowed;
    Interval window;
    bool found, stop;
  };
  // The point tested lies 4 above the plane. A distance below the window's near end is still
  // reported but asks the caller to stop: 4 < 5. A distance equal to the far end no longer counts
  // as found, and stops as well: 4 is not below 4.
  Case const cases[] = {
      {"no window", false, {}, true, false},
      {"inside the window", true, {1, 10}, true, false},
      {"nearer than the near end", true, {5, 10}, true, true},
      {"at the far end", true, {1, 4}, false, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::IsectProjPoint result;
    // Starts as the opposite of the expected answer, so a flag that is left unwritten fails the
    // windowed cases.
    bool stop = !c.stop;
    EXPECT_EQ(plane->Compute_CoordMinimumDistance(Vector3D(-4, 4, 7), c.windowed ? &c.window : nullptr,
                                                  &stop, &result),
              Error::No_errors);
    // Without a window the stop flag is not checked, since it has a meaning just in relation to
    // one.
    if (c.windowed)
    {
      EXPECT_EQ(stop, c.stop);
    }
    ASSERT_EQ(result.Valid(), c.found);
    if (!c.found)
    {
      // A result without a hit is recognised by its distance of -1, which no real distance can
      // take.
      EXPECT_EQ(result.distance, -1.0);
      continue;
    }
    // The first end lies on the plane, with its parameters (u, v) in s; the second end is the
    // given point itself. The parameters are the same (2, 5) as evaluated above.
    EXPECT_EQ(result.end1.entity, plane.get());
    EXPECT_DOUBLE_EQ(result.end1.s[0], 2.0);
    EXPECT_DOUBLE_EQ(result.end1.s[1], 5.0);
    ExpectNear(result.end1.P, Vector3D(-4, 4, 3), 1e-15);
    ExpectNear(result.end2.P, Vector3D(-4, 4, 7), 1e-15);
    EXPECT_DOUBLE_EQ(result.distance, 4.0);
  }
}

TEST(Plane, SurfaceDefaults)
{
  auto plane = MakePlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0));
  RQTest::RecordingErrorHandler handler;
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(plane->Check_Parameterization(nullptr, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  bool pole0 = true, pole1 = true;
  unsigned char dir = 3;
  EXPECT_FALSE(plane->Inquire_Poles(&pole0, &pole1, &dir));
  EXPECT_FALSE(plane->Inquire_Closed(RQ::Surface::iU));
  EXPECT_FALSE(plane->Inquire_Periodic(RQ::Surface::iV, nullptr));
  Vector3D S, Su, Sv, N;
  EXPECT_EQ(plane->Evaluate_Normal(Vector2D(3, 4), S, Su, Sv, N), Error::No_errors);
  ExpectNear(N, Vector3D(0, 0, 1), 1e-15);
  // Set to true beforehand, so the check below shows that Extend clears the flag even though it
  // refuses the request.
  bool clipped = true;
  EXPECT_EQ(plane->Extend(IntervalVector2D(0, 1, 0, 1), false, &clipped), Error::Invalid_entity);
  EXPECT_FALSE(clipped);
  // The refusal by Extend is told by its status alone; a plane does not report it to the error
  // handler.
  EXPECT_TRUE(handler.Messages().empty());
  EXPECT_STREQ(plane->Inquire_Description(), "Plane");
  EXPECT_TRUE(plane->Is_InClassID(RQ::Surface::Static_ClassID()));
  EXPECT_EQ(Plane::Downcast(plane.get()), plane.get());
  // This patch is flat too, but it is of another class: the downcast goes by class and not by
  // shape.
  auto patch = RQTest::TestPatch::Make(RQTest::Shape::Flat, IntervalVector2D(0, 1, 0, 1));
  EXPECT_EQ(Plane::Downcast(patch.get()), nullptr);
  EXPECT_FALSE(patch->Is_InClassID(Plane::Static_ClassID()));
}

TEST(Plane, Transforms)
{
  struct Case
  {
    char const* name;
    RQ::TransformMatrix matrix;
    Vector3D origin, zAxis, xAxis;
  };
  // The plane starts at (1, 0, 0) with Z up and X along x. The scale moves the origin to (2, 0, 0)
  // but leaves the axes at unit length, so a uniform scale shows in the origin alone.
  Case const cases[] = {
      {"translation", RQ::TransformMatrix::Translation(Vector3D(1, 2, 3)), {2, 2, 3}, {0, 0, 1}, {1, 0, 0}},
      {"rotation about z", RQ::TransformMatrix::Rotation(90, Vector3D(0, 0, 1), Vector3D(0, 0, 0)),
       {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
      {"scale 2", RQ::TransformMatrix::Scale(2, Vector3D(0, 0, 0)), {2, 0, 0}, {0, 0, 1}, {1, 0, 0}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto plane = MakePlane(Vector3D(1, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0));
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(plane->Apply_Transform(c.matrix), Error::No_errors);
    ExpectNear(plane->Inquire_Frame().Origin(), c.origin, 1e-14);
    ExpectNear(plane->Inquire_Frame().ZAxis(), c.zAxis, 1e-14);
    ExpectNear(plane->Inquire_Frame().XAxis(), c.xAxis, 1e-14);
    EXPECT_TRUE(handler.Messages().empty());
  }
  // The expected frames stay empty here because the loop compares with the starting frame. The
  // mirror is refused although it maps the plane z = 0 onto itself: the matrix decides, not where
  // the plane would end up.
  Case const refused[] = {
      {"shear", RQ::TransformMatrix::NonUniformScale(2, Vector3D(1, 1, 0), Vector3D(0, 0, 0)), {}, {}, {}},
      {"mirror", RQ::TransformMatrix::Reflection(Vector3D(0, 0, 1), Vector3D(0, 0, 0)), {}, {}, {}},
  };
  for (Case const& c : refused)
  {
    SCOPED_TRACE(c.name);
    auto plane = MakePlane(Vector3D(1, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0));
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(plane->Apply_Transform(c.matrix), Error::Invalid_transform);
    EXPECT_EQ(std::string(Error(Error::Invalid_transform).ToCharString().ConstData()),
              "transformation not valid for this type of Geometry");
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"Plane::Internal_Transform:  Transform must be rigid with uniform scale!\n"});
    // The tolerance is 0: the transform must be judged before the frame is touched, so that a
    // refused plane is exactly what it was.
    ExpectNear(plane->Inquire_Frame().Origin(), Vector3D(1, 0, 0), 0.0);
    ExpectNear(plane->Inquire_Frame().ZAxis(), Vector3D(0, 0, 1), 0.0);
  }
}

namespace
{

// A reader that knows a single kind of record, "Plane". The name given at registration has to
// match the one the writer puts in the file, and the two steps around the reading have nothing to
// do here.
class PlaneFileReader : public RQ::NativeFileReader
{
public:
  explicit PlaneFileReader(RQ::DataStream* stream) : NativeFileReader(stream, "")
  {
    Register_EntityReader("Plane", &Reading::Read_Native);
  }

protected:
  RQ::Error Prepare_Read() override { return RQ::Error::No_errors; }
  RQ::Error Complete_Read() override { return RQ::Error::No_errors; }

private:
  // The using-declaration gives Read_Native public access under this name, so the constructor can
  // take its address whatever its access is in Plane. No object of this struct is made.
  struct Reading : Plane
  {
    using Plane::Read_Native;
  };
};

} // namespace

// The parameter chooses the encoding, true for XML and false for binary. It sets the file name
// here and is passed to both the writer and the stream, which have to agree.
class PlaneRecord : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_planes"};
  std::string Path() const { return folder_.file(GetParam() ? "planes.xml" : "planes.bin"); }
};

TEST_P(PlaneRecord, RoundTripRebuildsY)
{
  auto a = MakePlane(Vector3D(1.5, -2.25, 3), Vector3D(0, 0.6, 0.8), Vector3D(1, 0, 0));
  auto b = MakePlane(Vector3D(0, 0, -7), Vector3D(-1, 0, 0), Vector3D(0, 0, 1));
  RQ::EntityList<RQ::Entity> list;
  // The order matters: the records come back in the order of this list, and the loop below pairs
  // index 0 with a and index 1 with b.
  list.Append(a.get());
  list.Append(b.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), Error::No_errors);

  RQTest::FileStream stream(Path(), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  PlaneFileReader reader(stream.Get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  ASSERT_EQ(read.Size(), 2);
  for (int i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    // The list read holds plain pointers, so each plane is handed to an owner at once.
    Owned<Plane> plane(Plane::Downcast(read[i]));
    ASSERT_NE(plane.get(), nullptr);
    RQ::Frame const& expected = (i == 0 ? a : b)->Inquire_Frame();
    RQ::Frame const& got = plane->Inquire_Frame();
    for (int k = 0; k < 3; ++k)
    {
      // Exact equality is meant for the XML file too: its text has to keep enough digits for
      // values such as 0.6, which has no finite binary form, to come back as the same double.
      EXPECT_EQ(got.Origin()[k], expected.Origin()[k]);
      EXPECT_EQ(got.ZAxis()[k], expected.ZAxis()[k]);
      EXPECT_EQ(got.XAxis()[k], expected.XAxis()[k]);
    }
    // Y gets a tolerance where the stored vectors get none, because it is computed anew from Z and
    // X and may differ in the last bits.
    ExpectNear(got.YAxis(), got.ZAxis().CrossProduct(got.XAxis()), 1e-15);
    ExpectNear(got.YAxis(), expected.YAxis(), 1e-15);
  }
}

// The generator ends the test names in XML or Binary in place of an index; googletest accepts
// letters and digits in such names.
INSTANTIATE_TEST_SUITE_P(Encodings, PlaneRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           return std::string(info.param ? "XML" : "Binary");
                         });

TEST(Plane, DatabaseHoldingOnlyAPlaneHasItsOriginAsPointBox)
{
  // A plain pointer and not an Owned one: the plane goes to the database below, and a second owner
  // would delete it twice.
  Plane* plane = nullptr;
  ASSERT_EQ(Plane::Create(Vector3D(3, -4, 12), Vector3D(0, 0.6, 0.8), Vector3D(1, 0, 0), &plane),
            Error::No_errors);
  RQ::Database* database = new RQ::Database();
  ASSERT_EQ(database->Attach_Entity(plane), Error::No_errors);
  IntervalVector3D box;
  // The plane's own box is 20 model sizes wide and would swamp the database's extent, so a plane
  // on its own counts as the single point of its origin.
  EXPECT_EQ(database->Inquire_ExtentBox(box), Error::No_errors);
  for (int k = 0; k < 3; ++k)
  {
    EXPECT_EQ(box[k].Min(), plane->Inquire_Frame().Origin()[k]) << k;
    EXPECT_EQ(box[k].Max(), plane->Inquire_Frame().Origin()[k]) << k;
  }
  // The database takes the plane with it.
  database->Delete();
}

namespace
{

// A stand-in for the B-spline layer: the "surface" it makes is a record of what the
// plane asked for.
struct PatchRecord
{
  // The starting values differ from what a plane should ask for, so a field that the call does not
  // set cannot pass for a right one.
  int knotsU = 0, knotsV = 0, degreeU = 0, degreeV = 0, coordinates = 0;
  bool rational = true;
  // Indexed by the control point in u, the control point in v, then x, y, z.
  double points[2][2][3] = {};
  // Indexed by direction first, 0 for u and 1 for v, then by the knot within that direction.
  double knots[2][2] = {};
};
// At namespace scope because the lambdas below capture nothing and need a place to write to.
PatchRecord record;

RQ::BSplineSurfaceServices FakeServices()
{
  RQ::BSplineSurfaceServices s;
  s.Create_Bezier = [](RQ::BSplineSurface** out, int ku, int kv, int du, int dv, unsigned char c,
                       bool rational) {
    // Creation wipes the record, so points and knots count only when they are assigned after it,
    // as on a real surface.
    record = PatchRecord();
    record.knotsU = ku, record.knotsV = kv, record.degreeU = du, record.degreeV = dv;
    record.coordinates = c, record.rational = rational;
    *out = reinterpret_cast<RQ::BSplineSurface*>(&record);
    return Error(Error::No_errors);
  };
  // The surface argument is ignored: it is the address of the record itself, passed back by the
  // plane.
  s.Assign_ControlPoint = [](RQ::BSplineSurface*, int i, int j, double const* xyz) {
    for (int k = 0; k < 3; ++k)
      record.points[i][j][k] = xyz[k];
  };
  s.Assign_Knot = [](RQ::BSplineSurface*, int index, short dir, double value) {
    record.knots[dir][index] = value;
  };
  return s;
}

} // namespace

TEST(Plane, BSplinePatch)
{
  // Declared first, so the call that must fail for want of services really finds none, even when
  // an earlier case installed them.
  WithoutBSplineLayer const withoutLayer;
  auto plane = MakePlane(Vector3D(1, 2, 3), Vector3D(0, 0, 1), Vector3D(1, 0, 0));
  IntervalVector2D const box(-1, 4, 2, 5);
  RQ::BSplineSurface* patch = nullptr;
  // Both outputs start at values that the exact patch must replace, with false and 0.
  bool approximate = true;
  double deviation = 1;
  {
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(plane->Create_BSpline(&box, 0, &patch, &approximate, &deviation),
              Error::Missing_callback);
    EXPECT_EQ(patch, nullptr);
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"Plane::Create_BSpline:  B-spline services are not installed!\n"});
  }
  // Static because Install takes a pointer to the table, which therefore has to outlive the call.
  static RQ::BSplineSurfaceServices const services = FakeServices();
  RQ::BSplineSurfaceServices::Install(&services);
  EXPECT_EQ(plane->Create_BSpline(&box, 0, &patch, &approximate, &deviation), Error::No_errors);
  RQ::BSplineSurfaceServices::Install(nullptr);
  EXPECT_EQ(reinterpret_cast<PatchRecord*>(patch), &record);
  EXPECT_FALSE(approximate);
  EXPECT_EQ(deviation, 0.0);
  // Two knots and degree 1 in each direction make a bilinear patch of four corners, which
  // represents a plane exactly; hence no weights and no deviation.
  EXPECT_EQ(record.knotsU, 2);
  EXPECT_EQ(record.knotsV, 2);
  EXPECT_EQ(record.degreeU, 1);
  EXPECT_EQ(record.degreeV, 1);
  EXPECT_EQ(record.coordinates, 3);
  EXPECT_FALSE(record.rational);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
    {
      Vector3D corner;
      // The control points are the plane's points at the box corners, compared exactly. For u =
      // -1, v = 2 that is (1 - 1, 2 + 2, 3) = (0, 4, 3).
      plane->Evaluate(Vector2D(box.U()[i], box.V()[j]), corner);
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(record.points[i][j][k], corner[k]) << i << j << k;
    }
  // The knots are the ends of the box and not 0 and 1, so the patch has the same parameters as the
  // plane.
  EXPECT_EQ(record.knots[0][0], -1.0);
  EXPECT_EQ(record.knots[0][1], 4.0);
  EXPECT_EQ(record.knots[1][0], 2.0);
  EXPECT_EQ(record.knots[1][1], 5.0);
}

namespace
{

// A stand-in B-spline curve: stored control points (x w, y w, z w, w).
struct FakeCurve
{
  std::vector<std::vector<double>> points;
  bool rational = false;
  bool parameterSpace = false;
};
// Goes up with each copy made through the table and down with each one deleted through it; the
// test uses it to find copies left behind.
int fakeCopiesAlive = 0;

RQ::BSplineCurve* AsBSpline(FakeCurve* c)
{
  return reinterpret_cast<RQ::BSplineCurve*>(c);
}
FakeCurve* AsFake(RQ::BSplineCurve const* c)
{
  // Casting const away lets one helper serve both the reading and the writing entries. The pointer
  // must come from AsBSpline: it addresses a FakeCurve and is of no use as a real curve.
  return reinterpret_cast<FakeCurve*>(const_cast<RQ::BSplineCurve*>(c));
}

RQ::BSplineSurfaceServices FakeCurveServices()
{
  RQ::BSplineSurfaceServices s;
  s.Curve_Copy = [](RQ::BSplineCurve const* c) {
    ++fakeCopiesAlive;
    return AsBSpline(new FakeCurve(*AsFake(c)));
  };
  s.Curve_Delete = [](RQ::BSplineCurve* c) {
    --fakeCopiesAlive;
    delete AsFake(c);
  };
  s.Curve_NumControlPoints = [](RQ::BSplineCurve const* c) { return int(AsFake(c)->points.size()); };
  s.Curve_Rational = [](RQ::BSplineCurve const* c) { return AsFake(c)->rational; };
  s.Curve_Inquire_ControlPoint = [](RQ::BSplineCurve const* c, int i, double* xyzw) {
    for (int k = 0; k < 4; ++k)
      xyzw[k] = AsFake(c)->points[i][k];
  };
  s.Curve_Assign_ControlPoint = [](RQ::BSplineCurve* c, int i, double const* xyzw) {
    AsFake(c)->points[i].assign(xyzw, xyzw + 4);
  };
  s.Curve_Make_ParameterSpaceBSpline = [](RQ::BSplineCurve* c) {
    AsFake(c)->parameterSpace = true;
    return Error(Error::No_errors);
  };
  return s;
}

} // namespace

TEST(Plane, ProjectionOfBSplineCurves)
{
  WithoutBSplineLayer const withoutLayer;
  auto plane = MakePlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0));
  FakeCurve input;
  input.rational = true;
  // (1, 2, 3) with weight 2; (1, 1, 1) with a weight too small to divide by.
  input.points = {{2, 4, 6, 2}, {1, 1, 1, 0}};
  RQ::Array<RQ::RawIsectProjCurve> raw;
  // A leftover entry, put in so that the size of 0 below shows that the projection empties the
  // array first, even when it finds nothing.
  raw.Append(RQ::RawIsectProjCurve());

  // Along the plane: nothing, no error, nothing asked of the B-spline layer.
  EXPECT_EQ(plane->VectorProject_BSplineCurve(AsBSpline(&input), Vector3D(1, 1, 1e-10), 0, &raw),
            Error::No_errors);
  EXPECT_EQ(raw.Size(), 0);
  {
    RQTest::RecordingErrorHandler handler;
    EXPECT_EQ(plane->NormalProject_BSplineCurve(AsBSpline(&input), 0, &raw), Error::Missing_callback);
    // The message names VectorProject_BSplineCurve although the normal projection was called: that
    // one works by projecting along the plane's normal through the other method.
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{
                  "Plane::VectorProject_BSplineCurve:  B-spline services are not installed!\n"});
  }

  static RQ::BSplineSurfaceServices const services = FakeCurveServices();
  static RQ::BSplineCurveServices const curveServices = [] {
    RQ::BSplineCurveServices c;
    // The fake curves are no entities, so there is no curve to hand out; the null comes back as
    // such.
    c.AsCurve = [](RQ::BSplineCurve*) -> RQ::Curve* { return nullptr; };
    return c;
  }();
  RQ::BSplineSurfaceServices::Install(&services);
  RQ::BSplineCurveServices::Install(&curveServices);
  // The result is kept and checked after the tables are taken out, so a failing ASSERT_ cannot
  // leave the fakes installed.
  Error const result =
      plane->VectorProject_BSplineCurve(AsBSpline(&input), Vector3D(1, 0, -1), 0, &raw);
  RQ::BSplineSurfaceServices::Install(nullptr);
  RQ::BSplineCurveServices::Install(nullptr);
  ASSERT_EQ(result, Error::No_errors);
  ASSERT_EQ(raw.Size(), 1);
  EXPECT_EQ(raw[0].geometryA, plane.get());
  EXPECT_EQ(raw[0].curveB, nullptr);
  FakeCurve* const pspace = AsFake(raw[0].curveA);
  FakeCurve* const spatial = AsFake(raw[0].curve3D);
  ASSERT_NE(pspace, nullptr);
  ASSERT_NE(spatial, nullptr);
  EXPECT_TRUE(pspace->parameterSpace);
  EXPECT_FALSE(spatial->parameterSpace);
  // (1, 2, 3) + 3 (1, 0, -1) = (4, 2, 0): weighted by 2 in both copies; the other point
  // goes unweighted to (2, 1, 0) and keeps its weight.
  std::vector<std::vector<double>> const expected = {{8, 4, 0, 2}, {2, 1, 0, 0}};
  // Both copies hold the same numbers because this plane has the world frame: u is x, v is y and
  // the height is 0.
  EXPECT_EQ(pspace->points, expected);
  EXPECT_EQ(spatial->points, expected);
  EXPECT_EQ(input.points[0], (std::vector<double>{2, 4, 6, 2})); // the input is untouched
  // The table with Curve_Delete is no longer installed, so the copies are deleted by their real
  // type and the counter is lowered by hand. A count of 0 then means the projection kept no third
  // copy.
  delete pspace;
  delete spatial;
  fakeCopiesAlive -= 2;
  EXPECT_EQ(fakeCopiesAlive, 0);
}

TEST(Plane, IsoparameterLinesRunAlongTheOtherAxisWithItsParameter)
{
  // A tilted frame: X = (0, 1, 0), Z = (1, 0, 0), so Y = Z x X = (0, 0, 1).
  auto plane = MakePlane(Vector3D(5, -1, 2), Vector3D(1, 0, 0), Vector3D(0, 1, 0));
  IntervalVector2D limits;
  ASSERT_EQ(plane->Inquire_Limits(limits), Error::No_errors);
  Interval const part(-2, 3);
  struct Case
  {
    char const* what;
    // Names the parameter that is held; the line runs along the other one.
    unsigned char dir;
    // Null asks for the surface's own limits in the running direction: the v limits when u is
    // held.
    Interval const* range;
    Interval expected;
  };
  Case const cases[] = {
      {"u held, own range", RQ::Surface::iU, &part, part},
      {"u held, the v limits", RQ::Surface::iU, nullptr, limits.V()},
      {"v held, own range", RQ::Surface::iV, &part, part},
      {"v held, the u limits", RQ::Surface::iV, nullptr, limits.U()},
  };
  for (Case const& c : cases)
  {
    RQ::Curve* curve = nullptr;
    double deviation = -1;
    ASSERT_EQ(plane->Internal_Create_CurveFromIsoparameter(1.5, c.dir, c.range, 0.25, &curve, &deviation),
              Error::No_errors)
        << c.what;
    Owned<RQ::Curve> owned(curve);
    RQ::Line const* line = RQ::Line::Downcast(curve);
    ASSERT_NE(line, nullptr) << c.what;
    EXPECT_EQ(deviation, 0.0) << c.what;
    Interval range;
    line->Inquire_Limits(range);
    EXPECT_EQ(range, c.expected) << c.what;
    // The line's parameter is the other surface parameter, the held one stays 1.5.
    for (double t : {c.expected.Min(), 0.0, 0.5 * c.expected.Max()})
    {
      // With u held at 1.5 both points are (5, 0.5, 2 + t); with v held they are (5, -1 + t, 3.5).
      Vector3D onLine, onPlane;
      line->Evaluate(t, onLine);
      plane->Evaluate(c.dir == RQ::Surface::iU ? Vector2D(1.5, t) : Vector2D(t, 1.5), onPlane);
      // The tolerance grows with t, since the limits lie about ten model sizes out, where rounding
      // alone exceeds a fixed 1e-12.
      ExpectNear(onLine, onPlane, 1e-12 * (1 + std::fabs(t)));
    }
  }
  // The surface's average lengths measured on these lines are the box's widths.
  IntervalVector2D const box(0, 3, -1, 1);
  // On a plane the lengths are the parameter widths: 3 - 0 in u and 1 - (-1) in v.
  double lengthU = 0, lengthV = 0;
  ASSERT_EQ(plane->Compute_AverageLength(&box, 1e-6, &lengthU, &lengthV), Error::No_errors);
  EXPECT_DOUBLE_EQ(lengthU, 3.0);
  EXPECT_DOUBLE_EQ(lengthV, 2.0);
}

TEST(Plane, ExplicitCopyOfAnInstanceIsABSplineSurfaceOnlyUnderANonSimilarity)
{
  // The real services are needed here, because the non-uniform case has to build an actual
  // B-spline surface.
  RQ::BSplineServices::Install();
  Vector3D const origin(0.0, 0.0, 0.0);
  struct Case
  {
    char const* what;
    RQ::TransformMatrix placement;
    bool plane;
    double parameterScale; // a plane's parameters are lengths and scale with it
  };
  // A plane accepts a rigid motion with a uniform scale, so the first copy stays a plane. The
  // second matrix would be refused by it, so the copy becomes a patch, whose parameters do not
  // change under the transform: its factor is 1.
  Case const cases[] = {
      {"rotation with a uniform scale",
       RQ::TransformMatrix::Rotation(40.0, Vector3D(0.0, 0.6, 0.8), origin)
           .Concatenate(RQ::TransformMatrix::Scale(3.0, origin)),
       true, 3.0},
      {"non-uniform scale", RQ::TransformMatrix::NonUniformScale(2.0, Vector3D(1.0, 1.0, 0.0), origin), false,
       1.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::Instance* instance = nullptr;
    ASSERT_EQ(RQ::Instance::Create(&instance), Error::No_errors);
    // A plain pointer, because the instance takes the plane over on attaching and deletes it in
    // the end.
    Plane* member = nullptr;
    ASSERT_EQ(Plane::Create(Vector3D(1, 2, 3), Vector3D(0, 0.6, 0.8), Vector3D(1, 0, 0), &member),
              Error::No_errors);
    ASSERT_EQ(instance->Attach_Entity(member), Error::No_errors);
    // The placement stays with the instance and the member keeps its own coordinates; the loop
    // below relies on this when it moves the member's points by the matrix itself.
    ASSERT_EQ(instance->Apply_Transform(c.placement), Error::No_errors);

    RQ::EntityList<RQ::Entity> explicitEntities;
    EXPECT_EQ(instance->Create_ExplicitEntities(false, explicitEntities), Error::No_errors);
    ASSERT_EQ(explicitEntities.Size(), 1);
    RQ::Surface const* copy = RQ::Surface::Downcast(explicitEntities[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, static_cast<RQ::Surface const*>(member));
    EXPECT_EQ(Plane::Downcast(copy) != nullptr, c.plane);
    EXPECT_EQ(RQ::BSplineSurface::Downcast(copy) != nullptr, !c.plane);
    // Either way the copy is the member moved by the placement; the exact patch runs by
    // the plane's own parameters.
    for (Vector2D const uv : {Vector2D(0, 0), Vector2D(2.5, -1), Vector2D(-4, 7)})
    {
      Vector3D P, Q;
      ASSERT_EQ(member->Evaluate(uv, P), Error::No_errors);
      c.placement.Transform_Point3D(P);
      // In the scaled case (2.5, -1) on the member corresponds to (7.5, -3) on the copy, whose
      // axes are still unit vectors.
      ASSERT_EQ(copy->Evaluate(Vector2D(c.parameterScale * uv.U(), c.parameterScale * uv.V()), Q), Error::No_errors);
      ExpectNear(Q, P, 1e-9 * (1 + P.Magnitude()));
    }
    // The explicit copies belong to the caller and not to the instance, so they are deleted
    // separately.
    for (int i = 0; i < explicitEntities.Size(); ++i)
      explicitEntities[i]->Delete();
    EXPECT_EQ(instance->Delete(), Error::No_errors);
  }
}
