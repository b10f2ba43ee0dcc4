// BSPTree: the generic layer of the projection tree, a binary space partition of an
// axis-aligned box by repeated halving. It owns the cells (allocated from its own pool of
// cell-sized slots), the extent box covered by the root and the cell counts, and drives
// the refinement: every leaf is asked through BSPTreeCell::Inquire_CellNeedsSplitting
// whether and where to split, and a split makes two children and hands the contents down
// through BSPTreeCell::Split. Only the projection layer (ProjectionBSPTree) derives from it.
//
// States: unbuilt (no root cell) or built. Assign_ExtentBox and Delete_Cells return a
// tree to the unbuilt state; refinement only adds cells.
//
// Errors: Refine without a root logs "BSPTree::Refine:  BSPTree contains no root
// BSPTreeCell!\n" and returns Invalid_bsptree (1029); a cell that cannot be allocated
// returns Insufficient_memory (2). Create_RootCell on a tree that has a root logs
// "BSPTree::Create_RootCell:  Root cell already exists!\n" and returns null; Locate_Point
// without a root logs "BSPTree::Locate_Point:  BSPTree contains no BSPTreeCells!\n" and
// returns null. Messages go through RQ::ErrorLogger as errors.
//
// Threads: a tree has no lock and is used by one thread at a time; the cell pool locks its
// own mutex while it hands out or takes back a slot.
#ifndef RQ_SURFACES_BSPTREE_H
#define RQ_SURFACES_BSPTREE_H

#include "rq/base/Error.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/MemoryChunk.h"
#include "rq/base/Vector3D.h"
#include "rq/surfaces/BSPTreeCell.h"

class BSPTree
{
public:
  BSPTree(BSPTree const&) = delete;
  BSPTree& operator=(BSPTree const&) = delete;
  // Deletes the root cell (and through it every cell), then the pool.
  virtual ~BSPTree();

  // One new cell of the concrete class from the pool, or null when memory ran out.
  virtual BSPTreeCell* Create_Cell() = 0;
  // Makes the root over the extent box (level 0, one cell, one leaf); null when a root
  // exists (logged) or memory ran out.
  virtual BSPTreeCell* Create_RootCell();

  // Refines from the root, the direction argument starting at 0.
  RQ::Error Refine();
  // At an internal cell refines the low, then the high child, with the cell's split
  // direction; at a leaf asks for a split and, when granted, makes both children and
  // refines them in the same pass. The first non-zero result.
  RQ::Error RecursivelyRefine(short direction, BSPTreeCell* cell);
  // Deletes all cells: no root, both counts 0; always 0.
  RQ::Error Delete_Cells();
  // Deletes all cells when built, then sets the extent box; 0.
  RQ::Error Assign_ExtentBox(RQ::IntervalVector3D const& box);
  // The leaf that holds the point: at each split the low child when the position is at or
  // above the point's coordinate, else the high child.
  BSPTreeCell* Locate_Point(RQ::Vector3D const& point) const;

  BSPTreeCell* Inquire_RootCell() const { return rootCell_; }
  RQ::IntervalVector3D const& Inquire_ExtentBox() const { return extentBox_; }
  unsigned int Inquire_NumCells() const { return numCells_; }
  unsigned int Inquire_NumLeafCells() const { return numLeafCells_; }
  // The pool the cells come from (its slot size is the cell size given to the constructor).
  RQ::MemoryChunk* Inquire_CellPool() { return &cellPool_; }

protected:
  // An empty tree whose pool has slots of cellSize bytes; the extent box is [1, 0] on all
  // three axes.
  explicit BSPTree(unsigned long cellSize);

  RQ::MemoryChunk cellPool_;
  BSPTreeCell* rootCell_;
  RQ::IntervalVector3D extentBox_;
  unsigned int numCells_;
  unsigned int numLeafCells_;
};

#endif
