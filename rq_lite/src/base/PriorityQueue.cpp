// The indexed binary heap: sifting up and down, bulk heap building, and removal and
// reordering by handle.
#include "rq/base/PriorityQueue.h"

#include <cassert>
#include <climits>
#include <new>
#include <stdexcept>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/Memory.h"

namespace RQ
{

namespace
{

// The slot count that takes one more than `used`, or 0 when an int cannot index it.
unsigned long GrownSlots(unsigned long used)
{
  unsigned long const slots = Memory::NextPowerOf2(used + 1, 8);
  return slots > static_cast<unsigned long>(INT_MAX) ? static_cast<unsigned long>(INT_MAX) : slots;
}

// The first-size storage of the calling thread's finished queues, kept for the next ones
// (the searches make and drop a queue per query). A queue reads only the heap slots below
// its count and the positions of the handles it gave out, which it writes first, so the
// old contents of this storage are never seen.
struct SpareStorage
{
  static constexpr int Capacity = 8;
  Array<PriorityQueue::Node> heaps[Capacity];
  Array<int> positions[Capacity];
  int count = 0;
  ~SpareStorage();
};

// 0: the thread has no spare storage yet, 1: it has, 2: it was destroyed with the thread
// (a queue destroyed later, as one held by a static object, then frees its own storage).
// Trivially destructible, so it can still be read then.
thread_local int spareState = 0;

SpareStorage::~SpareStorage()
{
  spareState = 2;
}

SpareStorage* Spares()
{
  if (spareState == 2)
    return nullptr;
  thread_local SpareStorage spares;
  spareState = 1;
  return &spares;
}

} // namespace

PriorityQueue::PriorityQueue(CompareFunction compare) : compare_(compare)
{
  SpareStorage* const spares = Spares();
  if (spares && spares->count > 0)
  {
    int const last = --spares->count;
    heap_ = spares->heaps[last];
    positions_ = spares->positions[last];
    spares->heaps[last] = Array<Node>();
    spares->positions[last] = Array<int>();
    return;
  }
  heap_ = Array<Node>(firstSlots);
  positions_ = Array<int>(firstSlots);
}

PriorityQueue::~PriorityQueue()
{
  if (!HoldsFirstStorage())
    return;
  SpareStorage* const spares = Spares();
  if (!spares || spares->count == SpareStorage::Capacity)
    return;
  int const next = spares->count++;
  spares->heaps[next] = heap_;
  spares->positions[next] = positions_;
  heap_ = Array<Node>();
  positions_ = Array<int>();
}

bool PriorityQueue::HoldsFirstStorage() const
{
  return heapSlots_ == firstSlots && positionSlots_ == firstSlots && heap_.Size() == static_cast<int>(firstSlots) &&
         positions_.Size() == static_cast<int>(firstSlots) && heap_.IsDetached() && positions_.IsDetached();
}

void* const& PriorityQueue::GetNthEntry(int index) const
{
  assert(index >= 0 && static_cast<unsigned long>(index) < count_ && "PriorityQueue: heap index out of range");
  return heap_[index].entry;
}

int PriorityQueue::AddEntry(void* entry, bool order)
{
  if (count_ >= static_cast<unsigned long>(INT_MAX) || nextHandle_ >= static_cast<unsigned long>(INT_MAX))
    return -1;
  try
  {
    if (count_ == heapSlots_)
    {
      unsigned long const slots = GrownSlots(count_);
      heap_.Resize(static_cast<int>(slots));
      heapSlots_ = slots;
    }
    if (nextHandle_ == positionSlots_)
    {
      unsigned long const slots = GrownSlots(nextHandle_);
      positions_.Resize(static_cast<int>(slots));
      positionSlots_ = slots;
    }
  }
  catch (std::bad_alloc const&)
  {
    return -1;
  }
  catch (std::length_error const&)
  {
    return -1;
  }
  int const handle = static_cast<int>(nextHandle_++);
  int const last = static_cast<int>(count_++);
  Node node;
  node.handle = handle;
  node.entry = entry;
  Place(last, node);
  if (!order)
    heapValid_ = false;
  else if (heapValid_)
    ShiftHeapUp(last);
  else
  {
    CreateHeap();
    heapValid_ = true;
  }
  return handle;
}

void PriorityQueue::Place(int index, Node const& node)
{
  heap_[index] = node;
  positions_[node.handle] = index;
}

void PriorityQueue::ShiftHeapUp(int index)
{
  scratch_ = heap_[index];
  while (index > 0)
  {
    int const parent = (index - 1) / 2;
    if (!compare_(heap_[parent].entry, scratch_.entry))
      break;
    Place(index, heap_[parent]);
    index = parent;
  }
  Place(index, scratch_);
}

void PriorityQueue::ShiftHeapDown(int index)
{
  int const count = static_cast<int>(count_);
  // The child to compare with: the left one, or the right one when the left lies below
  // it (on a tie the left child stays).
  auto candidate = [this, count](int i) {
    int child = 2 * i + 1;
    if (child + 1 < count && compare_(heap_[child].entry, heap_[child + 1].entry))
      ++child;
    return child;
  };
  scratch_ = heap_[index];
  for (int child = candidate(index); child < count && compare_(scratch_.entry, heap_[child].entry);
       child = candidate(index))
  {
    Place(index, heap_[child]);
    index = child;
  }
  Place(index, scratch_);
}

void PriorityQueue::CreateHeap()
{
  if (count_ < 2)
    return;
  for (int i = static_cast<int>((count_ - 2) / 2); i >= 0; --i)
    ShiftHeapDown(i);
}

bool PriorityQueue::IsLiveHandle(int handle) const
{
  return handle >= 0 && static_cast<unsigned long>(handle) < nextHandle_ && positions_[handle] >= 0;
}

void PriorityQueue::Reorder(int handle)
{
  if (!heapValid_)
    ErrorLoggerBase::LogError(
      "PROGRAMMER ERROR - Cannot call PriorityQueue::ReprioritizeModifiedEntry with invalid heap!\n");
  int const index = positions_[handle];
  if (index > 0 && compare_(heap_[(index - 1) / 2].entry, heap_[index].entry))
    ShiftHeapUp(index);
  else
    ShiftHeapDown(index);
}

void PriorityQueue::ReprioritizeModifiedEntry(int handle)
{
  if (!IsLiveHandle(handle))
  {
    ErrorLoggerBase::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  PriorityQueue::ReprioritizeModifiedEntry:  Invalid entry handle %d!\n", handle));
    return;
  }
  Reorder(handle);
}

void PriorityQueue::RemoveEntry(int handle)
{
  if (!IsLiveHandle(handle))
  {
    ErrorLoggerBase::LogError(
      CharString::Sprintf("INTERNAL ERROR:  PriorityQueue::RemoveEntry:  Invalid entry handle %d!\n", handle));
    return;
  }
  if (count_ == 1)
  {
    Clear();
    return;
  }
  int const index = positions_[handle];
  positions_[handle] = -1;
  int const last = static_cast<int>(--count_);
  if (index == last)
    return;
  Place(index, heap_[last]);
  Reorder(heap_[index].handle);
}

void* PriorityQueue::RemoveTopEntry()
{
  if (count_ == 0)
    return nullptr;
  void* const entry = heap_[0].entry;
  RemoveEntry(heap_[0].handle);
  return entry;
}

void PriorityQueue::Clear()
{
  // First-size storage of its own is kept: what it holds is never read again (see
  // SpareStorage).
  if (!HoldsFirstStorage())
  {
    heap_ = Array<Node>(firstSlots);
    positions_ = Array<int>(firstSlots);
  }
  count_ = 0;
  heapSlots_ = firstSlots;
  scratch_ = Node();
  heapValid_ = true;
  nextHandle_ = 0;
  positionSlots_ = firstSlots;
}

Array<void*> PriorityQueue::Values() const
{
  Array<void*> values;
  values.Reserve(static_cast<int>(count_));
  for (unsigned long i = 0; i < count_; ++i)
    values.Append(heap_[static_cast<int>(i)].entry);
  return values;
}

} // namespace RQ
