// BSplineNativeIO: writing and reading the BSpline block of the curve and surface records.
#include "rq/bspline/BSplineNativeIO.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/base/CharString.h"
#include "rq/bspline/BSpline.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

namespace
{

// The block as read, before anything of the B-spline changes.
struct BlockData
{
  // The defaults describe a curve wherever the block has no second direction: numControlPoints[1]
  // stays 1, so the count product still equals the total, while degree[1] and numKnots[1] stay 0.
  bool rational = false;
  bool bezierForm = false;
  int degree[2] = {0, 0};
  int numControlPoints[2] = {0, 1};
  int numKnots[2] = {0, 0};
  int numCoordinates = 0;
  std::vector<double> controlPoints;
  std::vector<double> knots[2];
  Interval box[3];
};

// Writes the n stored coordinates of one point, the weight included when rational. Sizes 2 to 4 go
// out as one vector, any other size as single reals. ReadControlPoint switches on the same sizes,
// so the two must change together or the block is no longer readable.
Error WriteControlPoint(NativeFileWriter* writer, double const* p, int n)
{
  switch (n)
  {
  case 2:
    return writer->WriteVector2(Vector2D(p[0], p[1]));
  case 3:
    return writer->WriteVector3(Vector3D(p[0], p[1], p[2]));
  case 4:
    return writer->WriteVector4(Vector4D(p[0], p[1], p[2], p[3]));
  default:
    break;
  }
  // Reached for n = 1 and n above 4; n = 0 writes nothing and succeeds.
  Error error = Error::No_errors;
  for (int k = 0; k < n && error == Error::No_errors; k++)
    error = writer->WriteReal64(p[k]);
  return error;
}

// Appends the n values of one vector read with `read`.
template<class Vector>
Error ReadVector(NativeFileReader const* reader, Error (NativeFileReader::*read)(Vector&) const, int n,
                 std::vector<double>& out)
{
  // The vector is read whole before anything is appended, so a failed read leaves `out` as it was.
  Vector v;
  Error const error = (reader->*read)(v);
  if (error == Error::No_errors)
    for (int k = 0; k < n; k++)
      out.push_back(v[k]);
  return error;
}

// Appends one control point's n values, read in the grouping they were written in.
Error ReadControlPoint(NativeFileReader const* reader, int n, std::vector<double>& out)
{
  switch (n)
  {
  case 2:
    return ReadVector(reader, &NativeFileReader::ReadVector2, 2, out);
  case 3:
    return ReadVector(reader, &NativeFileReader::ReadVector3, 3, out);
  case 4:
    return ReadVector(reader, &NativeFileReader::ReadVector4, 4, out);
  default:
    break;
  }
  Error error = Error::No_errors;
  for (int k = 0; k < n && error == Error::No_errors; k++)
  {
    // A value is appended even when its read fails; the error then travels up and Read_Native
    // drops the whole block.
    double x = 0.0;
    error = reader->ReadReal64(&x);
    out.push_back(x);
  }
  return error;
}

// The control-point part of the block (items up to the control points themselves); the
// counts are checked against each other before a value is read.
Error ReadControlPoints(NativeFileReader const* reader, int numIndepVars, BlockData& data)
{
  // The order of the reads mirrors Write_Native: rational flag, degrees, counts per direction,
  // coordinate count, total, points.
  Error error = reader->ReadBoolean(&data.rational);
  for (int d = 0; d < numIndepVars && error == Error::No_errors; d++)
    error = reader->ReadInt32(&data.degree[d]);
  // Counts per direction are stored for two directions only; a curve's single count is taken from
  // the total further down.
  for (int d = 0; numIndepVars > 1 && d < numIndepVars && error == Error::No_errors; d++)
    error = reader->ReadInt32(&data.numControlPoints[d]);
  unsigned char numCoordinates = 0;
  if (error == Error::No_errors)
    error = reader->ReadUInt8(&numCoordinates);
  int total = 0;
  if (error == Error::No_errors)
    error = reader->ReadInt32(&total);
  if (error != Error::No_errors)
    return error;

  data.numCoordinates = numCoordinates;
  if (numIndepVars == 1)
    data.numControlPoints[0] = total;
  // Multiplied in 64 bits because two large counts would overflow an int: 65536 x 65536 is
  // 4294967296, which cannot equal a 32-bit total and is rejected. A 4 x 3 surface must give 12; a
  // curve of 7 points gives 7 x 1. Empty data (0 points, total 0) passes.
  long long const product = static_cast<long long>(data.numControlPoints[0]) * data.numControlPoints[1];
  // A rational point needs at least two coordinates, one value and its weight; a non-rational one
  // needs at least one.
  if (data.degree[0] < 0 || data.degree[1] < 0 || data.numControlPoints[0] < 0 ||
      data.numControlPoints[1] < 0 || total < 0 || product != total ||
      data.numCoordinates < (data.rational ? 2 : 1))
    return Error::Parsing_error;

  // The vector grows with the values read; no storage is set aside from the count in the file.
  for (int i = 0; i < total && error == Error::No_errors; i++)
    error = ReadControlPoint(reader, data.numCoordinates, data.controlPoints);
  return error;
}

// The rest of the block: flags, tolerance, knots and the box.
Error ReadKnotsAndBox(NativeFileReader const* reader, int numIndepVars, BlockData& data)
{
  Error error = reader->ReadBoolean(&data.bezierForm);
  // Read to move past its place in the block; the value is not kept or handed to the B-spline.
  double tolerance = 0.0;
  if (error == Error::No_errors)
    error = reader->ReadReal64(&tolerance);
  for (int d = 0; d < numIndepVars && error == Error::No_errors; d++)
  {
    error = reader->ReadInt32(&data.numKnots[d]);
    if (error == Error::No_errors && data.numKnots[d] < 0)
      return Error::Parsing_error;
    for (int k = 0; k < data.numKnots[d] && error == Error::No_errors; k++)
    {
      double knot = 0.0;
      error = reader->ReadReal64(&knot);
      data.knots[d].push_back(knot);
    }
  }
  // Three intervals follow the knots in every block, even when the writer had no box, so they are
  // read unconditionally.
  for (int axis = 0; axis < 3 && error == Error::No_errors; axis++)
    error = reader->ReadInterval(data.box[axis]);
  if (error != Error::No_errors)
    return error;

  // A degree is bounded by the data of its direction; ordinary degrees pass even when
  // the direction holds little or nothing.
  for (int d = 0; d < numIndepVars; d++)
  {
    // This test waits until here because it needs the knot counts. With 10 control points and 14
    // knots the bound is 24, or MaxCPCoefficientsDegree if that is larger. The sum is formed in 64
    // bits so that two large counts cannot overflow.
    long long const bound = std::max<long long>(BSpline::MaxCPCoefficientsDegree,
                                                static_cast<long long>(data.numControlPoints[d]) + data.numKnots[d]);
    if (data.degree[d] > bound)
      return Error::Parsing_error;
  }
  return Error::No_errors;
}

// The values of the block must be finite: what passes here can be evaluated and checked.
Error Check_Values(int numIndepVars, BlockData const& data)
{
  // Holds the first fault found; once a control point fails, the knots are not examined. NaN and
  // both infinities count as not finite.
  char const* fault = nullptr;
  if (!std::all_of(data.controlPoints.begin(), data.controlPoints.end(), [](double x) { return std::isfinite(x); }))
    fault = "Control point is not finite";
  for (int d = 0; !fault && d < numIndepVars; d++)
    if (!std::all_of(data.knots[d].begin(), data.knots[d].end(), [](double x) { return std::isfinite(x); }))
      fault = "Knot is not finite";
  if (!fault)
    return Error::No_errors;
  ErrorLogger::LogError(CharString::Sprintf("BSplineNativeIO::Read_Native:  %s!\n", fault));
  return Error::Parsing_error;
}

} // namespace

// Every step runs only while no error has occurred, so the first failure ends the writing and is
// returned; what was already written stays with the writer.
Error BSplineNativeIO::Write_Native(BSpline const* bspline, NativeFileWriter* writer)
{
  int const nIndep = bspline->numIndepVars;
  Error error = writer->WriteBoolean(bspline->rational);
  for (int d = 0; d < nIndep && error == Error::No_errors; d++)
    error = writer->WriteInt32(bspline->degree[d]);
  for (int d = 0; nIndep > 1 && d < nIndep && error == Error::No_errors; d++)
    error = writer->WriteInt32(bspline->numControlPoints[d]);
  if (error == Error::No_errors)
    error = writer->WriteUInt8(bspline->numCoordinates);
  // The total is stored even for a surface, where it repeats the product of the two counts;
  // Read_Native uses it as a cross-check.
  int const total = nIndep > 1 ? bspline->numControlPoints[0] * bspline->numControlPoints[1]
                               : bspline->numControlPoints[0];
  if (error == Error::No_errors)
    error = writer->WriteInt32(total);
  // Storage order: u fastest, rows cpStride[1] apart.
  for (int j = 0; j < (nIndep > 1 ? bspline->numControlPoints[1] : 1) && error == Error::No_errors; j++)
    for (int i = 0; i < bspline->numControlPoints[0] && error == Error::No_errors; i++)
    {
      // With strides 4 and 20, for instance, point i = 2, j = 1 starts at value 2 * 4 + 1 * 20 =
      // 28.
      double const* p = bspline->controlPoints.Data() + i * bspline->cpStride[0] + j * bspline->cpStride[1];
      error = WriteControlPoint(writer, p, bspline->numCoordinates);
    }
  if (error == Error::No_errors)
    error = writer->WriteBoolean(bspline->bezierForm);
  if (error == Error::No_errors)
    error = writer->WriteReal64(bspline->Inquire_EquivalentKnotTolerance());
  for (int d = 0; d < nIndep && error == Error::No_errors; d++)
  {
    error = writer->WriteInt32(bspline->numKnots[d]);
    for (int k = 0; k < bspline->numKnots[d] && error == Error::No_errors; k++)
      error = writer->WriteReal64(bspline->knots[d][k]);
  }
  // The box pointer is null when no box is held; three invalid intervals then take its place,
  // which keeps the block's layout the same.
  BSpline::ExtentBox const* box = bspline->extentBox_.Inquire_Value();
  for (int axis = 0; axis < 3 && error == Error::No_errors; axis++)
    error = writer->WriteInterval(box ? (*box)[axis] : Interval::Invalid());
  return error;
}

// Everything is read into a local BlockData and checked first, so a read or validation error
// leaves the B-spline unchanged. Its numIndepVars must already be set, since the block does not
// store it and the layout depends on it.
Error BSplineNativeIO::Read_Native(NativeFileReader const* reader, BSpline* bspline)
{
  int const nIndep = bspline->numIndepVars;
  BlockData data;
  Error error = ReadControlPoints(reader, nIndep, data);
  if (error == Error::No_errors)
    error = ReadKnotsAndBox(reader, nIndep, data);
  if (error == Error::No_errors)
    error = Check_Values(nIndep, data);
  if (error != Error::No_errors)
    return error;

  // Resize has to precede the copies, which write straight into the storage it provides.
  if (!bspline->Resize(data.numControlPoints[0], data.numControlPoints[1], data.numKnots[0],
                       data.numKnots[1], data.degree[0], data.degree[1],
                       static_cast<std::uint8_t>(data.numCoordinates), data.rational, data.bezierForm))
    return Error::Insufficient_memory;
  // A flat copy: it relies on Resize laying the points out without gaps, u fastest, the order in
  // which Write_Native emits them.
  std::copy(data.controlPoints.begin(), data.controlPoints.end(), bspline->controlPoints.Data());
  for (int d = 0; d < nIndep; d++)
    std::copy(data.knots[d].begin(), data.knots[d].end(), bspline->knots[d].Data());

  // Everything derived from the old data goes; the file's box, when it has one, stays.
  bspline->Reset_ExtentBox();
  bspline->Reset_ParameterData();
  // The first axis alone decides whether the file had a box: Max below Min means none. The
  // assignment must follow Reset_ExtentBox, which would otherwise discard the box just read.
  if (data.box[0].Max() >= data.box[0].Min())
    bspline->extentBox_.Assign_Value(BSpline::ExtentBox(IntervalVector3D(data.box[0], data.box[1], data.box[2])));
  return Error::No_errors;
}

} // namespace RQ
