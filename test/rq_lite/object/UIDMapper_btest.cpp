// UID mapper: adding pairs under each combination of options (a table of cases with the
// resulting lists on both sides, in order), removal, replacement with and without
// merging, siblings, uniting, the mapping of stored references to entities, the texts of
// mappings, the dump and the consistency checks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MappedLists.h"
#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityMapperAttribute.h"
#include "rq/object/UIDMapper.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;
using RQTest::TestMajorEntity;
using RQTest::TestMinorEntity;
using RQTest::TestReferrer;
using RQTest::UID;

namespace
{

using UIDs = std::vector<unsigned long>;

// The new UIDs that an old UID maps to, in stored order, as a vector that can be compared in one
// step.
UIDs Forward(UIDMapper const& mapper, unsigned long uid)
{
  return RQTest::MappedUIDs(mapper, uid, false);
}

// The other side of the same tables: the old UIDs that map to a new UID, in stored order.
UIDs Reverse(UIDMapper const& mapper, unsigned long uid)
{
  return RQTest::MappedUIDs(mapper, uid, true);
}

// By convention in these tests a and b are old UIDs and x and y new ones, while c serves as a new
// UID in the single-valued cases and as an old one elsewhere. The fixed unsigned long type matches
// the mapper's UID parameters.
enum : unsigned long
{
  a = 1,
  b = 2,
  c = 3,
  x = 11,
  y = 12
};

// One row of the table: the mapper's options, the pairs added in order, and the full contents
// expected on both sides afterwards.
struct AddCase
{
  char const* name;
  bool multiValued;
  bool symmetric;
  // Old UID first, new UID second. A zero on either side means that there is no UID there.
  std::vector<std::pair<unsigned long, unsigned long>> pairs;
  // The lists every UID ends with (every UID listed has a map, possibly empty).
  std::map<unsigned long, UIDs> forward;
  // Keyed by new UID. A UID that lost its last counterpart is listed with an empty vector, because
  // it keeps its map.
  std::map<unsigned long, UIDs> reverse;
  // The first old UID of the new UID c (ReverseMap_UID), when checked.
  unsigned long firstOldOfC;
};

// Order matters in the lists. In MultiValuedSymmetricJoinsGroups the pairs a-x and b-y form two
// groups, and a-y joins them: a and b each end with {x, y}, and x and y each with {b, a}. In
// SingleValuedSymmetricMovesTheNewUID, adding b-c takes c away from a, whose map stays behind
// empty.
std::vector<AddCase> const addCases = {
  {"SingleValuedReplacesThePair", false, false, {{a, b}, {a, c}},
   {{a, {c}}}, {{b, {}}, {c, {a}}}, a},
  {"SingleValuedSharesTheNewUID", false, false, {{a, c}, {b, c}},
   {{a, {c}}, {b, {c}}}, {{c, {a, b}}}, a},
  {"SingleValuedSymmetricMovesTheNewUID", false, true, {{a, c}, {b, c}},
   {{a, {}}, {b, {c}}}, {{c, {b}}}, b},
  {"MultiValuedSymmetricJoinsGroups", true, true, {{a, x}, {b, y}, {a, y}},
   {{a, {x, y}}, {b, {x, y}}}, {{x, {b, a}}, {y, {b, a}}}, 0},
  {"MultiValuedSymmetricJoinsANewUIDToAKnownOldUID", true, true, {{a, x}, {a, y}},
   {{a, {x, y}}}, {{x, {a}}, {y, {a}}}, 0},
  {"MultiValuedSymmetricJoinsAnOldUIDToAKnownNewUID", true, true, {{a, x}, {b, x}},
   {{a, {x}}, {b, {x}}}, {{x, {a, b}}}, 0},
  {"MultiValuedStoresAPairTwice", true, false, {{a, x}, {a, x}},
   {{a, {x, x}}}, {{x, {a, a}}}, 0},
  {"PairWithNoNewUID", false, false, {{a, 0}},
   {{a, {}}}, {}, 0},
  {"PairWithNoOldUID", false, false, {{0, y}},
   {}, {{y, {}}}, 0},
  {"SingleValuedPairWithNoNewUIDDropsThePair", false, false, {{a, y}, {a, 0}},
   {{a, {}}}, {{y, {}}}, 0},
};

// GoogleTest prints every parameter as it registers the cases; by default it prints a
// struct's bytes, padding included.
void PrintTo(AddCase const& c, std::ostream* out)
{
  *out << c.name;
}

class UIDMapperAdd : public ::testing::TestWithParam<AddCase>
{
};

TEST_P(UIDMapperAdd, ListsOnBothSides)
{
  AddCase const& t = GetParam();
  RecordingErrorHandler log;
  UIDMapper mapper(t.multiValued, false, true, t.symmetric);
  // The modified argument is false throughout, and each addition returns true, including a
  // repeated pair and a pair with a zero on one side.
  for (auto const& pair : t.pairs)
    EXPECT_TRUE(mapper.Add_Mapping(pair.first, pair.second, false));
  Array<unsigned long> olds, news;
  mapper.Inquire_UIDs(&olds);
  mapper.ReverseInquire_UIDs(&news);
  // The counts come first because the loops below visit just the expected UIDs; a stray extra map
  // would otherwise go unnoticed.
  EXPECT_EQ(olds.Size(), static_cast<int>(t.forward.size()));
  EXPECT_EQ(news.Size(), static_cast<int>(t.reverse.size()));
  for (auto const& entry : t.forward)
  {
    EXPECT_TRUE(mapper.Contains_UID(entry.first)) << entry.first;
    EXPECT_EQ(Forward(mapper, entry.first), entry.second) << entry.first;
  }
  for (auto const& entry : t.reverse)
  {
    EXPECT_TRUE(mapper.ReverseContains_UID(entry.first)) << entry.first;
    EXPECT_EQ(Reverse(mapper, entry.first), entry.second) << entry.first;
  }
  // Zero stands for no UID, so it gets no map of its own, even after pairs such as {a, 0} and {0,
  // y}.
  EXPECT_FALSE(mapper.Contains_UID(0));
  EXPECT_FALSE(mapper.ReverseContains_UID(0));
  // A zero in the table means that the row does not check this lookup.
  if (t.firstOldOfC != 0)
  {
    EXPECT_EQ(mapper.ReverseMap_UID(c), t.firstOldOfC);
  }
  EXPECT_TRUE(log.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UIDMapperAdd, ::testing::ValuesIn(addCases),
                         [](::testing::TestParamInfo<AddCase> const& info) {
                           // The row's name becomes part of the test's name, so GoogleTest needs
                           // it to be unique within the table and made of letters, digits or
                           // underscores.
                           return std::string(info.param.name);
                         });

TEST(UIDMapper, UIDZeroMapsToZero)
{
  RecordingErrorHandler log;
  UIDMapper mapper(false, false, true, false);
  mapper.Add_Mapping(0, y, false);
  mapper.Add_Mapping(a, 0, false);
  // Zero maps to zero in both directions although y was added with no old UID. The UID a is known
  // but has an empty map, so it gives zero as well, without a message.
  EXPECT_EQ(mapper.Map_UID(0), 0u);
  EXPECT_EQ(mapper.ReverseMap_UID(0), 0u);
  EXPECT_EQ(Forward(mapper, 0), UIDs{});
  EXPECT_EQ(Reverse(mapper, 0), UIDs{});
  EXPECT_EQ(mapper.Map_UID(a), 0u);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(UIDMapper, SingleValuedLookupOfTwoNewUIDsIsReported)
{
  RecordingErrorHandler log;
  UIDMapper mapper(true, false, true, false);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(a, y, false);
  mapper.Add_Mapping(b, x, false);
  // With several counterparts the single lookup returns the one stored first: a holds {x, y} and
  // gives x, and x holds {a, b} and gives a.
  EXPECT_EQ(mapper.Map_UID(a), x);
  EXPECT_EQ(mapper.ReverseMap_UID(x), a);
  EXPECT_TRUE(log.Messages().empty()); // multi-valued: no message
}

TEST(UIDMapper, RemoveMappingTakesOneCopyPerCall)
{
  RecordingErrorHandler log;
  UIDMapper mapper(true, false, true, false);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(a, x, false);
  EXPECT_TRUE(mapper.Contains_UID(a, x));
  EXPECT_TRUE(mapper.ReverseContains_UID(x, a));
  // The pair was stored twice, and each call takes one copy from both sides: {x, x} becomes {x}
  // and then empty. The third call finds nothing and returns false.
  EXPECT_TRUE(mapper.Remove_Mapping(a, x));
  EXPECT_EQ(Forward(mapper, a), UIDs{x});
  EXPECT_EQ(Reverse(mapper, x), UIDs{a});
  EXPECT_TRUE(mapper.Remove_Mapping(a, x));
  EXPECT_EQ(Forward(mapper, a), UIDs{});
  EXPECT_EQ(Reverse(mapper, x), UIDs{});
  EXPECT_FALSE(mapper.Contains_UID(a, x));
  EXPECT_FALSE(mapper.Remove_Mapping(a, x));
  // Both stay known with empty maps.
  EXPECT_TRUE(mapper.Contains_UID(a));
  EXPECT_TRUE(mapper.ReverseContains_UID(x));
  EXPECT_TRUE(log.Messages().empty());
}

TEST(UIDMapper, RemoveUIDOfAnUnknownUIDIsQuiet)
{
  RecordingErrorHandler log;
  UIDMapper mapper(true, false, true, false);
  EXPECT_EQ(mapper.Remove_UID(a), 0);
  EXPECT_EQ(mapper.ReverseRemove_UID(x), 0);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(a, y, false);
  mapper.Add_Mapping(b, y, false);
  // The return value is the number of pairs removed: y was held by a and by b, so 2. The old UIDs
  // keep their maps, a with {x} and b with nothing.
  EXPECT_EQ(mapper.ReverseRemove_UID(y), 2);
  EXPECT_EQ(Forward(mapper, a), UIDs{x});
  EXPECT_EQ(Forward(mapper, b), UIDs{});
  // Unlike Remove_Mapping, this removes the UID's own map too, so a is no longer known. Its
  // counterpart x stays known with an empty list.
  EXPECT_EQ(mapper.Remove_UID(a), 1);
  EXPECT_FALSE(mapper.Contains_UID(a));
  EXPECT_EQ(Reverse(mapper, x), UIDs{});
  EXPECT_TRUE(log.Messages().empty());
}

TEST(UIDMapper, ReplaceUIDMergesTheTwoMaps)
{
  RecordingErrorHandler log;
  unsigned long const r = 5, p = 15;
  UIDMapper mapper(true, false, true, false);
  mapper.Add_Mapping(r, p, false);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(a, y, false);
  // With merging allowed, the replaced UID's list is appended to the one the replacement already
  // has: {p} and {x, y} give {p, x, y}. On the other side r takes a's place in the lists of x and
  // y.
  EXPECT_EQ(mapper.Replace_UID(a, r, true), Error::No_errors);
  EXPECT_FALSE(mapper.Contains_UID(a));
  EXPECT_EQ(Forward(mapper, r), (UIDs{p, x, y}));
  EXPECT_EQ(Reverse(mapper, x), UIDs{r});
  EXPECT_EQ(Reverse(mapper, y), UIDs{r});
  EXPECT_TRUE(log.Messages().empty());
}

TEST(UIDMapper, ReplaceUIDWithoutMergingMovesTheMap)
{
  RecordingErrorHandler log;
  UIDMapper mapper(true, false, true, false);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(b, x, false);
  // No merge is needed because y has no map yet. It takes over x's whole list {a, b}, and each of
  // those old UIDs has x exchanged for y in its own list.
  EXPECT_EQ(mapper.ReverseReplace_UID(x, y, false), Error::No_errors);
  EXPECT_FALSE(mapper.ReverseContains_UID(x));
  EXPECT_EQ(Reverse(mapper, y), (UIDs{a, b}));
  EXPECT_EQ(Forward(mapper, a), UIDs{y});
  EXPECT_EQ(Forward(mapper, b), UIDs{y});
  // The new UID's first occurrence is the one replaced.
  mapper.Add_Mapping(c, y, false);
  // Before this call a holds {y}, c holds {y} and y holds {a, b, c}. Merging c into a gives a the
  // list {y, y}, and c's place in y's list becomes a second a. The duplicate is kept, not folded.
  EXPECT_EQ(mapper.Replace_UID(c, a, true), Error::No_errors);
  EXPECT_EQ(Forward(mapper, a), (UIDs{y, y}));
  EXPECT_EQ(Reverse(mapper, y), (UIDs{a, b, a}));
  EXPECT_TRUE(log.Messages().empty());
}

TEST(UIDMapper, ReplaceUIDFailures)
{
  RecordingErrorHandler log;
  UIDMapper mapper(true, false, true, false);
  // Two kinds of failure are covered: the UID to be replaced has no map, tried once per direction,
  // and the replacement already has one while merging is not allowed. Each returns
  // Corrupt_entitymap and logs an internal error.
  EXPECT_EQ(mapper.Replace_UID(a, b, true), Error::Corrupt_entitymap);
  EXPECT_EQ(mapper.ReverseReplace_UID(x, y, true), Error::Corrupt_entitymap);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(b, y, false);
  EXPECT_EQ(mapper.Replace_UID(a, b, false), Error::Corrupt_entitymap);
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{
              "INTERNAL ERROR:  UIDMapper::Replace_UID:  Cannot find UIDMap for old UID 1!\n",
              "INTERNAL ERROR:  UIDMapper::ReverseReplace_UID:  Cannot find UIDMap for new UID 11!\n",
              "INTERNAL ERROR:  UIDMapper::Replace_UID:  Replacement UID UID 2 already has UIDMap!\n"}));
}

TEST(UIDMapper, SiblingsFollowTheFirstCounterpart)
{
  RecordingErrorHandler log;
  UIDMapper mapper(true, false, true, true);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(b, y, false);
  mapper.Add_Mapping(a, y, false);
  mapper.Add_Mapping(c, 0, false);
  Array<unsigned long> siblings;
  // Siblings are read from the first counterpart's list. The three pairs join a and b with x and
  // y; the first counterpart of a is x, whose list is {b, a}, and that is the answer, with a
  // itself included.
  mapper.Inquire_UID_Siblings(a, &siblings);
  EXPECT_EQ(UIDs(siblings.begin(), siblings.end()), (UIDs{b, a}));
  mapper.ReverseInquire_UID_Siblings(y, &siblings);
  EXPECT_EQ(UIDs(siblings.begin(), siblings.end()), (UIDs{x, y}));
  // A UID without a counterpart is its own sole sibling. The array still held {x, y} from the call
  // before, so the result replaces its contents instead of being added to them.
  mapper.Inquire_UID_Siblings(c, &siblings);
  EXPECT_EQ(UIDs(siblings.begin(), siblings.end()), UIDs{c});
  Array<unsigned long> list;
  // Returns both halves of the group at once: the siblings of b, and the new UIDs that they map
  // to.
  mapper.Map_UID_Full(b, &siblings, &list);
  EXPECT_EQ(UIDs(siblings.begin(), siblings.end()), (UIDs{b, a}));
  EXPECT_EQ(UIDs(list.begin(), list.end()), (UIDs{x, y}));
  EXPECT_TRUE(log.Messages().empty());
}

TEST(UIDMapper, SiblingsWithDifferentMappingsAreReported)
{
  RecordingErrorHandler log;
  UIDMapper mapper(true, false, true, false);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(b, x, false);
  mapper.Add_Mapping(b, y, false);
  Array<unsigned long> siblings, list;
  // In this asymmetric mapper a and b are siblings through x, but a maps to {x} and b to {x, y}.
  // Their lists differ, so no single list fits the whole group, and the mismatch is logged as an
  // error.
  mapper.Map_UID_Full(a, &siblings, &list);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              "UIDMapper::Map_UID_Full:  Sibling UIDs (UID 1 and UID 2) have different mappings!\n"});
}

TEST(UIDMapper, UniteCarriesPairsButNotEmptyMaps)
{
  UIDMapper empty(true, false, true, false);
  empty.Add_Mapping(a, 0, false);
  empty.Add_Mapping(0, x, false);
  UIDMapper target(true, false, true, false);
  // Unite carries over pairs, and neither a nor x has a counterpart here. The result is therefore
  // 0 pairs, and a stays unknown to the target.
  EXPECT_EQ(target.Unite(empty), 0);
  EXPECT_FALSE(target.Contains_UID(a));
  empty.Add_Mapping(b, y, false);
  empty.Add_Mapping(b, x, false);
  // The later pairs b-y and b-x do count, and their order {y, x} is kept both by Unite and by the
  // copy constructor.
  EXPECT_EQ(target.Unite(empty), 2);
  EXPECT_EQ(Forward(target, b), (UIDs{y, x}));
  UIDMapper copy(target);
  EXPECT_EQ(Forward(copy, b), (UIDs{y, x}));
}

// A mapper that records the pairs handed to its Add_Mapping, in order.
class RecordingMapper : public UIDMapper
{
public:
  RecordingMapper() : UIDMapper(true, false, true, false) {}
  // Records the pair and then lets the base class store it, so this mapper can itself be the
  // source of a further Unite, as the test below needs.
  bool Add_Mapping(unsigned long oldUID, unsigned long newUID, bool modified) override
  {
    added.emplace_back(oldUID, newUID);
    return UIDMapper::Add_Mapping(oldUID, newUID, modified);
  }
  std::vector<std::pair<unsigned long, unsigned long>> added;
};

TEST(UIDMapper, UniteTakesTheOldUIDsInTheOrderTheyWereGivenTheirMaps)
{
  // Forty old UIDs given their maps against the order of their values (as entities whose
  // addresses the heap chose), one of them passed to a replacement, one of them given a
  // second new UID after the others.
  UIDMapper source(true, false, true, false);
  std::vector<std::pair<unsigned long, unsigned long>> expected;
  for (unsigned long k = 0; k < 40; k++)
  {
    // Since 37 and 40 share no factor, (37 * k) % 40 takes each value from 0 to 39 once, so the
    // forty UIDs are distinct but out of order: k = 0, 1, 2 give 1000, 1592, 1544.
    unsigned long const old = 1000 + (37 * k) % 40 * 16;
    source.Add_Mapping(old, 5000 + k, false);
    expected.emplace_back(old, 5000 + k);
  }
  unsigned long const moved = expected[7].first;
  // The eighth UID, 1304, becomes 7, which is smaller than all the others. It must keep the eighth
  // place all the same, since the order follows when maps were given and not the values.
  ASSERT_EQ(source.Replace_UID(moved, 7, false), Error::No_errors);
  expected[7].first = 7;
  source.Add_Mapping(expected[3].first, 6000, false);
  // Unite goes through one old UID at a time, so the late pair for the fourth UID is expected
  // right behind that UID's first pair, not at the end. This makes 41 pairs.
  expected.insert(expected.begin() + 4, std::make_pair(expected[3].first, 6000ul));

  RecordingMapper target;
  EXPECT_EQ(target.Unite(source), 41);
  EXPECT_EQ(target.added, expected);
  RecordingMapper again;
  // Uniting from the result of a Unite gives the same sequence again, so the order is not lost
  // along a chain of mappers.
  EXPECT_EQ(again.Unite(target), 41);
  EXPECT_EQ(again.added, expected);
}

// An entity whose one reference slot holds a UID until the mapper resolves it.
class SlotHolder : public TestEntity
{
public:
  // The slot holds a plain number disguised as a pointer. It must not be followed until a mapper
  // has replaced it by an entity or by null.
  explicit SlotHolder(unsigned long uid) : slot(reinterpret_cast<TestMajorEntity*>(uid)) {}
  TestMajorEntity* slot;
  bool mapped = false;

protected:
  Error Map_EntityReferences(UIDMapper const* mapper) override
  {
    // Returns No_errors even when the slot could not be resolved. The mapper remembers the failure
    // itself, and Entities_Map_EntityReferences turns that into its result, so the test can look
    // at both.
    mapped = mapper->Map_Entity(&slot);
    return Error::No_errors;
  }
};

TEST(UIDMapper, MapEntityResolvesAndRecordsFailures)
{
  RecordingErrorHandler log;
  TestMajorEntity* const major = new TestMajorEntity();
  TestMinorEntity* const minor = new TestMinorEntity();
  UIDMapper mapper(false, false, true, false);
  mapper.Add_Mapping(5, UID(major), false);
  mapper.Add_Mapping(6, UID(minor), false);
  SlotHolder* const good = new SlotHolder(5);
  SlotHolder* const zero = new SlotHolder(0);
  EntityList<Entity> list;
  list.Append(good);
  list.Append(zero);
  // A slot holding zero refers to nothing: it stays null and Map_Entity returns false, but this is
  // no failure and logs nothing.
  EXPECT_EQ(mapper.Entities_Map_EntityReferences(&list), Error::No_errors);
  EXPECT_EQ(good->slot, major);
  EXPECT_TRUE(good->mapped);
  EXPECT_EQ(zero->slot, nullptr);
  EXPECT_FALSE(zero->mapped);
  EXPECT_TRUE(log.Messages().empty());

  // Number 6 maps to a TestMinorEntity while the slot takes a TestMajorEntity. The slot is cleared
  // rather than left with an entity of the wrong class, and the mapper notes an invalid map.
  SlotHolder* const wrong = new SlotHolder(6);
  list.Clear();
  list.Append(wrong);
  EXPECT_EQ(mapper.Entities_Map_EntityReferences(&list), Error::Invalid_entitymap);
  EXPECT_EQ(wrong->slot, nullptr);
  EXPECT_TRUE(mapper.Inquire_InvalidEntityMaps());

  SlotHolder* const unmapped = new SlotHolder(7);
  list.Clear();
  list.Append(unmapped);
  // By now the mapper has met both an invalid and an unresolved map, and the unresolved one
  // decides the result.
  EXPECT_EQ(mapper.Entities_Map_EntityReferences(&list), Error::Unresolved_entitymap);
  EXPECT_EQ(unmapped->slot, nullptr);
  // Sticky: a later run over good entities fails the same way.
  list.Clear();
  // The list is empty, so this error can come just from what the mapper remembers of the earlier
  // runs.
  EXPECT_EQ(mapper.Entities_Map_EntityReferences(&list), Error::Unresolved_entitymap);
  EXPECT_EQ(
    log.Texts("error"),
    (std::vector<std::string>{
      CharString::Sprintf(
        "UIDMapper::Map_Entity:  Unexpected class for mapped Entity %p (%s) - expecting %s!\n",
        static_cast<void*>(minor), "Test Minor Entity", "TestMajorEntity")
        .ConstData(),
      "UIDMapper::Map_Entity:  Mapping UID 7 to NULL!\n"}));
  for (Entity* e : std::vector<Entity*>{good, zero, wrong, unmapped, major, minor})
    e->Delete();
}

TEST(UIDMapper, MapEntityWithUnmappedEntitiesAllowedKeepsTheValue)
{
  RecordingErrorHandler log;
  // The second argument allows unmapped entities. Number 7 has no mapping, so the slot keeps its
  // value instead of being set to null, and the run succeeds quietly.
  UIDMapper mapper(false, true, false, false);
  SlotHolder* const holder = new SlotHolder(7);
  EntityList<Entity> list;
  list.Append(holder);
  EXPECT_EQ(mapper.Entities_Map_EntityReferences(&list), Error::No_errors);
  EXPECT_EQ(reinterpret_cast<unsigned long>(holder->slot), 7u);
  EXPECT_TRUE(log.Messages().empty());
  // The slot still holds the number 7 and not an address, so it is emptied before the holder is
  // deleted.
  holder->slot = nullptr;
  holder->Delete();
}

TEST(UIDMapper, MapParentReferenceFromANumber)
{
  RecordingErrorHandler log;
  bool parentGone = false;
  TestEntity* const parent = new TestEntity(&parentGone);
  TestReferrer* const child = new TestReferrer();
  UIDMapper mapper(false, false, true, false);
  mapper.Add_Mapping(5, UID(parent), false);
  child->parent.Assign_EntityUID(5);
  // The parent reference first holds the number 5. Once mapped it holds the entity, its stored
  // number reads 0, and it binds the parent, which can then no longer be deleted on its own: the
  // child is reported as blocking.
  EXPECT_TRUE(mapper.Map_ParentReference(&child->parent));
  EXPECT_EQ(child->parent.Get(), parent);
  EXPECT_EQ(child->parent.Inquire_EntityUID(), 0u);
  Entity* blocking = nullptr;
  EXPECT_FALSE(parent->Inquire_Deletable(&blocking));
  EXPECT_EQ(blocking, child);

  // A number without a mapping empties the reference.
  TestReferrer* const orphan = new TestReferrer();
  orphan->parent.Assign_EntityUID(9);
  EXPECT_FALSE(mapper.Map_ParentReference(&orphan->parent));
  EXPECT_EQ(orphan->parent.Get(), nullptr);
  EXPECT_TRUE(mapper.Inquire_UnresolvedEntityMaps());
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"UIDMapper::Map_Entity:  Mapping UID 9 to NULL!\n"});
  orphan->Delete();
  // Deleting the child releases the last binding on the parent and deletes the parent with it, so
  // the test must not delete the parent again.
  child->Delete();
  EXPECT_TRUE(parentGone); // the child's reference was the parent's last binding
}

TEST(UIDMapper, ResetMapperIsNoLongerQuietAndForgetsItsPairs)
{
  RecordingErrorHandler log;
  UIDMapper mapper(false, false, true, false);
  mapper.Add_Mapping(7, 8, false);
  // Quiet mode and the unresolved flag are both set so that Reset has something to clear besides
  // the pair 7-8.
  mapper.Assign_Quiet(true);
  mapper.Set_UnresolvedEntityMaps();
  mapper.Reset();
  EXPECT_FALSE(mapper.Inquire_UnresolvedEntityMaps());
  EXPECT_FALSE(mapper.Contains_UID(7));
  EXPECT_FALSE(mapper.ReverseContains_UID(8));
  // 7 maps to nothing now, and saying so is no longer kept quiet.
  TestReferrer* const orphan = new TestReferrer();
  orphan->parent.Assign_EntityUID(7);
  // The same call that would have succeeded before Reset now fails, sets the unresolved flag anew
  // and logs its message, which shows that quiet mode is off as well.
  EXPECT_FALSE(mapper.Map_ParentReference(&orphan->parent));
  EXPECT_EQ(orphan->parent.Get(), nullptr);
  EXPECT_TRUE(mapper.Inquire_UnresolvedEntityMaps());
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"UIDMapper::Map_Entity:  Mapping UID 7 to NULL!\n"});
  orphan->Delete();
}

TEST(UIDMapper, MapParentReferenceBetweenEntities)
{
  RecordingErrorHandler log;
  TestEntity* const parent = new TestEntity();
  TestEntity* const replacement = new TestEntity();
  TestReferrer* const child = new TestReferrer();
  child->parent = parent;
  UIDMapper mapper(false, true, false, false);
  mapper.Add_Mapping(UID(parent), UID(replacement), false);
  // The same call also serves a reference that already holds an entity: the entity's own UID is
  // looked up and the reference is bound to the replacement.
  EXPECT_TRUE(mapper.Map_ParentReference(&child->parent));
  EXPECT_EQ(child->parent.Get(), replacement);
  // Unmapped entities are kept.
  UIDMapper other(false, true, false, false);
  // False means that no mapping was found. Since this mapper allows unmapped entities, the
  // reference keeps its entity and nothing is logged.
  EXPECT_FALSE(other.Map_ParentReference(&child->parent));
  EXPECT_EQ(child->parent.Get(), replacement);
  EXPECT_TRUE(log.Messages().empty());
  child->Delete();
  parent->Delete(); // left unbound by the move, not deleted by it
}

// The association attributes of a mapper are found on their own entity and direction
// only, whatever else the entity carries: ties of other mappers, an empty mapper, one
// whose last tie was deleted, and the report on an entity tied in the opposite direction.
TEST(UIDMapper, AssociationLookupSeesOnlyItsOwnTies)
{
  RecordingErrorHandler log;
  TestEntity* const e = new TestEntity();
  TestEntity* const f = new TestEntity();
  {
    // Another mapper's ties on the two entities, one in each direction.
    EntityMapper other(false, false);
    EntityMapperAttribute* const otherForward = other.Entity_Associate_UIDMapper(e, true, false, 0, false);
    EntityMapperAttribute* const otherReverse = other.Entity_Associate_UIDMapper(f, false, false, 0, false);
    ASSERT_NE(otherForward, nullptr);
    ASSERT_NE(otherReverse, nullptr);

    EntityMapper mapper(false, false);
    // All four combinations of entity and direction are tried while another mapper's ties are in
    // place. None of those ties may be returned for this mapper.
    for (TestEntity* entity : {e, f})
      for (bool forward : {true, false})
        EXPECT_EQ(mapper.Entity_Inquire_Attribute(entity, forward), nullptr);

    EntityMapperAttribute* const tie = mapper.Entity_Associate_UIDMapper(e, true, false, 0, false);
    ASSERT_NE(tie, nullptr);
    EXPECT_NE(tie, otherForward);
    EXPECT_EQ(mapper.Entity_Inquire_Attribute(e, true), tie);
    EXPECT_EQ(mapper.Entity_Inquire_Attribute(e, false), nullptr);
    EXPECT_EQ(mapper.Entity_Inquire_Attribute(f, true), nullptr);
    // Associating again in the same direction returns the existing tie instead of making a second
    // one.
    EXPECT_EQ(mapper.Entity_Associate_UIDMapper(e, true, false, 0, false), tie);
    EXPECT_EQ(other.Entity_Inquire_Attribute(e, true), otherForward);
    EXPECT_EQ(other.Entity_Inquire_Attribute(f, false), otherReverse);

    log.Forget();
    EntityMapperAttribute* const reverse = mapper.Entity_Associate_UIDMapper(f, false, false, 0, false);
    EXPECT_TRUE(log.Texts("error").empty());
    EXPECT_EQ(mapper.Entity_Inquire_Attribute(f, false), reverse);
    // Here e is already tied to this mapper in the forward direction, so asking for a reverse tie
    // logs one error. The tie on f just before was quiet, because the other mapper's ties do not
    // count.
    mapper.Entity_Associate_UIDMapper(e, false, false, 0, false);
    ASSERT_EQ(log.Texts("error").size(), 1u);
    EXPECT_NE(log.Texts("error")[0].find("already tied to this EntityMapper in the opposite (forward) direction"),
              std::string::npos);

    // Once its ties are deleted the mapper finds none again; a new tie is found.
    tie->Delete();
    EXPECT_EQ(mapper.Entity_Inquire_Attribute(e, true), nullptr);
    // A lookup after the deletion must not return the deleted tie, and a new one made afterwards
    // is found in the usual way. The other mapper's tie on the same entity is untouched
    // throughout.
    EntityMapperAttribute* const again = mapper.Entity_Associate_UIDMapper(e, true, false, 0, false);
    EXPECT_EQ(mapper.Entity_Inquire_Attribute(e, true), again);
    EXPECT_EQ(other.Entity_Inquire_Attribute(e, true), otherForward);
  }
  for (TestEntity* entity : {e, f})
    entity->Delete();
}

TEST(UIDMapperText, OneMappingInEachDirection)
{
  UIDMapper mapper(false, false, true, false);
  mapper.Add_Mapping(5, 7, false);
  EXPECT_EQ(std::string(mapper.UIDMapping_ToCharString(5).ConstData()),
            "  1 old Entities:\n\tEntry #0 = UID 5\n  map to 1 new Entities:\n\tEntry #0 = UID 7\n");
  EXPECT_EQ(std::string(mapper.ReverseUIDMapping_ToCharString(7).ConstData()),
            "  1 new Entities:\n\tEntry #0 = UID 7\n  map to 1 old Entities:\n\tEntry #0 = UID 5\n");
  // An old UID without a new one is still written: the second heading gives a count of 0 and no
  // entries follow.
  mapper.Add_Mapping(6, 0, false);
  EXPECT_EQ(std::string(mapper.UIDMapping_ToCharString(6).ConstData()),
            "  1 old Entities:\n\tEntry #0 = UID 6\n  map to 0 new Entities:\n");
}

TEST(UIDMapperText, SymmetricGroupIsWrittenWhole)
{
  UIDMapper mapper(true, false, true, true);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(b, x, false);
  // The text is asked for b, but it covers the whole group: both old UIDs in stored order, then
  // the one new UID that they share.
  EXPECT_EQ(std::string(mapper.UIDMapping_ToCharString(b).ConstData()),
            "  2 old Entities:\n\tEntry #0 = UID 1\n\tEntry #1 = UID 2\n"
            "  map to 1 new Entities:\n\tEntry #0 = UID 11\n");
}

// The line that frames the dump: 39 dashes and a newline, 40 characters in all, which is the
// length cut from the front of the dump in a later test.
std::string Rule()
{
  return std::string(39, '-') + "\n";
}

TEST(UIDMapperPrint, HeaderPairsAndUnmappedNewEntities)
{
  RecordingErrorHandler log;
  bool gone[3] = {};
  TestEntity* const e = new TestEntity(&gone[0]);
  TestEntity* const n = new TestEntity(&gone[1]);
  TestEntity* const lone = new TestEntity(&gone[2]);
  {
    EntityMapper mapper(false, true);
    mapper.Add_Mapping(e, n, false);
    // With no old entity, lone gets an empty map on the new side. The loop over old UIDs cannot
    // reach it, so the dump has to write it separately.
    mapper.Add_Mapping(nullptr, lone, false);
    log.Forget();
    mapper.Print();
    void const* const self = &mapper;
    // The numbering runs on from one side to the other: the old entity is Mapping[0] and lone is
    // Mapping[1]. The entity n has no entry of its own, because it appears as the counterpart of
    // e.
    EXPECT_EQ(
      log.Texts("info"),
      (std::vector<std::string>{
        Rule() + CharString::Sprintf("EntityMapper %p:\n", self).ConstData() +
          "\tmultiValued = false\n\tsymmetric = true\n\tallowUnmappedEntities = true\n"
          "\tignoreCopyEvents = true\n\tignoreReplaceEvents = false\n"
          "\tunresolvedEntityMaps = false\n\tinvalidEntityMaps = false\n",
        CharString::Sprintf("Mapping[0] (%p):\n", self).ConstData() +
          std::string(mapper.UIDMapping_ToCharString(UID(e)).ConstData()),
        CharString::Sprintf("Mapping[%d] (%p):\n", 1 + 0, self).ConstData() +
          std::string(mapper.ReverseUIDMapping_ToCharString(UID(lone)).ConstData()),
        Rule()}))
      << "the new UID that no old UID maps to comes after the old UIDs";
    EXPECT_TRUE(log.Texts("error").empty());
  }
  for (TestEntity* entity : {e, n, lone})
    entity->Delete();
}

TEST(UIDMapperCheck, ConsistentMapperPasses)
{
  RecordingErrorHandler log;
  bool gone[4] = {};
  std::vector<TestEntity*> entities;
  for (bool& flag : gone)
    entities.push_back(new TestEntity(&flag));
  {
    EntityMapper mapper(true, true);
    mapper.Add_Mapping(entities[0], entities[2], false);
    mapper.Add_Mapping(entities[1], entities[3], false);
    // Joins the two separate pairs into one group of two old and two new entities. A symmetric
    // group that is complete on both sides passes the check without any message.
    mapper.Add_Mapping(entities[0], entities[3], false);
    EXPECT_EQ(mapper.Check_Integrity(), Error::No_errors);
    EXPECT_TRUE(log.Messages().empty());
  }
  for (TestEntity* entity : entities)
    entity->Delete();
}

TEST(UIDMapperCheck, AsymmetricDuplicateIsInformation)
{
  RecordingErrorHandler log;
  TestEntity* const e = new TestEntity();
  TestEntity* const n = new TestEntity();
  {
    EntityMapper mapper(true, false);
    mapper.Add_Mapping(e, n, false);
    // The repeated pair gives {n, n} on one side and {e, e} on the other. For an asymmetric mapper
    // this is allowed, so it brings one informative message per side and still No_errors.
    mapper.Add_Mapping(e, n, false);
    EXPECT_EQ(mapper.Check_Integrity(), Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
    EXPECT_EQ(log.Texts("info"),
              (std::vector<std::string>{
                "UIDMapper::Check_Integrity:  Asymmetric mapping contains duplicates:\n" +
                  std::string(mapper.UIDMapping_ToCharString(UID(e)).ConstData()),
                "UIDMapper::Check_Integrity:  Asymmetric mapping contains duplicates:\n" +
                  std::string(mapper.ReverseUIDMapping_ToCharString(UID(n)).ConstData())}));
  }
  e->Delete();
  n->Delete();
}

TEST(UIDMapperCheck, SymmetricDuplicateIsAnErrorThatDoesNotFail)
{
  RecordingErrorHandler log;
  TestEntity* const e = new TestEntity();
  TestEntity* const f = new TestEntity();
  TestEntity* const n = new TestEntity();
  {
    EntityMapper mapper(true, true);
    mapper.Add_Mapping(e, n, false);
    mapper.Add_Mapping(f, n, false);
    // f merged into e: e now holds n twice, n holds e twice.
    mapper.Entity_Inquire_Attribute(f, true)->Delete();
    // Replace_UID changes the tables but not the ties on the entities, which is why f's tie is
    // deleted first. Before the call n holds {e, f}; afterwards e holds {n, n} and n holds {e, e}.
    ASSERT_EQ(mapper.Replace_UID(UID(f), UID(e), true), Error::No_errors);
    log.Forget();
    // The same kind of duplicate as in the asymmetric test, but logged as an internal error
    // because the mapper is symmetric. The result is still No_errors, so a caller who looks at the
    // result alone does not learn of it.
    EXPECT_EQ(mapper.Check_Integrity(), Error::No_errors);
    EXPECT_TRUE(log.Texts("info").empty());
    EXPECT_EQ(log.Texts("error"),
              (std::vector<std::string>{
                "INTERNAL ERROR:  UIDMapper::Check_Integrity:  Symmetric mapping contains duplicates:\n" +
                  std::string(mapper.UIDMapping_ToCharString(UID(e)).ConstData()),
                "INTERNAL ERROR:  UIDMapper::Check_Integrity:  Symmetric mapping contains duplicates:\n" +
                  std::string(mapper.ReverseUIDMapping_ToCharString(UID(n)).ConstData())}));
  }
  for (TestEntity* entity : {e, f, n})
    entity->Delete();
}

TEST(UIDMapperCheck, SingleValuedOldUIDWithTwoNewUIDsFailsAndPrints)
{
  RecordingErrorHandler log;
  std::vector<TestEntity*> entities;
  for (int i = 0; i < 4; i++)
    entities.push_back(new TestEntity());
  {
    EntityMapper mapper(false, false);
    mapper.Add_Mapping(entities[0], entities[2], false);
    mapper.Add_Mapping(entities[1], entities[3], false);
    // Each old entity has one new entity until the merge, which hands the second one's mapping to
    // the first. The first old entity then has two new ones in a mapper meant to hold one, which
    // the check must find.
    ASSERT_EQ(MergeEvent(entities[0], entities[1]).Broadcast(), Error::No_errors);
    log.Forget();
    EXPECT_EQ(mapper.Check_Integrity(), Error::Corrupt_entitymap);
    std::vector<std::string> const errors = log.Texts("error");
    // Just the first and last errors are compared, so other messages may stand between them. The
    // last one announces the dump, whose framing lines are then looked for among the informative
    // messages.
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "INTERNAL ERROR:  UIDMapper::Check_Integrity:  Forward mapping supposed to be single-valued:\n" +
                std::string(mapper.UIDMapping_ToCharString(UID(entities[0])).ConstData()));
    EXPECT_EQ(errors.back(),
              "INTERNAL ERROR:  UIDMapper::Check_Integrity:  Printing entire contents of invalid mapper!\n");
    std::vector<std::string> const info = log.Texts("info");
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.front().substr(0, 40), Rule());
    EXPECT_EQ(info.back(), Rule());
  }
  for (TestEntity* entity : entities)
    entity->Delete();
}

TEST(UIDMapperCheck, EntityOnBothSidesIsReportedByBothChecks)
{
  RecordingErrorHandler log;
  std::vector<TestEntity*> entities;
  for (int i = 0; i < 3; i++)
    entities.push_back(new TestEntity());
  TestEntity* const both = entities[1];
  {
    EntityMapper mapper(false, false);
    mapper.Add_Mapping(entities[0], both, false);
    // Past the entity mapper's own refusal: the base pair and ties.
    mapper.Entity_Associate_UIDMapper(both, true, false, 0, false);
    mapper.Entity_Associate_UIDMapper(entities[2], false, false, 0, false);
    // The qualified call goes straight to the base class and skips EntityMapper's own version. It
    // makes both an old UID here, although it is already the new UID of the first pair.
    mapper.UIDMapper::Add_Mapping(UID(both), UID(entities[2]), false);
    log.Forget();
    // The entity is checked once as an old UID and once as a new one. Each check finds it on the
    // opposite side too and logs the same text, hence the same message twice.
    EXPECT_EQ(mapper.Check_UID(UID(both)), Error::Corrupt_entitymap);
    EXPECT_EQ(mapper.ReverseCheck_UID(UID(both)), Error::Corrupt_entitymap);
    std::string const expected =
      "INTERNAL ERROR:  UIDMapper::Check_Integrity:  " +
      std::string(mapper.UID_ToCharString(UID(both), true).ConstData()) +
      " is used in both sides of UIDMapper!\n";
    EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{expected, expected}));
    // The first entity is used on the old side alone and passes, so the fault stays with the
    // entity that is on both sides.
    EXPECT_EQ(mapper.Check_UID(UID(entities[0])), Error::No_errors);
  }
  for (TestEntity* entity : entities)
    entity->Delete();
}

TEST(UIDMapperCheck, NewEntityWithoutAttributeIsReported)
{
  RecordingErrorHandler log;
  TestEntity* const e = new TestEntity();
  TestEntity* const n = new TestEntity();
  TestEntity* const m = new TestEntity();
  {
    EntityMapper mapper(true, false);
    mapper.Add_Mapping(e, n, false);
    // m takes n's place in the tables, but n keeps the attribute.
    ASSERT_EQ(mapper.ReverseReplace_UID(UID(n), UID(m), false), Error::No_errors);
    log.Forget();
    // The old entity still has its tie and a matching pair, so its check passes. The check from
    // the new side fails, because m stands in the tables but carries no attribute of this mapper.
    EXPECT_EQ(mapper.Check_UID(UID(e)), Error::No_errors);
    EXPECT_EQ(mapper.ReverseCheck_UID(UID(m)), Error::Corrupt_entitymap);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{
                "INTERNAL ERROR:  UIDMapper::Check_Integrity:  Cannot find reverse EntityMapperAttribute for " +
                std::string(mapper.UID_ToCharString(UID(m), false).ConstData()) + "!\n"});
  }
  for (TestEntity* entity : {e, n, m})
    entity->Delete();
}

} // namespace
