// TopologyParentInquirer: the mappings between topology entities, owning-topology classes
// and their dimensions. One table lists the five owning classes with their dimensions; the
// order of the tests that the mappings make is the table's order.
#include "rq/topology/TopologyParentInquirer.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

namespace
{

struct OwningClass
{
  ClassID const& (*classID)();
  int dimension;
};

// In the order in which an entity and an identifier are tested.
OwningClass const owningClasses[] = {
  {&Region::Static_ClassID, 3}, {&Sheet::Static_ClassID, 2}, {&String::Static_ClassID, 1},
  {&Vertex::Static_ClassID, 0}, {&Model::Static_ClassID, 4},
};

} // namespace

ClassID TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(Topology const* entity)
{
  for (OwningClass const& owning : owningClasses)
    if (entity->Is_InClassID(owning.classID()))
      return owning.classID();
  ErrorLogger::LogError(CharString::Sprintf(
    "TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID:  Invalid owning Topology (%s)!\n",
    entity->Inquire_Description()));
  return Vertex::Static_ClassID();
}

int TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(ClassID const& id)
{
  for (OwningClass const& owning : owningClasses)
    if (id == owning.classID())
      return owning.dimension;
  ErrorLogger::LogError(CharString::Sprintf(
    "TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension:  Invalid owning Topology ClassID (%s)!\n",
    id.Inquire_Description()));
  return 0;
}

ClassID TopologyParentInquirer::Dimension_Inquire_OwningTopologyClassID(int dimension)
{
  for (OwningClass const& owning : owningClasses)
    if (dimension == owning.dimension)
      return owning.classID();
  ErrorLogger::LogError(CharString::Sprintf(
    "TopologyParentInquirer::Dimension_Inquire_OwningTopologyClassID:  Invalid owning Topology dimension (%d)!\n",
    dimension));
  return Vertex::Static_ClassID();
}

} // namespace RQ
