// The B-spline curve entity: sizing by the factories, class identity, the four records
// in XML and binary files and the records a reader refuses, copies and transforms, the
// changes of coordinate layout, the discontinuity list, the closed and periodic flags and
// the integrity check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../object/NativeFileTools.h"
#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveTestTools.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "src/tools/ScratchFolder.h"

using namespace RQ;
using RQTest::NewCircle;
using RQTest::NewCurve;
using RQTest::RecordingErrorHandler;
using varntest::ScratchFolder;

namespace
{

// The control points as stored, all values in order.
std::vector<double> StoredPoints(BSplineCurve const* curve)
{
  // The array is read raw, so the values of a rational curve come out as x*w, y*w, z*w, w. The
  // length is points times coordinates, weight included: a curve with 5 points of 3 values gives
  // 15.
  BSpline const& s = curve->bsplineData;
  return std::vector<double>(s.controlPoints.Data(),
                             s.controlPoints.Data() + s.numControlPoints[0] * s.numCoordinates);
}

std::vector<double> Knots(BSplineCurve const* curve)
{
  // Index 0 is the one parameter direction a curve uses. A curve in Bezier form gives its
  // breakpoints here, each stored once, not a full knot vector.
  BSpline const& s = curve->bsplineData;
  return std::vector<double>(s.knots[0].Data(), s.knots[0].Data() + s.numKnots[0]);
}

// A clamped cubic through five control points with one interior knot, three values each.
BSplineCurve* NewCubic()
{
  // The counts must agree: 5 points + degree 3 + 1 = 9 knots. Every point has z = 5, which the
  // parameter-space and layout tests rely on, and the end points differ, so the curve is open.
  return NewCurve(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, {0, 0, 5, 1, 2, 5, 2, -1, 5, 3, 1, 5, 4, 0, 5}, 3, false, false);
}

// Reads files that hold nothing but curve records. The two hooks have nothing to set up or finish,
// so the result of a read comes from the base class and the curve readers alone.
class CurveFileReader : public NativeFileReader
{
public:
  explicit CurveFileReader(DataStream* stream) : NativeFileReader(stream, "")
  {
    // Two tokens share each read function: the function is chosen by whether the curve is in
    // parameter space, and Bezier or standard form has to be recovered inside it. The round trip
    // test checks that both flags come back.
    Register_EntityReader(BSplineCurve::NativeToken, &BSplineCurve::Read_Native);
    Register_EntityReader(BSplineCurve::NativeToken_Bezier, &BSplineCurve::Read_Native);
    Register_EntityReader(BSplineCurve::NativeToken_PSpace, &BSplineCurve::Read_Native_ParameterSpace);
    Register_EntityReader(BSplineCurve::NativeToken_PSpaceBezier, &BSplineCurve::Read_Native_ParameterSpace);
  }

protected:
  Error Prepare_Read() override { return Error::No_errors; }
  Error Complete_Read() override { return Error::No_errors; }
};

// Parameter-space curves are minor entities, which files, copies and transforms take only
// as the support of the curves on surfaces; the tests hand them in through this major
// curve, which holds a copy of the curve and writes its record.
class MajorCurve : public BSplineCurve
{
public:
  // The base is built with the same flag as the source, then the assignment brings over the
  // B-spline data. The source stays untouched and can be deleted while this object lives on.
  explicit MajorCurve(BSplineCurve const* curve) : BSplineCurve(curve->parameterSpace)
  {
    BSplineCurve::operator=(*curve);
  }
  // The base class answers false for a parameter-space curve, so without this override such a
  // curve would not be taken as an entity of its own.
  bool Is_Major() const override { return true; }
};

// Writes the curve to a file of the encoding and reads it back: the reader's result and
// the entities read.
Error RoundTrip(ScratchFolder const& folder, BSplineCurve const* curve, bool ascii, EntityList<Entity>* read,
                std::string* recordName = nullptr)
{
  // One file name per encoding, so a later call with the same folder and encoding writes over the
  // earlier file.
  std::string const path = folder.file(ascii ? "curve.xml" : "curve.bin");
  MajorCurve* const carrier = new MajorCurve(curve);
  EntityList<Entity> const list(carrier);
  // The checks in this helper are EXPECT, not ASSERT: the fatal macros leave with a plain return,
  // which does not compile in a function that returns a value.
  EXPECT_EQ(NativeFileWriter::Write(path.c_str(), &list, ascii), Error::No_errors);
  carrier->Delete();
  // Entering the record moves the stream forward, so the name is read through a stream of its own
  // and the reader below starts again from the beginning of the file.
  if (recordName)
  {
    RQTest::FileStream in(path, ascii, false);
    EXPECT_EQ(RQTest::Enter_FirstRecord(in.Get(), recordName), Error::No_errors);
  }
  RQTest::FileStream in(path, ascii, false);
  CurveFileReader reader(in.Get());
  Error const error = reader.ReadDataStream(read);
  // A minor curve read is not listed: it is the file's only entity.
  if (error == Error::No_errors && read->Size() == 0 && reader.UID_Inquire_Entity(1))
    read->Append(reader.UID_Inquire_Entity(1));
  // Whatever was read is left in the list and belongs to the caller, who deletes it.
  return error;
}

} // namespace

// Checks the sizes the factory derives. Standard form takes n + degree + 1 knots, so 4 points of
// degree 3 give 8. Bezier form stores (n - 1) / degree + 1 breakpoints, so 7 points of degree 3
// give 3.
TEST(BSplineCurve, CreateSizesTheCurveForItsForm)
{
  struct Case
  {
    int n, degree;
    bool bezier, rational, parameterSpace;
    // Zero lets the factory choose: 3 values in space or 2 in parameter space, plus 1 for the
    // weight of a rational curve. Another value is taken as the count itself, as in the row with
    // 1.
    unsigned char numCoordinates;
    int knots, coordinates;
    char const* description;
  };
  // The last row shows that degree 0 can be created in standard form, with 4 + 0 + 1 = 5 knots.
  // The Bezier form of that degree is refused, and so is a record of that degree on reading.
  Case const cases[] = {
    {4, 3, false, false, false, 0, 8, 3, "B-spline Curve"},
    {4, 3, true, false, false, 0, 2, 3, "Bezier Curve"},
    {4, 3, false, true, false, 0, 8, 4, "B-spline Curve"},
    {4, 3, false, false, true, 0, 8, 2, "Parameter Space B-spline Curve"},
    {4, 3, false, true, true, 0, 8, 3, "Parameter Space B-spline Curve"},
    {7, 3, true, false, true, 0, 3, 2, "Parameter Space Bezier Curve"},
    {4, 3, false, false, false, 1, 8, 1, "B-spline Curve"},
    {4, 0, false, false, false, 0, 5, 3, "B-spline Curve"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::string(c.description) + " n " + std::to_string(c.n) + " coordinates " +
                 std::to_string(c.coordinates));
    BSplineCurve* curve = nullptr;
    ASSERT_EQ(BSplineCurve::Create(&curve, c.n, c.degree, c.bezier, c.rational, c.parameterSpace, c.numCoordinates),
              Error::No_errors);
    ASSERT_NE(curve, nullptr);
    BSpline const& s = curve->bsplineData;
    EXPECT_EQ(s.numControlPoints[0], c.n);
    EXPECT_EQ(s.numKnots[0], c.knots);
    EXPECT_EQ(s.degree[0], c.degree);
    EXPECT_EQ(s.numCoordinates, c.coordinates);
    EXPECT_EQ(s.rational, c.rational);
    EXPECT_EQ(s.bezierForm, c.bezier);
    // The embedded B-spline points back at the curve that holds it. Creation, copying, assignment
    // and reading must each set this pointer to the new curve, and Check_Integrity fails without
    // it.
    EXPECT_EQ(s.owner, curve);
    EXPECT_EQ(curve->parameterSpace, c.parameterSpace);
    EXPECT_EQ(curve->Is_Major(), !c.parameterSpace);
    EXPECT_STREQ(curve->Inquire_Description(), c.description);
    curve->Delete();
  }

  // Breakpoints count pieces + 1.
  BSplineCurve* bezier = nullptr;
  // The arguments are 3 breakpoints and degree 2. Neighbouring pieces share their joint point, so
  // two quadratic pieces need 2 * 2 + 1 = 5 control points.
  ASSERT_EQ(BSplineCurve::Create_Bezier(&bezier, 3, 2, 0, false, false), Error::No_errors);
  EXPECT_EQ(bezier->bsplineData.numControlPoints[0], 5);
  EXPECT_EQ(bezier->bsplineData.numKnots[0], 3);
  EXPECT_TRUE(bezier->bsplineData.bezierForm);
  bezier->Delete();

  BSplineCurve* empty = nullptr;
  // This overload takes only the parameter-space flag and makes a curve without control points, to
  // be filled later, for instance by assignment.
  ASSERT_EQ(BSplineCurve::Create(true, &empty), Error::No_errors);
  EXPECT_EQ(empty->bsplineData.numControlPoints[0], 0);
  EXPECT_TRUE(empty->parameterSpace);
  empty->Delete();
}

TEST(BSplineCurve, CreateRefusesBadSizesAndLeavesNoCurve)
{
  RecordingErrorHandler errors;
  // A real curve to point at before each call. As the pointer starts out non-null, finding it null
  // afterwards proves that a failing factory clears it.
  BSplineCurve* placeholder = nullptr;
  BSplineCurve::Create(false, &placeholder);
  BSplineCurve* curve = placeholder;
  // Only the Bezier flag makes this fail, since the breakpoint count (n - 1) / degree has no value
  // for degree 0.
  EXPECT_EQ(BSplineCurve::Create(&curve, 3, 0, true, false, false, 0), Error::Invalid_specification);
  EXPECT_EQ(curve, nullptr);
  // Comparing the whole list also proves that exactly one error was reported. The later check
  // looks only at the last entry, because the list keeps growing.
  EXPECT_EQ(errors.Texts("error"), (std::vector<std::string>{"BSplineCurve::Create:  Invalid degree (0)!\n"}));
  // More values per point than evaluation combines.
  curve = placeholder;
  EXPECT_EQ(BSplineCurve::Create(&curve, 4, 3, false, false, false, 5), Error::Invalid_specification);
  EXPECT_EQ(curve, nullptr);
  EXPECT_EQ(errors.Texts("error").back(), "BSplineCurve::Create:  Invalid number of coordinates (5)!\n");
  // A negative count cannot be sized.
  curve = placeholder;
  EXPECT_EQ(BSplineCurve::Create(&curve, -4, 3, false, false, false, 0), Error::Insufficient_memory);
  EXPECT_EQ(curve, nullptr);
  // The failing calls only overwrote the second pointer, so this curve still exists and has to be
  // deleted here.
  placeholder->Delete();
}

TEST(BSplineCurve, ClassIdentityPlacesTheCurveBelowCurve)
{
  ClassID const& id = BSplineCurve::Static_ClassID();
  EXPECT_STREQ(id.Inquire_Description(), "BSplineCurve");
  EXPECT_EQ(id.Inquire_ParentClassID(), Curve::Static_ClassID());
  BSplineCurve* curve = NewCubic();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->Inquire_ClassID(), id);
  EXPECT_TRUE(curve->Is_InClassID(id));
  EXPECT_TRUE(curve->Is_InClassID(Curve::Static_ClassID()));
  EXPECT_TRUE(curve->Is_InClassID(Entity::Static_ClassID()));
  // A class with the same parent. It shows that the test follows the curve's own line of ancestors
  // and does not accept just any child of Curve.
  static ClassID const sibling("SiblingCurve", Curve::Static_ClassID());
  EXPECT_FALSE(curve->Is_InClassID(sibling));
  Object* object = curve;
  EXPECT_EQ(BSplineCurve::Downcast(object), curve);
  // A null pointer is a valid input and gives null back. The cast is needed to pick the argument
  // type.
  EXPECT_EQ(BSplineCurve::Downcast(static_cast<Object*>(nullptr)), nullptr);
  EXPECT_EQ(Curve::Downcast(object), curve);
  curve->Delete();
}

TEST(BSplineCurve, RecordsOfTheFourFormsRoundTripInBothEncodings)
{
  ScratchFolder folder("bspline_curve");
  struct Case
  {
    bool parameterSpace, bezier;
    char const* record;
  };
  Case const cases[] = {
    {false, false, "BSplineCurve"},
    {false, true, "BezierCurve"},
    {true, false, "PSpaceBSplineCurve"},
    {true, true, "PSpaceBezierCurve"},
  };
  for (bool const ascii : {true, false})
    for (Case const& c : cases)
    {
      SCOPED_TRACE(std::string(ascii ? "XML " : "binary ") + c.record);
      // Values per point with the weight counted in, since all four curves are rational: x, y, w
      // or x, y, z, w.
      int const nc = c.parameterSpace ? 3 : 4;
      std::vector<double> points;
      for (int i = 0; i < 7; ++i)
      {
        // Each weight differs, and the coordinates are stored multiplied by it. For i = 2 the
        // weight is 1.25 and the stored point is 2.5, 2.5, 0.625, 1.25. All these values are exact
        // binary fractions, so the test can compare with == after the trip through the file.
        double const w = 1.0 + 0.125 * i;
        points.insert(points.end(), {w * i, w * (i % 3)});
        if (!c.parameterSpace)
          points.push_back(w * 0.5);
        points.push_back(w);
      }
      // Seven points of degree 3 make two Bezier pieces, hence 3 breakpoints, or need 7 + 3 + 1 =
      // 11 knots in standard form. The uneven spacing would show up knots that were rebuilt rather
      // than read.
      std::vector<double> const knots =
        c.bezier ? std::vector<double>{0, 0.5, 1.5} : std::vector<double>{0, 0, 0, 0, 0.25, 0.5, 1, 1.5, 1.5, 1.5, 1.5};
      BSplineCurve* const curve = NewCurve(3, knots, points, nc, true, c.bezier, c.parameterSpace);
      ASSERT_NE(curve, nullptr);
      EntityList<Entity> read;
      std::string name;
      ASSERT_EQ(RoundTrip(folder, curve, ascii, &read, &name), Error::No_errors);
      EXPECT_EQ(name, c.record);
      // The reader does not list a minor curve, so for the parameter-space forms this one entry
      // was added by RoundTrip.
      ASSERT_EQ(read.Size(), 1);
      BSplineCurve* const back = BSplineCurve::Downcast(read[0]);
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->parameterSpace, c.parameterSpace);
      EXPECT_EQ(back->bsplineData.bezierForm, c.bezier);
      EXPECT_EQ(back->bsplineData.rational, true);
      EXPECT_EQ(back->bsplineData.degree[0], 3);
      // The back pointer is not something a file can carry, so the reader has to set it to the new
      // curve.
      EXPECT_EQ(back->bsplineData.owner, back);
      EXPECT_EQ(Knots(back), knots);
      EXPECT_EQ(StoredPoints(back), points);
      EXPECT_STREQ(back->Inquire_Description(), curve->Inquire_Description());
      back->Delete();
      curve->Delete();
    }
}

// Each bad curve is built in memory, written as it stands and read back. The writer has to accept
// it, because RoundTrip expects the write to succeed: the refusal must come from reading.
TEST(BSplineCurve, ReadersRefuseRecordsThatFailTheCurveChecks)
{
  ScratchFolder folder("bspline_curve");
  // A null message means that the exact text is not compared. The loop below then accepts a report
  // that contains the invalid knot vector phrase.
  struct Case
  {
    char const* name;
    int degree, knots; // knots: the count written
    Error error;
    char const* message;
  };
  // Standard form of 5 control points: degree 0 wants 6 knots, degree 3 wants 9.
  Case const cases[] = {
    {"degree 0", 0, 6, Error::Invalid_specification, "BSplineCurve::Read_Native:  Invalid degree (0)!\n"},
    {"one knot too few", 3, 8, Error::Invalid_entity,
     "BSpline::Check_Integrity:  B-spline Curve has invalid number of control points in U (# cp = 5, # knots = 8, "
     "deg = 3)!\n"},
    {"decreasing knots", 3, 9, Error::Invalid_knots, nullptr},
  };
  for (bool const ascii : {true, false})
    for (Case const& c : cases)
    {
      SCOPED_TRACE(std::string(ascii ? "XML " : "binary ") + c.name);
      BSplineCurve* curve = nullptr;
      ASSERT_EQ(BSplineCurve::Create(&curve, 5, c.degree, false, false, false, 0), Error::No_errors);
      // For 9 knots this gives four zeros and five ones, which never decrease, so a row fails only
      // for the defect it is named after.
      for (int k = 0; k < curve->bsplineData.numKnots[0]; ++k)
        curve->bsplineData.Assign_Knot(k, 0, k < 4 ? 0.0 : 1.0);
      // The knots become 0, 0, 0, 0, -1, 1, 1, 1, 1: the count is still right, but the order
      // breaks at index 4.
      if (std::string(c.name) == "decreasing knots")
        curve->bsplineData.Assign_Knot(4, 0, -1.0);
      // This changes only the row that asks for 8 knots, where Create made 9. In the other rows
      // the count already matches.
      ASSERT_TRUE(curve->bsplineData.Resize_Knots(c.knots, 0));
      EntityList<Entity> read;
      RecordingErrorHandler errors;
      EXPECT_NE(RoundTrip(folder, curve, ascii, &read), Error::No_errors);
      EXPECT_EQ(read.Size(), 0);
      std::vector<std::string> const texts = errors.Texts("error");
      // The expected text may stand anywhere among the reported errors, since more than one may be
      // recorded on the way out of the reader.
      bool found = false;
      for (std::string const& text : texts)
        found = found || (c.message ? text == c.message : text.find("has invalid knot vector in U") != std::string::npos);
      EXPECT_TRUE(found) << (texts.empty() ? std::string("no error") : texts[0]);
      curve->Delete();
    }
}

// Calls the read function directly, without ReadDataStream around it, so that the exact code and
// the cleared result can be checked.
TEST(BSplineCurve, ReadNativeReturnsTheCheckCodeWithNoCurve)
{
  ScratchFolder folder("bspline_curve");
  RecordingErrorHandler errors;
  BSplineCurve* curve = nullptr;
  ASSERT_EQ(BSplineCurve::Create(&curve, 5, 3, false, false, false, 0), Error::No_errors);
  // 8 knots where 5 + 3 + 1 = 9 are needed. The knots are assigned after the resize as four zeros
  // and four ones, so the count is the only thing wrong.
  ASSERT_TRUE(curve->bsplineData.Resize_Knots(8, 0));
  for (int k = 0; k < 8; ++k)
    curve->bsplineData.Assign_Knot(k, 0, k < 4 ? 0.0 : 1.0);
  std::string const path = folder.file("short.bin");
  EntityList<Entity> const list(curve);
  ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &list, false), Error::No_errors);
  RQTest::FileStream in(path, false, false);
  // Read_Native expects the stream to stand inside the record already, so the record is entered
  // before the reader is put on the same stream.
  ASSERT_EQ(RQTest::Enter_FirstRecord(in.Get()), Error::No_errors);
  CurveFileReader reader(in.Get());
  // The result starts non-null to prove that it is cleared. It is only a second pointer to the
  // curve, which still has to be deleted below.
  Entity* result = curve;
  EXPECT_EQ(BSplineCurve::Read_Native(&reader, &result), Error::Invalid_entity);
  EXPECT_EQ(result, nullptr);
  curve->Delete();
}

TEST(BSplineCurve, CopiesAndAssignmentCarryTheBSplineAndTheFlag)
{
  // Two quadratic pieces over the breakpoints 0, 1, 2 need 2 * 2 + 1 = 5 points, here of two
  // values each because the curve is in parameter space.
  BSplineCurve* const curve = NewCurve(2, {0, 1, 2}, {0, 0, 1, 1, 2, 0, 3, 1, 4, 0}, 2, false, true, true);
  ASSERT_NE(curve, nullptr);
  MajorCurve* const major = new MajorCurve(curve);
  BSplineCurve* const copy = major->Copy(false);
  // The source of the copy is deleted before the copy is examined, so a copy that shared its
  // storage would be caught.
  major->Delete();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, curve);
  EXPECT_TRUE(copy->parameterSpace);
  EXPECT_EQ(copy->bsplineData.owner, copy);
  EXPECT_EQ(StoredPoints(copy), StoredPoints(curve));
  EXPECT_EQ(Knots(copy), Knots(curve));

  // The target differs from the source in degree, form, coordinate count and flag, so the
  // assignment has to replace all of its layout and not only the values. Its back pointer must
  // stay its own.
  BSplineCurve* const other = NewCubic();
  ASSERT_NE(other, nullptr);
  *other = *curve;
  EXPECT_TRUE(other->parameterSpace);
  EXPECT_TRUE(other->bsplineData.bezierForm);
  EXPECT_EQ(other->bsplineData.owner, other);
  EXPECT_EQ(StoredPoints(other), StoredPoints(curve));

  BSplineCurve* exact = nullptr;
  // Both outputs start with the values not expected, true and 1.0, so the checks prove that they
  // are written. A null range asks for the whole curve, which comes back as an exact copy.
  bool reparameterized = true;
  double deviation = 1.0;
  ASSERT_EQ(curve->Create_BSpline(nullptr, 0.5, &exact, &reparameterized, &deviation), Error::No_errors);
  ASSERT_NE(exact, nullptr);
  EXPECT_FALSE(reparameterized);
  EXPECT_EQ(deviation, 0.0);
  EXPECT_TRUE(exact->parameterSpace);
  EXPECT_EQ(StoredPoints(exact), StoredPoints(curve));
  for (BSplineCurve* c : {curve, copy, other, exact})
    c->Delete();
}

TEST(BSplineCurve, CreateBSplineWithARangeRelimitsTheExactCopy)
{
  BSplineCurve* const curve = NewCubic();
  ASSERT_NE(curve, nullptr);
  // The range contains the interior knot 0.5, so the part still consists of two polynomial pieces.
  Interval const range(0.2, 0.7);
  BSplineCurve* part = nullptr;
  ASSERT_EQ(curve->Create_BSpline(&range, 0.0, &part, nullptr, nullptr), Error::No_errors);
  ASSERT_NE(part, nullptr);
  Interval limits;
  part->Inquire_Limits(limits);
  EXPECT_NEAR(limits.Min(), 0.2, 1e-15);
  EXPECT_NEAR(limits.Max(), 0.7, 1e-15);
  // The part keeps the parameters of the original, so both curves are evaluated at the same t: the
  // two ends and the middle of the range.
  for (double const t : {0.2, 0.45, 0.7})
  {
    Vector3D a, b;
    curve->Evaluate(t, a);
    part->Evaluate(t, b);
    EXPECT_NEAR(a.Distance(b), 0.0, 1e-13) << t;
  }
  part->Delete();

  // Beyond the ends of an open curve: the relimit's error and no curve.
  RecordingErrorHandler errors;
  Interval const beyond(-0.5, 0.5);
  // The pointer is set to a live curve again, so that null after the call shows the output was
  // cleared. Only the lower end of the range, -0.5, lies outside the limits 0 to 1.
  part = curve;
  EXPECT_EQ(curve->Create_BSpline(&beyond, 0.0, &part, nullptr, nullptr), Error::Parameter_outofrange);
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(errors.Texts("error").size(), 1u);
  curve->Delete();
}

TEST(BSplineCurve, TransformsMoveOnlySpaceCurves)
{
  TransformMatrix const move = TransformMatrix::Translation(Vector3D(10.0, 20.0, 30.0));
  for (bool const parameterSpace : {false, true})
  {
    SCOPED_TRACE(parameterSpace ? "parameter space" : "space");
    int const nc = parameterSpace ? 2 : 3;
    std::vector<double> points = parameterSpace ? std::vector<double>{0, 0, 1, 1} : std::vector<double>{0, 0, 0, 1, 1, 1};
    BSplineCurve* const made = NewCurve(1, {0, 0, 1, 1}, points, nc, false, false, parameterSpace);
    ASSERT_NE(made, nullptr);
    // The wrapper lets a parameter-space curve be transformed directly. It holds its own copy, so
    // the curve it was made from can go at once.
    MajorCurve* const curve = new MajorCurve(made);
    made->Delete();
    // The call succeeds for both kinds: a parameter-space curve is left as it is, not refused. In
    // space, (1, 1, 1) moves to (11, 21, 31), and whole numbers keep the comparison exact.
    EXPECT_EQ(curve->Apply_Transform(move), Error::No_errors);
    if (!parameterSpace)
      points = {10, 20, 30, 11, 21, 31};
    EXPECT_EQ(StoredPoints(curve), points);
    curve->Delete();
  }
}

TEST(BSplineCurve, MakeParameterSpaceBSplineKeepsPlanarCurvesOnly)
{
  RecordingErrorHandler errors;
  // The plane z = 5.
  BSplineCurve* const flat = NewCubic();
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->Make_ParameterSpaceBSpline(), Error::No_errors);
  EXPECT_TRUE(flat->parameterSpace);
  EXPECT_EQ(flat->bsplineData.numCoordinates, 2);
  // The constant z is dropped from each point and the rest closes up to two values per point, 10
  // in all.
  EXPECT_EQ(StoredPoints(flat), (std::vector<double>{0, 0, 1, 2, 2, -1, 3, 1, 4, 0}));
  EXPECT_STREQ(flat->Inquire_Description(), "Parameter Space B-spline Curve");
  EXPECT_TRUE(errors.Texts("error").empty());
  // The conversion works once. The flag is set by now, so a second call is refused instead of
  // dropping another coordinate.
  EXPECT_EQ(flat->Make_ParameterSpaceBSpline(), Error::Invalid_entity);
  EXPECT_EQ(errors.Texts("error"), (std::vector<std::string>{
                                     "BSplineCurve::Make_ParameterSpaceBSpline:  BSplineCurve already in parameter space\n"}));
  flat->Delete();

  // A rational curve keeps its weights in the last slot.
  BSplineCurve* const rational = NewCurve(1, {0, 0, 1, 1}, {0, 0, 2, 1, 4, 6, 4, 2}, 4, true, false);
  // The stored z values are 2 and 4, but divided by their weights 1 and 2 both are 2. The curve is
  // therefore planar, which comparing the stored values alone would miss.
  ASSERT_NE(rational, nullptr);
  EXPECT_EQ(rational->Make_ParameterSpaceBSpline(), Error::No_errors);
  EXPECT_EQ(StoredPoints(rational), (std::vector<double>{0, 0, 1, 4, 6, 2}));
  EXPECT_STREQ(rational->Inquire_Description(), "Parameter Space B-spline Curve");
  rational->Delete();

  // z varying by more than twice the same-point tolerance.
  double const z = 2.5 * Tolerance::SamePoint_;
  BSplineCurve* const bent = NewCurve(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, z}, 3, false, false);
  ASSERT_NE(bent, nullptr);
  // A refused conversion must leave the curve as it was, so the points are kept here to compare
  // with afterwards.
  std::vector<double> const before = StoredPoints(bent);
  EXPECT_EQ(bent->Make_ParameterSpaceBSpline(), Error::Pspace_bspline_not_2d);
  EXPECT_EQ(errors.Texts("error").back(), "BSplineCurve::Make_ParameterSpaceBSpline:  BSplineCurve not 2-D\n");
  EXPECT_FALSE(bent->parameterSpace);
  EXPECT_EQ(StoredPoints(bent), before);
  bent->Delete();
}

TEST(BSplineCurve, LayoutChangesKeepTheStoredCoordinates)
{
  BSplineCurve* const curve = NewCubic();
  ASSERT_NE(curve, nullptr);
  std::vector<double> const original = StoredPoints(curve);
  Vector3D before;
  curve->Evaluate(0.3, before);

  // Rational and back.
  ASSERT_EQ(curve->Change_Rational(true), Error::No_errors);
  EXPECT_TRUE(curve->bsplineData.rational);
  EXPECT_EQ(curve->bsplineData.numCoordinates, 4);
  // Each point gains a weight of 1, so the stored coordinates need no scaling and the curve
  // evaluates to the same place.
  EXPECT_EQ(StoredPoints(curve),
            (std::vector<double>{0, 0, 5, 1, 1, 2, 5, 1, 2, -1, 5, 1, 3, 1, 5, 1, 4, 0, 5, 1}));
  Vector3D weighted;
  curve->Evaluate(0.3, weighted);
  EXPECT_NEAR(weighted.Distance(before), 0.0, 1e-14);
  ASSERT_EQ(curve->Change_Rational(false), Error::No_errors);
  EXPECT_FALSE(curve->bsplineData.rational);
  EXPECT_EQ(StoredPoints(curve), original);

  // Fewer and more coordinates: the leading values stay, new ones are 0.
  ASSERT_EQ(curve->Change_NumDepen(2), Error::No_errors);
  EXPECT_EQ(StoredPoints(curve), (std::vector<double>{0, 0, 1, 2, 2, -1, 3, 1, 4, 0}));
  ASSERT_EQ(curve->Change_NumDepen(3), Error::No_errors);
  // Dropping a coordinate loses it: z was 5 before the step to two values and is 0 now. Going back
  // up restores the layout, not the data.
  EXPECT_EQ(StoredPoints(curve), (std::vector<double>{0, 0, 0, 1, 2, 0, 2, -1, 0, 3, 1, 0, 4, 0, 0}));
  EXPECT_EQ(Knots(curve), (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));

  RecordingErrorHandler errors;
  EXPECT_EQ(curve->Change_NumDepen(5), Error::Invalid_specification);
  EXPECT_EQ(errors.Texts("error"),
            (std::vector<std::string>{"BSplineCurve::Change_NumDepen:  Invalid number of coordinates (5)!\n"}));
  curve->Delete();

  // A rational curve moves its weight to the new last slot.
  BSplineCurve* const rational = NewCurve(1, {0, 0, 1, 1}, {2, 4, 2, 3, 6, 3}, 3, true, false);
  ASSERT_NE(rational, nullptr);
  ASSERT_EQ(rational->Change_NumDepen(4), Error::No_errors);
  // The new z goes in before the weight: (2, 4, w 2) becomes (2, 4, 0, w 2). Appending it at the
  // end would turn the old weight into a coordinate.
  EXPECT_EQ(StoredPoints(rational), (std::vector<double>{2, 4, 0, 2, 3, 6, 0, 3}));
  rational->Delete();
}

// The list holds both limits and each distinct knot between them once. An interior knot reports
// degree minus multiplicity, so a double knot of a cubic gives 3 - 2 = 1, and a joint of Bezier
// pieces gives 0. The ends of these open curves report -1.
TEST(BSplineCurve, DiscontinuitiesListTheKnotsInsideTheLimitsInOrder)
{
  struct Case
  {
    char const* name;
    int degree;
    std::vector<double> knots;
    bool bezier;
    std::vector<double> parameters;
    std::vector<int> orders;
  };
  // In the unclamped row the limits are not the outermost knots. With degree 2 and 4 points they
  // are the knots at index 2 and 4, so the list runs from 0 to 2 and leaves out -2, -1, 3 and 4.
  std::vector<Case> const cases = {
    {"cubic, simple interior knot", 3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, false, {0, 0.5, 1}, {-1, 2, -1}},
    // The control polygon below has a corner at every full-multiplicity knot: a C1 break.
    {"cubic, triple interior knot", 3, {0, 0, 0, 0, 0.4, 0.4, 0.4, 1, 1, 1, 1}, false, {0, 0.4, 1}, {-1, 0, -1}},
    {"cubic, double and simple knots", 3, {0, 0, 0, 0, 0.2, 0.2, 0.7, 1, 1, 1, 1}, false, {0, 0.2, 0.7, 1}, {-1, 1, 2, -1}},
    {"linear, interior knots", 1, {0, 0, 1, 3, 3}, false, {0, 1, 3}, {-1, 0, -1}},
    {"unclamped quadratic", 2, {-2, -1, 0, 1, 2, 3, 4}, false, {0, 1, 2}, {-1, 1, -1}},
    {"Bezier quadratic", 2, {0, 1, 3}, true, {0, 1, 3}, {-1, 0, -1}},
    {"Bezier linear", 1, {0, 1, 3}, true, {0, 1, 3}, {-1, 0, -1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Both knot rules solved for the point count: 3 Bezier breakpoints of degree 2 give 2 * 2 + 1
    // = 5, and 9 standard knots of degree 3 give 9 - 3 - 1 = 5.
    int const n = c.bezier ? c.degree * (static_cast<int>(c.knots.size()) - 1) + 1
                           : static_cast<int>(c.knots.size()) - c.degree - 1;
    std::vector<double> points;
    for (int i = 0; i < n; ++i)
      points.insert(points.end(), {double(i), double(i * i % 5), 0.0});
    BSplineCurve* const curve = NewCurve(c.degree, c.knots, points, 3, false, c.bezier);
    ASSERT_NE(curve, nullptr);
    Array<double> parameters;
    Array<int> orders;
    curve->Inquire_Discontinuities(parameters, &orders);
    EXPECT_EQ(std::vector<double>(parameters.begin(), parameters.end()), c.parameters);
    EXPECT_EQ(std::vector<int>(orders.begin(), orders.end()), c.orders);
    Array<double> only;
    // An entry left in the array beforehand must be gone afterwards: the call replaces the
    // contents rather than appending. The orders are optional and may be null.
    only.Append(42.0);
    curve->Inquire_Discontinuities(only, nullptr);
    EXPECT_EQ(std::vector<double>(only.begin(), only.end()), c.parameters);
    curve->Delete();
  }

  // The ends of a periodic curve report 1.
  BSplineCurve* const circle = NewCircle();
  ASSERT_NE(circle, nullptr);
  Array<double> parameters;
  Array<int> orders;
  circle->Inquire_Discontinuities(parameters, &orders);
  EXPECT_EQ(std::vector<double>(parameters.begin(), parameters.end()), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
  EXPECT_EQ(std::vector<int>(orders.begin(), orders.end()), (std::vector<int>{1, 1, 1, 1, 1}));
  circle->Delete();
}

TEST(BSplineCurve, ClosedAndPeriodicFlagsComeFromTheCurvesShape)
{
  struct Case
  {
    char const* name;
    BSplineCurve* curve;
    bool closed, periodic;
  };
  // The curves are made while the table is filled, and each one is deleted at the end of its own
  // pass through the loop.
  std::vector<Case> const cases = {
    {"open cubic", NewCubic(), false, false},
    {"closed triangle", NewCurve(1, {0, 0, 1, 2, 3, 3}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}, 3, false, false), true,
     false},
    {"circle", NewCircle(), true, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.curve, nullptr);
    EXPECT_EQ(c.curve->Inquire_Closed(), c.closed);
    // Starts with a range that neither outcome produces, so the comparison below proves it is
    // written in both cases. A curve that is not periodic gives the reversed interval 1 to 0, and
    // the circle gives its limits.
    Interval period(5.0, 6.0);
    EXPECT_EQ(c.curve->Inquire_Periodic(&period), c.periodic);
    Interval limits;
    c.curve->Inquire_Limits(limits);
    EXPECT_EQ(period, c.periodic ? limits : Interval(1.0, 0.0));
    EXPECT_EQ(c.curve->Inquire_Periodic(nullptr), c.periodic);
    c.curve->Delete();
  }
}

TEST(BSplineCurve, IntegrityCheckTestsOnlyTheBoxesAlreadyComputed)
{
  RecordingErrorHandler errors;
  BSplineCurve* const curve = NewCubic();
  ASSERT_NE(curve, nullptr);
  // Fresh: only the data is checked, and no box is made.
  Array<EntityError> list;
  // Checking must not compute boxes as a side effect. The two queries that follow look at the
  // caches without filling them and have to find both empty.
  EXPECT_EQ(curve->Check_Integrity(0, &list), Error::No_errors);
  EXPECT_EQ(curve->bsplineData.Inquire_CachedExtentBoxPtr(), nullptr);
  EXPECT_EQ(curve->bsplineData.Inquire_Interval(0)->extentBox.Inquire_Value(), nullptr);

  // Boxes computed, then a control point moved behind the caches' back.
  curve->bsplineData.Inquire_ExtentBoxPtr();
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::No_errors);
  // This is y of the third point, which goes from -1 to 100. Writing straight into the array
  // leaves the cached boxes at their old extent, and that mismatch is what the check has to find.
  curve->bsplineData.controlPoints[3 * 2 + 1] = 100.0;
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::Invalid_specification);
  ASSERT_EQ(errors.Texts("error").size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // coordinates printed after the prefix are not compared.
  EXPECT_EQ(errors.Texts("error")[0].rfind("BSplineCurve::Check_Integrity:  B-spline Curve has invalid "
                                           "BSplineInterval extent box!\n\t- Pt =\t",
                                           0),
            0u);

  // Only the whole box left: the curve's middle is tested against it.
  curve->bsplineData.Reset_IntervalExtentBoxes();
  // At parameter 0.5 the points 2, 3 and 4 count with 1/4, 1/2 and 1/4, so y is 0.5 + 50 + 0.25 =
  // 50.75. The old control points had y between -1 and 2.
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::Invalid_specification);
  ASSERT_EQ(errors.Texts("error").size(), 2u);
  EXPECT_EQ(errors.Texts("error")[1].rfind(
              "BSplineCurve::Check_Integrity:  B-spline Curve has invalid BSpline extent box!\n\t- Pt =\t", 0),
            0u);

  // A B-spline that does not point back at its curve.
  curve->bsplineData.owner = nullptr;
  // The whole box is still out of date, yet the code returned is the one for the broken back
  // pointer.
  EXPECT_EQ(curve->Check_Integrity(0, nullptr), Error::Invalid_entity);
  EXPECT_EQ(errors.Texts("error").back(),
            "BSplineCurve::Check_Integrity:  Imbedded BSpline does not point to this BSplineCurve!\n");
  // The link is restored before deletion, so the curve is destroyed with its B-spline attached as
  // usual.
  curve->bsplineData.owner = curve;
  curve->Delete();
}
