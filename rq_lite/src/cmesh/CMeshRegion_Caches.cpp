// CMeshRegion caches: the face cache (every distinct face of the cells and of the bounding
// compressed sheets, with the cells on its two sides and the sheet face covering it) and
// the edge cache (every distinct element edge of the cells, bounding sheets and strings),
// each computed on first use under its own lazy pointer's mutex and kept until flushed,
// and the inquiries that list their keys.
#include "rq/cmesh/CMeshRegion.h"

#include "CMeshRegionParts.h"
#include "rq/base/CharString.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshFaceEdge.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"

namespace RQ
{

using FaceTable = Hash<CMeshFace, CMeshFace::Neighbors>;
using EdgeTable = Hash<CMeshEdge, CMeshEdge::NeighborCells>;

namespace
{

// The compressed form of a listed sheet, for the messages of the calling operation.
CMeshSheet* Compressed_Form(MeshSheet const* sheet, char const* operation)
{
  // A null sheet, as a failed downcast leaves it, ends like a sheet without a form: the message is
  // logged and null returned, which the callers turn into Invalid_entity.
  CMeshSheet* const form = sheet ? sheet->Inquire_CachedCMeshSheet() : nullptr;
  if (!form)
    ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  CMeshRegion::%s:  MeshSheet must be compressed!\n",
                                              operation));
  return form;
}

} // namespace

// Both outputs are set before the first return, so a caller that ignores the result still sees an
// empty table.
bool CMeshCell_Faces(CMeshCell const& cell, CMeshCellFace const** rows, int* count)
{
  *rows = nullptr;
  *count = 0;
  // Success with no rows: the cache walks then pass over such a slot instead of failing the whole
  // table.
  if (cell.type_ == CMeshElement::NoType)
    return true;
  // A count without a table counts as a failed lookup, so callers may index the rows after a true
  // answer without testing the pointer.
  return CMeshCellFace::CMeshCell_Inquire_CMeshCellFaces(cell.type_, rows, count) && (*count == 0 || *rows);
}

CMeshFace CMeshCell_FaceRecord(CMeshCell const& cell, CMeshCellFace const& row)
{
  CMeshFace face;
  face.type_ = row.type_;
  face.dimension_ = 3;
  int const n = CMeshElement::Type_Inquire_NumVertices(row.type_);
  // A NoType cell has no usable nodes, so every slot of the face comes out null.
  int const nodes = cell.type_ == CMeshElement::NoType ? 0 : cell.Inquire_NumVertices();
  for (int k = 0; k < n && k < CMeshFace::maxVertices; k++)
  {
    int const local = row.vertices_[k];
    face.vertices_[k] = local >= 0 && local < nodes ? cell.vertices_[local] : nullptr;
  }
  return face;
}

CMeshFace CMeshCell_FaceRecord(CMeshCell const& cell, int index)
{
  CMeshCellFace const* rows = nullptr;
  int count = 0;
  // The order of the tests matters: `count` is filled by the lookup and only then compared with
  // the index. A NoType cell passes the lookup with count 0, so index 0 already gives the empty
  // record.
  if (index < 0 || !CMeshCell_Faces(cell, &rows, &count) || index >= count)
    return CMeshFace();
  return CMeshCell_FaceRecord(cell, rows[index]);
}

CMeshFace CMeshSheetFace_FaceRecord(CMeshSheetFace const& sheetFace)
{
  CMeshFace face;
  face.type_ = sheetFace.Inquire_Type();
  face.dimension_ = 2;
  int const n = sheetFace.Inquire_NumVertices();
  // Going through the mesh vertices makes the record comparable with a cell's face, which is built
  // from mesh vertices as well.
  for (int k = 0; k < n && k < CMeshFace::maxVertices; k++)
    face.vertices_[k] = sheetFace.Inquire_MeshVertex(k);
  return face;
}

// The error code travels with the table, since after a failure the table may be only partly filled
// and must not be read as complete.
CMeshRegion::CMeshFaceData::CMeshFaceData(CMeshFaceData const& rhs) : hash_(rhs.hash_), error_(rhs.error_)
{
  ErrorLogger::LogDebug("CMeshFaceData::CMeshFaceData (const CMeshFaceData& rhs)\n");
}

CMeshRegion::CMeshFaceData& CMeshRegion::CMeshFaceData::operator=(CMeshFaceData const& rhs)
{
  if (this == &rhs)
    return *this;
  ErrorLogger::LogDebug("CMeshFaceData::operator= (const CMeshFaceData& rhs)\n");
  hash_ = rhs.hash_;
  error_ = rhs.error_;
  return *this;
}

CMeshRegion::CMeshEdgeData::CMeshEdgeData(CMeshEdgeData const& rhs) : hash_(rhs.hash_), error_(rhs.error_)
{
  ErrorLogger::LogDebug("CMeshEdgeData::CMeshEdgeData (const CMeshEdgeData& rhs)\n");
}

CMeshRegion::CMeshEdgeData& CMeshRegion::CMeshEdgeData::operator=(CMeshEdgeData const& rhs)
{
  if (this == &rhs)
    return *this;
  ErrorLogger::LogDebug("CMeshEdgeData::operator= (const CMeshEdgeData& rhs)\n");
  hash_ = rhs.hash_;
  error_ = rhs.error_;
  return *this;
}

// ---- Face cache ----

CMeshRegion::CMeshFaceData const& CMeshRegion::Inquire_CMeshFaceCache() const
{
  // The reference, and any pointer taken from the table, holds only until the next flush of this
  // cache.
  return *cMeshFaceData_.Value(this);
}

// A failure is stored beside the table rather than reported here, so it is kept like a good
// result: later inquiries see the same code until a flush makes the table be computed again.
CMeshRegion::CMeshFaceData CMeshRegion::Compute_CMeshFaceData(CMeshRegion const* region)
{
  CMeshFaceData data;
  data.error_ = region->Compute_CMeshFaceCache(&data.hash_);
  return data;
}

// Enters the region's sheets first, then the cells, and last, for a region without sheets, the
// model's sheets, which need the cell faces already present. Each cell fills one side of a face
// entry. Two Tet4 cells sharing a face, with no sheets, give 4 + 4 - 1 = 7 entries: one with both
// sides filled and six with a single side, which is how a boundary face is recognised.
Error CMeshRegion::Compute_CMeshFaceCache(FaceTable* table) const
{
  table->Clear();
  // Without a mesh region (a region read but not mapped yet) there are no sheets to visit:
  // only the cells' own faces are entered.
  EntityList<Sheet> sheets;
  if (meshRegion_)
    meshRegion_->Inquire_Sheets(&sheets, nullptr);
  for (int i = 0; i < sheets.Size(); i++)
  {
    // False enters every sheet face, even one that no cell will reach.
    Error const error = CMeshFaceCache_Insert_MeshSheet(table, MeshSheet::Downcast(sheets[i]), false);
    if (error != Error::No_errors)
      return error;
  }
  for (int c = 0; c < cells_.Size(); c++)
  {
    CMeshCell const& cell = cells_[c];
    CMeshCellFace const* rows = nullptr;
    int count = 0;
    if (!CMeshCell_Faces(cell, &rows, &count))
      return Error::Invalid_specification;
    CMeshCell* const slot = const_cast<CMeshCell*>(&cell);
    for (int j = 0; j < count; j++)
    {
      int rotation = 0;
      bool reversed = false;
      // The key is the same from whichever side the face is seen; `reversed` tells the side. The
      // rotation is not used here.
      CMeshFace const key = CMeshCell_FaceRecord(cell, rows[j]).Create_KeyCMeshFace(&rotation, &reversed, false);
      // A working copy: an unknown key starts with empty sides, and changes reach the table only
      // through the Insert below.
      CMeshFace::Neighbors value = table->Value(key);
      // Of two cells meeting properly at a face, one sees it reversed and becomes the front cell,
      // the other the back cell. A side already taken means a third cell, or a neighbour whose
      // nodes run the same way round.
      CMeshCell*& side = reversed ? value.frontCell : value.backCell;
      if (side)
      {
        ErrorLogger::LogError(
          "CMeshRegion::Compute_CMeshFaceCache:  CMeshCells share CMeshFace with same orientation!\n");
        return Error::Invalid_specification;
      }
      // `side` refers into `value`, so this sets the chosen cell pointer. The index stored with it
      // is the row in the cell type's face table, by which Create_BoundingFaces finds the face
      // again.
      side = slot;
      (reversed ? value.frontFaceIndex : value.backFaceIndex) = static_cast<short>(j);
      table->Insert(key, value);
    }
  }
  // A region bounded by no sheet of its own takes the sheet faces of the model's sheets,
  // but only where a cell has entered the face.
  if (meshRegion_ && sheets.IsEmpty())
  {
    Model const* const model = meshRegion_->Inquire_Model();
    EntityList<Sheet> modelSheets;
    if (model)
      model->Inquire_Sheets(&modelSheets, nullptr);
    for (int i = 0; i < modelSheets.Size(); i++)
    {
      // True keeps out faces of sheets elsewhere in the model that touch none of this region's
      // cells.
      Error const error = CMeshFaceCache_Insert_MeshSheet(table, MeshSheet::Downcast(modelSheets[i]), true);
      if (error != Error::No_errors)
        return error;
    }
  }
  return Error::No_errors;
}

Error CMeshRegion::CMeshFaceCache_Insert_MeshSheet(FaceTable* table, MeshSheet const* sheet, bool onlyExisting)
{
  CMeshSheet* const form = Compressed_Form(sheet, "CMeshFaceCache_Insert_MeshSheet");
  if (!form)
    return Error::Invalid_entity;
  int const faces = form->Inquire_NumCMeshSheetFaces();
  for (int i = 0; i < faces; i++)
  {
    CMeshSheetFace& sheetFace = (*form)[i];
    int rotation = 0;
    bool reversed = false;
    // Orientation is dropped: a sheet face covers the cell face whichever way it points.
    CMeshFace const key = CMeshSheetFace_FaceRecord(sheetFace).Create_KeyCMeshFace(&rotation, &reversed, false);
    CMeshFace::Neighbors value = table->Value(key);
    // An entry with all three pointers null stands for a key not in the table. The cells already
    // found are kept, as the value was read first; a second sheet face on the same key replaces
    // the first.
    if (!onlyExisting || value.frontCell || value.backCell || value.sheetFace)
    {
      value.sheetFace = &sheetFace;
      value.cMeshSheet = form;
      table->Insert(key, value);
    }
  }
  return Error::No_errors;
}

// Scan callback: `context` must be an array of key pointers. The addresses point into the table
// itself, so they end with it.
void KeyValuePair_Inquire_CMeshFaces(CMeshFace const& key, CMeshFace::Neighbors const&, void* context)
{
  static_cast<Array<CMeshFace const*>*>(context)->Append(&key);
}

// Drops the table together with any stored error; the next inquiry computes both afresh.
void CMeshRegion::Flush_CMeshFaceCache()
{
  cMeshFaceData_.Reset();
}

int CMeshRegion::Inquire_CMeshFaces(Array<CMeshFace const*>* faces) const
{
  // Bound by reference, because the key addresses handed out must be those of the kept table and
  // not of a local copy.
  CMeshFaceData const& cache = Inquire_CMeshFaceCache();
  return Cache_Inquire_Keys(cache.hash_, cache.error_, &KeyValuePair_Inquire_CMeshFaces, faces);
}

// ---- Edge cache ----

CMeshRegion::CMeshEdgeData const& CMeshRegion::Inquire_CMeshEdgeCache() const
{
  return *cMeshEdgeData_.Value(this);
}

CMeshRegion::CMeshEdgeData CMeshRegion::Compute_CMeshEdgeData(CMeshRegion const* region)
{
  CMeshEdgeData data;
  data.error_ = region->Compute_CMeshEdgeCache(&data.hash_);
  return data;
}

// Strings and sheets go in before the cells, and a cell adds only edges not yet present. So `cell`
// is set just for edges that no bounding string or sheet holds, and names the first cell that
// reached them. A lone Tet4 without either visits 4 faces x 3 edges = 12 edges and enters 6, each
// edge lying on two faces.
Error CMeshRegion::Compute_CMeshEdgeCache(EdgeTable* table) const
{
  table->Clear();
  if (meshRegion_)
  {
    EntityList<String> strings;
    meshRegion_->Inquire_Strings(&strings, nullptr);
    for (int i = 0; i < strings.Size(); i++)
    {
      Error const error = CMeshEdgeHash_Insert_MeshString(table, MeshString::Downcast(strings[i]), false);
      if (error != Error::No_errors)
        return error;
    }
    EntityList<Sheet> sheets;
    meshRegion_->Inquire_Sheets(&sheets, nullptr);
    for (int i = 0; i < sheets.Size(); i++)
    {
      Error const error = CMeshEdgeCache_Insert_MeshSheet(table, MeshSheet::Downcast(sheets[i]), false);
      if (error != Error::No_errors)
        return error;
    }
  }
  for (int c = 0; c < cells_.Size(); c++)
  {
    CMeshCell const& cell = cells_[c];
    CMeshCellFace const* faceRows = nullptr;
    int faceCount = 0;
    if (!CMeshCell_Faces(cell, &faceRows, &faceCount))
      return Error::Invalid_specification;
    CMeshCell* const slot = const_cast<CMeshCell*>(&cell);
    for (int j = 0; j < faceCount; j++)
    {
      CMeshFaceEdge const* edgeRows = nullptr;
      int edgeCount = 0;
      if (!CMeshFaceEdge::CMeshFace_Inquire_CMeshFaceEdges(faceRows[j].type_, &edgeRows, &edgeCount) ||
          (edgeCount > 0 && !edgeRows))
        return Error::Invalid_specification;
      // Edge rows number the nodes of the face, not of the cell, so the face record is needed as a
      // step between: edge node to face node to cell vertex.
      CMeshFace const face = CMeshCell_FaceRecord(cell, faceRows[j]);
      for (int e = 0; e < edgeCount; e++)
      {
        CMeshEdge edge;
        edge.type_ = edgeRows[e].type_;
        edge.dimension_ = 3;
        int const n = CMeshElement::Type_Inquire_NumVertices(edge.type_);
        for (int k = 0; k < n && k < CMeshEdge::maxVertices; k++)
        {
          int const local = edgeRows[e].vertices_[k];
          edge.vertices_[k] = local >= 0 && local < CMeshFace::maxVertices ? face.vertices_[local] : nullptr;
        }
        bool reversed = false;
        CMeshEdge const key = edge.Create_KeyCMeshEdge(&reversed, false);
        // Skipping here also protects the string and sheet noted earlier, which a fresh value
        // would overwrite.
        if (table->Contains(key))
          continue;
        CMeshEdge::NeighborCells value;
        value.cell = slot;
        table->Insert(key, value);
      }
    }
  }
  return Error::No_errors;
}

Error CMeshRegion::CMeshEdgeCache_Insert_MeshSheet(EdgeTable* table, MeshSheet const* sheet, bool skipUnlessTouching)
{
  // Refused before the table is touched; the cache computation passes false.
  if (skipUnlessTouching)
  {
    ErrorLogger::LogError(
      "INTERNAL ERROR:  CMeshRegion::CMeshEdgeCache_Insert_MeshSheet:  skipUnlessTouching not implemented!\n");
    return Error::Not_implemented;
  }
  CMeshSheet const* const form = Compressed_Form(sheet, "CMeshEdgeCache_Insert_MeshSheet");
  if (!form)
    return Error::Invalid_entity;
  Array<CMeshEdge const*> keys;
  form->Inquire_CMeshEdges(&keys);
  for (int i = 0; i < keys.Size(); i++)
  {
    // The sheet's edges are already in key form and go in as they are. Reading the old value first
    // keeps a string entered before; where two sheets share an edge, the later one stays.
    CMeshEdge::NeighborCells value = table->Value(*keys[i]);
    value.boundarySheet = const_cast<MeshSheet*>(sheet);
    table->Insert(*keys[i], value);
  }
  return Error::No_errors;
}

Error CMeshRegion::CMeshEdgeHash_Insert_MeshString(EdgeTable* table, MeshString const* string, bool onlyExisting)
{
  // Unlike a null sheet, a null string adds nothing and is no error.
  if (!string)
    return Error::No_errors;
  return MeshString_Insert_BoundaryCMeshEdges(
    string, onlyExisting, "CMeshRegion", [table](CMeshEdge const& edge, MeshString const* owner, bool existing) {
      return CMeshEdgeHash_Insert_BoundaryCMeshEdge(table, edge, owner, existing);
    });
}

Error CMeshRegion::CMeshEdgeHash_Insert_BoundaryCMeshEdge(EdgeTable* table, CMeshEdge const& edge,
                                                          MeshString const* string, bool onlyExisting)
{
  bool reversed = false;
  CMeshEdge const key = edge.Create_KeyCMeshEdge(&reversed, false);
  CMeshEdge::NeighborCells value = table->Value(key);
  // As with sheet faces, a value without any neighbour means the edge is not in the table, and
  // `onlyExisting` then leaves it out.
  if (!onlyExisting || value.cell || value.boundaryString || value.boundarySheet)
  {
    value.boundaryString = const_cast<MeshString*>(string);
    table->Insert(key, value);
  }
  return Error::No_errors;
}

void KeyValuePair_Inquire_CMeshEdges(CMeshEdge const& key, CMeshEdge::NeighborCells const&, void* context)
{
  static_cast<Array<CMeshEdge const*>*>(context)->Append(&key);
}

void CMeshRegion::Flush_CMeshEdgeCache()
{
  cMeshEdgeData_.Reset();
}

int CMeshRegion::Inquire_CMeshEdges(Array<CMeshEdge const*>* edges) const
{
  // A failed computation yields an empty list and 0, the same as a region without edges; the code
  // itself is in the cache's `error_`.
  CMeshEdgeData const& cache = Inquire_CMeshEdgeCache();
  return Cache_Inquire_Keys(cache.hash_, cache.error_, &KeyValuePair_Inquire_CMeshEdges, edges);
}

} // namespace RQ
