// Solid: the extent box of a stand-alone solid, taken from a temporary extent entity and
// cached.
#include "rq/topology/Solid.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Solid, Entity)

Error Solid::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityExtentBox const* const cached = s_extent_box_.Value(this);
  box = cached->box;
  return cached->error;
}

Entity* Solid::Copy(bool share) const
{
  return Entity::Copy(share);
}

void Solid::Reset_ExtentBox()
{
  s_extent_box_.Reset();
}

EntityExtentBox Solid::Compute_ExtentBox(Solid const* solid)
{
  EntityExtentBox result;
  Entity* entity = nullptr;
  result.error = solid->Create_ExtentEntity(&entity);
  if (entity)
  {
    result.error = entity->Inquire_ExtentBox(result.box);
    entity->Delete();
  }
  else if (result.error == Error::No_errors)
    // Success without an entity: nothing gave the solid extents.
    result.error = Error::No_extents;
  return result;
}

} // namespace RQ
