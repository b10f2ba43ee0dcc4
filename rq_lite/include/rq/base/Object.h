// Object, the root of every run-time typed class of the library, and the standard
// operations that each class of the scheme carries.
//
// Each class X with parent class P (P is Object or a class below it) has:
//   X::Static_ClassID()        its identifier, named after the bare class name and made on
//                              the first call (the parent's identifier is made first);
//   X::Inquire_ClassID()       (virtual) X::Static_ClassID();
//   X::Is_InClassID(id)        (virtual) true for X's own identifier; false at once for an
//                              identifier whose parent is P's (a sibling of X); otherwise
//                              P's own answer, called directly;
//   X::Downcast(Object*)       the object as an X when it is in X's class, else null (null
//                              stays null); also for const objects.
// A class declares them with RQ_DECLARE_CLASSID(X) in its body and defines them with
// RQ_DEFINE_CLASSID(X, P) in its source unit, inside namespace RQ (or the namespace of X),
// so that the stringised X is the bare class name. The behaviour lives in ClassIDScheme;
// the two macros only write the member declarations and their one-line bodies.
//
// Threads: identifiers are made under the language's thread-safe initialisation of
// function-local statics and only read afterwards; tests and casts take no lock.
#ifndef RQ_BASE_OBJECT_H
#define RQ_BASE_OBJECT_H

#include "rq/base/ClassID.h"

namespace RQ
{

class Object
{
public:
  virtual ClassID const& Inquire_ClassID() const = 0;
  // True only for Object's own identifier.
  virtual bool Is_InClassID(ClassID const& id) const;
  virtual ~Object() = default;

  // The identifier named "Object", without parent.
  static ClassID const& Static_ClassID();
  static Object* Downcast(Object* object);
  static Object const* Downcast(Object const* object);
};

// The rules of the standard operations, shared by every class of the scheme.
struct ClassIDScheme
{
  template<class X, class P>
  static bool Is_InClassID(X const& self, ClassID const& id)
  {
    if (id == X::Static_ClassID())
      return true;
    // Another class derived directly from P: not X nor any of X's ancestors.
    if (id.Inquire_ParentClassID() == P::Static_ClassID())
      return false;
    return self.P::Is_InClassID(id);
  }

  template<class X>
  static X* Downcast(Object* object)
  {
    if (object && object->Is_InClassID(X::Static_ClassID()))
      return static_cast<X*>(object);
    return nullptr;
  }

  template<class X>
  static X const* Downcast(Object const* object)
  {
    if (object && object->Is_InClassID(X::Static_ClassID()))
      return static_cast<X const*>(object);
    return nullptr;
  }
};

} // namespace RQ

// Declares the standard operations in the body of class X (they are public).
#define RQ_DECLARE_CLASSID(X)                                                               \
public:                                                                                     \
  static ::RQ::ClassID const& Static_ClassID();                                             \
  ::RQ::ClassID const& Inquire_ClassID() const override;                                    \
  bool Is_InClassID(::RQ::ClassID const& id) const override;                                \
  static X* Downcast(::RQ::Object* object);                                                 \
  static X const* Downcast(::RQ::Object const* object);

// Defines the standard operations of class X, whose parent class is P, in X's unit.
#define RQ_DEFINE_CLASSID(X, P)                                                             \
  ::RQ::ClassID const& X::Static_ClassID()                                                  \
  {                                                                                         \
    static ::RQ::ClassID const id(#X, P::Static_ClassID());                                 \
    return id;                                                                              \
  }                                                                                         \
  ::RQ::ClassID const& X::Inquire_ClassID() const { return Static_ClassID(); }              \
  bool X::Is_InClassID(::RQ::ClassID const& id) const                                       \
  {                                                                                         \
    return ::RQ::ClassIDScheme::Is_InClassID<X, P>(*this, id);                              \
  }                                                                                         \
  X* X::Downcast(::RQ::Object* object) { return ::RQ::ClassIDScheme::Downcast<X>(object); } \
  X const* X::Downcast(::RQ::Object const* object)                                          \
  {                                                                                         \
    return ::RQ::ClassIDScheme::Downcast<X>(object);                                        \
  }

#endif
