// Point: creation and class identity, its extent box and integrity, its nearest-point
// query with and without a window, copying, and the minimum-distance pairing of
// geometries through Geometry::Compute_MinimumDistance.
#include "rq/curves/Point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/curves/KindFileReader.h"
#include "rq_lite/curves/TestCurves.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Point;
using RQ::Vector3D;
using RQTest::Owned;

// Follows a Point through its life: creation, queries, change, copy, distances to other geometry,
// and a trip through a file. MakePoint hands each test an owned point that leaves through Delete.
// The distance tests share one convention: the geometry that is called fills end1 of the record
// and its partner end2, whichever of them does the computing, and an optional window decides
// whether a result is kept and whether the search may stop. The file tests write points, read them
// back with a PointFileReader, and then feed it a damaged record.
Owned<Point> MakePoint(Vector3D const& p)
{
  Point* point = nullptr;
  // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
  // returns one. If creation left the pointer null, the result would be an empty owner, whose
  // deleter is not run.
  EXPECT_EQ(Point::Create(p, &point), RQ::Error::No_errors);
  return Owned<Point>(point);
}

TEST(Point, CreationIdentityAndTheZeroWidthBox)
{
  auto point = MakePoint(Vector3D(1.0, -2.0, 3.5));
  EXPECT_STREQ(point->Inquire_Description(), "Point");
  EXPECT_STREQ(Point::Static_ClassID().Inquire_Description(), "Point");
  EXPECT_TRUE(Point::Static_ClassID().Inquire_ParentClassID() == RQ::Geometry::Static_ClassID());
  // The pointer goes through the Object base, so the downcast has to rely on the class identity
  // found at run time, not on the static type.
  EXPECT_EQ(RQ::Geometry::Downcast(static_cast<RQ::Object*>(point.get())), point.get());
  EXPECT_EQ(point->Inquire_ParameterDimension(), 0);
  EXPECT_EQ(point->Inquire_Point()[1], -2.0);

  RQ::IntervalVector3D box;
  ASSERT_EQ(point->Inquire_ExtentBox(box), RQ::Error::No_errors);
  double const expected[3] = {1.0, -2.0, 3.5};
  for (int axis = 0; axis < 3; ++axis)
  {
    // The box is exactly the coordinate, with no margin added, so the comparisons need no
    // tolerance.
    EXPECT_EQ(box[axis].Min(), expected[axis]);
    EXPECT_EQ(box[axis].Max(), expected[axis]);
    EXPECT_EQ(box[axis].Width(), 0.0);
  }

  RQ::Array<RQ::EntityError> errors;
  // Two stale entries show that the check empties the list it is given; the null list further down
  // shows that a caller may go without one.
  errors.Resize(2);
  EXPECT_EQ(point->Check_Integrity(0, &errors), RQ::Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_EQ(point->Check_Integrity(0, nullptr), RQ::Error::No_errors);

  EXPECT_EQ(point->Assign_Point(Vector3D(4.0, 5.0, 6.0)), RQ::Error::No_errors);
  EXPECT_EQ(point->Inquire_Point()[2], 6.0);
  // The copy is taken after the assignment, so it must carry 4, 5, 6, and it is an entity of its
  // own that needs its own owner.
  Owned<Point> copy(point->Copy(false));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), point.get());
  EXPECT_EQ(copy->Inquire_Point()[0], 4.0);
}

TEST(Point, TransformMovesTheCoordinateAsAPoint)
{
  auto point = MakePoint(Vector3D(1.0, 2.0, 3.0));
  RQ::TransformMatrix const move = RQ::TransformMatrix::Translation(Vector3D(10.0, 0.0, -1.0))
                                       .Concatenate(RQ::TransformMatrix::Scale(2.0, Vector3D(0.0, 0.0, 0.0)));
  ASSERT_EQ(point->Apply_Transform(move), RQ::Error::No_errors);
  // The expected value comes from the same matrix, so the test does not depend on the order in
  // which Concatenate applies its two parts. Transform_Point3D includes the translation, which a
  // direction would not receive.
  Vector3D expected(1.0, 2.0, 3.0);
  move.Transform_Point3D(expected);
  for (int k = 0; k < 3; ++k)
    EXPECT_DOUBLE_EQ(point->Inquire_Point()[k], expected[k]) << k;
  // Guards against both sides doing nothing: x becomes 12 when the scale comes first and 22 when
  // the translation does, but in neither case stays 1.
  EXPECT_NE(point->Inquire_Point()[0], 1.0);
}

TEST(Point, NearestPointQueryAndItsWindow)
{
  auto point = MakePoint(Vector3D(0.0, 0.0, 0.0));
  Vector3D const q(3.0, 4.0, 0.0);
  struct Case
  {
    char const* what;
    // The lower end is the distance that is near enough to stop, the upper end the limit a result
    // must stay below. The distance here is 5, from the 3-4-5 triangle: [1, 10] keeps it and goes
    // on, [6, 10] keeps it and stops as 5 < 6, and [0, 5] drops it because equality is not enough.
    Interval window;
    bool kept;
    bool stop;
  };
  Case const cases[] = {
      {"inside the window", Interval(1.0, 10.0), true, false},
      {"upper end equal to the distance", Interval(0.0, 5.0), false, true},
      {"upper end below the distance", Interval(0.0, 4.0), false, true},
      {"nearer than near-enough", Interval(6.0, 10.0), true, true},
  };
  for (Case const& c : cases)
  {
    IsectProjPoint result;
    // Starts as the opposite of the expected answer, so a flag that is not written fails.
    bool stop = !c.stop;
    ASSERT_EQ(point->Compute_CoordMinimumDistance(q, &c.window, &stop, &result), RQ::Error::No_errors) << c.what;
    EXPECT_EQ(stop, c.stop) << c.what;
    EXPECT_EQ(result.Valid(), c.kept) << c.what;
    if (c.kept)
    {
      EXPECT_EQ(result.end1.entity, point.get()) << c.what;
      EXPECT_EQ(result.distance, 5.0) << c.what;
      // The second end carries the query point itself, here its y of 4.
      EXPECT_EQ(result.end2.P[1], 4.0) << c.what;
    }
    else
    {
      // A dropped result is recognised by a distance of -1 and an unset second point, while the
      // call itself still succeeds.
      EXPECT_EQ(result.distance, -1.0) << c.what;
      EXPECT_FALSE(result.end2.ValidP()) << c.what;
    }
  }

  // Without a window the flag is not written; the record is not reset first.
  IsectProjPoint result;
  // A marker in a slot that a point has no use for. It survives the call, so a caller that reuses
  // a record for this query has to clear it first.
  result.end1.s[0] = 0.75;
  bool stop = true;
  ASSERT_EQ(point->Compute_CoordMinimumDistance(q, nullptr, &stop, &result), RQ::Error::No_errors);
  EXPECT_TRUE(stop);
  EXPECT_EQ(result.distance, 5.0);
  EXPECT_EQ(result.end1.s[0], 0.75);
}

TEST(Point, MinimumDistanceBetweenTwoPointsCarriesBothPoints)
{
  auto a = MakePoint(Vector3D(1.0, 1.0, 1.0));
  auto b = MakePoint(Vector3D(2.0, 3.0, 3.0));
  IsectProjPoint result;
  result.end2.s[0] = 4.0; // reset by the query
  ASSERT_EQ(a->Compute_MinimumDistance(b.get(), nullptr, nullptr, &result), RQ::Error::No_errors);
  EXPECT_EQ(result.end1.entity, a.get());
  EXPECT_EQ(result.end2.entity, b.get());
  // The differences are 1, 2 and 2, and the root of 1 + 4 + 4 is 3.
  EXPECT_EQ(result.distance, 3.0);
  EXPECT_EQ(result.end1.P[1], 1.0);
  EXPECT_EQ(result.end2.P[1], 3.0);
  // The 4.0 planted before the call is gone: a point has no parameters, so its end must not claim
  // any.
  EXPECT_FALSE(result.end2.ValidSDimension());

  // The upper end equals the distance, so the result is dropped here too. The record still holds
  // the answer of the first query, which must be cleared and not left to look like a new one.
  Interval const window(0.0, 3.0);
  bool stop = false;
  ASSERT_EQ(a->Compute_MinimumDistance(b.get(), &window, &stop, &result), RQ::Error::No_errors);
  EXPECT_TRUE(stop);
  EXPECT_FALSE(result.Valid());
  EXPECT_EQ(result.end2.entity, nullptr);
}

TEST(Point, MinimumDistanceBetweenAPointAndACurveIsAnsweredByTheCurve)
{
  auto circle = RQTest::TestArcCurve::Make(RQTest::ArcShape());
  auto point = MakePoint(Vector3D(0.0, 3.0, 0.0));
  IsectProjPoint fromPoint, fromCurve;
  ASSERT_EQ(point->Compute_MinimumDistance(circle.get(), nullptr, nullptr, &fromPoint), RQ::Error::No_errors);
  EXPECT_EQ(fromPoint.end1.entity, point.get());
  EXPECT_EQ(fromPoint.end2.entity, circle.get());
  // acos(0) is pi/2, the parameter at which the circle comes nearest to a point on the y axis;
  // there the distance is 3 - 1 = 2.
  EXPECT_NEAR(fromPoint.end2.s[0], std::acos(0.0), 1e-12);
  EXPECT_NEAR(fromPoint.distance, 2.0, 1e-12);

  // The same pair asked from the other side: parameter and distance agree, but the curve is now
  // the caller, so its parameter moves from end2 to end1.
  ASSERT_EQ(circle->Compute_MinimumDistance(point.get(), nullptr, nullptr, &fromCurve), RQ::Error::No_errors);
  EXPECT_EQ(fromCurve.end1.entity, circle.get());
  EXPECT_EQ(fromCurve.end2.entity, point.get());
  EXPECT_NEAR(fromCurve.end1.s[0], std::acos(0.0), 1e-12);
  EXPECT_NEAR(fromCurve.distance, 2.0, 1e-12);
}

TEST(Point, MinimumDistanceWithASurfaceIsAnsweredByTheSurfaceWithEndsOnTheCaller)
{
  auto sheet = RQTest::TestSheet::Make();
  auto point = MakePoint(Vector3D(4.0, 0.5, 2.0));
  RQTest::ArcShape shape;
  shape.lift = 1.0; // z = sin(t / 2): lowest (0) at the start of the circle
  auto circle = RQTest::TestArcCurve::Make(shape);

  IsectProjPoint result;
  ASSERT_EQ(point->Compute_MinimumDistance(sheet.get(), nullptr, nullptr, &result), RQ::Error::No_errors);
  EXPECT_EQ(result.end1.entity, point.get());
  EXPECT_EQ(result.end2.entity, sheet.get());
  // The sheet's second parameter follows y, and the point stands 2 above the sheet, which gives
  // the distance.
  EXPECT_EQ(result.end2.s[1], 0.5);
  EXPECT_EQ(result.distance, 2.0);

  ASSERT_EQ(circle->Compute_MinimumDistance(sheet.get(), nullptr, nullptr, &result), RQ::Error::No_errors);
  EXPECT_EQ(result.end1.entity, circle.get());
  // The lifted circle touches the sheet only at its start, so the parameter is exactly 0, while
  // the distance is allowed rounding.
  EXPECT_EQ(result.end1.s[0], 0.0);
  EXPECT_EQ(result.end2.entity, sheet.get());
  EXPECT_NEAR(result.distance, 0.0, 1e-15);

  // The record is used for the third time without being cleared, so ends left over from the circle
  // query would show here.
  ASSERT_EQ(sheet->Compute_MinimumDistance(point.get(), nullptr, nullptr, &result), RQ::Error::No_errors);
  EXPECT_EQ(result.end1.entity, sheet.get());
  EXPECT_EQ(result.end2.entity, point.get());
}

TEST(Point, MinimumDistanceRefusesKindsThatNoGeometryAnswersFor)
{
  auto point = MakePoint(Vector3D(0.0, 0.0, 0.0));
  auto circle = RQTest::TestArcCurve::Make(RQTest::ArcShape());
  auto odd = RQTest::TestOddGeometry::Make();
  RQTest::RecordingErrorHandler handler;
  IsectProjPoint result;
  EXPECT_EQ(point->Compute_MinimumDistance(odd.get(), nullptr, nullptr, &result), RQ::Error::Invalid_entity);
  // The kind is refused from either side, and both messages name the odd geometry, not the point,
  // although here it is the caller.
  EXPECT_EQ(odd->Compute_MinimumDistance(point.get(), nullptr, nullptr, &result), RQ::Error::Invalid_entity);
  EXPECT_EQ(circle->Compute_MinimumDistance(odd.get(), nullptr, nullptr, &result), RQ::Error::Invalid_entity);
  auto const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "Geometry::Compute_MinimumDistance:  Unsupported entity class Test Odd Geometry\n");
  EXPECT_EQ(errors[1], "Geometry::Compute_MinimumDistance:  Unsupported entity class Test Odd Geometry\n");
  // With a curve as the caller the refusal comes from the curve's own step, so the message has
  // another prefix than the two before.
  EXPECT_EQ(errors[2],
            "Curve::Internal_Compute_MinimumDistance:  Unsupported entity class Test Odd Geometry\n");
}

// A reader of files of Point records.
using PointFileReader = RQTest::KindFileReader<Point>;

// Runs each test once per encoding; the parameter is true for XML and false for binary.
class PointRecord : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_points"};
  // The flag that picks the file name is also handed to the writer and the stream, so name and
  // content always agree.
  std::string Path() const { return folder_.file(GetParam() ? "points.xml" : "points.bin"); }
};

TEST_P(PointRecord, WrittenPointsReadBackAtTheirCoordinates)
{
  // Extreme values for the text form: 1e-300 would come back as 0 from a fixed number of decimals,
  // and the comparison below is exact.
  auto a = MakePoint(Vector3D(1.5, -2.25, 1e-300));
  auto b = MakePoint(Vector3D(-0.0, 7.0, -3.125e12));
  RQ::EntityList<RQ::Entity> list;
  list.Append(a.get());
  list.Append(b.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), RQ::Error::No_errors);
  // Only the XML form is searched, as only there must the class name be found as text.
  if (GetParam())
  {
    std::ifstream in(Path());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Point"), std::string::npos);
  }

  RQTest::FileStream stream(Path(), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  PointFileReader reader(stream.Get(), "Point");
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), RQ::Error::No_errors);
  ASSERT_EQ(read.Size(), 2);
  for (int i = 0; i < 2; ++i)
  {
    // Takes over the entity that was read, so it is deleted at the end of each pass; the check
    // after it stops the test before a null pointer is used.
    Owned<Point> point(Point::Downcast(read[i]));
    ASSERT_NE(point.get(), nullptr);
    // The points must come back in the order in which they were appended, a and then b.
    Vector3D const& expected = (i == 0 ? a : b)->Inquire_Point();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(point->Inquire_Point()[k], expected[k]) << i << " " << k;
  }
}

TEST(PointRecordXML, ARecordWithoutItsCoordinateFailsTheReadAndMakesNoPoint)
{
  varntest::ScratchFolder folder{"rq_points"};
  std::string const path = folder.file("broken.xml");
  RQTest::Write_CraftedFile(path, true, [](RQ::DataStream& stream) {
    stream.WriteObjectHeader("Point", 1);
    // The header announces a Point, but a string stands where its coordinate belongs, so the read
    // fails inside the record and not at its header.
    stream.WriteCString("not a coordinate");
    stream.WriteObjectFooter();
  });
  RQTest::RecordingErrorHandler handler;
  RQTest::FileStream stream(path, true, false);
  ASSERT_NE(stream.Get(), nullptr);
  PointFileReader reader(stream.Get(), "Point");
  RQ::EntityList<RQ::Entity> read;
  EXPECT_EQ(reader.ReadDataStream(&read), RQ::Error::Parsing_error);
  EXPECT_EQ(read.Size(), 0);
  // The number 1 from the record's header must lead to no entity, so no half-read point can be
  // reached by later references.
  EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Encodings, PointRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           // Names the runs, so that a failure shows XML or Binary instead of an
                           // index.
                           return std::string(info.param ? "XML" : "Binary");
                         });

} // namespace
