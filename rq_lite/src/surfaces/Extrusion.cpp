// Extrusion: creation, evaluation, limits and periodicity, the extent box of the two end
// curves, the limits reaching a box, the isoparameter curves, the exact B-spline form and
// the maps to its parameters, extension, the integrity check, the transform and the
// entity slots with the native record.
#include "rq/surfaces/Extrusion.h"

#include <cmath>
#include <memory>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Event.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/surfaces/BSplineApproximatedExtrusionPSpaceCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/SweptSurfaceForms.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Extrusion, Surface)

namespace
{

// p + v a.
Vector3D Swept(Vector3D p, Vector3D const& a, double v)
{
  // The step is scaled in a copy because the scaling works in place and a is usually the surface's
  // own axis_. With p = (1, 0, 0), a = (0, 0, 2) and v = 3 the result is (1, 0, 6).
  Vector3D step = a;
  step *= v;
  p += step;
  return p;
}

// Deletes a curve made for the span of one operation.
struct CurveDeleter
{
  // Entities are released through Delete, so the plain delete of a default unique_ptr must not be
  // used for them.
  void operator()(Curve* curve) const
  {
    if (curve)
      curve->Delete();
  }
};
using OwnedCurve = std::unique_ptr<Curve, CurveDeleter>;

} // namespace

// The reference is tied to its owner here; the curve it refers to is set later by Create,
// operator= or Read_Native.
Extrusion::Extrusion() : profile_(this) {}

Extrusion::~Extrusion() = default;

// The profile is referenced and not duplicated, so it has to live as long as the surface uses it.
// V starts as the unit interval, which makes a new surface reach from the profile to the profile
// moved by one whole axis vector; RelimitV changes that.
Error Extrusion::Create(Curve const* profile, Vector3D const& axis, Extrusion** result)
{
  Extrusion* const surface = new Extrusion; // entities leave through Delete
  surface->axis_ = axis;
  surface->intervalV_ = Interval::Unit();
  // The reference observes the profile; the surface never changes the curve itself.
  surface->profile_ = const_cast<Curve*>(profile);
  *result = surface;
  return Error::No_errors;
}

// Internal_Copy builds its copies with this operator, so a data member added to the class has to
// be carried over here too.
Extrusion& Extrusion::operator=(Extrusion const& other)
{
  if (this != &other)
  {
    Entity::operator=(other); // the class check; Geometry and Surface hold no data
    axis_ = other.axis_;
  }
  profile_ = other.profile_;
  if (this != &other)
  {
    intervalV_ = other.intervalV_;
    // The cached box travels only if the other surface has one; otherwise this one is emptied, or
    // it would go on describing the geometry held before the assignment.
    if (EntityExtentBox const* box = other.extentBox_.Inquire_Value())
      extentBox_.Assign_Value(*box);
    else
      extentBox_.Reset();
  }
  return *this;
}

char const* Extrusion::Inquire_Description() const
{
  return "Linear Extrusion Surface";
}

Extrusion* Extrusion::Copy(bool share) const
{
  // The cast is unchecked and relies on the copy being an Extrusion, which is what Internal_Copy
  // makes.
  return static_cast<Extrusion*>(Entity::Copy(share));
}

// --- Evaluation, limits and periodicity --------------------------------------------------

Error Extrusion::Evaluate(Vector2D const& uv, Vector3D& S) const
{
  // NaN and infinite parameters are refused before the profile is asked, and S keeps its former
  // value.
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  // The profile's code is held back until the end, so S is moved along the axis even when the
  // profile reports an error, and the caller gets both.
  Error const error = profile_.Get()->Evaluate(uv.U(), S);
  S = Swept(S, axis_, uv.V());
  return error;
}

// With S(u, v) = C(u) + v a, the u derivative is the profile's own C'(u) at every v, and the v
// derivative is the axis, unnormalised. For an axis of (0, 0, 2), Sv is (0, 0, 2) everywhere.
Error Extrusion::Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Error const error = profile_.Get()->Evaluate_Derivative(uv.U(), S, Su);
  S = Swept(S, axis_, uv.V());
  Sv = axis_;
  return error;
}

Error Extrusion::Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                                      Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Error const error = profile_.Get()->Evaluate_2ndDerivative(uv.U(), S, Su, Suu);
  S = Swept(S, axis_, uv.V());
  Sv = axis_;
  // S is linear in v and its v derivative does not depend on u, so the mixed and the second v
  // derivatives vanish exactly.
  Suv = Vector3D(0.0, 0.0, 0.0);
  Svv = Vector3D(0.0, 0.0, 0.0);
  return error;
}

Error Extrusion::Inquire_Limits(IntervalVector2D& limits) const
{
  // The profile writes straight into the U slot, so a failure may leave it half set; both
  // directions are then made invalid together, and a caller never sees a good V beside a bad U.
  Error const error = profile_.Get()->Inquire_Limits(limits[iU]);
  if (error != Error::No_errors)
  {
    limits = IntervalVector2D::Invalid();
    return error;
  }
  limits[iV] = intervalV_;
  return Error::No_errors;
}

bool Extrusion::Inquire_Periodic(unsigned char dir, Interval* period) const
{
  // The surface closes in u just as its profile does. In v it is a straight sweep that never
  // repeats, so the answer is false and a requested period is made invalid.
  if (dir == iU)
    return profile_.Get()->Inquire_Periodic(period);
  if (period)
    *period = Interval::Invalid();
  return false;
}

void Extrusion::Inquire_Discontinuities(unsigned char dir, Array<double>& parameters,
                                        Array<int>* orders) const
{
  // Breaks in u are those of the profile, at the same parameter values, since the sweep does not
  // change u.
  if (dir == iU)
    profile_.Get()->Inquire_Discontinuities(parameters, orders);
  else
    Surface::Inquire_Discontinuities(dir, parameters, orders);
}

// --- Edits and events ----------------------------------------------------------------------

Error Extrusion::RelimitV(Interval const& limits)
{
  // The box is dropped before the event goes out, so an observer that asks for the extent while
  // handling the event does not get the box of the old limits.
  intervalV_ = limits;
  Reset_ExtentBox();
  ChangeEvent const event(this);
  return Broadcast_Event(&event);
}

Error Extrusion::Assign_Axis(Vector3D const& axis)
{
  // The end curves lie at v times the axis from the profile, so a new axis outdates the box; the
  // reset again comes before the broadcast.
  axis_ = axis;
  Reset_ExtentBox();
  ChangeEvent const event(this);
  return Broadcast_Event(&event);
}

Error Extrusion::Broadcast_Event(Event const* event) const
{
  return event->Broadcast();
}

// A change reaching the surface, such as an edit of its profile, outdates the box. It is sent on
// as a change of the surface itself, so that observers of the surface hear of it as well.
Error Extrusion::Handle_ChangeEvent(ChangeEvent const*)
{
  Reset_ExtentBox();
  ChangeEvent const event(this);
  return Broadcast_Event(&event);
}

// Only the axis is transformed here; the profile is left alone and no event is sent. The V limits
// stay valid because the axis carries any scaling: doubling turns (0, 0, 1) into (0, 0, 2), and v
// = 0.5 is still halfway along it.
Error Extrusion::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  // Any matrix keeps an extrusion an extrusion: the sweep vector follows the linear part.
  matrix.Transform_Vector3D(axis_);
  Reset_ExtentBox();
  return Error::No_errors;
}

// --- Extent box and the limits reaching a box ------------------------------------------------

Error Extrusion::Inquire_ExtentBox(IntervalVector3D& box) const
{
  // The cached value holds the error code together with the box, so a caller has to look at the
  // code before using the box.
  EntityExtentBox const* const value = extentBox_.Value(this);
  box = value->box;
  return value->error;
}

EntityExtentBox Extrusion::Compute_ExtentBox(Extrusion const* surface)
{
  // A translated set has the translated box: the union of the boxes of the end curves.
  EntityExtentBox value;
  Interval const& v = surface->intervalV_;
  Curve* low = nullptr;
  double deviation = 0.0;
  Error const made = surface->Internal_Create_CurveFromIsoparameter(v.Min(), iV, nullptr, 0.0, &low, &deviation);
  // Ownership is taken before the code is examined, because the call can hand over a curve along
  // with an error; every return below then releases it.
  OwnedCurve lowCurve(low);
  if (made == Error::No_errors && low)
    value.error = low->Inquire_ExtentBox(value.box);
  else
    value.error = made;
  if (value.error != Error::No_errors)
    return value;
  Curve* high = nullptr;
  Error const madeHigh = surface->Internal_Create_CurveFromIsoparameter(v.Max(), iV, nullptr, 0.0, &high, &deviation);
  OwnedCurve highCurve(high);
  if (madeHigh != Error::No_errors || !high)
  {
    // The box of the low end alone would be too small for the surface, so it is thrown away when
    // the high end cannot be made.
    value.box = IntervalVector3D::Invalid();
    value.error = madeHigh;
    return value;
  }
  IntervalVector3D other = IntervalVector3D::Invalid();
  value.error = high->Inquire_ExtentBox(other);
  // Each surface point lies on a segment joining the two end curves, and a box is convex, so the
  // union holds everything between. A profile at z = 0 with axis (0, 0, 2) and V from 0 to 3 has
  // ends at z = 0 and z = 6, giving z from 0 to 6.
  for (int k = 0; k < 3; ++k)
    value.box[k].Unite(other[k]);
  return value;
}

void Extrusion::Reset_ExtentBox()
{
  extentBox_.Reset();
}

Error Extrusion::Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const
{
  // U keeps the whole range of the profile and only V is replaced below. The new V is not cut to
  // intervalV_, so it can reach beyond the present surface.
  Inquire_Limits(limits);
  IntervalVector3D grown = box;
  grown.Grow(100.0 * Tolerance::LargeSamePoint_);
  Interval const S = grown.SlabLimits(axis_);
  IntervalVector3D profileBox = IntervalVector3D::Invalid();
  profile_.Get()->Inquire_ExtentBox(profileBox);
  Interval const Q = profileBox.SlabLimits(axis_);
  // Every v whose moved profile's slab of dot products can overlap the box's slab.
  limits[iV] = Interval(S.Min() - Q.Max(), S.Max() - Q.Min());
  return Error::No_errors;
}

// --- Isoparameter curves ---------------------------------------------------------------------

Error Extrusion::Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                                       double tolerance, Curve** result,
                                                       double* deviation) const
{
  *result = nullptr;
  *deviation = 0.0;
  Curve const* const profile = profile_.Get();
  // dir names the parameter that is held fixed. A fixed u gives a ruling: the line through the
  // profile point at u along the unnormalised axis, so that its parameter is v itself. The range,
  // when given, takes the place of the V limits.
  if (dir == iU)
  {
    Vector3D point;
    Error const evaluated = profile->Evaluate(value, point);
    Line* line = nullptr;
    Error const made = Line::Create(point, axis_, range ? *range : intervalV_, &line);
    if (made != Error::No_errors)
      return made;
    *result = line;
    // The line is already handed over at this point, so an evaluation error reaches the caller
    // together with a curve that must still be deleted.
    return evaluated;
  }
  // A fixed v gives the profile moved by v times the axis; the range has no effect in this branch.
  return SweptSurfaceForms::Create_MovedProfile(profile, TransformMatrix::Translation(Swept(Vector3D(0, 0, 0), axis_, value)),
                                                tolerance, result, deviation);
}

// --- The exact B-spline form and its parameter maps ------------------------------------------

Error Extrusion::Create_BSpline(IntervalVector2D const* limits, double tolerance, BSplineSurface** result,
                                bool* approximate, double* deviation) const
{
  *result = nullptr;
  *approximate = false;
  *deviation = 0.0;
  // The check comes first because it catches a missing profile, which the code below uses without
  // a test.
  Error const integrity = Check_Integrity(0, nullptr);
  if (integrity != Error::No_errors)
    return integrity;
  Curve const* const profile = profile_.Get();

  // The profile's Bezier form over U: made here for limits (and deleted at the end), the
  // cached one otherwise.
  BSplineCurve const* form = nullptr;
  // This holder has to outlive every use of form, which points to its curve when limits are given.
  OwnedCurve made;
  Error first = Error::No_errors;
  bool reparameterized = false;
  double formDeviation = 0.0;
  Interval range = intervalV_;
  if (limits)
  {
    BSplineCurve* curve = nullptr;
    // What counts is whether a curve came back. A code that arrives with a usable curve is kept in
    // first and returned at the very end, beside the finished surface.
    first = profile->Create_BSpline(&(*limits)[iU], tolerance, &curve, &reparameterized, &formDeviation);
    if (!curve)
      return first;
    made.reset(curve);
    // The surface is created below in Bezier layout and takes its knot and point counts from this
    // curve, so the curve has to be in that layout before it is read.
    Error const basis = curve->Use_BezierBasis();
    if (basis != Error::No_errors)
      return basis;
    form = curve;
    range = (*limits)[iV];
  }
  else
  {
    // Without limits the caller's tolerance plays no part, as the cached form is requested with
    // 0.0. The curve is borrowed and must be neither changed nor deleted here.
    Error const cached = BSplineCurveCacher::Inquire_CachedBSpline(profile, 0.0, true, &form, &reparameterized,
                                                                   &formDeviation);
    if (cached != Error::No_errors)
      return cached;
  }
  *approximate = reparameterized;
  // Only a positive figure is added, so the reported deviation cannot drop below zero.
  if (formDeviation > 0.0)
    *deviation += formDeviation;

  BSpline const& data = form->bsplineData;
  if (!data.bezierForm)
  {
    ErrorLogger::LogError("INTERNAL ERROR:  EXTRUSION_Bezier_Create_BSpline:  B-Spline curve not supported!\n");
    return Error::Invalid_entity;
  }

  // u as the profile's form, v linear in one piece from V.lo to V.hi: the rows are the
  // form moved by V.lo a and by V.hi a (weighted points move by w times the vector).
  BSplineSurface* surface = nullptr;
  // Two knots and degree 1 in v make a single linear piece with two rows of control points, which
  // represents the sweep without error; all u data come from the profile's form.
  Error const created = BSplineSurface::Create_Bezier(&surface, data.numKnots[0], 2, data.degree[0], 1,
                                                      data.numCoordinates, data.rational);
  if (created != Error::No_errors)
    return created;
  BSpline& net = surface->bsplineData;
  Error error = Error::No_errors;
  // Each loop and step below runs only while error is clear, so the first failure falls through to
  // the one cleanup after the loops.
  for (int i = 0; i < data.numKnots[0] && error == Error::No_errors; ++i)
    error = net.Assign_Knot(i, 0, data.Inquire_Knot(i, 0));
  if (error == Error::No_errors)
    error = net.Assign_Knot(0, 1, range.Min());
  if (error == Error::No_errors)
    error = net.Assign_Knot(1, 1, range.Max());
  int const coordinates = data.numCoordinates;
  // In a rational form the last coordinate is the weight and must not be shifted: with 4
  // coordinates only the first 3 move.
  int const moved = data.rational ? coordinates - 1 : coordinates;
  double point[4] = {0.0, 0.0, 0.0, 0.0};
  double row[4] = {0.0, 0.0, 0.0, 0.0};
  for (int i = 0; i < data.numControlPoints[0] && error == Error::No_errors; ++i)
  {
    data.Inquire_ControlPoint(i, 0, point);
    // Rational points are stored already multiplied by their weight. For w = 0.5 the point (2, 0,
    // 0) is held as (1, 0, 0, 0.5); with axis (0, 0, 4) and v = 3 its row becomes (1, 0, 6, 0.5),
    // which is the point (2, 0, 12), moved by exactly 3 times the axis.
    double const w = data.rational ? point[coordinates - 1] : 1.0;
    for (int j = 0; j < 2 && error == Error::No_errors; ++j)
    {
      double const v = j == 0 ? range.Min() : range.Max();
      for (int k = 0; k < coordinates; ++k)
        row[k] = point[k] + (k < moved && k < 3 ? w * v * axis_[k] : 0.0);
      error = net.Assign_ControlPoint(i, j, row);
    }
  }
  if (error != Error::No_errors)
  {
    // The surface has not been handed out yet, so it is deleted here and the caller's pointer
    // stays null.
    surface->Delete();
    return error;
  }
  *result = surface;
  return first;
}

// Only u needs converting, because Create_BSpline uses the V limits themselves as knots. The flag
// true selects the direction towards the B-spline; the method below passes false for the way back,
// and the two have to remain inverses of each other.
Vector2D Extrusion::Parameter_Compute_BSplineSurfaceParameter(Vector2D const& uv) const
{
  return Vector2D(SweptSurfaceForms::Map_ProfileParameter(profile_.Get(), uv.U(), true,
                                                          "Extrusion::Parameter_Compute_BSplineSurfaceParameter"),
                  uv.V());
}

Vector2D Extrusion::BSplineSurfaceParameter_Compute_Parameter(Vector2D const& st) const
{
  return Vector2D(SweptSurfaceForms::Map_ProfileParameter(profile_.Get(), st.U(), false,
                                                          "Extrusion::BSplineSurfaceParameter_Compute_Parameter"),
                  st.V());
}

Error Extrusion::Map_PSpaceCurve_To_BSplineSurface(BSplineSurface const* bspline, PSpaceCurve const* curve,
                                                   double tolerance, PSpaceCurve** result) const
{
  *result = nullptr;
  BSplineCurve const* const pspace = curve->Inquire_PSpaceBSplineCurve(this);
  // A curve that has no parameter curve on this surface cannot be mapped; the result stays null.
  if (!pspace)
    return Error::Surfacecurve_not_onsurf;
  BSplineApproximatedExtrusionPSpaceCurve const function(this, pspace);
  return SweptSurfaceForms::Map_PSpaceCurve(function, pspace, bspline, curve, tolerance, result);
}

Error Extrusion::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* range, bool* stop,
                                              IsectProjPoint* result) const
{
  // The shared search receives the way back from B-spline parameters as a callback, since that
  // conversion depends on this surface's profile.
  return SweptSurfaceForms::Compute_CoordMinimumDistance(
    this, [this](Vector2D const& st) { return BSplineSurfaceParameter_Compute_Parameter(st); }, "Extrusion", point,
    range, stop, result);
}

// --- Extension and integrity -------------------------------------------------------------------

Error Extrusion::Extend(IntervalVector2D const& limits, bool option, bool* clipped)
{
  IntervalVector2D current = IntervalVector2D::Invalid();
  Inquire_Limits(current);
  // An unchanged U range skips the whole block, so a shared profile is not copied without need.
  if (limits[iU] != current[iU])
  {
    // A profile that other entities share is copied first, so that they keep their curve.
    EntityList<Entity> self(this);
    Error const isolated = ::EntityCopier::Entities_Isolate_SupportEntities(self, nullptr);
    if (isolated != Error::No_errors)
      return isolated;
    // A local flag collects the profile's answer, and the caller's flag is only ever raised, never
    // cleared, so the caller has to set it to false beforehand.
    bool profileClipped = false;
    Error const extended = profile_.Get()->Extend(limits[iU], option, clipped ? &profileClipped : nullptr);
    if (extended != Error::No_errors)
      return extended;
    if (clipped && profileClipped)
      *clipped = true;
  }
  // V comes last, so a failure in U returns with the V limits untouched. Equal limits send no
  // change event from here.
  if (limits[iV] == current[iV])
    return Error::No_errors;
  return RelimitV(limits[iV]);
}

Error Extrusion::Extend(Vector3D const* point, IntervalVector3D const* box, bool option, bool* clipped)
{
  return Surface::Extend(point, box, option, clipped);
}

Error Extrusion::Check_Integrity(int, Array<EntityError>* errors) const
{
  // Errors left from an earlier check are removed first, even when the check then stops at the
  // missing profile.
  if (errors)
    errors->Clear();
  if (!profile_.Get())
  {
    ErrorLogger::LogError("Extrusion::Check_Integrity:  Profile Curve is NULL\n");
    return Error::Invalid_entity;
  }
  IntervalVector2D limits = IntervalVector2D::Invalid();
  Inquire_Limits(limits);
  // V is shrunk to its start, for example from [2, 5] to [2, 2]. Every other v shows the same
  // profile, only shifted, so checking one row is enough for the behaviour in u.
  limits[iV] = Interval(limits[iV].Min(), limits[iV].Min());
  return Check_Parameterization(&limits, errors);
}

// --- Entity slots and the native record --------------------------------------------------------

Entity* Extrusion::Internal_Copy() const
{
  Extrusion* const copy = new Extrusion; // entities leave through Delete
  *copy = *this;
  return copy;
}

Error Extrusion::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  return scanner->Scan_Parent(profile_.Get(), false, false);
}

Error Extrusion::Map_EntityReferences(UIDMapper const* mapper)
{
  mapper->Map_ParentReference(&profile_);
  return Error::No_errors;
}

Error Extrusion::Write_Native(NativeFileWriter* writer) const
{
  // The order of axis, profile UID and V limits is the file format: Read_Native reads the same
  // three in the same order, so both must change together. The header is written here but is not
  // read there.
  Error error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  if (error == Error::No_errors)
    error = writer->WriteVector3(axis_);
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(profile_.Get());
  if (error == Error::No_errors)
    error = writer->WriteInterval(intervalV_);
  return error;
}

Error Extrusion::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  Extrusion* const surface = new Extrusion; // entities leave through Delete
  Error error = reader->ReadVector3(surface->axis_);
  // The file names the profile by its UID, so the reference has to pass through
  // Map_EntityReferences before the surface can be evaluated.
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&surface->profile_);
  if (error == Error::No_errors)
    error = reader->ReadInterval(surface->intervalV_);
  if (error != Error::No_errors)
  {
    // A partly read surface is not handed out; it is deleted and the caller's pointer stays null.
    surface->Delete();
    return error;
  }
  *result = surface;
  return Error::No_errors;
}

} // namespace RQ
