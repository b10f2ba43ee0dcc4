// Models on real kernel objects: ownership (deleted once, given up, moved, copied) seen
// through the kernel's ended objects, the bodies and counts a model hands out, saving and
// loading, and the class checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Meshing/Kelvane/KVModel.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "KVWrapTestTools.h"
#include "platform/kelvane/KVTestContext.h"
#include "src/tools/ScratchFolder.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;

namespace
{

class KVModelTest : public kvtest::ContextTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ContextTest::SetUp());
    wrapped = std::make_unique<KVContext>(context);
  }
  void TearDown() override
  {
    wrapped.reset();
    ContextTest::TearDown();
  }
  const KVContext& ctx() const { return *wrapped; }
  KVBody<3> box(double dx, double dy, double dz) const
  {
    return ctx().makeSolidBody(KV_BOX, {0, 0, 0, dx, dy, dz});
  }
  // True while the kernel object has not ended.
  static bool alive(kvo object)
  {
    int oclass = 0, mtype = 0;
    kvo top = nullptr, prev = nullptr, next = nullptr;
    const int status = KV_getInfo(object, &oclass, &mtype, &top, &prev, &next);
    EXPECT_TRUE(status >= 0 || status == KV_EMPTYOBJ) << status;
    return status >= 0 && oclass != KV_EMPTY;
  }
  kvo newModel(const std::vector<KVBody<3>>& bodies)
  {
    KVModel<3> model(bodies);
    model.setAutoDelete(false);
    return model.obj();
  }

  std::unique_ptr<KVContext> wrapped;
};

TEST_F(KVModelTest, ModelOfBodiesListsThemAndEndsOnce)
{
  const std::vector<KVBody<3>> bodies = {box(1, 2, 3), box(4, 1, 1)};
  kvo handle = nullptr;
  {
    const KVModel<3> model(bodies);
    handle = model.obj();
    const std::vector<KVBody<3>> back = model.getBodies();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].obj(), bodies[0].obj());
    EXPECT_EQ(back[1].obj(), bodies[1].obj());
    EXPECT_EQ(model.nFaces(), 12);
    EXPECT_NEAR(model.getSize(), 4, 1e-9);
    EXPECT_EQ(model.getChildren().size(), 2u * (8 + 12 + 6));
    EXPECT_EQ(model.getChildren()[0], bodies[0].getNodes()[0].obj());
    EXPECT_EQ(model.getChildren()[8 + 12], bodies[0].getFaces()[0].obj());
  }
  // The model ended; the bodies the caller holds did not.
  EXPECT_FALSE(alive(handle));
  EXPECT_TRUE(alive(bodies[0].obj()));
  EXPECT_TRUE(alive(bodies[1].obj()));
  EXPECT_EQ(bodies[1].nFaces(), 6);

  KVBody<3> one = box(1, 2, 3);
  const KVModel<3> single(one);
  EXPECT_NEAR(single.getSize(), 3, 1e-9);
  EXPECT_EQ(single.getBodies()[0].obj(), one.obj());
}

// Wrapping an existing model takes it over unless ownership is given up at once; a body
// wrapped as a model gets a new model of its own.
TEST_F(KVModelTest, WrappingOwnsUnlessToldNot)
{
  const std::vector<KVBody<3>> bodies = {box(1, 1, 1)};
  const kvo kept = newModel(bodies);
  {
    KVModel<3> borrowed(kept);
    borrowed.setAutoDelete(false);
    EXPECT_EQ(borrowed.nFaces(), 6);
  }
  EXPECT_TRUE(alive(kept));
  {
    const KVModel<3> owner{KVObject(kept)};
  }
  EXPECT_FALSE(alive(kept));

  kvo oneBody = nullptr;
  {
    const KVModel<3> model{KVObject(bodies[0].obj())};
    oneBody = model.obj();
    EXPECT_NE(oneBody, bodies[0].obj());
    EXPECT_EQ(model.getBodies()[0].obj(), bodies[0].obj());
  }
  EXPECT_FALSE(alive(oneBody));
  EXPECT_TRUE(alive(bodies[0].obj()));
}

TEST_F(KVModelTest, MovesCarryTheOwnership)
{
  const std::vector<KVBody<3>> bodies = {box(1, 1, 1)};
  kvo handle = nullptr;
  {
    KVModel<3> source(bodies);
    handle = source.obj();
    {
      const KVModel<3> target(std::move(source));
      EXPECT_EQ(source.obj(), nullptr);
      EXPECT_EQ(target.obj(), handle);
      {
        const KVModel<3> copy(target);
        EXPECT_EQ(copy.obj(), handle);
      }
      EXPECT_TRUE(alive(handle));
    }
    EXPECT_FALSE(alive(handle));
  }

  // An owning target given an owning source's model owns it; its old model stays.
  const kvo old = newModel(bodies);
  {
    KVModel<3> target{KVObject(old)};
    KVModel<3> source(bodies);
    handle = source.obj();
    target = std::move(source);
    EXPECT_EQ(source.obj(), nullptr);
    EXPECT_EQ(target.obj(), handle);
  }
  EXPECT_TRUE(alive(old));
  EXPECT_FALSE(alive(handle));

  // An owning target given a non-owning source's model does not delete it.
  {
    KVModel<3> target(ctx());
    KVModel<3> source{KVObject(old)};
    source.setAutoDelete(false);
    target = std::move(source);
    EXPECT_EQ(target.obj(), old);
  }
  EXPECT_TRUE(alive(old));

  // Across contexts the move is refused.
  kvo other = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_open(&other));
  {
    const KVContext otherContext(other);
    KVModel<3> foreign(otherContext);
    KVModel<3> target(ctx());
    EXPECT_KV_RAISES(target = std::move(foreign), AssertionException, assertion("context_ == copy.context_"));
  }
  EXPECT_EQ(KV_SUCCESS, KV_close(other));
}

TEST_F(KVModelTest, SaveAndLoad)
{
  const std::vector<KVBody<3>> bodies = {box(1, 2, 3), box(1, 1, 1)};
  const varntest::ScratchFolder folder("kvmodel_btest");
  const std::string file = folder.file("model.kvm");
  {
    const KVModel<3> model(bodies);
    model.save(file);
    EXPECT_THROW(model.save(file), KelvaneException);
  }
  const KVModel<3> loaded(ctx(), file, 0);
  EXPECT_EQ(loaded.getBodies().size(), 2u);
  EXPECT_EQ(loaded.nFaces(), 12);
  EXPECT_NEAR(loaded.getSize(), 3, 1e-9);
  std::remove(file.c_str());
  KVModel<3> missing(ctx());
  EXPECT_THROW(missing.load(file, 0), KelvaneException);
}

TEST_F(KVModelTest, OtherClassesAreRefused)
{
  const KVBody<3> body = box(1, 1, 1);
  EXPECT_KV_RAISES(KVModel<3>{KVObject(body.getFaces()[0].obj())}, AssertionException,
                   "Developer Error!!!\nAssertion \"oclass == 26\" failed.\n"
                   "Class should be BODY (25) or MODEL (26): oclass = 23");
  KVModel<3> model(ctx());
  std::vector<kvo> list;
  EXPECT_KV_RAISES(model.setChildren(list), DeveloperException, "Developer Error!!!\nshould not be reached");
}

} // namespace
