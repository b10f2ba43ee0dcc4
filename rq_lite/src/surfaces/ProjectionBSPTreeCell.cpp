// ProjectionBSPTreeCell: the split decision by surface-area cost, the spanning rule that
// disables axes, and the distribution of a leaf's objects over its children.
#include "rq/surfaces/ProjectionBSPTreeCell.h"

#include <cstring>

#include "rq/base/Tolerance.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"

// Decides, while a tree is built, whether a cell stays a leaf or is split, and on a split hands
// its objects to the two children. Inquire_CellNeedsSplitting takes the cheapest axis from
// Compute_SplitDirection, whose cost calls can also disable an axis as a side effect. Split relies
// on the split direction and on both children with their boxes being in place before it runs. It
// copies splitDisabled_ down, so an axis given up in a cell starts out given up in its children.
ProjectionBSPTreeCell::ProjectionBSPTreeCell(ProjectionBSPTree* tree)
  : BSPTreeCell(tree), splitDisabled_{false, false, false}
{
}

ProjectionBSPTreeCell::~ProjectionBSPTreeCell() = default;

ProjectionBSPTree* ProjectionBSPTreeCell::ProjectionTree() const
{
  return static_cast<ProjectionBSPTree*>(tree_);
}

// A refusal to split also adds the cell to the tree's leaf totals, so a second call for the same
// leaf would count it twice.
bool ProjectionBSPTreeCell::Inquire_CellNeedsSplitting(BSPTree const*, short, short* splitDirection,
                                                       double* splitPosition) const
{
  ProjectionBSPTree* const tree = ProjectionTree();
  unsigned long const count = objects_.Size();
  if (level_ < tree->maxLevel_ && count > static_cast<unsigned long>(tree->maxObjectsPerCell_))
  {
    *splitDirection = Compute_SplitDirection(splitPosition);
    if (*splitDirection >= 0)
      return true;
  }
  *splitDirection = -1;
  if (count > 0)
  {
    tree->numNonEmptyLeafCells_++;
    tree->numObjectRefs_ += static_cast<unsigned int>(count);
    if (count > tree->maxObjectRefsPerCell_)
      tree->maxObjectRefsPerCell_ = static_cast<unsigned int>(count);
    double volume = extentBox_.X().Width() * extentBox_.Y().Width();
    if (!tree->twoDimensional_)
      volume *= extentBox_.Z().Width();
    tree->nonEmptyVolume_ += volume;
  }
  // Empty leaves count towards the level totals too, unlike the totals above.
  tree->sumLeafLevels_ += static_cast<unsigned int>(level_);
  if (static_cast<unsigned int>(level_) > tree->maxLeafLevel_)
    tree->maxLeafLevel_ = static_cast<unsigned int>(level_);
  return false;
}

// Each enabled axis offers one candidate, the midpoint of the cell. The answer is -1, with
// *position untouched, when no axis is left.
short ProjectionBSPTreeCell::Compute_SplitDirection(double* position) const
{
  short axes[3];
  double positions[3];
  double costs[3];
  int n = 0;
  for (short axis = 0; axis < 3; axis++)
    if (!splitDisabled_[axis])
    {
      axes[n] = axis;
      positions[n] = extentBox_[axis].Midpoint();
      n++;
    }
  if (n == 0)
    return -1;
  for (int i = n - 1; i >= 0; i--)
  {
    int counts[3];
    costs[i] = Compute_Split_Cost(axes[i], positions[i], counts);
    if (splitDisabled_[axes[i]])
    {
      // Costs from the last candidate down: the last one is already computed.
      axes[i] = axes[n - 1];
      positions[i] = positions[n - 1];
      costs[i] = costs[n - 1];
      // For candidates 0, 1, 2 with axis 0 disabled last, entry 2 moves into slot 0 and the list
      // becomes 2, 1.
      n--;
    }
  }
  if (n == 0)
    return -1;
  int best = -1;
  double bestCost = 1e100;
  // The strict comparison lets the first entry win a tie, which after a removal need not be the
  // lowest axis.
  for (int i = 0; i < n; i++)
    if (costs[i] < bestCost)
    {
      bestCost = costs[i];
      best = i;
    }
  if (best < 0)
    return -1;
  *position = positions[best];
  return axes[best];
}

// An object that only touches the plane counts for both sides: at position 5 a range of 1 to 5
// lands in counts[2]. Split uses the same comparisons, so the cost reflects the lists the children
// get.
void ProjectionBSPTreeCell::Classify_Objects(short axis, double position, int* counts) const
{
  counts[0] = counts[1] = counts[2] = 0;
  unsigned long const n = objects_.Size();
  for (unsigned long i = 0; i < n; i++)
  {
    RQ::Interval const& range = objects_[i]->Inquire_ObjectBox()[axis];
    if (position > range.Max())
      counts[0]++;
    else if (range.Min() > position)
      counts[1]++;
    else
      counts[2]++;
  }
}

// The cost is the surface area of each half times the objects it would hold. A 4 x 2 x 2 cell
// split at the middle of x gives two halves of area 24; with 3 objects low, 1 high and 1 in both,
// the cost is 4 * 24 + 2 * 24 = 144.
double ProjectionBSPTreeCell::Compute_Split_Cost(short axis, double position, int* counts) const
{
  Classify_Objects(axis, position, counts);
  if (static_cast<unsigned long>(counts[2]) == objects_.Size())
  {
    Conditionally_Disable_Splitting(axis);
    // The zero is never compared, because Compute_SplitDirection drops a disabled axis before it
    // looks for the lowest cost.
    if (splitDisabled_[axis])
      return 0.0;
  }
  RQ::Interval const& range = extentBox_[axis];
  double const d = position - range.Min();
  double const e = range.Max() - position;
  double lowArea, highArea;
  if (ProjectionTree()->twoDimensional_)
  {
    // In two dimensions the perimeter of each half takes the place of its area.
    double const w = extentBox_[(axis + 1) % 2].Width();
    lowArea = 2.0 * (d + w);
    highArea = 2.0 * (e + w);
  }
  else
  {
    double const a = extentBox_[(axis + 1) % 3].Width();
    double const b = extentBox_[(axis + 2) % 3].Width();
    lowArea = 2.0 * (d * a + d * b + a * b);
    highArea = 2.0 * (e * a + e * b + a * b);
  }
  return (counts[0] + counts[2]) * lowArea + (counts[1] + counts[2]) * highArea;
}

int ProjectionBSPTreeCell::Count_SpanningObjects(short axis) const
{
  double const t = RQ::Tolerance::SamePoint_;
  RQ::Interval const& cell = extentBox_[axis];
  int spanning = 0;
  unsigned long const n = objects_.Size();
  for (unsigned long i = 0; i < n; i++)
  {
    RQ::Interval const& range = objects_[i]->Inquire_ObjectBox()[axis];
    if (range.Min() - t <= cell.Min() && range.Max() + t >= cell.Max())
      spanning++;
  }
  return spanning;
}

void ProjectionBSPTreeCell::Conditionally_Disable_Splitting(short axis) const
{
  // Up to 100 objects, all of them must span the cell; of 200, 199 are enough. An empty cell keeps
  // its axis, since 0 > 0 fails.
  if (static_cast<double>(Count_SpanningObjects(axis)) > 0.99 * static_cast<double>(objects_.Size()))
    splitDisabled_[axis] = true;
}

bool ProjectionBSPTreeCell::Split()
{
  ProjectionBSPTreeCell* const low = Inquire_LowCell();
  ProjectionBSPTreeCell* const high = Inquire_HighCell();
  for (int k = 0; k < 3; k++)
  {
    low->splitDisabled_[k] = splitDisabled_[k];
    high->splitDisabled_[k] = splitDisabled_[k];
  }
  short const axis = splitDirection_;
  double const p = low->extentBox_[axis].Max();
  unsigned long const n = objects_.Size();

  // Every object might reach the high side, so the list starts at full size and is trimmed after
  // the loop.
  high->objects_.Resize(n);
  if (high->objects_.Size() != n)
    return false;
  unsigned long highCount = 0;
  unsigned long lowCount = n;
  ProjectionObject** list = objects_.Data();
  // Running backwards makes the in-place removal work: the entry moved into the gap has already
  // been examined. With A, B, C and only B wholly high, C takes B's slot and lowCount drops to 2.
  // The order of the list is not kept.
  for (unsigned long i = n; i-- > 0;)
  {
    ProjectionObject* const object = list[i];
    RQ::Interval const& range = object->Inquire_ObjectBox()[axis];
    if (p > range.Max())
      continue; // low side only
    high->objects_[highCount++] = object;
    if (range.Min() > p)
      list[i] = list[--lowCount]; // high side only
  }
  high->objects_.Resize(highCount);

  // The parent's remaining list goes to the low child.
  low->objects_.Resize(lowCount);
  if (low->objects_.Size() != lowCount)
    return false;
  // memcpy requires valid pointers even for zero bytes, so an empty list skips it.
  if (lowCount > 0)
    std::memcpy(low->objects_.Data(), list, lowCount * sizeof(ProjectionObject*));
  objects_.Resize(0);

  // The split separated nothing. The children are smaller than this cell, so objects that did not
  // span it may span them, and the axis is tested again there.
  if (lowCount == n && highCount == n)
  {
    low->Conditionally_Disable_Splitting(axis);
    high->Conditionally_Disable_Splitting(axis);
  }
  return true;
}
