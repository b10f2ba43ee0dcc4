// The B-spline block of the curve and surface records: the items written for space and
// planar curves, surfaces and one-dimensional functions, the same items in XML and binary
// files, round trips with and without a cached extent box, and the blocks a reader refuses
// before it changes the B-spline.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "../object/NativeFileTools.h"
#include "../object/RecordingDataStream.h"
#include "../object/RecordingErrorHandler.h"
#include "BSplineTestRecord.h"
#include "BSplineTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSplineNativeIO.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileWriter.h"
#include "src/tools/ScratchFolder.h"

using namespace RQ;
using namespace RQTest;
using varntest::ScratchFolder;

namespace
{

// A rational cubic space curve: five control points (w x, w y, w z, w), one interior knot.
void MakeRationalCubic(BSpline& spline)
{
  // The coordinates go in already multiplied by the weight, as a rational B-spline stores them.
  // For i = 3 the weight is 1.75 and the stored point is (5.25, 1.75, 2.625, 1.75).
  std::vector<double> points;
  for (int i = 0; i < 5; i++)
  {
    double const w = 1.0 + 0.25 * i;
    points.insert(points.end(), {w * i, w * (i % 2), w * 0.5 * i, w});
  }
  // Nine knots fit five points of degree 3, since the knot count has to be points + degree + 1.
  // The last three arguments are the values per point, the rational flag and the Bezier flag.
  MakeCurve(spline, 3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}, points, 4, true, false);
}

// A 4 by 5 surface, bicubic in u and degree 2 in v, three values per control point.
void MakeSurface45(BSpline& spline)
{
  // The u index runs fastest, so point (i, j) is triple number j * 4 + i. For i = 2, j = 3 that is
  // triple 14, counted from 0, holding (2, 3, 0.6).
  std::vector<double> points;
  for (int j = 0; j < 5; j++)
    for (int i = 0; i < 4; i++)
      points.insert(points.end(), {double(i), double(j), 0.1 * i * j});
  // Both knot vectors have eight entries for different reasons: 4 + 3 + 1 in u and 5 + 2 + 1 in v.
  MakeSurface(spline, 3, 2, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0.3, 0.6, 1, 1, 1}, points, 3, false);
}

// A planar quadratic curve: two values per control point.
void MakePlanarQuadratic(BSpline& spline)
{
  // Eight values at two per point make four points, which with degree 2 need 4 + 2 + 1 = 7 knots.
  MakeCurve(spline, 2, {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 1, 2.5, 3, -1, 4, 0.25}, 2, false, false);
}

// A one-dimensional quadratic function.
void MakeFunction(BSpline& spline)
{
  // One value per point gives three points here, the case in which no vector primitive applies and
  // the values are written as single reals.
  MakeCurve(spline, 2, {0, 0, 0, 1, 1, 1}, {1.5, -2.0, 4.0}, 1, false, false);
}

// The records of the entity's file, written through a recording stream.
std::vector<std::string> RecordedBlock(BSplineTestRecord* record, std::string const& header)
{
  // The record stays with the caller, which deletes it after this call. The header text picks out
  // the record whose items are returned.
  RecordingDataStream stream;
  NativeFileWriter writer(&stream, nullptr, 0);
  EntityList<Entity> const list(record);
  // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function that
  // returns a value.
  EXPECT_EQ(writer.Queue_Entities(&list), Error::No_errors);
  EXPECT_EQ(writer.Write_Data(), Error::No_errors);
  return stream.ObjectValues(header);
}

std::string Real(double x)
{
  // Seventeen significant digits tell any two different doubles apart, so comparing these texts is
  // as strict as comparing the values.
  return CharString::Sprintf("%.17g", x).ConstData();
}

// The lines the block of a B-spline must give, built from its data independently of the
// writer's grouping choice.
std::vector<std::string> ExpectedLines(BSpline const& s, char const* pointKind)
{
  // The items come out in file order up to the last knot. The extent box is left to the caller,
  // because its lines depend on whether a box was cached before writing.
  std::vector<std::string> lines;
  lines.push_back(s.rational ? "Boolean 1" : "Boolean 0");
  for (int d = 0; d < s.numIndepVars; d++)
    lines.push_back("Int32 " + std::to_string(s.degree[d]));
  // A surface states its count per direction ahead of the total. A curve has just the total, so
  // its degree is followed directly by the number of values.
  if (s.numIndepVars > 1)
    for (int d = 0; d < 2; d++)
      lines.push_back("Int32 " + std::to_string(s.numControlPoints[d]));
  lines.push_back("UInt8 " + std::to_string(s.numCoordinates));
  // The product also serves curves, which hold 1 as their count in the second direction. For the 4
  // by 5 surface it gives 20.
  int const total = s.numControlPoints[0] * s.numControlPoints[1];
  lines.push_back("Int32 " + std::to_string(total));
  // Points are taken as packed without gaps: point k starts at k * numCoordinates, whatever the
  // direction. With three values per point, point 7 starts at value 21.
  for (int k = 0; k < total; k++)
  {
    // The kind is turned into a std::string because == on two char pointers would compare
    // addresses. The scalar kind gives one line per value, a vector kind one line per point with
    // its values on it.
    if (std::string(pointKind) == "Real64")
      for (int c = 0; c < s.numCoordinates; c++)
        lines.push_back("Real64 " + Real(s.controlPoints[k * s.numCoordinates + c]));
    else
    {
      std::string line = pointKind;
      for (int c = 0; c < s.numCoordinates; c++)
        line += " " + Real(s.controlPoints[k * s.numCoordinates + c]);
      lines.push_back(line);
    }
  }
  lines.push_back(s.bezierForm ? "Boolean 1" : "Boolean 0");
  lines.push_back("Real64 " + Real(s.Inquire_EquivalentKnotTolerance()));
  // Count and knots stay together per direction: for a surface the u count, the u knots, then the
  // v count and the v knots.
  for (int d = 0; d < s.numIndepVars; d++)
  {
    lines.push_back("Int32 " + std::to_string(s.numKnots[d]));
    for (int k = 0; k < s.numKnots[d]; k++)
      lines.push_back("Real64 " + Real(s.knots[d][k]));
  }
  return lines;
}

// Compares the stored data exactly, without any rounding allowance. The extent box and the knot
// tolerance are left out, so callers that care about them check them separately.
void ExpectSameData(BSpline const& a, BSpline const& b)
{
  EXPECT_EQ(a.numIndepVars, b.numIndepVars);
  EXPECT_EQ(a.rational, b.rational);
  EXPECT_EQ(a.bezierForm, b.bezierForm);
  EXPECT_EQ(a.numCoordinates, b.numCoordinates);
  // Both directions are compared even for curves, so the entries of the unused second direction
  // have to agree too.
  for (int d = 0; d < 2; d++)
  {
    EXPECT_EQ(a.degree[d], b.degree[d]) << d;
    EXPECT_EQ(a.numControlPoints[d], b.numControlPoints[d]) << d;
    EXPECT_EQ(a.numKnots[d], b.numKnots[d]) << d;
    EXPECT_EQ(a.cpStride[d], b.cpStride[d]) << d;
    // The sizes are asserted before the loop indexes both arrays. A failed ASSERT returns from
    // this helper alone; the calling test goes on.
    ASSERT_EQ(a.knots[d].Size(), b.knots[d].Size()) << d;
    for (unsigned long k = 0; k < a.knots[d].Size(); k++)
      EXPECT_EQ(a.knots[d][k], b.knots[d][k]) << d << " " << k;
  }
  ASSERT_EQ(a.controlPoints.Size(), b.controlPoints.Size());
  for (unsigned long k = 0; k < a.controlPoints.Size(); k++)
    EXPECT_EQ(a.controlPoints[k], b.controlPoints[k]) << k;
}

struct LayoutCase
{
  char const* name;
  BSpline::NumIndepVars indep;
  std::function<void(BSpline&)> make;
  // The primitive that carries one control point in the recorded items. It is stated here and not
  // derived from the spline, so a wrong grouping by the writer shows up as a mismatch.
  char const* pointKind;
};

// The four cases have 4, 3, 2 and 1 values per control point, so each grouping of the points is
// met once.
std::vector<LayoutCase> const layoutCases = {
  {"rational cubic space curve", BSpline::OneIndepVar, MakeRationalCubic, "Vector4"},
  {"4 by 5 surface", BSpline::TwoIndepVars, MakeSurface45, "Vector3"},
  {"planar quadratic curve", BSpline::OneIndepVar, MakePlanarQuadratic, "Vector2"},
  {"one-dimensional function", BSpline::OneIndepVar, MakeFunction, "Real64"},
};

char const* HeaderName(BSpline::NumIndepVars indep)
{
  // These names have to match the headers the test records are written under, as both the recorded
  // lines and the crafted files are looked up by them.
  return indep == BSpline::OneIndepVar ? "BSplineTestCurve" : "BSplineTestSurface";
}

} // namespace

TEST(BSplineNativeIO, WritesTheBlockItemsInOrderWithTheEmptyBoxWhenNoneIsCached)
{
  for (LayoutCase const& c : layoutCases)
  {
    SCOPED_TRACE(c.name);
    BSplineTestRecord* const record = new BSplineTestRecord(c.indep);
    c.make(record->spline);
    // No box has been asked for at this point. An extent box inquiry before the write would cache
    // one and the three expected empty intervals would no longer fit.
    std::vector<std::string> expected = ExpectedLines(record->spline, c.pointKind);
    // The minimum 1 lies above the maximum 0, which marks an empty interval. One is written per
    // axis, so the block has the same number of items with or without a box.
    for (int axis = 0; axis < 3; axis++)
      expected.push_back("Interval 1 0");
    EXPECT_EQ(RecordedBlock(record, std::string("Header ") + HeaderName(c.indep) + " 1"), expected);
    // Writing computed no box.
    EXPECT_FALSE(record->spline.Reset_ExtentBox_IgnoreIntervals());
    record->Delete();
  }
}

TEST(BSplineNativeIO, WritesTheCountsOnlyForASurfaceAndTheCachedBox)
{
  BSplineTestRecord* const surface = new BSplineTestRecord(BSpline::TwoIndepVars);
  MakeSurface45(surface->spline);
  // This inquiry computes and caches the box, and that is what makes the writer put it out. The
  // value is copied for comparison with the written lines.
  BSpline::ExtentBox const box = *surface->spline.Inquire_ExtentBoxPtr();
  std::vector<std::string> const lines = RecordedBlock(surface, "Header BSplineTestSurface 1");
  // The whole block has 50 lines: 7 in the head, 20 points, 2 for the Bezier flag and tolerance,
  // 18 for the two knot lists and 3 for the box. The lower bound keeps the iterator range and the
  // indexing from the end within the vector.
  ASSERT_GE(lines.size(), 26u);
  // Degrees 3 and 2, counts 4 and 5, three values, twenty points.
  std::vector<std::string> const head(lines.begin(), lines.begin() + 7);
  EXPECT_EQ(head, (std::vector<std::string>{"Boolean 0", "Int32 3", "Int32 2", "Int32 4", "Int32 5", "UInt8 3",
                                            "Int32 20"}));
  int vectors = 0;
  for (std::string const& line : lines)
    vectors += line.rfind("Vector3 ", 0) == 0;
  EXPECT_EQ(vectors, 20);
  // The box closes the block, so the x, y and z intervals are found by counting back three lines
  // from the end.
  for (int axis = 0; axis < 3; axis++)
    EXPECT_EQ(lines[lines.size() - 3 + axis], "Interval " + Real(box[axis].Min()) + " " + Real(box[axis].Max()));
  surface->Delete();

  // A curve has no count list: its degree is followed by the number of values.
  BSplineTestRecord* const curve = new BSplineTestRecord(BSpline::OneIndepVar);
  MakeRationalCubic(curve->spline);
  std::vector<std::string> const curveLines = RecordedBlock(curve, "Header BSplineTestCurve 1");
  std::vector<std::string> const curveHead(curveLines.begin(), curveLines.begin() + 4);
  EXPECT_EQ(curveHead, (std::vector<std::string>{"Boolean 1", "Int32 3", "UInt8 4", "Int32 5"}));
  curve->Delete();
}

// The file holds the items with the primitives named: read back item by item off the raw
// stream, the record's footer follows the box at once.
TEST(BSplineNativeIO, FilesHoldTheItemsInBothEncodings)
{
  ScratchFolder folder("bspline_native");
  for (bool const ascii : {true, false})
    for (int which = 0; which < 2; which++)
    {
      SCOPED_TRACE(std::string(ascii ? "XML " : "binary ") + (which == 0 ? "curve" : "surface"));
      BSplineTestRecord* const record =
        new BSplineTestRecord(which == 0 ? BSpline::OneIndepVar : BSpline::TwoIndepVars);
      (which == 0 ? MakeRationalCubic : MakeSurface45)(record->spline);
      BSpline const& s = record->spline;
      std::string const path = folder.file(ascii ? "items.xml" : "items.bin");
      EntityList<Entity> const list(record);
      ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &list, ascii), Error::No_errors);

      FileStream in(path, ascii, false);
      ASSERT_NE(in.Get(), nullptr);
      DataStream& stream = *in.Get();
      std::string name;
      // This leaves the stream just behind the record header, so the next read gets the block's
      // first item.
      ASSERT_EQ(Enter_FirstRecord(&stream, &name), Error::No_errors);
      EXPECT_EQ(name, HeaderName(which == 0 ? BSpline::OneIndepVar : BSpline::TwoIndepVars));
      bool flag = false;
      ASSERT_EQ(stream.ReadBoolean(&flag), Error::No_errors);
      EXPECT_EQ(flag, s.rational);
      int n = 0;
      for (int d = 0; d < s.numIndepVars; d++)
      {
        ASSERT_EQ(stream.ReadInt32(&n), Error::No_errors);
        EXPECT_EQ(n, s.degree[d]);
      }
      // The u count comes before the v count. For a curve nothing is read here; one read too many
      // would shift every item after it.
      if (which == 1)
        for (int expectedCount : {4, 5})
        {
          ASSERT_EQ(stream.ReadInt32(&n), Error::No_errors);
          EXPECT_EQ(n, expectedCount);
        }
      unsigned char depen = 0;
      ASSERT_EQ(stream.ReadUInt8(&depen), Error::No_errors);
      EXPECT_EQ(depen, which == 0 ? 4 : 3);
      ASSERT_EQ(stream.ReadInt32(&n), Error::No_errors);
      // Asserted, not just expected, because n bounds the loop and the pointer offsets into the
      // control points below.
      ASSERT_EQ(n, which == 0 ? 5 : 20);
      for (int k = 0; k < n; k++)
      {
        double const* p = s.controlPoints.Data() + k * s.numCoordinates;
        if (which == 0)
        {
          Vector4D v;
          ASSERT_EQ(stream.ReadVector4(v), Error::No_errors);
          for (int c = 0; c < 4; c++)
            EXPECT_EQ(v[c], p[c]) << k << " " << c;
        }
        else
        {
          Vector3D v;
          ASSERT_EQ(stream.ReadVector3(v), Error::No_errors);
          for (int c = 0; c < 3; c++)
            EXPECT_EQ(v[c], p[c]) << k << " " << c;
        }
      }
      // Neither shape was made in Bezier form, so the flag is false in both.
      ASSERT_EQ(stream.ReadBoolean(&flag), Error::No_errors);
      EXPECT_FALSE(flag);
      double x = 0.0;
      ASSERT_EQ(stream.ReadReal64(&x), Error::No_errors);
      // Exact equality is demanded of the XML file as well, so its text has to carry a double
      // without loss.
      EXPECT_EQ(x, s.Inquire_EquivalentKnotTolerance());
      for (int d = 0; d < s.numIndepVars; d++)
      {
        ASSERT_EQ(stream.ReadInt32(&n), Error::No_errors);
        ASSERT_EQ(n, s.numKnots[d]);
        for (int k = 0; k < n; k++)
        {
          ASSERT_EQ(stream.ReadReal64(&x), Error::No_errors);
          EXPECT_EQ(x, s.knots[d][k]);
        }
      }
      // No box was asked for before the write, so the file holds the empty interval on the three
      // axes.
      for (int axis = 0; axis < 3; axis++)
      {
        Interval box;
        ASSERT_EQ(stream.ReadInterval(box), Error::No_errors);
        EXPECT_EQ(box, Interval(1.0, 0.0));
      }
      // Reaching the footer here proves that no item is left over between the box and the end of
      // the record.
      EXPECT_EQ(stream.ReadObjectFooter(), Error::No_errors);
      record->Delete();
    }
}

TEST(BSplineNativeIO, RoundTripsReadBackEqualDataAndTheBoxState)
{
  ScratchFolder folder("bspline_native");
  for (bool const ascii : {true, false})
    for (LayoutCase const& c : layoutCases)
      for (bool const cached : {false, true})
      {
        SCOPED_TRACE(std::string(ascii ? "XML " : "binary ") + c.name + (cached ? " with box" : " without box"));
        BSplineTestRecord* const record = new BSplineTestRecord(c.indep);
        c.make(record->spline);
        BSpline::ExtentBox box;
        // Asking for the box is what caches it in the record. In the other pass the local box
        // stays unused.
        if (cached)
          box = *record->spline.Inquire_ExtentBoxPtr();
        // Each pass overwrites the same file. The stream below goes out of scope at the end of the
        // pass, before the next write.
        std::string const path = folder.file("round.rq");
        EntityList<Entity> const list(record);
        ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &list, ascii), Error::No_errors);

        FileStream in(path, ascii, false);
        ASSERT_NE(in.Get(), nullptr);
        BSplineTestReader reader(in.Get());
        EntityList<Entity> result;
        ASSERT_EQ(reader.ReadDataStream(&result), Error::No_errors);
        // The size is asserted first, as the next line indexes the list and casts its first entry
        // to the test record type.
        ASSERT_EQ(result.Size(), 1);
        BSplineTestRecord* const read = static_cast<BSplineTestRecord*>(result[0]);
        ExpectSameData(read->spline, record->spline);
        if (cached)
        {
          // Equal boxes could also come from computing anew out of equal points. The test with a
          // file box unlike its control points tells the two apart.
          BSpline::ExtentBox const* readBox = read->spline.Inquire_ExtentBoxPtr();
          for (int axis = 0; axis < 3; axis++)
            EXPECT_EQ((*readBox)[axis], box[axis]) << axis;
        }
        else
          EXPECT_FALSE(read->spline.Reset_ExtentBox_IgnoreIntervals());
        // The read record and the written one are separate entities, and the test deletes both.
        read->Delete();
        record->Delete();
      }
}

namespace
{

// A block as written into crafted files, item by item; the lists may be shorter than the
// counts claim.
struct CraftedBlock
{
  // The defaults form a valid block: a degree 1 line from (0, 0, 0) to (1, 1, 1) with 2 + 1 + 1 =
  // 4 knots and an empty box. A case then has to alter just the item it is about.
  bool rational = false;
  std::vector<int> degrees = {1};
  std::vector<int> counts; // surfaces only
  // Held as int but written as one unsigned byte, so values from 0 to 255 reach the file
  // unchanged.
  int numDepen = 3;
  // Written as given and not derived from the values, which lets a block claim more or fewer
  // points than it holds.
  int total = 2;
  std::vector<double> values = {0, 0, 0, 1, 1, 1};
  double tolerance = 1e-10;
  std::vector<int> knotCounts = {4};
  std::vector<std::vector<double>> knots = {{0, 0, 1, 1}};
  Interval box[3] = {Interval(1, 0), Interval(1, 0), Interval(1, 0)};
};

// Writes the block in the writer's grouping (three values a vector, else reals).
void WriteBlock(DataStream& out, CraftedBlock const& b)
{
  out.WriteBoolean(b.rational);
  for (int d : b.degrees)
    out.WriteInt32(d);
  for (int n : b.counts)
    out.WriteInt32(n);
  out.WriteUInt8(static_cast<unsigned char>(b.numDepen));
  out.WriteInt32(b.total);
  // The loop header has no step; each branch moves k itself, by 3 or by 1. With three values per
  // point, 57 values give 19 vectors, and a rest of fewer than three would go out as single reals.
  for (std::size_t k = 0; k < b.values.size();)
    if (b.numDepen == 3 && k + 3 <= b.values.size())
    {
      out.WriteVector3(Vector3D(b.values[k], b.values[k + 1], b.values[k + 2]));
      k += 3;
    }
    else
      out.WriteReal64(b.values[k++]);
  out.WriteBoolean(false);
  out.WriteReal64(b.tolerance);
  // The loop follows knotCounts, so clearing that list leaves out the knots altogether. knots
  // needs at least as many entries as knotCounts, since both are indexed by d.
  for (std::size_t d = 0; d < b.knotCounts.size(); d++)
  {
    out.WriteInt32(b.knotCounts[d]);
    for (double t : b.knots[d])
      out.WriteReal64(t);
  }
  for (Interval const& i : b.box)
    out.WriteInterval(i);
}

void WriteBlockFile(std::string const& path, bool ascii, char const* recordName, CraftedBlock const& block)
{
  Write_CraftedFile(path, ascii, [&](DataStream& out) {
    out.WriteObjectHeader(recordName, 1);
    WriteBlock(out, block);
    out.WriteObjectFooter();
  });
}

// A valid 2 by 2 surface of degree 1 each way: the corners of the unit square, with the last one
// raised to z = 1. It is the starting point that the surface cases spoil.
CraftedBlock SurfaceBlock()
{
  CraftedBlock b;
  b.degrees = {1, 1};
  b.counts = {2, 2};
  b.total = 4;
  b.values = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1};
  b.knotCounts = {4, 4};
  b.knots = {{0, 0, 1, 1}, {0, 0, 1, 1}};
  return b;
}

struct RefusedCase
{
  char const* name;
  bool surface;
  // Receives a block built anew for each run, so changes from one case don't reach the next.
  std::function<void(CraftedBlock&)> spoil;
};

std::vector<RefusedCase> const refusedCases = {
  {"total below the product of the counts", true, [](CraftedBlock& b) { b.total = 3; }},
  {"total above the product of the counts", true, [](CraftedBlock& b) { b.total = 5; }},
  {"4 by 5 counts with a total of 19", true,
   [](CraftedBlock& b) {
     // The product is 20. The 57 values make exactly 19 points, so the values agree with the total
     // and the contradiction lies between the counts and the total.
     b.counts = {4, 5};
     b.total = 19;
     b.values.assign(57, 0.5);
   }},
  {"knot count -1", false, [](CraftedBlock& b) { b.knotCounts = {-1}; b.knots = {{}}; }},
  {"knot count -1 in v", true, [](CraftedBlock& b) { b.knotCounts[1] = -1; b.knots[1].clear(); }},
  {"negative degree", false, [](CraftedBlock& b) { b.degrees = {-2}; }},
  {"degree far beyond the data", false, [](CraftedBlock& b) { b.degrees = {INT_MAX}; }},
  {"negative control-point count", true,
   [](CraftedBlock& b) {
     // The product of -2 and -2 is 4, equal to the total and to the points present. Comparing the
     // product alone would let this through; the sign of the counts has to be looked at.
     b.counts = {-2, -2};
     b.total = 4;
   }},
  {"negative total", false, [](CraftedBlock& b) { b.total = -2; }},
  {"no value per control point", false,
   [](CraftedBlock& b) {
     b.numDepen = 0;
     b.values.clear();
   }},
  {"rational with the weight alone", false,
   [](CraftedBlock& b) {
     // With one value per point and that value being the weight, no coordinate is left.
     b.rational = true;
     b.numDepen = 1;
     b.values = {1, 1};
   }},
  {"total beyond the file", false,
   [](CraftedBlock& b) {
     // The total claims far more points than the two that follow, and the knot lists are left out
     // too. The reader has to refuse this without first reserving memory it can't get.
     b.total = INT_MAX;
     b.knotCounts.clear();
   }},
  {"counts whose product overflows", true,
   [](CraftedBlock& b) {
     // 65536 * 65536 is 2 to the 32nd, which wraps to 0 in 32 bits and would then equal the total
     // of 0.
     b.counts = {65536, 65536};
     b.total = 0;
   }},
  {"knot count beyond the file", false,
   [](CraftedBlock& b) {
     b.knotCounts = {INT_MAX};
     b.knots = {{0, 0, 1, 1}};
   }},
};

} // namespace

// Each refused block gives 2091 and leaves the B-spline it was read into as it was.
TEST(BSplineNativeIO, RefusesInconsistentBlocksBeforeChangingTheBSpline)
{
  ScratchFolder folder("bspline_native");
  for (bool const ascii : {true, false})
    for (RefusedCase const& c : refusedCases)
    {
      SCOPED_TRACE(std::string(ascii ? "XML " : "binary ") + c.name);
      CraftedBlock block = c.surface ? SurfaceBlock() : CraftedBlock();
      c.spoil(block);
      std::string const path = folder.file("refused.rq");
      WriteBlockFile(path, ascii, c.surface ? "BSplineTestSurface" : "BSplineTestCurve", block);

      // The target starts as a valid B-spline unlike the one in the file, in degree and control
      // points, so an item stored before the refusal would show.
      BSpline target(c.surface ? BSpline::TwoIndepVars : BSpline::OneIndepVar, nullptr);
      if (c.surface)
        MakeSurface45(target);
      else
        MakeRationalCubic(target);
      // The copy is taken before the box inquiry on the next line, and serves as the reference for
      // the data after the refused read.
      BSpline const before(target);
      Interval const cachedX = target.Inquire_ExtentBoxPtr()->X();

      FileStream in(path, ascii, false);
      ASSERT_NE(in.Get(), nullptr);
      ASSERT_EQ(Enter_FirstRecord(in.Get()), Error::No_errors);
      // Read_Native takes up at the block itself, so the record header has to be consumed before
      // it is called.
      BSplineTestReader reader(in.Get());
      EXPECT_EQ(BSplineNativeIO::Read_Native(&reader, &target), Error::Parsing_error);
      ExpectSameData(target, before);
      // The box is compared by value. The crafted blocks carry empty boxes, so taking over the
      // file's box would change this interval.
      EXPECT_EQ(target.Inquire_ExtentBoxPtr()->X(), cachedX);
    }
}

TEST(BSplineNativeIO, AReaderOfTheWholeFileStopsAtARefusedBlock)
{
  ScratchFolder folder("bspline_native");
  for (bool const ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    CraftedBlock block = SurfaceBlock();
    // The counts ask for 20 points against a total of 19, while the values are still the four of
    // the base block.
    block.counts = {4, 5};
    block.total = 19;
    std::string const path = folder.file("whole.rq");
    WriteBlockFile(path, ascii, "BSplineTestSurface", block);
    // Created before the read so that it collects the message the reader reports while stopping.
    RecordingErrorHandler handler;
    FileStream in(path, ascii, false);
    BSplineTestReader reader(in.Get());
    EntityList<Entity> result;
    EXPECT_EQ(reader.ReadDataStream(&result), Error::Parsing_error);
    // The refused record must leave no trace: it is missing from the result list, and its number 1
    // leads to no entity.
    EXPECT_EQ(result.Size(), 0);
    EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"NativeFileReader::ReadDataStream:  Parsing error occurred near UID #1 "
                                       "(BSplineTestSurface) - aborting read!\n"});
  }
}

// A box in the file is taken as it is, even one the control points would not give, and
// the tolerance in the file changes nothing.
TEST(BSplineNativeIO, ReadsTheFileBoxWithoutRecomputingAndIgnoresTheTolerance)
{
  ScratchFolder folder("bspline_native");
  for (bool const ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    // The control points span 0 to 1 on each axis, so an x range of 7 to 8 and a y range of -3 to
    // -2 can only have come from the file.
    CraftedBlock withBox;
    withBox.tolerance = 0.25;
    withBox.box[0] = Interval(7, 8);
    withBox.box[1] = Interval(-3, -2);
    withBox.box[2] = Interval(0, 0.5);
    CraftedBlock plain;
    plain.tolerance = 123.0;
    std::string const boxPath = folder.file("box.rq");
    std::string const plainPath = folder.file("plain.rq");
    WriteBlockFile(boxPath, ascii, "BSplineTestCurve", withBox);
    WriteBlockFile(plainPath, ascii, "BSplineTestCurve", plain);

    BSpline boxed(BSpline::OneIndepVar, nullptr);
    BSpline unboxed(BSpline::OneIndepVar, nullptr);
    {
      FileStream in(boxPath, ascii, false);
      ASSERT_EQ(Enter_FirstRecord(in.Get()), Error::No_errors);
      BSplineTestReader reader(in.Get());
      ASSERT_EQ(BSplineNativeIO::Read_Native(&reader, &boxed), Error::No_errors);
    }
    {
      FileStream in(plainPath, ascii, false);
      ASSERT_EQ(Enter_FirstRecord(in.Get()), Error::No_errors);
      BSplineTestReader reader(in.Get());
      ASSERT_EQ(BSplineNativeIO::Read_Native(&reader, &unboxed), Error::No_errors);
    }
    BSpline::ExtentBox const* box = boxed.Inquire_ExtentBoxPtr();
    EXPECT_EQ(box->X(), Interval(7, 8));
    EXPECT_EQ(box->Y(), Interval(-3, -2));
    EXPECT_EQ(box->Z(), Interval(0, 0.5));
    // The empty box in the file leaves nothing cached, so there is nothing to discard. This has to
    // be asked before the box inquiry at the end, which would fill the cache.
    EXPECT_FALSE(unboxed.Reset_ExtentBox_IgnoreIntervals());
    // The line from (0, 0, 0) to (1, 1, 1), with the tolerance of its own range.
    ExpectSameData(boxed, unboxed);
    // The files said 0.25 and 123, yet both splines give the same tolerance, and the bound of 0.1
    // rules out either file value.
    EXPECT_EQ(boxed.Inquire_EquivalentKnotTolerance(), unboxed.Inquire_EquivalentKnotTolerance());
    EXPECT_LT(unboxed.Inquire_EquivalentKnotTolerance(), 0.1);
    EXPECT_EQ(unboxed.Inquire_ExtentBoxPtr()->X(), Interval(0, 1));
  }
}
