// PriorityQueue: an indexed binary heap of untyped entries (void*) ordered by a
// comparison given at construction. compare(a, b) true means that a must lie below b, so
// with a less-than comparison the top is the greatest entry.
//
// Each added entry gets a handle (0, 1, 2 ... in order of addition, never reused until
// Clear) that stays valid while the entry is in the queue: an entry whose key changed is
// moved to its new place with ReprioritizeModifiedEntry, an entry in the middle is
// removed with RemoveEntry, both in logarithmic time. Entries may be added unordered
// (order false) and the heap built once by the next ordered addition.
//
// Errors: AddEntry returns -1 only when the heap cannot grow (memory, or more entries
// than an int counts); the queue is then unchanged. A handle that was never given out or
// was removed is ignored by RemoveEntry and ReprioritizeModifiedEntry, which log
// "INTERNAL ERROR:  PriorityQueue::RemoveEntry:  Invalid entry handle %d!\n" or
// "INTERNAL ERROR:  PriorityQueue::ReprioritizeModifiedEntry:  Invalid entry handle
// %d!\n". Reordering while the heap is unordered logs "PROGRAMMER ERROR - Cannot call
// PriorityQueue::ReprioritizeModifiedEntry with invalid heap!\n" and still runs. Messages
// go to ErrorLoggerBase as errors. The queue never owns its entries.
//
// Threads: one queue is used by one thread at a time. The first-size storage of a
// destroyed queue is kept by its thread for the next queue made there (a few at most),
// and Clear keeps it too.
#ifndef RQ_BASE_PRIORITYQUEUE_H
#define RQ_BASE_PRIORITYQUEUE_H

#include "rq/base/Array.h"

namespace RQ
{

class PriorityQueue
{
public:
  typedef bool (*CompareFunction)(void* const&, void* const&);

  struct Node
  {
    int handle = 0;
    void* entry = nullptr;
  };

  explicit PriorityQueue(CompareFunction compare);
  ~PriorityQueue();
  PriorityQueue(PriorityQueue const&) = default;
  PriorityQueue& operator=(PriorityQueue const&) = default;

  // Adds the entry and returns its handle; with order false the heap is only marked
  // unordered, with order true it is ordered at once.
  int AddEntry(void* entry, bool order);
  // The top entry, or null when the queue is empty.
  void* GetTopEntry() const { return count_ > 0 ? heap_[0].entry : nullptr; }
  // The entry at a heap index (0 to Size() - 1), in storage order.
  void* const& GetNthEntry(int index) const;
  int Size() const { return static_cast<int>(count_); }
  bool IsEmpty() const { return count_ == 0; }
  // The number of heap slots (256 at first, growing by powers of two).
  unsigned long SlotCount() const { return heapSlots_; }

  // Removes and returns the top entry (null when empty).
  void* RemoveTopEntry();
  void RemoveEntry(int handle);
  // Restores the order after the caller changed the key of the entry.
  void ReprioritizeModifiedEntry(int handle);
  // Back to a new queue with the same comparison: handles start again at 0.
  void Clear();
  // The entries in heap-storage order (not sorted).
  Array<void*> Values() const;

  void CreateHeap();
  void ShiftHeapUp(int index);
  void ShiftHeapDown(int index);

private:
  static constexpr unsigned long firstSlots = 256;

  Array<Node> heap_;
  unsigned long count_ = 0;
  unsigned long heapSlots_ = firstSlots;
  Node scratch_; // the node being moved during a sift
  bool heapValid_ = true;
  CompareFunction compare_;
  Array<int> positions_; // handle to heap index; -1 once removed
  unsigned long nextHandle_ = 0;
  unsigned long positionSlots_ = firstSlots;

  // Whether the storage is first-size and this queue's alone (the kind that is reused).
  bool HoldsFirstStorage() const;
  bool IsLiveHandle(int handle) const;
  void Place(int index, Node const& node);
  void Reorder(int handle);
};

} // namespace RQ

#endif
