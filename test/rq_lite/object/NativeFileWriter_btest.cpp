// The native file writer: the queue (support first, then the requested entities), UIDs
// 1..n in record order with the attribute records at UID 0 behind their carrier, what a
// record holds for references inside and outside the file, shared attributes and their
// references, and the failures of Write: a minor entity, a missing folder, and a rewrite
// that fails and keeps the previous file; and the file a write replaces: its mode and the
// links to it kept, stale temporary files removed, a device written in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "MadeEntities.h"
#include "NativeFileTools.h"
#include "NativeTestEntities.h"
#include "PlacedScene.h"
#include "RecordingDataStream.h"
#include "RecordingErrorHandler.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/object/EntityUIDMapper.h"
#include "rq/object/NativeFileWriter.h"
#include "src/tools/ScratchFolder.h"

using namespace RQ;
using namespace RQTest;

namespace
{

// Entities to write: `placed` each placed by a Transform of its own, the first two with
// dictionaries, the first with an attribute that is not written; `outside`, referenced
// loosely by the first and never requested (the reference binds it: it goes with the
// first). Everything goes with the scene.
struct Scene : PlacedScene
{
  Scene()
  {
    for (int i = 0; i < 3; i++)
      Add(10 * i, 0.5 * i);
    AttributeRegistry* const registry = DictionaryAttribute::Singleton_AttributeRegistry();
    (new (registry) DictionaryAttribute(registry, placed[0]))->Insert("colour", "red");
    ProbeAttribute::Create(placed[0]);
    (new (registry) DictionaryAttribute(registry, placed[0]))->Assign_SubClass("paint");
    (new (registry) DictionaryAttribute(registry, placed[1]))->Insert("colour", "blue");
    outside = new PlacedEntity();
    placed[0]->loose = outside;
    placed[0]->peers.Append(placed[2]);
    placed[0]->peers.Append(nullptr);
  }

  PlacedEntity* outside;
};

// Queues and writes the list into a recording stream; both steps must succeed.
void Record(EntityList<Entity> const& list, RecordingDataStream& stream)
{
  NativeFileWriter writer(&stream, "acme", 7);
  ASSERT_EQ(writer.Queue_Entities(&list), Error::No_errors);
  ASSERT_EQ(writer.Write_Data(), Error::No_errors);
}

std::vector<std::string> Folder_Entries(std::filesystem::path const& folder)
{
  std::vector<std::string> names;
  for (auto const& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

// A recording stream whose text writes fail from the given one on (counted from 1; 0:
// none fails): a failed write is recorded as "failed".
class FailingTextStream : public RecordingDataStream
{
public:
  explicit FailingTextStream(int failFrom) : failFrom_(failFrom) {}
  RQ::Error WriteCString(char const* text) override
  {
    if (failFrom_ > 0 && ++written_ >= failFrom_)
    {
      lines.push_back("failed");
      return Error::Cannot_write_file;
    }
    return RecordingDataStream::WriteCString(text);
  }

private:
  int failFrom_;
  int written_ = 0;
};

// A dictionary's record as it was written from its key list: the count, then each key of
// Keys() with Value(key), up to the first failure.
Error Reference_WriteDictionary(NativeFileWriter& writer, Dictionary const& dictionary)
{
  Array<CharString> const keys = dictionary.Keys();
  Error error = writer.WriteInt32(keys.Size());
  for (int i = 0; i < keys.Size() && error == Error::No_errors; i++)
  {
    error = writer.WriteCharString(keys[i]);
    if (error == Error::No_errors)
      error = writer.WriteCharString(dictionary.Value(keys[i]));
  }
  return error;
}

} // namespace

TEST(NativeFileWriter, NumbersSupportThenEntitiesWithTheirAttributesBehindThem)
{
  Scene scene;
  RecordingDataStream stream;
  NativeFileWriter writer(&stream, "acme", 7);
  ASSERT_EQ(writer.Queue_Entities(&scene.list), Error::No_errors);
  ASSERT_EQ(writer.Write_Data(), Error::No_errors);

  std::vector<std::string> const headers = {
    "Header Transform 1",    "Header Transform 2",           "Header Transform 3",
    "Header PlacedEntity 4", "Header DictionaryAttribute 0", "Header DictionaryAttribute 0",
    "Header PlacedEntity 5", "Header DictionaryAttribute 0", "Header PlacedEntity 6"};
  EXPECT_EQ(stream.ObjectHeaders(), headers);
  EXPECT_EQ(stream.lines.front(), "StreamHeader");
  EXPECT_EQ(stream.lines.back(), "StreamFooter");
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(writer.Entity_Inquire_UID(scene.placed[k]->placement.Get()), static_cast<unsigned long>(k + 1));
    EXPECT_EQ(writer.Entity_Inquire_UID(scene.placed[k]), static_cast<unsigned long>(k + 4));
  }
  EXPECT_EQ(writer.Entity_Inquire_UID(scene.outside), 0ul);
  EXPECT_EQ(writer.Entity_Inquire_UID(nullptr), 0ul);

  // The placement is UID 1, the loose reference leaves the file (0), the peers are 6
  // and null.
  std::vector<std::string> const first = {"CString piece 0", "Int32 0", "Real64 0", "UID 1",
                                          "UID 0",           "Int32 2", "UID 6",    "UID 0"};
  EXPECT_EQ(stream.ObjectValues("Header PlacedEntity 4"), first);

  EXPECT_STREQ(stream.header.schemaPackage, "rq");
  EXPECT_EQ(stream.header.schemaVersionCode, 0x06061400u);
  EXPECT_STREQ(stream.header.foreignSchemaPackage, "acme");
  EXPECT_EQ(stream.header.foreignSchemaVersionCode, 7u);
  EXPECT_EQ(std::string(stream.header.date).size(), 24u);
}

// The writer's UIDs are those its mapper gives the queue it numbered (the k-th entity UID
// k, through EntityUIDMapper::ReverseMap_UID): for lists of random lengths with entities
// requested twice, for entities outside the queue, and after the queue is numbered a
// second time with one entity more.
TEST(NativeFileWriter, UIDsAreThoseTheMapperOfTheQueueGives)
{
  std::mt19937 random(20261230);
  for (int size : {0, 1, 2, 7, 40, 600})
    for (bool twice : {false, true})
    {
      SCOPED_TRACE(std::to_string(size) + (twice ? " queued twice" : ""));
      Made made;
      std::vector<Entity*> pool;
      for (int i = 0; i < size + 5; i++)
        pool.push_back(made.Make());
      // Mostly distinct entities, some requested again; the last four stay outside.
      EntityList<Entity> list;
      for (int i = 0; i < size; i++)
        list.Append(random() % 8 == 0 && i > 0 ? list[static_cast<int>(random() % i)] : pool[i]);
      RecordingDataStream stream;
      NativeFileWriter writer(&stream, "acme", 7);
      // The queue as each numbering left it; the second request adds one entity.
      std::vector<EntityList<Entity>> numberings;
      ASSERT_EQ(writer.Queue_Entities(&list), Error::No_errors);
      numberings.push_back(writer.Inquire_Queue());
      if (twice)
      {
        EntityList<Entity> more = list;
        more.Append(pool[size]);
        ASSERT_EQ(writer.Queue_Entities(&more), Error::No_errors);
        numberings.push_back(writer.Inquire_Queue());
      }
      EXPECT_EQ(size, numberings[0].Size());
      // The reference: each numbering of the queue made in a mapper of the writer's kind.
      EntityUIDMapper reference(false);
      for (EntityList<Entity> const& queue : numberings)
        for (int k = 1; k <= queue.Size(); k++)
          ASSERT_TRUE(reference.UID_Associate_Entity(static_cast<unsigned long>(k), queue[k - 1]));
      int numbered = 0;
      for (Entity* entity : pool)
      {
        unsigned long const expected = reference.ReverseMap_UID(UIDMapper::Entity_UID(entity));
        EXPECT_EQ(expected, writer.Entity_Inquire_UID(entity));
        if (expected != 0)
          numbered++;
      }
      EXPECT_EQ(0ul, writer.Entity_Inquire_UID(nullptr));
      for (int i = size + 1; i < size + 5; i++)
        EXPECT_EQ(0ul, writer.Entity_Inquire_UID(pool[i]));
      if (size > 0)
      {
        EXPECT_GT(numbered, 0);
      }
    }
}

TEST(NativeFileWriter, EmptyListWritesHeaderAndFooterOnly)
{
  RecordingDataStream stream;
  Record(EntityList<Entity>(), stream);
  EXPECT_EQ(stream.lines, (std::vector<std::string>{"StreamHeader", "StreamFooter"}));
}

TEST(NativeFileWriter, SharedAttributeAndItsReferencesWrittenOnlyWhenItsRegistryIsSupport)
{
  AttributeRegistry* const registry = TaggedSharedAttribute::Create_Registry();
  TaggedSharedAttribute* const shared = TaggedSharedAttribute::Create(registry, 42);
  PlacedEntity* const a = new PlacedEntity();
  PlacedEntity* const b = new PlacedEntity();
  ASSERT_EQ(shared->Attach_Entity(a), Error::No_errors);
  ASSERT_EQ(shared->Attach_Entity(b), Error::No_errors);
  EntityList<Entity> list(a);
  list.Append(b);

  {
    // Without the registry as support the shared attribute is not in the file, and
    // neither are the references to it.
    RecordingDataStream stream;
    Record(list, stream);
    EXPECT_EQ(stream.ObjectHeaders(), (std::vector<std::string>{"Header PlacedEntity 1", "Header PlacedEntity 2"}));
  }
  {
    // The registry leaves the queue; its writable attribute goes to the end.
    a->support = registry;
    RecordingDataStream stream;
    Record(list, stream);
    std::vector<std::string> const headers = {"Header PlacedEntity 1", "Header SharedAttributeRef 0",
                                              "Header PlacedEntity 2", "Header SharedAttributeRef 0",
                                              "Header TaggedSharedAttribute 3"};
    EXPECT_EQ(stream.ObjectHeaders(), headers);
    EXPECT_EQ(stream.ObjectValues("Header SharedAttributeRef 0"), std::vector<std::string>{"UID 3"});
    EXPECT_EQ(stream.ObjectValues("Header TaggedSharedAttribute 3"), std::vector<std::string>{"Int32 42"});
  }
  a->Delete();
  b->Delete();
  registry->Delete();
}

TEST(NativeFileWriter, MinorEntityIsRefusedAndLeavesNoFile)
{
  varntest::ScratchFolder folder("rq_writer");
  std::string const path = folder.file("minor.xml");
  TestMinorEntity* const minor = new TestMinorEntity();
  PlacedEntity* const placed = new PlacedEntity();
  EntityList<Entity> list(placed);
  list.Append(minor);
  RecordingErrorHandler handler;
  for (bool ascii : {true, false})
  {
    handler.Forget();
    EXPECT_EQ(NativeFileWriter::Write(path.c_str(), &list, ascii), Error::Entity_not_major);
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"NativeFileWriter::Queue_Entities:  Cannot queue minor Entity " +
                                       Address(minor) + " (Test Minor Entity)!\n"});
    EXPECT_TRUE(Folder_Entries(folder.path()).empty());
  }
  minor->Delete();
  placed->Delete();
}

TEST(NativeFileWriter, MissingFolderCannotBeOpened)
{
  varntest::ScratchFolder folder("rq_writer");
  std::string const path = folder.file("missing/file.xml");
  Scene scene;
  RecordingErrorHandler handler;
  for (bool ascii : {true, false})
  {
    handler.Forget();
    EXPECT_EQ(NativeFileWriter::Write(path.c_str(), &scene.list, ascii), Error::Cannot_write_file);
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"NativeFileWriter::Write:  Cannot open " + path + " (No such file or directory)!\n"});
  }
  EXPECT_TRUE(Folder_Entries(folder.path()).empty());
}

TEST(NativeFileWriter, FailedRewriteKeepsThePreviousFile)
{
  varntest::ScratchFolder folder("rq_writer");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    std::string const path = folder.file(ascii ? "scene.xml" : "scene.bin");
    Scene scene;
    ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &scene.list, ascii), Error::No_errors);
    std::string const before = File_Contents(path);
    ASSERT_FALSE(before.empty());

    // The last entity's record fails halfway: the stream refuses its weight.
    scene.placed[2]->weight = std::numeric_limits<double>::quiet_NaN();
    RecordingErrorHandler handler;
    EXPECT_EQ(NativeFileWriter::Write(path.c_str(), &scene.list, ascii), Error::Formatting_error);
    EXPECT_EQ(File_Contents(path), before);
    std::vector<std::string> const entries = Folder_Entries(folder.path());
    EXPECT_EQ(std::count(entries.begin(), entries.end(), std::filesystem::path(path).filename().string()), 1);
    EXPECT_EQ(entries.size(), ascii ? 1u : 2u);
  }
}

TEST(NativeFileWriter, SuccessfulRewriteReplacesTheFile)
{
  varntest::ScratchFolder folder("rq_writer");
  std::string const path = folder.file("scene.xml");
  Scene scene;
  ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &scene.list, true), Error::No_errors);
  std::string const before = File_Contents(path);
  scene.placed[1]->label = "renamed";
  ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &scene.list, true), Error::No_errors);
  std::string const after = File_Contents(path);
  EXPECT_NE(after, before);
  EXPECT_NE(after.find("\"renamed\""), std::string::npos);
  EXPECT_EQ(Folder_Entries(folder.path()), std::vector<std::string>{"scene.xml"});
}

namespace
{

namespace fs = std::filesystem;

fs::perms Mode_Of(fs::path const& path)
{
  return fs::status(path).permissions();
}

// The names in the folder that look like temporary files of a write.
std::vector<std::string> Temporaries(fs::path const& folder)
{
  std::vector<std::string> found;
  for (fs::directory_entry const& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp") != std::string::npos)
      found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

struct Rewritten
{
  char const* name;
  char const* path;                               // what is written
  std::vector<std::pair<char const*, char const*>> links;  // link, the name it holds
  char const* file;                               // the regular file the path names
  fs::perms mode;                                 // its mode before, kept after
};

} // namespace

// A rewrite through a path that is a file or a chain of links: each link stays a link,
// the file it ends at gets the new contents and keeps its mode, and no temporary is left.
TEST(NativeFileWriter, RewriteKeepsTheFileModeAndTheLinks)
{
  fs::perms const owner = fs::perms::owner_read | fs::perms::owner_write;
  Rewritten const cases[] = {
    {"private file", "scene.xml", {}, "scene.xml", owner},
    {"group-readable file", "scene.xml", {}, "scene.xml", owner | fs::perms::group_read},
    {"relative link", "link.xml", {{"link.xml", "data/real.xml"}}, "data/real.xml", owner},
    {"chain of links", "outer.xml", {{"outer.xml", "data/inner.xml"}, {"data/inner.xml", "real.xml"}},
     "data/real.xml", owner},
    {"dangling link", "link.xml", {{"link.xml", "data/new.xml"}}, "data/new.xml", fs::perms::none},
  };
  for (Rewritten const& c : cases)
  {
    SCOPED_TRACE(c.name);
    varntest::ScratchFolder folder("rq_writer");
    fs::create_directories(folder.path() / "data");
    for (auto const& link : c.links)
      fs::create_symlink(link.second, folder.path() / link.first);
    std::string const path = folder.file(c.path);
    fs::path const file = folder.path() / c.file;
    Scene scene;
    if (c.mode != fs::perms::none)
    {
      ASSERT_EQ(NativeFileWriter::Write(file.c_str(), &scene.list, true), Error::No_errors);
      fs::permissions(file, c.mode);
    }
    scene.placed[1]->label = "renamed";
    ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &scene.list, true), Error::No_errors);
    for (auto const& link : c.links)
    {
      EXPECT_TRUE(fs::is_symlink(folder.path() / link.first)) << link.first;
      EXPECT_EQ(fs::read_symlink(folder.path() / link.first), fs::path(link.second));
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_NE(File_Contents(file).find("\"renamed\""), std::string::npos);
    if (c.mode != fs::perms::none)
    {
      EXPECT_EQ(Mode_Of(file), c.mode);
    }
    EXPECT_TRUE(Temporaries(folder.path()).empty());
  }
}

// Temporary files of the writer that no writer holds (left by a killed one) go with the
// next write of the same file; one a live writer holds, the user's own files of similar
// names and those of other files stay.
TEST(NativeFileWriter, StaleTemporariesGoAndHeldOnesAndOtherFilesStay)
{
  varntest::ScratchFolder folder("rq_writer");
  std::string const path = folder.file("scene.bin");
  for (char const* name : {"scene.bin.tmp-rqwrite0", "scene.bin.tmp-rqwrite1", "scene.bin.tmp-rqwrite12",
                           "scene.bin.tmp-rqwritex", "scene.bin.tmp0", "scene.bin.tmp7", "other.bin.tmp-rqwrite0"})
    std::ofstream(folder.file(name)) << "partial";
  int const held = open(folder.file("scene.bin.tmp-rqwrite1").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  Scene scene;
  EXPECT_EQ(NativeFileWriter::Write(path.c_str(), &scene.list, false), Error::No_errors);
  close(held);
  EXPECT_EQ(Temporaries(folder.path()),
            (std::vector<std::string>{"other.bin.tmp-rqwrite0", "scene.bin.tmp-rqwrite1", "scene.bin.tmp-rqwritex",
                                      "scene.bin.tmp0", "scene.bin.tmp7"}));
  EXPECT_GT(fs::file_size(path), 0u);
}

// A device is written where it is (a rename would put a regular file in its place), and
// a write that fails there says why.
TEST(NativeFileWriter, AFullDeviceFailsWithTheReasonAndStaysADevice)
{
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    Scene scene;
    RecordingErrorHandler handler;
    EXPECT_EQ(NativeFileWriter::Write("/dev/full", &scene.list, ascii), Error::Cannot_write_file);
    std::vector<std::string> const errors = handler.Texts("error");
    ASSERT_FALSE(errors.empty());
    // The scene fits the stream's buffer: the write fails when the file is closed.
    EXPECT_EQ(errors.back(), "NativeFileWriter::Write:  Cannot close /dev/full (No space left on device)!\n");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
}

// A dictionary is written as from its key list: a seeded table of dictionaries (empty, one
// entry, many sharing buckets, replaced and removed keys, empty values), each written
// whole and with its text writes failing from each one on, gives the same lines and the
// same error as the writing of Keys() and Value() of each key.
TEST(NativeFileWriter, DictionaryIsWrittenAsFromItsKeyList)
{
  std::mt19937 random(20261231);
  for (int n = 0; n < 300; n++)
  {
    SCOPED_TRACE(n);
    Dictionary dictionary;
    int const entries = n < 3 ? n : static_cast<int>(random() % 60);
    for (int e = 0; e < entries; e++)
    {
      std::string const key = "k" + std::to_string(random() % 90);
      std::string const value = random() % 5 == 0 ? "" : "v" + std::to_string(random());
      dictionary.Insert(key.c_str(), value.c_str());
      if (random() % 7 == 0)
        dictionary.Remove(("k" + std::to_string(random() % 90)).c_str());
    }
    int const texts = 2 * dictionary.Size();
    for (int failFrom = 0; failFrom <= texts + 1; failFrom++)
    {
      SCOPED_TRACE(failFrom);
      FailingTextStream written(failFrom), expected(failFrom);
      NativeFileWriter writer(&written, nullptr, 0), reference(&expected, nullptr, 0);
      Error const error = writer.WriteDictionary(dictionary);
      ASSERT_EQ(Reference_WriteDictionary(reference, dictionary), error);
      ASSERT_EQ(expected.lines, written.lines);
      ASSERT_EQ(failFrom >= 1 && failFrom <= texts, error != Error::No_errors);
    }
  }
}
