// The lock between an application thread and a server thread: the application adds,
// changes and removes primitives (alone and in held batches) while the server runs
// cycles for two browsers; what the browsers rebuild from the stream must match the
// scene, and every index an add returns must name the primitive it added.
#include "rkTestTools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

using namespace rktest;

namespace
{

int browser[2];

// The primitive names a browser holds after reading its stream.
std::set<std::string> replay(void* connection)
{
  std::set<std::string> names;
  for (const auto& message : received(connection))
    for (const Record& r : message)
    {
      if (r.op == 1)
        names.insert(r.name);
      else if (r.op == 2 && r.removeAll)
        names.clear();
      else if (r.op == 2)
        names.erase(r.name);
    }
  return names;
}

int addTriangle(rkContext* c, const std::string& name, float shift)
{
  const float v[9] = {shift, 0, 0, shift + 1, 0, 0, shift, 1, 0};
  Items items;
  items.add(RK_TYPE_FLOAT, 3, v, RK_DATA_VERTICES);
  return rk_addGPrim(c, name.c_str(), RK_TRIANGLES, 0, items.size(), items.data());
}

} // namespace

TEST(RkThreads, ApplicationAndServerShareTheScene)
{
  Scene scene;
  rkContext* c = scene.context();
  std::atomic<bool> stop{false};
  std::atomic<int> cycles{0};
  int states[2] = {0, 0};

  std::thread server([&] {
    while (!stop.load())
    {
      scene.cycle({{&browser[0], &states[0]}, {&browser[1], &states[1]}});
      cycles.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });

  std::set<std::string> expected;
  int wrongIndex = 0, failed = 0;
  for (int round = 0; round < 200; round++)
  {
    // Odd rounds add inside a held batch, where the index must name the primitive; a
    // cycle after an add outside one may close gaps and move it only towards 0.
    const std::string name = "T" + std::to_string(round);
    const bool batch = round % 2 == 1;
    if (batch)
      rk_holdToggle(c);
    const int index = addTriangle(c, name, float(round));
    if (index < 0)
    {
      failed++;
      if (batch)
        rk_holdToggle(c);
      continue;
    }
    if (!batch)
      rk_holdToggle(c);
    const int now = rk_lookupGPrim(c, name.c_str());
    if (now < 0 || now > index || (batch && now != index) ||
        c->gPrims[now].vertices[0] != float(round))
      wrongIndex++;
    rk_holdToggle(c);
    expected.insert(name);

    if (round % 3 == 0)
    {
      const float v[9] = {0, 0, 1, 1, 0, 1, 0, 1, 1};
      Items items;
      items.add(RK_TYPE_FLOAT, 3, v, RK_DATA_VERTICES);
      const int at = rk_lookupGPrim(c, name.c_str());
      if (at < 0 || rk_updateGPrim(c, at, items.size(), items.data()) != at)
        failed++;
    }
    if (round % 4 == 1)
    {
      const std::string old = "T" + std::to_string(round - 1);
      const int at = rk_lookupGPrim(c, old.c_str());
      if (at >= 0)
      {
        rk_deleteGPrim(c, at);
        expected.erase(old);
      }
    }
    if (round == 100)
    {
      const float colours[3] = {1, 1, 1};
      rk_setColorKey(c, 1, colours, 0, 1, "key");
      rk_deleteAllGPrims(c);
      expected.clear();
    }
  }

  // Let the removals and the last changes go out, then stop the server.
  const int seen = cycles.load();
  while (cycles.load() < seen + 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop = true;
  server.join();

  EXPECT_EQ(failed, 0);
  EXPECT_EQ(wrongIndex, 0);
  EXPECT_EQ(states[0], 2);
  std::set<std::string> table;
  for (int i = 0; i < c->gPrimCount; i++)
  {
    EXPECT_EQ(c->gPrims[i].updateFlags, 0) << c->gPrims[i].name;
    table.insert(c->gPrims[i].name);
  }
  EXPECT_EQ(table, expected);
  EXPECT_EQ(replay(&browser[0]), expected);
  EXPECT_EQ(replay(&browser[1]), expected);
}
