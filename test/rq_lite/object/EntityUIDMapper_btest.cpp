// Entity UID mapper: numbers to one or several entities, the entity texts, removal of
// entities, typed lookups, the dump, and the replacement of copied entities by their
// copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MadeEntities.h"
#include "MappedLists.h"
#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/Database.h"
#include "rq/object/EntityMapperAttribute.h"
#include "rq/object/EntityUIDMapper.h"
#include "rq/object/Group.h"

using namespace RQ;
using RQTest::Made;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;
using RQTest::TestMajorEntity;
using RQTest::TestMinorEntity;
using RQTest::TestReferrer;
using RQTest::UID;

namespace
{

std::vector<Entity*> Entities(EntityUIDMapper const& mapper, unsigned long uid)
{
  EntityList<Entity> list;
  mapper.UID_Inquire_Entities(uid, &list);
  return std::vector<Entity*>(list.begin(), list.end());
}

struct AssociateCase
{
  char const* name;
  bool multiValued;
  bool keepsFirst;
};

// GoogleTest prints every parameter as it registers the cases; by default it prints a
// struct's bytes, padding included.
void PrintTo(AssociateCase const& c, std::ostream* out)
{
  *out << c.name;
}

class EntityUIDMapperAssociate : public ::testing::TestWithParam<AssociateCase>
{
};

TEST_P(EntityUIDMapperAssociate, SecondEntityOfANumber)
{
  AssociateCase const& t = GetParam();
  RecordingErrorHandler log;
  Made made;
  TestMajorEntity* e = made.Make();
  TestMajorEntity* f = made.Make();
  EntityUIDMapper mapper(t.multiValued);
  EXPECT_TRUE(mapper.UID_Associate_Entity(7, e));
  EXPECT_TRUE(mapper.UID_Associate_Entity(7, f));
  EXPECT_EQ(Entities(mapper, 7), t.keepsFirst ? (std::vector<Entity*>{e, f}) : std::vector<Entity*>{f});
  EXPECT_EQ(mapper.UID_Inquire_Entity<Entity>(7), t.keepsFirst ? static_cast<Entity*>(e) : f);
  // e keeps its attribute either way; without the pair its reverse list is empty.
  EXPECT_NE(mapper.Entity_Inquire_Attribute(e, false), nullptr);
  Array<unsigned long> olds;
  mapper.ReverseMap_UID(UID(e), &olds);
  EXPECT_EQ(olds.Size(), t.keepsFirst ? 1 : 0);
  EXPECT_TRUE(log.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EntityUIDMapperAssociate,
                         ::testing::Values(AssociateCase{"SingleValued", false, false},
                                           AssociateCase{"MultiValued", true, true}),
                         [](::testing::TestParamInfo<AssociateCase> const& info) {
                           return std::string(info.param.name);
                         });

TEST(EntityUIDMapper, Texts)
{
  Made made;
  TestMajorEntity* e = made.Make();
  EntityUIDMapper mapper(false);
  mapper.UID_Associate_Entity(3, e);
  EXPECT_EQ(std::string(mapper.UID_ToCharString(3, true).ConstData()), "UID 3");
  EXPECT_EQ(std::string(mapper.UID_ToCharString(0, false).ConstData()),
            CharString::Sprintf("Entity %p () - gen = 0, copied = F", static_cast<void*>(nullptr))
              .ConstData());
  EXPECT_EQ(std::string(mapper.UID_ToCharString(UID(e), false).ConstData()),
            CharString::Sprintf("Entity %p (Test Major Entity) - gen = 0, copied = F",
                                static_cast<void*>(e))
              .ConstData());
}

TEST(EntityUIDMapper, RemoveEntity)
{
  RecordingErrorHandler log;
  Made made;
  TestMajorEntity* e = made.Make();
  TestMajorEntity* stranger = made.Make();
  EntityUIDMapper mapper(true);
  mapper.UID_Associate_Entity(1, e);
  mapper.UID_Associate_Entity(2, e);
  EXPECT_EQ(mapper.Remove_Entity(stranger), 0);
  EXPECT_EQ(Entities(mapper, 1), std::vector<Entity*>{e});
  EXPECT_EQ(mapper.Remove_Entity(e), 2);
  EXPECT_EQ(mapper.Entity_Inquire_Attribute(e, false), nullptr);
  EXPECT_TRUE(Entities(mapper, 1).empty());
  EXPECT_TRUE(mapper.Contains_UID(1));
  EXPECT_EQ(mapper.Check_Integrity(), Error::No_errors);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(EntityUIDMapper, UnassociateKeepsTheAttribute)
{
  Made made;
  TestMajorEntity* e = made.Make();
  EntityUIDMapper mapper(true);
  mapper.UID_Associate_Entity(1, e);
  EXPECT_TRUE(mapper.UID_Unassociate_Entity(1, e));
  EXPECT_FALSE(mapper.UID_Unassociate_Entity(1, e));
  EXPECT_NE(mapper.Entity_Inquire_Attribute(e, false), nullptr);
  EXPECT_EQ(mapper.Remove_UID(1), 0);
}

TEST(EntityUIDMapper, TypedLookupsLeaveOutOtherClasses)
{
  RecordingErrorHandler log;
  Made made;
  TestMajorEntity* major = made.Make();
  TestMinorEntity* minor = made.Make<TestMinorEntity>();
  EntityUIDMapper mapper(true);
  EntityList<Entity> both;
  both.Append(minor);
  both.Append(major);
  EXPECT_EQ(mapper.UID_Associate_Entities(4, &both), 2);
  EXPECT_EQ(mapper.UID_Inquire_Entity<TestMajorEntity>(4), nullptr);
  EntityList<TestMajorEntity> majors;
  mapper.UID_Inquire_Entities(4, &majors);
  ASSERT_EQ(majors.Size(), 1);
  EXPECT_EQ(majors[0], major);
  EXPECT_EQ(mapper.UID_Inquire_Entity<TestMajorEntity>(5), nullptr);
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{
              CharString::Sprintf("EntityUIDMapper::UID_Inquire_Entity:  Unexpected mapped Entity %p "
                                  "(Test Minor Entity) - expecting TestMajorEntity!\n",
                                  static_cast<void*>(minor))
                .ConstData(),
              CharString::Sprintf("EntityUIDMapper::UID_Inquire_Entities:  Unexpected mapped Entity %p "
                                  "(Test Minor Entity) - expecting TestMajorEntity!\n",
                                  static_cast<void*>(minor))
                .ConstData()}));
}

TEST(EntityUIDMapper, PrintHasNoSymmetricLine)
{
  RecordingErrorHandler log;
  Made made;
  TestMajorEntity* e = made.Make();
  EntityUIDMapper mapper(false);
  mapper.UID_Associate_Entity(1, e);
  mapper.Print();
  std::vector<std::string> const info = log.Texts("info");
  ASSERT_EQ(info.size(), 3u);
  EXPECT_EQ(info[0], std::string(39, '-') + "\n" +
                       CharString::Sprintf("EntityUIDMapper %p:\n", static_cast<void*>(&mapper)).ConstData() +
                       "\tmultiValued = false\n\tallowUnmappedEntities = false\n"
                       "\tignoreCopyEvents = true\n\tignoreReplaceEvents = false\n"
                       "\tunresolvedEntityMaps = false\n\tinvalidEntityMaps = false\n");
  EXPECT_EQ(info[1], CharString::Sprintf("Mapping[0] (%p):\n", static_cast<void*>(&mapper)).ConstData() +
                       std::string(mapper.UIDMapping_ToCharString(1).ConstData()));
}

TEST(EntityUIDMapper, CopiesJoinTheirSourcesNumber)
{
  RecordingErrorHandler log;
  Made made;
  TestMajorEntity* e = made.Make();
  TestMajorEntity* copy = made.Make();
  EntityUIDMapper mapper(true);
  mapper.Assign_IgnoreCopyEvents(false);
  mapper.UID_Associate_Entity(7, e);
  EXPECT_EQ(CopyEvent(e, copy).Broadcast(), Error::No_errors);
  EXPECT_EQ(Entities(mapper, 7), (std::vector<Entity*>{e, copy}));
  EXPECT_EQ(std::string(mapper.UID_ToCharString(UID(e), false).ConstData()),
            CharString::Sprintf("Entity %p (Test Major Entity) - gen = 0, copied = T",
                                static_cast<void*>(e))
              .ConstData());
  EXPECT_EQ(mapper.Entity_Inquire_Generation(copy, false), 1);
  EXPECT_EQ(mapper.Check_Integrity(), Error::No_errors);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(EntityUIDMapper, ReplaceCopiedEntitiesWithoutCopiesLogsNothing)
{
  RecordingErrorHandler log;
  Made made;
  TestMajorEntity* e = made.Make();
  EntityUIDMapper mapper(true);
  mapper.UID_Associate_Entity(7, e);
  Array<unsigned long> uids;
  mapper.Inquire_UIDs(&uids);
  EXPECT_EQ(mapper.Replace_CopiedEntities(uids), Error::No_errors);
  EXPECT_FALSE(made.Gone(e));
  EXPECT_TRUE(log.Messages().empty());
  bool replaced = true;
  EXPECT_EQ(mapper.Replace_CopiedEntity(7, &replaced), Error::No_errors);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(mapper.Replace_CopiedEntity(nullptr, nullptr), Error::No_errors);
}

TEST(EntityUIDMapper, CopiedEntitiesGiveWayToTheirCopies)
{
  RecordingErrorHandler log;
  Made made;
  TestMajorEntity* e = made.Make();
  TestMajorEntity* copy = made.Make();
  TestMajorEntity* f = made.Make();
  TestMajorEntity* g = made.Make();
  TestMajorEntity* fCopy = made.Make();
  TestMajorEntity* gCopy = made.Make();
  TestMajorEntity* lone = made.Make();
  EntityUIDMapper mapper(true);
  mapper.Assign_IgnoreCopyEvents(false);
  // Number 7: e, then two more copied entities next to each other, then the copies.
  mapper.UID_Associate_Entity(7, e);
  mapper.UID_Associate_Entity(7, f);
  mapper.UID_Associate_Entity(7, g);
  ASSERT_EQ(CopyEvent(e, copy).Broadcast(), Error::No_errors);
  ASSERT_EQ(CopyEvent(f, fCopy).Broadcast(), Error::No_errors);
  ASSERT_EQ(CopyEvent(g, gCopy).Broadcast(), Error::No_errors);
  // Number 8: nothing copied.
  mapper.UID_Associate_Entity(8, lone);
  Array<unsigned long> uids;
  uids.Append(7);
  uids.Append(8);
  EXPECT_EQ(mapper.Replace_CopiedEntities(uids), Error::No_errors);
  EXPECT_TRUE(made.Gone(e));
  EXPECT_TRUE(made.Gone(f));
  EXPECT_TRUE(made.Gone(g));
  EXPECT_FALSE(made.Gone(lone));
  EXPECT_EQ(Entities(mapper, 7), (std::vector<Entity*>{copy, fCopy, gCopy}));
  EXPECT_EQ(log.Texts("info"),
            std::vector<std::string>{"++++++++++++ Replaced 1 copied Entities ++++++++++++\n"});
  EXPECT_EQ(mapper.Check_Integrity(), Error::No_errors);
}

TEST(EntityUIDMapper, BoundCopiedEntityIsNotDeleted)
{
  Made made;
  TestMajorEntity* e = made.Make();
  TestMajorEntity* copy = made.Make();
  TestReferrer* holder = made.Make<TestReferrer>();
  holder->binding = e;
  EntityUIDMapper mapper(true);
  mapper.Assign_IgnoreCopyEvents(false);
  mapper.UID_Associate_Entity(7, e);
  ASSERT_EQ(CopyEvent(e, copy).Broadcast(), Error::No_errors);
  bool replaced = false;
  EXPECT_EQ(mapper.Replace_CopiedEntity(7, &replaced), Error::No_errors);
  EXPECT_TRUE(replaced);
  EXPECT_FALSE(made.Gone(e));
  holder->binding = nullptr; // e goes with its last binding
  EXPECT_TRUE(made.Gone(e));
}

TEST(EntityUIDMapper, CopiesTakeTheirSourcesPlaceInItsDatabase)
{
  RecordingErrorHandler log;
  Made made;
  Database db;
  Database other;
  TestMajorEntity* e = made.Make();
  TestMajorEntity* copy = made.Make();
  TestMajorEntity* f = made.Make();
  TestMajorEntity* fCopy = made.Make();
  ASSERT_EQ(db.Attach_Entity(e), Error::No_errors);
  ASSERT_EQ(db.Attach_Entity(f), Error::No_errors);
  ASSERT_EQ(other.Attach_Entity(fCopy), Error::No_errors);
  EntityUIDMapper mapper(true);
  mapper.Assign_IgnoreCopyEvents(false);
  mapper.UID_Associate_Entity(7, e);
  mapper.UID_Associate_Entity(7, f);
  ASSERT_EQ(CopyEvent(e, copy).Broadcast(), Error::No_errors);
  ASSERT_EQ(CopyEvent(f, fCopy).Broadcast(), Error::No_errors);

  bool replaced = false;
  EXPECT_EQ(mapper.Replace_CopiedEntity(7, &replaced), Error::No_errors);
  EXPECT_TRUE(replaced);
  // e and the further copied f leave the database, and nothing else binds them; the copy
  // takes e's place, and the copy already in a database stays where it is.
  EXPECT_TRUE(made.Gone(e));
  EXPECT_TRUE(made.Gone(f));
  EXPECT_EQ(copy->Inquire_Database(), &db);
  EXPECT_EQ(fCopy->Inquire_Database(), &other);
  EXPECT_EQ(db.Size(), 1);
  EXPECT_TRUE(log.Texts("error").empty());
}

TEST(EntityUIDMapper, CopiesTakeTheirSourcesPlaceInItsGroups)
{
  // Number 7: e (copied), the group holding e, then e's copy. The copy replaces e in the
  // group; the group, standing beside e under the number, is never made its own member.
  RecordingErrorHandler log;
  Made made;
  TestMajorEntity* e = made.Make();
  TestMajorEntity* copy = made.Make();
  Group* group = nullptr;
  ASSERT_EQ(Group::Create(EntityList<Entity>(e), &group), Error::No_errors);
  EntityUIDMapper mapper(true);
  mapper.Assign_IgnoreCopyEvents(false);
  mapper.UID_Associate_Entity(7, e);
  mapper.UID_Associate_Entity(7, group);
  ASSERT_EQ(CopyEvent(e, copy).Broadcast(), Error::No_errors);
  ASSERT_EQ(Entities(mapper, 7), (std::vector<Entity*>{e, group, copy}));

  bool replaced = false;
  EXPECT_EQ(mapper.Replace_CopiedEntity(7, &replaced), Error::No_errors);
  EXPECT_TRUE(replaced);
  EXPECT_TRUE(made.Gone(e));
  EntityList<Entity> members;
  group->Inquire_Entities(&members);
  EXPECT_EQ(std::vector<Entity*>(members.begin(), members.end()), std::vector<Entity*>{copy});
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{CharString::Sprintf(
                                       "INTERNAL ERROR:  EntityUIDMapper::Replace_CopiedEntity:  "
                                       "Cannot make Group %p a member of itself, replacing %s %p!!\n",
                                       static_cast<void*>(group), "unknown", static_cast<void*>(e))
                                       .ConstData()});
  group->Delete();
}

TEST(EntityUIDMapper, CopyHoldsThePairs)
{
  Made made;
  TestMajorEntity* e = made.Make();
  EntityUIDMapper mapper(false);
  mapper.UID_Associate_Entity(1, e);
  EntityUIDMapper copy(mapper);
  EXPECT_EQ(Entities(copy, 1), std::vector<Entity*>{e});
  EXPECT_NE(copy.Entity_Inquire_Attribute(e, false), nullptr);
  EXPECT_FALSE(copy.Inquire_MultiValued());
  EXPECT_EQ(copy.Check_Integrity(), Error::No_errors);
}

} // namespace
