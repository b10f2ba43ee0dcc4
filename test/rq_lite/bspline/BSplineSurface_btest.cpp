// The B-spline surface entity: the factories and their refusals, class identity, copies,
// the records in both encodings and the records a reader refuses, the integrity check,
// the rational flag, transposition, the discontinuity report and the closed, periodic and
// pole data taken from the surface tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BSplineSurfaceTestTools.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UnsharedAttribute.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingDataStream.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using namespace RQ;
using RQTest::BezierSurface;
using RQTest::BilinearCorners;
using RQTest::ExpectSamePoints;
using RQTest::Owned;
using RQTest::RecordingErrorHandler;
using RQTest::StandardSurface;

namespace BSplineSurfaceTest
{

// An attribute that counts the change events of its surface.
class SurfaceChangeCounter : public UnsharedAttribute
{
  // Gives the attribute its own class identity, matched by the definition macro after the class,
  // which names the parent class.
  RQ_DECLARE_CLASSID(SurfaceChangeCounter)

public:
  SurfaceChangeCounter(AttributeRegistry* registry, Entity* entity) : UnsharedAttribute(registry, entity) {}
  // Public, so that a test can read it before and after a call. The tests that use the counter
  // delete it themselves while the surface still exists.
  int changes = 0;

protected:
  Error Handle_ChangeEvent(ChangeEvent const*) override
  {
    // Every event that reaches this handler counts as one, whatever its content; the result tells
    // the sender that nothing failed.
    ++changes;
    return Error::No_errors;
  }
};
RQ_DEFINE_CLASSID(SurfaceChangeCounter, RQ::UnsharedAttribute)
AttributeRegistrySingleton<SurfaceChangeCounter, false> counterRegistry;

// Reads both surface records.
class SurfaceFileReader : public NativeFileReader
{
public:
  explicit SurfaceFileReader(DataStream* stream) : NativeFileReader(stream, "")
  {
    // The two forms of a surface are written under different record names but share one read
    // function, so both names must be registered or one form could not be read back.
    Register_EntityReader("BSplineSurface", &Reading::Read_Native);
    Register_EntityReader("BezierSurface", &Reading::Read_Native);
  }

protected:
  // Neither step has anything to do for surfaces that refer to no other entities.
  Error Prepare_Read() override { return Error::No_errors; }
  Error Complete_Read() override { return Error::No_errors; }

private:
  // The using declaration makes the inherited read function accessible here, so that its address
  // can be registered without changing the access rules of the surface class.
  struct Reading : BSplineSurface
  {
    using BSplineSurface::Read_Native;
  };
};

} // namespace BSplineSurfaceTest

using namespace BSplineSurfaceTest;

namespace
{

// A biquadratic by cubic surface with an interior knot in each direction, not flat.
Owned<BSplineSurface> Wavy(bool rational = false)
{
  // The knots fix the size: 7 - 2 - 1 = 4 points in u and 9 - 3 - 1 = 5 in v. The points are
  // listed with u running fastest, as the loops do.
  std::vector<double> points;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 4; ++i)
    {
      // The weights take the values 1, 1.1 and 1.2. For i = 2, j = 1 the weight is 1.1 and the
      // point (2, 1.4, 0.4), stored as (2.2, 1.54, 0.44, 1.1).
      double const w = rational ? 1.0 + 0.1 * ((i + 2 * j) % 3) : 1.0;
      double const P[3] = {double(i), double(j) + 0.2 * i, 0.3 * ((i * j) % 4) - 0.1 * i};
      for (double c : P)
        points.push_back(c * w);
      if (rational)
        points.push_back(w);
    }
  return StandardSurface(2, 3, {0, 0, 0, 0.4, 1, 1, 1}, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, points, rational ? 4 : 3,
                         rational);
}

// The record of the surface as a recording stream sees it: its header line first.
std::vector<std::string> RecordedLines(BSplineSurface* surface, std::string const& header)
{
  // Nothing is written to disk: the surface is queued, written to the recording stream, and the
  // lines under the given header are returned. A header that does not occur gives an empty list,
  // which the test of the record names uses.
  RQTest::RecordingDataStream stream;
  NativeFileWriter writer(&stream, nullptr, 0);
  EntityList<Entity> const list(surface);
  EXPECT_EQ(writer.Queue_Entities(&list), Error::No_errors);
  EXPECT_EQ(writer.Write_Data(), Error::No_errors);
  return stream.ObjectValues(header);
}

// Compares the stored numbers exactly, with no tolerance, and leaves the owner out because two
// surfaces must differ in it. A failed size assertion leaves this helper before the arrays are
// read, but the calling test goes on.
void ExpectSameData(BSpline const& a, BSpline const& b)
{
  EXPECT_EQ(a.rational, b.rational);
  EXPECT_EQ(a.bezierForm, b.bezierForm);
  EXPECT_EQ(a.numCoordinates, b.numCoordinates);
  for (int d = 0; d < 2; ++d)
  {
    EXPECT_EQ(a.degree[d], b.degree[d]) << d;
    EXPECT_EQ(a.numControlPoints[d], b.numControlPoints[d]) << d;
    ASSERT_EQ(a.numKnots[d], b.numKnots[d]) << d;
    for (int k = 0; k < a.numKnots[d]; ++k)
      EXPECT_EQ(a.knots[d][k], b.knots[d][k]) << d << " " << k;
  }
  ASSERT_EQ(a.controlPoints.Size(), b.controlPoints.Size());
  for (unsigned long k = 0; k < a.controlPoints.Size(); ++k)
    EXPECT_EQ(a.controlPoints[k], b.controlPoints[k]) << k;
}

} // namespace

// Create refuses a degree below 1 in either direction and in both forms. It names both degrees in
// the order u, v, which the rows with 0 on either side tell apart.
TEST(BSplineSurface, CreateRefusesDegreesBelowOneWithTheDegreesInOrder)
{
  struct Case
  {
    int degreeU, degreeV;
    char const* message;
  };
  for (Case const& c : {Case{0, 3, "BSplineSurface::Create:  Invalid degree (0 x 3)!\n"},
                        Case{3, 0, "BSplineSurface::Create:  Invalid degree (3 x 0)!\n"},
                        Case{-1, 2, "BSplineSurface::Create:  Invalid degree (-1 x 2)!\n"}})
    for (bool const bezier : {false, true})
    {
      SCOPED_TRACE(c.message);
      // The holder keeps owning this surface. Create may overwrite the raw pointer but must not
      // delete what it pointed to.
      auto sentinel = Wavy();
      BSplineSurface* surface = sentinel.get(); // the output is cleared
      RecordingErrorHandler log;
      // The counts 7 and 4 would do for valid degrees, so the degree is the one thing refused.
      EXPECT_EQ(BSplineSurface::Create(&surface, 7, 4, c.degreeU, c.degreeV, bezier, false, 0),
                Error::Invalid_specification);
      EXPECT_EQ(surface, nullptr);
      EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
    }
}

// The knot counts follow from the form. Standard form needs points + degree + 1, here 7 + 3 + 1 =
// 11 and 4 + 1 + 1 = 6. Bezier form keeps one breakpoint per piece end, (7 - 1) / 3 + 1 = 3 and (4
// - 1) / 1 + 1 = 4.
TEST(BSplineSurface, CreateSizesKnotsAndCoordinatesByForm)
{
  struct Case
  {
    char const* name;
    bool bezier, rational;
    // Zero leaves the choice to Create: 3 values per point, or 4 with the weight when rational.
    // Any other value in these rows is taken as given.
    unsigned char coordinates;
    int knotsU, knotsV, expectedCoordinates;
    char const* description;
  };
  // 7 by 4 control points of degrees 3 and 1.
  for (Case const& c : {Case{"Bezier form", true, false, 0, 3, 4, 3, "Bezier Surface"},
                        Case{"B-spline form", false, false, 0, 11, 6, 3, "B-spline Surface"},
                        Case{"rational, coordinates by the flag", false, true, 0, 11, 6, 4, "B-spline Surface"},
                        Case{"two coordinates given", true, false, 2, 3, 4, 2, "Bezier Surface"}})
  {
    SCOPED_TRACE(c.name);
    BSplineSurface* made = nullptr;
    ASSERT_EQ(BSplineSurface::Create(&made, 7, 4, 3, 1, c.bezier, c.rational, c.coordinates), Error::No_errors);
    Owned<BSplineSurface> surface(made);
    BSpline const& s = surface->bsplineData;
    EXPECT_EQ(s.numKnots[0], c.knotsU);
    EXPECT_EQ(s.numKnots[1], c.knotsV);
    EXPECT_EQ(s.numControlPoints[0], 7);
    EXPECT_EQ(s.numControlPoints[1], 4);
    EXPECT_EQ(s.degree[0], 3);
    EXPECT_EQ(s.degree[1], 1);
    EXPECT_EQ(s.numCoordinates, c.expectedCoordinates);
    EXPECT_EQ(s.rational, c.rational);
    EXPECT_EQ(s.bezierForm, c.bezier);
    // The embedded B-spline points back to the surface that holds it; the integrity check refuses
    // a surface where this does not hold.
    EXPECT_EQ(s.owner, surface.get());
    EXPECT_STREQ(surface->Inquire_Description(), c.description);
  }

  // One piece per direction: two breakpoints each, 2 x 2 points of the bilinear patch.
  BSplineSurface* made = nullptr;
  ASSERT_EQ(BSplineSurface::Create_Bezier(&made, 2, 2, 1, 1, 3, false), Error::No_errors);
  // The holder owns the surface from here on, so the refused call below can set the raw pointer to
  // null without losing it.
  Owned<BSplineSurface> bilinear(made);
  BSpline const& s = bilinear->bsplineData;
  EXPECT_TRUE(s.bezierForm);
  EXPECT_FALSE(s.rational);
  EXPECT_EQ(s.numControlPoints[0], 2);
  EXPECT_EQ(s.numControlPoints[1], 2);
  EXPECT_EQ(s.numKnots[0], 2);
  EXPECT_EQ(s.numKnots[1], 2);
  EXPECT_EQ(s.numCoordinates, 3);
  // Create_Bezier refuses what Create refuses.
  RecordingErrorHandler log;
  // Degree 0 in v is refused. The log is there to take the message, whose text is not compared
  // again.
  EXPECT_EQ(BSplineSurface::Create_Bezier(&made, 2, 3, 2, 0, 3, false), Error::Invalid_specification);
  EXPECT_EQ(made, nullptr);
}

// Checks the class chain from the surface up to Entity, with a plane as a sibling that shares the
// parents but not the class, and the downcast that rests on it.
TEST(BSplineSurface, IdentityAndDowncast)
{
  ClassID const& id = BSplineSurface::Static_ClassID();
  EXPECT_STREQ(id.Inquire_Description(), "BSplineSurface");
  EXPECT_EQ(id.Inquire_ParentClassID(), Surface::Static_ClassID());
  EXPECT_STREQ(BSplineSurface::NativeToken, "BSplineSurface");
  EXPECT_STREQ(BSplineSurface::NativeToken_Bezier, "BezierSurface");

  auto surface = Wavy();
  Plane* made = nullptr;
  Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &made);
  Owned<Plane> plane(made);
  // Compares addresses: the object returns the one static identity of its class, not an equal
  // copy.
  EXPECT_EQ(&surface->Inquire_ClassID(), &id);
  for (ClassID const* other : {&id, &Surface::Static_ClassID(), &Geometry::Static_ClassID(), &Entity::Static_ClassID()})
    EXPECT_TRUE(surface->Is_InClassID(*other)) << other->Inquire_Description();
  EXPECT_FALSE(surface->Is_InClassID(Plane::Static_ClassID()));
  EXPECT_FALSE(plane->Is_InClassID(id));
  // A downcast gives the same object for the right class, and null both for an object of another
  // class and for a null pointer.
  EXPECT_EQ(BSplineSurface::Downcast(static_cast<Object*>(surface.get())), surface.get());
  EXPECT_EQ(BSplineSurface::Downcast(static_cast<Object const*>(plane.get())), nullptr);
  EXPECT_EQ(BSplineSurface::Downcast(static_cast<Object*>(nullptr)), nullptr);
}

// Copying and assigning carry over the B-spline data but not the back pointer to the owner. If
// that were copied too, the new surface would refer to the old one, and the reference would dangle
// once the old one was deleted.
TEST(BSplineSurface, CopyAndAssignmentKeepTheirOwnOwner)
{
  auto surface = Wavy(true);
  Owned<BSplineSurface> copy(surface->Copy(false));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_EQ(copy->bsplineData.owner, copy.get());
  ExpectSameData(copy->bsplineData, surface->bsplineData);
  // The tolerance is 0: equal knots and points go through the same evaluation and must give the
  // same results to the last digit.
  ExpectSamePoints(*surface, *copy, [](Vector2D const& uv) { return uv; }, 0.0);

  // Assignment of one surface's B-spline to another keeps the receiver as owner.
  BSplineSurface* made = nullptr;
  // Called with the output alone, the other arguments take their defaults; the assignment below
  // replaces the data anyway.
  BSplineSurface::Create(&made);
  Owned<BSplineSurface> other(made);
  other->bsplineData = surface->bsplineData;
  EXPECT_EQ(other->bsplineData.owner, other.get());
  ExpectSamePoints(*surface, *other, [](Vector2D const& uv) { return uv; }, 0.0);
}

// The writer picks the record name from the form of the B-spline. Each surface is therefore looked
// up under its own name, and the Bezier one also under the other name, where nothing may be found.
TEST(BSplineSurface, RecordNamesFollowTheForm)
{
  auto bezier = BezierSurface(1, 1, {0, 1}, {0, 1}, BilinearCorners(), 3, false);
  EXPECT_FALSE(RecordedLines(bezier.get(), "Header BezierSurface 1").empty());
  EXPECT_TRUE(RecordedLines(bezier.get(), "Header BSplineSurface 1").empty());
  auto standard = StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, BilinearCorners(), 3, false);
  std::vector<std::string> const lines = RecordedLines(standard.get(), "Header BSplineSurface 1");
  // Guards the range of six lines taken below.
  ASSERT_GE(lines.size(), 6u);
  // The record is the B-spline block alone: rational flag, degrees, counts, 3 values.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{"Boolean 0", "Int32 1", "Int32 1", "Int32 2", "Int32 2", "UInt8 3"}));
}

// Writes a rational standard surface and a Bezier surface to one file, reads them back and
// compares the data exactly, in both encodings. Between them the two cover weights, interior
// knots, bare breakpoints and a negative knot.
TEST(BSplineSurface, RoundTripsInBothEncodings)
{
  varntest::ScratchFolder folder("bspline_surface_records");
  for (bool const ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    auto rational = Wavy(true);
    // Two quadratic pieces in u and one linear piece in v need (2 * 2 + 1) * 2 = 10 points, with
    // three values each 30 numbers.
    auto bezier = BezierSurface(2, 1, {0, 0.5, 2}, {-1, 1}, std::vector<double>(30, 0.0), 3, false);
    // The zeros are replaced by varied values, some of them negative, so that a misplaced number
    // would show. For k = 5 the value is 1.25 - 1 = 0.25.
    for (int k = 0; k < 30; ++k)
      bezier->bsplineData.controlPoints[k] = 0.25 * k - (k % 4);
    EntityList<Entity> list;
    list.Append(rational.get());
    list.Append(bezier.get());
    std::string const path = folder.file(ascii ? "surfaces.xml" : "surfaces.bin");
    ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &list, ascii), Error::No_errors);

    RQTest::FileStream in(path, ascii, false);
    ASSERT_NE(in.Get(), nullptr);
    SurfaceFileReader reader(in.Get());
    EntityList<Entity> read;
    ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
    ASSERT_EQ(read.Size(), 2);
    for (int i = 0; i < 2; ++i)
    {
      // The entities read belong to the caller, so the holder takes each one before the checks
      // begin. The list is expected in the order of writing.
      Owned<BSplineSurface> back(BSplineSurface::Downcast(read[i]));
      ASSERT_NE(back.get(), nullptr);
      BSplineSurface const& original = i == 0 ? *rational : *bezier;
      EXPECT_EQ(back->bsplineData.owner, back.get());
      // The description differs between the two forms, so it also shows that the form survived.
      EXPECT_STREQ(back->Inquire_Description(), original.Inquire_Description());
      ExpectSameData(back->bsplineData, original.bsplineData);
      ExpectSamePoints(original, *back, [](Vector2D const& uv) { return uv; }, 0.0);
    }
  }
}

// Records whose B-spline block reads but does not make a valid surface: each is logged,
// the half-read surface deleted (no leak under the sanitizers) and the code returned.
TEST(BSplineSurface, ReaderRefusesInvalidSurfaces)
{
  struct Case
  {
    char const* name;
    // Changes the B-spline of a valid surface after it was built, so that Create and the helpers
    // do not refuse the faulty data before it reaches the file.
    std::function<void(BSpline&)> spoil;
    Error code;
    char const* message;
  };
  // The first two rows keep the knot count consistent, 2 + 0 + 1 = 3 and 27 + 26 + 1 = 54, so the
  // degree itself is what is refused. The fourth row has 3 knots where 2 + 1 + 1 = 4 are needed.
  // The first three are refused by the reader, the last two by the integrity check of the
  // B-spline.
  std::vector<Case> const cases = {
    {"degree 0 in u",
     [](BSpline& s) { s.Resize(2, 2, 3, 4, 0, 1, 3, false, false); },
     Error::Invalid_specification, "BSplineSurface::Read_Native:  Invalid degree (0 x 1)!\n"},
    {"degree 26 in v",
     [](BSpline& s) { s.Resize(2, 27, 4, 54, 1, 26, 3, false, false); },
     Error::Invalid_specification, "BSplineSurface::Read_Native:  Invalid degree (1 x 26)!\n"},
    {"five values per point",
     [](BSpline& s) { s.Resize(2, 2, 4, 4, 1, 1, 5, false, false); },
     Error::Invalid_specification, "BSplineSurface::Read_Native:  Invalid number of coordinates (5)!\n"},
    {"one knot too few in v",
     [](BSpline& s) { s.Resize(2, 2, 4, 3, 1, 1, 3, false, false); },
     Error::Invalid_entity,
     "BSpline::Check_Integrity:  B-spline Surface has invalid number of control points in V (# cp = 2, # knots = 3, "
     "deg = 1)!\n"},
    {"decreasing knots in u",
     [](BSpline& s) { s.knots[0][1] = 2.0; },
     Error::Invalid_knots, "BSpline::Check_Integrity:  B-spline Surface has invalid knot vector in U!\n"},
  };
  varntest::ScratchFolder folder("bspline_surface_refused");
  for (bool const ascii : {true, false})
    for (Case const& c : cases)
    {
      SCOPED_TRACE(std::string(ascii ? "XML " : "binary ") + c.name);
      RecordingErrorHandler log; // writing a spoilt surface may complain too
      auto surface = StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, BilinearCorners(), 3, false);
      c.spoil(surface->bsplineData);
      // One name serves all rows: the file is written anew before each read.
      std::string const path = folder.file("refused.rq");
      EntityList<Entity> const list(surface.get());
      ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &list, ascii), Error::No_errors);
      // Drops what the writer may have logged, so that the messages searched below come from the
      // reader.
      log.Forget();

      RQTest::FileStream in(path, ascii, false);
      ASSERT_NE(in.Get(), nullptr);
      SurfaceFileReader reader(in.Get());
      EntityList<Entity> read;
      EXPECT_EQ(reader.ReadDataStream(&read), c.code);
      EXPECT_EQ(read.Size(), 0);
      // After the refusal the reader may not hand out the deleted surface under its record number
      // either.
      EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
      std::vector<std::string> const errors = log.Texts("error");
      // The message must be among the errors, but others may stand beside it.
      EXPECT_NE(std::find(errors.begin(), errors.end(), c.message), errors.end());
    }
}

// Adding the weight changes the layout of the points but not the shape, and it is announced to
// listeners. A call that asks for the present state must change nothing and stay silent.
TEST(BSplineSurface, ChangeRationalKeepsTheShapeAndASecondCallSendsNoEvent)
{
  auto surface = Wavy();
  auto plain = Wavy();
  // The attribute is allocated through its registry and tied to the surface, whose change events
  // it receives from now on.
  SurfaceChangeCounter* const counter =
      new (counterRegistry.Value()) SurfaceChangeCounter(counterRegistry.Value(), surface.get());

  ASSERT_EQ(surface->Change_Rational(true), Error::No_errors);
  // The reference stays good through the conversions, as they alter the B-spline in place and do
  // not replace it.
  BSpline const& s = surface->bsplineData;
  EXPECT_TRUE(s.rational);
  ASSERT_EQ(s.numCoordinates, 4);
  for (int j = 0; j < s.numControlPoints[1]; ++j)
    for (int i = 0; i < s.numControlPoints[0]; ++i)
    {
      std::vector<double> const P = RQTest::ControlPoint(s, i, j);
      std::vector<double> const Q = RQTest::ControlPoint(plain->bsplineData, i, j);
      // The coordinates are kept exactly and a weight of 1 is appended. With all weights equal to
      // 1, weighted and plain coordinates are the same.
      EXPECT_EQ(P, (std::vector<double>{Q[0], Q[1], Q[2], 1.0})) << i << " " << j;
    }
  // The rational evaluation divides by the weight sum, which may round, so a small tolerance takes
  // the place of the 0 used for copies.
  ExpectSamePoints(*plain, *surface, [](Vector2D const& uv) { return uv; }, 1e-14);
  // How many events a conversion sends is left open, at least one. The number is kept so that the
  // second call can be shown to add none.
  int const changes = counter->changes;
  EXPECT_GE(changes, 1);

  EXPECT_EQ(surface->Change_Rational(true), Error::No_errors);
  EXPECT_EQ(counter->changes, changes);
  EXPECT_EQ(s.numCoordinates, 4);

  // Back to non-rational: the stored values stay, the weight goes.
  ASSERT_EQ(surface->Change_Rational(false), Error::No_errors);
  EXPECT_FALSE(s.rational);
  EXPECT_EQ(s.numCoordinates, 3);
  // With weights of 1 nothing is lost on the way back, and the data must equal the untouched
  // surface exactly.
  ExpectSameData(s, plain->bsplineData);
  EXPECT_GT(counter->changes, changes);
  // The counter must go while the surface it is tied to still exists; the holder releases the
  // surface at the end of the test.
  delete counter;
}

TEST(BSplineSurface, ChangeNumDepenMovesValuesWithoutDividing)
{
  // A rational surface with weights 2: its values are moved to the new layout, never
  // divided, the weight staying last.
  std::vector<double> points;
  // Point k is (2k, 2k + 1, 2k + 2) with weight 2, so point (1, 0) is stored as 2, 3, 4, 2.
  for (int k = 0; k < 4; ++k)
    points.insert(points.end(), {2.0 * k, 2.0 * k + 1, 2.0 * k + 2, 2.0});
  auto surface = StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, points, 4, true);
  // The count includes the weight. Going to 3 drops the last coordinate, the 4, and moves the
  // weight up: 2, 3, 2. Going on to 5 fills with zeros before the weight: 2, 3, 0, 0, 2. The
  // dropped 4 does not come back.
  ASSERT_EQ(surface->Change_NumDepen(3), Error::No_errors);
  EXPECT_EQ(RQTest::ControlPoint(surface->bsplineData, 1, 0), (std::vector<double>{2.0, 3.0, 2.0}));
  ASSERT_EQ(surface->Change_NumDepen(5), Error::No_errors);
  EXPECT_EQ(RQTest::ControlPoint(surface->bsplineData, 1, 0), (std::vector<double>{2.0, 3.0, 0.0, 0.0, 2.0}));

  // Counts the layout cannot hold are refused with nothing changed.
  for (short const n : {1, 0, -3, 256})
  {
    SCOPED_TRACE(n);
    RecordingErrorHandler log;
    EXPECT_EQ(surface->Change_NumDepen(n), Error::Invalid_specification);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{"BSplineSurface::Change_NumDepen:  Invalid number of coordinates (" +
                                       std::to_string(n) + ")!\n"});
    // The 5 left by the last accepted call must still stand after each refusal.
    EXPECT_EQ(surface->bsplineData.numCoordinates, 5);
  }
}

// Transposing exchanges u and v in counts, degrees, knots and point positions: a 4 by 5 net
// becomes 5 by 4. Listeners get one event for the whole step, not one for each array that moves.
TEST(BSplineSurface, TransposeSwapsTheDirections)
{
  auto surface = Wavy(true);
  auto original = Wavy(true);
  SurfaceChangeCounter* const counter =
      new (counterRegistry.Value()) SurfaceChangeCounter(counterRegistry.Value(), surface.get());
  ASSERT_EQ(surface->Transpose(), Error::No_errors);
  EXPECT_EQ(counter->changes, 1);
  BSpline const& t = surface->bsplineData;
  BSpline const& s = original->bsplineData;
  EXPECT_EQ(t.owner, surface.get());
  for (int d = 0; d < 2; ++d)
  {
    // Index 1 - d is the other direction, so the result in u is compared with the source in v and
    // the reverse.
    EXPECT_EQ(t.numControlPoints[d], s.numControlPoints[1 - d]);
    EXPECT_EQ(t.degree[d], s.degree[1 - d]);
    ASSERT_EQ(t.numKnots[d], s.numKnots[1 - d]);
    for (int k = 0; k < t.numKnots[d]; ++k)
      EXPECT_EQ(t.knots[d][k], s.knots[1 - d][k]);
  }
  // Index 4 is valid in u only after the exchange; the source has 4 points there, 0 to 3.
  EXPECT_EQ(RQTest::ControlPoint(t, 4, 1), RQTest::ControlPoint(s, 1, 4));
  // The function maps a parameter pair of the source to the pair with the same point on the
  // result, here with u and v exchanged.
  ExpectSamePoints(*original, *surface, [](Vector2D const& uv) { return Vector2D(uv.V(), uv.U()); }, 1e-14);
  delete counter;
}

TEST(BSplineSurface, CombineAndControlPointStrings)
{
  auto a = StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, BilinearCorners(), 3, false);
  auto b = StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, std::vector<double>(12, 0.5), 3, false);
  // Combine applies the function to the values of both surfaces and keeps the result in the first.
  // Adding 0.5 to all coordinates shifts the patch: the corner (1, 1, 1) becomes (1.5, 1.5, 1.5),
  // and the centre (0.5, 0.5, 0.25) becomes (1, 1, 0.75).
  ASSERT_EQ(a->Combine(b.get(),
                       [](double* p, double const* q, int n) {
                         for (int c = 0; c < n; ++c)
                           p[c] += q[c];
                       }),
            Error::No_errors);
  EXPECT_EQ(RQTest::ControlPoint(a->bsplineData, 1, 1), (std::vector<double>{1.5, 1.5, 1.5}));
  Vector3D P;
  a->Evaluate(Vector2D(0.5, 0.5), P);
  RQTest::ExpectNear(P, Vector3D(1.0, 1.0, 0.75), 1e-15);

  // A curve's points go into string 1: along u (points (i, 1)) for a direction other than
  // 0, along v (points (1, i)) for direction 0; the other points stay.
  BSplineCurve* made = nullptr;
  ASSERT_EQ(BSplineCurve::Create(&made, 2, 1, false, false, false, 3), Error::No_errors);
  Owned<BSplineCurve> curve(made);
  // The curve points become (7, 8, 9) and (10, 11, 12), values that do not occur in the patch, so
  // copied points can be told from old ones.
  for (int k = 0; k < 6; ++k)
    curve->bsplineData.controlPoints[k] = 7.0 + k;
  for (short const dir : {1, 0})
  {
    SCOPED_TRACE(dir);
    // A new patch for each direction, since the first assignment has overwritten some of the
    // points.
    auto b = StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, BilinearCorners(), 3, false);
    ASSERT_EQ(b->Assign_ControlPointString(curve.get(), 1, dir), Error::No_errors);
    BSpline const& s = b->bsplineData;
    for (int i = 0; i < 2; ++i)
    {
      int const u = dir != 0 ? i : 1, v = dir != 0 ? 1 : i;
      EXPECT_EQ(RQTest::ControlPoint(s, u, v), RQTest::ControlPoint(curve->bsplineData, i, 0));
    }
    // Point (0, 0) lies in neither string 1 and must keep its old value in both cases.
    EXPECT_EQ(RQTest::ControlPoint(s, 0, 0), (std::vector<double>{0, 0, 0}));
  }
}

// The report lists the two limits and the interior knots, each with an order of continuity. For a
// simple or double knot of the cubic this is degree minus multiplicity, 3 - 1 = 2 and 3 - 2 = 1.
TEST(BSplineSurface, DiscontinuitiesFromTheKnots)
{
  // Interior knot 0.5 of multiplicity m in a direction of degree p.
  auto surfaceWith = [](int p, int m) {
    // The ends are repeated p + 1 times to clamp the direction. For the cubic with a double knot
    // this gives 4 + 2 + 4 = 10 knots and 10 - 4 = 6 points.
    std::vector<double> knots(p + 1, 0.0);
    knots.insert(knots.end(), m, 0.5);
    knots.insert(knots.end(), p + 1, 1.0);
    int const n = static_cast<int>(knots.size()) - p - 1;
    std::vector<double> points;
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < n; ++i)
        points.insert(points.end(), {double(i), double(j), 0.1 * i * i});
    return StandardSurface(p, 1, knots, {0, 0, 1, 1}, points, 3, false);
  };
  struct Case
  {
    char const* name;
    int degree, multiplicity;
    std::vector<int> orders;
  };
  // The ends carry -1 (not closed); a full-multiplicity knot of degree 2 or more counts
  // as C1 (order 1) unless the conditioner reports a C1 break there, as it does for the
  // bent control net of the triple knot; a linear direction creases (0).
  for (Case const& c : {Case{"cubic, simple knot", 3, 1, {-1, 2, -1}}, Case{"cubic, double knot", 3, 2, {-1, 1, -1}},
                        Case{"cubic, triple knot", 3, 3, {-1, 0, -1}}, Case{"linear, simple knot", 1, 1, {-1, 0, -1}}})
  {
    SCOPED_TRACE(c.name);
    auto surface = surfaceWith(c.degree, c.multiplicity);
    Array<double> parameters;
    Array<int> orders;
    surface->Inquire_Discontinuities(0, parameters, &orders);
    // Guards the three reads below.
    ASSERT_EQ(parameters.Size(), 3);
    EXPECT_EQ(parameters[0], 0.0);
    EXPECT_EQ(parameters[1], 0.5);
    EXPECT_EQ(parameters[2], 1.0);
    ASSERT_EQ(orders.Size(), 3);
    EXPECT_EQ(std::vector<int>(orders.ConstData(), orders.ConstData() + 3), c.orders);
    // The other direction has only its ends; without orders only the parameters come.
    surface->Inquire_Discontinuities(1, parameters, nullptr);
    EXPECT_EQ(parameters.Size(), 2);
  }

  // Knots outside the limits of an unclamped vector are left out.
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i)
      points.insert(points.end(), {double(i), double(j), 0.0});
  // Six knots of degree 2 carry 3 points, and the limits run from knot index 2 to index 3, that is
  // from 2 to 3. The knots 0, 1, 4 and 5 lie outside and are not reported.
  auto unclamped = StandardSurface(2, 1, {0, 1, 2, 3, 4, 5}, {0, 0, 1, 1}, points, 3, false);
  Array<double> parameters;
  Array<int> orders;
  unclamped->Inquire_Discontinuities(0, parameters, &orders);
  ASSERT_EQ(parameters.Size(), 2);
  EXPECT_EQ(parameters[0], 2.0);
  EXPECT_EQ(parameters[1], 3.0);
}

// A good surface passes without a message or an entry in the error list. The same surface is then
// refused once its B-spline names another surface as its owner.
TEST(BSplineSurface, IntegrityOfAGoodSurfaceAndAForeignOwner)
{
  auto surface = Wavy(true);
  surface->bsplineData.Inquire_ExtentBoxPtr(); // a cached box is checked too
  Array<EntityError> errors;
  {
    RecordingErrorHandler log;
    EXPECT_EQ(surface->Check_Integrity(0, &errors), Error::No_errors);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(errors.Size(), 0);
  }

  auto other = Wavy();
  surface->bsplineData.owner = other.get();
  RecordingErrorHandler log;
  // The error list may be null; the fault still shows in the code returned and in the log.
  EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::Invalid_entity);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              "BSplineSurface::Check_Integrity:  Imbedded BSpline does not point to this BSplineSurface!\n"});
  // Puts the right owner back before the holders release their surfaces. The other surface is
  // destroyed first, and the pointer would otherwise refer to it afterwards.
  surface->bsplineData.owner = surface.get();
}

// A cached box that no longer holds the surface (its control points moved behind the
// caches' back) is reported; pieces without a cached box are not looked at.
TEST(BSplineSurface, IntegrityFindsStaleCachedBoxes)
{
  // Writes straight into the point array, so nothing tells the B-spline that its cached boxes are
  // out of date. A shift of 10 carries the whole patch clear of them.
  auto moveAway = [](BSpline& s) {
    for (unsigned long k = 0; k < s.controlPoints.Size(); ++k)
      s.controlPoints[k] += 10.0;
  };
  std::string const prefix = "BSplineSurface::Check_Integrity:  B-spline Surface has invalid ";
  {
    auto surface = Wavy();
    surface->bsplineData.Inquire_ExtentBoxPtr(); // boxes every piece and the whole
    moveAway(surface->bsplineData);
    RecordingErrorHandler log;
    // The boxes of the pieces and of the whole are both stale here, yet one error is expected, and
    // it names the piece. The pieces must therefore be tested first, and the check ends at the
    // first fault.
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::Invalid_specification);
    std::vector<std::string> const errors = log.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    // The message must begin with this text; the point and box values that follow are not
    // compared, only the heading of the box is looked for.
    EXPECT_EQ(errors[0].rfind(prefix + "BSplineInterval extent box!\n\t- Pt =\t", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("\n\t- Box =\n"), std::string::npos);
  }
  {
    auto surface = Wavy();
    surface->bsplineData.Inquire_ExtentBoxPtr();
    // With the boxes of the pieces gone, the check gets as far as the box of the whole surface,
    // which the block above could not reach.
    surface->bsplineData.Reset_IntervalExtentBoxes(); // only the whole box stays cached
    moveAway(surface->bsplineData);
    RecordingErrorHandler log;
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::Invalid_specification);
    std::vector<std::string> const errors = log.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(prefix + "BSpline extent box!\n\t- Pt =\t", 0), 0u) << errors[0];
  }
  {
    auto surface = Wavy();
    moveAway(surface->bsplineData); // nothing cached: nothing to miss
    RecordingErrorHandler log;
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

// A fault in the B-spline makes the whole check fail with its code. Parallel partial derivatives
// are only a warning: the check still succeeds, but the warning is logged and entered in the error
// list.
TEST(BSplineSurface, IntegrityPassesBSplineFaultsOnAndWarnsOfDegenerateParameterization)
{
  {
    auto broken = StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, BilinearCorners(), 3, false);
    // Two points of degree 1 need 2 + 1 + 1 = 4 knots, and u now has 5.
    broken->bsplineData.Resize(2, 2, 5, 4, 1, 1, 3, false, false);
    RecordingErrorHandler log;
    EXPECT_EQ(broken->Check_Integrity(0, nullptr), Error::Invalid_entity);
    ASSERT_EQ(log.Texts("error").size(), 1u);
  }
  // A patch flattened onto the x axis: its partials are parallel everywhere.
  std::vector<double> points = {0, 0, 0, 1, 0, 0, 0.5, 0, 0, 2, 0, 0};
  auto flat = StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, points, 3, false);
  RecordingErrorHandler log;
  Array<EntityError> errors;
  EXPECT_EQ(flat->Check_Integrity(0, &errors), Error::No_errors);
  // The list is not empty although the check returned No_errors, so a caller cannot read success
  // from one of the two alone.
  EXPECT_GT(errors.Size(), 0);
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{"BSplineSurface::Check_Integrity:  B-spline Surface "
                                                           "(deg = 1 x 1) has degenerate parameterization\n"});
}

namespace
{

// A quadratic loop in u through (0,-1) with equal end tangents (1, 0), extruded along z
// in v: closed and periodic in u, open in v, no pole.
Owned<BSplineSurface> PeriodicInU()
{
  // The first derivative at the start is 2 * ((1, -1) - (0, -1)) / 1 = (2, 0), and at the end 2 *
  // ((0, -1) - (-1, -1)) / 1 = (2, 0). As the end points also agree, the loop passes its seam
  // smoothly.
  std::vector<double> loop = {0, -1, 1, -1, 0, 1, -1, -1, 0, -1};
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 5; ++i)
      points.insert(points.end(), {loop[2 * i], loop[2 * i + 1], double(j)});
  return StandardSurface(2, 1, {0, 0, 0, 1, 2, 3, 3, 3}, {0, 0, 1, 1}, points, 3, false);
}

// A linear square loop in u (a corner at the seam), extruded: closed, not periodic.
Owned<BSplineSurface> ClosedInU()
{
  // The loop leaves (0, 0) along (1, 0) and comes back along (0, -1). The ends meet but the
  // tangents do not, so it is closed without being periodic.
  std::vector<double> loop = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 5; ++i)
      points.insert(points.end(), {loop[2 * i], loop[2 * i + 1], double(j)});
  return StandardSurface(1, 1, {0, 0, 1, 2, 3, 4, 4}, {0, 0, 1, 1}, points, 3, false);
}

// A biquadratic patch whose v-high row of control points is one point.
Owned<BSplineSurface> PoleAtVHigh()
{
  std::vector<double> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (j == 2)
        points.insert(points.end(), {1.0, 2.0, 1.0});
      else
        points.insert(points.end(), {double(i), double(j), 0.2 * i});
  return StandardSurface(2, 2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, points, 3, false);
}

} // namespace

// Runs a periodic, a merely closed and an open surface with a pole through the same questions. The
// answers kept by the B-spline must agree with the general tests of the Surface class.
TEST(BSplineSurface, ParameterDataComesFromTheSurfaceTests)
{
  struct Case
  {
    char const* name;
    std::function<Owned<BSplineSurface>()> make;
    bool closedU, closedV, periodicU, poleLow, poleHigh;
    unsigned char poleDir;
    // Order at the two ends of u: 1 when the tangents agree across the seam, 0 when just the
    // points do, -1 when the surface is open there.
    std::vector<int> endOrdersU;
  };
  for (Case const& c : {Case{"periodic in u", PeriodicInU, true, false, true, false, false, 0, {1, 1}},
                        Case{"closed in u", ClosedInU, true, false, false, false, false, 0, {0, 0}},
                        Case{"pole at v high", PoleAtVHigh, false, false, false, false, true, 1, {-1, -1}}})
  {
    SCOPED_TRACE(c.name);
    auto surface = c.make();
    EXPECT_EQ(surface->Inquire_Closed(0), c.closedU);
    EXPECT_EQ(surface->Inquire_Closed(1), c.closedV);
    // Starts with an interval that no row expects. The non-periodic rows must replace it by (1,
    // 0), whose lower bound is above the upper one, so the output is written in either case.
    Interval period(5.0, 6.0);
    EXPECT_EQ(surface->Inquire_Periodic(0, &period), c.periodicU);
    IntervalVector2D limits;
    surface->Inquire_Limits(limits);
    EXPECT_EQ(period, c.periodicU ? limits.U() : Interval(1.0, 0.0));
    EXPECT_FALSE(surface->Inquire_Periodic(1, nullptr));
    bool low = true, high = true;
    // Starts at a value that is no direction. Rows without a pole must set it to 0, the pole row
    // to 1 because its pole lies at an end of v.
    unsigned char dir = 7;
    EXPECT_EQ(surface->Inquire_Poles(&low, &high, &dir), c.poleLow || c.poleHigh);
    EXPECT_EQ(low, c.poleLow);
    EXPECT_EQ(high, c.poleHigh);
    EXPECT_EQ(dir, c.poleDir);
    // The B-spline's cached answers are those of the Surface tests themselves.
    EXPECT_EQ(surface->Surface::Inquire_Closed(0), c.closedU);
    EXPECT_EQ(surface->Surface::Inquire_Periodic(0, nullptr), c.periodicU);

    Array<double> parameters;
    Array<int> orders;
    surface->Inquire_Discontinuities(0, parameters, &orders);
    ASSERT_GE(orders.Size(), 2);
    EXPECT_EQ(orders[0], c.endOrdersU[0]);
    // The last entry is taken by the size because interior knots add entries between the two ends:
    // the periodic loop has them at 1 and 2, the square one at 1, 2 and 3.
    EXPECT_EQ(orders[orders.Size() - 1], c.endOrdersU[1]);
  }
}
