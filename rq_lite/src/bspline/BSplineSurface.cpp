// BSplineSurface: class identity, construction, the queries answered from the B-spline
// data, copying and transforming.
#include "rq/bspline/BSplineSurface.h"

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/BSplineNativeIO.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurfaceExtender.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

// Presents a two-direction B-spline as a surface entity, passing most queries and changes straight
// to its data or to the extender. Every way of making a surface starts from an empty object, which
// is then resized, assigned from another surface or filled from a file. Sized creation and reading
// set the caller's pointer to null first and fill it only on success, deleting the half-made
// surface otherwise. Constructing the first surface also installs the service tables through which
// other layers reach this one.
RQ_DEFINE_CLASSID(BSplineSurface, Surface)

char const* const BSplineSurface::NativeToken = "BSplineSurface";
// Written in place of NativeToken while the data is in Bezier form, so the token in a file depends
// on the surface's state when written, not on its class.
char const* const BSplineSurface::NativeToken_Bezier = "BezierSurface";

BSplineSurface::BSplineSurface() : bsplineData(BSpline::TwoIndepVars, nullptr)
{
  // The data is a member of the surface, so this back pointer stays valid for as long as the data
  // exists.
  bsplineData.owner = this;
  // The surface layer reaches B-spline surfaces through the service tables; the first
  // surface made installs them (as the first curve does).
  static bool const installed = (BSplineServices::Install(), true);
  (void)installed;
}

BSplineSurface::~BSplineSurface() = default;

// The surface has no control points yet; its data must be resized, assigned or read before it can
// be evaluated. The caller owns it.
Error BSplineSurface::Create(BSplineSurface** result)
{
  *result = new BSplineSurface; // entities leave through Delete, which destroys them
  return Error::No_errors;
}

// Only the sizes are set up here: the caller still has to assign the knots and control points.
Error BSplineSurface::Create(BSplineSurface** result, int numControlPointsU, int numControlPointsV,
                             int degreeU, int degreeV, bool bezierForm, bool rational,
                             unsigned char numCoordinates)
{
  *result = nullptr;
  // Must come before the knot counts, which divide by the degrees in Bezier form.
  if (degreeV <= 0 || degreeU <= 0)
  {
    ErrorLogger::LogError(
        CharString::Sprintf("BSplineSurface::Create:  Invalid degree (%d x %d)!\n", degreeU, degreeV));
    return Error::Invalid_specification;
  }
  // Bezier form stores each breakpoint once, the B-spline basis the full knot vector. For 7 points
  // of degree 3 that is (7 - 1) / 3 + 1 = 3 breakpoints, or 7 + 3 + 1 = 11 knots. The division
  // drops any remainder, so a Bezier point count should be a multiple of the degree plus 1.
  int const knotsU = bezierForm ? (numControlPointsU - 1) / degreeU + 1 : numControlPointsU + degreeU + 1;
  int const knotsV = bezierForm ? (numControlPointsV - 1) / degreeV + 1 : numControlPointsV + degreeV + 1;
  // Zero asks for the default: x, y, z and a weight when rational, otherwise x, y, z. Any other
  // count is taken as given.
  unsigned char const coordinates = numCoordinates != 0 ? numCoordinates : (rational ? 4 : 3);
  BSplineSurface* surface = nullptr;
  Create(&surface);
  if (!surface->bsplineData.Resize(numControlPointsU, numControlPointsV, knotsU, knotsV, degreeU,
                                   degreeV, coordinates, rational, bezierForm))
  {
    // *result is still null here, so the caller has nothing to release.
    surface->Delete();
    return Error::Insufficient_memory;
  }
  *result = surface;
  return Error::No_errors;
}

Error BSplineSurface::Create_Bezier(BSplineSurface** result, int numBreakpointsU, int numBreakpointsV,
                                    int degreeU, int degreeV, unsigned char numCoordinates,
                                    bool rational)
{
  // The inverse of the breakpoint count in Create: 3 breakpoints of degree 3 give 3 * 2 + 1 = 7
  // points, which Create turns back into 3 breakpoints.
  return Create(result, degreeU * (numBreakpointsU - 1) + 1, degreeV * (numBreakpointsV - 1) + 1,
                degreeU, degreeV, true, rational, numCoordinates);
}

char const* BSplineSurface::Inquire_Description() const
{
  return bsplineData.bezierForm ? "Bezier Surface" : "B-spline Surface";
}

Error BSplineSurface::Inquire_ExtentBox(IntervalVector3D& box) const
{
  box = *bsplineData.Inquire_ExtentBoxPtr();
  return Error::No_errors;
}

Error BSplineSurface::Inquire_Limits(IntervalVector2D& limits) const
{
  bsplineData.BSpline_Inquire_Limits(limits.Data());
  return Error::No_errors;
}

// The extender reads pole0 as a pole at the low end of direction *dir and pole1 as one at its high
// end, and does not extend the surface past either.
bool BSplineSurface::Inquire_Poles(bool* pole0, bool* pole1, unsigned char* dir) const
{
  return bsplineData.Inquire_Poles(pole0, pole1, dir);
}

bool BSplineSurface::Inquire_Closed(unsigned char dir) const
{
  return bsplineData.Inquire_Closed(dir);
}

bool BSplineSurface::Inquire_Periodic(unsigned char dir, Interval* period) const
{
  return bsplineData.Inquire_Periodic(dir, period);
}

// The unchecked cast relies on Internal_Copy making a BSplineSurface.
BSplineSurface* BSplineSurface::Copy(bool share) const
{
  return static_cast<BSplineSurface*>(Entity::Copy(share));
}

// Extend_Side uses this to take over the joined data of an extension piece, and broadcasts a
// change event afterwards.
BSplineSurface& BSplineSurface::operator=(BSplineSurface const& other)
{
  if (this == &other)
    return *this;
  Entity::operator=(other);
  bsplineData = other.bsplineData;
  return *this;
}

// The limits must contain the present ones. With partial null, a side that cannot be extended is
// an error; otherwise it is skipped or shortened and *partial becomes true. A rational surface is
// extended exactly whatever exact says.
Error BSplineSurface::Extend(IntervalVector2D const& limits, bool exact, bool* partial)
{
  return BSplineSurfaceExtender::Extend(this, limits, exact, partial);
}

Error BSplineSurface::Extend(Vector3D const* point, IntervalVector3D const* box, bool exact, bool* partial)
{
  return BSplineSurfaceExtender::Extend(this, point, box, exact, partial);
}

Error BSplineSurface::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  return bsplineData.BSpline_Apply_Transform(matrix);
}

// A field added to the class has to be copied here as well as in operator=.
Entity* BSplineSurface::Internal_Copy() const
{
  BSplineSurface* const copy = new BSplineSurface; // handed to the copier, which owns it
  copy->bsplineData = bsplineData;
  return copy;
}

// The surface refers to no other entity, so there is nothing to scan here or to remap below. A
// member pointing to another entity would need both.
Error BSplineSurface::Scan_SupportEntities(EntitySupportScanner*) const
{
  return Error::No_errors;
}

Error BSplineSurface::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error BSplineSurface::Write_Native(NativeFileWriter* writer) const
{
  // The header goes first, and the data is not written if it fails.
  Error const error =
      writer->WriteEntityHeader(this, bsplineData.bezierForm ? NativeToken_Bezier : NativeToken);
  return error == Error::No_errors ? BSplineNativeIO::Write_Native(&bsplineData, writer) : error;
}

namespace
{

// The checks of a surface read from a file, before it is handed out: degrees 1 to 25 and
// 1 to 4 stored values per point, then the counts, knots and pieces of the B-spline.
Error Check_ReadSurface(BSpline const& spline)
{
  // Both degrees are logged even when only one is out of range.
  for (int d = 0; d < 2; ++d)
    if (spline.degree[d] < 1 || spline.degree[d] > BSpline::MaxCPCoefficientsDegree)
    {
      ErrorLogger::LogError(CharString::Sprintf("BSplineSurface::Read_Native:  Invalid degree (%d x %d)!\n",
                                                spline.degree[0], spline.degree[1]));
      return Error::Invalid_specification;
    }
  if (spline.numCoordinates < 1 || spline.numCoordinates > 4)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "BSplineSurface::Read_Native:  Invalid number of coordinates (%d)!\n", spline.numCoordinates));
    return Error::Invalid_specification;
  }
  // A rational point is three coordinates and its weight: with fewer values the patches
  // would read the weight past the point.
  if (spline.rational && spline.numCoordinates != 4)
  {
    // A rational surface with 3 values per point passes the range test above and is stopped only
    // here.
    ErrorLogger::LogError(CharString::Sprintf(
        "BSplineSurface::Read_Native:  Rational surface with %d coordinates!\n", spline.numCoordinates));
    return Error::Parsing_error;
  }
  // Runs last, when the degrees and the point size are known to be in range.
  return spline.Check_Integrity(0, false);
}

} // namespace

Error BSplineSurface::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  BSplineSurface* surface = nullptr;
  Create(&surface);
  Error error = BSplineNativeIO::Read_Native(reader, &surface->bsplineData);
  // Checked only after a complete read; a failed read keeps its own error.
  if (error == Error::No_errors)
    error = Check_ReadSurface(surface->bsplineData);
  if (error != Error::No_errors)
  {
    surface->Delete();
    return error;
  }
  *result = surface;
  return Error::No_errors;
}

} // namespace RQ
