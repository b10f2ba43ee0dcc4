// Cached B-spline forms of surfaces: a B-spline surface as its own form, the Bezier copy
// built once and dropped by changes, the fill's refusal of a bound form, the limits
// filter (whole box, out-of-box refusal, periodic acceptance), the point filter, the
// normal agreement test, and the intersection-curve filters with their failures (a curve
// not on the form, a projection in two pieces) and the list they clean up.
#include "rq/surfaces/BSplineSurfaceCacher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/BSplineSurfaceCache.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace CacherTest
{

using RQ::BSplineCurve;
using RQ::BSplineSurface;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IsectProjPoint;
using RQ::Vector2D;
using RQ::Vector3D;

// The bilinear form of a flat sheet, with the exact nearest point of its (affine) map,
// which the B-spline surface itself does not offer.
class SheetForm : public BSplineSurface
{
public:
  // The constructor is protected, so a form exists on the heap alone, as it must when
  // Create_BSpline hands it out through a plain pointer.
  static SheetForm* Make() { return new SheetForm; }

  // Takes three corners of the parameter box, forms the two edge vectors from the first corner,
  // and projects the point onto each edge. This gives the exact foot point because the sheet is a
  // rectangle with perpendicular edges. The limits and the flag are ignored.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const*, bool*,
                                     IsectProjPoint* result) const override
  {
    IntervalVector2D box;
    Inquire_Limits(box);
    Vector3D origin, atU, atV;
    Evaluate(Vector2D(box.U().Min(), box.V().Min()), origin);
    Evaluate(Vector2D(box.U().Max(), box.V().Min()), atU);
    Evaluate(Vector2D(box.U().Min(), box.V().Max()), atV);
    Vector3D const a = Vector3D::Combine(atU, 1.0, origin, -1.0);
    Vector3D const b = Vector3D::Combine(atV, 1.0, origin, -1.0);
    Vector3D const d = Vector3D::Combine(point, 1.0, origin, -1.0);
    // For the point (3, 1, 0.5) on a form that is not reversed, a is (4, 0, 0) and b is (0, 2, 0),
    // so s = 12 / 16 = 0.75 and t = 2 / 4 = 0.5. Clamping to [0, 1] moves points beyond the sheet
    // to its border.
    double const s = std::clamp(d.DotProduct(a) / a.DotProduct(a), 0.0, 1.0);
    double const t = std::clamp(d.DotProduct(b) / b.DotProduct(b), 0.0, 1.0);
    result->Invalidate();
    result->end1.entity = this;
    // The fractions are turned into the form's own parameters: s = 0.75 becomes u = 3 on [0, 4]
    // but 0.75 on the reparameterized [0, 1].
    result->end1.s[0] = box.U().Interpolate(s);
    result->end1.s[1] = box.V().Interpolate(t);
    Evaluate(Vector2D(result->end1.s[0], result->end1.s[1]), result->end1.P);
    result->end2.P = point;
    result->Compute_Distance();
    return Error::No_errors;
  }

protected:
  SheetForm() = default;
};

// The sheet S(u, v) = (u, v, 0) over [0, 4] x [0, 2]. Its B-spline form is a bilinear
// surface in the B-spline basis (two pieces in u), reparameterized onto [0, 1] x [0, 1]
// when asked (S' = (4 u', 2 v', 0)), with its v running backwards (normals reversed) when
// asked, and with the given deviation. It counts its conversions and evaluations. Its
// normal projection of a curve is the curve's (x, y) in parameter space, in one piece, or
// in two when the curve crosses x = `gap`, moved along x by `fitError` times the fit
// tolerance asked (a fit that uses that much of its budget); it counts its projections.
class Sheet : public RQ::Surface
{
  RQ_DECLARE_CLASSID(Sheet)

public:
  static Sheet* Make() { return new Sheet; }

  // This setting and the next two are read when Create_BSpline runs. They have to be set before
  // the first query of the cached form, since a form already cached does not follow them.
  bool reparameterized = false;
  bool reversed = false;
  double deviation = 0.0;
  bool periodicU = false;
  // The default lies far beyond the sheet's x range of 0 to 4, so a curve projects in one piece
  // unless a test lowers it.
  double gap = 1e9;
  double fitError = 0.0;
  Error projectionError = Error::No_errors;
  // The counters are mutable because the methods that count are const. Tests read them to see
  // whether the cacher did the work again or avoided it.
  mutable int conversions = 0;
  mutable int evaluations = 0;
  mutable int projections = 0;

  char const* Inquire_Description() const override { return "Test Sheet"; }
  Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override
  {
    box = RQ::IntervalVector3D(Interval(0, 4), Interval(0, 2), Interval(0, 0));
    return Error::No_errors;
  }
  Error Check_Integrity(int, RQ::Array<RQ::EntityError>*) const override { return Error::No_errors; }
  // The sheet's parameters are its x and y, so clamping the point's x and y gives the foot point
  // and its (u, v) together; z counts in the distance alone.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const*, bool*,
                                     IsectProjPoint* result) const override
  {
    result->Invalidate();
    result->end1.entity = this;
    result->end1.s[0] = std::clamp(point.X(), 0.0, 4.0);
    result->end1.s[1] = std::clamp(point.Y(), 0.0, 2.0);
    result->end1.P = Vector3D(result->end1.s[0], result->end1.s[1], 0.0);
    result->end2.P = point;
    result->Compute_Distance();
    return Error::No_errors;
  }
  // The v direction is never periodic. The period may be null, and a direction without one reports
  // an invalid interval.
  bool Inquire_Periodic(unsigned char dir, Interval* period) const override
  {
    bool const periodic = dir == iU && periodicU;
    if (period)
      *period = periodic ? Interval(0, 4) : Interval::Invalid();
    return periodic;
  }
  Error Evaluate(Vector2D const& uv, Vector3D& S) const override
  {
    ++evaluations;
    S = Vector3D(uv.U(), uv.V(), 0.0);
    return Error::No_errors;
  }
  // The point comes from Evaluate, and the second-order version below goes through this one, so a
  // call of any of the three counts as exactly one evaluation.
  Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const override
  {
    Su = Vector3D(1, 0, 0);
    Sv = Vector3D(0, 1, 0);
    return Evaluate(uv, S);
  }
  Error Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv, Vector3D& Suu,
                             Vector3D& Suv, Vector3D& Svv) const override
  {
    Suu = Suv = Svv = Vector3D(0, 0, 0);
    return Evaluate_Partials(uv, S, Su, Sv);
  }
  Error Inquire_Limits(IntervalVector2D& limits) const override
  {
    limits = IntervalVector2D(0.0, 4.0, 0.0, 2.0);
    return Error::No_errors;
  }
  // Builds a new form on every call and counts it, so a conversion count of 1 after several
  // queries proves that the cache was used. The wanted box and the tolerance are ignored, and the
  // caller receives the form.
  Error Create_BSpline(IntervalVector2D const*, double, BSplineSurface** result, bool* reparameterizedOut,
                       double* deviationOut) const override
  {
    ++conversions;
    SheetForm* form = SheetForm::Make();
    double const u1 = reparameterized ? 1.0 : 4.0;
    double const v1 = reparameterized ? 1.0 : 2.0;
    // Swapping the two y rows reverses v without changing the shape. With both options set, (u',
    // v') = (0.25, 0) lies at (1, 2, 0), where the form that is not reversed has (1, 0, 0).
    double const y0 = reversed ? 2.0 : 0.0;
    double const y1 = reversed ? 0.0 : 2.0;
    // Degree 1 with the inner knot u1 / 2 needs three control points in u, at x = 0, 2 and 4, and
    // two in v. The knot falls at the middle of the sheet, so the form stays linear over both
    // pieces.
    RQTest::MakeSurface(form->bsplineData, 1, 1, {0, 0, u1 / 2, u1, u1}, {0, 0, v1, v1},
                        {0, y0, 0, 2, y0, 0, 4, y0, 0, 0, y1, 0, 2, y1, 0, 4, y1, 0}, 3, false);
    *result = form;
    *reparameterizedOut = reparameterized;
    *deviationOut = deviation;
    return Error::No_errors;
  }
  Error Internal_Create_CurveFromIsoparameter(double, unsigned char, Interval const*, double, RQ::Curve** result,
                                              double*) const override
  {
    *result = nullptr;
    return Error::Not_implemented;
  }
  // The list is emptied and the call counted before any failure is returned, so a failing
  // projection leaves no curves behind and still shows up in the counter.
  Error NormalProject_Curve(RQ::Curve const* curve, double tolerance,
                            RQ::EntityList<RQ::PSpaceCurve>* result) const override
  {
    result->Clear();
    ++projections;
    if (projectionError != Error::No_errors)
      return projectionError;
    BSplineCurve const* model = BSplineCurve::Downcast(curve);
    if (!model)
      return Error::Invalid_entity;
    // The (x, y) of the model's control points on the model's knots.
    RQ::BSpline const& data = model->bsplineData;
    std::vector<double> knots(data.knots[0].Data(), data.knots[0].Data() + data.numKnots[0]);
    std::vector<double> points;
    double lowX = 1e300, highX = -1e300;
    for (int k = 0; k < data.numControlPoints[0]; ++k)
    {
      std::vector<double> const p = RQTest::ControlPoint(data, k, 0);
      // With fitError 0.96 and a tolerance of 1e-5 asked, the curve moves by 9.6e-6 in x. The
      // shift shrinks with the tolerance asked, so a closer fit really comes closer.
      points.insert(points.end(), {p[0] + fitError * tolerance, p[1]});
      lowX = std::min(lowX, p[0]);
      highX = std::max(highX, p[0]);
    }
    Interval limits;
    model->Inquire_Limits(limits);
    std::vector<Interval> pieces = {limits};
    // Both comparisons are strict, so a curve that just touches the gap stays whole. The cut is
    // made at the middle of the parameter range, not at the gap: a curve from x = 0 to 4 with the
    // gap at 3 is cut at x = 2.
    if (lowX < gap && gap < highX)
      pieces = {Interval(limits.Min(), limits.Interpolate(0.5)), Interval(limits.Interpolate(0.5), limits.Max())};
    for (Interval const& piece : pieces)
    {
      // Each piece gets a curve of its own over the full knots, which is then cut down to the
      // piece, so the pieces keep the parameters of the model curve.
      BSplineCurve* pspace =
        RQTest::NewCurve(data.degree[0], knots, points, 2, false, data.bezierForm, true);
      if (piece != limits)
        pspace->Relimit(piece);
      RQ::PSpaceCurve* made = nullptr;
      EXPECT_EQ(RQ::PSpaceCurve::Create(pspace, this, &made), Error::No_errors);
      result->Append(made);
    }
    return Error::No_errors;
  }

protected:
  Sheet() = default;
  Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override { return Error::No_errors; }
  // A copy starts with the default settings and zero counters; none of the values set on the
  // original are carried over.
  RQ::Entity* Internal_Copy() const override { return new Sheet; }
  Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return Error::No_errors; }
  Error Map_EntityReferences(RQ::UIDMapper const*) override { return Error::No_errors; }
  Error Write_Native(RQ::NativeFileWriter*) const override { return Error::No_errors; }
};
RQ_DEFINE_CLASSID(Sheet, RQ::Surface)

} // namespace CacherTest

namespace
{

using CacherTest::Sheet;
using RQ::BSplineCurve;
using RQ::BSplineSurface;
using RQ::Error;
using RQ::IntersectionCurve;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IsectProjPoint;
using RQ::Surface;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

// The result of one Inquire_CachedBSpline.
struct Form
{
  // The other members start at values that a correct answer replaces: tests that expect a null
  // error of 0 or no reparameterization would fail if the query left its outputs unwritten.
  Error code;
  BSplineSurface const* bspline = nullptr;
  bool reparameterized = true;
  double error = -1.0;
};

Form Inquire(Surface const* surface, bool bezier = true)
{
  // The Bezier basis is asked for by default. Each call starts from a fresh Form, so nothing from
  // an earlier query can pass for an answer.
  Form form;
  form.code = BSplineSurfaceCacher::Inquire_CachedBSpline(surface, 0.0, bezier, &form.bspline,
                                                          &form.reparameterized, &form.error);
  return form;
}

BSplineSurfaceCache* CacheOf(Surface const* surface)
{
  // Looks up the attribute that is already on the surface and builds nothing, so a null result
  // means that the surface has no cache at this moment.
  return BSplineSurfaceCache::Downcast(
    surface->Inquire_FirstAttribute(BSplineSurfaceCache::Singleton_AttributeRegistry()));
}

// A straight Bezier-form segment, in space (3 coordinates) or in a parameter space (2).
BSplineCurve* Segment(std::vector<double> const& a, std::vector<double> const& b)
{
  // The coordinates of both ends go into one flat list, and the length of a sets the dimension, so
  // a and b must have the same length. With knots 0 and 1, the parameter 0 is at a and 1 is at b.
  std::vector<double> points = a;
  points.insert(points.end(), b.begin(), b.end());
  int const n = static_cast<int>(a.size());
  return RQTest::NewCurve(1, {0, 1}, points, n, false, true, n == 2);
}

// Holds the surfaces of a test and builds the common scene: a sheet in the plane z = 0 cut by the
// plane y = 1.
class BSplineSurfaceCacherTest : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }

  // Kept for the test; curves made on them must go first.
  template<class S>
  S* Keep(S* surface)
  {
    // The reference binds the surface for the life of the fixture. Curves held by locals of a test
    // body are destroyed before the fixture's members, which gives the order asked for above.
    kept_.emplace_back(surface);
    return surface;
  }
  Sheet* NewSheet(bool reparameterized, bool reversed = false, double deviation = 0.0)
  {
    // The settings are made before the sheet is returned, hence before any query can convert it.
    Sheet* sheet = Keep(Sheet::Make());
    sheet->reparameterized = reparameterized;
    sheet->reversed = reversed;
    sheet->deviation = deviation;
    return sheet;
  }
  RQ::Plane* NewPlane()
  {
    RQ::Plane* plane = nullptr;
    EXPECT_EQ(RQ::Plane::Create(Vector3D(0, 1, 0), Vector3D(0, 1, 0), Vector3D(1, 0, 0), &plane), Error::No_errors);
    return Keep(plane);
  }
  // The curve y = 1, z = 0 from x = x0 to x = x1 where the sheet's form meets the plane:
  // on the form at (x / 4, 1 / 2) when reparameterized, else at (x, 1); on the plane along
  // its first parameter. The form is the first surface unless `formSecond`.
  static IntersectionCurve* Crossing(BSplineSurface const* form, bool reparameterized, RQ::Plane const* plane,
                                     double x0 = 0.0, double x1 = 4.0, bool formSecond = false)
  {
    // The three segments below share the parameter range 0 to 1, so equal parameters mean the same
    // point. For x0 = 0 and x1 = 4 on a reparameterized form, t = 0.5 is (0.5, 0.5) on the form,
    // (2, 0) on the plane and (2, 1, 0) in space.
    double const scale = reparameterized ? 0.25 : 1.0;
    double const v = reparameterized ? 0.5 : 1.0;
    BSplineCurve* onForm = Segment({x0 * scale, v}, {x1 * scale, v});
    BSplineCurve* onPlane = Segment({x0, 0.0}, {x1, 0.0});
    BSplineCurve* model = Segment({x0, 1.0, 0.0}, {x1, 1.0, 0.0});
    IntersectionCurve* curve = nullptr;
    Error const made = formSecond
                         ? IntersectionCurve::Create(plane, form, onPlane, onForm, model, 1e-5, &curve)
                         : IntersectionCurve::Create(form, plane, onForm, onPlane, model, 1e-5, &curve);
    EXPECT_EQ(made, Error::No_errors);
    return curve;
  }
  // The parameter-space curve of the curve on the surface at its two ends.
  static std::pair<Vector2D, Vector2D> Ends(IntersectionCurve const* curve, Surface const* surface)
  {
    // The limits are taken from the curve, so the first result belongs to its start and the second
    // to its end; a reversed curve would show up as swapped ends.
    Interval limits;
    curve->Inquire_Limits(limits);
    Vector2D a, b;
    EXPECT_EQ(curve->Evaluate_SurfaceParameter(surface, limits.Min(), a), Error::No_errors);
    EXPECT_EQ(curve->Evaluate_SurfaceParameter(surface, limits.Max(), b), Error::No_errors);
    return {a, b};
  }
  static void ExpectNear(Vector2D const& a, Vector2D const& b)
  {
    EXPECT_NEAR(a.U(), b.U(), 1e-12);
    EXPECT_NEAR(a.V(), b.V(), 1e-12);
  }

  std::vector<RQ::BindingEntityReference<Surface>> kept_;
};

// The order of the cases matters: the two standard-form cases share one surface, and the one that
// expects no cache has to run before the one that creates it.
TEST_F(BSplineSurfaceCacherTest, BSplineSurfacesServeAsTheirOwnFormOrGetABezierCopy)
{
  std::vector<double> const corners = RQTest::BilinearCorners();
  BSplineSurface* const bezier = Keep(RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, corners, 3, false).release());
  BSplineSurface* const standard =
    Keep(RQTest::StandardSurface(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, corners, 3, false).release());
  struct Case
  {
    char const* what;
    BSplineSurface const* surface;
    bool bezier;
    bool itself;
  } const cases[] = {
    {"Bezier form, Bezier basis wanted", bezier, true, true},
    {"Bezier form, any basis", bezier, false, true},
    {"standard form, any basis", standard, false, true},
    {"standard form, Bezier basis wanted", standard, true, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Form const form = Inquire(c.surface, c.bezier);
    EXPECT_EQ(form.code, Error::No_errors);
    ASSERT_NE(form.bspline, nullptr);
    EXPECT_FALSE(form.reparameterized);
    EXPECT_EQ(form.error, 0.0);
    EXPECT_EQ(form.bspline == c.surface, c.itself);
    EXPECT_TRUE(!c.bezier || form.bspline->bsplineData.bezierForm);
    // A cache appears exactly when a separate Bezier copy was needed; a surface that serves as its
    // own form gets no attribute.
    EXPECT_EQ(CacheOf(c.surface) != nullptr, !c.itself);
    if (!c.itself)
    {
      EXPECT_TRUE(form.bspline->Inquire_Bound());
      // A second query returns the same pointer, so the copy is made once. The comparison after it
      // uses equal (u, v) on both surfaces, as the copy is not reparameterized.
      EXPECT_EQ(Inquire(c.surface, c.bezier).bspline, form.bspline);
      RQTest::ExpectSamePoints(*c.surface, *form.bspline, [](Vector2D const& uv) { return uv; }, 1e-12);
    }
  }
  // Relies on the last case above having left its cache on the standard surface.
  BSplineSurfaceCache const* cache = CacheOf(standard);
  ASSERT_NE(cache, nullptr);
  EXPECT_STREQ(cache->Inquire_Description(), "BSplineSurface Cache");
  EXPECT_STREQ(BSplineSurfaceCache::Static_ClassID().Inquire_Description(), "BSplineSurfaceCache");
  EXPECT_EQ(BSplineSurfaceCache::Static_ClassID().Inquire_ParentClassID(), RQ::UnsharedAttribute::Static_ClassID());
}

TEST_F(BSplineSurfaceCacherTest, AnySurfaceGetsItsFormOnceUntilItChanges)
{
  Sheet* const sheet = NewSheet(true, false, 0.0);
  Form const form = Inquire(sheet);
  ASSERT_EQ(form.code, Error::No_errors);
  ASSERT_NE(form.bspline, nullptr);
  EXPECT_TRUE(form.reparameterized);
  EXPECT_EQ(form.error, 0.0);
  // Converted to the Bezier basis even when the basis is not asked for.
  EXPECT_TRUE(form.bspline->bsplineData.bezierForm);
  // Asking without the Bezier basis finds the same cached form, so both kinds of query share one
  // cache entry and one conversion.
  EXPECT_EQ(Inquire(sheet, false).bspline, form.bspline);
  EXPECT_EQ(sheet->conversions, 1);

  // The cache goes with the surface's first change, and with it the form; the next query
  // builds a new one, which a copy of the surface does not share.
  RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(const_cast<BSplineSurface*>(form.bspline));
  // The probe sits on the form itself and reports its destruction. It is needed because
  // form.bspline must not be followed once the change has gone out.
  bool formDeleted = false;
  probe->destroyed = &formDeleted;
  EXPECT_EQ(RQ::ChangeEvent(sheet, false).Broadcast(), Error::No_errors);
  EXPECT_EQ(CacheOf(sheet), nullptr);
  EXPECT_TRUE(formDeleted);
  Form const again = Inquire(sheet);
  ASSERT_NE(again.bspline, nullptr);
  EXPECT_EQ(sheet->conversions, 2);
  // The copy is made while the sheet has a cache, so its missing cache shows that copying skips
  // the attribute, and the check after it shows that the original keeps its own.
  Owned<Surface> const copy(Surface::Downcast(EntityCopier::Copy(sheet, false, true)));
  ASSERT_TRUE(copy);
  EXPECT_EQ(CacheOf(copy.get()), nullptr);
  EXPECT_NE(CacheOf(sheet), nullptr);

  // Flushing removes the cache and its form.
  EXPECT_EQ(BSplineSurfaceCacher::Flush_CachedBSpline(sheet), Error::No_errors);
  EXPECT_EQ(CacheOf(sheet), nullptr);
  // A second flush finds no cache and still succeeds, so callers need not check first.
  EXPECT_EQ(BSplineSurfaceCacher::Flush_CachedBSpline(sheet), Error::No_errors);
}

// A form bound by one surface's cache cannot be put into another's, as two caches would then hold
// the same form. The call fails before it changes anything.
TEST_F(BSplineSurfaceCacherTest, FillRefusesABoundForm)
{
  Sheet* const first = NewSheet(true);
  Sheet* const second = NewSheet(false, false, 0.5);
  Form const held = Inquire(first);
  ASSERT_NE(held.bspline, nullptr);
  Form const own = Inquire(second);
  ASSERT_NE(own.bspline, nullptr);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(BSplineSurfaceCacher::Fill_CachedBSpline(second, held.bspline, false, 0.0), Error::Weakly_bound);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  BSplineSurfaceCacher::Fill_CachedBSpline:  "
                                                         "Cached BSplineSurface (Bezier Surface) is bound!\n"});
  // Both caches stay as they were.
  EXPECT_EQ(CacheOf(first)->Inquire_CachedSurface(), held.bspline);
  EXPECT_EQ(CacheOf(second)->Inquire_CachedSurface(), own.bspline);
  // The call passed an error of 0, so the value 0.5 shows that the second cache kept its own
  // deviation along with its own form.
  EXPECT_EQ(CacheOf(second)->Inquire_Error(), 0.5);
}

// Limits given in the surface's parameters mean nothing on a reparameterized form, so they are
// widened to the form's whole box. They are left as given when the form is exact and has the same
// parameters.
TEST_F(BSplineSurfaceCacherTest, LimitsBecomeTheFormsBoxUnlessOutsideANonPeriodicSurface)
{
  struct Case
  {
    char const* what;
    bool reparameterized;
    double deviation;
    bool periodicU;
    IntervalVector2D wanted;
    // Tells whether the limits end as the form's whole box. This holds for the refused cases too:
    // they return an error and still change the limits.
    bool replaced;
    Error code;
  } const cases[] = {
    {"reparameterized, inside", true, 0.0, false, IntervalVector2D(1.0, 3.0, 0.5, 1.5), true, Error::No_errors},
    {"approximate, the whole box", false, 0.1, false, IntervalVector2D(0.0, 4.0, 0.0, 2.0), true, Error::No_errors},
    {"exact with the same parameters", false, 0.0, false, IntervalVector2D(1.0, 5.0, 0.5, 1.5), false,
     Error::No_errors},
    {"outside in u, not periodic", true, 0.0, false, IntervalVector2D(-1.0, 3.0, 0.5, 1.5), true,
     Error::Parameter_outofrange},
    {"outside in v, not periodic", true, 0.0, true, IntervalVector2D(1.0, 3.0, 0.5, 2.5), true,
     Error::Parameter_outofrange},
    {"outside in u, periodic in u", true, 0.0, true, IntervalVector2D(-1.0, 3.0, 0.5, 1.5), true, Error::No_errors},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Sheet* const sheet = NewSheet(c.reparameterized, false, c.deviation);
    sheet->periodicU = c.periodicU;
    Form const form = Inquire(sheet);
    ASSERT_NE(form.bspline, nullptr);
    IntervalVector2D whole;
    // The whole box is [0, 1] x [0, 1] for a reparameterized form and [0, 4] x [0, 2] otherwise,
    // so the expected result differs between the cases.
    form.bspline->Inquire_Limits(whole);
    IntervalVector2D limits = c.wanted;
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(BSplineSurfaceCacher::Filter_Limits(sheet, form.bspline, form.reparameterized, form.error, limits),
              c.code);
    // In the exact case the wanted u range of 1 to 5 passes the sheet's end at 4 and is still
    // accepted unchanged, so the range is not checked there. Periodicity in u does not excuse v
    // either: 2.5 is refused.
    IntervalVector2D const expected = c.replaced ? whole : c.wanted;
    EXPECT_EQ(limits.U(), expected.U());
    EXPECT_EQ(limits.V(), expected.V());
    if (c.code == Error::No_errors)
      EXPECT_TRUE(log.Texts("error").empty());
    else
      EXPECT_EQ(log.Texts("error"),
                std::vector<std::string>{"BSplineSurfaceCacher::Filter_Limits:  Cannot handle limits outside primary "
                                         "interval of non-periodic Test Sheet!!\n\tPrimary = " +
                                         std::string(IntervalVector2D(0.0, 4.0, 0.0, 2.0).ToCharString().ConstData()) +
                                         "\n\tDesired = " + std::string(c.wanted.ToCharString().ConstData()) + "\n"});
  }
  // A surface that is its own form keeps the limits.
  BSplineSurface* const bezier =
    Keep(RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, RQTest::BilinearCorners(), 3, false).release());
  IntervalVector2D limits(-5.0, 5.0, -5.0, 5.0);
  // The flag and the error of 1.0 would call for a replacement on another surface. Here the
  // surface is the form, and that comes first, so even limits far outside [0, 1] stay.
  EXPECT_EQ(BSplineSurfaceCacher::Filter_Limits(bezier, bezier, true, 1.0, limits), Error::No_errors);
  EXPECT_EQ(limits.U(), Interval(-5.0, 5.0));
}

// A result on the form is rewritten to name the surface. How its point and (u, v) are renewed
// depends on the form: kept when exact, evaluated at the same (u, v) when approximate, projected
// when the parameters differ.
TEST_F(BSplineSurfaceCacherTest, PointsFoundOnTheFormMoveOntoTheSurface)
{
  struct Case
  {
    char const* what;
    bool reparameterized;
    double deviation;
    Vector3D foundP;  // end1 as found on the form
    Vector2D foundUV;
    Vector3D expectedP;
    Vector2D expectedUV;
    // The expected warning, or null. In the last case the point moves from (1, 0.5, 2) to (3, 0.5,
    // 0), a distance of sqrt(4 + 4) = 2.82843, which is 282.84 times the deviation of 0.01. The
    // 0.001 of the second case stays within it.
    char const* warning;
  } const cases[] = {
    {"exact, same parameters", false, 0.0, Vector3D(1.0, 0.5, 0.001), Vector2D(1.0, 0.5), Vector3D(1.0, 0.5, 0.001),
     Vector2D(1.0, 0.5), nullptr},
    {"approximate: evaluated at its (u, v)", false, 0.01, Vector3D(1.0, 0.5, 0.001), Vector2D(1.0, 0.5),
     Vector3D(1.0, 0.5, 0.0), Vector2D(1.0, 0.5), nullptr},
    {"reparameterized: projected, (u, v) the surface's", true, 0.0, Vector3D(3.0, 1.0, 0.0), Vector2D(0.75, 0.5),
     Vector3D(3.0, 1.0, 0.0), Vector2D(3.0, 1.0), nullptr},
    {"moved away", false, 0.01, Vector3D(1.0, 0.5, 2.0), Vector2D(3.0, 0.5), Vector3D(3.0, 0.5, 0.0),
     Vector2D(3.0, 0.5),
     "BSplineSurfaceCacher::Filter_IsectProjPoints:  New distance out of tolerance\n"
     "\tOrig distance = 0, new distance = 2.82843, tol = 0.01 (282.84x out of tol)\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Sheet* const sheet = NewSheet(c.reparameterized, false, c.deviation);
    Form const form = Inquire(sheet);
    ASSERT_NE(form.bspline, nullptr);
    RQ::Array<IsectProjPoint> points;
    IsectProjPoint found;
    found.end1.entity = form.bspline;
    found.end1.P = c.foundP;
    found.end1.s[0] = c.foundUV.U();
    found.end1.s[1] = c.foundUV.V();
    // The second end is placed on the found point, so the original distance is 0 and the new
    // distance equals the movement caused by the filter.
    found.end2.P = c.foundP;
    found.Compute_Distance();
    points.Append(found);
    IsectProjPoint other = found;  // on another entity: left alone
    other.end1.entity = sheet;
    points.Append(other);

    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(BSplineSurfaceCacher::Filter_IsectProjPoints(sheet, form.bspline, form.reparameterized, form.error,
                                                           &points),
              Error::No_errors);
    ASSERT_EQ(points.Size(), 2);
    IsectProjPoint const& moved = points[0];
    EXPECT_EQ(moved.end1.entity, sheet);
    EXPECT_LT(moved.end1.P.Distance(c.expectedP), 1e-12);
    EXPECT_NEAR(moved.end1.s[0], c.expectedUV.U(), 1e-12);
    EXPECT_NEAR(moved.end1.s[1], c.expectedUV.V(), 1e-12);
    // The stored distance has to be computed again after the first end has moved; the old value of
    // 0 would no longer match the two points.
    EXPECT_NEAR(moved.distance, moved.end1.P.Distance(moved.end2.P), 1e-12);
    // The second entry names the sheet instead of the form, so its point and parameters must come
    // through untouched.
    EXPECT_EQ(points[1].end1.P.Distance(c.foundP), 0.0);
    EXPECT_EQ(points[1].end1.s[0], c.foundUV.U());
    if (c.warning)
      EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{c.warning});
    else
      EXPECT_TRUE(log.Texts("warning").empty());
  }
}

// With equal parameters the normals are taken to agree without a look at the geometry. Otherwise
// both surfaces have to be evaluated and their normals compared.
TEST_F(BSplineSurfaceCacherTest, NormalsAgreeUnlessTheFormRunsTheOtherWay)
{
  struct Case
  {
    char const* what;
    bool reparameterized;
    bool reversed;
    // The sheet's normal points along +z. The reversed form has the partials (4, 0, 0) and (0, -2,
    // 0), whose cross product is (0, 0, -8), hence false. The first case is reversed as well, but
    // the answer is given before that could matter.
    bool agree;
  } const cases[] = {
    {"same parameters: no evaluation needed", false, true, true},
    {"reparameterized, same sense", true, false, true},
    {"reparameterized, reversed", true, true, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Sheet* const sheet = NewSheet(c.reparameterized, c.reversed, 0.0);
    Form const form = Inquire(sheet);
    ASSERT_NE(form.bspline, nullptr);
    // The counter is cleared after the form was made, so that it shows the evaluations of the
    // normal test alone.
    sheet->evaluations = 0;
    EXPECT_EQ(BSplineSurfaceCacher::Normals_Agree(sheet, form.bspline, form.reparameterized, form.error), c.agree);
    EXPECT_EQ(sheet->evaluations == 0, !c.reparameterized);
  }
}

// The curve is rebuilt with the sheet in the place of the form. The order of the surfaces, the
// tolerance and the run along the plane have to survive, and the given curve stays intact.
TEST_F(BSplineSurfaceCacherTest, IntersectionCurvesOnTheFormAreMadeAgainOnTheSurface)
{
  struct Case
  {
    char const* what;
    bool reparameterized;
    bool formSecond;
  } const cases[] = {
    {"reparameterized, form first", true, false},
    {"reparameterized, form second", true, true},
    {"approximate, form first", false, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    // The form with equal parameters gets a deviation of 1e-4, which makes it approximate rather
    // than exact.
    Sheet* const sheet = NewSheet(c.reparameterized, false, c.reparameterized ? 0.0 : 1e-4);
    RQ::Plane* const plane = NewPlane();
    Form const form = Inquire(sheet);
    ASSERT_NE(form.bspline, nullptr);
    Owned<IntersectionCurve> const curve(Crossing(form.bspline, c.reparameterized, plane, 0.0, 4.0, c.formSecond));
    ASSERT_TRUE(curve);
    // The output starts as the input curve, so a filter that returned success without writing a
    // result would be caught by the comparison with curve.get() below.
    IntersectionCurve* made = reinterpret_cast<IntersectionCurve*>(curve.get());
    ASSERT_EQ(BSplineSurfaceCacher::Filter_IntersectionCurve(sheet, form.bspline, form.reparameterized, form.error,
                                                             curve.get(), &made),
              Error::No_errors);
    Owned<IntersectionCurve> const filtered(made);
    ASSERT_TRUE(filtered);
    ASSERT_NE(filtered.get(), curve.get());
    RQ::EntityList<Surface> surfaces;
    filtered->Inquire_Surfaces(&surfaces);
    ASSERT_EQ(surfaces.Size(), 2);
    // The side matters to whoever reads the curve's surfaces in order: the sheet takes the form's
    // position, first or second, and the plane keeps its own.
    EXPECT_EQ(surfaces[c.formSecond ? 1 : 0], sheet);
    EXPECT_EQ(surfaces[c.formSecond ? 0 : 1], plane);
    EXPECT_EQ(filtered->Inquire_Tolerance(), 1e-5);
    // On the sheet the curve runs at y = 1 in the sheet's own parameters; on the plane as
    // before, through copies of the curve's own representations.
    auto const onSheet = Ends(filtered.get(), sheet);
    // On the reparameterized form the ends were (0, 0.5) and (1, 0.5). Ends of (0, 1) and (4, 1)
    // show that the curve was projected onto the sheet and not merely attached to it with the old
    // parameters.
    ExpectNear(onSheet.first, Vector2D(0.0, 1.0));
    ExpectNear(onSheet.second, Vector2D(4.0, 1.0));
    auto const onPlane = Ends(filtered.get(), plane);
    ExpectNear(onPlane.first, Vector2D(0.0, 0.0));
    ExpectNear(onPlane.second, Vector2D(4.0, 0.0));
    // Different pointers show that the new curve has copies, here and for the model curve below,
    // so either curve can be deleted without harm to the other.
    EXPECT_NE(filtered->Inquire_PSpaceBSplineCurve(plane), curve->Inquire_PSpaceBSplineCurve(plane));
    RQ::Curve const* model = nullptr;
    RQ::Curve const* newModel = nullptr;
    double tolerance = 0.0;
    curve->Inquire_CachedCurve(&model, &tolerance);
    filtered->Inquire_CachedCurve(&newModel, &tolerance);
    ASSERT_NE(newModel, nullptr);
    EXPECT_NE(newModel, model);
    Vector3D middle;
    // Halfway along the range the line from (0, 1, 0) to (4, 1, 0) is at (2, 1, 0), so the copied
    // model still runs at the same pace.
    newModel->Evaluate(0.5, middle);
    EXPECT_LT(middle.Distance(Vector3D(2.0, 1.0, 0.0)), 1e-12);
  }
}

// Each refusal returns its own code and a null result. The given curve stays with the test, whose
// owner deletes it after the call.
TEST_F(BSplineSurfaceCacherTest, FilteringRefusesCurvesOffTheFormAndAmbiguousProjections)
{
  Sheet* const sheet = NewSheet(true);
  // Curves that end at x = 2 stay in one piece, and the one that ends at x = 4 crosses 3 and is
  // split, which makes the projection ambiguous.
  sheet->gap = 3.0;
  RQ::Plane* const plane = NewPlane();
  Form const form = Inquire(sheet);
  ASSERT_NE(form.bspline, nullptr);
  // This form has the same shape and parameters as the first, so what sets the first case apart is
  // which form the curve lies on, not its geometry.
  Form const other = Inquire(NewSheet(true));
  ASSERT_NE(other.bspline, nullptr);
  struct Case
  {
    char const* what;
    BSplineSurface const* on;
    double x1;
    Error projection;
    Error code;
    char const* message;
  } const cases[] = {
    {"on another form", other.bspline, 2.0, Error::No_errors, Error::Invalid_entity,
     "INTERNAL ERROR:  BSplineSurfaceCacher::Filter_IntersectionCurve:  IntersectionCurve not tied to "
     "BSplineSurface!\n"},
    {"projected in two pieces", form.bspline, 4.0, Error::No_errors, Error::Inconsistent_projection, nullptr},
    {"projection failing", form.bspline, 2.0, Error::Too_complex, Error::Too_complex, nullptr},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    sheet->projectionError = c.projection;
    Owned<IntersectionCurve> const curve(Crossing(c.on, true, plane, 0.0, c.x1));
    ASSERT_TRUE(curve);
    // Starts non-null so that the null expected after the call must have been written by the
    // filter.
    IntersectionCurve* made = curve.get();
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(BSplineSurfaceCacher::Filter_IntersectionCurve(sheet, form.bspline, true, 0.0, curve.get(), &made),
              c.code);
    EXPECT_EQ(made, nullptr);
    // Only the curve on the wrong form is logged as an internal error. The two projection failures
    // are reported through the code alone.
    EXPECT_EQ(log.Texts("error"), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

// One failing curve does not stop the others: those before and after it are replaced, the failing
// one is dropped, and its code is returned.
TEST_F(BSplineSurfaceCacherTest, TheListFilterDropsTheCurvesThatFail)
{
  Sheet* const sheet = NewSheet(true);
  sheet->gap = 3.0;
  RQ::Plane* const plane = NewPlane();
  Form const form = Inquire(sheet);
  ASSERT_NE(form.bspline, nullptr);
  // The middle curve crosses x = 3 and projects in two pieces.
  double const ends[3][2] = {{0.0, 2.0}, {0.5, 3.5}, {1.0, 2.5}};
  RQ::EntityList<IntersectionCurve> curves;
  bool deleted[3] = {false, false, false};
  for (int k = 0; k < 3; ++k)
  {
    curves.Append(Crossing(form.bspline, true, plane, ends[k][0], ends[k][1]));
    // The probes report the deletion of the given curves. Their pointers in the list are replaced
    // by the filter, so nothing else would show what became of them.
    RQTest::ProbeAttribute::Create(curves[k])->destroyed = &deleted[k];
  }
  RQ::EntityList<IntersectionCurve> const given = curves;
  EXPECT_EQ(BSplineSurfaceCacher::Filter_IntersectionCurves(sheet, form.bspline, true, 0.0, &curves),
            Error::Inconsistent_projection);
  // The originals are deleted whether or not their replacement succeeded, so a caller must not
  // hold on to the curves it put in the list.
  EXPECT_TRUE(deleted[0] && deleted[1] && deleted[2]);
  ASSERT_EQ(curves.Size(), 2);
  // Maps the places in the shortened list to the original curves: 0 stays 0, and the curve that
  // was at 2 moves up to 1. The order is therefore kept.
  int const kept[2] = {0, 2};
  for (int k = 0; k < 2; ++k)
  {
    EXPECT_TRUE(curves[k]->Inquire_OnSurface(sheet));
    EXPECT_FALSE(curves[k]->Inquire_OnSurface(form.bspline));
    auto const onSheet = Ends(curves[k], sheet);
    ExpectNear(onSheet.first, Vector2D(ends[kept[k]][0], 1.0));
    ExpectNear(onSheet.second, Vector2D(ends[kept[k]][1], 1.0));
  }
  // The replacements belong to the caller. They are deleted here, before the fixture lets go of
  // the sheet and the plane they lie on.
  for (int k = 0; k < 2; ++k)
    curves[k]->Delete();

  // A surface that is its own form leaves the list alone.
  RQ::EntityList<IntersectionCurve> own;
  // The surface passed below is the form itself, so the curve is already where it belongs and must
  // be neither projected nor deleted, although the call says reparameterized.
  own.Append(Crossing(form.bspline, true, plane));
  EXPECT_EQ(BSplineSurfaceCacher::Filter_IntersectionCurves(form.bspline, form.bspline, true, 0.0, &own),
            Error::No_errors);
  ASSERT_EQ(own.Size(), 1);
  EXPECT_TRUE(own[0]->Inquire_OnSurface(form.bspline));
  own[0]->Delete();
}

// A curve found on the form lies some way off the sheet (z = offset), and the projection
// onto the sheet errs along it by 0.96 of the fit tolerance asked, as a fit may: the two
// add up. The parameter-space curve's points, measured densely against the 3-D curve's,
// hold the curve's tolerance: the projection is made again closer while they miss it, a
// curve that held at the first fit keeps it, and one lying beyond the tolerance off the
// sheet (no fit can hold it) is kept with 2079.
TEST_F(BSplineSurfaceCacherTest, AProjectedParameterSpaceCurveHoldsTheToleranceTogetherWithTheCurvesOffset)
{
  double const tolerance = 1e-5;
  struct Case
  {
    char const* what;
    // The height of the curve above the sheet, as a fraction of the tolerance.
    double offset;
    Error code;
    bool again;
  } const cases[] = {
    {"well within: the first fit", 0.5, Error::No_errors, false},
    {"near the tolerance: fitted again", 0.99, Error::No_errors, true},
    {"nearer still: fitted again", 0.999, Error::No_errors, true},
    {"beyond the tolerance: kept and tagged", 1.02, Error::Inaccurate_intersection, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    Sheet* const sheet = NewSheet(true);
    // The shift runs along x and the offset along z, so the distance is the root of the sum of
    // their squares. At offset 0.99 the shift may be at most 0.141 of the tolerance, so the fit
    // has to be asked at about 0.147 of it or closer; at 0.999 that drops to about 0.047.
    sheet->fitError = 0.96;
    RQ::Plane* const plane = NewPlane();
    Form const form = Inquire(sheet);
    ASSERT_NE(form.bspline, nullptr);
    double const z = c.offset * tolerance;
    IntersectionCurve* made = nullptr;
    ASSERT_EQ(IntersectionCurve::Create(form.bspline, plane, Segment({0.0, 0.5}, {1.0, 0.5}),
                                        Segment({0.0, 0.0}, {4.0, 0.0}), Segment({0.0, 1.0, z}, {4.0, 1.0, z}),
                                        tolerance, &made),
              Error::No_errors);
    Owned<IntersectionCurve> const curve(made);
    IntersectionCurve* filteredCurve = nullptr;
    EXPECT_EQ(BSplineSurfaceCacher::Filter_IntersectionCurve(sheet, form.bspline, true, 0.0, curve.get(),
                                                             &filteredCurve),
              c.code);
    Owned<IntersectionCurve> const filtered(filteredCurve);
    ASSERT_TRUE(filtered);
    // The sheet is new in each case, so the count starts at 0. For the offset of 1.02 a single
    // projection is expected: the height alone is over the tolerance, and a closer fit could not
    // help.
    EXPECT_EQ(sheet->projections > 1, c.again);
    double worst = 0.0;
    // Compares the two representations at equal parameters, not at nearest points, over 1001
    // samples of the range 0 to 1 that the segments have.
    for (int i = 0; i <= 1000; ++i)
    {
      double const t = i / 1000.0;
      Vector3D point, onSheet;
      Vector2D uv;
      ASSERT_EQ(filtered->Evaluate(t, point), Error::No_errors);
      ASSERT_EQ(filtered->Evaluate_SurfaceParameter(sheet, t, uv), Error::No_errors);
      sheet->Evaluate(uv, onSheet);
      worst = std::max(worst, point.Distance(onSheet));
    }
    // The tagged curve must really miss the tolerance, so the code is not given to a curve that
    // would have held it.
    if (c.code == Error::No_errors)
      EXPECT_LE(worst, tolerance);
    else
      EXPECT_GT(worst, tolerance);
  }
}

// The list filter keeps a curve made with 2079 and passes the code on.
TEST_F(BSplineSurfaceCacherTest, TheListFilterKeepsACurveBeyondItsToleranceAndSaysSo)
{
  double const tolerance = 1e-5;
  Sheet* const sheet = NewSheet(true);
  RQ::Plane* const plane = NewPlane();
  Form const form = Inquire(sheet);
  ASSERT_NE(form.bspline, nullptr);
  RQ::EntityList<IntersectionCurve> curves;
  // The second curve lies 1.5 tolerances above the sheet. With fitError left at 0 the projection
  // adds nothing, so this offset alone brings the code.
  for (double z : {0.0, 1.5 * tolerance})
  {
    IntersectionCurve* made = nullptr;
    ASSERT_EQ(IntersectionCurve::Create(form.bspline, plane, Segment({0.0, 0.5}, {1.0, 0.5}),
                                        Segment({0.0, 0.0}, {4.0, 0.0}), Segment({0.0, 1.0, z}, {4.0, 1.0, z}),
                                        tolerance, &made),
              Error::No_errors);
    curves.Append(made);
  }
  EXPECT_EQ(BSplineSurfaceCacher::Filter_IntersectionCurves(sheet, form.bspline, true, 0.0, &curves),
            Error::Inaccurate_intersection);
  // Both curves stay in the list, unlike a curve whose projection is ambiguous, so this error code
  // does not mean that a curve is missing.
  ASSERT_EQ(curves.Size(), 2);
  for (int k = 0; k < 2; ++k)
  {
    EXPECT_TRUE(curves[k]->Inquire_OnSurface(sheet));
    // The list holds plain pointers to the new curves, so they are deleted here while their
    // surfaces still exist.
    curves[k]->Delete();
  }
}

} // namespace
