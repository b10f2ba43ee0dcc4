// TopologyLists: the two modes of every list inquiry of the container classes (count only,
// or clear the list and fill it) and the distinct entities of a run of sheets, each
// sheet's list read from its last entry to its first, in first-seen order (an EntitySet,
// whose marker bit is private to the call). Regions and models share them.
#ifndef RQ_SRC_TOPOLOGY_TOPOLOGYLISTS_H
#define RQ_SRC_TOPOLOGY_TOPOLOGYLISTS_H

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

template<class T>
EntityList<T> Gather_FromSheets(EntityList<Sheet> const& sheets, void (Sheet::*inquire)(EntityList<T>*, int*) const)
{
  EntitySet<T> seen;
  EntityList<T> found;
  for (int i = 0; i < sheets.Size(); i++)
  {
    EntityList<T> ofSheet;
    (sheets[i]->*inquire)(&ofSheet, nullptr);
    Gather_Reversed(ofSheet, seen, found);
  }
  return found;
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
