// Kernel geometry to RQ B-splines: the copy of a kernel B-spline curve or surface, the
// kernel's approximation of any other kind with its knots moved by a period where needed,
// and the storing of one homogeneous control point.
#include "vusk/VuskBSpline.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "rq/base/CharString.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/object/ErrorLogger.h"
#include "vusk/NOPErrorHandler.h"
#include "vusk/VuskKernel.h"
#include "vusk/VuskTextLine.h"

namespace VUSK
{

namespace
{

// Spans that agree within this (absolute, parameter units) need no shift.
constexpr double spanTolerance = 1.e-4;

// A kernel B-spline made by an approximation, deleted when the conversion is done with it.
class ConvertedBSpline
{
public:
  ConvertedBSpline() = default;
  // Copying is off because two holders of one kernel object would each delete it.
  ConvertedBSpline(ConvertedBSpline const&) = delete;
  ConvertedBSpline& operator=(ConvertedBSpline const&) = delete;
  ~ConvertedBSpline()
  {
    // A null covers both a conversion that never filled the slot and an object that Delete has
    // already given up.
    if (object_)
      KV_deleteObject(object_);
  }
  kvo* Slot() { return &object_; }
  kvo Get() const { return object_; }
  // Deletes it now; false when the kernel refuses.
  bool Delete()
  {
    // The member is cleared before the kernel is asked, so the destructor does not try a second
    // time even when the kernel refuses.
    kvo const object = object_;
    object_ = nullptr;
    return KV_deleteObject(object) == KV_SUCCESS;
  }

private:
  kvo object_ = nullptr;
};

// The converted B-spline's data in place of the original geometry, with the offsets that
// move its knots onto the edge's or face's span. kind names the conversion in messages,
// "Curve" or "Surface".
struct ConversionStep
{
  char const* function;  // getBSplineCurve or getBSplineSurface
  char const* kind;      // Curve or Surface
};

// Reads the converted spline into geometry, then deletes the spline before looking at the read's
// status, so it goes away on both outcomes. A refused deletion is only printed; a failed read is
// the one thing that fails the step. The callers go on using the ints and reals after the spline
// is gone.
RQ::Error Fetch_Converted(ConvertedBSpline& converted, KernelGeometry& geometry, ConversionStep const& step)
{
  int const status = Kernel_Inquire_Geometry(converted.Get(), geometry);
  if (!converted.Delete())
    std::printf(" Internal: Converted BSpline %s NOT deleted!\n", step.kind);
  if (status != KV_SUCCESS)
    return Report_KernelFailure("KV_getGeometry ref", status, step.function);
  return RQ::Error::No_errors;
}

// Deletes a half-built RQ B-spline after a failed fill and hands out none.
template<class T>
RQ::Error Discard(T** out, RQ::Error error)
{
  (*out)->Delete();
  *out = nullptr;
  // The error passes through unchanged, so a caller can clean up and return in one statement.
  return error;
}

} // namespace

// dir is 0 for u and 1 for v, and value is the knot as stored, with the offset already added.
RQ::CharString Surface_KnotText(int dir, int k, double value)
{
  TextLine line;
  line.Text("        BsplSurf_knot(").Int3(dir).Text(" ").Int3(k).Text(") ").Real8g(value).Text("\n");
  // When the line builder cannot vouch for its digits, Sprintf writes the same line. The two
  // wordings have to be kept alike, or the log text would depend on the value.
  if (!line.Exact())
    return RQ::CharString::Sprintf("        BsplSurf_knot(%3d %3d) %0.8g\n", dir, k, value);
  return RQ::CharString(line.Get());
}

// j counts along u and i along v. The first three numbers are already multiplied by the weight: a
// point (1, 2, 3) of weight 2 prints as (2 4 6) w(2).
RQ::CharString Surface_PointText(int j, int i, double const homogeneous[4])
{
  double const* const p = homogeneous;
  TextLine line;
  line.Text("        BsplSurf_pt(").Int3(j).Text(" ").Int3(i).Text(") (");
  line.Real8g(p[0]).Text(" ").Real8g(p[1]).Text(" ").Real8g(p[2]).Text(") w(").Real8g(p[3]).Text(")\n");
  if (!line.Exact())
    return RQ::CharString::Sprintf("        BsplSurf_pt(%3d %3d) (%0.8g %0.8g %0.8g) w(%0.8g)\n", j, i, p[0], p[1],
                                   p[2], p[3]);
  return RQ::CharString(line.Get());
}

RQ::CharString Curve_TypeText(int typeCode)
{
  TextLine line;
  return RQ::CharString(line.Text("        curve mtype = ").Int(typeCode).Text("\n").Get());
}

RQ::CharString Curve_CountText(int n, int degree, int rational)
{
  TextLine line;
  line.Text("        curve Num CPs = ").Int(n).Text("  Deg = ").Int(degree).Text("  Rational = ").Int(rational);
  return RQ::CharString(line.Text("\n").Get());
}

RQ::CharString Surface_TypeText(int typeCode)
{
  TextLine line;
  return RQ::CharString(line.Text("      surface mtype = ").Int(typeCode).Text("\n").Get());
}

RQ::CharString Surface_CountText(int nu, int nv, int degreeU, int degreeV, int rational)
{
  TextLine line;
  line.Text("      surface Num CPs = ").Int(nu).Text(" ").Int(nv).Text("  Deg = ").Int(degreeU).Text(" ").Int(degreeV);
  return RQ::CharString(line.Text("  Rational = ").Int(rational).Text("\n").Get());
}

// Gives the amount to add to the spline's knots so that its span b0..b1 falls on the edge's or
// face's span e0..e1. With period 6, an edge over -3..0 and a spline over 3..6, the result is -6.
double Span_Compute_Offset(char direction, double e0, double e1, double b0, double b1, double period,
                           int flags)
{
  // Both ends have to agree here. A match of the starts alone goes on to the winding test: with
  // period 6, a face over 0..10 and a spline over 0..6 differ by 4 at the end and still get offset
  // 0.
  if (std::fabs(e0 - b0) <= spanTolerance && std::fabs(e1 - b1) <= spanTolerance)
    return 0.;
  // A face that winds more than once round a periodic surface: the kernel's spline holds
  // the period from the face's start, and the face's p-curves run on across its seam.
  if (period > 0. && e1 - e0 > period && std::fabs(e0 - b0) <= spanTolerance &&
      std::fabs(b1 - b0 - period) <= spanTolerance)
    return 0.;
  std::printf(" Internal: %cspan = %lf %lf   %lf %lf -- %lf  %d\n", direction, e0, e1, b0, b1, period, flags);
  // The starts choose the direction: a spline that begins after the edge moves down by one period.
  // Without a period the offset comes out as zero, so the mismatch is printed but the knots keep
  // their values.
  double const offset = e0 < b0 ? -period : period;
  std::printf("    %cOffs = %lf %lf   %lf\n", std::tolower(static_cast<unsigned char>(direction)), b0 + offset,
              b1 + offset, offset);
  return offset;
}

// Takes the point in homogeneous form, x, y and z already multiplied by the weight, and fits it to
// the number of coordinates the spline stores.
void CurveSetCP(RQ::BSplineCurve* curve, int index, double const point[4])
{
  RQ::BSpline& spline = curve->bsplineData;
  int const m = spline.numCoordinates;
  double values[4] = {0, 0, 0, 0};
  // Any other count would index outside values, so the control point is left as it is.
  if (m < 1 || m > 4)
    return;
  if (spline.rational)
  {
    // The weight belongs in the last stored coordinate, wherever that is. With m = 4 the result is
    // (xw, yw, zw, w); with m = 3 it is (xw, yw, w) and z is dropped.
    values[m - 1] = point[3];
    for (int i = 0; i < std::min(3, m - 1); i++)
      values[i] = point[i];
  }
  else
  {
    // With m = 3 the weight is simply not stored; getBSplineCurve passes 1 for it in this case, so
    // the coordinates are the plain ones.
    for (int i = 0; i < std::min(4, m); i++)
      values[i] = point[i];
  }
  // The second index stays 0 because a curve has a single parameter direction.
  spline.Assign_ControlPoint(index, 0, values);
}

// The edge matters only when the curve is not a B-spline already: the conversion and the target
// span are then taken from the edge, not from the whole curve. On success the caller receives the
// new curve through out.
RQ::Error getBSplineCurve(kvo edge, kvo curve, RQ::BSplineCurve** out)
{
  static ConversionStep const step = {"getBSplineCurve", "Curve"};
  *out = nullptr;
  KernelGeometry geometry;
  int status = Kernel_Inquire_Geometry(curve, geometry);
  if (status != KV_SUCCESS)
    return Report_KernelFailure("KV_getGeometry", status, step.function);
  // Info texts are formatted only when a handler will see them.
  bool const logInfo = !NOPErrorHandler::Current_DropsInfo();
  if (logInfo)
    RQ::ErrorLogger::LogInfo(Curve_TypeText(geometry.typeCode));
  double offset = 0.;
  // A curve that is a B-spline already skips this block and keeps its own knots, with offset 0.
  if (geometry.typeCode != Kernel_BSpline)
  {
    // The original's arrays are released first because Fetch_Converted has the kernel write into
    // the same two slots again.
    geometry.ints.Free();
    geometry.reals.Free();
    // Held by a local object so that each early return below also deletes the kernel's spline.
    ConvertedBSpline converted;
    status = Kernel_Convert_BSpline(edge, converted.Slot());
    if (status != KV_SUCCESS)
      return Report_KernelFailure("KV_convertToBSpline", status, step.function);
    KernelRange curveRange, edgeRange, splineRange;
    status = Kernel_Inquire_Range(curve, curveRange);
    if (status != KV_SUCCESS)
      return Report_KernelFailure("KV_getRange0", status, step.function);
    // The period is the length of the underlying curve's range, since the edge may cover only a
    // part of it. Zero stands for a curve without a period.
    double const period = curveRange.periodic == 1 ? curveRange.values[1] - curveRange.values[0] : 0.;
    status = Kernel_Inquire_Range(edge, edgeRange);
    if (status != KV_SUCCESS)
      return Report_KernelFailure("KV_getRange1", status, step.function);
    // This has to come before Fetch_Converted, which deletes the spline.
    status = Kernel_Inquire_Range(converted.Get(), splineRange);
    if (status != KV_SUCCESS)
      return Report_KernelFailure("KV_getRange2", status, step.function);
    offset = Span_Compute_Offset('T', edgeRange.values[0], edgeRange.values[1], splineRange.values[0],
                                 splineRange.values[1], period, curveRange.periodic);
    // From here on geometry describes the converted spline, so the code below serves both cases.
    RQ::Error const fetched = Fetch_Converted(converted, geometry, step);
    if (fetched != RQ::Error::No_errors)
      return fetched;
  }

  int const flags = geometry.ints[0];
  int const degree = geometry.ints[1];
  int const n = geometry.ints[2];
  int const k = geometry.ints[3];
  // A cubic with 7 control points needs 3 + 7 + 1 = 11 knots. The check also guards the pointer
  // steps below, which find the control points right behind the k knots.
  if (k != degree + n + 1)
  {
    std::printf(" Error: Curve NURBS knot length %d %d!\n", k, degree + n + 1);
    return RQ::Error::Invalid_entity;
  }
  if (flags & KV_PERIODIC)
    std::printf(" Warning: Curve is periodic!\n");
  bool const rational = (flags & KV_RATIONAL) != 0;
  if (logInfo)
    RQ::ErrorLogger::LogInfo(Curve_CountText(n, degree, rational ? 1 : 0));
  RQ::Error error = RQ::BSplineCurve::Create(out, n, degree, false, rational, false, 0);
  if (error != RQ::Error::No_errors)
    return error;

  RQ::BSpline& spline = (*out)->bsplineData;
  double const* const knots = geometry.reals.Data();
  for (int i = 0; i < spline.numKnots[0] && error == RQ::Error::No_errors; i++)
    error = spline.Assign_Knot(i, 0, knots[i] + offset);
  // The reals hold k knots, then 3n coordinates, then n weights when rational. With k = 11 and n =
  // 7 the points start at 11 and the weights at 32; the weights are read only for a rational
  // curve.
  double const* const points = knots + k;
  double const* const weights = points + 3 * n;
  for (int i = 0; i < n && error == RQ::Error::No_errors; i++)
  {
    double const w = rational ? weights[i] : 1.;
    // The kernel's coordinates are plain and its weights separate, while CurveSetCP expects the
    // product: (1, 2, 3) with weight 2 becomes (2, 4, 6, 2).
    double const homogeneous[4] = {points[3 * i] * w, points[3 * i + 1] * w, points[3 * i + 2] * w, w};
    CurveSetCP(*out, i, homogeneous);
  }
  if (error != RQ::Error::No_errors)
    return Discard(out, error);
  return RQ::Error::No_errors;
}

// Follows the same course as getBSplineCurve, with the face in the edge's role and each of the two
// directions checked and shifted by itself.
RQ::Error getBSplineSurface(kvo face, kvo surface, RQ::BSplineSurface** out)
{
  static ConversionStep const step = {"getBSplineSurface", "Surface"};
  *out = nullptr;
  KernelGeometry geometry;
  int status = Kernel_Inquire_Geometry(surface, geometry);
  if (status != KV_SUCCESS)
    return Report_KernelFailure("KV_getGeometry", status, step.function);
  // Info texts (one per knot and control point) are formatted only when a handler will
  // see them.
  bool const logInfo = !NOPErrorHandler::Current_DropsInfo();
  if (logInfo)
    RQ::ErrorLogger::LogInfo(Surface_TypeText(geometry.typeCode));
  double offsetU = 0., offsetV = 0.;
  if (geometry.typeCode != Kernel_BSpline)
  {
    geometry.ints.Free();
    geometry.reals.Free();
    ConvertedBSpline converted;
    status = Kernel_Convert_BSpline(face, converted.Slot());
    if (status != KV_SUCCESS)
      return Report_KernelFailure("KV_convertToBSpline", status, step.function);
    KernelRange surfaceRange, faceRange, splineRange;
    status = Kernel_Inquire_Range(surface, surfaceRange);
    if (status != KV_SUCCESS)
      return Report_KernelFailure("KV_getRange0", status, step.function);
    double const* const s = surfaceRange.values;
    // Bit 1 of periodic marks u and bit 2 marks v, so 3 means both. The range holds the u limits
    // first and the v limits after them.
    double const periodU = (surfaceRange.periodic & 1) ? s[1] - s[0] : 0.;
    double const periodV = (surfaceRange.periodic & 2) ? s[3] - s[2] : 0.;
    status = Kernel_Inquire_Range(face, faceRange);
    if (status != KV_SUCCESS)
      return Report_KernelFailure("KV_getRange1", status, step.function);
    status = Kernel_Inquire_Range(converted.Get(), splineRange);
    if (status != KV_SUCCESS)
      return Report_KernelFailure("KV_getRange2", status, step.function);
    double const* const f = faceRange.values;
    double const* const b = splineRange.values;
    offsetU = Span_Compute_Offset('U', f[0], f[1], b[0], b[1], periodU, surfaceRange.periodic);
    offsetV = Span_Compute_Offset('V', f[2], f[3], b[2], b[3], periodV, surfaceRange.periodic);
    RQ::Error const fetched = Fetch_Converted(converted, geometry, step);
    if (fetched != RQ::Error::No_errors)
      return fetched;
  }

  // The header is the flags, then degree, control point count and knot count for u, and the same
  // three for v.
  int const flags = geometry.ints[0];
  int const degreeU = geometry.ints[1], nu = geometry.ints[2], ku = geometry.ints[3];
  int const degreeV = geometry.ints[4], nv = geometry.ints[5], kv = geometry.ints[6];
  // Both knot counts must hold before any real is read, because the v knots, points and weights
  // are all located by adding up these counts.
  if (ku != degreeU + nu + 1)
  {
    std::printf(" Error: NURBS knot u length %d %d!\n", ku, degreeU + nu + 1);
    return RQ::Error::Invalid_entity;
  }
  if (kv != degreeV + nv + 1)
  {
    std::printf(" Error: NURBS knot v length %d %d!\n", kv, degreeV + nv + 1);
    return RQ::Error::Invalid_entity;
  }
  if (flags & KV_UPERIODIC)
    std::printf(" Warning: Surface is U periodic!\n");
  if (flags & KV_VPERIODIC)
    std::printf(" Warning: Surface is V periodic!\n");
  bool const rational = (flags & KV_RATIONAL) != 0;
  if (logInfo)
    RQ::ErrorLogger::LogInfo(Surface_CountText(nu, nv, degreeU, degreeV, rational ? 1 : 0));
  RQ::Error error = RQ::BSplineSurface::Create(out, nu, nv, degreeU, degreeV, false, rational, 0);
  if (error != RQ::Error::No_errors)
    return error;

  RQ::BSpline& spline = (*out)->bsplineData;
  double const* const reals = geometry.reals.Data();
  int const counts[2] = {ku, kv};
  double const* const knots[2] = {reals, reals + ku};
  double const offsets[2] = {offsetU, offsetV};
  for (short dir = 0; dir < 2; dir++)
    for (int k = 0; k < counts[dir] && error == RQ::Error::No_errors; k++)
    {
      double const value = knots[dir][k] + offsets[dir];
      error = spline.Assign_Knot(k, dir, value);
      if (logInfo)
        RQ::ErrorLogger::LogInfo(Surface_KnotText(dir, k, value));
    }
  // With nu = 4, nv = 3, ku = 8 and kv = 6 the points start at 14 and the weights at 14 + 36 = 50.
  double const* const points = reals + ku + kv;
  double const* const weights = points + 3 * nu * nv;
  for (int i = 0; i < nv && error == RQ::Error::No_errors; i++)
    for (int j = 0; j < nu && error == RQ::Error::No_errors; j++)
    {
      // The u index runs fastest in the kernel's arrays: with nu = 4, the point j = 1, i = 2 is
      // number 9 and its coordinates are at 27 to 29.
      int const p = i * nu + j;
      double const w = rational ? weights[p] : 1.;
      double const homogeneous[4] = {points[3 * p] * w, points[3 * p + 1] * w, points[3 * p + 2] * w, w};
      error = spline.Assign_ControlPoint(j, i, homogeneous);
      if (logInfo)
        RQ::ErrorLogger::LogInfo(Surface_PointText(j, i, homogeneous));
    }
  // A refused knot or control point ends the loops above, and the partly filled surface is
  // deleted, not handed out.
  if (error != RQ::Error::No_errors)
    return Discard(out, error);
  return RQ::Error::No_errors;
}

} // namespace VUSK
