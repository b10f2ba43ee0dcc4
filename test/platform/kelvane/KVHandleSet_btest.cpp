// Tests of the layer's set of handed-out headers: a seeded run of inserts, erases and
// queries (growth, long probe runs that wrap round the table's end, erases inside runs)
// answered the same as the standard set does, and the handle checks it makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <unordered_set>
#include <vector>

#include "kelvane/kelvane.h"
#include "kelvane/kvHandleSet.h"

namespace
{

struct Key
{
  int value;
};

// Keys of one array (neighbouring addresses, as headers allocated in a row often are) and
// of single allocations; queries of keys out, in and erased.
TEST(KVHandleSet, AnswersAsTheStandardSetOverASeededRun)
{
  std::mt19937_64 random(20261231);
  std::vector<Key> block(5000);
  std::vector<std::unique_ptr<Key>> single;
  for (int i = 0; i < 3000; i++) single.push_back(std::make_unique<Key>());
  std::vector<Key*> keys;
  for (Key& k : block) keys.push_back(&k);
  for (auto& k : single) keys.push_back(k.get());

  kvl::HandleSet<Key> set;
  std::unordered_set<Key*> reference;
  for (int step = 0; step < 200000; step++)
  {
    Key* const key = keys[random() % keys.size()];
    // Grow for the first half of the run, then shrink and regrow by turns.
    int const phase = step < 60000 ? 0 : (step / 20000) % 2;
    std::uint64_t const op = random() % 10;
    if (op < (phase == 0 ? 6u : 3u))
    {
      set.insert(key);
      reference.insert(key);
    }
    else if (op < 7)
    {
      set.erase(key);
      reference.erase(key);
    }
    ASSERT_EQ(reference.count(key) == 1, set.contains(key)) << step;
    ASSERT_EQ(reference.size(), set.size()) << step;
    if (step % 20000 == 19999)
    {
      for (Key* k : keys)
      {
        ASSERT_EQ(reference.count(k) == 1, set.contains(k)) << step;
      }
    }
  }
  for (Key* k : keys) set.erase(k);
  EXPECT_EQ(0u, set.size());
  for (Key* k : keys) EXPECT_FALSE(set.contains(k));
}

// The layer still tells its own handles, closed ones and forged headers apart after many
// objects have come and gone.
TEST(KVHandleSet, HandlesStayKnownThroughChurn)
{
  kvo context = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_open(&context));
  KV_setOutLevel(context, 0);
  double const data[6] = {0, 0, 0, 1, 1, 1};
  std::vector<kvo> boxes;
  for (int i = 0; i < 40; i++)
  {
    kvo box = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, data, &box));
    boxes.push_back(box);
  }
  for (int i = 0; i < 40; i += 2) ASSERT_EQ(KV_SUCCESS, KV_deleteObject(boxes[i]));
  int oclass = 0, mtype = 0;
  for (int i = 0; i < 40; i++)
    EXPECT_EQ(i % 2 ? KV_SUCCESS : KV_EMPTYOBJ, KV_getInfo(boxes[i], &oclass, &mtype, nullptr, nullptr, nullptr))
      << i;
  kvObject forged = *boxes[1];
  EXPECT_EQ(KV_NOTOBJ, KV_getInfo(&forged, &oclass, &mtype, nullptr, nullptr, nullptr));
  ASSERT_EQ(KV_SUCCESS, KV_close(context));
  EXPECT_EQ(KV_NOTOBJ, KV_getInfo(boxes[1], &oclass, &mtype, nullptr, nullptr, nullptr));
  EXPECT_EQ(KV_NOTOBJ, KV_getInfo(context, &oclass, &mtype, nullptr, nullptr, nullptr));
}

}  // namespace
