// Pieces shared by the compressed region's units: the face records of a cell's bounding
// face and of a sheet face, as the face cache and the integrity check build them; and the
// walk over a string's boundary edge records and the key inquiry that the region's and the
// sheet's edge caches share.
#ifndef RQ_SRC_CMESH_CMESHREGIONPARTS_H
#define RQ_SRC_CMESH_CMESHREGIONPARTS_H

#include "rq/base/CharString.h"
#include "rq/base/Hash.h"
#include "rq/cmesh/CMeshCell.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshEdge.h"
#include "rq/cmesh/CMeshFace.h"
#include "rq/cmesh/CMeshSheetFace.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// The face table of the cell's type: false for a failed lookup; a NoType slot (a cell given
// away) has no faces.
bool CMeshCell_Faces(CMeshCell const& cell, CMeshCellFace const** rows, int* count);

// The face of the row's type (dimension 3) whose nodes are the cell's node vertices at the
// row's local node numbers; a number the cell lacks leaves its slot null.
CMeshFace CMeshCell_FaceRecord(CMeshCell const& cell, CMeshCellFace const& row);

// The face of `cell` at local face number `index` (a row of its type's face table); a
// record of type NoType when the cell has no such face.
CMeshFace CMeshCell_FaceRecord(CMeshCell const& cell, int index);

// The face of a compressed sheet's face record (dimension 2): its type, and for each node
// the mesh vertex of its surface vertex.
CMeshFace CMeshSheetFace_FaceRecord(CMeshSheetFace const& sheetFace);

// The keys of a cache's table put into `keys` by `append` (emptied first; null to count
// only); none when the cache failed with `error`. The number of keys.
template <class Key, class Value>
int Cache_Inquire_Keys(Hash<Key, Value> const& hash, Error error, typename Hash<Key, Value>::ScanFunction append,
                       Array<Key const*>* keys)
{
  if (keys)
    keys->Clear();
  if (error != Error::No_errors)
    return 0;
  if (keys)
  {
    keys->Reserve(hash.Size());
    hash.Scan(append, keys);
  }
  return hash.Size();
}

// Hands `insert(record, string, onlyExisting)` each boundary edge record of `string` for an
// edge cache. A compressed string has no mesh edges: its form's records go in, each with
// the string, whatever the caller's onlyExisting says. Otherwise one record (dimension 1)
// per mesh edge, with the edge's own string. A mesh edge of no element type logs
// "INTERNAL ERROR:  <cache>::CMeshEdgeHash_Insert_MeshString:  Cannot determine type of
// MeshEdge!!" and answers Invalid_entity; otherwise the first failure of insert.
template <class Insert>
Error MeshString_Insert_BoundaryCMeshEdges(MeshString const* string, bool onlyExisting, char const* cache,
                                           Insert const& insert)
{
  if (string->Inquire_Compressed())
  {
    Array<CMeshEdge const*> records;
    if (CMeshString const* const cached = string->Inquire_CachedCMeshString())
      cached->Inquire_CMeshEdges(&records);
    for (int i = 0; i < records.Size(); i++)
    {
      Error const error = insert(*records[i], string, false);
      if (error != Error::No_errors)
        return error;
    }
    return Error::No_errors;
  }
  EntityList<Edge> edges;
  string->Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size(); i++)
  {
    MeshEdge const* const meshEdge = MeshEdge::Downcast(edges[i]);
    EntityList<MeshVertex> nodes;
    CMeshElement::Type type = CMeshElement::NoType;
    if (!meshEdge || !CMeshEdge::MeshEdge_Inquire_ElemType(meshEdge, nodes, &type))
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  %s::CMeshEdgeHash_Insert_MeshString:  Cannot determine type of MeshEdge!!\n", cache));
      return Error::Invalid_entity;
    }
    CMeshEdge edge;
    edge.type_ = type;
    edge.dimension_ = 1;
    for (int k = 0; k < nodes.Size() && k < CMeshEdge::maxVertices; k++)
      edge.vertices_[k] = nodes[k];
    Error const error = insert(edge, MeshString::Downcast(edges[i]->Inquire_String()), onlyExisting);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

} // namespace RQ

#endif
