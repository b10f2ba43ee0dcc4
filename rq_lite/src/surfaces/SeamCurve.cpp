// SeamCurve: creation at one end of the support's interval, the shift by one period that
// moves the seam to the other side and keeps its isoparameter exact, the integrity check
// of the end and of the support's closure, copying and the record.
#include "rq/surfaces/SeamCurve.h"

#include "rq/base/Tolerance.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

namespace
{

char const* DirectionName(unsigned char direction)
{
  return direction == 0 ? "U" : "V";
}

// The end of `interval` that `end` names: any non-zero end is the high one.
double EndOf(Interval const& interval, unsigned char end)
{
  return end != 0 ? interval.Max() : interval.Min();
}

} // namespace

RQ_DEFINE_CLASSID(SeamCurve, IsoparameterCurve)

SeamCurve::SeamCurve() = default;

SeamCurve::~SeamCurve() = default;

Error SeamCurve::Create(Surface const* surface, unsigned char direction, unsigned char end, Interval const* limits,
                        SeamCurve** result)
{
  *result = nullptr;
  if (!surface || direction > 1 || end > 1)
    return Error::Invalid_specification;
  SeamCurve* const curve = new SeamCurve; // entities leave through Delete
  *result = curve;
  IntervalVector2D box = IntervalVector2D::Invalid();
  Error const error = surface->Inquire_Limits(box);
  curve->direction_ = direction;
  curve->end_ = end;
  curve->isoparameter_ = EndOf(box[direction], end);
  Interval const running = box[curve->Inquire_RunningDirection()];
  curve->limits_ = limits ? *limits : running;
  if (error != Error::No_errors)
  {
    curve->Delete();
    *result = nullptr;
    return error;
  }
  if (curve->limits_.Max() - curve->limits_.Min() <= Tolerance::Convergence)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "SeamCurve::Create:  Limits too small!!\n\tSurface limits = %s\n\tIsoparameterCurve limits = %s\n",
        running.ToCharString().ConstData(), curve->limits_.ToCharString().ConstData()));
    curve->Delete();
    *result = nullptr;
    return Error::Interval_too_small;
  }
  // As for the isoparameter curve, the surface is referenced only once the curve is sound:
  // the reference binds the surface, and deleting a refused curve must not take an unbound
  // surface with it.
  curve->surface_ = const_cast<Surface*>(surface);
  return Error::No_errors;
}

char const* SeamCurve::Inquire_Description() const
{
  return "Seam Curve";
}

SeamCurve* SeamCurve::Copy(bool share) const
{
  return static_cast<SeamCurve*>(Entity::Copy(share));
}

Error SeamCurve::Split(double, SeamCurve** second)
{
  *second = nullptr;
  ErrorLogger::LogError("INTERNAL ERROR:  SeamCurve::Split:  Not implemented!\n");
  return Error::Not_implemented;
}

Error SeamCurve::Apply_PeriodicPSpaceShift(Surface const* surface, Vector2D const& shift)
{
  if (!Inquire_OnSurface(surface))
    return Error::Surfacecurve_not_onsurf;
  Interval period = Interval::Invalid();
  if (!surface->Inquire_Periodic(direction_, &period))
  {
    if (!surface->Inquire_Closed(direction_))
    {
      ErrorLogger::LogError(
          CharString::Sprintf("SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle shift on non-periodic open %s!\n",
                              surface->Inquire_Description()));
      return Error::Invalid_specification;
    }
    IntervalVector2D box;
    Error const error = surface->Inquire_Limits(box);
    if (error != Error::No_errors)
      return error;
    period = box[direction_];
  }

  double const along = shift[direction_];
  if (along != 0.0)
  {
    int const periods = PeriodicGeometry::Compute_NumPeriodsFromShift(period, along);
    if (end_ == 0 && periods == 1)
      end_ = 1;
    else if (end_ == 1 && periods == -1)
      end_ = 0;
    else
    {
      ErrorLogger::LogError(CharString::Sprintf(
          "SeamCurve::Apply_PeriodicPSpaceShift:  Cannot handle shift of %f in const-%s - period = %f!\n", along,
          DirectionName(direction_), period.Max() - period.Min()));
      return Error::Parameter_outofrange;
    }
  }
  Error const error = IsoparameterCurve::Apply_PeriodicPSpaceShift(surface, shift);
  if (error != Error::No_errors)
    return error;
  // The sum of the old isoparameter and the shift may miss the end by rounding.
  isoparameter_ = EndOf(period, end_);
  return Error::No_errors;
}

Error SeamCurve::Check_Integrity(int level, Array<EntityError>* errors) const
{
  Error error = IsoparameterCurve::Check_Integrity(level, errors);
  if (error != Error::No_errors)
    return error;
  Surface const* const surface = surface_.Get();
  if (!surface)
    return Error::Invalid_entity;
  if (!surface->Inquire_Closed(direction_))
  {
    ErrorLogger::LogError(CharString::Sprintf("SeamCurve::Check_Integrity:  Support Surface (%s) is not closed in %s!\n",
                                              surface->Inquire_Description(), DirectionName(direction_)));
    return Error::Geometry_not_closed;
  }
  IntervalVector2D box;
  error = surface->Inquire_Limits(box);
  if (error != Error::No_errors)
    return error;
  Interval const held = box[direction_];
  if (isoparameter_ != EndOf(held, end_))
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "SeamCurve::Check_Integrity:  Isoparameter (%lf) not at specified end of Surface interval = %s!\n",
        isoparameter_, held.ToCharString().ConstData()));
    return Error::Parameter_outofrange;
  }
  return Error::No_errors;
}

Entity* SeamCurve::Internal_Copy() const
{
  SeamCurve* const copy = new SeamCurve; // entities leave through Delete
  copy->IsoparameterCurve::operator=(*this);
  copy->end_ = end_;
  Copy_CachedCurveDataInto(copy);
  return copy;
}

Error SeamCurve::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  if (error == Error::No_errors)
    error = Write_NativeFields(writer);
  if (error == Error::No_errors)
    error = writer->WriteUInt8(end_);
  return error;
}

Error SeamCurve::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  SeamCurve* const curve = new SeamCurve; // entities leave through Delete
  Error error = Read_NativeFields(reader, curve);
  if (error == Error::No_errors)
    error = reader->ReadUInt8(&curve->end_);
  if (error != Error::No_errors)
  {
    curve->Delete();
    return error;
  }
  *result = curve;
  return Error::No_errors;
}

} // namespace RQ
