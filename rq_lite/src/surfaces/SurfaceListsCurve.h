// Surface_ListsCurve: whether a surface curve's surface lists it among its surface curves,
// the first check of the surface curves' integrity checks.
#ifndef RQ_SURFACES_SURFACELISTSCURVE_H
#define RQ_SURFACES_SURFACELISTSCURVE_H

#include "rq/curves/Surface.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ParentReference.h"

namespace RQ
{

// The curve's own reference answers at once when its observer, which sits on the surface,
// names this curve; otherwise the scan of the surface's child references looks for the
// curve's and stops there (listing every curve of the surface for each of them took time
// growing with the square of their number: a plane of many holes holds thousands).
inline bool Surface_ListsCurve(ParentReference<Surface> const& surface, Entity const* curve)
{
  Surface const* const carrier = surface.Get();
  auto const* const observer = surface.Inquire_Observer();
  if (observer && observer->Inquire_FirstEntity() == carrier && observer->Inquire_ReferencingEntity() == curve)
    return true;
  return EntitySupportScanner::Entity_Inquire_ReferencedByEntity(carrier, EntitySupportScanner::Relation_Child, curve);
}

} // namespace RQ

#endif
