// MeshVertex: creation, point and non-linear type, the neighbours a move affects, the
// surface vertices of the coedges at the vertex, record, copy and transform.
#include "rq/mesh/MeshVertex.h"

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

RQ_DEFINE_CLASSID(MeshVertex, Vertex)

namespace
{

// A null coedge gives false, so the result of a radial step can be passed in unchecked.
bool Coedge_StartsAt(Coedge const* coedge, Vertex const* vertex)
{
  return coedge && coedge->Inquire_StartVertex() == vertex;
}

// The first coedge of the fan walk around the vertex: the entry edge's first coedge, or
// its radial successor when that one does not start at the vertex; null when the vertex
// has no edge, the edge no coedge, or neither coedge starts here.
Coedge* Fan_StartCoedge(Vertex const* vertex)
{
  Edge* const edge = vertex->Inquire_AnyEdge();
  Coedge* start = edge ? edge->Inquire_FirstCoedge() : nullptr;
  // Where two faces meet with matching orientation, the coedges of their common edge run in
  // opposite directions. If the first one ends at the vertex, its radial neighbour starts there.
  if (start && !Coedge_StartsAt(start, vertex))
    start = start->Inquire_NextAroundEdge();
  return Coedge_StartsAt(start, vertex) ? start : nullptr;
}

// The next coedge of the fan: the radial successor of the coedge's predecessor in its
// loop.
Coedge* Fan_Next(Coedge const* coedge)
{
  // The predecessor in the loop ends at the vertex, so its radial neighbour in the adjacent face
  // starts there when the two faces are oriented alike. A missing predecessor ends the walk with
  // null.
  Coedge const* const previous = coedge->Inquire_PrevInLoop();
  return previous ? previous->Inquire_NextAroundEdge() : nullptr;
}

void Mark_PlaneStale(MeshFace const* face)
{
  FacePlane* const plane = face->Inquire_Plane();
  if (!plane)
    return;
  UnparameterizedPlane stale = plane->Inquire_Plane();
  // A unit normal has no component beyond 1, so 2.0 marks the plane as out of date without
  // removing it. The next user that finds it invalid computes it anew, as Face_Inquire_PlaneNormal
  // does.
  stale.normal[0] = 2.0;
  plane->Assign_Plane(stale);
}

} // namespace

Error MeshVertex::Op_Create(MeshModel* model, Vector3D const& point, MeshVertex** vertex)
{
  MeshVertex* const made = new MeshVertex();
  *vertex = made;
  // The qualified name calls the creation step of the base class, which takes only the model; the
  // point is a member of this class and is set afterwards.
  Error const error = made->Vertex::Op_Create(model);
  made->point_ = point;
  if (error != Error::No_errors)
  {
    // A vertex that could not be entered in the model is killed and the caller's pointer cleared,
    // so that no reference to it gets out.
    made->Op_Kill();
    *vertex = nullptr;
  }
  return error;
}

// The data are read in the order in which Write_Native puts them out: the base part, the type byte
// and the point. A change to one method needs the same change in the other. The caller receives
// the vertex only after all three were read.
Error MeshVertex::Read_Native(NativeFileReader const* reader, Entity** vertex)
{
  *vertex = nullptr;
  MeshVertex* const made = new MeshVertex();
  Error error = Vertex::Read_Native(reader, made);
  if (error == Error::No_errors)
    error = reader->ReadUInt8(&made->nonLinearType_);
  if (error == Error::No_errors)
    error = reader->ReadVector3(made->point_);
  if (error != Error::No_errors)
  {
    // A partly read vertex is deleted here, and the caller keeps the null that was set at the
    // start.
    made->Delete();
    return error;
  }
  *vertex = made;
  return error;
}

char const* MeshVertex::Inquire_Description() const
{
  return "Mesh Vertex";
}

TopologyFactory const* MeshVertex::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Entity* MeshVertex::Copy(bool share) const
{
  return Entity::Copy(share);
}

// The type can be set once, starting from NonLinear_None. Setting the same type again is accepted,
// but going from one non-linear type to another is refused until Reset_NonLinearType has been
// called.
Error MeshVertex::Assign_NonLinearType(NonLinearType type)
{
  if (type == nonLinearType_)
    return Error::No_errors;
  if (nonLinearType_ == NonLinear_None)
  {
    nonLinearType_ = static_cast<unsigned char>(type);
    return Error::No_errors;
  }
  ErrorLogger::LogError(CharString::Sprintf("MeshVertex::Assign_NonLinearType:  Invalid change from %d to %d\n",
                                            static_cast<int>(nonLinearType_), static_cast<int>(type)));
  return Error::Invalid_specification;
}

// This is the way back to a linear vertex. Assign_NonLinearType refuses it for a vertex that
// already has another type.
Error MeshVertex::Reset_NonLinearType()
{
  nonLinearType_ = NonLinear_None;
  return Error::No_errors;
}

Error MeshVertex::Assign_Point(Vector3D const& point)
{
  // A caller may pass the vertex's own point, which skips the copy but still runs the
  // notifications below.
  if (&point != &point_)
    point_ = point;
  // The new point is in place before the event goes out, so listeners that ask for it see the
  // moved position. An error does not restore the old point.
  Error const error = ChangeEvent(this).Broadcast();
  if (error != Error::No_errors)
    return error;
  EntityList<MeshFace> faces;
  EntityList<MeshEdge> edges;
  EntityList<MeshVertex> vertices;
  Low_Inquire_NeighborsAffectedByChange(faces, edges, vertices);
  return Low_Notify_NeighborsAffectedByChange(faces, edges, vertices);
}

// The lists are only collected here and acted on in Low_Notify_NeighborsAffectedByChange. For a
// vertex inside a sheet the edge list stays empty, since edges are used there only to reach the
// strings whose extent box must be reset.
void MeshVertex::Low_Inquire_NeighborsAffectedByChange(EntityList<MeshFace>& faces, EntityList<MeshEdge>& edges,
                                                       EntityList<MeshVertex>& vertices) const
{
  faces.Clear();
  edges.Clear();
  vertices.Clear();
  if (Inquire_OwningTopologyDimension() == 2)
  {
    // Inside a sheet: one walk round the fan, bounded by the coedges at the vertex.
    int bound = 0;
    // With a null list only the number of coedges is asked for. It limits the walk, so that
    // damaged links which never lead back to the start cannot make it endless.
    Inquire_Coedges(nullptr, &bound);
    Coedge* const start = Fan_StartCoedge(this);
    Coedge* c = start;
    for (int step = 0; c && step < bound; step++)
    {
      if (MeshFace* const face = MeshFace::Downcast(c->Inquire_Face()))
        faces.Append(face);
      // Each coedge of the fan starts at this vertex, so its end is the neighbour across one edge.
      // An interior vertex with six triangles around it gives six faces and six vertices.
      if (MeshVertex* const end = MeshVertex::Downcast(c->Inquire_EndVertex()))
        vertices.Append(end);
      c = Fan_Next(c);
      if (c == start)
        break;
    }
    return;
  }
  // Elsewhere the vertex may have several fans, an open one or edges without faces, and one walk
  // would not reach them all. The general inquiries are used instead.
  EntityList<Face> allFaces;
  Inquire_Faces(&allFaces, nullptr);
  EntityList<Edge> allEdges;
  Inquire_OrientedEdges(&allEdges, nullptr, nullptr);
  EntityList<Vertex> allVertices;
  ComplexTopologyInquirer::Faces_Inquire_Vertices(&allFaces, &allVertices);
  for (int i = 0; i < allFaces.Size(); i++)
    if (MeshFace* const face = MeshFace::Downcast(allFaces[i]))
      faces.Append(face);
  for (int i = 0; i < allEdges.Size(); i++)
    if (MeshEdge* const edge = MeshEdge::Downcast(allEdges[i]))
      edges.Append(edge);
  for (int i = 0; i < allVertices.Size(); i++)
    if (MeshVertex* const vertex = MeshVertex::Downcast(allVertices[i]))
      vertices.Append(vertex);
  // The vertices of the adjacent faces include this vertex itself, which is no neighbour of its
  // own. The loop runs downwards so that an element moved by RemoveUnordered has already been
  // tested.
  for (int i = vertices.Size() - 1; i >= 0; i--)
    if (vertices[i] == this)
      vertices.RemoveUnordered(i);
}

Error MeshVertex::Low_Notify_NeighborsAffectedByChange(EntityList<MeshFace>& faces, EntityList<MeshEdge>& edges,
                                                       EntityList<MeshVertex>& vertices)
{
  for (int i = 0; i < faces.Size(); i++)
  {
    // The plane is marked and the sheet's box reset before the event goes out, so that a listener
    // does not work with values from the old position.
    Mark_PlaneStale(faces[i]);
    if (MeshSheet* const sheet = MeshSheet::Downcast(faces[i]->Inquire_Sheet()))
      sheet->Reset_ExtentBox();
    Error const error = ChangeEvent(faces[i]).Broadcast();
    if (error != Error::No_errors)
      return error;
  }
  // Edges receive no event of their own here. They serve only to find the strings whose extent box
  // depends on the moved point.
  for (int i = 0; i < edges.Size(); i++)
    if (MeshString* const string = MeshString::Downcast(edges[i]->Inquire_String()))
      string->Reset_ExtentBox();
  for (int i = 0; i < vertices.Size(); i++)
  {
    // Assign_Point has already sent the event for this vertex, so a list that still contains it
    // must not cause a second one.
    if (vertices[i] == this)
      continue;
    Error const error = ChangeEvent(vertices[i]).Broadcast();
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

// All coedges of the closed fan around the vertex receive the same surface vertex. The vertex must
// therefore lie where one walk returns to its start, and any other arrangement is reported as an
// error.
Error MeshVertex::Attach_SurfaceVertexManifold(SurfaceVertex* surfaceVertex)
{
  int bound = 0;
  Inquire_Coedges(nullptr, &bound);
  Coedge* const start = Fan_StartCoedge(this);
  if (!start)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  MeshVertex::Attach_SurfaceVertexManifold:  %s %p has no Coedge to start the fan!\n",
        Inquire_Description(), static_cast<void const*>(this)));
    return Error::Invalid_topology;
  }
  // The fan is collected first, so that a walk that does not close attaches nothing.
  EntityList<MeshCoedge> fan;
  Coedge* c = start;
  do
  {
    MeshCoedge* const coedge = MeshCoedge::Downcast(c);
    // The walk fails on a missing or foreign coedge, on one that starts elsewhere and on one too
    // many. With five coedges at the vertex, a sixth visit means that the links circle without
    // passing the start. The test precedes the append, so the list does not grow beyond the bound.
    if (!coedge || !Coedge_StartsAt(c, this) || fan.Size() >= bound)
    {
      ErrorLogger::LogError(CharString::Sprintf(
          "INTERNAL ERROR:  MeshVertex::Attach_SurfaceVertexManifold:  Fan of Coedges around %s %p does not close!\n",
          Inquire_Description(), static_cast<void const*>(this)));
      return Error::Invalid_topology;
    }
    fan.Append(coedge);
    c = Fan_Next(c);
  } while (c != start);
  for (int i = 0; i < fan.Size(); i++)
  {
    Error const error = fan[i]->Attach_StartSurfaceVertex(surfaceVertex);
    if (error != Error::No_errors)
      return error;
  }
  return Error::No_errors;
}

void MeshVertex::Inquire_SurfaceVertices(EntityList<SurfaceVertex>* surfaceVertices) const
{
  surfaceVertices->Clear();
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  EntitySet<SurfaceVertex> seen;
  for (int i = 0; i < coedges.Size(); i++)
  {
    MeshCoedge const* const coedge = MeshCoedge::Downcast(coedges[i]);
    SurfaceVertex* const surfaceVertex = coedge ? coedge->Inquire_StartSurfaceVertex() : nullptr;
    // Neighbouring coedges often name the same surface vertex, so the set lets each one through
    // once. Six coedges that share two surface vertices give a list of two, in the order of first
    // appearance.
    if (surfaceVertex && seen.Insert(surfaceVertex))
      surfaceVertices->Append(surfaceVertex);
  }
}

SurfaceVertex* MeshVertex::Inquire_AnySurfaceVertexInSheet(MeshSheet const* sheet) const
{
  // A null sheet has to be refused here, because the comparison below would otherwise match faces
  // that belong to no sheet.
  if (!sheet)
    return nullptr;
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    MeshCoedge const* const coedge = MeshCoedge::Downcast(coedges[i]);
    Face const* const face = coedges[i]->Inquire_Face();
    // The first match in coedge order is returned. A vertex on a seam may have several surface
    // vertices in the sheet, so callers must not rely on which one they get.
    if (coedge && face && face->Inquire_Sheet() == sheet && coedge->Inquire_StartSurfaceVertex())
      return coedge->Inquire_StartSurfaceVertex();
  }
  return nullptr;
}

void MeshVertex::Inquire_OrientedStrings(EntityList<String>* strings, Array<unsigned char>* senses, int* count) const
{
  Vertex::Inquire_OrientedStrings(strings, senses, count);
}

// Only the stored point is changed. Unlike Assign_Point, this sends no events and marks no
// neighbouring planes or boxes.
Error MeshVertex::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  matrix.Transform_Point3D(point_);
  return Error::No_errors;
}

Entity* MeshVertex::Internal_Copy() const
{
  // The copy is made by the constructor and not by Op_Create, so this method does not enter it in
  // a model. The topological members are taken over with the values they have in the original.
  MeshVertex* const copy = new MeshVertex();
  copy->ve_p_ = ve_p_;
  copy->vl_p_ = vl_p_;
  copy->v_owner_classid_ = v_owner_classid_;
  copy->nonLinearType_ = nonLinearType_;
  copy->point_ = point_;
  return copy;
}

// The header comes first, then the base part, the type byte and the point. Each step runs only
// when the one before it succeeded, so the first error is the one returned.
Error MeshVertex::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "MeshVertex");
  if (error == Error::No_errors)
    error = Vertex::Write_Native(writer);
  if (error == Error::No_errors)
    error = writer->WriteUInt8(nonLinearType_);
  if (error == Error::No_errors)
    error = writer->WriteVector3(point_);
  return error;
}

} // namespace RQ
