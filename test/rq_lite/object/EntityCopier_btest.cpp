// Entity copier: shared and copied support, minor entities with events, failing copies
// (nothing left behind), references between copied entities, the mapper handed back,
// Entity's copy operations, and isolating shared major support.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GraphTestEntity.h"
#include "MappedLists.h"
#include "RecordingErrorHandler.h"
#include "rq/object/EntityCopier.h"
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

EntityList<Entity> ListOf(std::initializer_list<Entity*> entities)
{
  EntityList<Entity> list;
  for (Entity* e : entities)
    list.Append(e);
  return list;
}

// Gives null for an entity of another class, so a null check on the result is a type check as
// well.
GraphTestEntity* AsGraph(Entity* e)
{
  return GraphTestEntity::Downcast(e);
}

// The mapper whose attribute the entity carries, null when it carries none.
UIDMapper* MapperOf(Entity const* e)
{
  // The mapper is found through an attribute on the entity, so this answers differently during a
  // copy and after it. The tests use it both inside copy reactions and once the copy is done.
  EntityMapperAttribute* const attribute = EntityMapperAttribute::Downcast(
    e->InquireByClassID_FirstAttribute(EntityMapperAttribute::Static_ClassID()));
  return attribute ? attribute->Inquire_Mapper() : nullptr;
}

TEST(EntityCopier, SharingCopiesMinorSupportAndKeepsShareableMajorSupport)
{
  for (bool share : {true, false})
  {
    SCOPED_TRACE(share);
    Graph g;
    GraphTestEntity* a = g.Major();
    GraphTestEntity* m = g.Major();
    GraphTestEntity* n = g.Minor();
    // The order of these two calls fixes the parent indices used below: m is parent 0 and n is
    // parent 1, on the original and on the copy.
    a->Add_Parent(m);
    a->Add_Parent(n);
    int const before = GraphTestEntity::live;
    EntityList<Entity> copies;
    EntityMapper* mapper = nullptr;
    EntityList<Entity> const entities = ListOf({a});
    // The third argument is the sharing flag and the fourth turns copy events on; they are off
    // here, which leaves support handling as the only thing tested.
    ASSERT_EQ(EntityCopier::Copy_Multiple(&entities, &copies, share, false, &mapper),
              Error::No_errors);
    // The mapper is handed to the caller, who has to delete it. Taking it over before the first
    // ASSERT_ keeps an early return from leaking it.
    std::unique_ptr<EntityMapper> owned(mapper);
    ASSERT_EQ(copies.Size(), 1);
    GraphTestEntity* copy = AsGraph(copies[0]);
    ASSERT_NE(copy, nullptr);
    g.Adopt(copy);
    // With sharing, a and the minor n are copied, which makes two new entities. Without it the
    // major m is copied too, which makes three.
    EXPECT_EQ(GraphTestEntity::live - before, share ? 2 : 3);
    ASSERT_EQ(copy->Inquire_ParentCount(), 2);
    // The mapper works on UIDs, so a result has to be turned back into an entity before pointers
    // can be compared.
    Entity* const nCopy = UIDMapper::UID_Entity(mapper->Map_UID(UID(n)));
    EXPECT_NE(nCopy, n);
    EXPECT_EQ(copy->Inquire_Parent(1), nCopy);
    if (share)
    {
      // The mapper maps copied support to its copy and the shared entity to nothing.
      EXPECT_EQ(copy->Inquire_Parent(0), m);
      EXPECT_TRUE(mapper->Contains_UID(UID(m)));
      // Contains_UID() is true for shared support although no copy exists. A caller has to test
      // the mapped UID for 0 to tell shared from copied.
      EXPECT_EQ(mapper->Map_UID(UID(m)), 0u);
    }
    else
    {
      EXPECT_NE(copy->Inquire_Parent(0), m);
      EXPECT_EQ(mapper->Map_UID(UID(m)), UID(copy->Inquire_Parent(0)));
    }
    EXPECT_EQ(mapper->Map_UID(UID(a)), UID(copy));
    // The reverse direction leads from a copy back to its original.
    EXPECT_EQ(mapper->ReverseMap_UID(UID(nCopy)), UID(n));
    // The originals still stand on their own support.
    EXPECT_EQ(a->Inquire_Parent(0), m);
    EXPECT_EQ(a->Inquire_Parent(1), n);
    // Deletes the mapper at the end of the pass, while the graph that holds the entities is still
    // in scope.
    owned.reset();
  }
}

TEST(EntityCopier, PrivateSupportIsAlwaysCopied)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* owned = g.Major();
  // The support is a major entity. As an ordinary parent it would be shared under Copy(true), as
  // the test above shows, so a new entity here can only come from its being private.
  a->Assign_PrivateSupport(owned);
  Entity* const copy = a->Copy(true);
  ASSERT_NE(copy, nullptr);
  g.Adopt(copy);
  Entity* const ownedCopy = AsGraph(copy)->Inquire_PrivateSupport();
  EXPECT_NE(ownedCopy, nullptr);
  EXPECT_NE(ownedCopy, owned);
  // Copying must not take the support away from the original.
  EXPECT_EQ(a->Inquire_PrivateSupport(), owned);
}

TEST(EntityCopier, CopyWithEventsOfAMinorEntityGives2109AndNoCopies)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* major = g.Major();
  GraphTestEntity* edge = g.Minor();
  int const before = GraphTestEntity::live;
  // The output list starts with an entry, so the IsEmpty() check below proves that a refused call
  // clears it.
  EntityList<Entity> copies = ListOf({major});
  // A non-null junk pointer that is never dereferenced. It makes the null check below meaningful:
  // the call itself must reset the mapper on failure.
  EntityMapper* mapper = reinterpret_cast<EntityMapper*>(&copies);
  // The minor entity comes second, so a valid entity ahead of it must not leave a copy behind
  // either.
  EntityList<Entity> const entities = ListOf({major, edge});
  EXPECT_EQ(EntityCopier::Copy_Multiple(&entities, &copies, true, true, &mapper),
            Error::Entity_not_major);
  EXPECT_TRUE(copies.IsEmpty());
  EXPECT_EQ(mapper, nullptr);
  EXPECT_EQ(GraphTestEntity::live, before);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{CharString::Sprintf(
                                       "EntityCopier::Copy_Multiple:  Cannot copy minor Entity %p "
                                       "(Graph Test Entity)!\n",
                                       static_cast<void*>(edge))
                                       .ConstData()});
  // Entity's own copy sends events: a minor entity is refused there too.
  EXPECT_EQ(edge->Copy(false), nullptr);
  // Without events a minor entity is copied.
  EntityList<Entity> const minor = ListOf({edge});
  // The mapper argument may be null when the caller does not want it. The list still holds no
  // entry from the refused call, so its size is 1 afterwards.
  EXPECT_EQ(EntityCopier::Copy_Multiple(&minor, &copies, false, false, nullptr), Error::No_errors);
  ASSERT_EQ(copies.Size(), 1);
  g.Adopt(copies[0]);
}

TEST(EntityCopier, FailingInternalCopyGives2AndLeavesNoCopyBehind)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* n = g.Minor();
  a->Add_Parent(n);
  // Makes the copy of b fail. As b is last in the list, copies already exist by then and have to
  // be undone.
  b->failCopy = true;
  int const before = GraphTestEntity::live;
  EntityList<Entity> copies;
  EntityMapper* mapper = nullptr;
  EntityList<Entity> const entities = ListOf({a, b});
  // n and a are copied before b fails.
  EXPECT_EQ(EntityCopier::Copy_Multiple(&entities, &copies, false, true, &mapper),
            Error::Insufficient_memory);
  EXPECT_TRUE(copies.IsEmpty());
  EXPECT_EQ(mapper, nullptr);
  // The live count is back to where it began, so the finished copies of n and a were deleted and
  // not just dropped from the list.
  EXPECT_EQ(GraphTestEntity::live, before);
  // The originals carry no mapper attribute any more: n keeps only a's parent reference.
  int count = -1;
  // A null registry counts attributes of every class, so a leftover mapper attribute would raise
  // the count to 2.
  n->Inquire_Attributes(nullptr, nullptr, &count);
  EXPECT_EQ(count, 1);
  // The parent link is recorded on the parent, n, and not on a, so a must end up with no attribute
  // at all.
  EXPECT_EQ(a->Inquire_FirstAttribute(nullptr), nullptr);
  // The single-entity form reports the same failure as a null result, again without a surviving
  // copy.
  EXPECT_EQ(b->Copy(false), nullptr);
  EXPECT_EQ(GraphTestEntity::live, before);
}

TEST(EntityCopier, FailedCopyEventsMakeCopyAnswerNullAndLeaveNoCopyBehind)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* n = g.Minor();
  a->Add_Parent(n);
  ProbeAttribute* const probe = ProbeAttribute::Create(a);
  // The copying itself succeeds here; the error comes only from the reaction to the copy event.
  probe->copyResult = Error::Invalid_entity;
  int const before = GraphTestEntity::live;
  // Copy() can answer only with a pointer, so an event error costs the caller the copy, and the
  // copies of both a and n have to go.
  EXPECT_EQ(a->Copy(false), nullptr);
  EXPECT_EQ(GraphTestEntity::live, before);
  // Copy_Multiple hands out the copies and the mapper with the events' error.
  EntityList<Entity> copies;
  EntityMapper* mapper = nullptr;
  EntityList<Entity> const entities = ListOf({a});
  // In contrast to Copy(), an error here does not mean empty outputs: the caller receives copies
  // and mapper along with it and has to dispose of both.
  EXPECT_EQ(Entity::Copy_Multiple(&entities, &copies, false, &mapper), Error::Invalid_entity);
  std::unique_ptr<EntityMapper> owned(mapper);
  ASSERT_EQ(copies.Size(), 1);
  ASSERT_NE(owned, nullptr);
  owned.reset();
  g.Adopt(copies[0]);
  probe->Delete();
}

TEST(EntityCopier, CopyEventsGoFromEachCopiedEntityToItsCopy)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* n = g.Minor();
  a->Add_Parent(n);
  std::vector<std::string> seen;
  ProbeAttribute* const pa = ProbeAttribute::Create(a);
  ProbeAttribute* const pn = ProbeAttribute::Create(n);
  Entity* aCopy = nullptr;
  // The lambdas capture locals by reference, so they are valid only inside this test; the probes
  // that hold them are deleted before it ends.
  pa->onCopy = [&](CopyEvent const* e) {
    aCopy = e->Inquire_NewEntity();
    seen.push_back("a");
  };
  pn->onCopy = [&](CopyEvent const*) { seen.push_back("n"); };
  Entity* const copy = a->Copy(false);
  ASSERT_NE(copy, nullptr);
  g.Adopt(copy);
  EXPECT_EQ(aCopy, copy);
  // The event for the support comes first: n is reported before a, which stands on it.
  EXPECT_EQ(seen, (std::vector<std::string>{"n", "a"}));
  pa->Delete();
  pn->Delete();
}

// What a copy reaction sees of the copy's mapper, for copies made one after another.
struct SeenMapper
{
  UIDMapper* mapper = nullptr;
  Entity* copy = nullptr;
  unsigned long mapped = 0;
  // The flags start as true, the value the test rejects. If the reaction finds no mapper and
  // returns early, the EXPECT_FALSE checks fail instead of passing unnoticed.
  bool previousKnown = true;
  bool unresolved = true;
  bool invalid = true;
  bool ignoringReplace = true;
};

TEST(EntityCopier, EachCopyStartsFromAnEmptyMapperAndLeavesNoMapperAttribute)
{
  Graph g;
  // Each pass dirties the mapper from inside the copy reaction: a leftover pair, flag or
  // attribute would show in the next copy (an unresolved flag would fail it).
  struct Case
  {
    // Decides whether the copy reaction runs at all. The three flags after it have an effect only
    // when it is true.
    bool events;
    bool unresolved;
    bool invalid;
    bool ignoreReplace;
  } const cases[] = {
    {true, true, false, false}, {true, false, true, false}, {true, false, false, true},
    {false, false, false, false}, {true, true, true, true},  {true, false, false, false},
  };
  // The original from the pass before, null in the first pass. Its UID must not be known to the
  // mapper of the next copy.
  GraphTestEntity* previous = nullptr;
  for (Case const& c : cases)
  {
    // The reference is bound to the array element itself, so the pointer difference is the index
    // of the pass.
    SCOPED_TRACE(&c - cases);
    GraphTestEntity* const a = g.Major();
    GraphTestEntity* const n = g.Minor();
    a->Add_Parent(n);
    ProbeAttribute* const probe = ProbeAttribute::Create(a);
    SeenMapper seen;
    probe->onCopy = [&](CopyEvent const* e) {
      // While the copy is under way the original carries the mapper attribute, and this is how a
      // reaction reaches the mapper.
      UIDMapper* const mapper = MapperOf(e->Inquire_Entity());
      seen.mapper = mapper;
      seen.copy = e->Inquire_NewEntity();
      if (!mapper)
        return;
      // The pair for a must already be in place when its event is sent, so that a reaction can
      // look up the copy.
      seen.mapped = mapper->Map_UID(UID(a));
      // Looks in both directions, since a leftover pair could survive in just one of the two
      // tables.
      seen.previousKnown = previous && (mapper->Contains_UID(UID(previous)) ||
                                        mapper->ReverseContains_UID(UID(previous)));
      // The state is read before the lines below dirty it. In the other order each pass would see
      // its own flags and not those left by the pass before.
      seen.unresolved = mapper->Inquire_UnresolvedEntityMaps();
      seen.invalid = mapper->Inquire_InvalidEntityMaps();
      seen.ignoringReplace = mapper->Inquire_IgnoreReplaceEvents();
      if (c.unresolved)
        mapper->Set_UnresolvedEntityMaps();
      if (c.invalid)
        mapper->Set_InvalidEntityMaps();
      mapper->Assign_IgnoreReplaceEvents(c.ignoreReplace);
      mapper->Assign_Quiet(true);
    };
    Entity* const copy = EntityCopier::Copy(a, false, c.events);
    ASSERT_NE(copy, nullptr);
    g.Adopt(copy);
    Entity* const nCopy = AsGraph(copy)->Inquire_Parent(0);
    EXPECT_NE(nCopy, n);
    if (c.events)
    {
      ASSERT_NE(seen.mapper, nullptr);
      EXPECT_EQ(seen.copy, copy);
      EXPECT_EQ(seen.mapped, UID(copy));
      EXPECT_FALSE(seen.previousKnown);
      EXPECT_FALSE(seen.unresolved);
      EXPECT_FALSE(seen.invalid);
      EXPECT_FALSE(seen.ignoringReplace);
    }
    else
      EXPECT_EQ(seen.mapper, nullptr);
    // Neither side keeps a tie to the mapper.
    for (Entity const* e : std::vector<Entity const*>{a, n, copy, nCopy})
      EXPECT_EQ(MapperOf(e), nullptr);
    probe->Delete();
    // Remembered only after all checks, so the next pass compares with an entity that was copied
    // through an earlier, possibly dirtied mapper.
    previous = a;
  }
}

TEST(EntityCopier, CopyMadeInACopyReactionHasAMapperOfItsOwn)
{
  Graph g;
  GraphTestEntity* const a = g.Major();
  GraphTestEntity* const b = g.Major();
  ProbeAttribute* const probe = ProbeAttribute::Create(a);
  Entity* inner = nullptr;
  UIDMapper* outerMapper = nullptr;
  bool outerKept = false;
  // Starts a second copy while the first is still in progress. If both used one mapper, the pair
  // for b would appear in the outer one, or the pair for a would be lost.
  probe->onCopy = [&](CopyEvent const* e) {
    outerMapper = MapperOf(a);
    inner = b->Copy(false);
    // The outer mapper still holds its own pair alone.
    outerKept = outerMapper && outerMapper->Map_UID(UID(a)) == UID(e->Inquire_NewEntity()) &&
                !outerMapper->Contains_UID(UID(b)) && MapperOf(b) == nullptr;
  };
  // Runs the reaction, so inner, outerMapper and outerKept are filled in by the time this returns.
  Entity* const outer = a->Copy(false);
  ASSERT_NE(outer, nullptr);
  g.Adopt(outer);
  ASSERT_NE(inner, nullptr);
  g.Adopt(inner);
  EXPECT_TRUE(outerKept);
  // The outer copy must still remove its attribute from both sides although another copy began and
  // ended in between.
  EXPECT_EQ(MapperOf(a), nullptr);
  EXPECT_EQ(MapperOf(outer), nullptr);
  // A later copy still works with the mapper kept from either.
  probe->onCopy = nullptr;
  // The reaction is cleared by now, so these copies run one after another and copying a no longer
  // starts a copy of b.
  for (GraphTestEntity* e : {a, b})
  {
    Entity* const again = e->Copy(false);
    ASSERT_NE(again, nullptr);
    g.Adopt(again);
    EXPECT_EQ(MapperOf(e), nullptr);
  }
  probe->Delete();
}

TEST(EntityCopier, ReferencesBetweenCopiedEntitiesNameTheCopies)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  // b stands on a, and both are in the list.
  b->Add_Parent(a);
  EntityList<Entity> copies;
  EntityList<Entity> const entities = ListOf({a, b});
  // Sharing is on, and a is a major entity that would be kept as mere support. Being listed
  // itself, it is copied, and the copy of b must then refer to that copy and not to a.
  ASSERT_EQ(Entity::Copy_Multiple(&entities, &copies, true, nullptr), Error::No_errors);
  ASSERT_EQ(copies.Size(), 2);
  g.Adopt(copies[1]); // b' holds a'
  EXPECT_EQ(AsGraph(copies[1])->Inquire_Parent(0), copies[0]);
  // The original link is untouched.
  EXPECT_EQ(b->Inquire_Parent(0), a);
}

TEST(EntityCopier, IsolatingCopiesMajorSupportSharedWithAnOutsideEntity)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* s = g.Major();
  GraphTestEntity* t = g.Minor();
  // s is a major entity used by the listed a and by b, which stays outside the list. The minor t
  // lies beneath s and shows whether the support of a copied support follows.
  a->Add_Parent(s);
  b->Add_Parent(s);
  s->Add_Parent(t);
  EntityMapper* mapper = nullptr;
  // No copy of a is made: a itself stays and is moved onto new support.
  ASSERT_EQ(EntityCopier::Entities_Isolate_SupportEntities(ListOf({a}), &mapper), Error::No_errors);
  ASSERT_NE(mapper, nullptr);
  std::unique_ptr<EntityMapper> owned(mapper);
  Entity* const sCopy = UIDMapper::UID_Entity(mapper->Map_UID(UID(s)));
  Entity* const tCopy = UIDMapper::UID_Entity(mapper->Map_UID(UID(t)));
  ASSERT_NE(sCopy, nullptr);
  ASSERT_NE(tCopy, nullptr);
  EXPECT_NE(sCopy, s);
  // Only the listed entity changes its parent, to the copy of s; b and the original s keep what
  // they stood on.
  EXPECT_EQ(a->Inquire_Parent(0), sCopy);
  EXPECT_EQ(b->Inquire_Parent(0), s);
  // The copied s stands on the copied t, so the isolated support shares nothing with the original
  // chain.
  EXPECT_EQ(AsGraph(sCopy)->Inquire_Parent(0), tCopy);
  EXPECT_EQ(s->Inquire_Parent(0), t);
  owned.reset();
}

TEST(EntityCopier, IsolatingCopiesNothingWhenNoSupportIsSharedOutside)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* c = g.Major();
  GraphTestEntity* s = g.Major();
  a->Add_Parent(s);
  c->Add_Parent(s);
  int const before = GraphTestEntity::live;
  // A junk value that is never dereferenced; the null check below passes only if the call resets
  // the pointer when there is nothing to copy.
  EntityMapper* mapper = reinterpret_cast<EntityMapper*>(a);
  // c uses s too, but c is one of the listed entities.
  EXPECT_EQ(EntityCopier::Entities_Isolate_SupportEntities(ListOf({a, c}), &mapper),
            Error::No_errors);
  EXPECT_EQ(mapper, nullptr);
  // No entity was created, and a still stands on the very same s.
  EXPECT_EQ(GraphTestEntity::live, before);
  EXPECT_EQ(a->Inquire_Parent(0), s);
  // Nothing to stand on: nothing to do.
  EXPECT_EQ(EntityCopier::Entities_Isolate_SupportEntities(ListOf({s}), &mapper), Error::No_errors);
  EXPECT_EQ(mapper, nullptr);
}

} // namespace
