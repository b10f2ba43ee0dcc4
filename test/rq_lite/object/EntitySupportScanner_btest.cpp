// Entity support scanner: closures (order, starting entities, majors set aside and taken
// back, the two parent flags, failing scans), immediate neighbours and orphans, the
// reverse queries, the marks left behind, and a scan without free markers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GraphTestEntity.h"
#include "RecordingErrorHandler.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySupportScanner.h"

using namespace RQ;
using RQTest::Graph;
using RQTest::GraphTestEntity;
using RQTest::RecordingErrorHandler;

namespace
{

using Scanner = EntitySupportScanner;

EntityList<Entity> ListOf(std::initializer_list<Entity*> entities)
{
  EntityList<Entity> list;
  for (Entity* e : entities)
    list.Append(e);
  return list;
}

// No marker bit of any set or scan is left on the entities.
void ExpectNoMarks(Graph const& graph)
{
  // The bit for a pending deletion is masked out, as it belongs to no set. Any other bit left
  // behind would do harm later: markers are handed out again, and the next set with that bit would
  // take the entity for a member.
  for (GraphTestEntity* e : graph.All())
    EXPECT_FALSE(e->Inquire_Marked_(~EntitySetMarker::DELETEPENDING_MARKER)) << e;
}

TEST(EntitySupportScanner, ClosureOfAnEntityThatReportsNothingIsEmpty)
{
  Graph g;
  GraphTestEntity* a = g.Minor();
  // Both result lists start with an entry, so finding them empty shows that the query clears them
  // before it fills them.
  EntityList<Entity> support = ListOf({a});
  EntityList<Entity> skipped = ListOf({a});
  EXPECT_EQ(Scanner::Entities_Inquire_SupportEntities(ListOf({a}), Scanner::Relation_All, support,
                                                      &skipped),
            Error::No_errors);
  EXPECT_TRUE(support.IsEmpty());
  EXPECT_TRUE(skipped.IsEmpty());
  EXPECT_EQ(a->scans, 1);
  ExpectNoMarks(g);
}

TEST(EntitySupportScanner, StartingEntitiesNeverAppearAsSupport)
{
  Graph g;
  GraphTestEntity* parent = g.Minor();
  GraphTestEntity* child = g.Minor();
  GraphTestEntity* other = g.Minor();
  child->Add_Parent(parent);
  parent->Add_Parent(other);
  // Both orders matter. With the child first, the parent is reached as support before its own turn
  // as a start, and it still must not be reported.
  for (EntityList<Entity> const& start : {ListOf({child, parent}), ListOf({parent, child})})
  {
    EntityList<Entity> support;
    EXPECT_EQ(Scanner::Entities_Inquire_SupportEntities(start, Scanner::Relation_Parents, support,
                                                        nullptr),
              Error::No_errors);
    EXPECT_EQ(support, ListOf({other}));
  }
  ExpectNoMarks(g);
}

TEST(EntitySupportScanner, SharedParentIsReportedOnceInDepthFirstOrderOfDiscovery)
{
  Graph g;
  GraphTestEntity* b1 = g.Minor();
  GraphTestEntity* b2 = g.Minor();
  GraphTestEntity* p = g.Minor();
  GraphTestEntity* q = g.Minor();
  GraphTestEntity* x = g.Minor();
  GraphTestEntity* y = g.Minor();
  b1->Add_Parent(p);
  b1->Add_Parent(x);
  p->Add_Parent(q);
  b2->Add_Parent(p);
  b2->Add_Parent(y);
  EntityList<Entity> support;
  EXPECT_EQ(Scanner::Entities_Inquire_SupportEntities(ListOf({b1, b2}), Scanner::Relation_All,
                                                      support, nullptr),
            Error::No_errors);
  // From b1 the walk goes to p and on to q before it returns for x. From b2 it finds p already
  // marked, skips it and adds y.
  EXPECT_EQ(support, ListOf({p, q, x, y}));
  EXPECT_EQ(p->scans, 1);
  ExpectNoMarks(g);
}

TEST(EntitySupportScanner, MajorParentsAreSkippedOnlyWhenASkippedListIsGiven)
{
  Graph g;
  GraphTestEntity* a = g.Minor();
  GraphTestEntity* m = g.Major();
  GraphTestEntity* n = g.Minor();
  a->Add_Parent(m);
  m->Add_Parent(n);

  EntityList<Entity> support;
  EntityList<Entity> skipped;
  // The major m is set aside instead of being entered, so n, which is reachable only through m, is
  // missing from the support.
  EXPECT_EQ(Scanner::Entities_Inquire_SupportEntities(ListOf({a}), Scanner::Relation_All, support,
                                                      &skipped),
            Error::No_errors);
  EXPECT_TRUE(support.IsEmpty());
  EXPECT_EQ(skipped, ListOf({m}));
  // The overlap test scans m on its own scanner; m's support is not collected.
  EXPECT_EQ(n->scans, 1);

  // Without a list to put them in, majors are followed like other entities. The support list is
  // reused and comes back with the new result only.
  EXPECT_EQ(Scanner::Entities_Inquire_SupportEntities(ListOf({a}), Scanner::Relation_All, support,
                                                      nullptr),
            Error::No_errors);
  EXPECT_EQ(support, ListOf({m, n}));
  ExpectNoMarks(g);
}

TEST(EntitySupportScanner, SkippedMajorSharingSupportIsMovedIntoTheSupportAndScanned)
{
  Graph g;
  GraphTestEntity* a = g.Minor();
  GraphTestEntity* m = g.Major();
  GraphTestEntity* alone = g.Major();
  GraphTestEntity* s = g.Minor();
  GraphTestEntity* t = g.Minor();
  GraphTestEntity* u = g.Minor();
  a->Add_Parent(m);
  a->Add_Parent(alone);
  a->Add_Parent(s);
  m->Add_Parent(s);
  m->Add_Parent(t);
  alone->Add_Parent(u);

  EntityList<Entity> support;
  EntityList<Entity> skipped;
  // The first walk collects s and sets m and alone aside. The support of m is {s, t}, which
  // overlaps {s}, so m moves into the support and brings t along. The support of alone is {u},
  // which overlaps nothing, so it stays skipped.
  EXPECT_EQ(Scanner::Entities_Inquire_SupportEntities(ListOf({a}), Scanner::Relation_All, support,
                                                      &skipped),
            Error::No_errors);
  // m shares s with the collected support: taken back in, and its own support with it.
  EXPECT_EQ(support, ListOf({s, m, t}));
  EXPECT_EQ(skipped, ListOf({alone}));
  ExpectNoMarks(g);
}

TEST(EntitySupportScanner, NeverMajorFollowsAMajorAndForceMajorSetsAsideAMinor)
{
  struct Case
  {
    char const* name;
    bool major;
    bool forceMajor;
    bool neverMajor;
    bool skipped;
  };
  // The two flags override the kind of the parent: forcing sets a minor aside, and never-major
  // keeps a major in the support. When both are given, never-major wins.
  for (Case const& c : {Case{"major", true, false, false, true},
                        Case{"major, never major", true, false, true, false},
                        Case{"minor", false, false, false, false},
                        Case{"minor, force major", false, true, false, true},
                        Case{"minor, both flags", false, true, true, false}})
  {
    SCOPED_TRACE(c.name);
    Graph g;
    GraphTestEntity* a = g.Minor();
    GraphTestEntity* p = c.major ? g.Major() : g.Minor();
    a->Add_Parent(p, c.forceMajor, c.neverMajor);
    EntityList<Entity> support;
    EntityList<Entity> skipped;
    EXPECT_EQ(Scanner::Entities_Inquire_SupportEntities(ListOf({a}), Scanner::Relation_Parents,
                                                        support, &skipped),
              Error::No_errors);
    // A parent ends up in exactly one of the two lists, so the expected contents mirror each
    // other.
    EXPECT_EQ(support, c.skipped ? EntityList<Entity>() : ListOf({p}));
    EXPECT_EQ(skipped, c.skipped ? ListOf({p}) : EntityList<Entity>());
    ExpectNoMarks(g);
  }
}

TEST(EntitySupportScanner, RelationTypeChoosesParentsChildrenAndPrivateSupport)
{
  Graph g;
  GraphTestEntity* a = g.Minor();
  GraphTestEntity* parent = g.Minor();
  GraphTestEntity* child = g.Minor();
  GraphTestEntity* owned = g.Minor();
  a->Add_Parent(parent);
  child->Add_Parent(a);
  a->Assign_PrivateSupport(owned);
  // Makes the scan of this entity report its children too, which the child relation below relies
  // on.
  a->reportChildren = true;
  struct Case
  {
    Scanner::RelationType type;
    EntityList<Entity> support;
    EntityList<Entity> privateSupport;
  };
  for (Case const& c : {Case{Scanner::Relation_Parents, ListOf({parent}), {}},
                        Case{Scanner::Relation_Child, ListOf({child}), {}},
                        Case{Scanner::Relation_All, ListOf({parent, child}), {}}})
  {
    EntityList<Entity> support;
    // The owned entity is in none of the expected lists: even Relation_All yields the parent and
    // the child but not the private support.
    EXPECT_EQ(Scanner::Entities_Inquire_SupportEntities(ListOf({a}), c.type, support, nullptr),
              Error::No_errors);
    EXPECT_EQ(support, c.support) << c.type;
  }
  EntityList<Entity> immediate;
  EXPECT_EQ(Scanner::Entity_Inquire_ImmediateSupportEntities(a, Scanner::Relation_All, immediate),
            Error::No_errors);
  EXPECT_EQ(immediate, ListOf({parent, child}));
  ExpectNoMarks(g);
}

TEST(EntitySupportScanner, ImmediateSupportIsOneStepDeep)
{
  Graph g;
  GraphTestEntity* a = g.Minor();
  GraphTestEntity* p = g.Major();
  GraphTestEntity* q = g.Minor();
  a->Add_Parent(p);
  p->Add_Parent(q);
  EntityList<Entity> immediate;
  EXPECT_EQ(Scanner::Entity_Inquire_ImmediateSupportEntities(a, Scanner::Relation_Parents, immediate),
            Error::No_errors);
  // There is no skipped list in this query, so the major is reported like any other neighbour. It
  // is listed but not scanned itself, and q therefore stays out.
  EXPECT_EQ(immediate, ListOf({p}));
  EXPECT_EQ(p->scans, 0);
  ExpectNoMarks(g);
}

TEST(EntitySupportScanner, AnEntityWithoutParentsIsAnOrphan)
{
  Graph g;
  GraphTestEntity* a = g.Minor();
  GraphTestEntity* p = g.Minor();
  GraphTestEntity* owned = g.Minor();
  p->Assign_PrivateSupport(owned);
  // Owning private support does not count as having a parent.
  EXPECT_TRUE(Scanner::Entity_Inquire_Orphan(p));
  a->Add_Parent(p);
  EXPECT_FALSE(Scanner::Entity_Inquire_Orphan(a));
  // A scan that fails does not tell.
  p->scanResult = Error::Invalid_entity;
  // The entity still has no parent, but its failing scan makes the answer false. A false result is
  // therefore no proof that a parent exists.
  EXPECT_FALSE(Scanner::Entity_Inquire_Orphan(p));
  ExpectNoMarks(g);
}

TEST(EntitySupportScanner, FailingScanTravelsBackAndTheOtherStartsAreStillScanned)
{
  Graph g;
  GraphTestEntity* a = g.Minor();
  GraphTestEntity* b = g.Minor();
  GraphTestEntity* p = g.Minor();
  GraphTestEntity* q = g.Minor();
  a->Add_Parent(p);
  b->Add_Parent(q);
  p->scanResult = Error::Invalid_entity;
  EntityList<Entity> support;
  // The error of p is returned only after the walk has gone on to b. The list is still filled: p
  // was reported by a before its own scan failed, and q comes from the second start. Callers must
  // not take an error to mean an empty result.
  EXPECT_EQ(Scanner::Entities_Inquire_SupportEntities(ListOf({a, b}), Scanner::Relation_All,
                                                      support, nullptr),
            Error::Invalid_entity);
  EXPECT_EQ(support, ListOf({p, q}));
  ExpectNoMarks(g);
}

TEST(EntitySupportScanner, MajorEntitiesKeepTheirListOrder)
{
  Graph g;
  GraphTestEntity* m1 = g.Major();
  GraphTestEntity* n = g.Minor();
  GraphTestEntity* m2 = g.Major();
  EntityList<Entity> const entities = ListOf({m1, n, m2});
  // The stale entry is a minor, so it would show up in the result if the list were not cleared
  // first.
  EntityList<Entity> majors = ListOf({n});
  EXPECT_EQ(Scanner::Entities_Inquire_MajorEntities(&entities, &majors), Error::No_errors);
  EXPECT_EQ(majors, ListOf({m1, m2}));
}

TEST(EntitySupportScanner, ReverseQueriesNameTheReferencingEntities)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* target = g.Minor();
  GraphTestEntity* c1 = g.Minor();
  GraphTestEntity* c2 = g.Minor();
  GraphTestEntity* owner = g.Minor();
  GraphTestEntity* owned = g.Minor();
  c1->Add_Parent(target);
  c2->Add_Parent(target);
  // A second reference from the same child, after c2, to show how repeats are treated.
  c1->Add_Parent(target);
  owner->Assign_PrivateSupport(owned);

  EntityList<Entity> referencing;
  Scanner::Entity_Inquire_ReferencingEntities(target, Scanner::Relation_Child,
                                              Entity::Static_ClassID(), referencing);
  // One entry per reference, in the order they were made, and not a set of entities: c1 is listed
  // twice. A caller that needs each entity once has to remove the repeats.
  EXPECT_EQ(referencing, ListOf({c1, c2, c1}));
  Scanner::Entity_Inquire_ReferencingEntities(target, Scanner::Relation_All,
                                              GraphTestEntity::Static_ClassID(), referencing);
  EXPECT_EQ(referencing, ListOf({c1, c2, c1}));
  // The class argument filters the referencing entities and not the target. All of them are minors
  // here, so asking for majors leaves nothing.
  Scanner::Entity_Inquire_ReferencingEntities(target, Scanner::Relation_All,
                                              RQTest::TestMajorEntity::Static_ClassID(), referencing);
  EXPECT_TRUE(referencing.IsEmpty());
  Scanner::Entity_Inquire_ReferencingEntities(target, Scanner::Relation_PrivateSupport,
                                              Entity::Static_ClassID(), referencing);
  EXPECT_TRUE(referencing.IsEmpty());

  EXPECT_EQ(Scanner::Entity_Inquire_FirstReferencingEntity(target, Scanner::Relation_Child,
                                                           Entity::Static_ClassID()),
            c1);
  EXPECT_TRUE(Scanner::Entity_Inquire_ReferencedByEntity(target, Scanner::Relation_Child, c2));
  EXPECT_FALSE(Scanner::Entity_Inquire_ReferencedByEntity(target, Scanner::Relation_Child, owner));
  // The query runs from the owned entity to its owner, and answers null for an entity that nobody
  // holds as private support.
  EXPECT_EQ(Scanner::Entity_Inquire_Private(owned), owner);
  EXPECT_EQ(Scanner::Entity_Inquire_Private(target), nullptr);
  EXPECT_TRUE(log.Messages().empty());

  // The strongly binding children are what makes deletion refuse.
  Entity* child = nullptr;
  // On refusal the out parameter names the entity in the way, here the first child that refers to
  // the target.
  EXPECT_FALSE(target->Inquire_Deletable(&child));
  EXPECT_EQ(child, c1);
}

TEST(EntitySupportScanner, UnexpectedRelationTypeIsLoggedAndFindsNothing)
{
  RecordingErrorHandler log;
  Graph g;
  GraphTestEntity* target = g.Minor();
  GraphTestEntity* c = g.Minor();
  c->Add_Parent(target);
  EntityList<Entity> referencing = ListOf({c});
  // The cast produces a relation the scanner does not know. The result list is still cleared, so
  // the caller sees no old entries, and the error log is the only sign of the bad value.
  Scanner::Entity_Inquire_ReferencingEntities(target, static_cast<Scanner::RelationType>(3),
                                              Entity::Static_ClassID(), referencing);
  EXPECT_TRUE(referencing.IsEmpty());
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              "EntitySupportScanner::RelationType_To_ClassID:  Unexpected RelationType (3)!\n"});
}

// Holds sets until `free` markers are left.
class MarkerHog
{
public:
  // Takes markers by creating sets and keeps them until it is destroyed. The count comes out right
  // only if no other set holds a marker at that moment: with 63 in all and one to be left free, it
  // creates 62.
  explicit MarkerHog(int free)
  {
    for (int i = 0; i < EntitySetMarker::MAX_MARKERS - free; i++)
      sets_.push_back(std::make_unique<EntitySet<Entity>>());
  }

private:
  std::vector<std::unique_ptr<EntitySet<Entity>>> sets_;
};

TEST(EntitySupportScanner, WithoutFreeMarkersAQueryWalksNothingAndReturnsGeneralUnknown)
{
  std::string const reserve =
    "INTERNAL ERROR:  EntitySetMarker::Reserve:  No EntitySet markers available (63 used)!\n";
  // One free marker is not enough either: both queries fail the same way as with none, so they
  // need more than one marker to start.
  for (int free : {0, 1})
  {
    SCOPED_TRACE(free);
    Graph g;
    GraphTestEntity* a = g.Minor();
    GraphTestEntity* p = g.Minor();
    a->Add_Parent(p);
    p->Add_Parent(a); // a cycle: an unmarked walk would never end
    {
      MarkerHog hog(free);
      // Declared after the hog, so that the log covers the two queries and not the taking of the
      // markers.
      RecordingErrorHandler log;
      EntityList<Entity> support = ListOf({p});
      EXPECT_EQ(Scanner::Entities_Inquire_SupportEntities(ListOf({a}), Scanner::Relation_All,
                                                          support, nullptr),
                Error::General_unknown);
      // The list is cleared even though the query gives up before it walks anything.
      EXPECT_TRUE(support.IsEmpty());
      EntityList<Entity> immediate;
      EXPECT_EQ(Scanner::Entity_Inquire_ImmediateSupportEntities(a, Scanner::Relation_All, immediate),
                Error::General_unknown);
      // No entity was scanned, so the query checks its markers before the first step. On the cycle
      // built above, going on without marks would not end.
      EXPECT_EQ(a->scans, 0);
      EXPECT_EQ(p->scans, 0);
      // Each of the two queries logs a single failed reservation, with no free marker as well as
      // with one.
      EXPECT_EQ(log.Texts("error"), std::vector<std::string>(2, reserve));
    }
    // The markers the scans did get are back in the pool.
    MarkerHog all(0);
    ExpectNoMarks(g);
  }
}

TEST(EntitySupportScanner, CycleIsWalkedOnce)
{
  Graph g;
  GraphTestEntity* a = g.Minor();
  GraphTestEntity* p = g.Minor();
  GraphTestEntity* q = g.Minor();
  a->Add_Parent(p);
  p->Add_Parent(q);
  q->Add_Parent(p);
  EntityList<Entity> support;
  EXPECT_EQ(Scanner::Entities_Inquire_SupportEntities(ListOf({a}), Scanner::Relation_All, support,
                                                      nullptr),
            Error::No_errors);
  // The walk goes from a to p to q, and q leads back to p. The mark on p stops it there, so both
  // are listed once and the walk ends.
  EXPECT_EQ(support, ListOf({p, q}));
  ExpectNoMarks(g);
}

} // namespace
