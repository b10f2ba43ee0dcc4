// CMeshRegion separation: the cells connected to a cell across the faces the face cache
// records, moving cells between compressed regions, splitting cells off into a new mesh
// region, separating a region into its connected parts, and finding and merging with the
// mesh region on whose side of the covering sheets the cells lie.
#include "rq/cmesh/CMeshRegion.h"

#include "CMeshRegionParts.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Shell.h"

namespace RQ
{

namespace
{

// The walk record of Compute_BoundingRegion: the first region found and the walk's code.
struct BoundingRegionWalk
{
  Region* region = nullptr;
  Error error = Error::No_errors;
};

// The region on the given side of the sheet (null when that side lies on no shell).
Region* Side_Region(MeshSheet const* sheet, bool front)
{
  Shell const* const shell = sheet ? sheet->Inquire_Shell(front) : nullptr;
  return shell ? shell->Inquire_Region() : nullptr;
}

} // namespace

void KeyValuePair_FindOwningRegion(CMeshFace const& /*key*/, CMeshFace::Neighbors const& value, void* context)
{
  if (!value.sheetFace)
    return;
  BoundingRegionWalk* const walk = static_cast<BoundingRegionWalk*>(context);
  // Only the corner order matters for which way the sheet face runs against the key.
  int rotation = 0;
  bool reversed = false;
  CMeshSheetFace_FaceRecord(*value.sheetFace).Create_KeyCMeshFace(&rotation, &reversed, true);
  MeshSheet const* const sheet = value.cMeshSheet ? value.cMeshSheet->Inquire_MeshSheet() : nullptr;
  // A front cell's face runs opposite to the key: the cells lie behind the sheet (its
  // second shell) when the sheet face runs the other way from their face.
  bool const front = value.frontCell != nullptr;
  Region* const region = Side_Region(sheet, front != reversed);
  if (!walk->region)
  {
    walk->region = region;
    return;
  }
  if (region != walk->region)
  {
    ErrorLogger::LogError(
      "INTERNAL ERROR:  CMeshRegion::Compute_BoundingRegion:  CMeshCells bounded by multiple MeshRegions!\n");
    walk->error = Error::Invalid_topology;
  }
}

Array<CMeshCell*> CMeshRegion::Inquire_ConnectedCells(CMeshCell const* cell) const
{
  CMeshCell* const start = const_cast<CMeshCell*>(cell);
  Array<CMeshCell*> connected;
  connected.Append(start);
  Hash<CMeshCell*, bool> visited;
  visited.Insert(start, true);

  CMeshFaceData const& cache = Inquire_CMeshFaceCache();
  if (cache.error_ != Error::No_errors)
    return Array<CMeshCell*>();
  for (int i = 0; i < connected.Size(); i++)
  {
    CMeshCell const* const at = connected.ConstData()[i];
    CMeshCellFace const* rows = nullptr;
    int count = 0;
    if (!CMeshCell_Faces(*at, &rows, &count))
      return Array<CMeshCell*>();
    for (int j = 0; j < count; j++)
    {
      int rotation = 0;
      bool reversed = false;
      CMeshFace const key = CMeshCell_FaceRecord(*at, rows[j]).Create_KeyCMeshFace(&rotation, &reversed, false);
      CMeshFace::Neighbors const& value = cache.hash_.Value(key);
      // A covering sheet separates the cells on its two sides.
      if (value.sheetFace)
        continue;
      CMeshCell* neighbour = nullptr;
      if (value.frontCell == at)
        neighbour = value.backCell;
      else if (value.backCell == at)
        neighbour = value.frontCell;
      else
      {
        ErrorLogger::LogError(
          "INTERNAL ERROR:  CMeshRegion::Inquire_ConnectedCells:  CMeshFace has unexpected topology!\n");
        return Array<CMeshCell*>();
      }
      if (neighbour && !visited.Contains(neighbour))
      {
        visited.Insert(neighbour, true);
        connected.Append(neighbour);
      }
    }
  }
  return connected;
}

Error CMeshRegion::Op_Transfer_CMeshCells(CMeshRegion* source, Array<CMeshCell*> const& cells)
{
  if (cells.IsEmpty())
    return Error::No_errors;
  // The positions first: unsharing the source's array below may move its records.
  Array<int> positions;
  CMeshCell const* const base = source->cells_.ConstData();
  for (int k = 0; k < cells.Size(); k++)
    positions.Append(static_cast<int>(cells[k] - base));

  int const first = cells_.Size();
  cells_.Resize(first + cells.Size());
  for (int k = 0; k < cells.Size(); k++)
  {
    cells_[first + k] = source->cells_.ConstData()[positions[k]];
    // A NoType slot marks a cell given away.
    source->cells_[positions[k]] = CMeshCell();
  }
  Flush_CMeshFaceCache();
  Flush_CMeshEdgeCache();

  bool const allMoved = source->cells_.Size() == cells.Size();
  bool const identified = !cellIdentifiers_.IsEmpty() || !source->cellIdentifiers_.IsEmpty();
  if (identified)
  {
    while (cellIdentifiers_.Size() < cells_.Size())
      cellIdentifiers_.Append(-1);
    while (source->cellIdentifiers_.Size() < source->cells_.Size())
      source->cellIdentifiers_.Append(-1);
    for (int k = 0; k < cells.Size(); k++)
      cellIdentifiers_[first + k] = source->cellIdentifiers_.ConstData()[positions[k]];
  }
  if (allMoved)
  {
    // Its destructor finds no node in the marked slots and unregisters it.
    source->Delete();
    return Error::No_errors;
  }
  // The identifiers go with their slots, so both arrays stay parallel.
  for (int i = source->cells_.Size() - 1; i >= 0; i--)
    if (source->cells_.ConstData()[i].type_ == CMeshElement::NoType)
    {
      source->cells_.RemoveUnordered(i);
      if (identified)
        source->cellIdentifiers_.RemoveUnordered(i);
    }
  source->Flush_CMeshFaceCache();
  source->Flush_CMeshEdgeCache();
  return Error::No_errors;
}

Error CMeshRegion::Op_Split(Array<CMeshCell*> const& cells, MeshRegion** newRegion)
{
  *newRegion = nullptr;
  if (!meshRegion_)
    return Error::Invalid_specification;
  EntityList<Shell> const noShells;
  Region* made = nullptr;
  Error const split = meshRegion_->Op_Split(&noShells, &made);
  if (split != Error::No_errors)
    return split;
  MeshRegion* const region = MeshRegion::Downcast(made);
  if (!region)
    return Error::Invalid_topology;
  *newRegion = region;
  CMeshRegion* const form = Create(region);
  return form->Op_Transfer_CMeshCells(this, cells);
}

Error CMeshRegion::Op_Separate()
{
  if (cells_.IsEmpty())
    return Merge_Conditionally();
  for (;;)
  {
    Array<CMeshCell*> const connected = Inquire_ConnectedCells(cells_.ConstData());
    if (connected.IsEmpty())
    {
      // No cell can be moved: splitting off an empty list would make empty regions
      // without end.
      Error const cached = Inquire_CMeshFaceCache().error_;
      return cached != Error::No_errors ? cached : Error::Invalid_topology;
    }
    if (connected.Size() == cells_.Size())
      return Merge_Conditionally();
    MeshRegion* made = nullptr;
    Error const split = Op_Split(connected, &made);
    if (split != Error::No_errors)
      return split;
    CMeshRegion* const part = made->Inquire_CachedCMeshRegion();
    Error const merged = part ? part->Merge_Conditionally() : Error::Invalid_topology;
    if (merged != Error::No_errors)
      return merged;
  }
}

Error CMeshRegion::Compute_BoundingRegion(MeshRegion** region) const
{
  *region = nullptr;
  if (cells_.IsEmpty())
    return Error::No_errors;
  CMeshFaceData const& cache = Inquire_CMeshFaceCache();
  if (cache.error_ != Error::No_errors)
    return cache.error_;
  BoundingRegionWalk walk;
  cache.hash_.Scan(&KeyValuePair_FindOwningRegion, &walk);
  if (walk.error != Error::No_errors)
    return walk.error;
  *region = MeshRegion::Downcast(walk.region);
  return Error::No_errors;
}

Error CMeshRegion::Merge_Conditionally()
{
  if (cells_.IsEmpty())
    return Error::No_errors;
  MeshRegion* bounding = nullptr;
  Error const found = Compute_BoundingRegion(&bounding);
  if (found != Error::No_errors)
    return found;
  if (!bounding)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CMeshRegion::Merge_Conditionally:  Cannot determine bounding MeshRegion!\n");
    return Error::Invalid_topology;
  }
  if (bounding == meshRegion_)
    return Error::No_errors;
  if (bounding->Inquire_CachedCMeshRegion())
  {
    ErrorLogger::LogError(
      "INTERNAL ERROR:  CMeshRegion::Merge_Conditionally:  Bounding MeshRegion already owns a CMeshRegion!\n");
    return Error::Invalid_topology;
  }
  return Op_Merge(bounding);
}

Error CMeshRegion::Op_Merge(MeshRegion* other)
{
  if (other && other->Inquire_CachedCMeshRegion())
  {
    ErrorLogger::LogError("CMeshRegion::Op_Merge:  Dying MeshRegion cannot own a CMeshRegion!\n");
    return Error::Invalid_specification;
  }
  if (!meshRegion_ || !other)
    return Error::Invalid_specification;
  Flush_CMeshFaceCache();
  Flush_CMeshEdgeCache();
  return meshRegion_->Op_Merge(other);
}

} // namespace RQ
