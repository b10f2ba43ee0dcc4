// CMeshSheet: lowering a higher-order compressed sheet to linear records, either by
// cutting every record into the Tri3 records of its triangle table (all nodes stay in
// use) or by keeping each record's corner nodes (the dropped nodes' surface vertices are
// deleted). The records' own linear form is CMeshSheetFace::Assign_Linear.
#include "rq/cmesh/CMeshSheet.h"

#include "rq/cmesh/CMeshFaceTriangle.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

namespace
{

// The triangle table of a record's type; false for a type without one.
bool Triangles_Of(CMeshSheetFace const& face, CMeshFaceTriangle const** rows, int* count)
{
  *rows = nullptr;
  *count = 0;
  return CMeshFaceTriangle::CMeshSheetFace_Inquire_Triangles(face.type_, rows, count) && *rows && *count > 0;
}

} // namespace

Error CMeshSheet::Linearize(bool subdivide)
{
  if (Inquire_Degree() <= 1)
    return Error::No_errors;
  if (subdivide)
  {
    // Every record must be cut before the sheet is emptied: a record that cannot be cut
    // would otherwise be lost with the ones after it.
    for (int i = 0; i < faces_.Size(); i++)
    {
      CMeshFaceTriangle const* rows = nullptr;
      int count = 0;
      if (!Triangles_Of(faces_[i], &rows, &count))
        return Error::Invalid_topology;
    }
    EntityList<MeshVertex> owned;
    Inquire_OwnedVertices(&owned);
    Array<CMeshSheetFace> const old = faces_;
    Empty();
    for (int i = 0; i < old.Size(); i++)
    {
      CMeshSheetFace const& face = old[i];
      CMeshFaceTriangle const* rows = nullptr;
      int count = 0;
      Triangles_Of(face, &rows, &count);
      for (int t = 0; t < count; t++)
      {
        SurfaceVertex* const nodes[3] = {face.Inquire_Vertex(rows[t].vertices_[0]),
                                         face.Inquire_Vertex(rows[t].vertices_[1]),
                                         face.Inquire_Vertex(rows[t].vertices_[2])};
        Append_CMeshSheetFace(CMeshSheetFace(CMeshElement::Tri3, nodes), false);
      }
    }
    for (int i = 0; i < owned.Size(); i++)
      owned[i]->Reset_NonLinearType();
  }
  else
  {
    allTri3_ = true;
    EntityList<SurfaceVertex> dropped;
    {
      EntitySet<SurfaceVertex> candidates;
      for (int i = 0; i < faces_.Size(); i++)
      {
        CMeshSheetFace& face = (*this)[i];
        for (int k = 0; k < face.Inquire_NumVertices(); k++)
          candidates.Insert(face.Inquire_Vertex(k));
        face.Assign_Linear();
        for (int k = 0; k < face.Inquire_NumVertices(); k++)
          candidates.Remove(face.Inquire_Vertex(k));
        if (face.type_ != CMeshElement::Tri3)
          allTri3_ = false;
      }
      candidates.Clear(&dropped);
    }
    for (int i = 0; i < dropped.Size(); i++)
      dropped[i]->Delete();
    Flush_SurfaceVertexCache();
    Flush_CMeshEdgeCache();
  }
  if (Inquire_Degree() > 1)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CMeshSheet::Linearize:  CMeshSheet still non-linear!\n");
    return Error::Invalid_topology;
  }
  return Error::No_errors;
}

} // namespace RQ
