// Tests of the group and instance records: the fields written (the cached box or the
// invalid interval three times, the slot count, the member UIDs, the Transform's UID),
// and files of both encodings read back to groups and instances with the same members,
// box cache and placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NativeFileTools.h"
#include "NativeTestEntities.h"
#include "RecordingDataStream.h"
#include "RecordingErrorHandler.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector3D.h"
#include "rq/object/Group.h"
#include "rq/object/Instance.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/Transform.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::Group;
using RQ::Instance;
using RQ::IntervalVector3D;
using RQTest::PlacedEntity;

// A reader that knows groups and instances besides the test classes.
class GroupFileReader : public RQTest::TestFileReader
{
public:
  explicit GroupFileReader(RQ::DataStream* stream) : TestFileReader(stream, nullptr)
  {
    Register_EntityReader("Group", &Group::Read_Native);
    Register_EntityReader("Instance", &Instance::Read_Native);
  }
};

// Two placed entities, a group of both (the second twice) and an instance of the first
// moved by (10, 0, 0); the list of what is written and the deletion of all of it.
struct Scene
{
  Scene()
  {
    a = new PlacedEntity();
    a->label = "a";
    b = new PlacedEntity();
    b->label = "b";
    EntityList<Entity> members;
    members.Append(a);
    members.Append(b);
    members.Append(b);
    Group::Create(members, &group);
    Instance::Create(EntityList<Entity>(a), &instance);
    instance->Apply_Transform(RQ::TransformMatrix::Translation(RQ::Vector3D(10.0, 0.0, 0.0)));
    list.Append(group);
    list.Append(instance);
  }
  ~Scene()
  {
    instance->Delete();
    group->Delete();
  }
  // The duplicate membership warns.
  RQTest::RecordingErrorHandler handler;
  PlacedEntity* a;
  PlacedEntity* b;
  Group* group = nullptr;
  Instance* instance = nullptr;
  EntityList<Entity> list;
};

std::vector<std::string> Record(Entity const* entity, RQTest::RecordingDataStream const& stream,
                                RQ::NativeFileWriter const& writer, char const* name)
{
  return stream.ObjectValues(std::string("Header ") + name + " " +
                             std::to_string(writer.Entity_Inquire_UID(entity)));
}

TEST(GroupRecord, WrittenFields)
{
  Scene scene;
  RQTest::RecordingDataStream stream;
  RQ::NativeFileWriter writer(&stream, "acme", 7);
  ASSERT_EQ(writer.Queue_Entities(&scene.list), Error::No_errors);
  ASSERT_EQ(writer.Write_Data(), Error::No_errors);
  std::string const uidA = "UID " + std::to_string(writer.Entity_Inquire_UID(scene.a));
  std::string const uidB = "UID " + std::to_string(writer.Entity_Inquire_UID(scene.b));

  // No box cached: the invalid interval three times.
  EXPECT_EQ(Record(scene.group, stream, writer, "Group"),
            (std::vector<std::string>{"Interval 1 0", "Interval 1 0", "Interval 1 0", "Int32 3", uidA,
                                      uidB, uidB}));
  // The instance: its box was computed by nobody yet either; then its Transform.
  std::string const uidT =
    "UID " + std::to_string(writer.Entity_Inquire_UID(scene.instance->Inquire_TransformEntity()));
  EXPECT_EQ(Record(scene.instance, stream, writer, "Instance"),
            (std::vector<std::string>{"Interval 1 0", "Interval 1 0", "Interval 1 0", "Int32 1", uidA,
                                      uidT}));
}

TEST(GroupRecord, CachedBoxIsWrittenButNeverComputed)
{
  Scene scene;
  IntervalVector3D box;
  ASSERT_EQ(scene.instance->Inquire_ExtentBox(box), Error::No_errors);
  RQTest::RecordingDataStream stream;
  RQ::NativeFileWriter writer(&stream, "acme", 7);
  ASSERT_EQ(writer.Queue_Entities(&scene.list), Error::No_errors);
  ASSERT_EQ(writer.Write_Data(), Error::No_errors);
  std::vector<std::string> const fields = Record(scene.instance, stream, writer, "Instance");
  ASSERT_GE(fields.size(), 3u);
  EXPECT_EQ(fields[0], "Interval 10 11");
  EXPECT_EQ(fields[1], "Interval 0 1");
  EXPECT_EQ(scene.group->Inquire_CachedExtentBox(), nullptr);
}

class GroupFile : public testing::TestWithParam<bool>
{
protected:
  varntest::ScratchFolder folder_{"rq_group_record"};
  std::string Path() const { return folder_.file(GetParam() ? "groups.xml" : "groups.bin"); }
};

TEST_P(GroupFile, ReadBackWithTheSameMembersBoxAndPlacement)
{
  Scene scene;
  IntervalVector3D box;
  ASSERT_EQ(scene.instance->Inquire_ExtentBox(box), Error::No_errors);
  ASSERT_EQ(RQ::NativeFileWriter::Write(Path().c_str(), &scene.list, GetParam()), Error::No_errors);

  RQTest::FileStream in(Path(), GetParam(), false);
  GroupFileReader reader(in.Get());
  EntityList<Entity> result;
  ASSERT_EQ(reader.ReadDataStream(&result), Error::No_errors);
  Group* group = nullptr;
  Instance* instance = nullptr;
  for (int i = 0; i < result.Size(); i++)
  {
    if (Instance* const read = Instance::Downcast(result[i]))
      instance = read;
    else if (Group* const read = Group::Downcast(result[i]))
      group = read;
  }
  ASSERT_NE(group, nullptr);
  ASSERT_NE(instance, nullptr);

  // The group: no cache (computed on first use), members in slot order.
  EXPECT_EQ(group->Inquire_CachedExtentBox(), nullptr);
  EntityList<Entity> members;
  group->Inquire_Entities(&members);
  ASSERT_EQ(members.Size(), 3);
  ASSERT_NE(PlacedEntity::Downcast(members[0]), nullptr);
  EXPECT_EQ(PlacedEntity::Downcast(members[0])->label, RQ::CharString("a"));
  EXPECT_EQ(PlacedEntity::Downcast(members[1])->label, RQ::CharString("b"));
  EXPECT_EQ(members[1], members[2]);

  // The instance: the cached box with code 0, the same member and placement.
  ASSERT_NE(instance->Inquire_CachedExtentBox(), nullptr);
  EXPECT_EQ(instance->Inquire_CachedExtentBox()->error, Error::No_errors);
  EXPECT_EQ(instance->Inquire_CachedExtentBox()->box.X().Min(), 10.0);
  EntityList<Entity> placed;
  instance->Inquire_Entities(&placed);
  ASSERT_EQ(placed.Size(), 1);
  EXPECT_EQ(placed[0], members[0]);
  ASSERT_NE(instance->Inquire_Transform(), nullptr);
  for (int k = 0; k < 16; k++)
    EXPECT_EQ((*instance->Inquire_Transform())[k], (*scene.instance->Inquire_Transform())[k]) << k;

  instance->Delete();
  group->Delete();
}

INSTANTIATE_TEST_SUITE_P(Encodings, GroupFile, testing::Bool(),
                         [](testing::TestParamInfo<bool> const& info) {
                           return std::string(info.param ? "XML" : "Binary");
                         });

// Reference faults of a crafted file: a member UID that no record defines, a Transform
// UID that names an entity of another class.
class GroupFileFaults : public testing::Test
{
protected:
  varntest::ScratchFolder folder_{"rq_group_faults"};
};

void Write_Member(RQ::DataStream& stream)
{
  stream.WriteObjectHeader("PlacedEntity", 1);
  stream.WriteCString("member");
  stream.WriteInt32(1);
  stream.WriteReal64(2.0);
  stream.WriteUID(0);
  stream.WriteUID(0);
  stream.WriteInt32(0);
  stream.WriteObjectFooter();
}

void Write_GroupFields(RQ::DataStream& stream, std::vector<unsigned int> const& members)
{
  for (int k = 0; k < 3; k++)
    stream.WriteInterval(RQ::Interval(1.0, 0.0));
  stream.WriteInt32(static_cast<int>(members.size()));
  for (unsigned int uid : members)
    stream.WriteUID(uid);
}

TEST_F(GroupFileFaults, UnresolvedMemberAndWrongClassTransform)
{
  struct Case
  {
    char const* what;
    bool instance;
    Error expected;
    std::string message;
  };
  std::vector<Case> const cases = {
    {"member UID without record", false, Error::Unresolved_entitymap,
     "UIDMapper::Map_Entity:  Mapping UID 99 to NULL!\n"},
    {"Transform UID of another class", true, Error::Invalid_entitymap, ""},
  };
  for (Case const& c : cases)
  {
    std::string const path = folder_.file("faults.xml");
    RQTest::Write_CraftedFile(path, true, [&c](RQ::DataStream& stream) {
      Write_Member(stream);
      stream.WriteObjectHeader(c.instance ? "Instance" : "Group", 2);
      Write_GroupFields(stream, c.instance ? std::vector<unsigned int>{1} : std::vector<unsigned int>{1, 99});
      if (c.instance)
        stream.WriteUID(1);
      stream.WriteObjectFooter();
    });
    RQTest::RecordingErrorHandler handler;
    RQTest::FileStream in(path, true, false);
    GroupFileReader reader(in.Get());
    EntityList<Entity> result;
    EXPECT_EQ(reader.ReadDataStream(&result), c.expected) << c.what;
    Entity* const member = reader.UID_Inquire_Entity(1);
    Group* const group = Group::Downcast(reader.UID_Inquire_Entity(2));
    ASSERT_NE(group, nullptr) << c.what;
    std::string const message =
      c.instance ? "UIDMapper::Map_Entity:  Unexpected class for mapped Entity " + RQTest::Address(member) +
                     " (Placed Entity) - expecting Transform!\n"
                 : c.message;
    std::vector<std::string> const errors = handler.Texts("error");
    ASSERT_FALSE(errors.empty()) << c.what;
    EXPECT_EQ(errors[0], message) << c.what;
    // The slot or the reference is left empty; the resolved member stays.
    EntityList<Entity> members;
    group->Inquire_Entities(&members);
    EXPECT_EQ(members.Size(), 1) << c.what;
    EXPECT_EQ(group->Inquire_SlotCount(), c.instance ? 1 : 2) << c.what;
    if (c.instance)
    {
      EXPECT_EQ(Instance::Downcast(group)->Inquire_Transform(), nullptr);
    }
    // The member goes with the group, which binds it.
    group->Delete();
  }
}

TEST(GroupRecord, RecordCutShortHandsOutNothing)
{
  // A stream that refuses every read: the reader's first interval fails.
  RQTest::RecordingDataStream stream;
  GroupFileReader reader(&stream);
  for (auto read : {&Group::Read_Native, &Instance::Read_Native})
  {
    Entity* out = nullptr;
    EXPECT_EQ(read(&reader, &out), Error::Parsing_error);
    EXPECT_EQ(out, nullptr);
  }
}

} // namespace
