// The compressed-mesh layer's table of the curved layer's MeshProjectionServices: how the
// topology wrappers of projection trees and the point classifier reach faceted topology.
#include "rq/curved/MeshProjectionServices.h"

#include "rq/cmesh/MeshTopologyProjectionBSPTreeWrapper.h"

#include "CMeshServicesParts.h"

namespace RQ
{

namespace
{

MeshProjectionServices Make_MeshProjectionTable()
{
  MeshProjectionServices s;
  s.Add_Entity = &MeshTopologyProjectionBSPTreeWrapper::Add_Entity;
  s.Entity_Evaluate_Normal = &MeshTopologyProjectionBSPTreeWrapper::Entity_Evaluate_Normal;
  return s;
}

} // namespace

MeshProjectionServices const& MeshProjectionTable()
{
  static MeshProjectionServices const table = Make_MeshProjectionTable();
  return table;
}

} // namespace RQ
