// Shell: the sign (cached on demand; the side, neighbour and volume rules), the mass
// properties of the enclosed volume and the extent box of the sheets.
#include "rq/topology/Shell.h"

#include "rq/base/MassPropertiesSum.h"
#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/object/EntitySet.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "TopologyBoxUnion.h"

namespace RQ
{

// Finds out whether a shell is positive, negative or open, and keeps the answer until Reset_Sign
// drops it. Inquire_Sign computes a missing sign, while Inquire_Sign_ only reads the cache and
// gives SIGN_UNKNOWN if it is empty. The computation tries cheap rules first and falls back on the
// enclosed volume, which is summed over the sheets about the midpoint of the region's box.
Shell::Sign Shell::Inquire_Sign_() const
{
  SignData const* const data = s_sign_data_.Inquire_Value();
  return data ? data->sign : SIGN_UNKNOWN;
}

Error Shell::Inquire_Sign(Sign* sign) const
{
  // The status is kept with the sign, so a volume that could not be computed well is reported
  // again on later calls.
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
  // Passes false, so the sign on demand comes from the neighbour and volume rules, not from the
  // sheet sides.
  data.status = shell->Compute_Sign_(&data.sign, false);
  return data;
}

Error Shell::Compute_Sign_(Sign* sign, bool sheetSideIndicatesSign) const
{
  *sign = SIGN_OPEN;
  if (sheetSideIndicatesSign)
  {
    EntityList<Sheet> sheets;
    Array<unsigned char> sides;
    Inquire_OrientedSheets(&sheets, &sides, nullptr);
    // No sheets leaves the sign open. Otherwise all backs mean positive and all fronts negative,
    // while a mixture falls through to the next rules.
    if (sheets.Size() == 0)
      return Error::No_errors;
    bool differ = false;
    for (int i = 1; i < sides.Size(); i++)
      if (sides[i] != sides[0])
      {
        ErrorLogger::LogWarning("Shell::Compute_Sign:  sheetSideIndicatesSign, but Sheet orientations do not match!\n");
        differ = true;
      }
    if (!differ)
    {
      *sign = sides[0] == 1 ? SIGN_POSITIVE : SIGN_NEGATIVE;
      return Error::No_errors;
    }
  }
  // Neighbour rule: every other shell of the model lies across this one.
  EntityList<Shell> neighbours;
  ComplexTopologyInquirer::Shell_Inquire_NeighborShells(this, &neighbours);
  int shells = 0;
  if (Model const* const model = Inquire_Model())
    model->Inquire_Shells(nullptr, &shells);
  // A lone shell gives 0 == 0 and is kept out by the second test. Without a model the left side is
  // -1 and never matches.
  if (shells - 1 == neighbours.Size() && neighbours.Size() >= 1)
  {
    // Reads only cached signs, so neighbours do not start computing theirs and come back to this
    // shell. With 3 shells in the model and 2 neighbours both negative, this one is positive; one
    // unknown or open neighbour leaves it to the volume.
    Sign const common = neighbours[0]->Inquire_Sign_();
    bool same = common == SIGN_POSITIVE || common == SIGN_NEGATIVE;
    for (int i = 1; same && i < neighbours.Size(); i++)
      same = neighbours[i]->Inquire_Sign_() == common;
    if (same)
    {
      *sign = common == SIGN_POSITIVE ? SIGN_NEGATIVE : SIGN_POSITIVE;
      return Error::No_errors;
    }
  }
  // Volume rule.
  MassProperties properties;
  Error const status = Compute_MassProperties(1.0, MassProperties::Volume, 0.05, true, &properties);
  double const volume = properties.volume;
  double const large = Tolerance::LargeSamePoint_;
  // A length tolerance cubed gives a volume. If the length were 0.1, volumes from -0.001 to 0.001
  // would leave the shell open.
  double const threshold = large * large * large;
  if (volume < 0.0 && -volume > threshold)
    *sign = SIGN_NEGATIVE;
  else if (volume > threshold)
    *sign = SIGN_POSITIVE;
  return status;
}

// ---- Mass properties and the box ----

Error Shell::Compute_MassProperties(double density, int what, double tolerance, bool perPart,
                                    MassProperties* properties) const
{
  *properties = MassProperties();
  EntityList<Sheet> sheets;
  Array<unsigned char> sides;
  ComplexTopologyInquirer::Shell_Inquire_VolumeEnclosingOrientedSheets(this, &sheets, &sides);
  if (sheets.Size() == 0)
    return Error::No_errors;
  IntervalVector3D box = IntervalVector3D::Invalid();
  Error const boxed = Inquire_RegionExtentBox_(box);
  if (boxed != Error::No_errors)
    return boxed;
  // One reference point serves all the sheets and the sum, so the parts can be added up.
  Vector3D const reference = box.Midpoint();
  int total = 0;
  for (int i = 0; i < sheets.Size(); i++)
  {
    int faces = 0;
    sheets[i]->Inquire_Faces(nullptr, &faces);
    total += faces;
  }
  Error result;
  MassPropertiesSum sum(what, reference);
  for (int i = 0; i < sheets.Size(); i++)
  {
    double share = tolerance;
    if (!perPart)
    {
      int faces = 0;
      sheets[i]->Inquire_Faces(nullptr, &faces);
      // Shares the tolerance by face count: with 0.04, a sheet with 3 of 12 faces gets 0.01. With
      // perPart each sheet gets the full tolerance.
      share = total > 0 ? tolerance * faces / total : tolerance;
    }
    MassProperties part;
    Error const computed = sheets[i]->Compute_MassProperties(density, what, share, perPart, &part, false, &reference,
                                                             sides[i] == 0 ? 1 : 0);
    // A part is added even if its computation failed, so the result is then an estimate that comes
    // with an error.
    sum.Add(part);
    if (computed != Error::No_errors)
      result = computed;
  }
  *properties = sum.Result();
  if (result != Error::No_errors)
    ErrorLogger::LogWarning(CharString::Sprintf(
      "Shell::Compute_MassProperties:  Unable to accurately compute integral for %s\n", Inquire_Description()));
  return result;
}

Error Shell::Inquire_RegionExtentBox_(IntervalVector3D& box) const
{
  // The region's box: the union of its shells' boxes (regions cache none of their own
  // yet). A detached shell stands for itself.
  if (!sr_p_)
    return Inquire_ExtentBox(box);
  EntityList<Shell> shells;
  sr_p_->Inquire_Shells(&shells, nullptr);
  TopologyBoxUnion boxes;
  for (int i = 0; i < shells.Size(); i++)
    boxes.Add(shells[i]);
  EntityExtentBox const result = boxes.Result();
  // The box is handed out even when the union reports an error, so callers must look at the status
  // first.
  box = result.box;
  return result.error;
}

Error Shell::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  TopologyBoxUnion boxes;
  for (int i = 0; i < sheets.Size(); i++)
    boxes.Add(sheets[i]);
  EntityExtentBox const result = boxes.Result();
  box = result.box;
  return result.error;
}

} // namespace RQ
