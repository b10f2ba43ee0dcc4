// Entity mapper: refused mappings, removal of entities, the copy and replace broadcasts
// (order, groups other than 1-to-1, self-mapped entities) and the entity texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphTestEntity.h"
#include "MappedLists.h"
#include "RecordingErrorHandler.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityMapperAttribute.h"

using namespace RQ;
using RQTest::Graph;
using RQTest::GraphTestEntity;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::UID;

namespace
{

// Fills one address into an expected message, since entity addresses are known only at run time.
// The result becomes a std::string before the temporary that ConstData points into is destroyed.
std::string Text(char const* format, void const* p)
{
  return CharString::Sprintf(format, p).ConstData();
}

// A text shorter than the prefix gives false and no error, because compare cuts the length to what
// is there: "ab" against "abc" is unequal.
bool StartsWith(std::string const& text, std::string const& prefix)
{
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Records, in one sequence, the copy and replace events that reach the probes it places.
class EventLog
{
public:
  // Puts a probe on e whose callbacks append to seen. They hold this and the bare name pointer, so
  // the log must stay in place while the probes live, and name must last as long, as a string
  // literal does. The log does not delete its probes; the tests do that.
  void Watch(Entity* e, char const* name)
  {
    ProbeAttribute* const probe = ProbeAttribute::Create(e);
    // The copy callback returns nothing, the result of a copy being set through the probe's
    // copyResult; the replace callback returns its result itself.
    probe->onCopy = [this, name](CopyEvent const*) { seen.push_back(std::string("copy ") + name); };
    probe->onReplace = [this, name](ReplaceEvent const*) {
      seen.push_back(std::string("replace ") + name);
      return Error::No_errors;
    };
  }
  // Entries in order of arrival, such as "replace a" followed by "replace x", so a test can check
  // the sequence as well as the set of events.
  std::vector<std::string> seen;
};

// A refused pair has to leave no trace: the error is logged once, and a ends up in neither map and
// without an attribute.
TEST(EntityMapper, MappingAnEntityToItselfIsRefused)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* a = g.Major();
  EntityMapper mapper(false, true);
  EXPECT_FALSE(mapper.Add_Mapping(a, a, false));
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{Text(
              "EntityMapper::Add_Mapping:  oldEntity and newEntity cannot be the same (%p)!\n", a)});
  EXPECT_FALSE(mapper.Contains_UID(UID(a)));
  EXPECT_FALSE(mapper.ReverseContains_Entity(a));
  EXPECT_EQ(mapper.Entity_Inquire_Attribute(a, true), nullptr);
}

// With a to b in place, a is an old entity and b a new one. Using either on the opposite side is
// refused, even when its partner c is still unknown, and c must not be left half entered.
TEST(EntityMapper, AnEntityStaysOnOneSide)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* c = g.Major();
  EntityMapper mapper(false, true);
  EXPECT_TRUE(mapper.Add_Mapping(a, b, false));
  EXPECT_FALSE(mapper.Add_Mapping(b, c, false)); // b is a new entity
  EXPECT_FALSE(mapper.Add_Mapping(c, a, false)); // a is an old entity
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_EQ(errors.size(), 2u);
  // Compares the beginning of the message only, and streams the whole of it if the check fails.
  EXPECT_TRUE(StartsWith(errors[0], Text("EntityMapper::Add_Mapping:  Entity %p (Graph Test Entity) "
                                         "- modified = F already used by the other side of the "
                                         "EntityMapper!\n",
                                         b)))
    << errors[0];
  EXPECT_TRUE(StartsWith(errors[1], Text("EntityMapper::Add_Mapping:  Entity %p (Graph Test Entity) "
                                         "- modified = F already used by the other side of the "
                                         "EntityMapper!\n",
                                         a)))
    << errors[1];
  // The two refusals must not disturb the first pair.
  EXPECT_EQ(mapper.Map_UID(UID(a)), UID(b));
  EXPECT_FALSE(mapper.Contains_UID(UID(b)));
  EXPECT_FALSE(mapper.Contains_UID(UID(c)));
  EXPECT_FALSE(mapper.ReverseContains_Entity(c));
}

// The third argument of Add_Mapping sets the modified mark of the new entity, not of the old one:
// after adding a to b with true, b is marked and a is not.
TEST(EntityMapper, AddingAPairTagsBothEntitiesAndRemovingAnEntityUntagsIt)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* c = g.Major();
  EntityMapper mapper(true, false);
  EXPECT_TRUE(mapper.Add_Mapping(a, b, true));
  EXPECT_TRUE(mapper.Add_Mapping(a, c, false));
  EXPECT_FALSE(mapper.Entity_Inquire_Modified(a, true));
  EXPECT_TRUE(mapper.Entity_Inquire_Modified(b, false));
  EXPECT_FALSE(mapper.Entity_Inquire_Modified(c, false));
  EXPECT_TRUE(mapper.ReverseContains_Entity(b));

  // The result counts the links dropped. From a to {b, c}, removing c gives 1, removing it again
  // gives 0, and removing a gives 1 for the link to b.
  EXPECT_EQ(mapper.Remove_Entity(c), 1); // a new entity: the one old entity mapping to it
  EXPECT_EQ(mapper.Entity_Inquire_Attribute(c, false), nullptr);
  EXPECT_EQ(mapper.Remove_Entity(c), 0);
  EXPECT_EQ(mapper.Remove_Entity(a), 1); // b is left
  EXPECT_EQ(mapper.Entity_Inquire_Attribute(a, true), nullptr);
  EXPECT_FALSE(mapper.Contains_UID(UID(a)));
  // b keeps its (now empty) reverse map and its attribute.
  EXPECT_TRUE(mapper.ReverseContains_Entity(b));
  // Zero stands for no counterpart here; ReverseContains_Entity above is what shows that b is
  // still known.
  EXPECT_EQ(mapper.ReverseMap_UID(UID(b)), 0u);
}

// The mapper is empty, so the refusal depends on the symmetric flag alone and not on what is
// mapped.
TEST(EntityMapper, ReplaceEntitiesNeedsASymmetricMapper)
{
  RecordingErrorHandler log;
  EntityMapper mapper(false, false);
  EXPECT_EQ(mapper.Replace_Entities(), Error::Invalid_specification);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"EntityMapper::Replace_Entities:  Cannot use asymmetric mapper!\n"});
}

// Maps a and b to the same x and checks the mapping text, the warning that embeds it and the
// events sent. The inner block ends the mapper's life before the probes are deleted.
TEST(EntityMapper, TwoToOneGroupGivesOneWarningAndOneReplaceEvent)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* x = g.Major();
  EventLog events;
  events.Watch(a, "a");
  events.Watch(b, "b");
  events.Watch(x, "x");
  {
    EntityMapper mapper(true, true);
    ASSERT_TRUE(mapper.Add_Mapping(a, x, false));
    ASSERT_TRUE(mapper.Add_Mapping(b, x, false));
    // Taken before the replacement, because the expected warning contains this text between two
    // rules of 39 dashes.
    std::string const mapping = mapper.UIDMapping_ToCharString(UID(a)).ConstData();
    EXPECT_EQ(mapping, Text("  2 old Entities:\n\tEntry #0 = Entity %p (Graph Test Entity) - "
                            "modified = F\n",
                            a) +
                         Text("\tEntry #1 = Entity %p (Graph Test Entity) - modified = F\n", b) +
                         Text("  map to 1 new Entities:\n\tEntry #0 = Entity %p (Graph Test "
                              "Entity) - modified = F\n",
                              x));
    // Drops what has been logged so far, so that the comparison below sees the messages of
    // Replace_Entities alone.
    log.Forget();
    EXPECT_EQ(mapper.Replace_Entities(), Error::No_errors);
    std::string const rule(39, '-');
    EXPECT_EQ(log.Texts("warning"),
              std::vector<std::string>{"EntityMapper::Replace_Entities:  2-to-1 mapping treated as "
                                       "1-to-1\n" +
                                       rule + "\n" + mapping + rule + "\n"});
    EXPECT_TRUE(log.Texts("error").empty());
    // One event, broadcast to the attributes of a and of x.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"replace a", "replace x"}));
    // The call has to leave this setting off, as it was before.
    EXPECT_FALSE(mapper.Inquire_IgnoreReplaceEvents());
  }
  // The probes' callbacks write into events, so they are removed while it still exists.
  for (Entity* e : {static_cast<Entity*>(a), static_cast<Entity*>(b), static_cast<Entity*>(x)})
    e->Inquire_FirstAttribute(ProbeAttribute::Singleton_AttributeRegistry())->Delete();
}

// A null old entity makes n known on the new side with nothing mapping to it. Such a 0-to-1 group
// is skipped with a warning and still counts as success.
TEST(EntityMapper, NewEntityWithoutOldOneGivesTheIgnoredWarning)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* n = g.Major();
  EntityMapper mapper(false, true);
  ASSERT_TRUE(mapper.Add_Mapping(nullptr, n, false));
  EXPECT_EQ(mapper.Replace_Entities(), Error::No_errors);
  std::string const rule(39, '-');
  // The mapping text is built after the call, which works because an ignored group is left
  // unchanged.
  EXPECT_EQ(log.Texts("warning"),
            std::vector<std::string>{
              "EntityMapper::Replace_Entities:  0-to-1 mapping ignored\n" + rule + "\n" +
              mapper.ReverseUIDMapping_ToCharString(UID(n)).ConstData() + rule + "\n"});
}

// Sets up a state that Add_Mapping of the entity mapper rejects, and expects both broadcasts to
// succeed while passing over the pair.
TEST(EntityMapper, SelfMappedEntityGetsNoEvent)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* a = g.Major();
  EventLog events;
  events.Watch(a, "a");
  {
    EntityMapper mapper(true, true);
    // The base mapper takes the pair the entity mapper refuses.
    ASSERT_TRUE(mapper.UIDMapper::Add_Mapping(UID(a), UID(a), false));
    // The qualified call above enters UIDs only and goes past the tagging, so the attribute of a
    // is attached by hand.
    mapper.Entity_Associate_UIDMapper(a, true, false, 0, false);
    EXPECT_EQ(mapper.Broadcast_CopyEvents(false), Error::No_errors);
    EXPECT_EQ(mapper.Replace_Entities(), Error::No_errors);
  }
  EXPECT_TRUE(events.seen.empty());
  a->Inquire_FirstAttribute(ProbeAttribute::Singleton_AttributeRegistry())->Delete();
}

// Builds major to {copy1, copy2} and minor to minorCopy, with major mapped first. The three
// expected events show that minor entities go ahead regardless of mapping order, while the copies
// of one entity keep theirs.
TEST(EntityMapper, CopyEventsGoFromEachOldEntityToEachNewOneMinorEntitiesFirst)
{
  Graph g;
  GraphTestEntity* major = g.Major();
  GraphTestEntity* minor = g.Minor();
  GraphTestEntity* copy1 = g.Major();
  GraphTestEntity* copy2 = g.Major();
  GraphTestEntity* minorCopy = g.Minor();
  std::vector<std::string> seen;
  ProbeAttribute* const majorProbe = ProbeAttribute::Create(major);
  ProbeAttribute* const minorProbe = ProbeAttribute::Create(minor);
  // The callbacks hold references to locals of this test, so both probes are deleted before it
  // returns.
  majorProbe->onCopy = [&](CopyEvent const* e) {
    seen.push_back(std::string("major to ") + (e->Inquire_NewEntity() == copy1 ? "copy1" : "copy2") +
                   (e->Inquire_Derived() ? " derived" : ""));
  };
  minorProbe->onCopy = [&](CopyEvent const* e) {
    seen.push_back(std::string("minor to ") +
                   (e->Inquire_NewEntity() == minorCopy ? "minorCopy" : "?") +
                   (e->Inquire_Derived() ? " derived" : ""));
  };
  {
    EntityMapper mapper(true, false);
    ASSERT_TRUE(mapper.Add_Mapping(major, copy1, false));
    ASSERT_TRUE(mapper.Add_Mapping(major, copy2, false));
    ASSERT_TRUE(mapper.Add_Mapping(minor, minorCopy, false));
    // Moves the setting away from its starting value, so that the check after the broadcast shows
    // the caller's choice was kept.
    mapper.Assign_IgnoreCopyEvents(false);
    // The argument is handed on to each event as its derived flag, hence the ending of all three
    // expected texts.
    EXPECT_EQ(mapper.Broadcast_CopyEvents(true), Error::No_errors);
    EXPECT_FALSE(mapper.Inquire_IgnoreCopyEvents());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"minor to minorCopy derived", "major to copy1 derived",
                                            "major to copy2 derived"}));
  majorProbe->Delete();
  minorProbe->Delete();
}

// Lets one pair fail in each broadcast. The copy fails at a, which was mapped first, so the later
// success of b must not hide the error; the replacement fails at b.
TEST(EntityMapper, BroadcastsReturnTheLastFailure)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* a2 = g.Major();
  GraphTestEntity* b2 = g.Major();
  ProbeAttribute* const pa = ProbeAttribute::Create(a);
  ProbeAttribute* const pb = ProbeAttribute::Create(b);
  pa->copyResult = Error::Invalid_entity;
  // The probe of a has no replace callback, so the failure comes from b alone.
  pb->onReplace = [](ReplaceEvent const*) { return Error::Invalid_event; };
  {
    EntityMapper mapper(false, true);
    ASSERT_TRUE(mapper.Add_Mapping(a, a2, false));
    ASSERT_TRUE(mapper.Add_Mapping(b, b2, false));
    EXPECT_EQ(mapper.Broadcast_CopyEvents(false), Error::Invalid_entity);
    EXPECT_EQ(mapper.Replace_Entities(), Error::Invalid_event);
  }
  pa->Delete();
  pb->Delete();
}

// UID 0 names no entity, and the text must still be built on either side. The expected address
// goes through the same %p formatting, since the way a null pointer is printed depends on the
// platform.
TEST(EntityMapper, TextOfUIDZeroHasANullAddressAndAnEmptyDescription)
{
  EntityMapper mapper(false, true);
  EXPECT_EQ(std::string(mapper.UID_ToCharString(0, true).ConstData()),
            Text("Entity %p () - modified = F", nullptr));
  EXPECT_EQ(std::string(mapper.UID_ToCharString(0, false).ConstData()),
            Text("Entity %p () - modified = F", nullptr));
}

// Covers copy construction, assignment and self-assignment. Each mapper tags the entities with
// attributes of its own, so a carries one for mapper and another for copy.
TEST(EntityMapper, CopyHoldsThePairsWithItsOwnAttributesAndStaysSymmetric)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* c = g.Major();
  GraphTestEntity* d = g.Major();
  EntityMapper mapper(false, true);
  ASSERT_TRUE(mapper.Add_Mapping(a, b, false));
  EntityMapper copy(mapper);
  EXPECT_EQ(copy.Map_UID(UID(a)), UID(b));
  EXPECT_EQ(copy.ReverseMap_UID(UID(b)), UID(a));
  EXPECT_TRUE(copy.Inquire_Symmetric());
  EXPECT_NE(copy.Entity_Inquire_Attribute(a, true), nullptr);
  EXPECT_NE(copy.Entity_Inquire_Attribute(a, true), mapper.Entity_Inquire_Attribute(a, true));
  // Succeeds only because the symmetric flag was copied too; an asymmetric mapper returns
  // Invalid_specification here.
  EXPECT_EQ(copy.Replace_Entities(), Error::No_errors);

  ASSERT_TRUE(copy.Add_Mapping(c, d, false));
  // Assignment replaces the content and does not add to it: the pair c to d goes, along with the
  // attribute on d.
  copy = mapper;
  EXPECT_FALSE(copy.Contains_UID(UID(c)));
  EXPECT_EQ(copy.Entity_Inquire_Attribute(d, false), nullptr);
  EXPECT_EQ(copy.Map_UID(UID(a)), UID(b));
  // Self-assignment must keep the pair, which would be lost if the target were emptied before its
  // source was read.
  copy = copy;
  EXPECT_EQ(copy.Map_UID(UID(a)), UID(b));
  EXPECT_TRUE(log.Messages().empty());
}

TEST(EntityMapper, CopyListsItsEntitiesInTheOrderTheyWereMapped)
{
  // The entities are mapped in the reverse of the order they were made, and a copy of a
  // copy is taken too: each lists its old and its new entities as the first mapper does,
  // wherever the heap put them.
  RecordingErrorHandler log;
  Graph g;
  std::vector<GraphTestEntity*> olds, news;
  for (int k = 0; k < 48; k++)
  {
    olds.push_back(g.Major());
    news.push_back(g.Minor());
  }
  EntityMapper mapper(false, false);
  // Since 5 and 11 share no factor with 48, each index comes up exactly once and 48 distinct pairs
  // result. The strides mix the order: k = 47 gives olds[43] with news[37], k = 46 gives olds[38]
  // with news[26].
  for (int k = 47; k >= 0; k--)
    ASSERT_TRUE(mapper.Add_Mapping(olds[(5 * k) % 48], news[(11 * k) % 48], false));
  EntityList<Entity> mappedOlds, mappedNews;
  mapper.Inquire_Entities(true, &mappedOlds);
  mapper.Inquire_Entities(false, &mappedNews);
  ASSERT_EQ(mappedOlds.Size(), 48);
  // Confirms that the list starts with the first pair added, olds[43], so the comparisons below
  // are against mapping order and not creation order.
  EXPECT_EQ(mappedOlds[0], olds[(5 * 47) % 48]);

  EntityMapper copy(mapper);
  EntityMapper copyOfCopy(copy);
  for (EntityMapper const* made : {&copy, &copyOfCopy})
  {
    EntityList<Entity> copiedOlds, copiedNews;
    made->Inquire_Entities(true, &copiedOlds);
    made->Inquire_Entities(false, &copiedNews);
    // The sizes are asserted first because the loop indexes the copied lists up to the size of the
    // original ones.
    ASSERT_EQ(copiedOlds.Size(), mappedOlds.Size());
    ASSERT_EQ(copiedNews.Size(), mappedNews.Size());
    for (int i = 0; i < mappedOlds.Size(); i++)
    {
      EXPECT_EQ(copiedOlds[i], mappedOlds[i]) << i;
      EXPECT_EQ(copiedNews[i], mappedNews[i]) << i;
    }
  }
  EXPECT_TRUE(log.Messages().empty());
}

// Runs through the four combinations of the two options. Each round fills a mapper, changes its
// settings, resets it and compares it with an untouched one.
TEST(EntityMapper, ResetGivesTheStateOfANewMapperWithTheSameOptions)
{
  struct Case
  {
    bool multiValued;
    bool symmetric;
  } const cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (Case const& c : cases)
  {
    // Adds the index of the case, 0 to 3, to failure messages, as the checks are otherwise alike
    // in each round.
    SCOPED_TRACE(&c - cases);
    RecordingErrorHandler log;
    Graph g;
    GraphTestEntity* a = g.Major();
    GraphTestEntity* b = g.Major();
    GraphTestEntity* d = g.Major();
    EntityMapper mapper(c.multiValued, c.symmetric);
    // Supplies the expected starting values, so the test need not repeat the defaults and stays
    // right if they change.
    EntityMapper const fresh(c.multiValued, c.symmetric);
    ASSERT_TRUE(mapper.Add_Mapping(a, b, true));
    ASSERT_TRUE(mapper.Add_Mapping(d, nullptr, false));
    // These calls change state that Reset has to take back; without them the comparisons with
    // fresh could pass even if Reset left the settings alone.
    mapper.Assign_IgnoreCopyEvents(false);
    mapper.Assign_IgnoreReplaceEvents(true);
    mapper.Set_UnresolvedEntityMaps();
    mapper.Set_InvalidEntityMaps();
    mapper.Assign_Quiet(true);

    mapper.Reset();
    Array<unsigned long> olds, news;
    mapper.Inquire_UIDs(&olds);
    mapper.ReverseInquire_UIDs(&news);
    EXPECT_TRUE(olds.IsEmpty());
    EXPECT_TRUE(news.IsEmpty());
    // The mapper is the only one to have tagged these entities, so finding no attribute shows that
    // its tags are gone, including that of d, which had no partner.
    for (GraphTestEntity* e : {a, b, d})
      EXPECT_EQ(e->Inquire_FirstAttribute(nullptr), nullptr);
    // Compared with the case itself: the two options must survive the reset, unlike the contents.
    EXPECT_EQ(mapper.Inquire_MultiValued(), c.multiValued);
    EXPECT_EQ(mapper.Inquire_Symmetric(), c.symmetric);
    EXPECT_EQ(mapper.Inquire_AllowUnmappedEntities(), fresh.Inquire_AllowUnmappedEntities());
    EXPECT_EQ(mapper.Inquire_IgnoreCopyEvents(), fresh.Inquire_IgnoreCopyEvents());
    EXPECT_EQ(mapper.Inquire_IgnoreReplaceEvents(), fresh.Inquire_IgnoreReplaceEvents());
    EXPECT_EQ(mapper.Inquire_UnresolvedEntityMaps(), fresh.Inquire_UnresolvedEntityMaps());
    EXPECT_EQ(mapper.Inquire_InvalidEntityMaps(), fresh.Inquire_InvalidEntityMaps());

    // It maps and tags as a new one would; the earlier pairs are gone for good.
    ASSERT_TRUE(mapper.Add_Mapping(b, a, false));
    EXPECT_EQ(mapper.Map_UID(UID(b)), UID(a));
    EXPECT_EQ(mapper.ReverseMap_UID(UID(a)), UID(b));
    EXPECT_FALSE(mapper.Contains_UID(UID(a)));
    EXPECT_FALSE(mapper.Contains_UID(UID(d)));
    EXPECT_NE(mapper.Entity_Inquire_Attribute(b, true), nullptr);
    EXPECT_NE(mapper.Entity_Inquire_Attribute(a, false), nullptr);
    EXPECT_FALSE(mapper.Entity_Inquire_Modified(a, false));
    EXPECT_EQ(mapper.Check_Integrity(), Error::No_errors);
    EXPECT_TRUE(log.Messages().empty());
  }
}

// Deletes the new entity of a single pair without telling the mapper. It has to leave the reverse
// map, and the old entity must then map to 0, not to the UID of the deleted one.
TEST(EntityMapper, DeletedEntityLeavesTheMapper)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = new GraphTestEntity(true);
  EntityMapper mapper(false, true);
  ASSERT_TRUE(mapper.Add_Mapping(a, b, false));
  EXPECT_EQ(b->Delete(), Error::No_errors);
  EXPECT_FALSE(mapper.ReverseContains_UID(UID(b)));
  EXPECT_EQ(mapper.Map_UID(UID(a)), 0u);
}

} // namespace
