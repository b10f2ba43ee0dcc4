// CurvedRegion: creation, integrity check, record and copy of a curved model's region.
#include "rq/curved/CurvedRegion.h"

#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/Shell.h"

namespace RQ
{

// Sets up, reads, writes, checks and copies the region of a curved model, leaving most of the work
// to the base Region. Creation and reading allocate the concrete class first, let the base fill
// it, and discard the object if that fails. The integrity check has no test of its own: it passes
// the question on to the region's shells.
RQ_DEFINE_CLASSID(CurvedRegion, Region)

Error CurvedRegion::Op_Create(CurvedModel* model, bool infinite, CurvedRegion** region)
{
  CurvedRegion* const made = new CurvedRegion();
  *region = made;
  Error const error = made->Region::Op_Create(model, infinite);
  if (error != Error::No_errors)
  {
    // After a failed base step the region is killed and the output reset, so the caller gets null
    // with the error.
    made->Op_Kill();
    *region = nullptr;
  }
  return error;
}

Error CurvedRegion::Read_Native(NativeFileReader const* reader, Entity** region)
{
  *region = nullptr;
  CurvedRegion* const made = new CurvedRegion();
  Error const error = Region::Read_Native(reader, made);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *region = made;
  return error;
}

char const* CurvedRegion::Inquire_Description() const
{
  return "Curved Region";
}

bool CurvedRegion::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedRegion::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

Entity* CurvedRegion::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error CurvedRegion::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  Error result;
  EntityList<Shell> shells;
  Inquire_Shells(&shells, nullptr);
  for (int i = 0; i < shells.Size(); i++)
  {
    // A failing shell does not end the loop; with several failures the error of the last one is
    // returned.
    Error const error = shells[i]->Check_Integrity(0, nullptr);
    if (error != Error::No_errors)
      result = error;
  }
  return result;
}

Error CurvedRegion::Write_Native(NativeFileWriter* writer) const
{
  Error const error = writer->WriteEntityHeader(this, "CurvedRegion");
  return error == Error::No_errors ? Region::Write_Native(writer) : error;
}

Entity* CurvedRegion::Internal_Copy() const
{
  CurvedRegion* const copy = new CurvedRegion();
  if (EntityExtentBox const* box = r_extent_box_.Inquire_Value())
    copy->r_extent_box_.Assign_Value(*box);
  // The links are taken over as they stand; nothing here makes the neighbours point to the copy.
  copy->rm_p_ = rm_p_;
  copy->rm_prev_p_ = rm_prev_p_;
  copy->rm_next_p_ = rm_next_p_;
  copy->rs_p_ = rs_p_;
  copy->r_infinite_ = r_infinite_;
  return copy;
}

} // namespace RQ
