// The surface vertices of sheets, strings and models: the vertex merge and split run over
// listed vertices of a sheet or over the vertices of a string, and the normals of the
// surface vertices of a sheet or of every sheet of a model.
#include "rq/mesh/MeshSheet.h"

#include "MeshSheetExpandedEdit.h"

#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

Error MeshSheet::Vertices_Merge_SurfaceVertices(EntityList<MeshVertex> const* vertices, int* count)
{
  if (count)
    *count = 0;
  if (!vertices)
    return Error::No_errors;
  for (int i = 0; i < vertices->Size(); i++)
  {
    int merged = 0;
    Error const error = (*vertices)[i]->Merge_SurfaceVerticesInSheet(this, &merged);
    if (error != Error::No_errors)
      return error;
    if (count)
      *count += merged;
  }
  return Error::No_errors;
}

Error MeshSheet::Vertices_Split_SurfaceVertices(EntityList<MeshVertex> const* vertices, EntityList<MeshFace> const*,
                                                EntityList<SurfaceVertex>* created)
{
  if (created)
    created->Clear();
  if (!vertices)
    return Error::No_errors;
  for (int i = 0; i < vertices->Size(); i++)
  {
    EntityList<SurfaceVertex> made;
    Error const error = (*vertices)[i]->Split_SurfaceVerticesInSheet(this, made);
    if (error != Error::No_errors)
      return error;
    if (created)
      *created += made;
  }
  return Error::No_errors;
}

Error MeshString::Split_SurfaceVerticesInSheet(MeshSheet const* sheet, EntityList<SurfaceVertex>& created)
{
  created.Clear();
  EntityList<Vertex> vertices;
  Inquire_Vertices(&vertices, nullptr);
  for (int i = 0; i < vertices.Size(); i++)
  {
    MeshVertex* const vertex = MeshVertex::Downcast(vertices[i]);
    if (!vertex)
      continue;
    EntityList<SurfaceVertex> made;
    Error const error = vertex->Split_SurfaceVerticesInSheet(sheet, made);
    if (error != Error::No_errors)
      return error;
    created += made;
  }
  return Error::No_errors;
}

Error MeshSheet::Compute_SurfaceVertexNormals()
{
  // A compressed sheet is worked on in expanded form and compressed again after (with the
  // strings that were compressed); the normals live on the surface vertices, which the
  // compressed form shares.
  MeshSheetExpandedEdit edit(this);
  Error const expanded = edit.Begin();
  if (expanded != Error::No_errors)
    return expanded;
  Error result = Error::No_errors;
  EntityList<SurfaceVertex> surfaceVertices;
  Inquire_SurfaceVertices(&surfaceVertices);
  for (int i = 0; i < surfaceVertices.Size(); i++)
  {
    Error const error = surfaceVertices[i]->Compute_Normal();
    if (error != Error::No_errors)
      result = error;
  }
  return edit.End(result);
}

Error MeshModel::Compute_SurfaceVertexNormals()
{
  Error result = Error::No_errors;
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  for (int i = 0; i < sheets.Size(); i++)
  {
    MeshSheet* const sheet = MeshSheet::Downcast(sheets[i]);
    if (!sheet)
      continue;
    Error const error = sheet->Compute_SurfaceVertexNormals();
    if (error != Error::No_errors)
      result = error;
  }
  return result;
}

} // namespace RQ
