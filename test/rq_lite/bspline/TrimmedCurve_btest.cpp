// TrimmedCurve over a B-spline basis: the nearest point restricted to the limits, the
// extent box of its cached B-spline form, its B-spline copy, and its record read back with
// its basis curve.
#include "rq/curves/TrimmedCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../object/NativeFileTools.h"
#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveTestTools.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::BSplineCurve;
using RQ::Error;
using RQ::Interval;
using RQ::TrimmedCurve;
using RQ::Vector3D;
using RQTest::Owned;

// Coordinate of the unit circle at 45 degrees. The quarter [0, 0.25] is a symmetric arc, so it
// reaches that point at its middle parameter 0.125.
constexpr double HALF_SQRT2 = 0.7071067811865476;

// The unit circle on [0, 1] trimmed to the limits; the trimmed curve owns the circle.
Owned<TrimmedCurve> TrimmedCircle(Interval const& limits)
{
  // Installed before any TrimmedCurve is made; the tests that build a curve without this helper
  // make the same call themselves.
  RQ::BSplineServices::Install();
  // Kept as a raw pointer because the trimmed curve takes it over; wrapping it in Owned as well
  // would give the circle two owners.
  BSplineCurve* const circle = RQTest::NewCircle();
  TrimmedCurve* curve = nullptr;
  // ASSERT_EQ returns without a value, so it cannot stand in a function that returns something. A
  // failure here is recorded and the function still returns.
  EXPECT_EQ(TrimmedCurve::Create(circle, limits, &curve), Error::No_errors);
  return Owned<TrimmedCurve>(curve);
}

TEST(TrimmedCurveOnBSpline, NearestPointLiesWithinTheLimitsAndNamesTheTrimmedCurve)
{
  auto curve = TrimmedCircle(Interval(0.0, 0.25)); // the quarter from (1, 0) to (0, 1)
  struct Case
  {
    char const* name;
    Vector3D point;
    double parameter;
    Vector3D nearest;
  };
  // Distances to the ends decide the two outside cases. (-1, -0.2) is about 1.56 from (0, 1) and
  // 2.01 from (1, 0), so the end at 0.25 wins; (0.2, -1) is about 1.28 from (1, 0) and 2.01 from
  // (0, 1), so the start at 0 wins.
  std::vector<Case> const cases = {
    // Nearest to the circle's middle of the first quarter.
    {"inside", Vector3D(2.0, 2.0, 0.0), 0.125, Vector3D(HALF_SQRT2, HALF_SQRT2, 0.0)},
    // Near the third quarter, outside the limits: the nearer end.
    {"beyond, near the end", Vector3D(-1.0, -0.2, 0.0), 0.25, Vector3D(0.0, 1.0, 0.0)},
    {"beyond, near the start", Vector3D(0.2, -1.0, 0.0), 0.0, Vector3D(1.0, 0.0, 0.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::IsectProjPoint result;
    // With a null window and a null stop flag only the curve's own limits restrict the search.
    ASSERT_EQ(curve->Compute_CoordMinimumDistance(c.point, nullptr, nullptr, &result), Error::No_errors);
    // The caller must get back the curve it asked, not the circle underneath. The parameter
    // checked next is still the circle's own, since trimming does not rescale it.
    EXPECT_EQ(result.end1.entity, curve.get());
    EXPECT_NEAR(result.end1.s[0], c.parameter, 1e-7);
    EXPECT_LE(result.end1.P.Distance(c.nearest), 1e-7);
    EXPECT_NEAR(result.distance, c.point.Distance(c.nearest), 1e-7);
  }
  // A window whose upper end the nearest point does not reach: nothing, and the stop flag.
  Interval const window(0.0, 1.0);
  // Starts false so that the check below proves the call set it. The nearest point within the
  // limits is about 1.56 away, beyond the window's 1.0, while the whole circle comes within 0.02
  // of the point; a search that forgot the limits would therefore find a point inside the window.
  bool stop = false;
  RQ::IsectProjPoint result;
  // Finding nothing within the window is a normal outcome: the status stays No_errors and only the
  // invalid result tells the caller.
  ASSERT_EQ(curve->Compute_CoordMinimumDistance(Vector3D(-1.0, -0.2, 0.0), &window, &stop, &result),
            Error::No_errors);
  EXPECT_TRUE(stop);
  EXPECT_FALSE(result.Valid());
}

TEST(TrimmedCurveOnBSpline, ExtentBoxIsThatOfTheTrimmedPieceAndFollowsRelimit)
{
  // The whole circle's box would start at -1 in both x and y, so the zero minima expected below
  // show that only the trimmed piece counts.
  auto curve = TrimmedCircle(Interval(0.0, 0.25));
  RQ::IntervalVector3D box;
  ASSERT_EQ(curve->Inquire_ExtentBox(box), Error::No_errors);
  // The quarter's control points (1, 0), (1, 1), (0, 1).
  EXPECT_NEAR(box[0].Min(), 0.0, 1e-12);
  EXPECT_NEAR(box[0].Max(), 1.0, 1e-12);
  EXPECT_NEAR(box[1].Min(), 0.0, 1e-12);
  EXPECT_NEAR(box[1].Max(), 1.0, 1e-12);
  EXPECT_NEAR(box[2].Width(), 0.0, 1e-12);
  // The box has been asked for once already, so a form cached for the old limits would show up
  // here. On [0, 0.5] the arc runs on to (-1, 0): the x minimum must move from 0 to -1 while the y
  // maximum stays 1.
  ASSERT_EQ(curve->Relimit(Interval(0.0, 0.5)), Error::No_errors);
  ASSERT_EQ(curve->Inquire_ExtentBox(box), Error::No_errors);
  EXPECT_NEAR(box[0].Min(), -1.0, 1e-12);
  EXPECT_NEAR(box[1].Max(), 1.0, 1e-12);
}

TEST(TrimmedCurveOnBSpline, WithoutABasisTheBoxIsEmptyAndEveryQueryRefused)
{
  RQ::BSplineServices::Install();
  TrimmedCurve* raw = nullptr;
  // Creating a curve on a null basis succeeds; the refusal comes only from the queries that need
  // the basis.
  ASSERT_EQ(TrimmedCurve::Create(nullptr, Interval(0.0, 0.25), &raw), Error::No_errors);
  Owned<TrimmedCurve> curve(raw);
  // Filled with a real box first, so that the loop below shows the failing call overwrites it
  // instead of leaving old values behind.
  RQ::IntervalVector3D box(Interval(0.0, 1.0), Interval(0.0, 1.0), Interval(0.0, 1.0));
  EXPECT_EQ(curve->Inquire_ExtentBox(box), Error::Invalid_entity);
  for (int k = 0; k < 3; ++k)
  {
    // An empty interval is stored inverted, with its minimum 1 above its maximum 0.
    EXPECT_EQ(box[k].Min(), 1.0);
    EXPECT_EQ(box[k].Max(), 0.0);
  }
  RQ::IsectProjPoint result;
  EXPECT_EQ(curve->Compute_CoordMinimumDistance(Vector3D(1, 1, 1), nullptr, nullptr, &result), Error::Invalid_entity);
  BSplineCurve* copy = nullptr;
  EXPECT_EQ(curve->Create_BSplineApproximation(nullptr, 1e-3, 3, false, &copy), Error::Invalid_entity);
  EXPECT_EQ(copy, nullptr);
}

TEST(TrimmedCurveOnBSpline, BSplineCopyAndApproximationCoverTheLimits)
{
  // Limits that do not start at 0 reveal a copy whose parameters were shifted or rescaled to start
  // there.
  auto curve = TrimmedCircle(Interval(0.25, 0.5));
  BSplineCurve* copy = nullptr;
  bool reparameterized = true;
  double deviation = -1.0;
  ASSERT_EQ(curve->Create_BSplineCopy(nullptr, 0.0, &copy, &reparameterized, &deviation), Error::No_errors);
  ASSERT_NE(copy, nullptr);
  // The caller owns what both calls create, so each result gets an owner as soon as it is known
  // not to be null.
  Owned<BSplineCurve> ownedCopy(copy);
  BSplineCurve* fit = nullptr;
  ASSERT_EQ(curve->Create_BSplineApproximation(nullptr, 1e-5, 3, false, &fit), Error::No_errors);
  ASSERT_NE(fit, nullptr);
  Owned<BSplineCurve> ownedFit(fit);
  for (BSplineCurve const* form : {copy, fit})
  {
    Interval limits = Interval::Invalid();
    form->Inquire_Limits(limits);
    EXPECT_NEAR(limits.Min(), 0.25, 1e-12);
    EXPECT_NEAR(limits.Max(), 0.5, 1e-12);
    // Comparing at equal t tests the parameterization as well as the shape. The inner values avoid
    // the middle 0.375, where two symmetric forms of the arc would agree even if they ran at
    // different speeds elsewhere.
    for (double t : {0.25, 0.3, 0.41, 0.5})
    {
      Vector3D a, b;
      form->Evaluate(t, a);
      curve->Evaluate(t, b);
      EXPECT_LE(a.Distance(b), 1e-5) << t;
    }
  }
}

// A reader of files of trimmed curves on B-spline curves.
class TrimmedCurveFileReader : public RQ::NativeFileReader
{
public:
  explicit TrimmedCurveFileReader(RQ::DataStream* stream) : NativeFileReader(stream, "")
  {
    // Named through Reading, because that is where the inherited function becomes accessible to
    // this class.
    Register_EntityReader("TrimmedCurve", &Reading::Read_Native);
    Register_EntityReader(BSplineCurve::NativeToken, &BSplineCurve::Read_Native);
    // A B-spline curve record can carry either of two tokens; both lead to the same function, so
    // the basis is read whichever one was written.
    Register_EntityReader(BSplineCurve::NativeToken_Bezier, &BSplineCurve::Read_Native);
  }

protected:
  // Nothing has to be done before or after the records, so both hooks just report success.
  Error Prepare_Read() override { return Error::No_errors; }
  Error Complete_Read() override { return Error::No_errors; }

private:
  // The using-declaration gives Read_Native the public access of this struct, which lets the
  // constructor take its address. No Reading object is ever made.
  struct Reading : TrimmedCurve
  {
    using TrimmedCurve::Read_Native;
  };
};

// The parameter is true for XML and false for binary. It picks the file name and is also handed to
// the writer and the stream, which must agree on the encoding.
class TrimmedCurveRecord : public testing::TestWithParam<bool>
{
protected:
  // GoogleTest builds a new fixture for each test instance, so each one writes into its own folder
  // object.
  varntest::ScratchFolder folder_{"rq_trimmed_curves"};
  std::string Path() const { return folder_.file(GetParam() ? "trimmed.xml" : "trimmed.bin"); }
};

TEST_P(TrimmedCurveRecord, ReadsBackWithItsBasis)
{
  // 0.125 and 0.625 are exact in binary, which allows the limits to be compared for equality after
  // reading, even from text.
  auto curve = TrimmedCircle(Interval(0.125, 0.625));
  RQ::EntityList<RQ::Entity> list;
  // Only the trimmed curve is listed; its basis has to reach the file through the reference to it.
  list.Append(curve.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), Error::No_errors);
  if (GetParam())
  {
    std::string const text = RQTest::File_Contents(Path());
    EXPECT_NE(text.find("TrimmedCurve"), std::string::npos);
  }

  RQTest::FileStream stream(Path(), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  TrimmedCurveFileReader reader(stream.Get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  // Both curves come back; the trimmed curve owns its basis again.
  TrimmedCurve* back = nullptr;
  // Collects whatever else was read. The basis may appear in the list by itself, but the loop
  // further down accepts no entity other than that basis.
  std::vector<RQ::Entity*> others;
  for (int i = 0; i < read.Size(); ++i)
  {
    if (TrimmedCurve* t = TrimmedCurve::Downcast(read[i]))
      back = t;
    else
      others.push_back(read[i]);
  }
  ASSERT_NE(back, nullptr);
  // Only the trimmed curve gets an owner here. The basis belongs to it, so wrapping the entries of
  // others too would release the basis twice.
  Owned<TrimmedCurve> owned(back);
  Interval limits = Interval::Invalid();
  back->Inquire_Limits(limits);
  EXPECT_EQ(limits.Min(), 0.125);
  EXPECT_EQ(limits.Max(), 0.625);
  RQ::Curve* const basis = back->Inquire_Curve();
  ASSERT_NE(basis, nullptr);
  EXPECT_NE(BSplineCurve::Downcast(basis), nullptr);
  for (RQ::Entity* other : others)
    EXPECT_EQ(other, basis);
  EXPECT_EQ(back->Check_Integrity(0, nullptr), Error::No_errors);
  for (double t : {0.125, 0.3, 0.625})
  {
    Vector3D a, b;
    ASSERT_EQ(back->Evaluate(t, a), Error::No_errors);
    ASSERT_EQ(curve->Evaluate(t, b), Error::No_errors);
    // Much tighter than the tolerances above: control points and weights must survive the file
    // practically unchanged.
    EXPECT_LE(a.Distance(b), 1e-15) << t;
  }
}

TEST_P(TrimmedCurveRecord, WithoutABasisReadsBackWithoutOne)
{
  RQ::BSplineServices::Install();
  TrimmedCurve* raw = nullptr;
  TrimmedCurve::Create(nullptr, Interval(1.0, 2.0), &raw);
  Owned<TrimmedCurve> curve(raw);
  RQ::EntityList<RQ::Entity> list;
  list.Append(curve.get());
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &list, GetParam()), Error::No_errors);
  RQTest::FileStream stream(Path(), GetParam(), false);
  ASSERT_NE(stream.Get(), nullptr);
  TrimmedCurveFileReader reader(stream.Get());
  RQ::EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  // Exactly one entity, so the missing basis leaves no record of its own behind.
  ASSERT_EQ(read.Size(), 1);
  Owned<TrimmedCurve> back(TrimmedCurve::Downcast(read[0]));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(back->Inquire_Curve(), nullptr);
  Interval limits = Interval::Invalid();
  back->Inquire_Limits(limits);
  EXPECT_EQ(limits.Min(), 1.0);
  EXPECT_EQ(limits.Max(), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Encodings, TrimmedCurveRecord, testing::Values(true, false),
                         [](testing::TestParamInfo<bool> const& info) {
                           // Becomes the last part of the test name, as in
                           // ReadsBackWithItsBasis/XML; GoogleTest requires such names to be
                           // unique.
                           return std::string(info.param ? "XML" : "Binary");
                         });

TEST(TrimmedCurveRecordXML, ARecordCutShortFailsTheReadAndMakesNoCurve)
{
  struct Case
  {
    char const* name;
    bool withLimits;
  };
  // The first case puts a string where the interval belongs; the second writes a good interval and
  // then ends where the number of the basis should follow.
  for (Case const& c : {Case{"no limits", false}, Case{"no basis number", true}})
  {
    SCOPED_TRACE(c.name);
    varntest::ScratchFolder folder{"rq_trimmed_curves"};
    std::string const path = folder.file("broken.xml");
    RQTest::Write_CraftedFile(path, true, [&c](RQ::DataStream& stream) {
      stream.WriteObjectHeader("TrimmedCurve", 1);
      if (c.withLimits)
        stream.WriteInterval(Interval(0.0, 1.0));
      else
        stream.WriteCString("not an interval");
      // The footer is written in both cases, so the record itself is closed properly and the
      // failure comes from its contents.
      stream.WriteObjectFooter();
    });
    RQTest::RecordingErrorHandler handler;
    RQTest::FileStream stream(path, true, false);
    ASSERT_NE(stream.Get(), nullptr);
    TrimmedCurveFileReader reader(stream.Get());
    RQ::EntityList<RQ::Entity> read;
    EXPECT_EQ(reader.ReadDataStream(&read), Error::Parsing_error);
    // A failed read must leave no half-built curve behind, neither in the list nor under the
    // record's number 1.
    EXPECT_EQ(read.Size(), 0);
    EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
  }
}

} // namespace
