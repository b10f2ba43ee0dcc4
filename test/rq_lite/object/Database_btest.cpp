// Database: listing by class (attachment order, class pre-order), the attach and detach
// refusals, ownership of members (detach, Clear, deletion of the database), the membership
// events, the members' own events (delete, split, merge, copy, replace), Merge, copies of
// databases, listing with support, the extent box with the plane rule, the refused
// entity operations, and the summary text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GraphTestEntity.h"
#include "MadeEntities.h"
#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/base/TransformMatrix.h"
#include "rq/object/Database.h"
#include "rq/object/DatabaseEvent.h"
#include "rq/object/DatabaseReference.h"

using namespace RQ;
using RQTest::Address;
using RQTest::Geometry;
using RQTest::Graph;
using RQTest::Made;
using RQTest::GraphTestEntity;
using RQTest::Plane;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::Surface;
using RQTest::TestEntity;
using RQTest::TestMajorEntity;
using RQTest::TestMinorEntity;
using RQTest::TestReferrer;

namespace
{

// A database on the heap, deleted at the end unless the test deleted it.
class OwnedDatabase
{
public:
  // The probe is created on the database, so database_ has to be declared, and thereby
  // initialised, before probe_. The callback captures this and the probe keeps the address of
  // gone_, so the object must stay where it was built.
  OwnedDatabase() : database_(new Database()), probe_(ProbeAttribute::Create(database_))
  {
    probe_->destroyed = &gone_;
    // The downcast yields null for other kinds of change event, so heard collects membership
    // changes and nothing else.
    probe_->onChange = [this](ChangeEvent const* event) {
      if (DatabaseEvent const* const d = DatabaseEvent::Downcast(event))
        heard.push_back({d->Inquire_MemberEntity(), d->Inquire_Added()});
    };
  }
  // The body runs before the members are destroyed, so heard and gone_ can still be written while
  // the database is being deleted. The gone_ test prevents a second deletion when a test, or a
  // merge, has already deleted the database.
  ~OwnedDatabase()
  {
    if (!gone_)
      database_->Delete();
  }
  Database* operator->() const { return database_; }
  Database* Get() const { return database_; }
  // True once the database was deleted (its probe goes with it).
  bool Gone() const { return gone_; }

  // Records compare by address. The member may have been deleted since the event, so the pointer
  // serves for comparison and must not be followed later.
  struct Heard
  {
    Entity const* member;
    bool added;
    bool operator==(Heard const& o) const { return member == o.member && added == o.added; }
  };
  // The membership events the database's attributes received, in order.
  std::vector<Heard> heard;

private:
  Database* database_;
  ProbeAttribute* probe_;
  bool gone_ = false;
};

// An entity the database refuses to take or give up: the result and the one error text.
struct Refusal
{
  // The name labels the case in failure output. The message is the whole logged text, entity
  // addresses and final newline included, so a table of refusals can be built only once its
  // entities exist.
  char const* name;
  Entity const* entity;
  Error expected;
  std::string message;
};

// Each refusal on its own: what the operation returns and the one error it logs.
void Expect_Refusals(RecordingErrorHandler& log, std::function<Error(Entity const*)> const& operation,
                     std::vector<Refusal> const& refusals)
{
  // The log is emptied before each operation, so the comparison with a one-element vector fails on
  // a missing error, on a wrong one and on an additional one.
  for (Refusal const& r : refusals)
  {
    log.Forget();
    EXPECT_EQ(operation(r.entity), r.expected) << r.name;
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{r.message}) << r.name;
  }
}

std::vector<Entity*> Listing(Database const* database, ClassID const& classID,
                             bool withSupport = false)
{
  // The entities are copied into a plain vector so that tests can compare contents and order in
  // one step. A failed inquiry is reported but does not stop the test, and whatever was listed is
  // still returned.
  EntityList<Entity> list;
  EXPECT_EQ(database->InquireByClassID_Entities(classID, list, withSupport), Error::No_errors);
  return std::vector<Entity*>(list.begin(), list.end());
}

std::vector<std::string> Descriptions(std::vector<Entity*> const& entities)
{
  std::vector<std::string> texts;
  for (Entity const* e : entities)
    texts.push_back(e->Inquire_Description());
  return texts;
}

// Reaches the database's protected entity operations.
struct DatabaseAccess : Database
{
  // Naming the protected member through the derived class is what makes it accessible. The
  // resulting pointer has the type of a member of the base class, so it can be applied to an
  // ordinary Database, with no DatabaseAccess object needed.
  static Error Transform(Database* d)
  {
    return (d->*(&DatabaseAccess::Internal_Transform))(nullptr, TransformMatrix::Identity());
  }
  static Entity* InternalCopy(Database const* d) { return (d->*(&DatabaseAccess::Internal_Copy))(); }
  static Error Scan(Database const* d) { return (d->*(&DatabaseAccess::Scan_SupportEntities))(nullptr); }
  static Error Map(Database* d) { return (d->*(&DatabaseAccess::Map_EntityReferences))(nullptr); }
  static Error Write(Database const* d) { return (d->*(&DatabaseAccess::Write_Native))(nullptr); }
};

// Returns the attribute that represents the entity's membership. A null result passes through the
// cast unchanged, so a caller can test for it.
DatabaseReference* ReferenceOf(Entity const* entity)
{
  return static_cast<DatabaseReference*>(
    entity->InquireByClassID_FirstAttribute(DatabaseReference::Static_ClassID()));
}

TEST(Database, ListingFollowsAttachmentOrderAndClassPreOrder)
{
  // Made is declared before the database and so is destroyed after it. It can therefore still
  // answer for members that the database deletes on its way out.
  Made made;
  OwnedDatabase db;
  TestMajorEntity* m1 = made.Make();
  TestEntity* t1 = made.Make<TestEntity>();
  TestReferrer* r1 = made.Make<TestReferrer>();
  TestEntity* t2 = made.Make<TestEntity>();
  TestMajorEntity* m2 = made.Make();
  // The classes are interleaved on purpose of the check: attachment order is m1, t1, r1, t2, m2,
  // while the full listing is t1, t2, m1, m2, r1. A listing that merely followed attachment would
  // fail.
  for (Entity* e : std::vector<Entity*>{m1, t1, r1, t2, m2})
    ASSERT_EQ(db->Attach_Entity(e), Error::No_errors);

  struct Case
  {
    ClassID classID;
    std::vector<Entity*> expected;
  };
  // TestEntity's own members first, then its subclasses in the order their nodes were
  // made: TestMajorEntity (first attached) before TestReferrer.
  std::vector<Case> const cases = {
    {Entity::Static_ClassID(), {t1, t2, m1, m2, r1}},
    {TestEntity::Static_ClassID(), {t1, t2, m1, m2, r1}},
    {TestMajorEntity::Static_ClassID(), {m1, m2}},
    {TestReferrer::Static_ClassID(), {r1}},
    {TestMinorEntity::Static_ClassID(), {}},
    {Geometry::Static_ClassID(), {}},
  };
  // A class without members, or one the database has never seen, gives an empty list and still no
  // error; Listing checks the result code.
  for (Case const& c : cases)
    EXPECT_EQ(Listing(db.Get(), c.classID), c.expected) << c.classID.Inquire_Description();

  // Here the element type of the list selects the class, so no class ID is passed, and the result
  // needs no cast.
  EntityList<TestMajorEntity> majors;
  EXPECT_EQ(db->Inquire_Entities(majors, false), Error::No_errors);
  EXPECT_EQ(std::vector<TestMajorEntity*>(majors.begin(), majors.end()),
            (std::vector<TestMajorEntity*>{m1, m2}));
  EXPECT_EQ(db->Size(), 5);
  EXPECT_FALSE(db->IsEmpty());
  for (Entity* e : std::vector<Entity*>{m1, t1, r1, t2, m2})
    EXPECT_EQ(e->Inquire_Database(), db.Get());
  // Events follow attachment, not listing: the first one names m1, although t1 heads the list.
  EXPECT_EQ(db.heard.size(), 5u);
  EXPECT_EQ(db.heard[0], (OwnedDatabase::Heard{m1, true}));
}

TEST(Database, AttachRefusals)
{
  RecordingErrorHandler log;
  Made made;
  OwnedDatabase db;
  OwnedDatabase other;
  TestMajorEntity* member = made.Make();
  TestMajorEntity* foreign = made.Make();
  TestMinorEntity* minor = made.Make<TestMinorEntity>();
  ASSERT_EQ(db->Attach_Entity(member), Error::No_errors);
  ASSERT_EQ(other->Attach_Entity(foreign), Error::No_errors);
  // An attribute is itself an entity, so it can be passed to Attach_Entity. It has to be refused
  // as minor even though the entity it sits on is a member.
  ProbeAttribute* const attribute = ProbeAttribute::Create(member);
  log.Forget();

  // The first two cases share an error code, and the text alone tells them apart: "this Database"
  // against "another Database", each with the address of the database that holds the entity.
  std::vector<Refusal> const cases = {
    {"twice", member, Error::Database_attached,
     "Database::Attach_Entity:  Entity " + Address(member) +
       " (Test Major Entity) already attached to this Database (" + Address(db.Get()) + ")!\n"},
    {"member of another", foreign, Error::Database_attached,
     "Database::Attach_Entity:  Entity " + Address(foreign) +
       " (Test Major Entity) already attached to another Database (" + Address(other.Get()) +
       ")!\n"},
    {"minor", minor, Error::Entity_not_major,
     "Database::Attach_Entity:  Cannot attach minor Entity " + Address(minor) +
       " (Test Minor Entity)!\n"},
    {"attribute", attribute, Error::Entity_not_major,
     "Database::Attach_Entity:  Cannot attach minor Entity " + Address(attribute) +
       " (Probe Attribute)!\n"},
    {"database", other.Get(), Error::Entity_not_major,
     "Database::Attach_Entity:  Cannot attach minor Entity " + Address(other.Get()) +
       " (Database)!\n"},
  };
  Expect_Refusals(log, [&](Entity const* entity) { return db->Attach_Entity(entity); }, cases);
  // A refusal must leave no trace: the size is still 1, the foreign entity stays with its own
  // database, and the one event heard is the attachment of member during setup.
  EXPECT_EQ(db->Size(), 1);
  EXPECT_EQ(foreign->Inquire_Database(), other.Get());
  EXPECT_EQ(minor->Inquire_Database(), nullptr);
  EXPECT_EQ(db.heard.size(), 1u);
  attribute->Delete();
}

TEST(Database, DetachRefusals)
{
  RecordingErrorHandler log;
  Made made;
  OwnedDatabase db;
  OwnedDatabase other;
  TestMajorEntity* outsider = made.Make();
  TestMajorEntity* foreign = made.Make();
  TestMajorEntity* member = made.Make();
  ASSERT_EQ(other->Attach_Entity(foreign), Error::No_errors);
  ASSERT_EQ(db->Attach_Entity(member), Error::No_errors);
  ProbeAttribute* const attribute = ProbeAttribute::Create(member);
  // The membership attribute exists once the entity is attached, so this lookup has to follow
  // Attach_Entity.
  DatabaseReference* const reference = ReferenceOf(member);
  ASSERT_NE(reference, nullptr);

  // Unlike attaching, detaching makes no difference between an entity in no database and one in
  // another database: both give Database_missing with the same wording. The membership attribute
  // itself is refused as minor, so it cannot be used to detach its member.
  std::vector<Refusal> const cases = {
    {"outsider", outsider, Error::Database_missing,
     "Database::Detach_Entity:  Entity " + Address(outsider) +
       " (Test Major Entity) not attached to this Database!\n"},
    {"member of another", foreign, Error::Database_missing,
     "Database::Detach_Entity:  Entity " + Address(foreign) +
       " (Test Major Entity) not attached to this Database!\n"},
    {"attribute", attribute, Error::Entity_not_major,
     "Database::Detach_Entity:  Cannot detach minor Entity " + Address(attribute) +
       " (Probe Attribute)!\n"},
    {"membership", reference, Error::Entity_not_major,
     "Database::Detach_Entity:  Cannot detach minor Entity " + Address(reference) +
       " (Database Reference)!\n"},
  };
  Expect_Refusals(log, [&](Entity const* entity) { return db->Detach_Entity(entity); }, cases);
  EXPECT_EQ(db->Size(), 1);
  EXPECT_EQ(other->Size(), 1);
  EXPECT_EQ(member->Inquire_Database(), db.Get());
  // An ordinary attribute does not take over the database of the entity it sits on, whereas the
  // membership attribute reports the database it stands for.
  EXPECT_EQ(attribute->Inquire_Database(), nullptr);
  EXPECT_EQ(reference->Inquire_Database(), db.Get());
  attribute->Delete();
}

TEST(Database, DetachDeletesAnUnboundMemberWithoutTheEvent)
{
  Made made;
  OwnedDatabase db;
  TestMajorEntity* lone = made.Make();
  TestMajorEntity* held = made.Make();
  TestReferrer* holder = made.Make<TestReferrer>();
  // This gives held a second binding besides its membership. It is what separates the two detach
  // outcomes below.
  holder->binding = held;
  ASSERT_EQ(db->Attach_Entity(lone), Error::No_errors);
  ASSERT_EQ(db->Attach_Entity(held), Error::No_errors);
  // Drops the two attachment events, so that heard shows removals alone.
  db.heard.clear();

  // The membership was the last binding on lone, so removing it deletes the entity, and no removal
  // event is sent.
  EXPECT_EQ(db->Detach_Entity(lone), Error::No_errors);
  EXPECT_TRUE(made.Gone(lone));
  EXPECT_TRUE(db.heard.empty());

  // A member that something else binds stays, and the removal is announced.
  EXPECT_EQ(held->Detach_Database(), Error::No_errors);
  EXPECT_FALSE(made.Gone(held));
  EXPECT_EQ(held->Inquire_Database(), nullptr);
  EXPECT_EQ(db.heard, (std::vector<OwnedDatabase::Heard>{{held, false}}));
  EXPECT_TRUE(db->IsEmpty());
  EXPECT_TRUE(Listing(db.Get(), Entity::Static_ClassID()).empty());
}

TEST(Database, AMembershipDeletedDirectlyLeavesItsRing)
{
  Made made;
  OwnedDatabase db;
  // Three members of one class share a ring, which lets the test take out the middle one first and
  // then both ends.
  TestMajorEntity* a = made.Make();
  TestMajorEntity* b = made.Make();
  TestMajorEntity* c = made.Make();
  for (Entity* e : std::vector<Entity*>{a, b, c})
    ASSERT_EQ(db->Attach_Entity(e), Error::No_errors);
  // Deleting the reference itself (not through the database) unbinds b, which goes.
  EXPECT_EQ(ReferenceOf(b)->Delete(), Error::No_errors);
  EXPECT_TRUE(made.Gone(b));
  // The neighbours must have been joined again: a and c are still reached, in their old order, and
  // the size agrees with the listing.
  EXPECT_EQ(Listing(db.Get(), Entity::Static_ClassID()), (std::vector<Entity*>{a, c}));
  EXPECT_EQ(db->Size(), 2);
  EXPECT_EQ(ReferenceOf(a)->Delete(), Error::No_errors);
  EXPECT_EQ(ReferenceOf(c)->Delete(), Error::No_errors);
  EXPECT_TRUE(Listing(db.Get(), Entity::Static_ClassID()).empty());
  // Attaching after the last reference has gone shows that the emptied ring left nothing behind
  // that a new member would be linked to.
  ASSERT_EQ(db->Attach_Entity(made.Make()), Error::No_errors);
  EXPECT_EQ(db->Size(), 1);
}

TEST(Database, ClearAnnouncesEachRemovalBeforeTheMemberGoes)
{
  Made made;
  OwnedDatabase db;
  TestMajorEntity* a = made.Make();
  TestEntity* b = made.Make<TestEntity>();
  TestMajorEntity* held = made.Make();
  TestReferrer* holder = made.Make<TestReferrer>();
  // held gets a binding apart from its membership, so it outlives Clear while a and b do not.
  holder->binding = held;
  for (Entity* e : std::vector<Entity*>{a, b, held})
    ASSERT_EQ(db->Attach_Entity(e), Error::No_errors);
  db.heard.clear();
  std::vector<bool> aliveAtEvent;
  // This second probe works beside the one in OwnedDatabase. Its callback refers to aliveAtEvent,
  // which is destroyed before db, so no membership change may remain to be announced when the test
  // ends. Clear has emptied the database by then.
  ProbeAttribute* const probe = ProbeAttribute::Create(db.Get());
  probe->onChange = [&](ChangeEvent const* event) {
    // Whether the member is alive has to be recorded during the event. After Clear returns, a and
    // b are gone, and the order of announcement and deletion could no longer be told.
    if (DatabaseEvent const* const d = DatabaseEvent::Downcast(event))
      aliveAtEvent.push_back(!made.Gone(d->Inquire_MemberEntity()));
  };

  EXPECT_EQ(db->Clear(), Error::No_errors);
  // Listing order: b (TestEntity itself) before the TestMajorEntity members.
  EXPECT_EQ(db.heard, (std::vector<OwnedDatabase::Heard>{{b, false}, {a, false}, {held, false}}));
  EXPECT_EQ(aliveAtEvent, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(made.Gone(a));
  EXPECT_TRUE(made.Gone(b));
  EXPECT_FALSE(made.Gone(held));
  EXPECT_EQ(held->Inquire_Database(), nullptr);
  EXPECT_EQ(db->Size(), 0);
}

TEST(Database, DeletingTheDatabaseDeletesTheMembersNothingElseBinds)
{
  Made made;
  TestMajorEntity* lone = made.Make();
  TestMajorEntity* held = made.Make();
  TestReferrer* holder = made.Make<TestReferrer>();
  holder->binding = held;
  {
    // The inner block ends the life of the wrapper, whose destructor deletes the database while
    // Made and the entities are still in scope.
    OwnedDatabase db;
    ASSERT_EQ(db->Attach_Entity(lone), Error::No_errors);
    ASSERT_EQ(db->Attach_Entity(held), Error::No_errors);
    db.heard.clear();
  }
  // Deleting the database drops each membership. That was the sole binding on lone, but holder
  // still binds held, which is left without a database.
  EXPECT_TRUE(made.Gone(lone));
  EXPECT_FALSE(made.Gone(held));
  EXPECT_EQ(held->Inquire_Database(), nullptr);
}

TEST(Database, MembersEventsKeepTheDatabaseUpToDate)
{
  Made made;
  OwnedDatabase db;
  TestMajorEntity* a = made.Make();
  TestMajorEntity* b = made.Make();
  TestMajorEntity* c = made.Make();
  // piece and copy are never attached by the test. Whether they become members depends entirely on
  // how the membership of a reacts to the events below.
  TestMajorEntity* piece = made.Make();
  TestMajorEntity* copy = made.Make();
  for (Entity* e : std::vector<Entity*>{a, b, c})
    ASSERT_EQ(db->Attach_Entity(e), Error::No_errors);
  db.heard.clear();

  // A deleted member leaves; the removal is announced while it is being deleted.
  EXPECT_EQ(b->Delete(), Error::No_errors);
  EXPECT_TRUE(made.Gone(b));
  EXPECT_EQ(db->Size(), 2);
  // Comparing the whole vector also shows that the removal of b is announced once, not once for
  // the entity and again for its membership.
  EXPECT_EQ(db.heard, (std::vector<OwnedDatabase::Heard>{{b, false}}));

  // The new piece of a split member joins.
  EXPECT_EQ(SplitEvent(a, piece).Broadcast(), Error::No_errors);
  // The broadcast alone brings piece in: both entities existed before, and the event just states
  // that one was split from the other.
  EXPECT_EQ(piece->Inquire_Database(), db.Get());

  // A copy of a member does not.
  EXPECT_EQ(CopyEvent(a, copy).Broadcast(), Error::No_errors);
  EXPECT_EQ(copy->Inquire_Database(), nullptr);

  // The entity merged away leaves; the survivor stays.
  EXPECT_EQ(MergeEvent(a, c).Broadcast(), Error::No_errors);
  // Merging c away ends its membership without deleting it, although the membership was its
  // binding. The test therefore deletes c itself at the end.
  EXPECT_EQ(c->Inquire_Database(), nullptr);
  EXPECT_FALSE(made.Gone(c));
  // The new piece stands after a, as if it had been attached last. Neither the copy nor the merged
  // entity appears.
  EXPECT_EQ(Listing(db.Get(), Entity::Static_ClassID()), (std::vector<Entity*>{a, piece}));
  EXPECT_EQ(c->Delete(), Error::No_errors);
}

TEST(Database, MergeKeepsTheOrderAndDeletesTheSource)
{
  Made made;
  OwnedDatabase target;
  // The wrapper is held by pointer so that it can be released in the middle of the test, after
  // Merge has deleted the database inside it. Its gone_ flag then keeps the destructor from
  // deleting that database again.
  auto source = std::make_unique<OwnedDatabase>();
  TestMajorEntity* m = made.Make();
  TestEntity* t = made.Make<TestEntity>();
  TestReferrer* r = made.Make<TestReferrer>();
  for (Entity* e : std::vector<Entity*>{m, t, r})
    ASSERT_EQ((*source)->Attach_Entity(e), Error::No_errors);
  // Attachment was m, t, r, but TestEntity's own members come first, so the listing is t, m, r.
  // This is the order Merge must carry over.
  std::vector<Entity*> const order = Listing(source->Get(), Entity::Static_ClassID());
  ASSERT_EQ(order, (std::vector<Entity*>{t, m, r}));

  EXPECT_EQ(target->Merge(source->Get()), Error::No_errors);
  EXPECT_TRUE(source->Gone());
  EXPECT_EQ(Listing(target.Get(), Entity::Static_ClassID()), order);
  for (Entity* e : order)
  {
    // The source database is deleted, yet its members survive, so each must be bound to the target
    // before its old membership goes.
    EXPECT_FALSE(made.Gone(e));
    EXPECT_EQ(e->Inquire_Database(), target.Get());
  }
  // The target announces the arrivals in the listing order of the source, not in the order m, t, r
  // in which they were attached there.
  EXPECT_EQ(target.heard, (std::vector<OwnedDatabase::Heard>{{t, true}, {m, true}, {r, true}}));
  source.reset();

  // Merging a database into itself changes nothing.
  EXPECT_EQ(target->Merge(target.Get()), Error::No_errors);
  EXPECT_FALSE(target.Gone());
  EXPECT_EQ(Listing(target.Get(), Entity::Static_ClassID()), order);
}

TEST(Database, ReplaceExchangesMemberships)
{
  // Databases: 0 none, 1 A, 2 B. An entity whose membership passes to the other one and
  // that nothing else binds goes when the broadcast lets go of it.
  struct Case
  {
    // The In fields give the databases before the broadcast and the After fields those expected
    // afterwards. An After value is not looked up for an entity that is expected to be deleted.
    char const* name;
    int oldIn;
    int newIn;
    int oldAfter;
    int newAfter;
    bool oldDeleted;
    bool newDeleted;
  };
  // Take "new entity outside": the old entity is in A and the new one in none. The membership in A
  // passes to the new entity, the old one gets nothing in return, and with its last binding gone
  // it is deleted. Two members of the same database have nothing to exchange and both stay.
  std::vector<Case> const cases = {
    {"across databases", 1, 2, 2, 1, false, false},
    {"new entity outside", 1, 0, 0, 1, true, false},
    {"old entity outside", 0, 1, 1, 0, false, true},
    {"same database", 1, 1, 1, 1, false, false},
  };
  for (Case const& c : cases)
  {
    Made made;
    OwnedDatabase a;
    OwnedDatabase b;
    // The array is indexed with the numbers of the case table, so entry 0 must be null: it doubles
    // as the value Inquire_Database should give for an entity in no database.
    Database* const dbs[] = {nullptr, a.Get(), b.Get()};
    TestMajorEntity* oldEntity = made.Make();
    TestMajorEntity* newEntity = made.Make();
    // A member that the event does not name. It must remain in A whatever happens to the other
    // two.
    TestMajorEntity* stays = made.Make();
    ASSERT_EQ(a->Attach_Entity(stays), Error::No_errors);
    // Index 0 means no database, and its entry is null, so it must not be used for attaching.
    if (c.oldIn)
    {
      ASSERT_EQ(dbs[c.oldIn]->Attach_Entity(oldEntity), Error::No_errors);
    }
    if (c.newIn)
    {
      ASSERT_EQ(dbs[c.newIn]->Attach_Entity(newEntity), Error::No_errors);
    }

    EXPECT_EQ(ReplaceEvent(oldEntity, newEntity, false, nullptr).Broadcast(), Error::No_errors)
      << c.name;
    // This check comes first because a deleted entity must not be asked for its database; the
    // blocks below are skipped for it.
    EXPECT_EQ(made.Gone(oldEntity), c.oldDeleted) << c.name;
    EXPECT_EQ(made.Gone(newEntity), c.newDeleted) << c.name;
    if (!c.oldDeleted)
    {
      EXPECT_EQ(oldEntity->Inquire_Database(), dbs[c.oldAfter]) << c.name;
    }
    if (!c.newDeleted)
    {
      EXPECT_EQ(newEntity->Inquire_Database(), dbs[c.newAfter]) << c.name;
    }
    EXPECT_EQ(stays->Inquire_Database(), a.Get()) << c.name;
    // Counts the bystander plus each survivor that ends in A. For "across databases" that is 1 + 0
    // + 1 = 2, and for "same database" 1 + 1 + 1 = 3.
    int const inA = 1 + (c.oldAfter == 1 && !c.oldDeleted) + (c.newAfter == 1 && !c.newDeleted);
    EXPECT_EQ(a->Size(), inA) << c.name;
  }
}

TEST(Database, ReplaceEventNotConcerningTheMemberIsRejected)
{
  RecordingErrorHandler log;
  Made made;
  OwnedDatabase db;
  TestMajorEntity* member = made.Make();
  TestMajorEntity* x = made.Make();
  TestMajorEntity* y = made.Make();
  ASSERT_EQ(db->Attach_Entity(member), Error::No_errors);
  DatabaseReference* const reference = ReferenceOf(member);
  // The event names x and y, neither of which is the entity that the reference sits on.
  ReplaceEvent const event(x, y, false, nullptr);
  // The handler is called directly, without a broadcast, to hand the reference an event that does
  // not concern its entity.
  EXPECT_EQ(RQTest::HandlerAccess::Replace(reference, &event), Error::Invalid_event);
  // The error is logged as a single text: the message with the address of the attribute, followed
  // directly by the event's own description.
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  DatabaseReference::Handle_ReplaceEvent:  Attribute " +
                                     Address(reference) + " (Database Reference) not tied to Event!\n" +
                                     event.ToCharString().ConstData()});
  // The rejected event must not have changed the membership.
  EXPECT_EQ(member->Inquire_Database(), db.Get());
}

TEST(Database, CopiesOfADatabaseHoldCopiesOfItsMembers)
{
  Made made;
  Graph graph;
  OwnedDatabase db;
  Geometry* g = made.Make<Geometry>(std::string("Curve"));
  Plane* p = made.Make<Plane>(Vector3D(1.0, 2.0, 3.0));
  GraphTestEntity* child = graph.Major();
  GraphTestEntity* parent = graph.Major();
  // The parent is not attached to the database, so it can reach the copy solely as support of
  // child.
  child->Add_Parent(parent);
  for (Entity* e : std::vector<Entity*>{g, p, child})
    ASSERT_EQ(db->Attach_Entity(e), Error::No_errors);
  // Taken after both graph entities exist, so that the later differences count copies and nothing
  // else.
  int const liveBefore = GraphTestEntity::live;

  auto copy = std::make_unique<Database>(*db.Get());
  std::vector<Entity*> const copies = Listing(copy.get(), Entity::Static_ClassID());
  // Comparing descriptions shows that the copies come in the listing order of the originals:
  // Geometry's own member, then the Plane below it, then the graph entity.
  EXPECT_EQ(Descriptions(copies), (std::vector<std::string>{"Curve", "Plane", "Graph Test Entity"}));
  ASSERT_EQ(copies.size(), 3u);
  for (Entity* e : copies)
  {
    EXPECT_EQ(e->Inquire_Database(), copy.get());
    for (Entity* original : std::vector<Entity*>{g, p, child})
      EXPECT_NE(e, original);
  }
  // Checks that the data of the member was copied too, not just an entity of the right class.
  EXPECT_EQ(Plane::Downcast(copies[1])->origin.Y(), 2.0);
  // The member's support (its parent) was copied with it, not shared.
  EXPECT_EQ(GraphTestEntity::live, liveBefore + 2);
  // The copied child must point to the copied parent. If it still pointed to the original, the two
  // databases would share support.
  EXPECT_NE(GraphTestEntity::Downcast(copies[2])->Inquire_Parent(0), parent);

  // Assignment replaces what the database held.
  Database assigned;
  // extra has no binding apart from its membership in assigned, so replacing the contents deletes
  // it.
  Geometry* extra = made.Make<Geometry>(std::string("Extra"));
  ASSERT_EQ(assigned.Attach_Entity(extra), Error::No_errors);
  assigned = *copy;
  EXPECT_TRUE(made.Gone(extra));
  EXPECT_EQ(Descriptions(Listing(&assigned, Entity::Static_ClassID())),
            (std::vector<std::string>{"Curve", "Plane", "Graph Test Entity"}));
  // With copy and assigned both alive there are two graph entities in each. Deleting copy removes
  // its pair, which leaves the pair of assigned: liveBefore + 2 again. Had the assignment shared
  // entities, the listing of assigned would not be independent of copy.
  copy.reset();
  EXPECT_EQ(GraphTestEntity::live, liveBefore + 2);
  // Neither the copying nor the deletion of a copy touches the original database.
  EXPECT_EQ(db->Size(), 3);
}

TEST(Database, ListingWithSupportAppendsTheMajorSupportOutsideTheDatabase)
{
  Graph graph;
  OwnedDatabase db;
  GraphTestEntity* member = graph.Major();
  GraphTestEntity* majorParent = graph.Major();
  GraphTestEntity* minorParent = graph.Minor();
  GraphTestEntity* grandParent = graph.Major();
  // member has a major and a minor parent, and the minor one has a major parent of its own. That
  // grandparent can be reached only through the minor entity.
  member->Add_Parent(majorParent);
  member->Add_Parent(minorParent);
  minorParent->Add_Parent(grandParent);
  ASSERT_EQ(db->Attach_Entity(member), Error::No_errors);

  // Without support the parents do not appear, since they were never attached.
  EXPECT_EQ(Listing(db.Get(), Entity::Static_ClassID()), std::vector<Entity*>{member});
  // The major support in the order of discovery; the minor parent is left out.
  EXPECT_EQ(Listing(db.Get(), Entity::Static_ClassID(), true),
            (std::vector<Entity*>{member, majorParent, grandParent}));
  // Support outside the class asked for is left out.
  EXPECT_TRUE(Listing(db.Get(), TestMajorEntity::Static_ClassID(), true).empty());
}

TEST(Database, ExtentBox)
{
  // Has to come before the inquiries: the plane cases below expect the origin as the extent and
  // not the box of the plane.
  Plane::Register_ExtentPoint();
  IntervalVector3D const unit = IntervalVector3D::Unit();
  IntervalVector3D const far(Vector3D(4.0, -1.0, 0.5), Vector3D(5.0, 0.0, 2.0));
  IntervalVector3D const empty = IntervalVector3D::Invalid();
  struct Member
  {
    // Chooses the entity made for the case: a Plane at origin, or a plain Geometry, for which
    // origin is not used. The box and its result code are set on both kinds.
    bool plane;
    IntervalVector3D box;
    Error result;
    Vector3D origin;
  };
  struct Case
  {
    char const* name;
    std::vector<Member> members;
    Error expected;
    IntervalVector3D box;
  };
  Vector3D const o(0.0, 0.0, 0.0);
  Vector3D const at(7.0, 8.0, -9.0);
  // In the union case, x covers 0 to 1 and 4 to 5, giving 0 to 5; y covers 0 to 1 and -1 to 0,
  // giving -1 to 1; z covers 0 to 1 and 0.5 to 2, giving 0 to 2. What decides whether a member
  // counts is its box, not its result code: a failed inquiry with a box contributes, a successful
  // one with an empty box does not.
  std::vector<Case> const cases = {
    {"no member", {}, Error::No_extents, empty},
    {"one box", {{false, far, Error::No_errors, o}}, Error::No_errors, far},
    {"union", {{false, unit, Error::No_errors, o}, {false, far, Error::No_errors, o}}, Error::No_errors,
     IntervalVector3D(Vector3D(0.0, -1.0, 0.0), Vector3D(5.0, 1.0, 2.0))},
    {"failed inquiry with a box counts",
     {{false, far, Error::Invalid_entity, o}}, Error::No_errors, far},
    {"empty boxes count nowhere",
     {{false, empty, Error::Invalid_entity, o}, {false, empty, Error::No_errors, o}}, Error::No_extents,
     empty},
    {"an empty box does not widen another",
     {{false, unit, Error::No_errors, o}, {false, empty, Error::No_errors, o}}, Error::No_errors, unit},
    {"only a plane: its origin", {{true, unit, Error::No_errors, at}}, Error::No_errors,
     IntervalVector3D(at)},
    {"plane and box", {{true, unit, Error::No_errors, at}, {false, unit, Error::No_errors, o}},
     Error::No_errors, IntervalVector3D(Vector3D(0.0, 0.0, -9.0), Vector3D(7.0, 8.0, 1.0))},
  };
  for (Case const& c : cases)
  {
    Made made;
    OwnedDatabase db;
    for (Member const& m : c.members)
    {
      Geometry* const g = m.plane ? made.Make<Plane>(m.origin) : made.Make<Geometry>(std::string("Box"));
      g->box = m.box;
      g->boxResult = m.result;
      ASSERT_EQ(db->Attach_Entity(g), Error::No_errors);
    }
    // The box starts out as a valid one, so the cases without extents also prove that the inquiry
    // overwrites it with the empty box instead of leaving it alone.
    IntervalVector3D box = unit;
    EXPECT_EQ(db->Inquire_ExtentBox(box), c.expected) << c.name;
    // Both ends are compared axis by axis, so a failure names the axis that is off.
    for (int k = 0; k < 3; k++)
    {
      EXPECT_EQ(box[k].Min(), c.box[k].Min()) << c.name << " axis " << k;
      EXPECT_EQ(box[k].Max(), c.box[k].Max()) << c.name << " axis " << k;
    }
  }
}

TEST(Database, RefusedEntityOperations)
{
  RecordingErrorHandler log;
  Database db;
  EXPECT_STREQ(db.Inquire_Description(), "Database");
  EXPECT_FALSE(db.Is_Major());
  // Mapping references succeeds and scanning for support fails, but neither writes to the log. The
  // operations in the table below fail and log an error as well.
  EXPECT_EQ(DatabaseAccess::Map(&db), Error::No_errors);
  EXPECT_EQ(DatabaseAccess::Scan(&db), Error::Invalid_entity);
  EXPECT_TRUE(log.Messages().empty());

  struct Case
  {
    char const* name;
    // The operations report refusal in different ways, two with an error code and one with a null
    // pointer. Wrapping each in a bool lets one loop check them all.
    std::function<bool()> call; // true when the result is the refusal
    std::string message;
  };
  std::vector<Case> const cases = {
    {"transform", [&] { return DatabaseAccess::Transform(&db) == Error::Invalid_entity; },
     "Database::Internal_Transform:  Unsupported entity type\n"},
    {"write", [&] { return DatabaseAccess::Write(&db) == Error::Invalid_entity; },
     "INTERNAL ERROR:  Database::Write_Native:  Not supported!\n"},
    {"internal copy", [&] { return DatabaseAccess::InternalCopy(&db) == nullptr; },
     "INTERNAL ERROR:  Database::Internal_Copy:  Should never be called\n"},
  };
  for (Case const& c : cases)
  {
    log.Forget();
    EXPECT_TRUE(c.call()) << c.name;
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message}) << c.name;
  }
  // A database is minor: the entity copy refuses it.
  EXPECT_EQ(db.Copy(false), nullptr);
}

// A summary line built column by column: 2L + 2 blanks, the name cut to and padded in its
// column of 44 - (2L + 2), a blank, the count right-aligned in 6 (more when it needs more).
std::string Line(int level, std::string const& name, int count)
{
  // For level 3 and "Plane" the indent is 8 and the column 36 wide: 8 blanks, the name, 31 blanks
  // of padding, the separating blank, then the count in 6 places. The deeper the level, the
  // narrower the name column, so the counts stay aligned. The sizes are unsigned, so the level
  // must not exceed 21, where the width reaches 0.
  std::size_t const indent = static_cast<std::size_t>(2 * level + 2);
  std::size_t const width = 44 - indent;
  // A name shorter than the column comes back whole, so cut is at most width long and the padding
  // below cannot wrap around.
  std::string const cut = name.substr(0, width);
  std::string const number = std::to_string(count);
  // The comparison guards an unsigned subtraction: a count of seven digits gets no padding and
  // makes the line one character longer, where 6 - 7 would wrap to a huge length.
  return std::string(indent, ' ') + cut + std::string(width - cut.size(), ' ') + ' ' +
         std::string(number.size() < 6 ? 6 - number.size() : 0, ' ') + number + "\n";
}

std::string const rule(80, '=');

TEST(Database, SummaryOfTwoPlanes)
{
  RecordingErrorHandler log;
  Made made;
  OwnedDatabase db;
  ASSERT_EQ(db->Attach_Entity(made.Make<Plane>(Vector3D(0.0, 0.0, 0.0))), Error::No_errors);
  ASSERT_EQ(db->Attach_Entity(made.Make<Plane>(Vector3D(1.0, 0.0, 0.0))), Error::No_errors);

  // The text is copied into a string within this statement, because the object that owns the
  // characters is a temporary and is destroyed at its end.
  std::string const text = db->Summary_ToCharString().ConstData();
  // Each class line counts its subclasses as well, so both planes show up as 2 on every level from
  // Entity down to Plane. The total counts them once.
  std::string const expected = rule + "\n\n  Database Summary:\n\n" + Line(0, "Entity", 2) +
                               Line(1, "Geometry", 2) + Line(2, "Surface", 2) + Line(3, "Plane", 2) +
                               "\n" + Line(0, "Total", 2) + "\n" + rule + "\n";
  EXPECT_EQ(text, expected);
  // The level-0 line, written out: 2 blanks, the name in 42 columns, a blank, 6 columns.
  EXPECT_NE(text.find("\n  Entity" + std::string(36, ' ') + "      2\n"), std::string::npos);
  // Level 3 written out in the same way: 8 blanks, then the name in 36 columns.
  EXPECT_NE(text.find("\n        Plane" + std::string(31, ' ') + "      2\n"), std::string::npos);

  // Printing sends the same text as a single info message, not line by line.
  db->Print_Summary();
  EXPECT_EQ(log.Texts("info"), std::vector<std::string>{expected});
}

TEST(Database, SummaryWithStarredLinesAndSupportEntities)
{
  Made made;
  Graph graph;
  OwnedDatabase db;
  // The name has 55 characters. At level 2 the column holds 38, one of which goes to the star, so
  // 37 characters of the name are shown.
  std::string const longName = "A description far longer than the column it is shown in";
  GraphTestEntity* child = graph.Major();
  // The parent is not attached, so it is not among the four members. It is listed in the support
  // section and brings the total to 5.
  child->Add_Parent(graph.Major());
  for (Entity* e : std::vector<Entity*>{made.Make<Geometry>(std::string("Curve")),
                                        made.Make<Geometry>(longName),
                                        made.Make<Plane>(Vector3D(0.0, 0.0, 0.0)), child})
    ASSERT_EQ(db->Attach_Entity(e), Error::No_errors);

  // Geometry has two descriptions of its own and a subclass: a header, starred lines cut
  // to their column, then Surface (no member of its own) over the collapsed Plane line.
  std::string const expected =
    rule + "\n\n  Database Summary:\n\n" + Line(0, "Entity", 4) + Line(1, "Geometry", 3) +
    Line(2, "*Curve", 1) + Line(2, "*" + longName, 1) + Line(2, "Surface", 1) + Line(3, "Plane", 1) +
    Line(1, "TestEntity", 1) + Line(2, "Graph Test Entity", 1) + "\n  Support Entities:\n\n" +
    Line(0, "Entity", 1) + Line(1, "TestEntity", 1) + Line(2, "Graph Test Entity", 1) + "\n" +
    Line(0, "Total", 5) + "\n" + rule + "\n";
  // Geometry counts 3 here: the two starred entities and the plane below Surface. The support
  // section repeats the class path with counts of its own, starting again at Entity.
  EXPECT_EQ(std::string(db->Summary_ToCharString().ConstData()), expected);
}

TEST(Database, SummaryOfAnEmptyDatabaseIsItsFrame)
{
  Database db;
  // With nothing to list, the class lines and the total are both left out; the heading and the two
  // rules remain.
  EXPECT_EQ(std::string(db.Summary_ToCharString().ConstData()),
            rule + "\n\n  Database Summary:\n\n\n" + rule + "\n");
}

} // namespace
