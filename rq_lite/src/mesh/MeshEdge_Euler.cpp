// MeshEdge: the Euler operators of a mesh edge, which wrap the abstract edge's operators
// and keep the surface vertices, face planes and events of the mesh consistent, and the
// radial location of a face around an edge.
#include "rq/mesh/MeshEdge.h"

#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshVertex.h"

namespace RQ
{

bool MeshEdge::Euler_Inquire_Kill_WithFace_Candidate(bool flag) const
{
  return Edge::Euler_Inquire_Kill_WithFace_Candidate(flag);
}

Error MeshEdge::Euler_Merge_Vertices(Vertex* vertex)
{
  return Edge::Euler_Merge_Vertices(vertex);
}

Error MeshEdge::Euler_Kill_WithFace(Face* face)
{
  return Edge::Euler_Kill_WithFace(face);
}

Error MeshEdge::Euler_Kill_AndMakeLoop(bool sense, Loop** loop)
{
  return Edge::Euler_Kill_AndMakeLoop(sense, loop);
}

} // namespace RQ
