// Tests of the foreign-entity mapper: associations and their refusals, the per-UID records
// (made by asking; flag bits and masks; listing by flag), the record size message, the
// replacement of copied native entities (bit 512 keeps them), and the warning about
// entities left without owner when the mapper goes.
#include "rq/object/ForeignEntityMapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/Database.h"
#include "rq/object/Group.h"

namespace
{

using RQ::Array;
using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::ForeignEntityData;
using RQ::ForeignEntityMapper;
using RQTest::TestMajorEntity;

// Copies the UIDs out and sorts them, so that expectations don't depend on the order in which the
// mapper lists its records.
std::vector<unsigned long> Sorted(Array<unsigned long> const& a)
{
  std::vector<unsigned long> v(a.begin(), a.end());
  std::sort(v.begin(), v.end());
  return v;
}

// Keeps the order in which the mapper filled the list. Expectations built on this therefore check
// the order of association as well as membership, unlike those that go through Sorted.
std::vector<Entity*> Natives(ForeignEntityMapper const& mapper, unsigned long uid)
{
  EntityList<Entity> list;
  mapper.ForeignEnt_Inquire_NativeEnts(uid, &list);
  return std::vector<Entity*>(list.begin(), list.end());
}

// Owns the entities of a test and deletes whatever is still in entities_ at the end. A test whose
// entity dies by another route must take it off that list first, or it would be deleted twice.
class ForeignEntityMapperTest : public ::testing::Test
{
protected:
  // The mapper goes first, then the entities.
  ~ForeignEntityMapperTest() override
  {
    // Members are destroyed only after this body has run, so without the explicit reset the loop
    // would delete entities while the mapper still had associations to them. After a test that has
    // already reset the mapper this does nothing.
    mapper.reset();
    for (Entity* e : entities_)
      e->Delete();
  }
  TestMajorEntity* Make()
  {
    entities_.push_back(new TestMajorEntity());
    return static_cast<TestMajorEntity*>(entities_.back());
  }
  // For entities not created by Make, such as copies, which nothing else in the test would delete.
  void Adopt(Entity* e) { entities_.push_back(e); }
  // The entity must be in the list: erasing at end() is undefined. It only gives up ownership and
  // leaves the entity itself alone.
  void Forget(Entity* e) { entities_.erase(std::find(entities_.begin(), entities_.end(), e)); }

  RQTest::RecordingErrorHandler handler;
  std::unique_ptr<ForeignEntityMapper> mapper =
    std::make_unique<ForeignEntityMapper>(sizeof(ForeignEntityData));

private:
  // Entities the fixture has to delete; each pointer must be live when the destructor runs.
  std::vector<Entity*> entities_;
};

TEST_F(ForeignEntityMapperTest, AssociationsBothWays)
{
  TestMajorEntity *a = Make(), *b = Make(), *c = Make();
  EXPECT_EQ(mapper->ForeignEnt_Associate_NativeEnt(7, a), Error::No_errors);
  EntityList<Entity> bc;
  bc.Append(b);
  bc.Append(c);
  EXPECT_EQ(mapper->ForeignEnt_Associate_NativeEnts(9, bc), Error::No_errors);
  EXPECT_EQ(mapper->ForeignEnt_Inquire_NativeEnt(7), a);
  EXPECT_EQ(Natives(*mapper, 9), (std::vector<Entity*>{b, c}));
  EXPECT_EQ(mapper->NativeEnt_Inquire_ForeignEnt(c), 9u);
  // A UID without associations gives null, and on the next line an entity without associations
  // gives 0.
  EXPECT_EQ(mapper->ForeignEnt_Inquire_NativeEnt(8), nullptr);
  EXPECT_EQ(mapper->NativeEnt_Inquire_ForeignEnt(Make()), 0u);
  // A second UID for the same entity adds to the first instead of replacing it, so the query below
  // finds both 7 and 8.
  EXPECT_EQ(mapper->ForeignEnt_Associate_NativeEnt(8, a), Error::No_errors);
  Array<unsigned long> uids;
  mapper->NativeEnt_Inquire_ForeignEnts(a, &uids);
  EXPECT_EQ(Sorted(uids), (std::vector<unsigned long>{7, 8}));

  EXPECT_EQ(mapper->ForeignEnt_Unassociate_NativeEnt(9, b), Error::No_errors);
  EXPECT_EQ(Natives(*mapper, 9), std::vector<Entity*>{c});
  // Refusals: a pair that is not there, nothing to associate.
  EXPECT_EQ(mapper->ForeignEnt_Unassociate_NativeEnt(9, b), Error::Invalid_entity);
  EXPECT_EQ(mapper->ForeignEnt_Associate_NativeEnts(10, EntityList<Entity>()), Error::Invalid_entity);
}

TEST_F(ForeignEntityMapperTest, AskingAboutAnUnknownUIDLeavesARecord)
{
  Array<unsigned long> uids;
  // With a mask of 0 no bit is tested and every record is listed, so an empty result shows that a
  // new mapper has no records.
  mapper->ForeignEnt_Inquire_AllWithFlag(0, true, &uids);
  EXPECT_EQ(uids.Size(), 0);
  // Both questions answer false, yet each leaves a record behind, which is what the listing below
  // picks up.
  EXPECT_FALSE(mapper->ForeignEnt_Inquire_Flag(42, 64));
  EXPECT_FALSE(mapper->ForeignEnt_Inquire_Error(43));
  mapper->ForeignEnt_Inquire_AllWithFlag(0, false, &uids);
  EXPECT_EQ(Sorted(uids), (std::vector<unsigned long>{42, 43}));
  ForeignEntityData* const record = mapper->ForeignEnt_Inquire_ForeignEntityData(42);
  // Asking again must return the same record, not a fresh one.
  EXPECT_EQ(mapper->ForeignEnt_Inquire_ForeignEntityData(42), record);
  EXPECT_EQ(record->Inquire_Mapper(), mapper.get());
  EXPECT_EQ(mapper->ForeignEnt_Assign_Error(43, true), Error::No_errors);
  EXPECT_TRUE(mapper->ForeignEnt_Inquire_Error(43));
  EXPECT_TRUE(handler.Texts("info").empty()) << "records of the right size come from the pool";
}

TEST_F(ForeignEntityMapperTest, FlagBitsAndMasks)
{
  EXPECT_EQ(mapper->ForeignEnt_Assign_Flag(5, 64, true), Error::No_errors);
  EXPECT_EQ(mapper->ForeignEnt_Assign_Flag(5, 32, true), Error::No_errors);
  EXPECT_EQ(mapper->ForeignEnt_Assign_Flag(5, 64, false), Error::No_errors);
  struct Case
  {
    ForeignEntityMapper::EntityFlag flag;
    bool set;
  };
  // A mask of several bits is true as soon as one of them is set: 96 is 64 + 32, and only 32 is
  // still on.
  for (Case const c : {Case{32, true}, Case{64, false}, Case{96, true}, Case{4096, false}})
    EXPECT_EQ(mapper->ForeignEnt_Inquire_Flag(5, c.flag), c.set) << c.flag;
  // The whole flag word is 32, so clearing 64 left its neighbour alone and the queries above set
  // nothing.
  EXPECT_EQ(mapper->ForeignEnt_Inquire_ForeignEntityData(5)->Inquire_Flags(), 32u);
}

TEST_F(ForeignEntityMapperTest, ListingByFlag)
{
  mapper->ForeignEnt_Assign_Flag(1, 4096, true);
  mapper->ForeignEnt_Assign_Flag(2, 64, true);
  // Asking is enough to create a record with no flags set, so UID 3 shows up among those lacking
  // 4096.
  mapper->ForeignEnt_Inquire_Error(3);
  mapper->ForeignEnt_Assign_Flag(4, 4096 | 64, true);
  Array<unsigned long> uids;
  mapper->ForeignEnt_Inquire_AllWithFlag(4096, false, &uids);
  EXPECT_EQ(Sorted(uids), (std::vector<unsigned long>{2, 3}));
  // The array is reused on purpose: the result is {1, 4} without the earlier 2 and 3, so each
  // listing replaces the old contents.
  mapper->ForeignEnt_Inquire_AllWithFlag(4096, true, &uids);
  EXPECT_EQ(Sorted(uids), (std::vector<unsigned long>{1, 4}));
  mapper->ForeignEnt_Inquire_AllWithFlag(0, true, &uids);
  EXPECT_EQ(Sorted(uids), (std::vector<unsigned long>{1, 2, 3, 4}));
}

TEST_F(ForeignEntityMapperTest, RecordsOfAnotherSizeAreMadeWithAMessageEach)
{
  ForeignEntityMapper larger(sizeof(ForeignEntityData) + 8);
  larger.ForeignEnt_Inquire_Flag(1, 1);
  larger.ForeignEnt_Assign_Flag(2, 1, true);
  // UID 1 already has its record, so this third call adds no message: two records, two messages.
  larger.ForeignEnt_Inquire_Flag(1, 1);
  EXPECT_EQ(handler.Texts("info"),
            (std::vector<std::string>{"ForeignEntityData::operator new:  Unexpected size!\n",
                                      "ForeignEntityData::operator new:  Unexpected size!\n"}));
  EXPECT_TRUE(larger.ForeignEnt_Inquire_Flag(2, 1));
}

TEST_F(ForeignEntityMapperTest, CopiesReplaceTheirSourcesExceptUnderBit512)
{
  bool firstGone = false;
  TestMajorEntity* const first = Make();
  first->Watch_Destruction(&firstGone);
  TestMajorEntity* const kept = Make();
  mapper->ForeignEnt_Associate_NativeEnt(1, first);
  mapper->ForeignEnt_Associate_NativeEnt(2, kept);
  mapper->ForeignEnt_Assign_Flag(2, ForeignEntityMapper::NOREPLACE_FLAG, true);
  // Copying an associated entity also associates the copy with the same UID, behind its source, as
  // the check on UID 1 shows.
  Entity* const firstCopy = first->Copy(false);
  Entity* const keptCopy = kept->Copy(false);
  ASSERT_NE(firstCopy, nullptr);
  ASSERT_NE(keptCopy, nullptr);
  Adopt(firstCopy);
  Adopt(keptCopy);
  EXPECT_EQ(Natives(*mapper, 1), (std::vector<Entity*>{first, firstCopy}));
  // Drops the messages so far, so that the final comparison sees only those from the replacement.
  handler.Forget();

  // The replacement deletes this entity, so the fixture must not delete it again.
  Forget(first);
  EXPECT_EQ(mapper->Replace_CopiedNativeEntities(), Error::No_errors);
  EXPECT_TRUE(firstGone) << "the replaced source, bound by nothing, is deleted";
  EXPECT_EQ(Natives(*mapper, 1), std::vector<Entity*>{firstCopy});
  EXPECT_EQ(Natives(*mapper, 2), (std::vector<Entity*>{kept, keptCopy}));
  // The count is 1 because the pair under UID 2 was left as it was.
  EXPECT_EQ(handler.Texts("info"),
            std::vector<std::string>{"++++++++++++ Replaced 1 copied Entities ++++++++++++\n"});
}

TEST_F(ForeignEntityMapperTest, CopyTakesTheOriginalsPlaceInItsDatabaseAndGroups)
{
  // The original is in a database and a member of two groups (of one twice); its copy
  // replaces it there.
  bool originalGone = false;
  // Not created by Make, since the replacement is expected to delete it.
  TestMajorEntity* const original = new TestMajorEntity(&originalGone);
  TestMajorEntity* const other = Make();
  EntityList<Entity> members;
  members.Append(original);
  members.Append(other);
  members.Append(original);
  RQ::Group* first = nullptr;
  RQ::Group* second = nullptr;
  RQ::Group::Create(members, &first);
  RQ::Group::Create(EntityList<Entity>(original), &second);
  RQ::BindingEntityReference<Entity> holdFirst(first);
  RQ::BindingEntityReference<Entity> holdSecond(second);
  RQ::Database* const database = new RQ::Database();
  ASSERT_EQ(database->Attach_Entity(original), Error::No_errors);
  mapper->ForeignEnt_Associate_NativeEnt(1, original);
  Entity* const copy = original->Copy(false);
  ASSERT_NE(copy, nullptr);

  EXPECT_EQ(mapper->Replace_CopiedNativeEntities(), Error::No_errors);
  EXPECT_TRUE(originalGone) << "left by its database and groups, the original goes";
  EXPECT_EQ(copy->Inquire_Database(), database);
  EXPECT_EQ(Natives(*mapper, 1), std::vector<Entity*>{copy});
  EntityList<Entity> now;
  // Traced: {original, other, original} becomes {original, other}, then {original, other, copy},
  // and finally {copy, other}.
  first->Inquire_Entities(&now);
  // Detached from its first slot (the last slot moving in) and attached at the end, then
  // detached from its second slot, where the copy, already a member, moves in.
  EXPECT_EQ(std::vector<Entity*>(now.begin(), now.end()), (std::vector<Entity*>{copy, other}));
  second->Inquire_Entities(&now);
  EXPECT_EQ(std::vector<Entity*>(now.begin(), now.end()), std::vector<Entity*>{copy});
  EntityList<RQ::Group> groups;
  RQ::Group::Entity_Inquire_Groups(copy, &groups);
  // The copy's groups number two, one entry per group.
  EXPECT_EQ(groups.Size(), 2);
  // The groups bind the copy and `other`; dropping them (after the mapper and the
  // database) deletes both.
  mapper.reset();
  database->Delete();
  // The binding references go at the end of this body, before the fixture's destructor, so `other`
  // is already deleted by then.
  Forget(other);
}

TEST_F(ForeignEntityMapperTest, DestructionWarnsAboutMajorEntitiesNothingBinds)
{
  TestMajorEntity* const loose = Make();
  TestMajorEntity* const held = Make();
  RQ::BindingEntityReference<Entity> owner(held);
  // Nothing binds this one either, but it is a minor entity and must cause no warning.
  RQTest::TestMinorEntity* const minor = new RQTest::TestMinorEntity();
  Adopt(minor);
  mapper->ForeignEnt_Associate_NativeEnt(1, loose);
  mapper->ForeignEnt_Associate_NativeEnt(2, held);
  mapper->ForeignEnt_Associate_NativeEnt(3, minor);
  // A flag on the record doesn't silence the warning for its entity.
  mapper->ForeignEnt_Assign_Flag(1, 64, true);
  handler.Forget();
  // Done here, not left to the fixture, so that the message can be checked. The warning deletes
  // nothing: `loose` is still the fixture's to delete.
  mapper.reset();
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{
              "INTERNAL ERROR:  ForeignEntityMapper::~ForeignEntityMapper:  About to strand Entity " +
              RQTest::Address(loose) + " (Test Major Entity)\n"});
  // The binding reference deletes `held` when it goes.
  Forget(held);
}

} // namespace
