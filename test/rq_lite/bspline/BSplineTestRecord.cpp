// The test-only B-spline record and its reader.
#include "BSplineTestRecord.h"

#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/BSplineNativeIO.h"
#include "rq/object/NativeFileWriter.h"

namespace RQTest
{

// Round-trips one B-spline through the native file format. Writing emits a header named after the
// spline's number of directions, then the spline block. On reading, that name selects the
// registered function, which builds a record with the matching number of directions and fills its
// spline. The names in Write_Native and the reader's constructor must therefore stay identical.
RQ_DEFINE_CLASSID(BSplineTestRecord, RQ::Entity)

namespace
{

// On failure *out stays null and the block's error is returned; on success the caller receives the
// new record.
RQ::Error Read_Record(RQ::NativeFileReader const* reader, RQ::BSpline::NumIndepVars numIndepVars,
                      RQ::Entity** out)
{
  *out = nullptr;
  BSplineTestRecord* const record = new BSplineTestRecord(numIndepVars);
  RQ::Error const error = RQ::BSplineNativeIO::Read_Native(reader, &record->spline);
  if (error != RQ::Error::No_errors)
  {
    record->Delete();
    return error;
  }
  *out = record;
  return RQ::Error::No_errors;
}

} // namespace

RQ::Error BSplineTestRecord::Read_Curve(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  return Read_Record(reader, RQ::BSpline::OneIndepVar, out);
}

RQ::Error BSplineTestRecord::Read_Surface(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  return Read_Record(reader, RQ::BSpline::TwoIndepVars, out);
}

RQ::Error BSplineTestRecord::Inquire_ExtentBox(RQ::IntervalVector3D& box) const
{
  box = *spline.Inquire_ExtentBoxPtr();
  return RQ::Error::No_errors;
}

RQ::Error BSplineTestRecord::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error error = writer->WriteEntityHeader(
    this, spline.numIndepVars == RQ::BSpline::OneIndepVar ? "BSplineTestCurve" : "BSplineTestSurface");
  // A failed header skips the block, and its error is returned.
  if (error == RQ::Error::No_errors)
    error = RQ::BSplineNativeIO::Write_Native(&spline, writer);
  return error;
}

BSplineTestReader::BSplineTestReader(RQ::DataStream* stream) : NativeFileReader(stream, "")
{
  Register_EntityReader("BSplineTestCurve", &BSplineTestRecord::Read_Curve);
  Register_EntityReader("BSplineTestSurface", &BSplineTestRecord::Read_Surface);
}

} // namespace RQTest
