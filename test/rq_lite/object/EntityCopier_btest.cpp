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

GraphTestEntity* AsGraph(Entity* e)
{
  return GraphTestEntity::Downcast(e);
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
    a->Add_Parent(m);
    a->Add_Parent(n);
    int const before = GraphTestEntity::live;
    EntityList<Entity> copies;
    EntityMapper* mapper = nullptr;
    EntityList<Entity> const entities = ListOf({a});
    ASSERT_EQ(EntityCopier::Copy_Multiple(&entities, &copies, share, false, &mapper),
              Error::No_errors);
    std::unique_ptr<EntityMapper> owned(mapper);
    ASSERT_EQ(copies.Size(), 1);
    GraphTestEntity* copy = AsGraph(copies[0]);
    ASSERT_NE(copy, nullptr);
    g.Adopt(copy);
    EXPECT_EQ(GraphTestEntity::live - before, share ? 2 : 3);
    ASSERT_EQ(copy->Inquire_ParentCount(), 2);
    Entity* const nCopy = UIDMapper::UID_Entity(mapper->Map_UID(UID(n)));
    EXPECT_NE(nCopy, n);
    EXPECT_EQ(copy->Inquire_Parent(1), nCopy);
    if (share)
    {
      // The mapper maps copied support to its copy and the shared entity to nothing.
      EXPECT_EQ(copy->Inquire_Parent(0), m);
      EXPECT_TRUE(mapper->Contains_UID(UID(m)));
      EXPECT_EQ(mapper->Map_UID(UID(m)), 0u);
    }
    else
    {
      EXPECT_NE(copy->Inquire_Parent(0), m);
      EXPECT_EQ(mapper->Map_UID(UID(m)), UID(copy->Inquire_Parent(0)));
    }
    EXPECT_EQ(mapper->Map_UID(UID(a)), UID(copy));
    EXPECT_EQ(mapper->ReverseMap_UID(UID(nCopy)), UID(n));
    // The originals still stand on their own support.
    EXPECT_EQ(a->Inquire_Parent(0), m);
    EXPECT_EQ(a->Inquire_Parent(1), n);
    owned.reset();
  }
}

TEST(EntityCopier, PrivateSupportIsAlwaysCopied)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* owned = g.Major();
  a->Assign_PrivateSupport(owned);
  Entity* const copy = a->Copy(true);
  ASSERT_NE(copy, nullptr);
  g.Adopt(copy);
  Entity* const ownedCopy = AsGraph(copy)->Inquire_PrivateSupport();
  EXPECT_NE(ownedCopy, nullptr);
  EXPECT_NE(ownedCopy, owned);
  EXPECT_EQ(a->Inquire_PrivateSupport(), owned);
}

TEST(EntityCopier, CopyWithEventsOfAMinorEntityGives2109AndNoCopies)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* major = g.Major();
  GraphTestEntity* edge = g.Minor();
  int const before = GraphTestEntity::live;
  EntityList<Entity> copies = ListOf({major});
  EntityMapper* mapper = reinterpret_cast<EntityMapper*>(&copies);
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
  EXPECT_EQ(GraphTestEntity::live, before);
  // The originals carry no mapper attribute any more: n keeps only a's parent reference.
  int count = -1;
  n->Inquire_Attributes(nullptr, nullptr, &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(a->Inquire_FirstAttribute(nullptr), nullptr);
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
  probe->copyResult = Error::Invalid_entity;
  int const before = GraphTestEntity::live;
  EXPECT_EQ(a->Copy(false), nullptr);
  EXPECT_EQ(GraphTestEntity::live, before);
  // Copy_Multiple hands out the copies and the mapper with the events' error.
  EntityList<Entity> copies;
  EntityMapper* mapper = nullptr;
  EntityList<Entity> const entities = ListOf({a});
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
  pa->onCopy = [&](CopyEvent const* e) {
    aCopy = e->Inquire_NewEntity();
    seen.push_back("a");
  };
  pn->onCopy = [&](CopyEvent const*) { seen.push_back("n"); };
  Entity* const copy = a->Copy(false);
  ASSERT_NE(copy, nullptr);
  g.Adopt(copy);
  EXPECT_EQ(aCopy, copy);
  EXPECT_EQ(seen, (std::vector<std::string>{"n", "a"}));
  pa->Delete();
  pn->Delete();
}

TEST(EntityCopier, ReferencesBetweenCopiedEntitiesNameTheCopies)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  b->Add_Parent(a);
  EntityList<Entity> copies;
  EntityList<Entity> const entities = ListOf({a, b});
  ASSERT_EQ(Entity::Copy_Multiple(&entities, &copies, true, nullptr), Error::No_errors);
  ASSERT_EQ(copies.Size(), 2);
  g.Adopt(copies[1]); // b' holds a'
  EXPECT_EQ(AsGraph(copies[1])->Inquire_Parent(0), copies[0]);
  EXPECT_EQ(b->Inquire_Parent(0), a);
}

TEST(EntityCopier, IsolatingCopiesMajorSupportSharedWithAnOutsideEntity)
{
  Graph g;
  GraphTestEntity* a = g.Major();
  GraphTestEntity* b = g.Major();
  GraphTestEntity* s = g.Major();
  GraphTestEntity* t = g.Minor();
  a->Add_Parent(s);
  b->Add_Parent(s);
  s->Add_Parent(t);
  EntityMapper* mapper = nullptr;
  ASSERT_EQ(EntityCopier::Entities_Isolate_SupportEntities(ListOf({a}), &mapper), Error::No_errors);
  ASSERT_NE(mapper, nullptr);
  std::unique_ptr<EntityMapper> owned(mapper);
  Entity* const sCopy = UIDMapper::UID_Entity(mapper->Map_UID(UID(s)));
  Entity* const tCopy = UIDMapper::UID_Entity(mapper->Map_UID(UID(t)));
  ASSERT_NE(sCopy, nullptr);
  ASSERT_NE(tCopy, nullptr);
  EXPECT_NE(sCopy, s);
  EXPECT_EQ(a->Inquire_Parent(0), sCopy);
  EXPECT_EQ(b->Inquire_Parent(0), s);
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
  EntityMapper* mapper = reinterpret_cast<EntityMapper*>(a);
  // c uses s too, but c is one of the listed entities.
  EXPECT_EQ(EntityCopier::Entities_Isolate_SupportEntities(ListOf({a, c}), &mapper),
            Error::No_errors);
  EXPECT_EQ(mapper, nullptr);
  EXPECT_EQ(GraphTestEntity::live, before);
  EXPECT_EQ(a->Inquire_Parent(0), s);
  // Nothing to stand on: nothing to do.
  EXPECT_EQ(EntityCopier::Entities_Isolate_SupportEntities(ListOf({s}), &mapper), Error::No_errors);
  EXPECT_EQ(mapper, nullptr);
}

} // namespace
