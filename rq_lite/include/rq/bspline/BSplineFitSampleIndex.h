// BSplineFitSampleIndex: the approximator's samples by the PointHashKey cell of their
// parameters, so that a parameter falling in the cell of an evaluated sample finds that
// sample. An open-addressed table of (key, sample) pairs in one array: finding a key
// compares keys with PointHashKey::operator== and nothing else, so a lookup gives the
// sample listed under an equal key whatever the table's size or the order of insertion.
//
// Ownership: the samples are borrowed. Errors: Insert returns false, leaving the table as
// it was, when the larger array cannot be had. Threads: one thread per table.
#ifndef RQ_BSPLINE_BSPLINEFITSAMPLEINDEX_H
#define RQ_BSPLINE_BSPLINEFITSAMPLEINDEX_H

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "rq/base/PointHashKey.h"

namespace RQ
{

struct BSplineFitSample;

class BSplineFitSampleIndex
{
public:
  // The sample listed under key, or null.
  BSplineFitSample* Find(PointHashKey const& key) const
  {
    if (slots.empty())
      return nullptr;
    for (std::size_t k = Home(key);; k = (k + 1) & (slots.size() - 1))
    {
      Slot const& slot = slots[k];
      if (!slot.sample)
        return nullptr;
      if (slot.key == key)
        return slot.sample;
    }
  }

  // Lists a sample (not null) under a key that Find does not know yet.
  bool Insert(PointHashKey const& key, BSplineFitSample* sample)
  {
    // At most half full, so that every probe ends soon at an empty slot.
    if (2 * (count + 1) > slots.size() && !Grow())
      return false;
    Place(key, sample);
    ++count;
    return true;
  }

  int Size() const { return static_cast<int>(count); }

  // Forgets every sample and keeps the room, so that a later fit lists its samples
  // without growing the table again.
  void Clear()
  {
    std::fill(slots.begin(), slots.end(), Slot());
    count = 0;
  }
  // The slots the table has room for (0 before the first Insert).
  std::size_t Room() const { return slots.size(); }
  void Swap(BSplineFitSampleIndex& other)
  {
    slots.swap(other.slots);
    std::swap(count, other.count);
  }

private:
  struct Slot
  {
    PointHashKey key;
    BSplineFitSample* sample = nullptr;
  };

  std::size_t Home(PointHashKey const& key) const
  {
    std::uint64_t h = static_cast<std::uint64_t>(key.Dimension());
    for (int k = 0; k < key.Dimension(); ++k)
    {
      h ^= static_cast<std::uint64_t>(key.Cell(k)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
      h *= 0xff51afd7ed558ccdULL;
      h ^= h >> 33;
    }
    return static_cast<std::size_t>(h) & (slots.size() - 1);
  }

  void Place(PointHashKey const& key, BSplineFitSample* sample)
  {
    std::size_t k = Home(key);
    while (slots[k].sample)
      k = (k + 1) & (slots.size() - 1);
    slots[k].key = key;
    slots[k].sample = sample;
  }

  bool Grow()
  {
    std::vector<Slot> old;
    try
    {
      std::vector<Slot> larger(slots.empty() ? 64 : 2 * slots.size());
      old.swap(slots);
      slots.swap(larger);
    }
    catch (std::bad_alloc const&)
    {
      return false;
    }
    for (Slot const& slot : old)
      if (slot.sample)
        Place(slot.key, slot.sample);
    return true;
  }

  std::vector<Slot> slots; // a power of 2 of them (or none)
  std::size_t count = 0;
};

} // namespace RQ

#endif
