// MeshShell: creation, point classification, record and copy of a mesh region's shell.
#include "rq/mesh/MeshShell.h"

#include "rq/curved/ProjectionBSPTreePointClassifier.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshTopologyFactory.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/Sheet.h"

namespace RQ
{

RQ_DEFINE_CLASSID(MeshShell, Shell)

Error MeshShell::Op_Create(MeshRegion* region, Sign sign, MeshShell** shell)
{
  MeshShell* const made = new MeshShell();
  *shell = made;
  // The base class part links the new shell to its region. The output is set before this call and
  // goes back to null if it fails, so a caller never keeps a killed shell.
  Error const error = made->Shell::Op_Create(region, sign);
  if (error != Error::No_errors)
  {
    made->Op_Kill();
    *shell = nullptr;
  }
  return error;
}

Error MeshShell::Read_Native(NativeFileReader const* reader, Entity** shell)
{
  *shell = nullptr;
  // Unlike in Op_Create, the output stays null until the whole record has been read; a partly read
  // shell is deleted here.
  MeshShell* const made = new MeshShell();
  Error const error = Shell::Read_Native(reader, made);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *shell = made;
  return error;
}

char const* MeshShell::Inquire_Description() const
{
  return "Mesh Shell";
}

TopologyFactory const* MeshShell::Inquire_Factory() const
{
  return MeshTopologyFactory::Instance();
}

Entity* MeshShell::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error MeshShell::Classify_Coords(Array<Vector3D> const& points, Array<IsectProjPoint>& records,
                                 Array<SetClassification>& classes) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  return ProjectionBSPTreePointClassifier::Classify_Sheets(sheets, this, points, records, classes);
}

Entity* MeshShell::Internal_Copy() const
{
  MeshShell* const copy = new MeshShell();
  // The links are taken over as they stand: the copy refers to what the original refers to, and no
  // sheet is duplicated here.
  copy->sr_p_ = sr_p_;
  copy->sr_prev_p_ = sr_prev_p_;
  copy->sr_next_p_ = sr_next_p_;
  copy->sst_p_ = sst_p_;
  // An unknown sign is not stored, which leaves the copy's sign data as constructed. A known one
  // is stored with a fresh Error value.
  if (Inquire_Sign_() != SIGN_UNKNOWN)
    copy->s_sign_data_.Assign_Value(SignData{Inquire_Sign_(), Error()});
  return copy;
}

Error MeshShell::Write_Native(NativeFileWriter* writer) const
{
  // The header has to precede the shell's data in the record, so if it fails nothing further is
  // written.
  Error const error = writer->WriteEntityHeader(this, "MeshShell");
  return error == Error::No_errors ? Shell::Write_Native(writer) : error;
}

} // namespace RQ
