// Class identifiers and the standard run-time typing operations: membership along the
// parent chain, casts, descriptions, identity by node, and one-time construction.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "rq/base/ClassID.h"
#include "rq/base/Object.h"

using RQ::ClassID;
using RQ::Object;

namespace ClassIDTest
{

// A small event family: ChangeEvent and DeleteEvent below Event, DatabaseEvent below
// ChangeEvent.
class Event : public Object
{
  RQ_DECLARE_CLASSID(Event)
};

class ChangeEvent : public Event
{
  RQ_DECLARE_CLASSID(ChangeEvent)
};

class DeleteEvent : public Event
{
  RQ_DECLARE_CLASSID(DeleteEvent)
};

class DatabaseEvent : public ChangeEvent
{
  RQ_DECLARE_CLASSID(DatabaseEvent)
};

// The second argument sets the parent that the run-time chain follows, so it has to name the same
// class as the C++ base; membership and casts depend on it.
RQ_DEFINE_CLASSID(Event, Object)
RQ_DEFINE_CLASSID(ChangeEvent, Event)
RQ_DEFINE_CLASSID(DeleteEvent, Event)
RQ_DEFINE_CLASSID(DatabaseEvent, ChangeEvent)

// Classes whose identifiers no other test asks for.
class LateParent : public Object
{
  RQ_DECLARE_CLASSID(LateParent)
};

class LateChild : public LateParent
{
  RQ_DECLARE_CLASSID(LateChild)
};

class RacedClass : public Object
{
  RQ_DECLARE_CLASSID(RacedClass)
};

RQ_DEFINE_CLASSID(LateParent, Object)
RQ_DEFINE_CLASSID(LateChild, LateParent)
RQ_DEFINE_CLASSID(RacedClass, Object)

struct MembershipCase
{
  // The names are keys for Instance and Identifier below.
  char const* object;
  char const* asked;
  bool expected;
};

// The objects are made on first use and last until the program ends, so the returned references
// stay valid. A name that is not recognised falls through to the DatabaseEvent object, so a
// misspelt row would silently test that one.
Object const& Instance(std::string const& name)
{
  static ChangeEvent const change;
  static DeleteEvent const erase;
  static DatabaseEvent const database;
  if (name == "ChangeEvent")
    return change;
  if (name == "DeleteEvent")
    return erase;
  return database;
}

// An unrecognised name gives an undefined identifier; the row that asks for "empty" relies on
// this.
ClassID Identifier(std::string const& name)
{
  if (name == "Object")
    return Object::Static_ClassID();
  if (name == "Event")
    return Event::Static_ClassID();
  if (name == "ChangeEvent")
    return ChangeEvent::Static_ClassID();
  if (name == "DeleteEvent")
    return DeleteEvent::Static_ClassID();
  if (name == "DatabaseEvent")
    return DatabaseEvent::Static_ClassID();
  return ClassID();
}

} // namespace ClassIDTest

using namespace ClassIDTest;

TEST(ClassID, MembershipFollowsTheParentChainOnly)
{
  // Membership goes upwards only: a DatabaseEvent is also a ChangeEvent, but not the reverse, and
  // the siblings ChangeEvent and DeleteEvent are not members of each other.
  MembershipCase const cases[] = {
      {"ChangeEvent", "ChangeEvent", true},  {"ChangeEvent", "Event", true},
      {"ChangeEvent", "Object", true},       {"ChangeEvent", "DeleteEvent", false},
      {"ChangeEvent", "DatabaseEvent", false}, {"ChangeEvent", "empty", false},
      {"DatabaseEvent", "ChangeEvent", true}, {"DatabaseEvent", "Event", true},
      {"DatabaseEvent", "Object", true},     {"DatabaseEvent", "DeleteEvent", false},
      {"DeleteEvent", "ChangeEvent", false}, {"DeleteEvent", "Event", true},
  };
  for (MembershipCase const& c : cases)
  {
    // The trace names the row, since a failure in the loop would otherwise not show which pair was
    // compared.
    SCOPED_TRACE(std::string(c.object) + " in " + c.asked);
    Object const& object = Instance(c.object);
    ClassID const asked = Identifier(c.asked);
    EXPECT_EQ(object.Is_InClassID(asked), c.expected);
    // The identifier's own walk gives the same answer as the object's operation.
    EXPECT_EQ(object.Inquire_ClassID().Is_InClassID(asked), c.expected);
  }
}

TEST(ClassID, EmptyIdentifiersBelongNowhere)
{
  ClassID const empty;
  EXPECT_TRUE(empty.Inquire_Undefined());
  EXPECT_FALSE(Object::Static_ClassID().Inquire_Undefined());
  EXPECT_FALSE(empty.Is_InClassID(Object::Static_ClassID()));
  EXPECT_FALSE(Object::Static_ClassID().Is_InClassID(empty));
  // Even the same empty identifier is not a member of itself, so membership is not simply a test
  // for equality.
  EXPECT_FALSE(empty.Is_InClassID(empty));
  EXPECT_STREQ(empty.Inquire_Description(), "Undefined");
  // Asking an empty identifier for its parent is allowed and gives another empty one.
  EXPECT_TRUE(empty.Inquire_ParentClassID().Inquire_Undefined());
}

TEST(ClassID, DescriptionsAndParents)
{
  EXPECT_STREQ(Object::Static_ClassID().Inquire_Description(), "Object");
  EXPECT_STREQ(ChangeEvent::Static_ClassID().Inquire_Description(), "ChangeEvent");
  // The object is reached through a reference to Object, yet the identifier is that of its real
  // class.
  EXPECT_STREQ(Instance("DatabaseEvent").Inquire_ClassID().Inquire_Description(), "DatabaseEvent");
  // Object is the root: its undefined parent is where a walk up the chain ends.
  EXPECT_TRUE(Object::Static_ClassID().Inquire_ParentClassID().Inquire_Undefined());
  EXPECT_EQ(ChangeEvent::Static_ClassID().Inquire_ParentClassID(), Event::Static_ClassID());
  EXPECT_EQ(Event::Static_ClassID().Inquire_ParentClassID(), Object::Static_ClassID());
}

TEST(ClassID, IdentityIsTheNodeNotTheName)
{
  // Copies denote the same class; the same name twice makes two classes.
  ClassID const copy = ChangeEvent::Static_ClassID();
  EXPECT_EQ(copy, ChangeEvent::Static_ClassID());
  // Repeated calls return a reference to one and the same identifier, not just equal ones.
  EXPECT_EQ(&ChangeEvent::Static_ClassID(), &ChangeEvent::Static_ClassID());
  EXPECT_EQ(ClassID::Key_Hash(copy), ClassID::Key_Hash(ChangeEvent::Static_ClassID()));
  // The hash follows the node, so in this test different classes are expected to give different
  // values.
  EXPECT_NE(ClassID::Key_Hash(ChangeEvent::Static_ClassID()), ClassID::Key_Hash(DeleteEvent::Static_ClassID()));

  // Two separate constructions make two nodes even though the description is the same text.
  static ClassID const first("Twin");
  static ClassID const second("Twin");
  EXPECT_NE(first, second);
  EXPECT_FALSE(first.Is_InClassID(second));
  // The parent is given as an identifier, not by name, so child belongs to first alone. The order
  // matters too: first must be constructed before it is passed here.
  static ClassID const child("TwinChild", first);
  EXPECT_TRUE(child.Is_InClassID(first));
  EXPECT_FALSE(child.Is_InClassID(second));
}

TEST(ClassID, ParentIsMadeBeforeItsChild)
{
  // LateParent's identifier has not been asked for: the child's first call makes it.
  ClassID const child = LateChild::Static_ClassID();
  // This is the first direct request for the parent, and it must return the node already linked to
  // the child, not make another one. An earlier request elsewhere in the process would leave the
  // test nothing to prove.
  EXPECT_EQ(child.Inquire_ParentClassID(), LateParent::Static_ClassID());
  EXPECT_EQ(LateParent::Static_ClassID().Inquire_ParentClassID(), Object::Static_ClassID());
}

TEST(ClassID, ConcurrentFirstCallsMakeOneIdentifier)
{
  // The vector gets its full size before any thread starts, so each thread writes to its own
  // element and no lock is needed.
  std::vector<unsigned long> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); i++)
    threads.emplace_back([&seen, i] { seen[i] = ClassID::Key_Hash(RacedClass::Static_ClassID()); });
  for (std::thread& t : threads)
    t.join();
  // A set keeps one copy of equal values, so size 1 means that all eight threads saw the same hash
  // and hence the same node.
  EXPECT_EQ(std::set<unsigned long>(seen.begin(), seen.end()).size(), 1u);
  EXPECT_EQ(seen[0], ClassID::Key_Hash(RacedClass::Static_ClassID()));
}

TEST(ClassID, DowncastChecksTheClass)
{
  ChangeEvent change;
  DatabaseEvent database;
  Object* changeObject = &change;
  Object const* databaseObject = &database;

  // The casts on the null pointers choose between the const and non-const forms of Downcast; both
  // pass null through as null.
  EXPECT_EQ(ChangeEvent::Downcast(static_cast<Object*>(nullptr)), nullptr);
  EXPECT_EQ(Object::Downcast(static_cast<Object const*>(nullptr)), nullptr);
  EXPECT_EQ(DeleteEvent::Downcast(changeObject), nullptr);
  // A cast to a class below the object's own gives null, just as one to a sibling does. The
  // object's own class and the classes above it succeed.
  EXPECT_EQ(DatabaseEvent::Downcast(changeObject), nullptr);
  EXPECT_EQ(ChangeEvent::Downcast(changeObject), &change);
  EXPECT_EQ(Event::Downcast(changeObject), &change);
  EXPECT_EQ(Object::Downcast(changeObject), changeObject);
  // From a pointer to const, the check still goes by the real class: a DatabaseEvent is accepted
  // as a ChangeEvent.
  EXPECT_EQ(ChangeEvent::Downcast(databaseObject), &database);
  EXPECT_EQ(DeleteEvent::Downcast(databaseObject), nullptr);
}
