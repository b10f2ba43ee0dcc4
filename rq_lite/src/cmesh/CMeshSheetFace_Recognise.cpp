// CMeshSheetFace recognition: which face element a mesh face is, from its loops, the
// coedges of its outer loop and the non-linear types of their start vertices, and the
// construction of a record from a mesh face (with the interior surface vertices it makes).
#include "rq/cmesh/CMeshSheetFace.h"

#include "rq/base/CharString.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/Loop.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQ
{

namespace
{

char const* const analysis = "CMeshSheetFace::MeshFace_Inquire_CMeshElementData:  ";
char const* const typeStep = "CMeshSheetFace::MeshCoedges_Inquire_ElemType:  ";

void LogInternal(char const* where, char const* text)
{
  ErrorLogger::LogError(CharString("INTERNAL ERROR:  ") + where + text + "\n");
}

MeshVertex const* StartVertex(Coedge const* coedge)
{
  return coedge != nullptr ? MeshVertex::Downcast(coedge->Inquire_StartVertex()) : nullptr;
}

// A coedge whose start vertex is missing or is no mesh vertex counts neither as linear nor as
// mid-edge, so a ring that contains one cannot pass the checks of
// MeshFace_Inquire_CMeshElementData.
bool Linear(Coedge const* coedge)
{
  MeshVertex const* const vertex = StartVertex(coedge);
  return vertex != nullptr && vertex->Inquire_NonLinearType() == MeshVertex::NonLinear_None;
}

bool MidEdge(Coedge const* coedge)
{
  MeshVertex const* const vertex = StartVertex(coedge);
  return vertex != nullptr && vertex->Inquire_NonLinearType() == MeshVertex::NonLinear_Edge;
}

SurfaceVertex* Node(Coedge const* coedge)
{
  MeshCoedge const* const mesh = MeshCoedge::Downcast(coedge);
  return mesh != nullptr ? mesh->Inquire_StartSurfaceVertex() : nullptr;
}

// The coedge order of the nodes of each supported (sides, degree) pair.
struct NodeOrder
{
  int sides;
  int degree;
  CMeshElement::Type plain;    // without interior nodes
  int interior;                // the interior count of the other type (0: none)
  CMeshElement::Type withInterior;
  int count;
  // Positions in a ring that starts at a corner: corners first, then the nodes along each side.
  // Twelve entries hold the largest row, 4 sides of degree 3.
  int coedges[12];
};

// With degree 3 the corners of a triangle sit at ring positions 0, 3 and 6, and the pairs 1 2, 4 5
// and 7 8 lie between them, which gives the Tri9 row. Interior nodes are not listed, since they
// come from singular loops.
NodeOrder const nodeOrders[] = {
  {3, 1, CMeshElement::Tri3, 0, CMeshElement::NoType, 3, {0, 1, 2}},
  {3, 2, CMeshElement::Tri6, 1, CMeshElement::Tri7, 6, {0, 2, 4, 1, 3, 5}},
  {3, 3, CMeshElement::Tri9, 4, CMeshElement::Tri13, 9, {0, 3, 6, 1, 2, 4, 5, 7, 8}},
  {4, 1, CMeshElement::Quad4, 0, CMeshElement::NoType, 4, {0, 1, 2, 3}},
  {4, 2, CMeshElement::Quad8, 1, CMeshElement::Quad9, 8, {0, 2, 4, 6, 1, 3, 5, 7}},
  {4, 3, CMeshElement::Quad12, 4, CMeshElement::Quad16, 12, {0, 3, 6, 9, 1, 2, 4, 5, 7, 8, 10, 11}},
};

} // namespace

// Rotates the outer loop so that it starts at a linear vertex, takes the distance to the next
// linear vertex as the degree, then verifies that the pattern repeats. Start types edge, linear,
// edge, linear, edge, linear give b = 1 and d = 2, hence 6 / 2 = 3 sides. The outputs count only
// when true is returned: a late failure leaves a degree, a partial side count and filled lists
// behind.
bool CMeshSheetFace::MeshFace_Inquire_CMeshElementData(MeshFace const* face, int* sides, int* degree,
                                                       EntityList<Coedge>& coedges, EntityList<Loop>& singularLoops)
{
  *sides = 0;
  *degree = 0;
  coedges.Clear();
  singularLoops.Clear();
  if (face == nullptr)
    return false;
  face->Inquire_Loops(&singularLoops, nullptr);
  if (singularLoops.Size() == 0)
    return false;
  // The first loop is taken as the outer one and removed, so that singularLoops ends up with just
  // the interior points.
  Loop const* const outer = singularLoops[0];
  singularLoops.Remove(0);
  for (int k = 0; k < singularLoops.Size(); ++k)
  {
    Loop::TopolType type = Loop::TopolType_Singular;
    singularLoops[k]->Inquire_TopologicalType(&type);
    if (type != Loop::TopolType_Singular)
    {
      ErrorLogger::LogInfo(CharString(analysis) + "Skipping MeshFace with interior Loop!\n");
      singularLoops.Clear();
      return false;
    }
  }
  EntityList<Coedge> ring;
  outer->Inquire_Coedges(&ring, nullptr);
  int const n = ring.Size();
  int b = 0;
  while (b < n && !Linear(ring[b]))
    ++b;
  // An empty ring stops here too, as b and n are both 0, so the rotation and the division further
  // down are not reached with it.
  if (b == n)
  {
    LogInternal(analysis, "All MeshFace Vertices are non-linear!");
    return false;
  }
  for (int j = 0; j < n; ++j)
    coedges.Append(ring[(j + b) % n]);
  int d = 1;
  while (d < n && !Linear(coedges[d]))
    ++d;
  if (d == n)
  {
    LogInternal(analysis, "All MeshFace Vertices but one are non-linear!");
    return false;
  }
  *degree = d;
  // Five coedges with d = 2 fail at once. Uneven sides that happen to divide are caught by the
  // vertex checks below, where the exact division also keeps i + d within the list.
  if (n % d != 0)
  {
    LogInternal(analysis, "Non-linear Edges have different degrees!");
    return false;
  }
  for (int i = 0; i < n; i += d)
  {
    if (!Linear(coedges[i]))
    {
      LogInternal(analysis, "Found non-linear Vertex but expected linear!");
      return false;
    }
    for (int j = i + 1; j < i + d; ++j)
      if (!MidEdge(coedges[j]))
      {
        LogInternal(analysis, "Found linear Vertex but expected non-linear!");
        return false;
      }
    ++*sides;
  }
  return true;
}

// Puts the start nodes of an ordered ring into element order and picks the type. With a null
// interiorVertices singular loops are ignored: a triangle of degree 2 with one such loop gives
// Tri6, but Tri7 when the list is passed. On failure the type stays NoType, though
// interiorVertices may already be filled.
bool CMeshSheetFace::MeshCoedges_Inquire_ElemType(int sides, int degree, EntityList<Coedge> const& coedges,
                                                  EntityList<Loop> const& singularLoops,
                                                  EntityList<SurfaceVertex>& nodes,
                                                  EntityList<MeshVertex>* interiorVertices, CMeshElement::Type* type)
{
  nodes.Clear();
  if (interiorVertices != nullptr)
    interiorVertices->Clear();
  *type = CMeshElement::NoType;
  int const nInterior = interiorVertices != nullptr ? singularLoops.Size() : 0;
  if (degree == 1 && ((sides != 3 && sides != 4) || nInterior > 0))
  {
    ErrorLogger::LogInfo(CharString::Sprintf("%sSkipping MeshFace with %d sides!\n", typeStep, sides));
    return false;
  }
  if (interiorVertices != nullptr)
    for (int i = 0; i < singularLoops.Size(); ++i)
    {
      EntityList<Vertex> vertices;
      singularLoops[i]->Inquire_Vertices(&vertices, nullptr);
      interiorVertices->Append(vertices.Size() > 0 ? MeshVertex::Downcast(vertices[0]) : nullptr);
    }
  if (sides != 3 && sides != 4)
  {
    ErrorLogger::LogError(CharString::Sprintf("%sUnknown element topology (%d sides)\n", typeStep, sides));
    return false;
  }
  NodeOrder const* order = nullptr;
  for (NodeOrder const& candidate : nodeOrders)
    if (candidate.sides == sides && candidate.degree == degree)
      order = &candidate;
  if (order == nullptr)
  {
    ErrorLogger::LogError(CharString::Sprintf("%sUnsupported element degree (%d)\n", typeStep, degree));
    return false;
  }
  // No interior nodes fit each row, otherwise the count must match exactly: a quad of degree 3
  // takes 0 or 4, and 1 is refused.
  if (nInterior != 0 && nInterior != order->interior)
  {
    ErrorLogger::LogError(
        CharString::Sprintf("INTERNAL ERROR:  %sUnsupported number of singular Loops (%d)\n", typeStep, nInterior));
    return false;
  }
  // A ring from MeshFace_Inquire_CMeshElementData has sides times degree coedges, which is the
  // count of the row; the test protects the indexing for other lists.
  if (coedges.Size() < order->count)
    return false;
  for (int k = 0; k < order->count; ++k)
    nodes.Append(Node(coedges[order->coedges[k]]));
  *type = nInterior == 0 ? order->plain : order->withInterior;
  return true;
}

bool CMeshSheetFace::MeshFace_Inquire_ElemType(MeshFace const* face, EntityList<SurfaceVertex>& nodes,
                                               EntityList<MeshVertex>* interiorVertices, CMeshElement::Type* type)
{
  nodes.Clear();
  if (interiorVertices != nullptr)
    interiorVertices->Clear();
  *type = CMeshElement::NoType;
  int sides = 0, degree = 0;
  EntityList<Coedge> coedges;
  EntityList<Loop> singularLoops;
  if (!MeshFace_Inquire_CMeshElementData(face, &sides, &degree, coedges, singularLoops))
    return false;
  return MeshCoedges_Inquire_ElemType(sides, degree, coedges, singularLoops, nodes, interiorVertices, type);
}

// Makes the surface vertex of an interior node, which recognition delivers only as a mesh vertex.
// The normal comes from the face plane and the mesh parent from the start of one of the face's
// coedges; each is left unassigned when its source is missing.
Error CMeshSheetFace::MeshFace_Create_InteriorSurfaceVertex(MeshFace const* face, MeshVertex* vertex,
                                                            SurfaceVertex** created)
{
  SurfaceVertex* const surfaceVertex = SurfaceVertex::Op_Create();
  surfaceVertex->Attach_MeshVertex(vertex);
  FacePlane const* plane = face->Inquire_Plane();
  // No component of a unit normal exceeds 1, so a greater value shows that the plane has to be
  // computed first. The negated comparison also catches a NaN, which a plain > 1.0 would let
  // through.
  if (plane != nullptr && !(plane->Inquire_Plane().normal[0] <= 1.0))
  {
    face->Compute_Plane();
    plane = face->Inquire_Plane();
  }
  if (plane != nullptr)
    surfaceVertex->Assign_Normal(plane->Inquire_Plane().normal);
  if (MeshCoedge const* const first = face->Inquire_AnyCoedge())
    if (SurfaceVertex const* const start = first->Inquire_StartSurfaceVertex())
    {
      Entity* support = start->Inquire_MeshParent();
      // The start vertex may be supported by a curved coedge, but an interior node lies within the
      // face, so the parent moves up to the face of that coedge's loop, or to null without a loop.
      if (CurvedCoedge const* const curved = CurvedCoedge::Downcast(support))
        support = curved->Inquire_Loop() != nullptr ? curved->Inquire_Loop()->Inquire_Face() : nullptr;
      surfaceVertex->Assign_MeshParent(support);
    }
  *created = surfaceVertex;
  return Error::No_errors;
}

// type_ and vertices_ are assigned at the very end, once enough nodes exist, so an unrecognised
// face leaves them at their initial values. With createdVertices null the interior nodes are not
// asked for and the plain type is recorded.
CMeshSheetFace::CMeshSheetFace(MeshFace const* face, EntityList<SurfaceVertex>* createdVertices)
{
  EntityList<MeshVertex> interior;
  EntityList<MeshVertex>* const wanted = createdVertices != nullptr ? &interior : nullptr;
  if (createdVertices != nullptr)
    createdVertices->Clear();
  EntityList<SurfaceVertex> nodes;
  CMeshElement::Type type = CMeshElement::NoType;
  if (!MeshFace_Inquire_ElemType(face, nodes, wanted, &type))
    return;
  if (createdVertices != nullptr)
    for (int i = 0; i < interior.Size(); ++i)
    {
      SurfaceVertex* created = nullptr;
      MeshFace_Create_InteriorSurfaceVertex(face, interior[i], &created);
      // Interior nodes follow the ring nodes: a Tri7 has its ring at 0 to 5 and the interior node
      // at 6.
      nodes.Append(created);
      createdVertices->Append(created);
    }
  int const n = CMeshElement::Type_Inquire_NumVertices(type);
  if (n < 1 || nodes.Size() < n)
    return;
  type_ = type;
  vertices_ = std::make_unique<SurfaceVertex*[]>(n);
  for (int k = 0; k < n; ++k)
    vertices_[k] = nodes[k];
}

} // namespace RQ
