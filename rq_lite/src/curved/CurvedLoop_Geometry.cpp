// CurvedLoop: the geometry of a loop on its face's surface and the integrity check built on
// it. They need the curved face, which joins the library next; until then both answer 6.
#include "rq/curved/CurvedLoop.h"

namespace RQ
{

Error CurvedLoop::Inquire_ExtentBox(IntervalVector3D& box) const
{
  box = IntervalVector3D::Invalid();
  return Error::Not_implemented;
}

Error CurvedLoop::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  return Error::Not_implemented;
}

} // namespace RQ
