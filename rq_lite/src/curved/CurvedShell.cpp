// CurvedShell: creation, point classification, sign and containment check, record and
// copy of a curved region's shell.
#include "rq/curved/CurvedShell.h"

#include "rq/base/CharString.h"
#include "rq/curved/CurvedRegion.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/ProjectionBSPTreePointClassifier.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"

namespace RQ
{

// Creates, reads, checks and copies the shells that bound a curved region, and classifies points
// against them. Creation and reading wrap the base Shell steps and discard the object on failure.
// Point classification hands the shell's sheets to the projection classifier. The integrity check
// compares the sign with the shell's role in its region, then tests containment for inner shells
// of finite regions.
RQ_DEFINE_CLASSID(CurvedShell, Shell)

Error CurvedShell::Op_Create(CurvedRegion* region, Sign sign, CurvedShell** shell)
{
  CurvedShell* const made = new CurvedShell();
  *shell = made;
  Error const error = made->Shell::Op_Create(region, sign);
  if (error != Error::No_errors)
  {
    made->Op_Kill();
    *shell = nullptr;
  }
  return error;
}

Error CurvedShell::Read_Native(NativeFileReader const* reader, Entity** shell)
{
  *shell = nullptr;
  CurvedShell* const made = new CurvedShell();
  Error const error = Shell::Read_Native(reader, made);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *shell = made;
  return error;
}

char const* CurvedShell::Inquire_Description() const
{
  return "Curved Shell";
}

bool CurvedShell::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedShell::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

Entity* CurvedShell::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error CurvedShell::Classify_Coords(Array<Vector3D> const& points, Array<IsectProjPoint>& hits,
                                   Array<SetClassification>& classes) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  // The shell goes along with its sheets, and the classifier's error is returned unchanged.
  return ProjectionBSPTreePointClassifier::Classify_Sheets(sheets, this, points, hits, classes);
}

Error CurvedShell::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  Error result;
  Sign sign = SIGN_UNKNOWN;
  // A sign failure does not return here; the error is kept so that the role test below still runs.
  Error const signError = Inquire_Sign(&sign);
  if (signError != Error::No_errors)
  {
    ErrorLogger::LogError("Cannot compute Shell sign!\n");
    result = signError;
  }
  Region const* const region = Inquire_Region();
  bool const infinite = region && region->Inquire_Infinite();
  // Every shell of the infinite region bounds a cavity of the outside: only the first
  // shell of a finite region is its outer shell.
  bool const outer = Inquire_Outer() && !infinite;
  // An unknown sign counts as non-positive, so it contradicts an outer shell but not an inner one.
  bool const positive = sign == SIGN_POSITIVE;
  // For example, the first shell of a finite region must be positive, while its second shell, or a
  // shell of the infinite region, must not be.
  if (positive != outer)
  {
    char const* const format = "%s Shell has unexpected sign (%s) based on Region (%s) - should be %s!\n";
    ErrorLogger::LogError(CharString::Sprintf(format, outer ? "Outer" : "Inner", positive ? "positive" : "non-positive",
                                              infinite ? "infinite" : "finite", outer ? "positive" : "non-positive"));
    return Error::Invalid_topology;
  }
  // Containment is only tested for an inner shell of a finite region whose sign could be computed.
  if (outer || infinite || signError != Error::No_errors || !region)
    return result;
  EntityList<Shell> others;
  region->Inquire_Shells(&others, nullptr);
  int self = -1;
  for (int i = 0; i < others.Size() && self < 0; i++)
    if (others[i] == this)
      self = i;
  // The shell must not be classified against itself, so it leaves the list. If it is not found,
  // the error is noted and the classification still runs with the whole list.
  if (self < 0)
  {
    ErrorLogger::LogError("Cannot find this Shell in owning Region!\n");
    result = Error::Invalid_topology;
  }
  else
    others.RemoveUnordered(self);
  SetClassification classification = SetClassification_In;
  Error const classified = region->Classify_Shell(this, &others, &classification);
  if (classified != Error::No_errors)
    result = classified;
  else if (classification != SetClassification_In)
  {
    ErrorLogger::LogError("Inner Shell is not inside the boundary of the other Shells in this Region!\n");
    result = Error::Invalid_topology;
  }
  return result;
}

Error CurvedShell::Write_Native(NativeFileWriter* writer) const
{
  Error const error = writer->WriteEntityHeader(this, "CurvedShell");
  return error == Error::No_errors ? Shell::Write_Native(writer) : error;
}

Entity* CurvedShell::Internal_Copy() const
{
  CurvedShell* const copy = new CurvedShell();
  copy->sr_p_ = sr_p_;
  copy->sr_prev_p_ = sr_prev_p_;
  copy->sr_next_p_ = sr_next_p_;
  copy->sst_p_ = sst_p_;
  // An unknown sign is not stored, which leaves the copy's sign data unassigned.
  if (Inquire_Sign_() != SIGN_UNKNOWN)
    copy->s_sign_data_.Assign_Value(SignData{Inquire_Sign_(), Error()});
  return copy;
}

} // namespace RQ
