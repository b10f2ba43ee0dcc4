// TopologyGather: the distinct faces and sheets met from a list of coedges and singular
// loops, gathered through an EntitySet in order of first visit, in the two modes of every
// list inquiry (count only, or clear the list and fill it). The vertex's and the edge's
// collecting inquiries share it. Threads: the marker bit is private to the call.
#ifndef RQ_SRC_TOPOLOGY_TOPOLOGYGATHER_H
#define RQ_SRC_TOPOLOGY_TOPOLOGYGATHER_H

#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"

namespace RQ
{

namespace TopologyGather
{

// `Pick` maps a face to the entity gathered (the face itself or its sheet); `loops` may be
// null.
template<class T, class Pick>
void Gather(EntityList<Coedge> const& coedges, EntityList<Loop> const* loops, Pick pick, EntityList<T>* out,
            int* count)
{
  EntitySet<T> seen;
  EntityList<T> found;
  auto visit = [&](Face* face) {
    T* const entity = face ? pick(face) : nullptr;
    if (entity && seen.Insert(entity))
      found.Append(entity);
  };
  for (int i = 0; i < coedges.Size(); i++)
    visit(coedges[i]->Inquire_Face());
  for (int i = 0; loops && i < loops->Size(); i++)
    visit((*loops)[i]->Inquire_Face());
  if (count)
  {
    *count = found.Size();
    return;
  }
  *out = found;
}

} // namespace TopologyGather

} // namespace RQ

#endif
