// The small pieces the inquirer tests share: lists compared as sets (a list must hold each
// entity once), conversions between entity lists and vectors, and a guard that takes every
// free marker bit for its lifetime, so that the walks needing one can be seen to refuse.
#ifndef TEST_RQ_LITE_TOPOLOGY_INQUIRERTESTLISTS_H
#define TEST_RQ_LITE_TOPOLOGY_INQUIRERTESTLISTS_H

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "rq/object/EntityList.h"
#include "rq/object/EntitySetMarker.h"

namespace RQTest
{

// The list as a set; the list must hold each entity once.
template<class T>
std::set<T*> Set(RQ::EntityList<T> const& list)
{
  std::set<T*> set;
  for (int i = 0; i < list.Size(); i++)
    set.insert(list[i]);
  EXPECT_EQ(static_cast<int>(set.size()), list.Size()) << "the list repeats an entity";
  return set;
}

template<class T, class U>
std::set<T*> Set(std::vector<U*> const& items)
{
  return std::set<T*>(items.begin(), items.end());
}

template<class T>
std::vector<T*> Vector(RQ::EntityList<T> const& list)
{
  std::vector<T*> out;
  for (int i = 0; i < list.Size(); i++)
    out.push_back(list[i]);
  return out;
}

template<class T, class U>
RQ::EntityList<T> List(std::vector<U*> const& items)
{
  RQ::EntityList<T> list;
  for (U* item : items)
    list.Append(item);
  return list;
}

// Takes every free marker bit for the lifetime of the object.
struct AllMarkersHeld
{
  std::vector<unsigned long long> taken;
  AllMarkersHeld()
  {
    for (unsigned long long m = RQ::EntitySetMarker::Reserve(); m != 0; m = RQ::EntitySetMarker::Reserve())
      taken.push_back(m);
  }
  ~AllMarkersHeld()
  {
    for (unsigned long long m : taken)
      RQ::EntitySetMarker::Release(m);
  }
};

} // namespace RQTest

#endif
