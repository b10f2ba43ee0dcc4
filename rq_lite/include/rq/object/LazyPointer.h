// LazyPointer<T, Owner, Compute>: a value of type T that belongs to an object of type
// Owner and is computed on first use by Owner's static function Compute (taking the owner,
// returning a T by value): the extent box of a group, the derived data of a B-spline.
//
// Ownership: the lazy pointer owns its value (made with new, deleted by Reset and by the
// destructor). It starts empty. Copying is not allowed: an owner that is copied decides
// itself whether the copy gets the value (Assign_Value).
//
// Storage: LazyStorage::Heap allocates each value; LazyStorage::Inline keeps it in room
// inside the lazy pointer (constructed there, destroyed there by Reset and the
// destructor), which spares the small values of owners that are made, reset and dropped
// by the thousand an allocation and a release each. Everything else is the same: the
// held value stays at one address until it is reset.
//
// Value(owner) returns the value, computing it on first use: the pointer is read without
// the lock (an atomic acquire load); when it is null, the mutex is taken and the pointer
// read again; when another thread has computed the value meanwhile, "LazyPointer::Value():
// Skipping concurrent instantiation of value for %s owned by %s %p" is logged at debug
// level (the names of T and Owner, the owner's address) and that value is used; otherwise
// a new T is made from Compute(owner) and published with a release store. A Compute that
// throws leaves the pointer empty.
//
// Threads: Value may be called from several threads at once and computes one value per
// owner. Inquire_Value, Assign_Value and Reset take no lock: they belong to the owner's
// modifying operations, which must not run while another thread reads the owner.
#ifndef RQ_OBJECT_LAZYPOINTER_H
#define RQ_OBJECT_LAZYPOINTER_H

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/Mutex.h"
#include "rq/base/MutexLocker.h"

namespace RQ
{

// The readable name of a type, for messages (the compiler's name when it cannot be read).
inline std::string LazyPointer_TypeName(std::type_info const& type)
{
  int status = 0;
  char* const readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  std::free(readable);
  return name;
}

enum class LazyStorage
{
  Heap,
  Inline
};

// Where a lazy pointer's value lives (see Storage above).
template<class T, LazyStorage Kind>
class LazyValueStorage;

template<class T>
class LazyValueStorage<T, LazyStorage::Heap>
{
public:
  T* Make(T&& value) { return new T(std::move(value)); }
  T* Make(T const& value) { return new T(value); }
  void Drop(T* value) { delete value; }
};

template<class T>
class LazyValueStorage<T, LazyStorage::Inline>
{
public:
  T* Make(T&& value) { return new (room_) T(std::move(value)); }
  T* Make(T const& value) { return new (room_) T(value); }
  void Drop(T* value)
  {
    if (value)
      value->~T();
  }

private:
  alignas(T) unsigned char room_[sizeof(T)];
};

template<class T, class Owner, T (*Compute)(Owner const*), LazyStorage Kind = LazyStorage::Heap>
class LazyPointer
{
public:
  LazyPointer() = default;
  LazyPointer(LazyPointer const&) = delete;
  LazyPointer& operator=(LazyPointer const&) = delete;
  ~LazyPointer() { storage_.Drop(value_.load(std::memory_order_relaxed)); }

  // The value, computed for the owner on first use.
  T const* Value(Owner const* owner) const
  {
    T const* const value = value_.load(std::memory_order_acquire);
    return value ? value : Compute_Value(owner);
  }

  // The value when one is held, else null; computes nothing.
  T const* Inquire_Value() const { return value_.load(std::memory_order_acquire); }

  // Assigns into the held value, or holds a new copy of `value`.
  void Assign_Value(T const& value)
  {
    if (T* const held = value_.load(std::memory_order_acquire))
      *held = value;
    else
      value_.store(storage_.Make(value), std::memory_order_release);
  }

  // Deletes the held value, if any; the next Value computes it again.
  void Reset() { storage_.Drop(value_.exchange(nullptr, std::memory_order_acq_rel)); }

private:
  // Value's first use, out of line so that the held value is read inline: under the lock,
  // the value another thread made meanwhile or a new one.
  [[gnu::noinline]] T const* Compute_Value(Owner const* owner) const
  {
    MutexLocker lock(&mutex_);
    T* value = value_.load(std::memory_order_acquire);
    if (value)
    {
      ErrorLoggerBase::LogDebug(CharString::Sprintf(
        "LazyPointer::Value():  Skipping concurrent instantiation of value for %s owned by %s %p\n",
        LazyPointer_TypeName(typeid(T)).c_str(), LazyPointer_TypeName(typeid(Owner)).c_str(),
        static_cast<void const*>(owner)));
      return value;
    }
    if constexpr (Kind == LazyStorage::Heap)
    {
      std::unique_ptr<T> made(new T(Compute(owner)));
      value = made.release();
    }
    else
    {
      // Computed aside first: the room is filled only once the computation is over (and a
      // value that a nested request of this thread put there meanwhile is assigned to).
      T made = Compute(owner);
      if (T* const nested = value_.load(std::memory_order_acquire))
      {
        *nested = std::move(made);
        return nested;
      }
      value = storage_.Make(std::move(made));
    }
    value_.store(value, std::memory_order_release);
    return value;
  }

  mutable std::atomic<T*> value_{nullptr};
  mutable Mutex mutex_;
  mutable LazyValueStorage<T, Kind> storage_;
};

} // namespace RQ

#endif
