// call_with_derived<Sequence>: finds the concrete class of an object held by its base
// among a closed compile-time list of classes, and calls a functor with the object cast
// to that class.
//
// Contract: Sequence is a Boost.MPL sequence; Base offers derivedTypeID() (the
// std::type_info of the concrete class) and a member template cast<T>() that checks it.
// The classes are tried in list order and the first whose identity equals
// derivedTypeID() is called: func(base.cast<T>(), args...), the further arguments
// forwarded unchanged. An object of no listed class (always so for an empty list)
// raises DeveloperException "\nCould not find derived type:\n\n<class>\n\nin the
// sequence:\n\n<list>" with both names demangled, before anything is called. What the
// functor raises passes through.
#ifndef VARN_TOOLS_CALL_WITH_DERIVED_H
#define VARN_TOOLS_CALL_WITH_DERIVED_H

#include <string>
#include <typeinfo>
#include <utility>

#include <boost/mpl/begin_end.hpp>
#include <boost/mpl/deref.hpp>
#include <boost/mpl/next.hpp>

#include "tools/VARNException.h"

namespace VARN
{

namespace call_with_derived_detail
{

// The demangled name of a class (a leading '*' of the raw name skipped).
inline std::string typeName(const std::type_info& id)
{
  const char* name = id.name();
  if (*name == '*')
    ++name;
  return demangle(name);
}

// Tries the classes from Iter to End in order; false when none matches.
template <class Iter, class End>
struct Finder
{
  template <class Func, class Base, class... Args>
  static bool call(const std::type_info& id, Func& func, Base& base, Args&&... args)
  {
    typedef typename boost::mpl::deref<Iter>::type Derived;
    if (id == typeid(Derived))
    {
      func(base.template cast<Derived>(), std::forward<Args>(args)...);
      return true;
    }
    return Finder<typename boost::mpl::next<Iter>::type, End>::call(id, func, base, std::forward<Args>(args)...);
  }
};

template <class End>
struct Finder<End, End>
{
  template <class Func, class Base, class... Args>
  static bool call(const std::type_info&, Func&, Base&, Args&&...)
  {
    return false;
  }
};

} // namespace call_with_derived_detail

template <class Sequence, class Func, class Base, class... Args>
void call_with_derived(Func&& func, Base& base, Args&&... args)
{
  typedef call_with_derived_detail::Finder<typename boost::mpl::begin<Sequence>::type,
                                           typename boost::mpl::end<Sequence>::type> Finder;
  const std::type_info& id = base.derivedTypeID();
  if (Finder::call(id, func, base, std::forward<Args>(args)...))
    return;
  VARN_DEVELOPER_EXCEPTION("\nCould not find derived type:\n\n%s\n\nin the sequence:\n\n%s",
                           call_with_derived_detail::typeName(id).c_str(),
                           call_with_derived_detail::typeName(typeid(Sequence)).c_str());
}

} // namespace VARN

#endif // VARN_TOOLS_CALL_WITH_DERIVED_H
