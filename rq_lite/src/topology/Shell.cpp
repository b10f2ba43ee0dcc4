// Shell: class identity, the sign cache and the record.
#include "rq/topology/Shell.h"

#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Shell, Topology)

Entity* Shell::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error Shell::Op_Create(Region* region, Sign sign)
{
  bool first = false;
  if (sign == SIGN_POSITIVE)
    first = region->rs_p_ && region->rs_p_->Inquire_Sign_() != SIGN_POSITIVE;
  if (sign != SIGN_UNKNOWN)
  {
    SignData data;
    data.sign = sign;
    s_sign_data_.Assign_Value(data);
  }
  region->Low_Add_Shell(this, first);
  return Error::No_errors;
}

Shell::Sign Shell::Inquire_Sign_() const
{
  SignData const* const data = s_sign_data_.Inquire_Value();
  return data ? data->sign : SIGN_UNKNOWN;
}

Error Shell::Inquire_Sign(Sign* sign) const
{
  SignData const* const data = s_sign_data_.Value(this);
  *sign = data->sign;
  return data->status;
}

void Shell::Reset_Sign()
{
  s_sign_data_.Reset();
}

Shell::SignData Shell::Compute_SignData(Shell const* shell)
{
  SignData data;
  data.status = shell->Compute_Sign_(&data.sign, false);
  return data;
}

Error Shell::Compute_Sign_(Sign* sign, bool) const
{
  *sign = SIGN_OPEN;
  return Error::No_errors;
}

Error Shell::Inquire_ExtentBox(IntervalVector3D& box) const
{
  box = IntervalVector3D::Invalid();
  return Error::No_extents;
}

Error Shell::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  return Error::No_errors;
}

Error Shell::Write_Native(NativeFileWriter*) const
{
  return Error::No_errors;
}

Error Shell::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error Shell::Scan_SupportEntities(EntitySupportScanner*) const
{
  return Error::No_errors;
}

} // namespace RQ
