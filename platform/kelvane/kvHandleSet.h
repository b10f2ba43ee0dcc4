// kvl::HandleSet: the set of the headers the layer has handed out, which tells a handle
// from any other address before its header is read. Open addressing with linear probing
// over a power-of-two table at most half full, by a multiplicative hash of the address:
// a query of a known handle reads one slot in most cases, and erasing shifts the entries
// of its run back instead of leaving marks, so queries never slow down with churn.
//
// Threads: none of its own; the layer guards it with the registry's mutex. Keys are never
// null (null is the empty slot).
#ifndef KELVANE_KVHANDLESET_H
#define KELVANE_KVHANDLESET_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvl
{

template <class T>
class HandleSet
{
public:
  bool contains(const T* key) const
  {
    if (count_ == 0) return false;
    for (std::size_t i = home(key);; i = (i + 1) & mask_)
    {
      if (slots_[i] == key) return true;
      if (slots_[i] == nullptr) return false;
    }
  }

  // Adds the key (no effect when it is in the set).
  void insert(T* key)
  {
    if (2 * (count_ + 1) > slots_.size()) grow();
    std::size_t i = home(key);
    for (; slots_[i] != nullptr; i = (i + 1) & mask_)
      if (slots_[i] == key) return;
    slots_[i] = key;
    count_++;
  }

  // Removes the key (no effect when it is not in the set).
  void erase(const T* key)
  {
    if (count_ == 0) return;
    std::size_t i = home(key);
    for (; slots_[i] != key; i = (i + 1) & mask_)
      if (slots_[i] == nullptr) return;
    // Entries after the gap whose home lies cyclically outside (i, j] move into it.
    for (std::size_t j = (i + 1) & mask_; slots_[j] != nullptr; j = (j + 1) & mask_)
    {
      std::size_t const k = home(slots_[j]);
      bool const stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = nullptr;
    count_--;
  }

  std::size_t size() const { return count_; }

private:
  std::size_t home(const T* key) const
  {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  void grow()
  {
    std::vector<T*> old(slots_.empty() ? 64 : 2 * slots_.size(), nullptr);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    shift_ = 64;
    for (std::size_t n = slots_.size(); n > 1; n >>= 1) shift_--;
    for (T* key : old)
      if (key != nullptr)
      {
        std::size_t i = home(key);
        while (slots_[i] != nullptr) i = (i + 1) & mask_;
        slots_[i] = key;
      }
  }

  std::vector<T*> slots_;
  std::size_t count_ = 0;
  std::size_t mask_ = 0;
  unsigned shift_ = 64;
};

}  // namespace kvl

#endif
