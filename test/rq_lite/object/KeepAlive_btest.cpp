// KeepAlive: while one is held, dropping the last other binding of its entity leaves the
// entity alive; as it goes it lets the entity go without deleting it. A null entity is
// held as nothing. Mark_Kept makes a binding reference let its target go undeleted and
// leaves an empty reference empty.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectTestEntities.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/KeepAlive.h"

using namespace RQ;
using RQTest::TestEntity;

namespace
{

TEST(KeepAlive, KeepsTheEntityThroughDroppedBindingsAndLetsItGoUndeleted)
{
  struct Case
  {
    char const* name;
    bool kept;
  };
  Case const cases[] = {{"without a keep-alive", false}, {"under a keep-alive", true}};
  for (Case const& c : cases)
  {
    bool destroyed = false;
    TestEntity* const target = new TestEntity(&destroyed);
    {
      std::unique_ptr<KeepAlive> keep;
      if (c.kept)
        keep = std::make_unique<KeepAlive>(target);
      // A curve made on the entity and deleted again: its binding comes and goes.
      BindingEntityReference<Entity> made(target);
      made = nullptr;
      EXPECT_EQ(destroyed, !c.kept) << c.name;
      if (c.kept)
      {
        EXPECT_TRUE(target->Inquire_Bound()) << c.name;
      }
    }
    if (c.kept)
    {
      EXPECT_FALSE(destroyed) << c.name;
      EXPECT_FALSE(target->Inquire_Bound()) << c.name;
      EXPECT_EQ(target->Delete(), Error::No_errors);
      EXPECT_TRUE(destroyed);
    }
  }
}

TEST(KeepAlive, HoldsANullEntityAsNothing)
{
  KeepAlive const keep(nullptr);
  bool destroyed = false;
  TestEntity* const target = new TestEntity(&destroyed);
  BindingEntityReference<Entity> made(target);
  made = nullptr;
  EXPECT_TRUE(destroyed);
}

TEST(KeepAlive, MarkKeptMakesAReferenceLetItsTargetGoUndeleted)
{
  BindingEntityReference<Entity> empty;
  KeepAlive::Mark_Kept(empty);
  EXPECT_EQ(empty.Inquire_Observer(), nullptr);

  bool destroyed = false;
  TestEntity* const target = new TestEntity(&destroyed);
  BindingEntityReference<Entity> reference(target);
  KeepAlive::Mark_Kept(reference);
  ASSERT_NE(reference.Inquire_Observer(), nullptr);
  EXPECT_TRUE(reference.Inquire_Observer()->Inquire_NonDestructive());
  reference = nullptr;
  EXPECT_FALSE(destroyed);
  EXPECT_FALSE(target->Inquire_Bound());
  EXPECT_EQ(target->Delete(), Error::No_errors);
  EXPECT_TRUE(destroyed);
}

} // namespace
