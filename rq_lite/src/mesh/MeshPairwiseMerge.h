// MeshPairwiseMerge: the pairwise merging that sheets (at common edges) and strings (at
// common vertices) share. The entities are held by reference, so those absorbed on the way
// read null; each entity, from the last to the second, is offered to the ones before it
// until one absorbs it, and the caller's list is then rebuilt with the survivors in their
// order; the common edges or vertices of a pair are split by their bending angle.
// Internal to rq_mesh.
#ifndef RQ_MESH_SRC_MESHPAIRWISEMERGE_H
#define RQ_MESH_SRC_MESHPAIRWISEMERGE_H

#include <vector>

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"

namespace RQ
{

// References to the entities of a list, in its order.
template<class T>
std::vector<EntityReference<T>> Hold_Entities(EntityList<T> const& list)
{
  std::vector<EntityReference<T>> held;
  held.reserve(list.Size());
  for (int i = 0; i < list.Size(); i++)
    held.emplace_back(list[i]);
  return held;
}

// merge(survivor, other, &merged) tries one pair. Every failing try's code is kept (the last
// one is answered, the others go on); *count (when given) counts the merges and *changed is
// set when one happened. `list` ends with the held entities that still exist.
template<class T, class MergePair>
Error Merge_Pairwise(std::vector<EntityReference<T>>& held, EntityList<T>& list, MergePair merge, int* count,
                     bool* changed)
{
  Error result;
  int const n = static_cast<int>(held.size());
  for (int last = n - 1; last >= 1; last--)
  {
    T* const other = held[last].Get();
    if (!other)
      continue;
    for (int i = 0; i < last; i++)
    {
      T* const entity = held[i].Get();
      if (!entity || entity == other)
        continue;
      bool merged = false;
      Error const error = merge(entity, other, &merged);
      if (error != Error::No_errors)
        result = error;
      if (merged)
      {
        *changed = true;
        if (count)
          (*count)++;
        break;
      }
    }
  }
  list.Clear();
  for (EntityReference<T>& entry : held)
    if (T* const entity = entry.Get())
      list.Append(entity);
  return result;
}

// Splits the common entities of a pair by their bending angle (bend(entity, &angle) gives
// it): those bending by more than `angle` go to `kept`; *smooth tells whether any bends by
// at most `angle`. The first failing bend is answered.
template<class T, class Bend>
Error Split_ByBending(EntityList<T> const& common, Bend bend, double angle, EntityList<T>& kept, bool* smooth)
{
  *smooth = false;
  for (int k = 0; k < common.Size(); k++)
  {
    double bending = 0.0;
    Error const error = bend(common[k], &bending);
    if (error != Error::No_errors)
      return error;
    if (bending > angle)
      kept.Append(common[k]);
    else
      *smooth = true;
  }
  return Error::No_errors;
}

} // namespace RQ

#endif
