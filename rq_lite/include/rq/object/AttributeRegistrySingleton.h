// AttributeRegistrySingleton<T, Multiple>: the process-wide registry of attribute class T,
// made on first use with the size of T, the multiple-instantiation flag Multiple and T's
// class identifier, and never destroyed. One static instance lives in the source unit of
// T, and T's static Singleton_AttributeRegistry() returns its Value().
//
// Value() reads the registry pointer without locking; when it is not set yet, it takes the
// singleton's mutex and reads it again, so concurrent first calls make one registry. The
// thread that finds the registry made meanwhile logs "AttributeRegistrySingleton::Value():
// Skipping concurrent instantiation of value for <T>" at debug level.
//
// Lifetime: the pointer is constant-initialised (null); the exit-time destructor destroys
// the mutex and leaves the registry alive.
#ifndef RQ_OBJECT_ATTRIBUTEREGISTRYSINGLETON_H
#define RQ_OBJECT_ATTRIBUTEREGISTRYSINGLETON_H

#include <atomic>

#include "rq/base/CharString.h"
#include "rq/base/Mutex.h"
#include "rq/base/MutexLocker.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

template<class T, bool Multiple>
class AttributeRegistrySingleton
{
public:
  AttributeRegistrySingleton() = default;
  AttributeRegistrySingleton(AttributeRegistrySingleton const&) = delete;
  AttributeRegistrySingleton& operator=(AttributeRegistrySingleton const&) = delete;

  AttributeRegistry* Value() const
  {
    AttributeRegistry* registry = value_.load(std::memory_order_acquire);
    if (registry)
      return registry;
    MutexLocker lock(&mutex_);
    registry = value_.load(std::memory_order_acquire);
    if (registry)
    {
      ErrorLogger::LogDebug(CharString::Sprintf(
        "AttributeRegistrySingleton::Value():  Skipping concurrent instantiation of value for %s\n",
        T::Static_ClassID().Inquire_Description()));
      return registry;
    }
    // Never deleted: attributes of the class may be destroyed until the process ends.
    registry = new AttributeRegistry(sizeof(T), Multiple, T::Static_ClassID());
    value_.store(registry, std::memory_order_release);
    return registry;
  }

  // True once the registry exists; never makes it.
  bool Inquire_Valid() const { return value_.load(std::memory_order_acquire) != nullptr; }

private:
  mutable std::atomic<AttributeRegistry*> value_{nullptr};
  mutable Mutex mutex_;
};

} // namespace RQ

#endif
