// The merging step that curved sheets and curved strings share when they are reshaped by
// bending angles: the caller's list held by references, later entries merging into earlier
// ones across smooth common boundaries (edges between sheets, vertices between strings),
// keeping the sharp ones, and the survivors handed back.
#ifndef RQ_SRC_CURVED_SMOOTHMERGING_H
#define RQ_SRC_CURVED_SMOOTHMERGING_H

#include <vector>

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"

namespace RQ
{
namespace SmoothMerging
{

// The entries of `list` held by references, so that one merged away reads null from then on.
template <class Whole>
std::vector<EntityReference<Whole>> Hold(EntityList<Whole> const& list)
{
  std::vector<EntityReference<Whole>> held;
  held.reserve(list.Size());
  for (int i = 0; i < list.Size(); i++)
    held.emplace_back(list[i]);
  return held;
}

// `list` becomes the survivors among the held entries, in their order.
template <class Whole>
void Keep_Survivors(std::vector<EntityReference<Whole>>& held, EntityList<Whole>& list)
{
  list.Clear();
  for (EntityReference<Whole>& entry : held)
    if (Whole* const survivor = entry.Get())
      list.Append(survivor);
}

// Later entries of `held` merge into earlier ones: each is offered to the earlier entries
// in order and merges into the first that is mergeable with it, when `classify` (given the
// common boundaries, `angle` and `result`) finds at least one of them smooth and does not
// refuse the pair; the sharp ones it names stay as boundaries. A failure goes to *result
// and the step goes on with the next pair. The number of merges.
template <class Whole, class Boundary, class Verdict>
int Merge_Smoothly(std::vector<EntityReference<Whole>>& held, double angle, Error* result,
                   Verdict (*classify)(EntityList<Boundary> const&, double, Error*))
{
  int merges = 0;
  int const n = static_cast<int>(held.size());
  for (int last = n - 1; last >= 1; last--)
  {
    for (int i = 0; i < last; i++)
    {
      Whole* const absorbed = held[last].Get();
      Whole* const kept = held[i].Get();
      if (!absorbed)
        break;
      if (!kept || kept == absorbed)
        continue;
      bool mergeable = false;
      EntityList<Boundary> common;
      Error const asked = kept->Op_Inquire_Mergeable(absorbed, &mergeable, &common);
      if (asked != Error::No_errors)
      {
        *result = asked;
        continue;
      }
      if (!mergeable)
        continue;
      Verdict const verdict = classify(common, angle, result);
      if (verdict.refused || !verdict.smooth)
        continue;
      Error const merged = kept->Op_Merge(absorbed, &verdict.sharp);
      if (merged != Error::No_errors)
      {
        *result = merged;
        continue;
      }
      ++merges;
      break;
    }
  }
  return merges;
}

} // namespace SmoothMerging
} // namespace RQ

#endif
