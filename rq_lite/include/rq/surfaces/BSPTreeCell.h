// BSPTreeCell: one cell of a BSPTree, the generic layer of the projection tree. A cell is
// an axis-aligned box at some depth; a leaf has no children, an internal cell has both,
// made by halving the box along one axis. The split position is not stored: it is the
// upper bound of the low child's box along the split axis (equal to the lower bound of the
// high child's), so the low child covers [low bound, position] and the high child
// [position, high bound]; the other two axes are the parent's.
//
// Memory: cells are made only with `new (tree) Class(tree)` and come from the tree's cell
// pool when the class's size equals the pool's slot size; otherwise the information
// "BSPTreeCell::operator new:  Unexpected size!\n" is logged and the general heap is used.
// Deleting a cell first deletes its low child, then its high child, and gives the memory
// back to wherever it came from. The pool locks its own mutex; a cell itself takes no lock
// and belongs to the one thread that uses its tree.
//
// The split decision and the distribution of the contents are the concrete layer's
// (Inquire_CellNeedsSplitting, Split); the refinement driver lives in BSPTree.
//
// The projection classes (the trees, their cells and objects) stand outside namespace RQ.
#ifndef RQ_SURFACES_BSPTREECELL_H
#define RQ_SURFACES_BSPTREECELL_H

#include <cstddef>

#include "rq/base/IntervalVector3D.h"

class BSPTree;

class BSPTreeCell
{
public:
  // A slot of the tree's pool (or the heap when the sizes differ); null when memory ran out.
  static void* operator new(std::size_t size, BSPTree* tree) noexcept;
  // Called only when a constructor fails after the placement form.
  static void operator delete(void* memory, BSPTree* tree) noexcept;
  static void operator delete(void* memory, std::size_t size);

  BSPTreeCell(BSPTreeCell const&) = delete;
  BSPTreeCell& operator=(BSPTreeCell const&) = delete;
  // Deletes the low child, then the high child.
  virtual ~BSPTreeCell();

  // Whether this leaf is to be split; when it is, the axis and the position go into the
  // out-parameters. `direction` is the split direction of the parent (unused by the
  // projection layer).
  virtual bool Inquire_CellNeedsSplitting(BSPTree const* tree, short direction,
                                          short* splitDirection, double* splitPosition) const = 0;
  // Distributes the contents of this cell over its two new children (box, level and split
  // direction already set); false when memory ran out.
  virtual bool Split() = 0;

  RQ::IntervalVector3D const& Inquire_ExtentBox() const { return extentBox_; }
  int Inquire_Level() const { return level_; }
  // 0, 1 or 2 on an internal cell; -1 on a leaf whose split was refused.
  short Inquire_SplitDirection() const { return splitDirection_; }
  // The low child's upper bound along the split axis (internal cells only).
  double Inquire_SplitPosition() const { return lowChild_->extentBox_[splitDirection_].Max(); }
  BSPTreeCell* Inquire_LowChild() const { return lowChild_; }
  BSPTreeCell* Inquire_HighChild() const { return highChild_; }
  bool Is_Leaf() const { return lowChild_ == nullptr; }
  BSPTree* Inquire_Tree() const { return tree_; }

protected:
  // A leaf of the tree with no children, level 0, split direction -1 and an unset box.
  explicit BSPTreeCell(BSPTree* tree);

  RQ::IntervalVector3D extentBox_;
  int level_;
  short splitDirection_;
  BSPTreeCell* lowChild_;
  BSPTreeCell* highChild_;
  BSPTree* tree_;

  friend class BSPTree;
};

#endif
