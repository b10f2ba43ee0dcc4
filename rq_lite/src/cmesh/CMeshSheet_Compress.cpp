// CMeshSheet: compression of a mesh sheet into face records (the general path, one record
// per mesh face, and the triangle path, Tri3 records in the order of the sheet's triangle
// strips), the removal of the mesh faces and interior edges once the records exist, and
// the expansion of the records back into mesh faces. The mesh sheet drives these steps
// and sets its own compressing and expanding flags around them.
#include "rq/cmesh/CMeshSheet.h"

#include "rq/base/CharString.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

namespace
{

// The mesh vertex of a node surface vertex (null without one).
MeshVertex* Node_Vertex(SurfaceVertex const* node)
{
  return node ? MeshVertex::Downcast(node->Inquire_MeshVertex()) : nullptr;
}

} // namespace

// Takes back a sheet that could not be completed. The mesh sheet's compressed flag is cleared only
// if this sheet is its cached form, and before the deletion, because the link to the mesh sheet is
// read from the sheet being deleted. The caller's pointer ends up null.
void CMeshSheet::Discard_Compression(CMeshSheet** sheet)
{
  CMeshSheet* const made = *sheet;
  if (made->meshSheet_ && made->meshSheet_->cachedCMeshSheet_ == made)
    made->meshSheet_->compressed_ = false;
  made->Delete();
  *sheet = nullptr;
}

// Takes the triangle path only if all faces are triangular: one quad, or one face that is no mesh
// face, sends the whole sheet down the general path. A sheet without faces takes the triangle
// path. Only the general path can set incompressible.
Error CMeshSheet::Create_FromMeshSheet(MeshSheet const* meshSheet, CMeshSheet** sheet, bool* incompressible)
{
  *sheet = nullptr;
  *incompressible = false;
  EntityList<RQ::Face> faces;
  meshSheet->Inquire_Faces(&faces, nullptr);
  EntityList<MeshFace> meshFaces;
  bool triangles = true;
  for (int i = 0; i < faces.Size(); i++)
  {
    MeshFace* const face = MeshFace::Downcast(faces[i]);
    meshFaces.Append(face);
    if (!face || !face->Inquire_Triangular(nullptr))
      triangles = false;
  }
  if (!triangles)
    return CMeshSheet_Create_FromMeshSheet(meshSheet, &meshFaces, sheet, incompressible);
  return CMeshSheet_Create_FromMeshSheet_Tri3(meshSheet, sheet);
}

// Compression is all or nothing: the first face that gives no record discards the sheet built so
// far, sets incompressible and passes the error on. A null face in the list counts as
// incompressible, while a null list gives a sheet without records.
Error CMeshSheet::CMeshSheet_Create_FromMeshSheet(MeshSheet const* meshSheet, EntityList<MeshFace> const* faces,
                                                  CMeshSheet** sheet, bool* incompressible)
{
  CMeshSheet* const made = Create(meshSheet);
  *sheet = made;
  *incompressible = false;
  made->allTri3_ = false;
  int const count = faces ? faces->Size() : 0;
  for (int i = 0; i < count; i++)
  {
    CMeshSheetFace* record = nullptr;
    Error const error = (*faces)[i] ? made->Create_CMeshSheetFace((*faces)[i], &record)
                                    : Error(Error::Incompressible_meshface);
    if (error == Error::No_errors)
      continue;
    ErrorLogger::LogInfo(
      "CMeshSheet::Create_FromMeshSheet:  Aborting compression due to unsupported MeshFace configuration!\n");
    Discard_Compression(sheet);
    *incompressible = true;
    return error;
  }
  return Error::No_errors;
}

// Each entry of starts is the index of a strip's first triangle, and a strip ends where the next
// begins or at the end of the triangles. With 7 triangles and starts 0 and 4, the strips are 0 to
// 3 and 4 to 6.
Error CMeshSheet::CMeshSheet_Create_FromMeshSheet_Tri3(MeshSheet const* meshSheet, CMeshSheet** sheet)
{
  CMeshSheet* const made = Create(meshSheet);
  *sheet = made;
  made->allTri3_ = true;
  Array<MeshFaceTriangle> triangles;
  Array<int> starts;
  Error error = meshSheet->Inquire_StrippedTriangles(&triangles, &starts);
  if (error != Error::No_errors)
  {
    Discard_Compression(sheet);
    return error;
  }
  for (int k = 0; k < starts.Size() && error == Error::No_errors; k++)
  {
    int const end = k + 1 < starts.Size() ? starts[k + 1] : triangles.Size();
    for (int i = starts[k]; i < end && error == Error::No_errors; i++)
    {
      EntityList<SurfaceVertex> nodes;
      for (int c = 0; c < 3; c++)
      {
        MeshCoedge const* const coedge = triangles[i].coedges[c];
        nodes.Append(coedge ? coedge->Inquire_StartSurfaceVertex() : nullptr);
      }
      CMeshSheetFace* record = nullptr;
      error = made->Create_CMeshSheetFace(&nodes, CMeshElement::Tri3, &record);
      // Only the first record of a strip keeps the strip_ value it was created with. For starts 0
      // and 4 these are records 0 and 4, and the others are set to 0.
      if (error == Error::No_errors && i > starts[k])
        record->strip_ = 0;
    }
  }
  if (error != Error::No_errors)
  {
    ErrorLogger::LogInfo(
      "CMeshSheet::CMeshSheet_Create_FromMeshSheet_Tri3:  Aborting compression due to unsupported MeshFace "
      "configuration!\n");
    Discard_Compression(sheet);
  }
  return error;
}

// Removes the mesh faces and the edges between them once the records can stand in for them.
// Whatever is still needed from the faces, namely the vertex owners and the model, is read before
// the first kill.
Error CMeshSheet::MeshSheet_Flush_PostCompression(MeshSheet* meshSheet)
{
  CMeshSheet* const compressed = meshSheet->cachedCMeshSheet_;
  // Without a compressed form the faces would be lost: nothing is removed.
  if (!compressed)
    return Error::Invalid_entity;
  if (!meshSheet->compressed_)
  {
    compressed->Update_AdjacentMeshStrings();
    meshSheet->compressed_ = true;
  }
  EntityList<MeshVertex> vertices;
  compressed->Inquire_Vertices(&vertices, nullptr);
  // Killing faces and edges can change the owning topology class of the vertices, so it is noted
  // here by position and put back after the kills. The vertices list must therefore keep its order
  // in between.
  Array<ClassID> owners;
  for (int i = 0; i < vertices.Size(); i++)
    owners.Append(vertices[i]->Low_Inquire_OwningTopologyClassID());

  EntityList<Edge> interior;
  meshSheet->Sheet::Inquire_Edges(&interior, nullptr);
  // Edges that belong to a string bound the sheet and have to survive. Walking backwards means
  // that an element moved into the freed place has already been tested.
  for (int i = interior.Size() - 1; i >= 0; i--)
    if (interior[i]->Inquire_String())
      interior.RemoveUnordered(i);

  EntityList<RQ::Face> faces;
  meshSheet->Inquire_Faces(&faces, nullptr);
  Model* const model = faces.Size() > 0 ? faces[0]->Inquire_Model() : nullptr;
  // Faces go before edges, so that no face of this sheet still uses an edge when it is killed.
  for (int i = 0; i < faces.Size(); i++)
    faces[i]->Op_Kill();
  for (int i = 0; i < interior.Size(); i++)
    interior[i]->Op_Kill(true);
  for (int i = 0; i < vertices.Size(); i++)
    vertices[i]->Low_Assign_OwningTopologyClassID(owners[i]);
  if (model)
    TemporaryString::Model_Flush_TemporaryString(model);
  return Error::No_errors;
}

// Rebuilds one mesh face per record in a mesh sheet that must have no faces, since existing ones
// would be doubled. A record that fails does not stop the rest, so after an error the sheet may be
// partly expanded, and the code returned is the latest one.
Error CMeshSheet::Expand() const
{
  CMeshSheet* const self = const_cast<CMeshSheet*>(this);
  self->Flush_SurfaceVertexCache();
  self->Flush_CMeshEdgeCache();
  if (!meshSheet_)
    return Error::Invalid_entity;
  if (meshSheet_->Inquire_FirstFace())
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CMeshSheet::Expand:  MeshSheet already contains MeshFaces!\n");
    return Error::Invalid_entity;
  }
  // Remembers which vertices are independent boundaries before any face is built, because building
  // faces can clear that mark. Afterwards it is set again only where it was lost.
  EntityList<MeshVertex> independent;
  Inquire_Vertices(&independent, nullptr);
  for (int i = independent.Size() - 1; i >= 0; i--)
    if (!independent[i]->Inquire_IndependentBoundary())
      independent.RemoveUnordered(i);

  Error result = Error::No_errors;
  for (int i = 0; i < faces_.Size(); i++)
  {
    Error const error = Create_MeshFace(faces_[i]);
    if (error != Error::No_errors)
      result = error;
  }
  for (int i = 0; i < independent.Size(); i++)
  {
    if (independent[i]->Inquire_IndependentBoundary())
      continue;
    Error const error = independent[i]->Assign_IndependentBoundary(true);
    if (error != Error::No_errors)
      result = error;
  }
  if (RQ::Face const* const first = meshSheet_->Inquire_FirstFace())
    TemporaryString::Model_Flush_TemporaryString(first->Inquire_Model());
  return result;
}

// Creates the mesh face from the ring nodes and then adds a singular loop for each interior node.
// This is the form that recognition reads: a Tri7 becomes a ring of 6 coedges with one singular
// loop, which is again 3 sides, degree 2 and one interior node.
Error CMeshSheet::Create_MeshFace(CMeshSheetFace const& face) const
{
  EntityList<SurfaceVertex> ring;
  EntityList<SurfaceVertex> interior;
  Error error = face.Inquire_MeshFaceSurfaceVertices(ring, interior);
  if (error != Error::No_errors)
    return error;
  EntityList<MeshVertex> vertices;
  for (int k = 0; k < ring.Size(); k++)
  {
    MeshVertex* const vertex = Node_Vertex(ring[k]);
    if (!vertex)
    {
      ErrorLogger::LogError(
        "INTERNAL ERROR:  CMeshSheet::Create_MeshFace:  No MeshVertex associated with boundary SurfaceVertex!\n");
      return Error::Invalid_entity;
    }
    vertices.Append(vertex);
  }
  MeshFace* made = nullptr;
  error = MeshFace::Op_Create(meshSheet_, &vertices, &ring, &made, nullptr);
  if (error != Error::No_errors)
    return error;
  for (int k = 0; k < interior.Size(); k++)
  {
    MeshVertex* const vertex = Node_Vertex(interior[k]);
    if (!vertex)
    {
      ErrorLogger::LogError(
        "INTERNAL ERROR:  CMeshSheet::Create_MeshFace:  No MeshVertex associated with interior SurfaceVertex!\n");
      return Error::Invalid_entity;
    }
    MeshLoop* loop = nullptr;
    error = MeshLoop::Op_CreateSingular(made, vertex, &loop);
    if (error != Error::No_errors)
      return error;
    // A normal of 2 or more in x (or not a number) was never set.
    if (interior[k]->Inquire_Normal()[0] < 2.0)
      continue;
    FacePlane const* plane = made->Inquire_Plane();
    if (plane && !(plane->Inquire_Plane().normal[0] <= 1.0))
      made->Compute_Plane();
    // The plane is asked for again, so that the normal assigned is the one just computed and not
    // the earlier value.
    plane = made->Inquire_Plane();
    if (plane)
      interior[k]->Assign_Normal(plane->Inquire_Plane().normal);
  }
  return Error::No_errors;
}

} // namespace RQ
