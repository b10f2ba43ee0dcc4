// The mesh model imprinter's pair recording: a target vertex, edge or face paired with
// the tool entity it coincides with or lies on, each target entity with one partner. A
// vertex that a pairing puts on a string, or at a string's vertex, becomes an independent
// boundary vertex first; a paired edge in no string joins its model's intersection string.
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModelImprinter.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/MappedEntity.h"

#include "MeshModelImprinterParts.h"

namespace RQ
{

namespace
{

// The owning-topology dimension of a vertex or an edge; -1 for any other entity.
int OwningDimension(Topology const* topology)
{
  if (Vertex const* const vertex = Vertex::Downcast(topology))
    return vertex->Inquire_OwningTopologyDimension();
  if (Edge const* const edge = Edge::Downcast(topology))
    return edge->Inquire_OwningTopologyDimension();
  return -1;
}

// Makes the vertex an independent boundary vertex unless it is one already.
bool Make_Independent(Vertex* vertex)
{
  if (!vertex || vertex->Inquire_OwningTopologyDimension() == 0)
    return true;
  return vertex->Assign_IndependentBoundary(true) == Error::No_errors;
}

} // namespace

Topology* MeshModelImprinter::Partner(EntityMapper const& map, Entity const* entity)
{
  if (!entity)
    return nullptr;
  return Mapped_As<Topology>(map.Map_UID(UIDMapper::Entity_UID(entity)));
}

void MeshModelImprinter::AddToONVertices12(MeshVertex* a, MeshVertex* b, bool firstIsTarget)
{
  if (!a || !b)
    return;
  MeshVertex* const target = firstIsTarget ? a : b;
  MeshVertex* const partner = firstIsTarget ? b : a;
  Topology* const old = Partner(vertexPairs, target);
  if (old == partner)
    return;
  if (old)
  {
    Log_AlreadyMapped("AddToONVertices12", target, old, partner);
    return;
  }
  if (a->Inquire_OwningTopologyDimension() <= 1 || b->Inquire_OwningTopologyDimension() <= 1)
  {
    if (!Make_Independent(a) || !Make_Independent(b))
      return;
  }
  vertexPairs.Add_Mapping(target, partner, false);
}

void MeshModelImprinter::AddToVONTopology12(Topology* a, Topology* b, bool firstIsTarget)
{
  if (!a || !b)
    return;
  Topology* const target = firstIsTarget ? a : b;
  Topology* const partner = firstIsTarget ? b : a;
  Topology* const old = Partner(vertexPairs, target);
  if (old == partner)
    return;
  if (old)
  {
    Log_AlreadyMapped("AddToVONTopology12", target, old, partner);
    return;
  }
  Vertex* const vertex = Vertex::Downcast(target);
  int const partnerDimension = OwningDimension(partner);
  if (vertex && (vertex->Inquire_OwningTopologyDimension() <= 1 || (partnerDimension >= 0 && partnerDimension <= 1)))
  {
    if (!Make_Independent(vertex))
      return;
    if (imprintTool && !Make_Independent(Vertex::Downcast(partner)))
      return;
  }
  vertexPairs.Add_Mapping(target, partner, false);
}

void MeshModelImprinter::AddToONEdges12(MeshEdge* targetEdge, MeshEdge* toolEdge)
{
  if (!targetEdge || !toolEdge)
    return;
  Topology* const old = Partner(edgePairs, targetEdge);
  if (old)
  {
    Log_AlreadyMapped("AddToONEdges12", targetEdge, old, old == toolEdge ? nullptr : toolEdge);
    return;
  }
  if (!targetEdge->Inquire_String() && targetIntersectionString)
    targetEdge->Low_ConditionallyAssign_OwningTopology(targetIntersectionString);
  if (!toolEdge->Inquire_String() && toolIntersectionString)
    toolEdge->Low_ConditionallyAssign_OwningTopology(toolIntersectionString);
  edgePairs.Add_Mapping(targetEdge, toolEdge, false);
}

void MeshModelImprinter::AddToEONTopology12(MeshEdge* targetEdge, Topology* tool)
{
  if (!targetEdge || !tool)
    return;
  Topology* const old = Partner(edgePairs, targetEdge);
  if (old)
  {
    Log_AlreadyMapped("AddToEONTopology12", targetEdge, old, old == tool ? nullptr : tool);
    return;
  }
  if (!targetEdge->Inquire_String() && targetIntersectionString)
    targetEdge->Low_ConditionallyAssign_OwningTopology(targetIntersectionString);
  edgePairs.Add_Mapping(targetEdge, tool, false);
}

void MeshModelImprinter::AddToONFaces12(MeshFace* targetFace, MeshFace* toolFace)
{
  if (!targetFace || !toolFace)
    return;
  Topology* const old = Partner(facePairs, targetFace);
  if (old)
  {
    Log_AlreadyMapped("AddToONFaces12", targetFace, old, old == toolFace ? nullptr : toolFace);
    return;
  }
  facePairs.Add_Mapping(targetFace, toolFace, false);
}

} // namespace RQ
