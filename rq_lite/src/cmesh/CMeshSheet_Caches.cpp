// CMeshSheet caches: the edge cache (every distinct element edge of the sheet and of its
// strings with the faces on either side) and the mesh-vertex to surface-vertex map, each
// computed on first use under its own lazy pointer's mutex and kept until flushed; and the
// building of faces from mesh vertices through the map.
#include "rq/cmesh/CMeshSheet.h"

#include "CMeshRegionParts.h"

#include "rq/base/CharString.h"
#include "rq/cmesh/CMeshFaceEdge.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

using EdgeTable = Hash<CMeshEdge, CMeshEdge::NeighborFaces>;

// Copies the table together with its error; the debug line makes such a copy of a whole table
// visible in the log.
CMeshSheet::CMeshEdgeData::CMeshEdgeData(CMeshEdgeData const& rhs) : hash_(rhs.hash_), error_(rhs.error_)
{
  ErrorLogger::LogDebug("CMeshEdgeData::CMeshEdgeData (const CMeshEdgeData& rhs)\n");
}

CMeshSheet::CMeshEdgeData& CMeshSheet::CMeshEdgeData::operator=(CMeshEdgeData const& rhs)
{
  if (this == &rhs)
    return *this;
  ErrorLogger::LogDebug("CMeshEdgeData::operator= (const CMeshEdgeData& rhs)\n");
  hash_ = rhs.hash_;
  error_ = rhs.error_;
  return *this;
}

CMeshSheet::MeshVertexToSurfaceVertexData::MeshVertexToSurfaceVertexData(MeshVertexToSurfaceVertexData const& rhs)
  : hash_(rhs.hash_), error_(rhs.error_)
{
  ErrorLogger::LogDebug(
    "MeshVertexToSurfaceVertexData::MeshVertexToSurfaceVertexData (const MeshVertexToSurfaceVertexData& rhs)\n");
}

CMeshSheet::MeshVertexToSurfaceVertexData& CMeshSheet::MeshVertexToSurfaceVertexData::operator=(
  MeshVertexToSurfaceVertexData const& rhs)
{
  if (this == &rhs)
    return *this;
  ErrorLogger::LogDebug(
    "MeshVertexToSurfaceVertexData::operator= (const MeshVertexToSurfaceVertexData& rhs)\n");
  hash_ = rhs.hash_;
  error_ = rhs.error_;
  return *this;
}

// ---- Edge cache ----

CMeshSheet::CMeshEdgeData const& CMeshSheet::Inquire_CMeshEdgeCache() const
{
  return *cMeshEdgeData_.Value(this);
}

// The error is stored beside the table, so a failed computation is cached like a good one and met
// again by later readers until a flush. The table may be partly filled then, so error_ has to be
// looked at first.
CMeshSheet::CMeshEdgeData CMeshSheet::Compute_CMeshEdgeData(CMeshSheet const* sheet)
{
  CMeshEdgeData data;
  data.error_ = sheet->Compute_CMeshEdgeCache(&data.hash_);
  return data;
}

// Enters the string edges first, so that even one without a face has an entry, and then adds each
// face edge to whatever its key already holds. An edge between two faces ends up with a forward
// and a reverse face, a boundary edge with one face and its string.
Error CMeshSheet::Compute_CMeshEdgeCache(EdgeTable* table) const
{
  table->Clear();
  if (meshSheet_)
  {
    EntityList<String> strings;
    meshSheet_->Inquire_Strings(&strings, nullptr);
    for (int i = 0; i < strings.Size(); i++)
    {
      MeshString* const string = MeshString::Downcast(strings[i]);
      if (!string)
        continue;
      Error const error = CMeshEdgeHash_Insert_MeshString(table, string, false);
      if (error != Error::No_errors)
        return error;
    }
  }
  for (int f = 0; f < faces_.Size(); f++)
  {
    CMeshSheetFace const& face = faces_[f];
    CMeshFaceEdge const* rows = nullptr;
    int count = 0;
    // One record whose type has no edge rows ends the whole computation, because the table would
    // lack that face's edges.
    if (!CMeshFaceEdge::CMeshFace_Inquire_CMeshFaceEdges(face.type_, &rows, &count) || !rows || count == 0)
      return Error::Invalid_specification;
    for (int j = 0; j < count; j++)
    {
      CMeshEdge edge;
      edge.type_ = rows[j].type_;
      edge.dimension_ = 2;
      int const n = CMeshElement::Type_Inquire_NumVertices(edge.type_);
      for (int k = 0; k < n && k < CMeshEdge::maxVertices; k++)
        edge.vertices_[k] = face.Inquire_MeshVertex(rows[j].vertices_[k]);
      bool reversed = false;
      // Neighbours that run along their shared edge in opposite directions get the same key, one
      // with reversed false and the other with true, and so fill the two sides of one entry.
      CMeshEdge const key = edge.Create_KeyCMeshEdge(&reversed, false);
      CMeshEdge::NeighborFaces value = table->Value(key);
      CMeshSheetFace* const slot = const_cast<CMeshSheetFace*>(&face);
      CMeshSheetFace*& side = reversed ? value.reverseFace : value.forwardFace;
      // An occupied side means that two faces run along the edge the same way: their orientations
      // disagree, or more than two faces meet there.
      if (side)
      {
        ErrorLogger::LogError(
          "CMeshSheet::Compute_CMeshEdgeCache:  CMeshSheetFaces share CMeshEdge with same orientation!\n");
        return Error::Invalid_specification;
      }
      side = slot;
      (reversed ? value.reverseEdgeIndex : value.forwardEdgeIndex) = static_cast<short>(j);
      // value is a local copy, so neither the face nor its edge index reaches the table before
      // this insert.
      table->Insert(key, value);
    }
  }
  return Error::No_errors;
}

Error CMeshSheet::CMeshEdgeHash_Insert_MeshString(EdgeTable* table, MeshString* string, bool onlyExisting)
{
  return MeshString_Insert_BoundaryCMeshEdges(
    string, onlyExisting, "CMeshSheet", [table](CMeshEdge const& edge, MeshString const* owner, bool existing) {
      return CMeshEdgeHash_Insert_BoundaryCMeshEdge(table, edge, const_cast<MeshString*>(owner), existing);
    });
}

// Sets the string on the edge's entry and keeps the faces already there; an earlier string is
// replaced. With onlyExisting, an edge that has neither a face nor a string yet is passed over, so
// the table does not grow by it.
Error CMeshSheet::CMeshEdgeHash_Insert_BoundaryCMeshEdge(EdgeTable* table, CMeshEdge const& edge, MeshString* string,
                                                         bool onlyExisting)
{
  bool reversed = false;
  CMeshEdge const key = edge.Create_KeyCMeshEdge(&reversed, false);
  CMeshEdge::NeighborFaces value = table->Value(key);
  if (!onlyExisting || value.forwardFace || value.reverseFace || value.boundaryString)
  {
    value.boundaryString = string;
    table->Insert(key, value);
  }
  return Error::No_errors;
}

// Collects the address of the key it is handed, not a copy, so the collected pointers must not be
// used once the edge cache has been flushed.
void KeyValuePair_Inquire_CMeshEdges(CMeshEdge const& key, CMeshEdge::NeighborFaces const&, void* context)
{
  static_cast<Array<CMeshEdge const*>*>(context)->Append(&key);
}

void CMeshSheet::Flush_CMeshEdgeCache()
{
  cMeshEdgeData_.Reset();
}

int CMeshSheet::Inquire_CMeshEdges(Array<CMeshEdge const*>* edges) const
{
  CMeshEdgeData const& cache = Inquire_CMeshEdgeCache();
  return Cache_Inquire_Keys(cache.hash_, cache.error_, &KeyValuePair_Inquire_CMeshEdges, edges);
}

// ---- Vertex map ----

CMeshSheet::MeshVertexToSurfaceVertexData const& CMeshSheet::Inquire_SurfaceVertexCache() const
{
  return *surfaceVertexData_.Value(this);
}

// Gives Create_CMeshSheetFace write access, so that it can add surface vertices to the map. Such
// additions exist in the cache only and are gone from it after a flush.
CMeshSheet::MeshVertexToSurfaceVertexData* CMeshSheet::Writable_SurfaceVertexCache()
{
  return const_cast<MeshVertexToSurfaceVertexData*>(surfaceVertexData_.Value(this));
}

CMeshSheet::MeshVertexToSurfaceVertexData CMeshSheet::Compute_MeshVertexToSurfaceVertexData(CMeshSheet const* sheet)
{
  MeshVertexToSurfaceVertexData data;
  data.error_ = sheet->Compute_SurfaceVertexCache(&data.hash_);
  return data;
}

Error CMeshSheet::Compute_SurfaceVertexCache(Hash<MeshVertex*, SurfaceVertex*>* table) const
{
  table->Clear();
  if (faces_.IsEmpty())
    return Error::No_errors;
  ErrorLogger::LogError("INTERNAL ERROR:  CMeshSheet::Compute_SurfaceVertexCache:  Not implemented!\n");
  return Error::Not_implemented;
}

void CMeshSheet::Flush_SurfaceVertexCache()
{
  surfaceVertexData_.Reset();
}

// Null stands both for a vertex without an entry and for a map whose computation failed; the
// caller cannot tell the two apart.
SurfaceVertex* CMeshSheet::Inquire_AnySurfaceVertexAtVertex(MeshVertex const* vertex) const
{
  MeshVertexToSurfaceVertexData const& map = Inquire_SurfaceVertexCache();
  if (map.error_ != Error::No_errors)
    return nullptr;
  return map.hash_.Value(const_cast<MeshVertex*>(vertex));
}

// Looks each mesh vertex up in the map and makes a surface vertex only where none is found, so
// that faces share their common nodes. Building (a, b, c) and then (b, d, c) from an empty map
// makes 4 surface vertices, not 6. Nodes entered before an error stay in the map for later calls.
Error CMeshSheet::Create_CMeshSheetFace(EntityList<MeshVertex> const* vertices, CMeshElement::Type type,
                                        CMeshSheetFace** face)
{
  *face = nullptr;
  MeshVertexToSurfaceVertexData* const map = Writable_SurfaceVertexCache();
  if (map->error_ != Error::No_errors)
    return map->error_;
  EntityList<SurfaceVertex> nodes;
  for (int i = 0; i < vertices->Size(); i++)
  {
    MeshVertex* const vertex = (*vertices)[i];
    SurfaceVertex* node = map->hash_.Value(vertex);
    if (!node)
    {
      node = SurfaceVertex::Op_Create();
      Error const error = node->Attach_MeshVertex(vertex);
      if (error != Error::No_errors)
      {
        // The node enters the map only after its vertex is attached, so at this point the map does
        // not refer to it and it can be deleted without leaving a dangling entry.
        node->Delete();
        return error;
      }
      map->hash_.Insert(vertex, node);
    }
    nodes.Append(node);
  }
  return Create_CMeshSheetFace(&nodes, type, face);
}

} // namespace RQ
