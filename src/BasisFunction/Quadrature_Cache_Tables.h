// The table levels of the quadrature caches, each rule's entries built when they are
// first read.
//
// A table is indexed [kind][orderidx][n] (QuadratureCacheTable) or
// [part][kind][orderidx][n] (QuadratureCacheTraceTable, the part being a trace or an
// orientation slot); kind 0 is the only kind. Indexing a rule, [kind][orderidx], returns
// the entries of that rule, which a QuadratureCacheSource builds on the first such read,
// on whichever thread makes it; concurrent first reads wait for the one build. Later
// reads take no lock and allocate nothing. Built entries never change or move until the
// table is destroyed, so references to them stay valid for the table's life.
//
// Indices outside a level raise AssertionException (an orientation slot outside the map:
// DeveloperException "invalid orientation = %d" with the orientation of that slot); an
// exception out of a build leaves the rule unbuilt, and the next read builds it again.
// Tables are set up whole, moved into place and then only read: moving one that has been
// read is not allowed.
#ifndef VARN_BASISFUNCTION_QUADRATURE_CACHE_TABLES_H
#define VARN_BASISFUNCTION_QUADRATURE_CACHE_TABLES_H

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "tools/VARNException.h"

namespace VARN
{

// Builds the entries of one rule of one part (-1 for a table without parts).
template<class Entry>
class QuadratureCacheSource
{
public:
  virtual void build(int part, int orderidx, std::vector<Entry>& entries) const = 0;

protected:
  ~QuadratureCacheSource() = default;
};

// [orderidx][n]: the rules of one kind.
template<class Entry>
class QuadratureCacheRules
{
public:
  QuadratureCacheRules() = default;
  QuadratureCacheRules(const QuadratureCacheSource<Entry>* source, int part, int nRule)
    : source_(source), part_(part), nRule_(nRule) {}
  QuadratureCacheRules(QuadratureCacheRules&& other) noexcept { *this = std::move(other); }
  QuadratureCacheRules& operator=(QuadratureCacheRules&& other) noexcept;
  QuadratureCacheRules(const QuadratureCacheRules&) = delete;
  QuadratureCacheRules& operator=(const QuadratureCacheRules&) = delete;
  ~QuadratureCacheRules() { release(); }

  std::size_t size() const { return static_cast<std::size_t>(nRule_); }
  bool empty() const { return nRule_ == 0; }

  const std::vector<Entry>& operator[](std::size_t orderidx) const
  {
    VARN_ASSERT(orderidx < size());
    const Slot* slots = slots_.load(std::memory_order_acquire);
    if (slots != nullptr)
      if (const std::vector<Entry>* built = slots[orderidx].built.load(std::memory_order_acquire))
        return *built;
    return build(orderidx);
  }

private:
  struct Slot
  {
    std::atomic<const std::vector<Entry>*> built{nullptr};
    std::once_flag once;
  };

  const std::vector<Entry>& build(std::size_t orderidx) const;
  void release();

  const QuadratureCacheSource<Entry>* source_ = nullptr;
  int part_ = -1;
  int nRule_ = 0;
  // The slots and each built rule are published through atomic pointers, which a
  // unique_ptr cannot be; release() deletes them.
  mutable std::atomic<Slot*> slots_{nullptr};
};

// [kind][orderidx][n]: one kind, or none for an empty table.
template<class Entry>
class QuadratureCacheTable
{
public:
  QuadratureCacheTable() = default;
  QuadratureCacheTable(const QuadratureCacheSource<Entry>* source, int part, int nRule) : rules_(source, part, nRule) {}

  std::size_t size() const { return rules_.empty() ? 0 : 1; }
  bool empty() const { return rules_.empty(); }

  const QuadratureCacheRules<Entry>& operator[](std::size_t kind) const
  {
    VARN_ASSERT(kind < size());
    return rules_;
  }

private:
  QuadratureCacheRules<Entry> rules_;
};

// [part][kind][orderidx][n]: one table per trace (or orientation slot), part p built by
// the source as part p.
template<class Entry>
class QuadratureCacheTraceTable
{
public:
  QuadratureCacheTraceTable() = default;
  QuadratureCacheTraceTable(const QuadratureCacheSource<Entry>* source, int nPart, int nRule)
  {
    parts_.reserve(static_cast<std::size_t>(nPart));
    for (int p = 0; p < nPart; p++)
      parts_.emplace_back(source, p, nRule);
  }

  std::size_t size() const { return parts_.size(); }
  bool empty() const { return parts_.empty(); }

  const QuadratureCacheTable<Entry>& operator[](std::size_t part) const
  {
    VARN_ASSERT(part < size());
    return parts_[part];
  }

private:
  std::vector<QuadratureCacheTable<Entry>> parts_;
};

// [slot][kind][orderidx][n]: for each negative orientation slot, the point index under
// that orientation to the index of the coinciding point under orientation +1. Slot s
// serves orientation -s - 1.
class QuadratureCacheOrientations : public QuadratureCacheTraceTable<int>
{
public:
  using QuadratureCacheTraceTable<int>::QuadratureCacheTraceTable;

  const QuadratureCacheTable<int>& operator[](std::size_t slot) const
  {
    if (slot >= size())
      VARN_DEVELOPER_EXCEPTION("invalid orientation = %d", -static_cast<int>(slot) - 1);
    return QuadratureCacheTraceTable<int>::operator[](slot);
  }
};

template<class Entry>
QuadratureCacheRules<Entry>&
QuadratureCacheRules<Entry>::operator=(QuadratureCacheRules&& other) noexcept
{
  if (this != &other)
  {
    release();
    source_ = other.source_;
    part_ = other.part_;
    nRule_ = other.nRule_;
    slots_.store(other.slots_.exchange(nullptr, std::memory_order_relaxed), std::memory_order_relaxed);
    other.nRule_ = 0;
  }
  return *this;
}

template<class Entry>
const std::vector<Entry>&
QuadratureCacheRules<Entry>::build(std::size_t orderidx) const
{
  Slot* slots = slots_.load(std::memory_order_acquire);
  if (slots == nullptr)
  {
    std::unique_ptr<Slot[]> fresh(new Slot[static_cast<std::size_t>(nRule_)]);
    Slot* expected = nullptr;
    if (slots_.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel, std::memory_order_acquire))
      slots = fresh.release();
    else
      slots = expected;
  }
  Slot& slot = slots[orderidx];
  std::call_once(slot.once, [&]()
  {
    std::unique_ptr<std::vector<Entry>> entries(new std::vector<Entry>());
    source_->build(part_, static_cast<int>(orderidx), *entries);
    slot.built.store(entries.release(), std::memory_order_release);
  });
  return *slot.built.load(std::memory_order_acquire);
}

template<class Entry>
void
QuadratureCacheRules<Entry>::release()
{
  Slot* slots = slots_.exchange(nullptr, std::memory_order_acquire);
  if (slots == nullptr)
    return;
  for (int i = 0; i < nRule_; i++)
    delete slots[i].built.load(std::memory_order_relaxed);
  delete[] slots;
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_QUADRATURE_CACHE_TABLES_H
