// The fixtures shared by the Kelvane tests (a fresh, silent context for each test, closed
// after it, with or without a unit box) and the list queries they use.
#ifndef TEST_KELVANE_KVTESTCONTEXT_H
#define TEST_KELVANE_KVTESTCONTEXT_H

#include <gtest/gtest.h>

#include <vector>

#include "kelvane/kelvane.h"

namespace kvtest
{

class ContextTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(KV_SUCCESS, KV_open(&context));
    KV_setOutLevel(context, 0);
  }
  void TearDown() override { EXPECT_EQ(KV_SUCCESS, KV_close(context)); }

  kvo node(double x, double y, double z)
  {
    const double p[3] = {x, y, z};
    kvo n = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_NODE, 0, p, 0, nullptr, nullptr, &n));
    return n;
  }

  kvo context = nullptr;
};

// The context with a unit box at the origin.
class BoxTest : public ContextTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ContextTest::SetUp());
    const double data[6] = {0, 0, 0, 1, 1, 1};
    ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, data, &box));
  }

  kvo box = nullptr;
};

// The entities of a class in a body (those that contain ref or that ref contains, when
// ref is given).
inline std::vector<kvo> bodyTopos(kvo body, int oclass, kvo ref = nullptr)
{
  int n = 0;
  kvo* list = nullptr;
  EXPECT_EQ(KV_SUCCESS, KV_getBodyTopos(body, ref, oclass, &n, &list));
  std::vector<kvo> out(list, list + n);
  KV_free(list);
  return out;
}

// The bodies of a model.
inline std::vector<kvo> bodiesOf(kvo model)
{
  int n = 0;
  kvo* kids = nullptr;
  EXPECT_EQ(KV_SUCCESS, KV_getTopology(model, nullptr, nullptr, nullptr, nullptr, &n, &kids, nullptr));
  return std::vector<kvo>(kids, kids + n);
}

}  // namespace kvtest

#endif
