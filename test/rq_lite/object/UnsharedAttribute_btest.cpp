// UnsharedAttribute: the chain lookups with their previous link, transfers (also onto the
// attribute's own entity) and swaps, the default split, merge and replace reactions with
// their rejection, the transfer and swap reactions over one-per-entity and
// multiple-instance registries, and the chain's order and back links through scripts of
// edits (a table, and random scripts against a list model).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/EntityList.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UnsharedAttribute.h"

using namespace RQ;
using RQTest::FollowingAttribute;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;

namespace
{

using RQTest::Address;

// The pointers are copied out of the local EntityList, so the result stays usable after the list
// is gone. Tests compare it with an exact sequence, so the order in the chain counts as well as
// the membership.
std::vector<Attribute*> Chain(Entity const* entity)
{
  EntityList<Attribute> list;
  entity->Inquire_Attributes(nullptr, &list, nullptr);
  return std::vector<Attribute*>(list.begin(), list.end());
}

TEST(UnsharedAttribute, FindInRegistryAndInClassGiveThePreviousLink)
{
  // The argument true makes a registry that lets one entity carry several of its attributes, which
  // b and c on the same entity need.
  AttributeRegistry* const following = FollowingAttribute::Create_Registry(true);
  TestEntity* const entity = new TestEntity();
  ProbeAttribute* const a = ProbeAttribute::Create(entity);
  FollowingAttribute* const b = FollowingAttribute::Create(entity, following);
  FollowingAttribute* const c = FollowingAttribute::Create(entity, following);
  Entity* previous = nullptr;
  // A null registry matches whatever comes first. When the first attribute is the hit, the
  // previous link is the entity itself.
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInRegistry(entity, nullptr, &previous), a);
  EXPECT_EQ(previous, entity);
  // Starting from an attribute searches behind it, so a is not returned again and becomes the
  // previous link of b.
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInRegistry(a, nullptr, &previous), b);
  EXPECT_EQ(previous, a);
  // The probe a does not belong to this registry and is skipped, yet previous is still a: it names
  // the direct neighbour in front of the hit, not the last match.
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInRegistry(entity, following, &previous), b);
  EXPECT_EQ(previous, a);
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInRegistry(b, following, &previous), c);
  EXPECT_EQ(previous, b);
  // Nothing follows c, so the search ends in null. A null previous argument is accepted when the
  // caller does not need the link.
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInRegistry(c, following, nullptr), nullptr);
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInClassID(
              entity, FollowingAttribute::Static_ClassID(), &previous),
            b);
  EXPECT_EQ(previous, a);
  // The ID of the base class matches derived attributes too, so the probe a is found ahead of b.
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInClassID(
              entity, UnsharedAttribute::Static_ClassID(), nullptr),
            a);
  // A null starting point is allowed and finds nothing.
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInClassID(
              nullptr, UnsharedAttribute::Static_ClassID(), nullptr),
            nullptr);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_EQ(following->Delete(), Error::No_errors);
}

TEST(UnsharedAttribute, TransferOntoItsOwnEntityMovesItToTheEndOfTheChain)
{
  TestEntity* const entity = new TestEntity();
  TestEntity* const other = new TestEntity();
  ProbeAttribute* const a = ProbeAttribute::Create(entity);
  ProbeAttribute* const b = ProbeAttribute::Create(entity);
  ProbeAttribute* const c = ProbeAttribute::Create(entity);
  // A transfer takes the attribute off its chain and appends it, even when source and target are
  // the same entity: a b c becomes b c a.
  EXPECT_EQ(a->Transfer_Entity(entity), Error::No_errors);
  EXPECT_EQ(Chain(entity), (std::vector<Attribute*>{b, c, a}));
  EXPECT_EQ(a->Inquire_FirstEntity(), entity);
  // By now c stands in the middle of b c a, so this also checks that b and a are joined up again
  // after it leaves.
  EXPECT_EQ(c->Transfer_Entity(other), Error::No_errors);
  EXPECT_EQ(Chain(entity), (std::vector<Attribute*>{b, a}));
  EXPECT_EQ(Chain(other), std::vector<Attribute*>{c});
  EXPECT_EQ(c->Inquire_FirstEntity(), other);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_EQ(other->Delete(), Error::No_errors);
}

TEST(UnsharedAttribute, SwapTradesCarriersAndKeepsTheOtherAttributes)
{
  TestEntity* const e1 = new TestEntity();
  TestEntity* const e2 = new TestEntity();
  ProbeAttribute* const x = ProbeAttribute::Create(e1);
  ProbeAttribute* const stay1 = ProbeAttribute::Create(e1);
  ProbeAttribute* const y = ProbeAttribute::Create(e2);
  // The swapped attribute does not inherit the place of its partner. x was in front of stay1, but
  // y arrives behind stay1, at the end.
  EXPECT_EQ(x->Swap_Entities(y), Error::No_errors);
  EXPECT_EQ(Chain(e1), (std::vector<Attribute*>{stay1, y}));
  EXPECT_EQ(Chain(e2), std::vector<Attribute*>{x});
  EXPECT_EQ(x->Inquire_FirstEntity(), e2);
  EXPECT_EQ(y->Inquire_FirstEntity(), e1);
  EXPECT_EQ(e1->Delete(), Error::No_errors);
  EXPECT_EQ(e2->Delete(), Error::No_errors);
}

TEST(UnsharedAttribute, DefaultReactionsToSplitMergeAndReplace)
{
  TestEntity* const survivor = new TestEntity();
  TestEntity* const dying = new TestEntity();
  bool dyingGone = false;
  ProbeAttribute* const kept = ProbeAttribute::Create(survivor);
  int changes = 0;
  // The callback writes to a local of the test, as does the destroyed flag below, so both entities
  // have to be deleted before the test returns.
  kept->onChange = [&](ChangeEvent const*) { changes++; };
  ProbeAttribute::Create(dying)->destroyed = &dyingGone;
  // The split reaches the attribute on survivor as a change and leaves the one on dying where it
  // is.
  EXPECT_EQ(SplitEvent(survivor, dying).Broadcast(), Error::No_errors);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Chain(dying).size(), 1u);
  // By default a replace moves nothing. The change count is not read until after the merge, so the
  // test fixes that replace and merge together add one change, not which of them does.
  EXPECT_EQ(ReplaceEvent(survivor, dying).Broadcast(), Error::No_errors);
  EXPECT_EQ(Chain(survivor), std::vector<Attribute*>{kept});
  // The default merge drops the attribute of the dying entity instead of moving it, while the
  // survivor keeps its own.
  EXPECT_EQ(MergeEvent(survivor, dying).Broadcast(), Error::No_errors);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(dyingGone);
  EXPECT_TRUE(Chain(dying).empty());
  EXPECT_EQ(Chain(survivor), std::vector<Attribute*>{kept});
  EXPECT_EQ(survivor->Delete(), Error::No_errors);
  // The merge event emptied the chain of dying but did not delete the entity, which is still owned
  // here.
  EXPECT_EQ(dying->Delete(), Error::No_errors);
}

TEST(UnsharedAttribute, MergeAndReplaceReactionsRejectAnAttributeTiedToNeitherEntity)
{
  TestEntity* const a = new TestEntity();
  TestEntity* const b = new TestEntity();
  TestEntity* const elsewhere = new TestEntity();
  AttributeRegistry* const following = FollowingAttribute::Create_Registry(false);
  ProbeAttribute* const probe = ProbeAttribute::Create(elsewhere);
  FollowingAttribute* const follower = FollowingAttribute::Create(elsewhere, following);
  // These events are never broadcast. They name a and b, while both attributes sit on elsewhere,
  // and they are handed straight to the reactions to reach the rejection.
  MergeEvent const merge(a, b);
  ReplaceEvent const replace(a, b);
  // The text is copied into a std::string, so it does not depend on the temporary returned by
  // ToCharString once the statement ends.
  std::string const mergeLine = merge.ToCharString().ConstData();
  std::string const replaceLine = replace.ToCharString().ConstData();
  struct Case
  {
    std::function<Error()> handle;
    std::string expected;
  };
  Case const cases[] = {
    {[&]() { return probe->Test_DefaultMerge(&merge); },
     "INTERNAL ERROR:  UnsharedAttribute::Handle_MergeEvent:  Attribute " + Address(probe) +
       " (Probe Attribute) not tied to Event!\n" + mergeLine},
    {[&]() { return follower->Test_Merge(&merge); },
     "INTERNAL ERROR:  UnsharedAttribute::Handle_MergeEvent_Transfer:  Attribute " +
       Address(follower) + " (Following Attribute) not tied to Event!\n" + mergeLine},
    {[&]() { return follower->Test_Replace(&replace); },
     "INTERNAL ERROR:  UnsharedAttribute::Handle_ReplaceEvent:  Attribute " + Address(follower) +
       " (Following Attribute) not tied to Event!\n" + replaceLine},
  };
  for (Case const& c : cases)
  {
    // A new recorder for each case keeps the messages apart, so exactly one error is expected in
    // the log.
    RecordingErrorHandler log;
    EXPECT_EQ(c.handle(), Error::Invalid_event);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.expected});
    // A rejected event must leave the chain as it was, in members and in order.
    EXPECT_EQ(Chain(elsewhere), (std::vector<Attribute*>{probe, follower}));
  }
  EXPECT_EQ(a->Delete(), Error::No_errors);
  EXPECT_EQ(b->Delete(), Error::No_errors);
  EXPECT_EQ(elsewhere->Delete(), Error::No_errors);
  EXPECT_EQ(following->Delete(), Error::No_errors);
}

TEST(UnsharedAttribute, OnePerEntityAndMultipleRegistriesFollowMergesAndReplacements)
{
  struct Case
  {
    char const* name;
    bool multiple;
    bool onFirst;  // the surviving (old) entity carries one
    bool onSecond; // the dying (new) entity carries one
    // After a merge: attributes on the survivor, whether the dying entity's one survived.
    int mergedOnSurvivor;
    bool dyingOneKept;
  };
  // With one attribute allowed per entity, the survivor's own wins and the other goes; if the
  // survivor has none, the dying entity's attribute moves over. With several allowed, both end up
  // on the survivor, giving 2.
  Case const cases[] = {
    {"one per entity, both carry one", false, true, true, 1, false},
    {"one per entity, only the dying one", false, false, true, 1, true},
    {"multiple, both carry one", true, true, true, 2, true},
  };
  for (Case const& c : cases)
  {
    AttributeRegistry* const registry = FollowingAttribute::Create_Registry(c.multiple);
    TestEntity* const survivor = new TestEntity();
    TestEntity* const dying = new TestEntity();
    FollowingAttribute* const first =
      c.onFirst ? FollowingAttribute::Create(survivor, registry) : nullptr;
    FollowingAttribute* const second = FollowingAttribute::Create(dying, registry);
    EXPECT_EQ(MergeEvent(survivor, dying).Broadcast(), Error::No_errors) << c.name;
    EXPECT_EQ(static_cast<int>(Chain(survivor).size()), c.mergedOnSurvivor) << c.name;
    EXPECT_TRUE(Chain(dying).empty()) << c.name;
    // In the first case second is no longer on either chain, so the survivor is asked whether it
    // carries that pointer, and no method is called on second.
    EXPECT_EQ(Event::Entity_Inquire_ReferencesAttributePtr(survivor, second), c.dyingOneKept)
      << c.name;
    // Attributes that arrive through a merge go behind those the survivor already had, so its own
    // one stays in front.
    if (first)
    {
      EXPECT_EQ(Chain(survivor).front(), first) << c.name;
    }
    EXPECT_EQ(survivor->Delete(), Error::No_errors);
    EXPECT_EQ(dying->Delete(), Error::No_errors);
    EXPECT_EQ(registry->Delete(), Error::No_errors);
  }
}

TEST(UnsharedAttribute, ReplaceSwapTradesOnePerEntityAttributesAndMovesALoneOne)
{
  AttributeRegistry* const single = FollowingAttribute::Create_Registry(false);
  TestEntity* const oldEntity = new TestEntity();
  TestEntity* const newEntity = new TestEntity();
  FollowingAttribute* const x = FollowingAttribute::Create(oldEntity, single);
  FollowingAttribute* const y = FollowingAttribute::Create(newEntity, single);
  // Both sides are occupied and the registry allows one each, so the attributes trade places.
  EXPECT_EQ(ReplaceEvent(oldEntity, newEntity).Broadcast(), Error::No_errors);
  EXPECT_EQ(Chain(oldEntity), std::vector<Attribute*>{y});
  EXPECT_EQ(Chain(newEntity), std::vector<Attribute*>{x});

  // Only the old entity carries one: it moves to the new entity.
  TestEntity* const bare = new TestEntity();
  // The chain of newEntity holds x after the trade above, and bare has nothing to give back, so
  // this is a plain move.
  EXPECT_EQ(ReplaceEvent(newEntity, bare).Broadcast(), Error::No_errors);
  EXPECT_TRUE(Chain(newEntity).empty());
  EXPECT_EQ(Chain(bare), std::vector<Attribute*>{x});
  // Only the new entity carries one: it moves to the old entity.
  EXPECT_EQ(ReplaceEvent(newEntity, bare).Broadcast(), Error::No_errors);
  EXPECT_EQ(Chain(newEntity), std::vector<Attribute*>{x});

  // Several per entity: each moves to the other side.
  AttributeRegistry* const multiple = FollowingAttribute::Create_Registry(true);
  FollowingAttribute* const m1 = FollowingAttribute::Create(oldEntity, multiple);
  FollowingAttribute* const m2 = FollowingAttribute::Create(newEntity, multiple);
  // Before this event oldEntity carries y, m1 and newEntity carries x, m2. All four change sides:
  // the single pair trades, and the attributes of the multiple registry each move across.
  EXPECT_EQ(ReplaceEvent(oldEntity, newEntity).Broadcast(), Error::No_errors);
  EXPECT_EQ(Chain(oldEntity), (std::vector<Attribute*>{x, m2}));
  EXPECT_EQ(Chain(newEntity), (std::vector<Attribute*>{m1, y}));
  // The carriers are listed ahead of the two registries, so the attributes' entities are deleted
  // before the registries they were created with. The casts give the list one element type.
  for (Entity* e :
       {static_cast<Entity*>(oldEntity), static_cast<Entity*>(newEntity),
        static_cast<Entity*>(bare), static_cast<Entity*>(single), static_cast<Entity*>(multiple)})
    EXPECT_EQ(e->Delete(), Error::No_errors);
}

// A few carriers (digits) and their attributes (letters) driven by a script of steps, one
// token each:
//   a@1  a probe named a made on carrier 1      a&1  a following attribute (it follows
//   -a   a destroyed through Destroy                 its carrier through merges)
//   ~a   a deleted (its destructors unlink it)  a>1  a transferred to 1
//   a/1  a detached from 1                      a!1  a's detach from 1 refused
//   a+1  a (detached) attached to 1             a=b  a and b swap carriers
//   1<2  2 merged into 1                        2:1  1 copied as 2: each probe on 1
//                                                    makes a probe on the copy named as
//                                                    itself in capitals
// After every step the back links of every chain must agree with a walk forwards.
class ChainScript
{
public:
  // The registry allows several attributes per entity, so a script can put any number of following
  // attributes on one carrier.
  ChainScript() : following_(FollowingAttribute::Create_Registry(true)) {}
  // Probe callbacks capture this, so a copied script would share probes that still report to the
  // first object.
  ChainScript(ChainScript const&) = delete;
  ChainScript& operator=(ChainScript const&) = delete;
  ~ChainScript()
  {
    // Attributes on no carrier are not reached by deleting the carriers, so they need a Destroy of
    // their own. They are gathered first because destroying a probe runs onDestroy, which erases
    // from attributes_ and would upset this loop.
    for (auto const& [name, attribute] : attributes_)
      if (!attribute->Inquire_FirstOwner())
        detached_.push_back(attribute);
    for (UnsharedAttribute* attribute : detached_)
      UnsharedAttribute::Destroy(attribute);
    // Probes on these carriers still call back into attributes_ as they go, which works because
    // members outlive the destructor body. The registry is deleted last, after the attributes made
    // with it.
    for (auto const& [digit, carrier] : carriers_)
      EXPECT_EQ(carrier->Delete(), Error::No_errors);
    EXPECT_EQ(following_->Delete(), Error::No_errors);
  }

  // Carries out one token. The ASSERT checks leave only this function when they fail; the trace
  // adds the token to the failure message.
  void Run(std::string const& step)
  {
    SCOPED_TRACE(step);
    ASSERT_GE(step.size(), 2u);
    if (step[0] == '-' || step[0] == '~')
    {
      UnsharedAttribute* const attribute = Named(step[1]);
      // The pointer is fetched before the name is dropped. A following attribute has no callback
      // to remove its entry, so this erase keeps a dangling pointer out of the map; for a probe,
      // the later erase in onDestroy finds nothing and does no harm.
      attributes_.erase(step[1]);
      if (step[0] == '-')
        UnsharedAttribute::Destroy(attribute);
      else
        EXPECT_EQ(attribute->Delete(), Error::No_errors);
      return;
    }
    // The remaining tokens have the form left, operator, right, as in a@1 or 1<2.
    ASSERT_EQ(step.size(), 3u);
    char const left = step[0];
    char const right = step[2];
    switch (step[1])
    {
    case '@': Make_Probe(left, Carrier(right)); break;
    case '&': attributes_[left] = FollowingAttribute::Create(Carrier(right), following_); break;
    case '>': EXPECT_EQ(Named(left)->Transfer_Entity(Carrier(right)), Error::No_errors); break;
    case '/': EXPECT_EQ(Named(left)->Detach_Entity(Carrier(right)), Error::No_errors); break;
    case '+': EXPECT_EQ(Named(left)->Attach_Entity(Carrier(right)), Error::No_errors); break;
    case '=': EXPECT_EQ(Named(left)->Swap_Entities(Named(right)), Error::No_errors); break;
    case '!':
    {
      // The recorder lives just for this block, so it sees the message of this one refused detach.
      // Naming an unused digit, as in a!2, also creates that carrier.
      RecordingErrorHandler log;
      EXPECT_EQ(Named(left)->Detach_Entity(Carrier(right)), Error::Invalid_entity);
      EXPECT_EQ(log.Texts("error"),
                std::vector<std::string>{"INTERNAL ERROR:  UnsharedAttribute::Detach_Entity:  "
                                         "Attribute not attached to entity!\n"});
      break;
    }
    case '<':
      // The left carrier survives. Probes on the right one are destroyed by the merge, and their
      // onDestroy callbacks take their names out of the map.
      EXPECT_EQ(MergeEvent(Carrier(left), Carrier(right)).Broadcast(), Error::No_errors);
      break;
    case ':':
    {
      // Reusing a digit would overwrite the carrier pointer and lose that entity. The check uses
      // count because Carrier would create the missing entry.
      ASSERT_EQ(carriers_.count(left), 0u);
      // The onCopy callbacks add the capital-letter probes during this call, before the copy has
      // its digit. They take the new entity from the event, so they do not need the entry in
      // carriers_.
      Entity* const copy = Carrier(right)->Copy(false);
      ASSERT_NE(copy, nullptr);
      carriers_[left] = copy;
      break;
    }
    default: FAIL() << "unknown step";
    }
  }

  // The chains in carrier order, as "1:ab 2:" (a '?' for an attribute the script did not
  // name).
  std::string Chains() const
  {
    // The map is sorted by digit, which makes the text independent of the order in which carriers
    // were created. An empty carrier still appears, as in "1:abc 2:".
    std::string text;
    for (auto const& [digit, carrier] : carriers_)
    {
      text += text.empty() ? "" : " ";
      text += std::string(1, digit) + ":";
      for (UnsharedAttribute* const element : Walk(carrier))
        text += NameOf(element);
    }
    return text;
  }

  // Walks each chain forwards and checks that every element names its carrier and the
  // element in front as its back link (the first element: the last one), and that an
  // attribute on no chain has neither.
  ::testing::AssertionResult LinksAgree() const
  {
    for (auto const& [digit, carrier] : carriers_)
    {
      std::vector<UnsharedAttribute*> const chain = Walk(carrier);
      for (std::size_t i = 0; i < chain.size(); i++)
      {
        // For the chain b c a, the expected back links are a for b, b for c and c for a. An
        // attribute alone on its carrier has itself as back link, since index 0 is also the last
        // one.
        UnsharedAttribute* const expected = chain[i == 0 ? chain.size() - 1 : i - 1];
        if (chain[i]->Inquire_FirstOwner() != carrier)
          return ::testing::AssertionFailure() << NameOf(chain[i]) << " on " << digit
                                               << " names another carrier";
        if (chain[i]->Inquire_PreviousInChain() != expected)
          return ::testing::AssertionFailure() << "the back link of " << NameOf(chain[i])
                                               << " on " << digit << " is not "
                                               << NameOf(expected);
      }
    }
    // A detached attribute must have lost its back link too; a leftover one would point into a
    // chain it has left.
    for (auto const& [name, attribute] : attributes_)
      if (!attribute->Inquire_FirstOwner() && attribute->Inquire_PreviousInChain())
        return ::testing::AssertionFailure() << name << " is on no chain but has a back link";
    return ::testing::AssertionSuccess();
  }

private:
  // Follows the forward links alone: the first search starts at the carrier and each later one at
  // the element just found, so the back links can be checked against an independent order.
  static std::vector<UnsharedAttribute*> Walk(Entity const* carrier)
  {
    std::vector<UnsharedAttribute*> chain;
    for (UnsharedAttribute* element =
           UnsharedAttribute::Entity_Find_UnsharedInRegistry(carrier, nullptr, nullptr);
         element;
         element = UnsharedAttribute::Entity_Find_UnsharedInRegistry(element, nullptr, nullptr))
      chain.push_back(element);
    return chain;
  }

  // Compares pointers only, so an attribute that never got a name can be passed in and yields '?'.
  char NameOf(UnsharedAttribute const* attribute) const
  {
    for (auto const& [name, named] : attributes_)
      if (named == attribute)
        return name;
    return '?';
  }

  Entity* Carrier(char digit)
  {
    // The reference to the map slot lets a first mention store the new entity in place. A carrier
    // therefore exists from the first token that names it, even one that expects a refusal.
    Entity*& carrier = carriers_[digit];
    if (!carrier)
      carrier = new TestEntity();
    return carrier;
  }

  UnsharedAttribute* Named(char name) const
  {
    // An unknown name is reported as a test failure and gives null, without adding an entry to the
    // map.
    auto const found = attributes_.find(name);
    EXPECT_NE(found, attributes_.end()) << "no attribute " << name;
    return found == attributes_.end() ? nullptr : found->second;
  }

  void Make_Probe(char name, Entity* carrier)
  {
    ProbeAttribute* const probe = ProbeAttribute::Create(carrier);
    attributes_[name] = probe;
    // Probes can vanish without a script step naming them, for instance in a merge, and this keeps
    // attributes_ free of such pointers. Both callbacks hold this, so the destructor has to
    // dispose of the probes while the script still exists.
    probe->onDestroy = [this, name]() { attributes_.erase(name); };
    probe->onCopy = [this, name](CopyEvent const* event) {
      // The probe on the copy is made by this same method, so it gets callbacks of its own under
      // the capital letter: copying a carrier with a yields A.
      Make_Probe(static_cast<char>(std::toupper(name)), event->Inquire_NewEntity());
    };
  }

  AttributeRegistry* const following_;
  std::map<char, Entity*> carriers_;
  // Holds attributes on carriers as well as detached ones; the carrier of each is asked from the
  // attribute, not stored here.
  std::map<char, UnsharedAttribute*> attributes_;
  // Stays empty until the destructor fills it.
  std::vector<UnsharedAttribute*> detached_;
};

// Splits a script at its spaces.
std::vector<std::string> Steps(std::string const& script)
{
  std::vector<std::string> steps;
  std::istringstream in(script);
  // Extraction skips runs of whitespace, so extra spaces produce no empty steps.
  for (std::string step; in >> step;)
    steps.push_back(step);
  return steps;
}

TEST(UnsharedAttribute, ChainKeepsItsOrderAndItsBackLinksThroughEveryEdit)
{
  struct Case
  {
    char const* name;
    char const* script;
    char const* chains; // after the script
  };
  // In the swap case the chains start as 1:ab 2:cd 3:e; a=d gives 1:bd 2:ca, then b=e gives 1:de
  // 3:b. Many scripts add an attribute after the edit, because appending relies on the end of the
  // chain being right. In the copy case, b has no counterpart on carrier 2, where it would show up
  // as '?'.
  Case const cases[] = {
    {"the only attribute destroyed", "a@1 -a b@1", "1:b"},
    {"the first of three destroyed", "a@1 b@1 c@1 -a d@1", "1:bcd"},
    {"the middle one destroyed", "a@1 b@1 c@1 -b d@1", "1:acd"},
    {"the last one destroyed", "a@1 b@1 c@1 -c d@1", "1:abd"},
    {"deleted through their destructors", "a@1 b@1 c@1 d@1 ~b ~d ~a e@1 ~e", "1:c"},
    {"detached, refused, attached again", "a@1 b@1 c@1 a!2 a/1 a+1 c!2 c/1 c!1 c+2 c!1 a!2",
     "1:ba 2:c"},
    {"the last one detached, then a new one", "a@1 b@1 b/1 c@1 b+1", "1:acb"},
    {"transfers between carriers and onto the own carrier",
     "a@1 b@2 c@1 d@2 a>2 d>1 c>1 b>3", "1:dc 2:a 3:b"},
    {"swaps of first, last and only attributes", "a@1 b@1 c@2 d@2 e@3 a=d b=e", "1:de 2:ca 3:b"},
    {"a merge moves the followers behind the survivor's own",
     "a&1 b@1 c@2 d&2 e@2 f&2 1<2 g@2 h@1", "1:abdfh 2:g"},
    {"a merge into a carrier without attributes", "a&2 b&2 1<2 c@1", "1:abc 2:"},
    {"a copy's chain grows and shrinks", "a@1 b&1 2:1 c@2 -A d@2 ~c", "1:ab 2:d"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Each case starts with no carriers, and the destructor adds its own checks that everything
    // can be deleted after the edits.
    ChainScript chains;
    for (std::string const& step : Steps(c.script))
    {
      chains.Run(step);
      // Links are checked after each step, so a broken back link is reported at the edit that
      // caused it, even if later steps would hide it.
      EXPECT_TRUE(chains.LinksAgree()) << "after " << step;
    }
    EXPECT_EQ(chains.Chains(), c.chains);
  }
}

// Random scripts (fixed seed) on three carriers against a list model of each chain: a made
// or attached attribute goes to the end, a destroyed or detached one leaves its place.
TEST(UnsharedAttribute, RandomScriptsKeepTheChainsOfAListModel)
{
  // The engine's number sequence is fixed by the standard, but the mapping done by
  // uniform_int_distribution is not, so the script repeats with one standard library and may
  // differ with another.
  std::mt19937 random(166);
  ChainScript chains;
  std::map<char, std::vector<char>> model = {{'1', {}}, {'2', {}}, {'3', {}}};
  std::string freeNames = "abcdefghijklmnopqrstuvwxyz";
  // Returns 0 to n - 1, so n must be at least 1; callers rule out empty strings first.
  auto const pick = [&random](int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  };
  auto const carrierOf = [&model](char name) {
    for (auto& [digit, chain] : model)
      if (std::find(chain.begin(), chain.end(), name) != chain.end())
        return digit;
    return '?';
  };
  auto const take = [&model](char digit, char name) {
    std::vector<char>& chain = model[digit];
    // The name must be on this chain: erasing at end() is undefined, so callers look the digit up
    // with carrierOf first.
    chain.erase(std::find(chain.begin(), chain.end(), name));
  };
  // Builds the same format as Chains, empty carriers included, so the two strings can be compared
  // directly.
  auto const expected = [&model]() {
    std::string text;
    for (auto const& [digit, chain] : model)
      text += (text.empty() ? "" : " ") + std::string(1, digit) + ":" +
              std::string(chain.begin(), chain.end());
    return text;
  };
  // The carriers are made by the first steps that name them.
  for (char digit : {'1', '2', '3'})
  {
    // Creating and destroying a probe leaves an empty carrier behind, so both sides start as "1:
    // 2: 3:". The name a is free again afterwards, in line with freeNames.
    chains.Run(std::string("a@") + digit);
    chains.Run("-a");
  }
  for (int round = 0; round < 600; round++)
  {
    std::string used;
    for (auto const& [digit, chain] : model)
      used += std::string(chain.begin(), chain.end());
    char const digit = static_cast<char>('1' + pick(3));
    // With nothing on the chains the round must create an attribute; with all 26 names taken it
    // must not, so the draw stops at 3. Otherwise 4 and 5 both create, twice the chance of any
    // other kind.
    int const kind = used.empty() ? 4 : pick(freeNames.empty() ? 4 : 6);
    std::string step;
    if (kind >= 4)
    {
      char const name = freeNames[pick(static_cast<int>(freeNames.size()))];
      // The count of 1 matters: without it, erase would remove the rest of the string too.
      freeNames.erase(freeNames.find(name), 1);
      model[digit].push_back(name);
      step = std::string(1, name) + "@" + digit;
    }
    else
    {
      char const name = used[pick(static_cast<int>(used.size()))];
      char const from = carrierOf(name);
      // The name leaves the model here for all four kinds; each branch below then frees it or
      // appends it to a chain. The string used still contains it, which is why the swap can draw
      // the same name twice.
      take(from, name);
      if (kind == 0)
      {
        freeNames += name;
        step = std::string(pick(2) ? "-" : "~") + name;
      }
      else if (kind == 1)
      {
        // The drawn digit may be the carrier it came from; the model then moves the name to the
        // end, as a transfer onto the own carrier does.
        model[digit].push_back(name);
        step = std::string(1, name) + ">" + digit;
      }
      else if (kind == 2)
      {
        // The detach runs at once and the attach becomes the step checked below, so the state
        // between the two is not compared.
        chains.Run(std::string(1, name) + "/" + from);
        model[digit].push_back(name);
        step = std::string(1, name) + "+" + digit;
      }
      else
      {
        char const other = used[pick(static_cast<int>(used.size()))];
        if (other == name)
        {
          // A swap needs two attributes, so drawing the same name twice turns into a transfer onto
          // its own carrier.
          model[from].push_back(name);
          step = std::string(1, name) + ">" + from;
        }
        else
        {
          char const theirs = carrierOf(other);
          take(theirs, other);
          // Both names are already off their chains when they are appended. If they share a
          // carrier, this order decides the result: a b c with a=b becomes c a b.
          model[theirs].push_back(name);
          model[from].push_back(other);
          step = std::string(1, name) + "=" + other;
        }
      }
    }
    chains.Run(step);
    // ASSERT ends the test at the first mismatch, since later rounds build on the same chains and
    // would only repeat the difference.
    ASSERT_TRUE(chains.LinksAgree()) << "round " << round << ", after " << step;
    ASSERT_EQ(chains.Chains(), expected()) << "round " << round << ", after " << step;
  }
}

} // namespace
