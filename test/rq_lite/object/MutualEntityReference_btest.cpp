// Mutual entity references: owners and their refusals, the events passed on to the
// referencing entity (and withheld from entities transformed together), a strongly
// binding child that refuses its parent's deletion, weakly binding children told of the
// deletion, private supports that vanish silently, merges, replacements both ways and
// within an entity set, temporary bindings of a replacement, and the entity's default
// reactions to what is passed on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/base/TransformMatrix.h"
#include "rq/object/ChildReference.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/ParentReference.h"
#include "rq/object/PrivateSupportEntityReference.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/TransformEvent.h"
#include "rq/object/WeaklyBindingParentReference.h"

using namespace RQ;
using RQTest::HandlerAccess;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;
using RQTest::TestReferrer;

namespace
{

using RQTest::Address;

// Copies the text into a std::string, so an expected line can be kept and compared after the
// event, or an entity it names, has gone.
std::string Line(Event const& event)
{
  return event.ToCharString().ConstData();
}

// Checks the static class table first, then the observers that three live references place on one
// target. The target is not deleted by name: it is left to go with the last reference that binds
// it.
TEST(MutualEntityReference, ClassesDescriptionsAndBinding)
{
  // Each row pairs a class with its description and its direct parent. The weakly binding child
  // class is expected to be a sibling of ChildReferenceAttribute, not a subclass, since both name
  // MutualEntityReferenceAttribute as parent.
  struct Case
  {
    ClassID const& id;
    char const* name;
    ClassID const& parent;
  };
  Case const cases[] = {
    {MutualEntityReferenceAttribute::Static_ClassID(), "MutualEntityReferenceAttribute",
     BindingEntityReferenceAttribute::Static_ClassID()},
    {ChildReferenceAttribute::Static_ClassID(), "ChildReferenceAttribute",
     MutualEntityReferenceAttribute::Static_ClassID()},
    {ParentReferenceAttribute::Static_ClassID(), "ParentReferenceAttribute",
     MutualEntityReferenceAttribute::Static_ClassID()},
    {WeaklyBindingChildReferenceAttribute::Static_ClassID(), "WeaklyBindingChildReferenceAttribute",
     MutualEntityReferenceAttribute::Static_ClassID()},
    {PrivateSupportEntityReferenceAttribute::Static_ClassID(),
     "PrivateSupportEntityReferenceAttribute", MutualEntityReferenceAttribute::Static_ClassID()},
  };
  for (Case const& c : cases)
  {
    EXPECT_STREQ(c.id.Inquire_Description(), c.name);
    EXPECT_EQ(c.id.Inquire_ParentClassID(), c.parent) << c.name;
  }
  TestEntity* const target = new TestEntity();
  TestReferrer* const referrer = new TestReferrer();
  referrer->parent = target;
  referrer->weak = target;
  referrer->support = target;
  struct Observer
  {
    Attribute* observer;
    char const* description;
  };
  // The order matters: the checks below take observers[0] as the strong child's observer and
  // observers[1] as the weak one's.
  Observer const observers[] = {
    {referrer->parent.Inquire_Observer(), "Strongly Binding Child Reference Attribute"},
    {referrer->weak.Inquire_Observer(), "Weakly Binding Child Reference Attribute"},
    {referrer->support.Inquire_Observer(), "Private Support Entity Reference Attribute"},
  };
  for (Observer const& o : observers)
  {
    EXPECT_STREQ(o.observer->Inquire_Description(), o.description);
    EXPECT_TRUE(o.observer->Inquire_Binding()) << o.description;
    // The referencing entity is the owner of the reference, not the entity the observer hangs on:
    // here the referrer, although all three observers sit on the target.
    EXPECT_EQ(MutualEntityReferenceAttribute::Downcast(o.observer)->Inquire_ReferencingEntity(),
              referrer)
      << o.description;
  }
  // The text names both ends of the link: the target as the entity that carries the attribute, and
  // the referrer in the "Referenced by" line that the mutual reference adds.
  EXPECT_EQ(Event::Entity_Attribute_ToCharString(target, observers[1].observer),
            ("Entity " + Address(target) +
             " (Test Entity) - Attribute\n\tAtt = " + Address(observers[1].observer) +
             " (Weakly Binding Child Reference Attribute), AttributeRegistry = " +
             Address(observers[1].observer->Inquire_AttributeRegistry()) +
             "\n\t\tshared = false, binding = true\n\t\tReferenced by Test Referrer (" +
             Address(referrer) + ")\n")
              .c_str());
  // The set holds the referrer and not the target, so a true answer must come from the owner of
  // the reference. Once the set is emptied, the same observer and set give false.
  EntitySet<Entity> set;
  set.Insert(referrer);
  EXPECT_TRUE(Event::Attribute_References_EntitySet(observers[0].observer, &set));
  set.Clear(nullptr);
  EXPECT_FALSE(Event::Attribute_References_EntitySet(observers[0].observer, &set));
  // The weak and private references go first, which leaves the strong one as the target's last
  // binding until the referrer itself is deleted.
  referrer->weak = nullptr;
  referrer->support = nullptr;
  referrer->acceptDelete = true;
  EXPECT_EQ(referrer->Delete(), Error::No_errors);
}

// The parameter type Entity* lets an attribute through at compile time, so the refusal has to come
// at run time. Both bad owners give Invalid_entity and one exact message, and the earlier owner
// stays in place.
TEST(MutualEntityReference, OwnerMustBeAnEntityThatIsNotAnUnsharedAttribute)
{
  TestEntity* const owner = new TestEntity();
  ProbeAttribute* const attribute = ProbeAttribute::Create(owner);
  // This reference gets no target in the test; only its owner is at stake. The owner can therefore
  // be deleted at the end while the reference object is still in scope.
  ParentReference<Entity> reference(owner);
  struct Case
  {
    Entity* candidate;
    std::string message;
  };
  Case const cases[] = {
    {nullptr, "INTERNAL ERROR:  MutualEntityReference::Assign_OwningEntity:  owningEntity must be "
              "non-NULL!\n"},
    {attribute, "INTERNAL ERROR:  MutualEntityReference::Assign_OwningEntity:  owningEntity "
                "cannot be a subclass of UnsharedAttribute!\n"},
  };
  for (Case const& c : cases)
  {
    // A fresh log for each case, so the comparison with a one-element vector also proves that the
    // refusal logs exactly one error.
    RecordingErrorHandler log;
    EXPECT_EQ(reference.Assign_OwningEntity(c.candidate), Error::Invalid_entity);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
    EXPECT_EQ(reference.Inquire_OwningEntity(), owner);
  }
  EXPECT_EQ(owner->Delete(), Error::No_errors);
}

// A strong child stops the deletion before any event goes out: the call returns Strongly_bound,
// the child has heard nothing and its reference still holds the parent. Compare the weak child in
// the next test, which is told first and loses its reference even when it refuses.
TEST(MutualEntityReference, ChildReferenceRefusesTheParentsDeletionWith2085)
{
  RecordingErrorHandler log;
  bool parentDestroyed = false;
  TestEntity* const parent = new TestEntity(&parentDestroyed);
  TestReferrer* const child = new TestReferrer();
  child->parent = parent;
  Entity* found = nullptr;
  EXPECT_FALSE(parent->Inquire_Deletable(&found));
  EXPECT_EQ(found, child);
  EXPECT_EQ(parent->Delete(), Error::Strongly_bound);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                  "Entity::Delete:  Entity " + Address(parent) +
                                  " (Test Entity) still referenced by a strongly binding child " +
                                  Address(child) + " (Test Referrer)!\n"});
  EXPECT_FALSE(parentDestroyed);
  EXPECT_EQ(child->parent.Get(), parent);
  EXPECT_TRUE(child->heard.empty());
  // Weak children, private supports and binding references do not block deletion.
  TestEntity* const other = new TestEntity();
  TestReferrer* const weakChild = new TestReferrer();
  weakChild->weak = other;
  weakChild->support = other;
  weakChild->binding = other;
  EXPECT_TRUE(other->Inquire_Deletable(&found));
  // found still pointed to child from the first query, so this also shows that a successful query
  // resets it to null.
  EXPECT_EQ(found, nullptr);
  weakChild->weak = nullptr;
  weakChild->support = nullptr;
  weakChild->binding = nullptr;
  // The parent was refused deletion above but goes now without a second Delete, because deleting
  // the child drops its last binding.
  EXPECT_EQ(child->Delete(), Error::No_errors);
  EXPECT_TRUE(parentDestroyed);
  EXPECT_EQ(weakChild->Delete(), Error::No_errors);
}

// Each case gives a holder one kind of reference, deletes the target and checks four things: the
// result, the emptied reference, what the holder heard and whether the target was destroyed. A
// refusal by a weak holder comes too late to keep its reference; it only keeps the target alive.
TEST(MutualEntityReference, DeletingAReferencedEntityTellsWeakOwnersButNotPrivateOnes)
{
  struct Case
  {
    char const* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; holder
    // and target come in as arguments.
    void (*refer)(TestReferrer* holder, Entity* target);
    bool acceptDelete;
    Error expected;
    // Whether the delete event reaches the holder. The private support has acceptDelete false and
    // still expects No_errors, since a holder that is not told has no chance to refuse.
    bool told;
  };
  Case const cases[] = {
    {"weak child, holder lets go", [](TestReferrer* h, Entity* t) { h->weak = t; }, true,
     Error::No_errors, true},
    {"weak child, holder refuses", [](TestReferrer* h, Entity* t) { h->weak = t; }, false,
     Error::Strongly_bound, true},
    {"private support", [](TestReferrer* h, Entity* t) { h->support = t; }, false, Error::No_errors,
     false},
  };
  for (Case const& c : cases)
  {
    RecordingErrorHandler log;
    bool destroyed = false;
    TestEntity* const target = new TestEntity(&destroyed);
    TestReferrer* const holder = new TestReferrer();
    holder->acceptDelete = c.acceptDelete;
    c.refer(holder, target);
    // Rendered before the call, because the event's text names the target and a successful Delete
    // destroys it.
    std::string const deleteLine = Line(DeleteEvent(target));
    EXPECT_EQ(target->Delete(), c.expected) << c.name;
    // The observer has gone in every case; the holder's reference is empty.
    EXPECT_EQ(holder->weak.Get(), nullptr) << c.name;
    EXPECT_EQ(holder->support.Get(), nullptr) << c.name;
    std::vector<std::string> const heard =
      c.told ? std::vector<std::string>{"delete " + deleteLine} : std::vector<std::string>{};
    EXPECT_EQ(holder->heard, heard) << c.name;
    EXPECT_EQ(destroyed, c.expected == Error::No_errors) << c.name;
    if (c.expected != Error::No_errors)
    {
      // Only the number of errors is checked here, and before the second Delete, so the log covers
      // the refused attempt alone.
      EXPECT_EQ(log.Texts("error").size(), 1u) << c.name;
      EXPECT_TRUE(target->Inquire_DeletePending()) << c.name;
      // Refused during the broadcast: the chain is empty now, so it goes on a second try.
      EXPECT_EQ(target->Delete(), Error::No_errors);
    }
    EXPECT_EQ(holder->Delete(), Error::No_errors);
  }
}

// One target with a strong child, a weak child and a private owner gets four broadcasts. All three
// hear the split and the plain transform; the child in the set misses the joint transform; the
// private owner misses the change. The references must stay on the target throughout, since each
// later case relies on them.
TEST(MutualEntityReference, TransformSplitAndChangePassOnToReferencingEntities)
{
  TransformMatrix const identity = TransformMatrix::Identity();
  TestEntity* const target = new TestEntity();
  TestEntity* const piece = new TestEntity();
  TestReferrer* const child = new TestReferrer();
  TestReferrer* const weakChild = new TestReferrer();
  TestReferrer* const owner = new TestReferrer();
  child->parent = target;
  weakChild->weak = target;
  owner->support = target;
  // Holds the target and the strong child only. The weak child and the private owner stay outside,
  // so they must still hear of the joint transform.
  EntitySet<Entity> together;
  together.Insert(target);
  together.Insert(child);
  struct Case
  {
    char const* name;
    Event const* event;
    // Expected lines for each listener. These fields share their names with the entities above:
    // c.child is a list of texts, child is the entity.
    std::vector<std::string> child;
    std::vector<std::string> weakChild;
    std::vector<std::string> owner;
  };
  SplitEvent const split(target, piece);
  TransformEvent const transform(target, &identity);
  // The rows expect the text of the plain transform for this event too, so the set must not show
  // in an event's text.
  TransformEvent const transformedTogether(target, &identity, &together);
  ChangeEvent const change(target);
  Case const cases[] = {
    {"split", &split, {"split " + Line(split)}, {"split " + Line(split)}, {"split " + Line(split)}},
    {"transform",
     &transform,
     {"transform " + Line(transform)},
     {"transform " + Line(transform)},
     {"transform " + Line(transform)}},
    {"transform together",
     &transformedTogether,
     {},
     {"transform " + Line(transform)},
     {"transform " + Line(transform)}},
    {"change", &change, {"change " + Line(change)}, {"change " + Line(change)}, {}},
  };
  for (Case const& c : cases)
  {
    // heard grows with each event, so it is emptied before each case to leave only the lines of
    // that broadcast.
    for (TestReferrer* r : {child, weakChild, owner})
      r->heard.clear();
    EXPECT_EQ(c.event->Broadcast(), Error::No_errors) << c.name;
    EXPECT_EQ(child->heard, c.child) << c.name;
    EXPECT_EQ(weakChild->heard, c.weakChild) << c.name;
    EXPECT_EQ(owner->heard, c.owner) << c.name;
  }
  // The set is emptied before its members are deleted. The target goes with the last of its three
  // references, while piece, which nothing refers to, has to be deleted by hand.
  together.Clear(nullptr);
  for (TestReferrer* r : {weakChild, owner, child})
  {
    r->acceptDelete = true;
    EXPECT_EQ(r->Delete(), Error::No_errors);
  }
  EXPECT_EQ(piece->Delete(), Error::No_errors);
}

// The owners on both sides of a merge hear the same event, but only the reference to the
// merged-away entity is emptied; the one on the survivor stays as it was.
TEST(MutualEntityReference, MergeAwayDeletesTheObserverAndTellsTheOwner)
{
  bool dyingDestroyed = false;
  TestEntity* const survivor = new TestEntity();
  TestEntity* const dying = new TestEntity(&dyingDestroyed);
  TestReferrer* const onSurvivor = new TestReferrer();
  TestReferrer* const onDying = new TestReferrer();
  onSurvivor->parent = survivor;
  onDying->parent = dying;
  MergeEvent const merge(survivor, dying);
  EXPECT_EQ(merge.Broadcast(), Error::No_errors);
  EXPECT_EQ(onSurvivor->heard, std::vector<std::string>{"merge " + Line(merge)});
  EXPECT_EQ(onDying->heard, std::vector<std::string>{"merge " + Line(merge)});
  EXPECT_EQ(onSurvivor->parent.Get(), survivor);
  EXPECT_EQ(onDying->parent.Get(), nullptr);
  // Losing its last binding in a merge does not destroy the entity, unlike dropping a reference by
  // assignment. The caller still owns it and deletes it in the next step.
  EXPECT_FALSE(dyingDestroyed);
  EXPECT_EQ(dying->Delete(), Error::No_errors);

  // A merge that names neither entity of the observer is refused.
  TestEntity* const a = new TestEntity();
  TestEntity* const b = new TestEntity();
  MergeEvent const unrelated(a, b);
  RecordingErrorHandler log;
  Attribute* const observer = onSurvivor->parent.Inquire_Observer();
  // The handler is called directly because this observer hangs on survivor, while the event names
  // only a and b. It must answer Invalid_event and log both the attribute and the event.
  EXPECT_EQ(HandlerAccess::Merge(observer, &unrelated), Error::Invalid_event);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              "INTERNAL ERROR:  MutualEntityReferenceAttribute::Handle_MergeEvent:  Attribute " +
              Address(observer) +
              " (Strongly Binding Child Reference Attribute) not tied to Event!\n" +
              Line(unrelated)});
  // survivor is missing from the list on purpose: it goes with onSurvivor, which holds its last
  // binding. The casts give the braced list a single element type.
  for (Entity* e : {static_cast<Entity*>(onSurvivor), static_cast<Entity*>(onDying),
                    static_cast<Entity*>(a), static_cast<Entity*>(b)})
    EXPECT_EQ(e->Delete(), Error::No_errors);
}

// The replacement is an exchange: the reference to the old entity ends on the new one and the
// reverse. Both entities thus stay bound, so the event's text can still be rendered after the
// broadcast, and each entity later goes with the referrer that now holds it.
TEST(MutualEntityReference, ReplaceMovesObserversBothWaysAndTellsTheOwnersAfterwards)
{
  TestEntity* const oldEntity = new TestEntity();
  TestEntity* const newEntity = new TestEntity();
  TestReferrer* const ofOld = new TestReferrer();
  TestReferrer* const ofNew = new TestReferrer();
  ofOld->parent = oldEntity;
  ofNew->weak = newEntity;
  ReplaceEvent const replace(oldEntity, newEntity);
  EXPECT_EQ(replace.Broadcast(), Error::No_errors);
  EXPECT_EQ(ofOld->parent.Get(), newEntity);
  EXPECT_EQ(ofNew->weak.Get(), oldEntity);
  EXPECT_EQ(ofOld->heard, std::vector<std::string>{"replace " + Line(replace)});
  EXPECT_EQ(ofNew->heard, std::vector<std::string>{"replace " + Line(replace)});
  ofOld->acceptDelete = ofNew->acceptDelete = true;
  EXPECT_EQ(ofOld->Delete(), Error::No_errors);
  EXPECT_EQ(ofNew->Delete(), Error::No_errors);
}

// Two referrers start on the old entity and only one is in the set. That one moves to the new
// entity and is told; the other stays and hears nothing, and so does a plain attribute of the old
// entity, which is not in the set either.
TEST(MutualEntityReference, ReplaceWithAnEntitySetTellsOnlyReferencesOwnedInTheSet)
{
  TestEntity* const oldEntity = new TestEntity();
  TestEntity* const newEntity = new TestEntity();
  TestReferrer* const inSet = new TestReferrer();
  TestReferrer* const outside = new TestReferrer();
  inSet->parent = oldEntity;
  outside->parent = oldEntity;
  ProbeAttribute* const plain = ProbeAttribute::Create(oldEntity);
  bool plainTold = false;
  // Captures plainTold by reference, which holds because the attribute's entity goes within this
  // test, when its last reference is dropped.
  plain->onReplace = [&](ReplaceEvent const*) {
    plainTold = true;
    return Error(Error::No_errors);
  };
  EntitySet<Entity> scope;
  scope.Insert(inSet);
  ReplaceEvent const replace(oldEntity, newEntity, false, &scope);
  EXPECT_EQ(replace.Inquire_EntitySet(), &scope);
  EXPECT_EQ(replace.Broadcast(), Error::No_errors);
  EXPECT_EQ(inSet->parent.Get(), newEntity);
  EXPECT_EQ(outside->parent.Get(), oldEntity);
  EXPECT_EQ(inSet->heard, std::vector<std::string>{"replace " + Line(replace)});
  EXPECT_TRUE(outside->heard.empty());
  EXPECT_FALSE(plainTold);
  scope.Clear(nullptr);
  for (TestReferrer* r : {inSet, outside})
  {
    r->acceptDelete = true;
    EXPECT_EQ(r->Delete(), Error::No_errors);
  }
}

// The old entity is itself the owner of a reference to the new one. Moving that observer across
// would make the old entity refer to itself, so the same observer must stay where it is and the
// owner must hear nothing.
TEST(MutualEntityReference, ReplaceDoesNotTellReferencesBetweenTheTwoEntities)
{
  TestEntity* const newEntity = new TestEntity();
  TestReferrer* const oldEntity = new TestReferrer();
  oldEntity->parent = newEntity;
  Attribute* const observer = oldEntity->parent.Inquire_Observer();
  EXPECT_EQ(ReplaceEvent(oldEntity, newEntity).Broadcast(), Error::No_errors);
  EXPECT_TRUE(oldEntity->heard.empty());
  EXPECT_EQ(oldEntity->parent.Get(), newEntity);
  EXPECT_EQ(oldEntity->parent.Inquire_Observer(), observer);
  oldEntity->acceptDelete = true;
  EXPECT_EQ(oldEntity->Delete(), Error::No_errors);
}

// The broadcast itself destroys the old entity once the holder's reference, its only binding, has
// moved to the new one. Callers must not use the old pointer afterwards unless something else
// binds it.
TEST(MutualEntityReference, ReplaceDeletesAnOldEntityWhoseLastBindingMovedAway)
{
  bool oldDestroyed = false;
  bool newDestroyed = false;
  TestEntity* const oldEntity = new TestEntity(&oldDestroyed);
  TestEntity* const newEntity = new TestEntity(&newDestroyed);
  TestReferrer* const holder = new TestReferrer();
  holder->parent = oldEntity;
  // A plain attribute that stays on the old entity: the entity is left unbound, not bare.
  ProbeAttribute::Create(oldEntity);
  holder->acceptDelete = true;
  EXPECT_EQ(ReplaceEvent(oldEntity, newEntity).Broadcast(), Error::No_errors);
  EXPECT_EQ(holder->parent.Get(), newEntity);
  EXPECT_TRUE(oldDestroyed);
  EXPECT_FALSE(newDestroyed);
  EXPECT_EQ(holder->Delete(), Error::No_errors);
  EXPECT_TRUE(newDestroyed);
}

// The owner is a plain TestEntity, so the default handlers of Entity run instead of the recording
// ones of TestReferrer. A probe on the owner collects the change events that those defaults send
// out for the owner itself.
TEST(MutualEntityReference, DefaultReactionsOfAnOwnerPassAnUnhandledChangeOn)
{
  TransformMatrix const identity = TransformMatrix::Identity();
  TestEntity* const target = new TestEntity();
  TestEntity* const other = new TestEntity();
  TestEntity* const owner = new TestEntity();
  std::vector<std::string> heard;
  ProbeAttribute::Create(owner)->onChange = [&](ChangeEvent const* e) {
    heard.push_back(e->ToCharString().ConstData());
  };
  std::string const unhandled =
    "Event:\tUNHANDLED CHANGE:  Entity " + Address(owner) + " (Test Entity)\n";
  // Bindings of their own, which stay put, keep both entities alive through the
  // replacements.
  ProbeAttribute::Create(target)->binding = true;
  ProbeAttribute::Create(other)->binding = true;
  {
    // The inner scope ends the reference before its owner is deleted below.
    WeaklyBindingParentReference<Entity> reference(owner);
    reference = target;
    struct Case
    {
      char const* name;
      // A std::function, since these lambdas capture the entities and the matrix and so cannot
      // become plain function pointers.
      std::function<Error()> broadcast;
      size_t changes;
    };
    // The order of the last two rows is fixed: the first replacement takes the reference from
    // target to other, and the derived one brings it back. A plain replacement causes no change on
    // the owner, a derived one causes one.
    Case const cases[] = {
      {"change", [&]() { return ChangeEvent(target).Broadcast(); }, 1},
      {"split", [&]() { return SplitEvent(target, other).Broadcast(); }, 1},
      {"transform", [&]() { return TransformEvent(target, &identity).Broadcast(); }, 1},
      {"replace", [&]() { return ReplaceEvent(target, other).Broadcast(); }, 0},
      {"derived replace", [&]() { return ReplaceEvent(other, target, true).Broadcast(); }, 1},
    };
    for (Case const& c : cases)
    {
      heard.clear();
      EXPECT_EQ(c.broadcast(), Error::No_errors) << c.name;
      // Builds as many copies of the line as changes are expected: 0 gives an empty list, 1 a
      // single entry.
      EXPECT_EQ(heard, std::vector<std::string>(c.changes, unhandled)) << c.name;
    }
    // The reference followed both replacements back to the target.
    EXPECT_EQ(reference.Get(), target);
    // A merge is a change and the deletion of the entity merged away, which the owner's
    // default refuses.
    RecordingErrorHandler log;
    heard.clear();
    // Here other survives and target is merged away. The owner first passes on one change, then
    // refuses the deletion, and that refusal becomes the result of the broadcast. The reference is
    // emptied all the same.
    EXPECT_EQ(MergeEvent(other, target).Broadcast(), Error::Strongly_bound);
    EXPECT_EQ(heard, std::vector<std::string>{unhandled});
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{
                "INTERNAL ERROR:  Entity::Handle_DeleteEvent:  Parent Entity " + Address(target) +
                " (Test Entity) still referenced by child Entity " + Address(owner) +
                " (Test Entity)!\n"});
    EXPECT_EQ(reference.Get(), nullptr);
  }
  // The binding probes kept target and other from vanishing when the reference moved away, but
  // they do not refuse an explicit Delete.
  for (Entity* e :
       {static_cast<Entity*>(target), static_cast<Entity*>(other), static_cast<Entity*>(owner)})
    EXPECT_EQ(e->Delete(), Error::No_errors);
}

// The private support counts as a binding like the other two, although its holder is not told of a
// deletion.
TEST(MutualEntityReference, EveryKindBindsAndDroppingTheLastDeletesTheTarget)
{
  struct Case
  {
    char const* name;
    void (*assign)(TestReferrer* holder, Entity* target);
  };
  Case const cases[] = {
    {"parent", [](TestReferrer* h, Entity* t) { h->parent = t; }},
    {"weakly binding parent", [](TestReferrer* h, Entity* t) { h->weak = t; }},
    {"private support", [](TestReferrer* h, Entity* t) { h->support = t; }},
  };
  for (Case const& c : cases)
  {
    bool destroyed = false;
    TestEntity* const target = new TestEntity(&destroyed);
    TestReferrer* const holder = new TestReferrer();
    c.assign(holder, target);
    EXPECT_TRUE(target->Inquire_Bound()) << c.name;
    // Goes through the same assignment as before, with a null Entity*. After it the target pointer
    // is dangling, so only the destroyed flag is read.
    c.assign(holder, nullptr);
    EXPECT_TRUE(destroyed) << c.name;
    EXPECT_EQ(holder->Delete(), Error::No_errors);
  }
}

} // namespace
