// Entity mapper attribute: the mapping follows copies (with the copied mark and the
// generation), splits, replacements, merges and deletions of mapped entities.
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
using RQTest::RecordingErrorHandler;
using RQTest::UID;

namespace
{

using Entities = std::vector<Entity*>;

// Gives the new entities that the old entity e maps to, the last argument choosing the direction.
// The tests compare the result with a vector, so the order of the entries counts as well as their
// presence.
Entities Forward(UIDMapper const& mapper, Entity const* e)
{
  return RQTest::MappedEntities(mapper, e, false);
}

// The opposite direction: the old entities that map to the new entity e. Tests often check both
// helpers after one event, because a change has to reach the forward and the reverse map alike.
Entities Reverse(UIDMapper const& mapper, Entity const* e)
{
  return RQTest::MappedEntities(mapper, e, true);
}

// Sends a pair e to n through two copy steps. The mapper is built with multiValued and symmetric
// false, so each copy shares the one new entity n, and the reverse list of n grows from {e} to {e,
// copy}.
TEST(EntityMapperAttribute, CopyFollowsTheSourcesMapping)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* e = g.Major();
  GraphTestEntity* n = g.Major();
  GraphTestEntity* copy = g.Major();
  EntityMapper mapper(false, false);
  // Has to come before the broadcast: a new mapper ignores copy events, and copy would then stay
  // unknown to it.
  mapper.Assign_IgnoreCopyEvents(false);
  ASSERT_TRUE(mapper.Add_Mapping(e, n, false));
  EXPECT_EQ(CopyEvent(e, copy).Broadcast(), Error::No_errors);
  EXPECT_EQ(mapper.Map_UID(UID(copy)), UID(n));
  EXPECT_EQ(Reverse(mapper, n), (Entities{e, copy}));
  // The copied mark goes to the source and not to the copy, while the generation counts up on the
  // copy: e stays at 0 and copy gets 1, so a copy made from copy gets 2.
  EXPECT_TRUE(mapper.Entity_Inquire_Copied(e, true));
  EXPECT_FALSE(mapper.Entity_Inquire_Copied(copy, true));
  EXPECT_EQ(mapper.Entity_Inquire_Generation(e, true), 0);
  EXPECT_EQ(mapper.Entity_Inquire_Generation(copy, true), 1);
  // An event without the third argument leaves the copy unmodified; passing true there, as the
  // next broadcast does, sets the mark on the entity made.
  EXPECT_FALSE(mapper.Entity_Inquire_Modified(copy, true));
  // A derived copy of the copy: generation 2, marked modified.
  GraphTestEntity* second = g.Major();
  EXPECT_EQ(CopyEvent(copy, second, true).Broadcast(), Error::No_errors);
  EXPECT_EQ(mapper.Entity_Inquire_Generation(second, true), 2);
  EXPECT_TRUE(mapper.Entity_Inquire_Modified(second, true));
  EXPECT_TRUE(log.Messages().empty());
}

// One setup in which a copy event marks its source but gives the copy no mapping. The remaining
// combination, an asymmetric mapper with the old entity copied, does extend the mapping and
// belongs to CopyFollowsTheSourcesMapping.
struct OnlyCopiedCase
{
  char const* name;
  bool symmetric;
  bool copyTheNewEntity; // the reverse attribute hears the copy
};

// GoogleTest prints every parameter as it registers the cases; by default it prints a
// struct's bytes, padding included.
void PrintTo(OnlyCopiedCase const& c, std::ostream* out)
{
  *out << c.name;
}

// Empty on purpose: it only ties the parameter type to the TEST_P below.
class EntityMapperAttributeOnlyCopied : public ::testing::TestWithParam<OnlyCopiedCase>
{
};

// Runs one copy per case and expects a single change, the mark on the source. The pair e to n has
// to read the same in both directions afterwards.
TEST_P(EntityMapperAttributeOnlyCopied, OnlyTheCopiedMarkChanges)
{
  OnlyCopiedCase const& t = GetParam();
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* e = g.Major();
  GraphTestEntity* n = g.Major();
  GraphTestEntity* copy = g.Major();
  EntityMapper mapper(false, t.symmetric);
  mapper.Assign_IgnoreCopyEvents(false);
  ASSERT_TRUE(mapper.Add_Mapping(e, n, false));
  // Picks which end of the pair is copied: n for the two reverse cases, e for the forward one.
  Entity* const source = t.copyTheNewEntity ? static_cast<Entity*>(n) : e;
  EXPECT_EQ(CopyEvent(source, copy).Broadcast(), Error::No_errors);
  // The second argument names the side to look on, true for old entities and false for new ones.
  // With n as the source the lookup therefore needs false.
  EXPECT_TRUE(mapper.Entity_Inquire_Copied(source, !t.copyTheNewEntity));
  // Both sides are asked, since an attribute on either would mean that the mapper had taken the
  // copy in.
  EXPECT_EQ(mapper.Entity_Inquire_Attribute(copy, true), nullptr);
  EXPECT_EQ(mapper.Entity_Inquire_Attribute(copy, false), nullptr);
  EXPECT_EQ(Forward(mapper, e), Entities{n});
  EXPECT_EQ(Reverse(mapper, n), Entities{e});
  EXPECT_TRUE(log.Messages().empty());
}

// The lambda turns the case name into the last part of the test name. GoogleTest requires these
// names to be unique and made of characters valid in a test name, so a new case needs a plain name
// of its own.
INSTANTIATE_TEST_SUITE_P(Cases, EntityMapperAttributeOnlyCopied,
                         ::testing::Values(OnlyCopiedCase{"SymmetricForward", true, false},
                                           OnlyCopiedCase{"SymmetricReverse", true, true},
                                           OnlyCopiedCase{"AsymmetricReverse", false, true}),
                         [](::testing::TestParamInfo<OnlyCopiedCase> const& info) {
                           return std::string(info.param.name);
                         });

// Pins the starting state as well: the mapper is not told to ignore copy events, it does so from
// construction. Even the copied mark on e stays unset.
TEST(EntityMapperAttribute, IgnoredCopyEventsChangeNothing)
{
  Graph g;
  GraphTestEntity* e = g.Major();
  GraphTestEntity* n = g.Major();
  GraphTestEntity* copy = g.Major();
  EntityMapper mapper(true, false);
  ASSERT_TRUE(mapper.Inquire_IgnoreCopyEvents());
  ASSERT_TRUE(mapper.Add_Mapping(e, n, false));
  EXPECT_EQ(CopyEvent(e, copy).Broadcast(), Error::No_errors);
  EXPECT_FALSE(mapper.Entity_Inquire_Copied(e, true));
  EXPECT_FALSE(mapper.Contains_UID(UID(copy)));
  EXPECT_EQ(Reverse(mapper, n), Entities{e});
}

// Here the target of the copy already has its own pair, copy to m. The handler must keep that pair
// rather than overwrite it with n, and has to report the refusal.
TEST(EntityMapperAttribute, CopyOntoAMappedEntityIsRefused)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* e = g.Major();
  GraphTestEntity* n = g.Major();
  GraphTestEntity* copy = g.Major();
  GraphTestEntity* m = g.Major();
  EntityMapper mapper(true, false);
  mapper.Assign_IgnoreCopyEvents(false);
  ASSERT_TRUE(mapper.Add_Mapping(e, n, false));
  ASSERT_TRUE(mapper.Add_Mapping(copy, m, false));
  // The error found by the attribute's handler comes back as the result of the broadcast, so the
  // caller learns of it without reading the log.
  EXPECT_EQ(CopyEvent(e, copy).Broadcast(), Error::Corrupt_entitymap);
  EXPECT_EQ(Forward(mapper, copy), Entities{m});
  // Exactly one error is expected, and the address in it is that of copy, the entity with the
  // existing mapping, not that of the source e.
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{CharString::Sprintf(
                                       "INTERNAL ERROR:  EntityMapperAttribute::Handle_CopyEvent:  "
                                       "Bypassing Entity %p (%s) with existing forward mapping!\n",
                                       static_cast<void*>(copy), "Graph Test Entity")
                                       .ConstData()});
}

// A null new entity enters e as an old entity that maps to nothing. The split has to pass on that
// state, known but empty, and mark both parts as modified.
TEST(EntityMapperAttribute, SplitPieceOfAnUnmappedEntityGetsAnEmptyMap)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* e = g.Major();
  GraphTestEntity* piece = g.Major();
  EntityMapper mapper(false, false);
  ASSERT_TRUE(mapper.Add_Mapping(e, nullptr, false));
  EXPECT_EQ(SplitEvent(e, piece).Broadcast(), Error::No_errors);
  // Tells the empty map from a missing one: an empty forward list alone would not show that the
  // mapper knows the piece.
  EXPECT_TRUE(mapper.Contains_UID(UID(piece)));
  EXPECT_EQ(Forward(mapper, piece), Entities{});
  EXPECT_TRUE(mapper.Entity_Inquire_Modified(piece, true));
  EXPECT_TRUE(mapper.Entity_Inquire_Modified(e, true));
  EXPECT_TRUE(log.Messages().empty());
}

// In a multi-valued mapper the piece takes over the whole list of e, in the same order, and is
// appended to the reverse list of each new entity, so n2 ends with {e, piece}.
TEST(EntityMapperAttribute, SplitPieceSharesTheMapping)
{
  Graph g;
  GraphTestEntity* e = g.Major();
  GraphTestEntity* n1 = g.Major();
  GraphTestEntity* n2 = g.Major();
  GraphTestEntity* piece = g.Major();
  EntityMapper mapper(true, false);
  mapper.Add_Mapping(e, n1, false);
  mapper.Add_Mapping(e, n2, false);
  EXPECT_EQ(SplitEvent(e, piece).Broadcast(), Error::No_errors);
  EXPECT_EQ(Forward(mapper, piece), (Entities{n1, n2}));
  EXPECT_EQ(Reverse(mapper, n2), (Entities{e, piece}));
  // On the new side of a single-valued mapper the piece gets nothing.
  GraphTestEntity* other = g.Major();
  // From here e and n1 are mapped by two mappers at once; the checks after the second split read
  // the state of single alone.
  EntityMapper single(false, false);
  single.Add_Mapping(e, n1, false);
  EXPECT_EQ(SplitEvent(n1, other).Broadcast(), Error::No_errors);
  // Taking other in would give e two new entities, n1 and other, where single holds one. The split
  // still leaves its trace as the modified mark on n1.
  EXPECT_FALSE(single.ReverseContains_UID(UID(other)));
  EXPECT_TRUE(single.Entity_Inquire_Modified(n1, false));
}

// Both a and c are old entities with pairs of their own. The event asks for neither pair to move,
// and though its third argument is true, no modified mark is set.
TEST(EntityMapperAttribute, ReplaceBetweenKnownEntitiesChangesNothing)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* c = g.Major();
  GraphTestEntity* d = g.Major();
  EntityMapper mapper(false, true);
  mapper.Add_Mapping(a, b, false);
  mapper.Add_Mapping(c, d, false);
  EXPECT_EQ(ReplaceEvent(a, c, true).Broadcast(), Error::No_errors);
  EXPECT_EQ(Forward(mapper, a), Entities{b});
  EXPECT_EQ(Forward(mapper, c), Entities{d});
  EXPECT_FALSE(mapper.Entity_Inquire_Modified(a, true));
  EXPECT_FALSE(mapper.Entity_Inquire_Modified(c, true));
  EXPECT_TRUE(log.Messages().empty());
}

// Follows one pair through two replacements, first of its old and then of its new entity: a to b
// becomes fresh to b, then fresh to other. The entity that leaves is dropped from its map each
// time.
TEST(EntityMapperAttribute, ReplaceByAnUnknownEntityMovesTheMapping)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* fresh = g.Major();
  GraphTestEntity* other = g.Major();
  EntityMapper mapper(false, true);
  mapper.Add_Mapping(a, b, false);
  // The third argument, true here, shows up as the modified mark on fresh. The next event omits
  // it, and other stays unmarked.
  EXPECT_EQ(ReplaceEvent(a, fresh, true).Broadcast(), Error::No_errors);
  EXPECT_FALSE(mapper.Contains_UID(UID(a)));
  EXPECT_EQ(mapper.Entity_Inquire_Attribute(a, true), nullptr);
  EXPECT_EQ(Forward(mapper, fresh), Entities{b});
  EXPECT_EQ(Reverse(mapper, b), Entities{fresh});
  EXPECT_TRUE(mapper.Entity_Inquire_Modified(fresh, true));
  // The new side, with the unknown entity as the old one of the event.
  EXPECT_EQ(ReplaceEvent(other, b).Broadcast(), Error::No_errors);
  EXPECT_EQ(Forward(mapper, fresh), Entities{other});
  EXPECT_FALSE(mapper.ReverseContains_UID(UID(b)));
  EXPECT_FALSE(mapper.Entity_Inquire_Modified(other, false));
  EXPECT_TRUE(log.Messages().empty());
  // Ignored replace events change nothing.
  mapper.Assign_IgnoreReplaceEvents(true);
  // Without the setting this event would qualify for a move, since fresh is mapped and a has been
  // unknown since the first replacement.
  EXPECT_EQ(ReplaceEvent(fresh, a).Broadcast(), Error::No_errors);
  EXPECT_EQ(Forward(mapper, fresh), Entities{other});
}

// Takes the group a to {b, c} apart by deleting entities, with no call to the mapper. Deleting b
// shortens the list of a to {c}; deleting a then empties the reverse list of c.
TEST(EntityMapperAttribute, DeletedEntitiesLeaveTheMaps)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* c = g.Major();
  EntityMapper mapper(true, false);
  mapper.Add_Mapping(a, b, false);
  mapper.Add_Mapping(a, c, false);
  EXPECT_EQ(b->Delete(), Error::No_errors);
  EXPECT_FALSE(mapper.ReverseContains_UID(UID(b)));
  EXPECT_EQ(Forward(mapper, a), Entities{c});
  EXPECT_EQ(a->Delete(), Error::No_errors);
  EXPECT_FALSE(mapper.Contains_UID(UID(a)));
  EXPECT_EQ(Reverse(mapper, c), Entities{});
  EntityList<Entity> olds;
  mapper.Inquire_Entities(true, &olds);
  EXPECT_TRUE(olds.IsEmpty());
}

// A merge names the surviving entity first and the absorbed one second. Here old1 goes into new2,
// which sits on the new side and cannot take over an old entity's mapping, so old1 just leaves and
// new1 is left without an old entity.
TEST(EntityMapperAttribute, MergeIntoAnEntityOfTheOtherSideActsAsADeletion)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* old1 = g.Major();
  GraphTestEntity* new1 = g.Major();
  GraphTestEntity* old2 = g.Major();
  GraphTestEntity* new2 = g.Major();
  EntityMapper mapper(false, false);
  mapper.Add_Mapping(old1, new1, false);
  mapper.Add_Mapping(old2, new2, false);
  EXPECT_EQ(MergeEvent(new2, old1).Broadcast(), Error::No_errors);
  EXPECT_FALSE(mapper.Contains_UID(UID(old1)));
  EXPECT_EQ(Reverse(mapper, new1), Entities{});
  EXPECT_EQ(mapper.Entity_Inquire_Attribute(old1, true), nullptr);
  EXPECT_TRUE(log.Messages().empty());
}

// Entity a keeps x and also takes y from b, so its forward list holds two entries although the
// mapper was built single-valued. Code that reads such a mapper after a merge cannot count on one
// entry per old entity.
TEST(EntityMapperAttribute, MergeInASingleValuedMapperKeepsBothNewUIDs)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* x = g.Major();
  GraphTestEntity* y = g.Major();
  EntityMapper mapper(false, false);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(b, y, false);
  EXPECT_EQ(MergeEvent(a, b).Broadcast(), Error::No_errors);
  EXPECT_FALSE(mapper.Contains_UID(UID(b)));
  EXPECT_EQ(mapper.Entity_Inquire_Attribute(b, true), nullptr);
  EXPECT_EQ(Forward(mapper, a), (Entities{x, y}));
  EXPECT_EQ(Reverse(mapper, y), Entities{a});
  EXPECT_TRUE(mapper.Entity_Inquire_Modified(a, true));
  EXPECT_TRUE(log.Messages().empty());
}

// Differs from the previous test in the symmetric flag alone, and ends differently: the forward
// list of a is {y} instead of {x, y}, and x has no old entity left.
TEST(EntityMapperAttribute, MergeInASingleValuedSymmetricMapperJoinsTheSecondsGroup)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* x = g.Major();
  GraphTestEntity* y = g.Major();
  EntityMapper mapper(false, true);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(b, y, false);
  // On the old side: b is merged into a, which joins b's group and leaves x's.
  EXPECT_EQ(MergeEvent(a, b).Broadcast(), Error::No_errors);
  EXPECT_FALSE(mapper.Contains_UID(UID(b)));
  EXPECT_EQ(mapper.Entity_Inquire_Attribute(b, true), nullptr);
  EXPECT_EQ(Forward(mapper, a), Entities{y});
  EXPECT_EQ(Reverse(mapper, y), Entities{a});
  EXPECT_EQ(Reverse(mapper, x), Entities{});
  EXPECT_TRUE(log.Messages().empty());
}

// With many values allowed on both sides no link has to be given up: the groups a to x and b to y
// become {a, b} to x, and b now points at x in place of the absorbed y.
TEST(EntityMapperAttribute, MergeInASymmetricMapperJoinsTheGroups)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* x = g.Major();
  GraphTestEntity* y = g.Major();
  EntityMapper mapper(true, true);
  mapper.Add_Mapping(a, x, false);
  mapper.Add_Mapping(b, y, false);
  // On the new side: y is merged into x.
  EXPECT_EQ(MergeEvent(x, y).Broadcast(), Error::No_errors);
  EXPECT_FALSE(mapper.ReverseContains_UID(UID(y)));
  EXPECT_EQ(Reverse(mapper, x), (Entities{a, b}));
  EXPECT_EQ(Forward(mapper, a), Entities{x});
  EXPECT_EQ(Forward(mapper, b), Entities{x});
  EXPECT_TRUE(log.Messages().empty());
}

// The events name c and d, which have no mapping, while the attribute belongs to a. Broadcasting
// them would not bring them to this attribute, so the handlers are called directly through
// HandlerAccess.
TEST(EntityMapperAttribute, EventsNamingNeitherEntityAreRejected)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* c = g.Major();
  GraphTestEntity* d = g.Major();
  EntityMapper mapper(false, false);
  mapper.Add_Mapping(a, b, false);
  // Fetched while a is mapped and kept for the whole test, because both expected messages contain
  // its address.
  EntityMapperAttribute* const attribute = mapper.Entity_Inquire_Attribute(a, true);
  MergeEvent const merge(c, d);
  EXPECT_EQ(RQTest::HandlerAccess::Merge(attribute, &merge), Error::Invalid_event);
  ReplaceEvent const replace(c, d);
  EXPECT_EQ(RQTest::HandlerAccess::Replace(attribute, &replace), Error::Invalid_event);
  std::vector<std::string> const errors = log.Texts("error");
  // Stops the test here if the count is wrong, as the lines below index both entries.
  ASSERT_EQ(errors.size(), 2u);
  // The logged text is the message followed by the event's own text. The events are named
  // constants so that the same text can be built again for the comparison.
  EXPECT_EQ(errors[0],
            CharString::Sprintf("INTERNAL ERROR:  EntityMapperAttribute::Handle_MergeEvent:  "
                                "Attribute %p (Entity Mapper Attribute) not tied to Event!\n",
                                static_cast<void*>(attribute))
                .ConstData() +
              std::string(merge.ToCharString().ConstData()));
  EXPECT_EQ(errors[1],
            CharString::Sprintf("INTERNAL ERROR:  EntityMapperAttribute::Handle_ReplaceEvent:  "
                                "Attribute %p (Entity Mapper Attribute) not tied to Event!\n",
                                static_cast<void*>(attribute))
                .ConstData() +
              std::string(replace.ToCharString().ConstData()));
}

} // namespace
