// Reading malformed native files of a curved model. The writer writes a finished curved
// cube with a cubic B-spline curve and a bilinear B-spline surface beside it, once as XML
// and once binary. A table of record mutations of the XML file must each fail with its
// status and message, and what the read made, which the caller owns, deletes cleanly one
// entity at a time in UID order and in the reverse order. A seeded fuzz then reads
// mutants of both files (bytes changed, cut, copied or dropped; records dropped, copied,
// swapped, renamed or renumbered; integer fields moved by one; links set to a record of
// another class) and deletes what each read left: no crash, no sanitizer report, and
// every read that succeeds hands out entities that pass their integrity check (or whose
// findings are accepted by design) and delete cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/object/EntityReference.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/curved/CurvedCubeSolid.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/object/NativeFileMutants.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQTest::Joined;
using RQTest::Lines;
using RQTest::XmlRecord;

namespace
{

// The surface record's reader, which the surface keeps for the file readers.
struct SurfaceReading : RQ::BSplineSurface
{
  using RQ::BSplineSurface::Read_Native;
};

// The curved records and the B-spline geometry records.
class ModelFileReader : public RQTest::CurvedFileReader
{
public:
  explicit ModelFileReader(RQ::DataStream* stream) : CurvedFileReader(stream)
  {
    Register_EntityReader(RQ::BSplineCurve::NativeToken, &RQ::BSplineCurve::Read_Native);
    Register_EntityReader(RQ::BSplineCurve::NativeToken_Bezier, &RQ::BSplineCurve::Read_Native);
    Register_EntityReader(RQ::BSplineSurface::NativeToken, &SurfaceReading::Read_Native);
    Register_EntityReader(RQ::BSplineSurface::NativeToken_Bezier, &SurfaceReading::Read_Native);
  }
};

// The two files the writer wrote, as bytes; written once for all tests.
struct WrittenFiles
{
  std::string xml;
  std::string binary;
};

WrittenFiles const& Written()
{
  static WrittenFiles const files = [] {
    WrittenFiles made;
    varntest::ScratchFolder const folder("rq_curved_malformed");
    RQTest::CurvedCubeSolid cube;
    RQ::BSplineCurve* const curve =
      RQTest::NewCurve(3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 2, 0, 2, 2, 1, 3, 0, 0}, 3, false, false);
    RQTest::Owned<RQ::BSplineSurface> const surface =
      RQTest::StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, RQTest::BilinearCorners(), 3, false);
    EntityList<Entity> list(cube.model);
    list.Append(curve);
    list.Append(surface.get());
    for (bool ascii : {true, false})
    {
      std::string const path = folder.file(ascii ? "model.xml" : "model.bin");
      EXPECT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &list, ascii), Error::No_errors);
      (ascii ? made.xml : made.binary) = RQTest::File_Contents(path);
    }
    curve->Delete();
    return made;
  }();
  return files;
}

struct Outcome
{
  Error status = Error::No_errors;
  std::vector<std::string> errors;
  // Of a successful read: the first error each failing integrity check logged.
  std::vector<std::string> failedChecks;
};

// Reads the bytes as a file of the encoding. A success hands out entities that are
// checked and deleted; after a failure every entity the reader lists is deleted on its
// own, in record order or, with `reverse`, from the last record up, and nothing is left.
Outcome Read(std::string const& bytes, bool ascii, bool reverse)
{
  // One folder for every read of the run, removed at exit.
  static varntest::ScratchFolder const folder("rq_curved_malformed_read");
  std::string const path = folder.file(ascii ? "mutant.xml" : "mutant.bin");
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  Outcome outcome;
  RQTest::RecordingErrorHandler log;
  // The model check orients loops and signs shells through the operations layer.
  RQTest::CurvedIntegrationStandIn const integration;
  {
    RQTest::FileStream in(path, ascii, false);
    if (!in.Get())
    {
      ADD_FAILURE() << "cannot open " << path;
      return outcome;
    }
    ModelFileReader reader(in.Get());
    EntityList<Entity> result;
    outcome.status = reader.ReadDataStream(&result);
    if (outcome.status == Error::No_errors)
    {
      for (int i = 0; i < result.Size(); i++)
      {
        std::size_t const before = log.Texts("error").size();
        if (result[i]->Check_Integrity(0, nullptr) != Error::No_errors)
        {
          std::vector<std::string> const errors = log.Texts("error");
          outcome.failedChecks.push_back(errors.size() > before ? errors[before] : "(no message)");
        }
      }
      EXPECT_EQ(Entity::Delete_Multiple(&result), Error::No_errors);
    }
    else
    {
      EXPECT_EQ(result.Size(), 0);
      EntityList<Entity> made;
      reader.Inquire_ReadEntities(&made);
      // Handles that read null once their entity is gone, also as a side effect.
      std::vector<RQ::EntityReference<Entity>> handles;
      for (int i = 0; i < made.Size(); i++)
        handles.emplace_back(made[reverse ? made.Size() - 1 - i : i]);
      // A refused delete (a curve its edge still binds) goes with the edge.
      for (RQ::EntityReference<Entity>& handle : handles)
        if (Entity* const entity = handle.Get())
        {
          handle = nullptr;
          entity->Delete();
        }
      reader.Inquire_ReadEntities(&made);
      EXPECT_EQ(made.Size(), 0);
    }
  }
  outcome.errors = log.Texts("error");
  return outcome;
}

bool Logged(Outcome const& outcome, std::string const& prefix)
{
  return std::any_of(outcome.errors.begin(), outcome.errors.end(),
                     [&](std::string const& text) { return text.rfind(prefix, 0) == 0; });
}

std::string AllErrors(Outcome const& outcome)
{
  std::string all;
  for (std::string const& text : outcome.errors)
    all += text;
  return all;
}

} // namespace

TEST(CurvedModelMalformed, BothWrittenFilesReadBackWhole)
{
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    Outcome const outcome = Read(ascii ? Written().xml : Written().binary, ascii, false);
    EXPECT_EQ(outcome.status, Error::No_errors) << AllErrors(outcome);
    EXPECT_EQ(outcome.failedChecks, std::vector<std::string>{});
    EXPECT_EQ(outcome.errors, std::vector<std::string>{});
  }
}

// Each mutation changes the XML file the writer wrote; the read fails with the status and
// logs a message that begins with the text given.
TEST(CurvedModelMalformed, EachMutationFailsWithItsStatusAndMessage)
{
  std::vector<std::string> const lines = Lines(Written().xml);
  std::vector<XmlRecord> const records = RQTest::XmlRecords(lines);
  XmlRecord const* const model = RQTest::First(records, "CurvedModel");
  XmlRecord const* const vertex = RQTest::First(records, "CurvedVertex");
  XmlRecord const* const line = RQTest::First(records, "Line");
  XmlRecord const* const curve = RQTest::First(records, "BSplineCurve");
  XmlRecord const* const surface = RQTest::First(records, "BSplineSurface");
  ASSERT_TRUE(model && vertex && line && curve && surface);
  // The model's UIDs end its record: regions, strings, wire edges, wire vertices.
  std::size_t const modelStrings = model->footer - 3;
  ASSERT_NE(lines[modelStrings], "0");
  // The fields of the B-spline block: the rational flag first; a curve's first control
  // point follows the flag, the degree, the coordinate count and the total, and its first
  // knot the four points, the Bezier flag, the tolerance and the knot count.
  std::size_t const curvePoint = curve->header + 5;
  std::size_t const curveKnot = curve->header + 12;
  std::size_t const surfaceRational = surface->header + 1;
  std::size_t const lineLimits = line->header + 3;
  ASSERT_EQ(lines[surfaceRational], "0");
  std::string const abort = "NativeFileReader::ReadDataStream:  Parsing error occurred near UID #";
  auto field = [&](std::size_t at, std::string const& value) {
    return [at, value](std::vector<std::string>& text) { text[at] = value; };
  };
  struct Case
  {
    char const* what;
    std::function<void(std::vector<std::string>&)> mutate;
    Error status;
    std::string message;
  };
  std::vector<Case> const cases = {
    {"the model's string is UID 0", field(modelStrings, "0"), Error::Invalid_topology,
     "Model::Update_PostNativeRead:  "},
    {"the model's string is UID 2^32", field(modelStrings, "4294967296"), Error::Parsing_error,
     abort + model->uid + " (CurvedModel) - aborting read!\n"},
    {"the model's string is UID 2^32 + 4", field(modelStrings, "4294967300"), Error::Parsing_error,
     abort + model->uid + " (CurvedModel) - aborting read!\n"},
    {"a vertex record has UID 0", field(vertex->header, "<CurvedVertex UID=\"0\">"), Error::Parsing_error,
     "NativeFileReader::Read_Entity:  Record CurvedVertex has no UID!\n"},
    {"a vertex record is defined twice",
     [vertex](std::vector<std::string>& text) {
       std::vector<std::string> const copy(text.begin() + static_cast<long>(vertex->header),
                                           text.begin() + static_cast<long>(vertex->footer) + 1);
       text.insert(text.begin() + static_cast<long>(vertex->footer) + 1, copy.begin(), copy.end());
     },
     Error::Parsing_error, "NativeFileReader::Read_Entity:  UID #" + vertex->uid + " of CurvedVertex is defined twice!\n"},
    {"a rational surface of three coordinates", field(surfaceRational, "1"), Error::Parsing_error,
     "BSplineSurface::Read_Native:  Rational surface with 3 coordinates!\n"},
    {"a boolean field of 2", field(surfaceRational, "2"), Error::Parsing_error,
     abort + surface->uid + " (BSplineSurface) - aborting read!\n"},
    {"a NaN knot", field(curveKnot, "nan"), Error::Parsing_error, "BSplineNativeIO::Read_Native:  Knot is not finite!\n"},
    {"an infinite knot", field(curveKnot, "-inf"), Error::Parsing_error,
     "BSplineNativeIO::Read_Native:  Knot is not finite!\n"},
    {"a NaN control point", field(curvePoint, "nan 0 0"), Error::Parsing_error,
     "BSplineNativeIO::Read_Native:  Control point is not finite!\n"},
    {"an infinite control point", field(curvePoint, "0 inf 0"), Error::Parsing_error,
     "BSplineNativeIO::Read_Native:  Control point is not finite!\n"},
    {"line limits from -inf", field(lineLimits, "-inf 1"), Error::Parsing_error,
     "NativeFileReader::ReadLimits:  Invalid limits [-inf, 1]!\n"},
    {"line limits to inf", field(lineLimits, "0 inf"), Error::Parsing_error,
     "NativeFileReader::ReadLimits:  Invalid limits [0, inf]!\n"},
    {"NaN line limits", field(lineLimits, "nan 1"), Error::Parsing_error,
     "NativeFileReader::ReadLimits:  Invalid limits [nan, 1]!\n"},
    {"line limits of infinite length", field(lineLimits, "-1e308 1e308"), Error::Parsing_error,
     "NativeFileReader::ReadLimits:  Invalid limits [-1e+308, 1e+308]!\n"},
    {"reversed line limits", field(lineLimits, "1 0"), Error::Parsing_error,
     "NativeFileReader::ReadLimits:  Invalid limits [1, 0]!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    std::vector<std::string> mutated = lines;
    c.mutate(mutated);
    for (bool reverse : {false, true})
    {
      Outcome const outcome = Read(Joined(mutated), true, reverse);
      EXPECT_EQ(outcome.status, c.status) << AllErrors(outcome);
      EXPECT_TRUE(Logged(outcome, c.message)) << AllErrors(outcome);
    }
  }
  // The stream footer cut by two to six bytes: its closing '>' is gone.
  std::string const& whole = Written().xml;
  for (std::size_t cut = 2; cut <= 6; cut++)
  {
    SCOPED_TRACE(cut);
    for (bool reverse : {false, true})
    {
      Outcome const outcome = Read(whole.substr(0, whole.size() - cut), true, reverse);
      EXPECT_EQ(outcome.status, Error::Parsing_error);
      EXPECT_TRUE(Logged(outcome, "XMLDataStream::ReadObjectHeader:  Cannot find object token!\n"))
        << AllErrors(outcome);
    }
  }
}

// Seeded mutants of both files; each read runs to its end and its reader is destroyed.
// The count keeps the test to a few seconds in Release; the address sanitizer records a
// full stack at every allocation, so a sanitized run reads the first quarter of them.
//
// A file may hold values that read soundly and still make a model its check refuses: a
// coordinate moved away from the edges and faces through it, a cached box that no longer
// holds its curve, a sense or a link changed to another entity of the right class. The
// reader copies what the file says and leaves judging it to the check; those findings
// are accepted by design. Any other failing check of a successful read fails the test.
TEST(CurvedModelMalformed, FuzzedFilesNeverCrashAndEverySuccessIsSound)
{
#if defined(__SANITIZE_ADDRESS__)
  int const mutants = 250;
#else
  int const mutants = 1000;
#endif
  int successes = 0;
  for (bool ascii : {true, false})
  {
    std::string const& whole = ascii ? Written().xml : Written().binary;
    // One stream per file: a shorter run reads the first mutants of a longer one.
    std::mt19937 random(ascii ? 163u : 164u);
    for (int i = 0; i < mutants; i++)
    {
      bool const records = ascii && i % 2 == 1;
      std::string const mutant = records ? RQTest::Mutate_Records(whole, random) : RQTest::Mutate_Bytes(whole, random);
      SCOPED_TRACE(testing::Message() << (ascii ? "XML" : "binary") << " mutant " << i);
      Outcome const outcome = Read(mutant, ascii, i % 2 == 0);
      if (outcome.status == Error::No_errors)
      {
        successes++;
        for (std::string const& finding : outcome.failedChecks)
          EXPECT_TRUE(RQTest::Accepted_ByDesign(finding)) << finding;
      }
    }
  }
  // Some mutants change nothing that matters (a digit of a coordinate, a copied footer).
  EXPECT_GT(successes, 0);
}
