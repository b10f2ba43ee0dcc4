// TopologyRing: the one discipline of the circular, doubly linked rings that the topology
// keeps (wires, regions and strings of a model, edges of a string, coedges of a loop).
// The holder keeps the head; a single member links to itself both ways; an empty ring is
// a null head. A member joins before the head, so a walk from the head along the next
// links meets the members in the order they joined. Leaving moves the head to the next
// member (the last member leaves a null head) and clears the member's two links; the
// member's other fields are the caller's. Threads: as all topology editing.
#ifndef RQ_SRC_TOPOLOGY_TOPOLOGYRING_H
#define RQ_SRC_TOPOLOGY_TOPOLOGYRING_H

namespace RQ
{

namespace TopologyRing
{

// `head` may be declared as a base class of the members (a loop's slot holds a Topology).
template<class H, class T>
void Insert(H*& head, T* member, T* T::*prev, T* T::*next)
{
  if (!head)
  {
    member->*prev = member;
    member->*next = member;
    head = member;
    return;
  }
  T* const first = static_cast<T*>(head);
  T* const last = first->*prev;
  member->*prev = last;
  member->*next = first;
  last->*next = member;
  first->*prev = member;
}

template<class H, class T>
void Remove(H*& head, T* member, T* T::*prev, T* T::*next)
{
  if (member->*next == member)
    head = nullptr;
  else
  {
    (member->*prev)->*next = member->*next;
    (member->*next)->*prev = member->*prev;
    if (head == member)
      head = member->*next;
  }
  member->*prev = nullptr;
  member->*next = nullptr;
}

} // namespace TopologyRing

} // namespace RQ

#endif
