// BSPTreeCell: pool allocation and the recursive deletion of cells.
#include "rq/surfaces/BSPTreeCell.h"

#include <new>

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/BSPTree.h"

namespace
{

// The pool of the cell being deleted, handed from the end of the destructor chain to
// operator delete (which may not read the destroyed cell).
thread_local RQ::MemoryChunk* poolOfDeletedCell = nullptr;

} // namespace

void* BSPTreeCell::operator new(std::size_t size, BSPTree* tree) noexcept
{
  RQ::MemoryChunk* const pool = tree->Inquire_CellPool();
  if (size == pool->ObjectSize())
    return pool->ObjectCreate();
  RQ::ErrorLogger::LogInfo("BSPTreeCell::operator new:  Unexpected size!\n");
  return ::operator new(size, std::nothrow);
}

void BSPTreeCell::operator delete(void* memory, BSPTree* tree) noexcept
{
  RQ::MemoryChunk* const pool = tree->Inquire_CellPool();
  // The constructors do not fail; the slot goes back as it was taken.
  pool->ObjectFree(memory);
}

void BSPTreeCell::operator delete(void* memory, std::size_t size)
{
  RQ::MemoryChunk* const pool = poolOfDeletedCell;
  poolOfDeletedCell = nullptr;
  if (pool && size == pool->ObjectSize())
    pool->ObjectFree(memory);
  else
    ::operator delete(memory);
}

BSPTreeCell::BSPTreeCell(BSPTree* tree)
  : extentBox_(RQ::IntervalVector3D::Invalid()), level_(0), splitDirection_(-1),
    lowChild_(nullptr), highChild_(nullptr), tree_(tree)
{
}

BSPTreeCell::~BSPTreeCell()
{
  delete lowChild_;
  delete highChild_;
  // Last in the chain: the children's deletions are done with the hand-over.
  poolOfDeletedCell = tree_->Inquire_CellPool();
}
