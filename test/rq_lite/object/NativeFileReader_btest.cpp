// The native file reader: files written by the writer, XML and binary, read back through
// registered readers to equal entities; the schema check; the failures that abort a read
// (a class without reader, a negative UID count, an attribute record with no entity
// before it) and the mapping failures; the hooks; shared attributes with their
// references; the reading primitives; and the probe of a file's encoding.
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>

#include <map>
#include <string>
#include <vector>

#include "NativeFileTools.h"
#include "NativeTestEntities.h"
#include "PlacedScene.h"
#include "RecordingErrorHandler.h"
#include "rq/base/Dictionary.h"
#include "rq/base/Frame.h"
#include "rq/base/GeneralFrame.h"
#include "rq/object/Database.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/object/EntityReferenceListBase.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "src/tools/ScratchFolder.h"

using namespace RQ;
using namespace RQTest;

namespace
{

using Pairs = std::map<std::string, std::string>;

// The pairs of each dictionary attribute of the entity, in chain order.
std::vector<Pairs> Dictionaries(Entity const* entity)
{
  EntityList<Attribute> attributes;
  entity->InquireByClassID_Attributes(DictionaryAttribute::Static_ClassID(), &attributes, nullptr);
  std::vector<Pairs> all;
  for (int i = 0; i < attributes.Size(); i++)
  {
    DictionaryAttribute const* const dictionary = DictionaryAttribute::Downcast(attributes[i]);
    Pairs pairs;
    Array<CharString> const keys = dictionary->Keys();
    for (int k = 0; k < keys.Size(); k++)
      pairs[keys[k].ConstData()] = dictionary->Value(keys[k]).ConstData();
    all.push_back(pairs);
  }
  return all;
}

void Add_Dictionary(Entity* entity, Pairs const& pairs)
{
  AttributeRegistry* const registry = DictionaryAttribute::Singleton_AttributeRegistry();
  DictionaryAttribute* const dictionary = new (registry) DictionaryAttribute(registry, entity);
  for (auto const& pair : pairs)
    dictionary->Insert(pair.first.c_str(), pair.second.c_str());
}

// Three placed entities, each with a Transform of its own (the identity, a translation,
// a turn and a scale), dictionaries on the first two, a loose reference from the first
// to an entity that is not written, and peers (the third, and null).
struct Scene : PlacedScene
{
  Scene()
  {
    std::vector<TransformMatrix> const matrices = {
      TransformMatrix::Identity(), TransformMatrix::Translation(Vector3D(1, 2, 3)),
      TransformMatrix::Rotation(30.0, Vector3D(0, 0, 1), Vector3D(1, 0, 0))};
    for (int i = 0; i < 3; i++)
    {
      Transform* const transform = Add(-7 + 100 * i, 0.1 * (i + 1))->placement.Get();
      TransformAccess::Run(transform, matrices[i]);
      if (i == 2)
        TransformAccess::Run(transform, TransformMatrix::Scale(1.5, Vector3D(0, 1, 0)));
    }
    Add_Dictionary(placed[0], {{"colour", "red"}, {"subClass", "paint"}});
    Add_Dictionary(placed[0], {{"note", "a \"quoted\" <text> & more"}});
    Add_Dictionary(placed[1], {});
    placed[0]->loose = new PlacedEntity();
    placed[0]->peers.Append(placed[2]);
    placed[0]->peers.Append(nullptr);
  }
};

// A placed entity read back against its original: its values, the sixteen entries of its
// placement, its dictionaries, and the loose reference, which is not written.
void Expect_ReadBackEqual(PlacedEntity const* read, PlacedEntity const* original)
{
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->label, original->label);
  EXPECT_EQ(read->number, original->number);
  EXPECT_EQ(read->weight, original->weight);
  ASSERT_NE(read->placement.Get(), nullptr);
  for (int k = 0; k < 16; k++)
    EXPECT_EQ(read->placement->Inquire_Transform()[k], original->placement->Inquire_Transform()[k]) << k;
  EXPECT_EQ(Dictionaries(read), Dictionaries(original));
  EXPECT_EQ(read->loose.Get(), nullptr);
}

void Delete_All(EntityList<Entity> const& entities)
{
  for (int i = 0; i < entities.Size(); i++)
    entities[i]->Delete();
}

// Deletes the entities that a failed read made, found through their UIDs.
void Delete_Read(NativeFileReader const& reader, unsigned long uids)
{
  for (unsigned long uid = 1; uid <= uids; uid++)
    if (Entity* const entity = reader.UID_Inquire_Entity(uid))
      entity->Delete();
}

// A record of a placed entity with the given placement UID and peer count (no peers
// follow).
void Write_PlacedRecord(DataStream& stream, unsigned int uid, unsigned int placement, int peers)
{
  stream.WriteObjectHeader("PlacedEntity", uid);
  stream.WriteCString("crafted");
  stream.WriteInt32(1);
  stream.WriteReal64(2.0);
  stream.WriteUID(placement);
  stream.WriteUID(0);
  stream.WriteInt32(peers);
  stream.WriteObjectFooter();
}

class ReadScene : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_reader"};
  std::string Path() const { return folder_.file(GetParam() ? "scene.xml" : "scene.bin"); }
};

std::string EncodingName(testing::TestParamInfo<bool> const& info)
{
  return info.param ? "XML" : "Binary";
}

} // namespace

TEST_P(ReadScene, WrittenEntitiesReadBackEqual)
{
  Scene scene;
  ASSERT_EQ(NativeFileWriter::Write(Path().c_str(), &scene.list, GetParam()), Error::No_errors);

  FileStream in(Path(), GetParam(), false);
  TestFileReader reader(in.Get(), nullptr);
  EntityList<Entity> result;
  ASSERT_EQ(reader.ReadDataStream(&result), Error::No_errors);
  EXPECT_EQ(reader.prepared, 1);
  EXPECT_EQ(reader.completed, 1);
  EXPECT_STREQ(reader.Inquire_Header().schemaPackage, "rq");
  EXPECT_EQ(reader.Inquire_SchemaVersionCode(), 0x06061400u);
  EXPECT_EQ(reader.Inquire_ForeignSchemaVersionCode(), 0u);

  // The major entities in record order; the Transforms only as their support.
  ASSERT_EQ(result.Size(), 3);
  for (int i = 0; i < 3; i++)
  {
    SCOPED_TRACE(i);
    PlacedEntity const* const read = PlacedEntity::Downcast(result[i]);
    ASSERT_NO_FATAL_FAILURE(Expect_ReadBackEqual(read, scene.placed[i]));
    EXPECT_EQ(reader.UID_Inquire_Entity(i + 1), read->placement.Get());
  }
  EXPECT_EQ(Dictionaries(result[0]).size(), 2u);
  PlacedEntity const* const first = PlacedEntity::Downcast(result[0]);
  ASSERT_EQ(first->peers.Size(), 2);
  EXPECT_EQ(first->peers[0], result[2]);
  EXPECT_EQ(first->peers[1], nullptr);
  Delete_All(result);
}

// The UIDs of the records: an entity record needs its own, an unshared attribute record
// none; each fault aborts the read naming the record, and the reader deletes what it made.
TEST_P(ReadScene, RecordsWithAWrongUIDAbortTheRead)
{
  {
    Scene scene;
    ASSERT_EQ(NativeFileWriter::Write(Path().c_str(), &scene.list, true), Error::No_errors);
  }
  std::vector<std::string> lines;
  {
    std::ifstream file(Path());
    for (std::string line; std::getline(file, line);)
      lines.push_back(line);
  }
  auto find = [&](std::string const& prefix, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); i++)
      if (lines[i].rfind(prefix, 0) == 0)
        return i;
    return lines.size();
  };
  std::size_t const attribute = find("<DictionaryAttribute UID=\"0\">", 0);
  std::size_t const placed = find("<PlacedEntity UID=\"", 0);
  ASSERT_LT(attribute, lines.size());
  ASSERT_LT(placed, lines.size());
  std::size_t const second = find("<PlacedEntity UID=\"", placed + 1);
  ASSERT_LT(second, lines.size());
  std::string const uid = lines[placed].substr(19, lines[placed].find('"', 19) - 19);
  struct Case
  {
    char const* what;
    std::size_t line;
    std::string text;
    std::string message;
  };
  Case const cases[] = {
    {"an unshared attribute with a UID", attribute, "<DictionaryAttribute UID=\"9\">",
     "NativeFileReader::Read_Entity:  Unshared attribute DictionaryAttribute has UID #9!\n"},
    {"an entity record with UID 0", placed, "<PlacedEntity UID=\"0\">",
     "NativeFileReader::Read_Entity:  Record PlacedEntity has no UID!\n"},
    {"a UID defined twice", second, "<PlacedEntity UID=\"" + uid + "\">",
     "NativeFileReader::Read_Entity:  UID #" + uid + " of PlacedEntity is defined twice!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    std::string const path = folder_.file("mutated.xml");
    {
      std::ofstream file(path, std::ios::trunc);
      for (std::size_t i = 0; i < lines.size(); i++)
      {
        file << (i == c.line ? c.text : lines[i]) << "\n";
      }
    }
    RecordingErrorHandler handler;
    FileStream in(path, true, false);
    TestFileReader reader(in.Get(), nullptr);
    EntityList<Entity> result;
    EXPECT_EQ(reader.ReadDataStream(&result), Error::Parsing_error);
    EXPECT_EQ(result.Size(), 0);
    std::vector<std::string> const errors = handler.Texts("error");
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.message), errors.end()) << testing::PrintToString(errors);
    Delete_Read(reader, 9);
  }
}

TEST_P(ReadScene, DatabaseMembersReadBackEqual)
{
  Scene scene;
  Database* const database = new Database();
  // Attached in another order than the scene's: the file follows the database.
  for (int i : {2, 0, 1})
    ASSERT_EQ(database->Attach_Entity(scene.placed[i]), Error::No_errors);
  ASSERT_EQ(NativeFileWriter::Write(Path().c_str(), database, GetParam()), Error::No_errors);

  FileStream in(Path(), GetParam(), false);
  TestFileReader reader(in.Get(), nullptr);
  EntityList<Entity> result;
  ASSERT_EQ(reader.ReadDataStream(&result), Error::No_errors);
  ASSERT_EQ(result.Size(), 3);
  int const order[] = {2, 0, 1};
  for (int i = 0; i < 3; i++)
  {
    SCOPED_TRACE(i);
    PlacedEntity const* const read = PlacedEntity::Downcast(result[i]);
    ASSERT_NO_FATAL_FAILURE(Expect_ReadBackEqual(read, scene.placed[order[i]]));
    // What was read belongs to no database until the application attaches it.
    EXPECT_EQ(read->Inquire_Database(), nullptr);
  }
  Delete_All(result);
  // The members go with the database, which binds them.
  database->Delete();
  scene.placed.clear();
}

TEST_P(ReadScene, ClassWithoutReaderAbortsTheReadNamingItsRecord)
{
  Scene scene;
  ASSERT_EQ(NativeFileWriter::Write(Path().c_str(), &scene.list, GetParam()), Error::No_errors);
  FileStream in(Path(), GetParam(), false);
  TestFileReader reader(in.Get(), nullptr);
  reader.Register_EntityReader("PlacedEntity", nullptr);
  RecordingErrorHandler handler;
  EntityList<Entity> result;
  EXPECT_EQ(reader.ReadDataStream(&result), Error::Parsing_error);
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{
              "NativeFileReader::Read_Entity:  No reader registered for PlacedEntity!\n",
              "NativeFileReader::ReadDataStream:  Parsing error occurred near UID #4 (PlacedEntity) - aborting read!\n"}));
  EXPECT_EQ(result.Size(), 0);
  EXPECT_EQ(reader.completed, 0);
  // The three Transforms before it were read and stay the caller's.
  for (unsigned long uid = 1; uid <= 3; uid++)
    EXPECT_NE(Transform::Downcast(reader.UID_Inquire_Entity(uid)), nullptr) << uid;
  Delete_Read(reader, 3);
}

INSTANTIATE_TEST_SUITE_P(Encodings, ReadScene, testing::Values(true, false), EncodingName);

TEST(NativeFileReader, SchemaPackagesMustBeTheLibrarysAndTheExpectedForeignOne)
{
  struct Case
  {
    char const* schema;
    char const* foreign;
    char const* expected;
    Error result;
    char const* message;
  };
  std::vector<Case> const cases = {
    {"rq", "", nullptr, Error::No_errors, nullptr},
    {"rq", "acme", "acme", Error::No_errors, nullptr},
    {"rq", "acme", nullptr, Error::Wrong_schema,
     "NativeFileReader::ReadStreamHeader:  Unexpected foreign schema package name >acme< - expected ><!\n"},
    {"rq", "", "acme", Error::Wrong_schema,
     "NativeFileReader::ReadStreamHeader:  Unexpected foreign schema package name >< - expected >acme<!\n"},
    {"rq", "other", "acme", Error::Wrong_schema,
     "NativeFileReader::ReadStreamHeader:  Unexpected foreign schema package name >other< - expected >acme<!\n"},
    {"xq", "", nullptr, Error::Wrong_schema,
     "NativeFileReader::ReadStreamHeader:  Unexpected schema package name >xq< - expected >rq<!\n"},
  };
  varntest::ScratchFolder folder("rq_reader");
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::string(c.schema) + "/" + c.foreign);
    std::string const path = folder.file("schema.xml");
    {
      FileStream out(path, true, true);
      DataStream::Header header = LibraryHeader(c.foreign);
      std::snprintf(header.schemaPackage, sizeof header.schemaPackage, "%s", c.schema);
      out.Get()->WriteStreamHeader(header);
      out.Get()->WriteStreamFooter();
    }
    RecordingErrorHandler handler;
    FileStream in(path, true, false);
    TestFileReader reader(in.Get(), c.expected);
    EntityList<Entity> result;
    EXPECT_EQ(reader.ReadDataStream(&result), c.result);
    EXPECT_EQ(reader.prepared, c.result == Error::No_errors ? 1 : 0);
    EXPECT_EQ(handler.Texts("error"),
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

TEST(NativeFileReader, ReferenceToAnUndefinedOrWrongEntityFailsTheMapping)
{
  varntest::ScratchFolder folder("rq_reader");
  std::string const path = folder.file("mapping.xml");
  // Placement UID 99 names no record; UID 2 names a placed entity, not a Transform.
  for (unsigned int placement : {99u, 2u})
  {
    SCOPED_TRACE(placement);
    Write_CraftedFile(path, true, [placement](DataStream& stream) {
      Write_PlacedRecord(stream, 1, placement, 0);
      Write_PlacedRecord(stream, 2, 0, 0);
    });
    RecordingErrorHandler handler;
    FileStream in(path, true, false);
    TestFileReader reader(in.Get(), nullptr);
    EntityList<Entity> result;
    Error const read = reader.ReadDataStream(&result);
    std::string const wrongClass = "UIDMapper::Map_Entity:  Unexpected class for mapped Entity " +
                                   Address(reader.UID_Inquire_Entity(2)) + " (Placed Entity) - expecting Transform!\n";
    EXPECT_EQ(read, placement == 99 ? Error::Unresolved_entitymap : Error::Invalid_entitymap);
    EXPECT_EQ(handler.Texts("error"),
              (std::vector<std::string>{placement == 99 ? "UIDMapper::Map_Entity:  Mapping UID 99 to NULL!\n" : wrongClass,
                                        "NativeFileReader::ReadDataStream:  Entity mapping error occurred - aborting read!\n"}));
    EXPECT_EQ(reader.completed, 0);
    EXPECT_EQ(result.Size(), 0);
    Delete_Read(reader, 2);
  }
}

TEST(NativeFileReader, NegativeUIDCountAbortsTheRead)
{
  varntest::ScratchFolder folder("rq_reader");
  std::string const path = folder.file("count.bin");
  Write_CraftedFile(path, false, [](DataStream& stream) { Write_PlacedRecord(stream, 1, 0, -1); });
  RecordingErrorHandler handler;
  FileStream in(path, false, false);
  TestFileReader reader(in.Get(), nullptr);
  EntityList<Entity> result;
  EXPECT_EQ(reader.ReadDataStream(&result), Error::Parsing_error);
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{
              "NativeFileReader::ReadEntityUIDList:  Invalid entry count -1!\n",
              "NativeFileReader::ReadDataStream:  Parsing error occurred near UID #1 (PlacedEntity) - aborting read!\n"}));
  EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
}

TEST(NativeFileReader, AttributeRecordBeforeAnyEntityAbortsTheRead)
{
  varntest::ScratchFolder folder("rq_reader");
  std::string const path = folder.file("orphan.xml");
  Write_CraftedFile(path, true, [](DataStream& stream) {
    stream.WriteObjectHeader("DictionaryAttribute", 0);
    stream.WriteInt32(1);
    stream.WriteCString("key");
    stream.WriteCString("value");
    stream.WriteObjectFooter();
    Write_PlacedRecord(stream, 1, 0, 0);
  });
  AttributeRegistry* const registry = DictionaryAttribute::Singleton_AttributeRegistry();
  int const attributes = registry->Size();
  RecordingErrorHandler handler;
  FileStream in(path, true, false);
  TestFileReader reader(in.Get(), nullptr);
  EntityList<Entity> result;
  EXPECT_EQ(reader.ReadDataStream(&result), Error::Parsing_error);
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{
              "NativeFileReader::Read_Entity:  No Entity to carry DictionaryAttribute!\n",
              "NativeFileReader::ReadDataStream:  Parsing error occurred near UID #0 (DictionaryAttribute) - aborting read!\n"}));
  EXPECT_EQ(registry->Size(), attributes);
  EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
}

TEST(NativeFileReader, HooksFrameTheReadAndTheirFailuresAreItsResult)
{
  struct Case
  {
    Error prepare;
    Error complete;
    int completed;
    int entities;
  };
  std::vector<Case> const cases = {
    {Error::Not_implemented, Error::No_errors, 0, 0},
    {Error::No_errors, Error::User_canceled, 1, 1},
  };
  varntest::ScratchFolder folder("rq_reader");
  std::string const path = folder.file("hooks.xml");
  Write_CraftedFile(path, true, [](DataStream& stream) { Write_PlacedRecord(stream, 1, 0, 0); });
  for (Case const& c : cases)
  {
    FileStream in(path, true, false);
    TestFileReader reader(in.Get(), nullptr);
    reader.prepareResult = c.prepare;
    reader.completeResult = c.complete;
    EntityList<Entity> result;
    EXPECT_EQ(reader.ReadDataStream(&result), c.prepare != Error::No_errors ? c.prepare : c.complete);
    EXPECT_EQ(reader.prepared, 1);
    EXPECT_EQ(reader.completed, c.completed);
    EXPECT_EQ(result.Size(), c.entities);
    // Nothing is read before the read is prepared.
    EXPECT_EQ(reader.UID_Inquire_Entity(1) != nullptr, c.entities == 1);
    Delete_Read(reader, 1);
  }
}

TEST(NativeFileReader, SharedAttributeReadBackIsCarriedByEveryEntityAgain)
{
  varntest::ScratchFolder folder("rq_reader");
  std::string const path = folder.file("shared.xml");
  AttributeRegistry* const written = TaggedSharedAttribute::Create_Registry();
  AttributeRegistry* const read = TaggedSharedAttribute::Create_Registry();
  {
    TaggedSharedAttribute* const shared = TaggedSharedAttribute::Create(written, 42);
    PlacedEntity* const a = new PlacedEntity();
    PlacedEntity* const b = new PlacedEntity();
    shared->Attach_Entity(a);
    shared->Attach_Entity(b);
    a->support = written;
    EntityList<Entity> list(a);
    list.Append(b);
    ASSERT_EQ(NativeFileWriter::Write(path.c_str(), &list, true), Error::No_errors);
    a->Delete();
    b->Delete();
  }
  FileStream in(path, true, false);
  TestFileReader reader(in.Get(), nullptr, read);
  EntityList<Entity> result;
  ASSERT_EQ(reader.ReadDataStream(&result), Error::No_errors);
  ASSERT_EQ(result.Size(), 2);
  TaggedSharedAttribute* const shared = TaggedSharedAttribute::Downcast(reader.UID_Inquire_Entity(3));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->tag, 42);
  EXPECT_EQ(shared->Inquire_AttributeRegistry(), read);
  EntityList<Entity> carriers;
  shared->Inquire_Entities(&carriers);
  ASSERT_EQ(carriers.Size(), 2);
  EXPECT_EQ(carriers[0], result[0]);
  EXPECT_EQ(carriers[1], result[1]);
  EXPECT_EQ(result[0]->InquireByClassID_FirstAttribute(TaggedSharedAttribute::Static_ClassID()), shared);
  Delete_All(result);
  read->Delete();
  written->Delete();
}

TEST(NativeFileReader, PrimitivesReadWhatTheWriterWrote)
{
  varntest::ScratchFolder folder("rq_reader");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    std::string const path = folder.file(ascii ? "values.xml" : "values.bin");
    Dictionary dictionary;
    dictionary.Insert("a", "1");
    dictionary.Insert("b", "");
    GeneralFrame const general(Vector3D(1, 2, 3), Vector3D(2, 0, 0), Vector3D(0, 3, 0), Vector3D(1, 1, 4));
    {
      FileStream out(path, ascii, true);
      out.Get()->WriteStreamHeader(LibraryHeader());
      NativeFileWriter writer(out.Get(), nullptr, 0);
      ASSERT_EQ(writer.WriteEntityHeader(nullptr, "Values"), Error::No_errors);
      writer.WriteCString("text");
      writer.WriteCharString("more text");
      writer.WriteDictionary(dictionary);
      writer.WriteVector4(Vector4D(1, 2, 3, 4));
      writer.WriteVector2(Vector2D(5, 6));
      writer.WriteInterval(Interval(-1, 1));
      writer.WriteUInt32(4000000000u);
      writer.WriteInt16(-300);
      writer.WriteUInt8(200);
      writer.WriteBoolean(true);
      writer.WriteGeneralFrame(general);
      // A frame as a reader meets it: axes that are not yet unit and orthogonal.
      writer.WriteVector3(Vector3D(7, 8, 9));
      writer.WriteVector3(Vector3D(0, 0, 2));
      writer.WriteVector3(Vector3D(3, 0, 1));
      // Axes that make no frame.
      writer.WriteVector3(Vector3D(0, 0, 0));
      writer.WriteVector3(Vector3D(0, 0, 0));
      writer.WriteVector3(Vector3D(0, 0, 0));
      out.Get()->WriteObjectFooter();
      out.Get()->WriteStreamFooter();
    }
    FileStream in(path, ascii, false);
    TestFileReader reader(in.Get(), nullptr);
    std::string name;
    unsigned int uid = 1;
    ASSERT_EQ(Enter_FirstRecord(in.Get(), &name, &uid), Error::No_errors);
    EXPECT_EQ(name, "Values");
    EXPECT_EQ(uid, 0u);
    char* text = nullptr;
    ASSERT_EQ(reader.ReadCString(&text), Error::No_errors);
    EXPECT_STREQ(text, "text");
    std::free(text);
    CharString more;
    ASSERT_EQ(reader.ReadCharString(more), Error::No_errors);
    EXPECT_EQ(more, CharString("more text"));
    Dictionary readDictionary;
    ASSERT_EQ(reader.ReadDictionary(readDictionary), Error::No_errors);
    EXPECT_TRUE(readDictionary == dictionary);
    EXPECT_EQ(readDictionary.Size(), 2);
    Vector4D v4;
    Vector2D v2;
    Interval interval;
    unsigned int u32 = 0;
    short i16 = 0;
    unsigned char u8 = 0;
    bool flag = false;
    ASSERT_EQ(reader.ReadVector4(v4), Error::No_errors);
    ASSERT_EQ(reader.ReadVector2(v2), Error::No_errors);
    ASSERT_EQ(reader.ReadInterval(interval), Error::No_errors);
    ASSERT_EQ(reader.ReadUInt32(&u32), Error::No_errors);
    ASSERT_EQ(reader.ReadInt16(&i16), Error::No_errors);
    ASSERT_EQ(reader.ReadUInt8(&u8), Error::No_errors);
    ASSERT_EQ(reader.ReadBoolean(&flag), Error::No_errors);
    EXPECT_EQ(v4.W(), 4.0);
    EXPECT_EQ(v2.V(), 6.0);
    EXPECT_EQ(interval, Interval(-1, 1));
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(i16, -300);
    EXPECT_EQ(u8, 200);
    EXPECT_TRUE(flag);
    GeneralFrame readGeneral;
    ASSERT_EQ(reader.ReadGeneralFrame(readGeneral), Error::No_errors);
    EXPECT_EQ(readGeneral.Second().Y(), 3.0);
    EXPECT_EQ(readGeneral.Third().Z(), 4.0);

    Frame frame;
    ASSERT_EQ(reader.ReadFrame(frame), Error::No_errors);
    EXPECT_EQ(frame.Origin().Z(), 9.0);
    EXPECT_NEAR(frame.ZAxis().Z(), 1.0, 1e-15);
    EXPECT_NEAR(frame.XAxis().X(), 1.0, 1e-15);
    EXPECT_NEAR(frame.XAxis().Z(), 0.0, 1e-15);
    EXPECT_NEAR(frame.YAxis().Y(), 1.0, 1e-15);

    RecordingErrorHandler handler;
    EXPECT_EQ(reader.ReadFrame(frame), Error::Invalid_specification);
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{"NativeFileReader::ReadFrame:  Invalid frame definition!\n"});
  }
}

TEST(NativeFileReader, UIDListsMustStartEmptyAndHoldTheUIDsRead)
{
  varntest::ScratchFolder folder("rq_reader");
  std::string const path = folder.file("lists.xml");
  Write_CraftedFile(path, true, [](DataStream& stream) {
    stream.WriteObjectHeader("Lists", 0);
    for (int list = 0; list < 2; list++)
    {
      stream.WriteInt32(2);
      stream.WriteUID(5);
      stream.WriteUID(0);
    }
    stream.WriteObjectFooter();
  });
  FileStream in(path, true, false);
  TestFileReader reader(in.Get(), nullptr);
  ASSERT_EQ(Enter_FirstRecord(in.Get()), Error::No_errors);

  EntityList<Entity> entities;
  ASSERT_EQ(reader.ReadEntityUIDList(&entities), Error::No_errors);
  ASSERT_EQ(entities.Size(), 2);
  EXPECT_EQ(UIDMapper::Entity_UID(entities[0]), 5ul);
  EXPECT_EQ(entities[1], nullptr);

  PlacedEntity* const holder = new PlacedEntity();
  EntityReferenceListBase<ParentReference<Entity>, Entity> references(holder);
  ASSERT_EQ(reader.ReadEntityUIDList(&references), Error::No_errors);
  ASSERT_EQ(references.Size(), 2);
  EXPECT_EQ(references.Inquire_Reference(0).Inquire_EntityUID(), 5ul);
  EXPECT_EQ(references.Inquire_Reference(1).Inquire_EntityUID(), 0ul);

  // Lists that hold entries already are refused before anything is read.
  RecordingErrorHandler handler;
  EXPECT_EQ(reader.ReadEntityUIDList(&entities), Error::Invalid_specification);
  EXPECT_EQ(reader.ReadEntityUIDList(&references), Error::Invalid_specification);
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{"NativeFileReader::ReadEntityUIDList:  Entity list must be empty initially!\n",
                                      "NativeFileReader::ReadEntityUIDList:  Reference list must be empty initially!\n"}));
  EXPECT_EQ(entities.Size(), 2);
  references.Clear();
  holder->Delete();
}

TEST(NativeFileReader, ProbeTellsNativeFilesFromOthers)
{
  varntest::ScratchFolder folder("rq_reader");
  Scene scene;
  std::string const xml = folder.file("scene.xml");
  std::string const binary = folder.file("scene.bin");
  std::string const text = folder.file("notes.txt");
  ASSERT_EQ(NativeFileWriter::Write(xml.c_str(), &scene.list, true), Error::No_errors);
  ASSERT_EQ(NativeFileWriter::Write(binary.c_str(), &scene.list, false), Error::No_errors);
  {
    std::FILE* const file = std::fopen(text.c_str(), "w");
    std::fputs("just some notes\nabout nothing\n", file);
    std::fclose(file);
  }
  for (std::string const& path : {xml, binary})
  {
    DataStream::Header header;
    EXPECT_EQ(NativeFileReader::File_Inquire_StreamHeader(path.c_str(), header), Error::No_errors) << path;
    EXPECT_STREQ(header.schemaPackage, "rq");
    EXPECT_EQ(header.schemaVersionCode, 0x06061400u);
    EXPECT_STREQ(header.foreignSchemaPackage, "");
    EXPECT_EQ(std::string(header.date).size(), 24u);
  }
  for (std::string const& path : {text, folder.file("missing.xml")})
  {
    RecordingErrorHandler handler;
    DataStream::Header header = LibraryHeader("acme");
    EXPECT_EQ(NativeFileReader::File_Inquire_StreamHeader(path.c_str(), header), Error::Parsing_error) << path;
    EXPECT_STREQ(header.schemaPackage, "");
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{"NativeFileReader::File_Inquire_StreamHeader:  " + path +
                                       " is not a native data file!\n"});
  }
}

TEST(NativeFileReader, LibraryAttributeReadersNeedACarrierAndKeepWhatTheyBeganOnFailure)
{
  struct Case
  {
    std::string name;
    NativeFileReader::AttributeReaderFunction read;
    AttributeRegistry* registry;
  };
  std::vector<Case> const cases = {
    {"DictionaryAttribute", &DictionaryAttribute::Read_Native, DictionaryAttribute::Singleton_AttributeRegistry()},
    {"SharedAttributeRef", &::SharedAttributeRef::Read_Native, ::SharedAttributeRef::Singleton_AttributeRegistry()},
  };
  varntest::ScratchFolder folder("rq_reader");
  std::string const path = folder.file("cut.xml");
  // A record that ends before its first value.
  Write_CraftedFile(path, true, [](DataStream& stream) {
    stream.WriteObjectHeader("Cut", 0);
    stream.WriteObjectFooter();
  });
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    FileStream in(path, true, false);
    TestFileReader reader(in.Get(), nullptr);
    ASSERT_EQ(Enter_FirstRecord(in.Get()), Error::No_errors);
    int const before = c.registry->Size();

    RecordingErrorHandler handler;
    // Not null, so that the reads are seen to clear it.
    int notNull = 0;
    Attribute* out = reinterpret_cast<Attribute*>(&notNull);
    EXPECT_EQ(c.read(&reader, c.registry, nullptr, &out), Error::Parsing_error);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(c.registry->Size(), before);
    EXPECT_EQ(handler.Texts("error"),
              std::vector<std::string>{c.name + "::Read_Native:  No Entity to carry the attribute!\n"});

    // With a carrier the attribute is made; the failed read leaves it there, not handed out.
    PlacedEntity* const carrier = new PlacedEntity();
    out = reinterpret_cast<Attribute*>(&notNull);
    EXPECT_EQ(c.read(&reader, c.registry, carrier, &out), Error::Parsing_error);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(c.registry->Size(), before + 1);
    EntityList<Attribute> attributes;
    c.registry->Inquire_Attributes(&attributes, nullptr);
    EXPECT_EQ(attributes[attributes.Size() - 1]->Inquire_FirstEntity(), carrier);
    carrier->Delete();
    EXPECT_EQ(c.registry->Size(), before);
  }
}
