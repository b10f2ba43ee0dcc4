// ExtentBoxCache<Owner, Compute>: the lazily computed extent box of a topology entity or
// solid, together with the mutex that guards its computation. CachedExtentBox is the value:
// the box (three intervals; [1, 0] is an empty interval) and the status of its
// computation (an RQ error code, 0 when the box is good).
//
// Value(owner) answers the cached value, computing it on first use: the pointer is read
// without the lock (an atomic acquire load); when it is null the cache's own recursive
// mutex is taken and the pointer read again; when another thread has stored a value
// meanwhile, "LazyPointer::Value():  Skipping concurrent instantiation of value for %s
// owned by %s %p\n" (the names of the value and owner types, the owner's address) is
// logged at debug level and that value is used; otherwise Compute(owner) is stored with a
// release store. The mutex is released before the value is used.
//
// Ownership: the cache owns its value (freed by Reset and by the destructor); it is not
// copied with its owner (the owner decides through Assign_Value).
//
// Threads: Value may be called from several threads at once and computes at most one
// value per reset. Inquire_Value, Assign_Value and Reset take no lock: they belong to the
// owner's changing operations, which must not overlap a reader.
#ifndef RQ_TOPOLOGY_EXTENTBOXCACHE_H
#define RQ_TOPOLOGY_EXTENTBOXCACHE_H

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Mutex.h"
#include "rq/base/MutexLocker.h"

namespace RQ
{

struct CachedExtentBox
{
  IntervalVector3D box = IntervalVector3D::Invalid();
  Error status;
};

template<class Owner, CachedExtentBox (*Compute)(Owner const*)>
class ExtentBoxCache
{
public:
  ExtentBoxCache() = default;
  ExtentBoxCache(ExtentBoxCache const&) = delete;
  ExtentBoxCache& operator=(ExtentBoxCache const&) = delete;
  ~ExtentBoxCache() { delete value_.load(std::memory_order_relaxed); }

  // The value, computed for the owner on first use.
  CachedExtentBox const* Value(Owner const* owner) const
  {
    CachedExtentBox* value = value_.load(std::memory_order_acquire);
    if (value)
      return value;
    MutexLocker lock(&mutex_);
    value = value_.load(std::memory_order_acquire);
    if (value)
    {
      ErrorLoggerBase::LogDebug(CharString::Sprintf(
        "LazyPointer::Value():  Skipping concurrent instantiation of value for %s owned by %s %p\n",
        TypeName(typeid(CachedExtentBox)).c_str(), TypeName(typeid(Owner)).c_str(),
        static_cast<void const*>(owner)));
      return value;
    }
    std::unique_ptr<CachedExtentBox> made(new CachedExtentBox(Compute(owner)));
    value = made.release();
    value_.store(value, std::memory_order_release);
    return value;
  }

  // The held value, or null; computes nothing.
  CachedExtentBox const* Inquire_Value() const { return value_.load(std::memory_order_acquire); }

  // Copies into the held value, or holds a new copy of `value`.
  void Assign_Value(CachedExtentBox const& value)
  {
    if (CachedExtentBox* const held = value_.load(std::memory_order_acquire))
      *held = value;
    else
      value_.store(new CachedExtentBox(value), std::memory_order_release);
  }

  // Frees the held value; the next Value computes again.
  void Reset() { delete value_.exchange(nullptr, std::memory_order_acq_rel); }

private:
  // The readable name of a type, for the message (the compiler's name when unreadable).
  static std::string TypeName(std::type_info const& type)
  {
    int status = 0;
    char* const readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
  }

  mutable std::atomic<CachedExtentBox*> value_{nullptr};
  mutable Mutex mutex_;
};

} // namespace RQ

#endif
