// Tests of the export's file writing and of its quiet message handler: a database written
// as XML text and as binary reads back with the same entities in the same order and their
// dictionaries; a file that cannot be opened gives Cannot_write_file and its error line,
// which the quiet handler keeps; what the quiet handler drops and what it passes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/object/Database.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/object/NativeFileReader.h"
#include "rq_lite/base/StreamTestFolder.h"
#include "rq_lite/object/NativeFileTools.h"
#include "vusk/NOPErrorHandler.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskKernelScene.h"
#include "vusk/VuskWriteFile.h"

namespace
{

class ExportFileReader : public RQ::NativeFileReader
{
public:
  explicit ExportFileReader(RQ::DataStream* stream) : NativeFileReader(stream, nullptr)
  {
    Register_EntityReader(RQ::BSplineCurve::NativeToken, &RQ::BSplineCurve::Read_Native);
    Register_EntityReader("BSplineSurface", &Reading<RQ::BSplineSurface>::Read_Native);
    Register_AttributeReader("DictionaryAttribute", &RQ::DictionaryAttribute::Read_Native,
                             RQ::DictionaryAttribute::Singleton_AttributeRegistry());
  }

protected:
  RQ::Error Prepare_Read() override { return RQ::Error::No_errors; }
  RQ::Error Complete_Read() override { return RQ::Error::No_errors; }

private:
  // The surface keeps its record reader for the file readers.
  template<class Kind>
  struct Reading : Kind
  {
    using Kind::Read_Native;
  };
};

// An entity as the tests compare it: its class and its dictionaries' "subClass" and
// "name" values, in chain order.
std::string Describe(RQ::Entity const* entity)
{
  std::string line = entity->Inquire_Description();
  RQ::EntityList<RQ::Attribute> attributes;
  entity->Inquire_Attributes(RQ::DictionaryAttribute::Singleton_AttributeRegistry(), &attributes, nullptr);
  for (int a = 0; a < attributes.Size(); a++)
  {
    RQ::DictionaryAttribute const* const d = RQ::DictionaryAttribute::Downcast(attributes[a]);
    line += std::string(" [") + d->Inquire_SubClass().ConstData() + " " + d->Value("name").ConstData() + "]";
  }
  return line;
}

std::vector<std::string> Describe(RQ::EntityList<RQ::Entity> const& entities)
{
  std::vector<std::string> lines;
  for (int i = 0; i < entities.Size(); i++)
    lines.push_back(Describe(entities[i]));
  return lines;
}

// What a file read back holds, entity by entity.
std::vector<std::string> Contents(std::string const& path, bool ascii)
{
  RQTest::FileStream in(path, ascii, false);
  EXPECT_NE(nullptr, in.Get());
  if (!in.Get())
    return {};
  ExportFileReader reader(in.Get());
  RQ::EntityList<RQ::Entity> entities;
  EXPECT_EQ(RQ::Error::No_errors, reader.ReadDataStream(&entities));
  std::vector<std::string> const contents = Describe(entities);
  for (int i = 0; i < entities.Size(); i++)
    entities[i]->Delete();
  return contents;
}

// The quiet handler registered for the scope's length; the handlers before it come back.
class QuietLogger
{
public:
  QuietLogger()
    : previous_(RQ::ErrorLogger::Inquire_ErrorHandler()), previousBase_(RQ::ErrorLoggerBase::Inquire_ErrorHandler())
  {
    RQ::ErrorLogger::Register_ErrorHandler(&quiet_);
  }
  ~QuietLogger()
  {
    RQ::ErrorLogger::Register_ErrorHandler(previous_);
    RQ::ErrorLoggerBase::Register_ErrorHandler(previousBase_);
  }

private:
  VUSK::NOPErrorHandler quiet_;
  RQ::ErrorHandler* previous_;
  RQ::ErrorHandlerBase* previousBase_;
};

// A database of two curves and a surface, the second curve with two dictionaries.
class ExportDatabase : public ::testing::Test
{
protected:
  void SetUp() override
  {
    database_ = new RQ::Database();
    RQ::BSplineCurve* curves[2] = {nullptr, nullptr};
    for (RQ::BSplineCurve*& curve : curves)
    {
      ASSERT_EQ(RQ::Error::No_errors, RQ::BSplineCurve::Create(&curve, 2, 1, false, false, false, 0));
      for (int k = 0; k < 4; k++)
        curve->bsplineData.Assign_Knot(k, 0, k < 2 ? 0. : 1.);
      double const end[3] = {1, 2, 3};
      curve->bsplineData.Assign_ControlPoint(1, 0, end);
    }
    RQ::BSplineSurface* surface = nullptr;
    ASSERT_EQ(RQ::Error::No_errors, RQ::BSplineSurface::Create(&surface, 2, 2, 1, 1, false, false, 0));
    for (short dir = 0; dir < 2; dir++)
      for (int k = 0; k < 4; k++)
        surface->bsplineData.Assign_Knot(k, dir, k < 2 ? 0. : 1.);
    for (int i = 0; i < 2; i++)
      for (int j = 0; j < 2; j++)
      {
        double const p[3] = {double(i), double(j), 0.};
        surface->bsplineData.Assign_ControlPoint(i, j, p);
      }
    VUSK::Attach_Dictionary(curves[1], "ZR::Kelvane");
    VUSK::Attach_Dictionary(curves[1], "ZR::Common")->Insert("name", "edgecurve-1");
    ASSERT_EQ(RQ::Error::No_errors, database_->Attach_Entity(curves[0]));
    ASSERT_EQ(RQ::Error::No_errors, database_->Attach_Entity(surface));
    ASSERT_EQ(RQ::Error::No_errors, database_->Attach_Entity(curves[1]));
  }
  void TearDown() override { EXPECT_EQ(RQ::Error::No_errors, database_->Delete()); }

  RQ::Database* database_ = nullptr;
  RQTest::StreamTestFolder folder_;
};

TEST_F(ExportDatabase, TextAndBinaryFilesHoldTheSameEntitiesInOrder)
{
  std::string const text = folder_.Path("model.a.vusk"), binary = folder_.Path("model.b.vusk");
  VuskTest::Output const written = VuskTest::Record([&] {
    EXPECT_EQ(RQ::Error::No_errors, VUSK::WriteFile(text.c_str(), database_, true, nullptr));
    EXPECT_EQ(RQ::Error::No_errors, VUSK::WriteFile(binary.c_str(), database_, false, nullptr));
  });
  EXPECT_TRUE(written.errors.empty());
  EXPECT_EQ("", written.printed);
  EXPECT_TRUE(RQ::XMLDataStream::File_Inquire_XMLDataStream(text.c_str()));
  EXPECT_TRUE(RQ::BinaryDataStream::File_Inquire_BinaryDataStream(binary.c_str()));
  // No application in the header: the library's own schema and an empty foreign one.
  std::string const bytes = RQTest::StreamTestFolder::Read(text);
  EXPECT_NE(std::string::npos, bytes.find(" ForeignSchema=\"\" ")) << bytes.substr(0, 200);

  // The database's members in its own order, every one with its dictionaries.
  RQ::EntityList<RQ::Entity> members;
  ASSERT_EQ(RQ::Error::No_errors, database_->InquireByClassID_Entities(RQ::Entity::Static_ClassID(), members, false));
  std::vector<std::string> const expected = Describe(members);
  ASSERT_EQ(3u, expected.size());
  EXPECT_EQ(1, std::count(expected.begin(), expected.end(), "B-spline Curve [ZR::Kelvane ] [ZR::Common edgecurve-1]"));
  EXPECT_EQ(expected, Contents(text, true));
  EXPECT_EQ(expected, Contents(binary, false));
}

// A file that cannot be opened: Cannot_write_file, the error line, and no file; the
// quiet handler keeps the line an error.
TEST_F(ExportDatabase, UnopenableFileGivesCannotWriteFile)
{
  std::string const path = folder_.Path("missing/model.vusk");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "text" : "binary");
    RQ::Error error;
    VuskTest::Output const out =
      VuskTest::Record([&] { error = VUSK::WriteFile(path.c_str(), database_, ascii, nullptr); });
    EXPECT_EQ(RQ::Error::Cannot_write_file, error);
    EXPECT_EQ(std::vector<std::string>{"WriteFile:  Cannot open " + path + " (No such file or directory)!\n"}, out.errors);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  RQ::Error error;
  std::string printed;
  {
    QuietLogger quiet;
    testing::internal::CaptureStdout();
    error = VUSK::WriteFile(path.c_str(), database_, true, nullptr);
    printed = testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(RQ::Error::Cannot_write_file, error);
  EXPECT_EQ("ERROR:  WriteFile:  Cannot open " + path + " (No such file or directory)!\n", printed);
}

// The quiet handler, slot by slot: info and debug vanish, warnings and entity errors come
// out as debug lines of the default handler, text errors stay errors.
TEST(NOPErrorHandler, DropsInfoAndDebugAndTurnsTheRestIntoDebugLines)
{
  RQ::EntityError const entityError(RQ::Error::Invalid_entity, nullptr, RQ::CharString("bad edge"));
  std::string const entityText = entityError.ToCharString().ConstData();
  VUSK::NOPErrorHandler quiet;
  RQ::CharString const text("a line\n");
  struct Case
  {
    char const* slot;
    std::function<void()> call;
    std::string printed;
  };
  std::vector<Case> const cases = {
    {"debug text", [&] { quiet.HandleDebug(text); }, ""},
    {"info text", [&] { quiet.HandleInfo(text); }, ""},
    {"warning text", [&] { quiet.HandleWarning(text); }, "DEBUG:  a line\n"},
    {"error text", [&] { quiet.HandleError(text); }, "ERROR:  a line\n"},
    {"debug entity error", [&] { quiet.HandleDebug(entityError); }, ""},
    {"info entity error", [&] { quiet.HandleInfo(entityError); }, "DEBUG:  " + entityText},
    {"warning entity error", [&] { quiet.HandleWarning(entityError); }, "DEBUG:  " + entityText},
    {"error entity error", [&] { quiet.HandleError(entityError); }, "DEBUG:  " + entityText},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.slot);
    testing::internal::CaptureStdout();
    c.call();
    EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout());
  }
}

// Registered, it takes the messages of the whole library, the foundation layer's too.
TEST(NOPErrorHandler, RegisteredItQuietensTheLogger)
{
  std::string printed;
  {
    QuietLogger quiet;
    testing::internal::CaptureStdout();
    RQ::ErrorLogger::LogInfo(RQ::CharString("Read succeeded...\n"));
    RQ::ErrorLogger::LogDebug(RQ::CharString("detail\n"));
    RQ::ErrorLogger::LogWarning(RQ::CharString("odd\n"));
    RQ::ErrorLogger::LogError(RQ::CharString("WriteFile:  Cannot open x!\n"));
    RQ::ErrorLoggerBase::LogInfo(RQ::CharString("pool grown\n"));
    RQ::ErrorLoggerBase::LogWarning(RQ::CharString("stream odd\n"));
    RQ::ErrorLoggerBase::LogError(RQ::CharString("stream bad\n"));
    printed = testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ("DEBUG:  odd\nERROR:  WriteFile:  Cannot open x!\nDEBUG:  stream odd\nERROR:  stream bad\n", printed);
}

} // namespace
