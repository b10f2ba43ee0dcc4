// BSplineCurve: class identity, factories, copying and assignment, the native records,
// the entity slots and the curve inquiries that forward to the B-spline.
#include "rq/bspline/BSplineCurve.h"

#include "rq/base/CharString.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineNativeIO.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

#include "BSplineExtentCheck.h"
#include "BSplineRelimit.h"

namespace RQ
{

RQ_DEFINE_CLASSID(BSplineCurve, Curve)

char const* const BSplineCurve::NativeToken = "BSplineCurve";
// Write_Native picks one of the four names from two independent flags, the Bezier form and
// parameterSpace.
char const* const BSplineCurve::NativeToken_Bezier = "BezierCurve";
char const* const BSplineCurve::NativeToken_PSpace = "PSpaceBSplineCurve";
char const* const BSplineCurve::NativeToken_PSpaceBezier = "PSpaceBezierCurve";

namespace
{

// The largest degree a record may carry (the fixed rows of the basis scratch).
constexpr int MaxReadDegree = BSpline::MaxCPCoefficientsDegree;

// The record read into a new curve, checked before it is handed out.
Error Read_Curve(NativeFileReader const* reader, bool parameterSpace, Entity** result)
{
  *result = nullptr;
  // The curve stays local until every check has passed, so a caller sees either a complete curve
  // or null.
  BSplineCurve* curve = nullptr;
  BSplineCurve::Create(parameterSpace, &curve);
  Error error = BSplineNativeIO::Read_Native(reader, &curve->bsplineData);
  if (error == Error::No_errors)
  {
    // Degree and coordinate count are tested before Check_Integrity runs, so that check only meets
    // values within the supported ranges: degree 1 to MaxReadDegree, 1 to 4 coordinates.
    BSpline const& spline = curve->bsplineData;
    if (spline.degree[0] < 1 || spline.degree[0] > MaxReadDegree)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "BSplineCurve::Read_Native:  Invalid degree (%d)!\n", spline.degree[0]));
      error = Error::Invalid_specification;
    }
    else if (spline.numCoordinates < 1 || spline.numCoordinates > 4)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "BSplineCurve::Read_Native:  Invalid number of coordinates (%d)!\n", spline.numCoordinates));
      error = Error::Invalid_specification;
    }
    else
      error = spline.Check_Integrity(0, false);
  }
  // A failed read, a refused range and a failed integrity check all end here, where the half-made
  // curve is deleted and *result is still null.
  if (error != Error::No_errors)
  {
    curve->Delete();
    return error;
  }
  *result = curve;
  return Error::No_errors;
}

} // namespace

// The embedded B-spline gets this curve as its owner. Check_Integrity later insists on that link,
// and B-spline assignment leaves the target's owner as it is.
BSplineCurve::BSplineCurve(bool parameterSpaceIn)
  : bsplineData(BSpline::OneIndepVar, this), parameterSpace(parameterSpaceIn)
{
  // The curve and surface layers reach B-spline curves through the service tables; the
  // first curve made installs them.
  static bool const installed = (BSplineServices::Install(), true);
  (void)installed;
}

BSplineCurve::~BSplineCurve() = default;

Error BSplineCurve::Create(bool parameterSpace, BSplineCurve** result)
{
  *result = new BSplineCurve(parameterSpace); // entities leave through Delete
  return Error::No_errors;
}

Error BSplineCurve::Create(BSplineCurve** result, int numControlPoints, int degree, bool bezier,
                           bool rational, bool parameterSpace, unsigned char numCoordinates)
{
  *result = nullptr;
  // The Bezier knot count below divides by the degree, so zero has to be refused first.
  if (bezier && degree <= 0)
  {
    ErrorLogger::LogError(CharString::Sprintf("BSplineCurve::Create:  Invalid degree (%d)!\n", degree));
    return Error::Invalid_specification;
  }
  // Evaluation combines at most four stored values per point.
  if (numCoordinates > 4)
  {
    ErrorLogger::LogError(
      CharString::Sprintf("BSplineCurve::Create:  Invalid number of coordinates (%d)!\n", numCoordinates));
    return Error::Invalid_specification;
  }
  BSplineCurve* curve = nullptr;
  Create(parameterSpace, &curve);
  // The Bezier form stores each breakpoint once, while the B-spline form stores the full knot
  // vector. With 7 control points of degree 3 that gives (7 - 1) / 3 + 1 = 3 knots for Bezier and
  // 7 + 3 + 1 = 11 for B-spline.
  int const numKnots = bezier ? (numControlPoints - 1) / degree + 1 : numControlPoints + degree + 1;
  unsigned char coordinates = numCoordinates;
  // Zero asks for the natural count: 2 in parameter space or 3 in model space, plus one for the
  // weight when rational. A rational model space curve therefore gets 4.
  if (coordinates == 0)
    coordinates = static_cast<unsigned char>((parameterSpace ? 2 : 3) + (rational ? 1 : 0));
  if (!curve->bsplineData.Resize(numControlPoints, 1, numKnots, 0, degree, 0, coordinates, rational,
                                 bezier))
  {
    curve->Delete();
    return Error::Insufficient_memory;
  }
  *result = curve;
  return Error::No_errors;
}

Error BSplineCurve::Create_Bezier(BSplineCurve** result, int numBreakpoints, int degree,
                                  unsigned char numCoordinates, bool rational, bool parameterSpace)
{
  // Neighbouring pieces share an end point, so 3 breakpoints of degree 3 need 3 * 2 + 1 = 7
  // points. Create turns those 7 points back into 3 knots.
  return Create(result, degree * (numBreakpoints - 1) + 1, degree, true, rational, parameterSpace,
                numCoordinates);
}

Error BSplineCurve::Read_Native(NativeFileReader const* reader, Entity** result)
{
  // The entry point called decides parameterSpace; Read_Curve sets it when it makes the curve,
  // before the record is read.
  return Read_Curve(reader, false, result);
}

Error BSplineCurve::Read_Native_ParameterSpace(NativeFileReader const* reader, Entity** result)
{
  return Read_Curve(reader, true, result);
}

BSplineCurve* BSplineCurve::Copy(bool share) const
{
  return static_cast<BSplineCurve*>(Entity::Copy(share));
}

BSplineCurve& BSplineCurve::operator=(BSplineCurve const& other)
{
  if (this == &other)
    return *this;
  Entity::operator=(other);
  // B-spline assignment copies the arrays and cached values and points the copied pieces at this
  // curve's own arrays, so the two curves share no geometry storage.
  bsplineData = other.bsplineData;
  parameterSpace = other.parameterSpace;
  return *this;
}

Entity* BSplineCurve::Internal_Copy() const
{
  BSplineCurve* copy = nullptr;
  // parameterSpace is set at creation, which leaves only the B-spline data to be copied.
  Create(parameterSpace, &copy);
  copy->bsplineData = bsplineData;
  return copy;
}

bool BSplineCurve::Is_Major() const
{
  return !parameterSpace;
}

char const* BSplineCurve::Inquire_Description() const
{
  if (parameterSpace)
    return bsplineData.bezierForm ? "Parameter Space Bezier Curve" : "Parameter Space B-spline Curve";
  return bsplineData.bezierForm ? "Bezier Curve" : "B-spline Curve";
}

Error BSplineCurve::Inquire_ExtentBox(IntervalVector3D& box) const
{
  box = *bsplineData.Inquire_ExtentBoxPtr();
  return Error::No_errors;
}

Error BSplineCurve::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  // Parameter space points are coordinates on a surface's domain, so a model space matrix leaves
  // them alone and the call still succeeds.
  if (parameterSpace)
    return Error::No_errors;
  return bsplineData.BSpline_Apply_Transform(matrix);
}

Error BSplineCurve::Scan_SupportEntities(EntitySupportScanner*) const
{
  return Error::No_errors;
}

Error BSplineCurve::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error BSplineCurve::Write_Native(NativeFileWriter* writer) const
{
  char const* name = nullptr;
  if (parameterSpace)
    name = bsplineData.bezierForm ? NativeToken_PSpaceBezier : NativeToken_PSpace;
  else
    name = bsplineData.bezierForm ? NativeToken_Bezier : NativeToken;
  Error const error = writer->WriteEntityHeader(this, name);
  if (error != Error::No_errors)
    return error;
  return BSplineNativeIO::Write_Native(&bsplineData, writer);
}

Error BSplineCurve::Check_Integrity(int, Array<EntityError>* errors) const
{
  // The array is only emptied here; findings are reported through the return value and the log.
  if (errors)
    errors->Clear();
  if (bsplineData.owner != this)
  {
    ErrorLogger::LogError(
      "BSplineCurve::Check_Integrity:  Imbedded BSpline does not point to this BSplineCurve!\n");
    return Error::Invalid_entity;
  }
  Error result = bsplineData.Check_Integrity(0, true);
  // A curve that is not C1 is still usable, so this result does not stop the box check. It is
  // returned at the end unless the boxes give an error of their own.
  if (result != Error::No_errors && result != Error::Curve_not_c1)
    return result;

  // The callback supplies the middle of a piece's parameter range, for example 3 for a piece from
  // 2 to 4.
  Error const boxes = BSplineExtentCheck::Check_CachedBoxes(
    *this, "BSplineCurve", bsplineData.Inquire_NumIntervals(0),
    [](Interval const* limits) { return 0.5 * (limits[0].Min() + limits[0].Max()); });
  return boxes != Error::No_errors ? boxes : result;
}

Error BSplineCurve::Inquire_Limits(Interval& limits) const
{
  bsplineData.BSpline_Inquire_Limits(&limits);
  return Error::No_errors;
}

bool BSplineCurve::Inquire_Closed() const
{
  return bsplineData.Inquire_Closed(0);
}

bool BSplineCurve::Inquire_Periodic(Interval* period) const
{
  return bsplineData.Inquire_Periodic(0, period);
}

void BSplineCurve::Inquire_Discontinuities(Array<double>& parameters, Array<int>* orders) const
{
  parameters.Clear();
  if (orders)
    orders->Clear();
  Array<double> endParameters;
  Array<int> endOrders;
  // Only the orders of the two ends are used from the base class; they replace the knot-based
  // values at the end of this method.
  Curve::Inquire_Discontinuities(endParameters, &endOrders);

  Interval limits;
  bsplineData.BSpline_Inquire_Limits(&limits);
  Array<int> multiplicities;
  bsplineData.Inquire_UniqueKnotsAndMultiplicities(0, &parameters, &multiplicities);
  // Going from the last entry down keeps the unvisited indexes valid after a removal. Both arrays
  // lose the same entry, so each multiplicity stays with its knot.
  for (int i = parameters.Size() - 1; i >= 0; --i)
    if (parameters[i] < limits.Min() || parameters[i] > limits.Max())
    {
      parameters.Remove(i);
      multiplicities.Remove(i);
    }
  // Without an order array the trimmed knots are the whole answer, and the continuity inquiry is
  // not needed.
  if (!orders)
    return;

  int const degree = bsplineData.degree[0];
  // The joints where the tangent breaks, from the continuity conditioner.
  Array<double> c1Breaks;
  if (degree > 1)
    bsplineData.Inquire_C1Discontinuities(0, 0.0, &c1Breaks, nullptr, nullptr);
  // The comparison is exact, so a knot counts as a break only if the conditioner reports the
  // identical value.
  auto isBreak = [&c1Breaks](double t) {
    for (int k = 0; k < c1Breaks.Size(); ++k)
      if (c1Breaks[k] == t)
        return true;
    return false;
  };
  for (int i = 0; i < parameters.Size(); ++i)
  {
    // A knot's order is the degree less its multiplicity: in degree 3 a single knot gives 2 and a
    // triple knot gives 0. Bezier breakpoints start at 0. A 0 is raised to 1 when the degree is
    // above 1 and no tangent break was found there.
    int order = bsplineData.bezierForm ? 0 : degree - multiplicities[i];
    if (order == 0 && degree > 1 && !isBreak(parameters[i]))
      order = 1;
    orders->Append(order);
  }
  // Degree less multiplicity does not describe the curve's ends: a knot repeated 4 times in degree
  // 3 would give -1. The base class orders overwrite the first and last entries.
  if (orders->Size() > 0 && endOrders.Size() == 2)
  {
    (*orders)[0] = endOrders[0];
    (*orders)[orders->Size() - 1] = endOrders[1];
  }
}

Error BSplineCurve::Create_BSpline(Interval const* limits, double, BSplineCurve** result,
                                   bool* reparameterized, double* deviation) const
{
  return BSplineRelimit::Copy_Relimited(this, limits, result, reparameterized, deviation);
}

} // namespace RQ
