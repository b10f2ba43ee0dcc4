// TopologyLists: the two modes of every list inquiry of the container classes (count only,
// or clear the list and fill it) and the lists gathered from a run of parents (sheets,
// shells, faces, loops) through one of their list inquiries: every entry in turn, or the
// distinct entities in first-seen order (an EntitySet, whose marker bit is private to the
// call), each parent's list read forward or from its last entry to its first. Faces,
// sheets, shells, regions and models share them, and the running of one operation over
// every entry of a list that answers the last failure.
#ifndef RQ_SRC_TOPOLOGY_TOPOLOGYLISTS_H
#define RQ_SRC_TOPOLOGY_TOPOLOGYLISTS_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"
#include "rq/topology/Sheet.h"

namespace RQ
{

namespace TopologyLists
{

template<class T>
void Hand_Out(EntityList<T> const& found, EntityList<T>* list, int* count)
{
  if (count)
    *count = found.Size();
  else
    *list = found;
}

template<class T>
void Gather_Reversed(EntityList<T> const& ofOne, EntitySet<T>& seen, EntityList<T>& found)
{
  for (int k = ofOne.Size() - 1; k >= 0; k--)
    if (seen.Insert(ofOne[k]))
      found.Append(ofOne[k]);
}

// Every entry of each parent's list, in turn (an entity met twice is listed twice).
template<class P, class T, class Owner>
EntityList<T> Concatenate(EntityList<P> const& parents, void (Owner::*inquire)(EntityList<T>*, int*) const)
{
  EntityList<T> found;
  for (int i = 0; i < parents.Size(); i++)
  {
    EntityList<T> ofOne;
    (parents[i]->*inquire)(&ofOne, nullptr);
    found += ofOne;
  }
  return found;
}

// The distinct entities of the parents' lists in first-seen order, each list read forward.
template<class P, class T, class Owner>
EntityList<T> Gather_Distinct(EntityList<P> const& parents, void (Owner::*inquire)(EntityList<T>*, int*) const)
{
  EntitySet<T> seen;
  EntityList<T> found;
  for (int i = 0; i < parents.Size(); i++)
  {
    EntityList<T> ofOne;
    (parents[i]->*inquire)(&ofOne, nullptr);
    for (int k = 0; k < ofOne.Size(); k++)
      if (seen.Insert(ofOne[k]))
        found.Append(ofOne[k]);
  }
  return found;
}

// The same, each parent's list read from its last entry to its first.
template<class P, class T, class Owner>
EntityList<T> Gather_FromSheets(EntityList<P> const& parents, void (Owner::*inquire)(EntityList<T>*, int*) const)
{
  EntitySet<T> seen;
  EntityList<T> found;
  for (int i = 0; i < parents.Size(); i++)
  {
    EntityList<T> ofOne;
    (parents[i]->*inquire)(&ofOne, nullptr);
    Gather_Reversed(ofOne, seen, found);
  }
  return found;
}

// Runs the operation on every entry in list order; the last non-zero status, else 0.
template<class T, class Owner>
Error Each_LastFailure(EntityList<T> const& entries, Error (Owner::*operation)())
{
  Error result;
  for (int i = 0; i < entries.Size(); i++)
  {
    Error const status = (entries[i]->*operation)();
    if (status != Error::No_errors)
      result = status;
  }
  return result;
}

// Walks a ring from `first` along `next` once (a null link ends it too).
template<class T, class Visit>
void Walk_Ring(T* first, T* T::*next, Visit visit)
{
  T* member = first;
  while (member)
  {
    visit(member);
    member = member->*next;
    if (member == first)
      break;
  }
}

} // namespace TopologyLists

} // namespace RQ

#endif
