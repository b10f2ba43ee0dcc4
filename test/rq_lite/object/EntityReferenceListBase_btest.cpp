// EntityReferenceListBase: entries that follow their targets (a deleted target empties its
// entry), the owner recorded by mutual entries, removal, and the bindings dropped with the
// list.
#include <gtest/gtest.h>

#include "ObjectTestEntities.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReferenceListBase.h"
#include "rq/object/WeaklyBindingParentReference.h"

using namespace RQ;
using RQTest::TestEntity;
using RQTest::TestReferrer;

namespace
{

TEST(EntityReferenceListBase, EntriesFollowTheirTargetsAndRecordTheOwner)
{
  bool firstGone = false;
  bool secondGone = false;
  TestEntity* const first = new TestEntity(&firstGone);
  TestEntity* const second = new TestEntity(&secondGone);
  TestReferrer* const owner = new TestReferrer();
  {
    EntityReferenceListBase<WeaklyBindingParentReference<Entity>, Entity> list(owner);
    list.Append(first);
    list.Append(nullptr);
    list.Append(second);
    EXPECT_EQ(list.Size(), 3);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(list[1], nullptr);
    EXPECT_EQ(list.Inquire_Reference(2).Inquire_Observer()->Inquire_ReferencingEntity(), owner);
    // A deleted target empties its entry (and the owner hears of it).
    owner->acceptDelete = true;
    EXPECT_EQ(first->Delete(), Error::No_errors);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(owner->heard.size(), 1u);
    list.Remove(1);
    list.Remove(7);
    EntityList<Entity> expected;
    expected.Append(nullptr);
    expected.Append(second);
    EXPECT_EQ(list.Entities(), expected);
    EXPECT_EQ(list[1], second);
  }
  // The list went, and with it the last binding of the second target.
  EXPECT_TRUE(secondGone);
  EXPECT_EQ(owner->Delete(), Error::No_errors);
}

} // namespace
