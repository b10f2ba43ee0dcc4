// BSPTree: the root cell, the refinement driver, cell deletion and point location.
#include "rq/surfaces/BSPTree.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

// Builds a binary tree of axis-aligned cells over one box and finds the leaf that holds a point.
// The box is assigned first, the root cell copies it, and refinement then splits leaves until each
// cell declines. Cells come from a pool the tree owns, and the cell counts are kept in step with
// creation and deletion.
BSPTree::BSPTree(unsigned long cellSize)
  : cellPool_(cellSize), rootCell_(nullptr), extentBox_(RQ::IntervalVector3D::Invalid()),
    numCells_(0), numLeafCells_(0)
{
}

BSPTree::~BSPTree()
{
  // Cells reach the pool through their tree while being destroyed, so they must go before the
  // members do.
  delete rootCell_;
  rootCell_ = nullptr;
}

BSPTreeCell* BSPTree::Create_RootCell()
{
  if (rootCell_)
  {
    RQ::ErrorLogger::LogError("BSPTree::Create_RootCell:  Root cell already exists!\n");
    return nullptr;
  }
  BSPTreeCell* const root = Create_Cell();
  if (!root)
    return nullptr;
  numCells_++;
  numLeafCells_++;
  root->level_ = 0;
  root->extentBox_ = extentBox_;
  rootCell_ = root;
  return root;
}

RQ::Error BSPTree::Refine()
{
  if (!rootCell_)
  {
    RQ::ErrorLogger::LogError("BSPTree::Refine:  BSPTree contains no root BSPTreeCell!\n");
    return RQ::Error::Invalid_bsptree;
  }
  return RecursivelyRefine(0, rootCell_);
}

RQ::Error BSPTree::RecursivelyRefine(short direction, BSPTreeCell* cell)
{
  if (cell->Is_Leaf())
  {
    double position = 0.0;
    if (!cell->Inquire_CellNeedsSplitting(this, direction, &cell->splitDirection_, &position))
      return RQ::Error::No_errors;
    BSPTreeCell* const low = Create_Cell();
    if (!low)
      return RQ::Error::Insufficient_memory;
    BSPTreeCell* const high = Create_Cell();
    if (!high)
    {
      // Not yet linked to the parent, so nothing else would free it; the parent stays a leaf.
      delete low;
      return RQ::Error::Insufficient_memory;
    }
    numCells_ += 2;
    // The parent stops being a leaf as two join: a lone root goes from 1 cell, 1 leaf to 3 cells,
    // 2 leaves.
    numLeafCells_ += 1;
    short const axis = cell->splitDirection_;
    for (BSPTreeCell* child : {low, high})
    {
      child->level_ = cell->level_ + 1;
      child->extentBox_ = cell->extentBox_;
    }
    // An extent of [0, 10] split at 4 gives [0, 4] and [4, 10]; the other axes keep the parent's
    // range.
    low->extentBox_[axis].Max() = position;
    high->extentBox_[axis].Min() = position;
    cell->lowChild_ = low;
    cell->highChild_ = high;
    if (!cell->Split())
      return RQ::Error::Insufficient_memory;
  }
  // A cell split earlier comes straight here, so refining again resumes at the leaves. The high
  // side is refined even when the low side fails, and the low side's error takes precedence.
  RQ::Error const lowResult = RecursivelyRefine(cell->splitDirection_, cell->lowChild_);
  RQ::Error const highResult = RecursivelyRefine(cell->splitDirection_, cell->highChild_);
  return lowResult != RQ::Error::No_errors ? lowResult : highResult;
}

RQ::Error BSPTree::Delete_Cells()
{
  delete rootCell_;
  rootCell_ = nullptr;
  numCells_ = 0;
  numLeafCells_ = 0;
  return RQ::Error::No_errors;
}

RQ::Error BSPTree::Assign_ExtentBox(RQ::IntervalVector3D const& box)
{
  // Existing cells hold extents derived from the old box.
  if (rootCell_)
    Delete_Cells();
  extentBox_ = box;
  return RQ::Error::No_errors;
}

BSPTreeCell* BSPTree::Locate_Point(RQ::Vector3D const& point) const
{
  if (!rootCell_)
  {
    RQ::ErrorLogger::LogError("BSPTree::Locate_Point:  BSPTree contains no BSPTreeCells!\n");
    return nullptr;
  }
  BSPTreeCell* cell = rootCell_;
  while (!cell->Is_Leaf())
  {
    short const axis = cell->splitDirection_;
    // A point exactly on the split plane goes to the low child.
    cell = cell->Inquire_SplitPosition() >= point[axis] ? cell->lowChild_ : cell->highChild_;
  }
  return cell;
}
