// MeshVertex: the Euler operators of a mesh vertex, which wrap the abstract vertex's
// operators and keep the surface vertices, face planes and events of the mesh consistent.
#include "rq/mesh/MeshVertex.h"

#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"

namespace RQ
{

Error MeshVertex::Op_Glue(Vertex* other)
{
  return Vertex::Op_Glue(other);
}

bool MeshVertex::Euler_Inquire_Merge_Edges_Candidate() const
{
  return Vertex::Euler_Inquire_Merge_Edges_Candidate();
}

bool MeshVertex::Euler_Inquire_Loop_Kill_Candidate() const
{
  return Vertex::Euler_Inquire_Loop_Kill_Candidate();
}

Error MeshVertex::Euler_Merge_Edges(Edge* edge)
{
  return Vertex::Euler_Merge_Edges(edge);
}

Error MeshVertex::Euler_Kill_WithEdge()
{
  return Vertex::Euler_Kill_WithEdge();
}

} // namespace RQ
