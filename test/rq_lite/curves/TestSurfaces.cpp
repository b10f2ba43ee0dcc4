// The closed-form test patch of the surface-layer tests and its isoparameter curve.
#include "TestSurfaces.h"

#include <cmath>

#include "rq/base/IntervalVector3D.h"

namespace RQTest
{

namespace
{

// Radians per degree. Shapes that take an angle in degrees multiply it by DEG, and by the chain
// rule their partials carry the factor once more: a Cylinder with R = 1 has a Su of length about
// 0.01745, not 1.
constexpr double DEG = 0.017453292519943295;

} // namespace

// A curve along a patch with one parameter held; its parameter is the other one.
class TestIsoCurve : public RQ::Curve
{
  RQ_DECLARE_CLASSID(TestIsoCurve)

public:
  // `held` names the parameter fixed at `value`; `range` belongs to the other one. The surface is
  // kept as a bare pointer, so it must outlive this curve and its copies.
  TestIsoCurve(RQ::Surface const* surface, unsigned char held, double value, RQ::Interval range)
    : surface_(surface), held_(held), value_(value), range_(range)
  {
  }
  char const* Inquire_Description() const override { return "Test Iso Curve"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D&) const override { return RQ::Error::Not_implemented; }
  RQ::Error Check_Integrity(int, RQ::Array<RQ::EntityError>*) const override { return RQ::Error::No_errors; }
  RQ::Error Compute_CoordMinimumDistance(RQ::Vector3D const&, RQ::Interval const*, bool*,
                                         RQ::IsectProjPoint*) const override
  {
    return RQ::Error::Not_implemented;
  }
  RQ::Error Evaluate(double t, RQ::Vector3D& point) const override { return surface_->Evaluate(At(t), point); }
  RQ::Error Evaluate_Derivative(double t, RQ::Vector3D& point, RQ::Vector3D& first) const override
  {
    RQ::Vector3D su, sv;
    RQ::Error const e = surface_->Evaluate_Partials(At(t), point, su, sv);
    // With v held the curve runs in u, so its derivative is Su, otherwise Sv. On a TestPatch this
    // call also adds an entry to `partialsAt`, while Evaluate adds none.
    first = held_ == RQ::Surface::iV ? su : sv;
    return e;
  }
  RQ::Error Evaluate_2ndDerivative(double, RQ::Vector3D&, RQ::Vector3D&, RQ::Vector3D&) const override
  {
    return RQ::Error::Not_implemented;
  }
  RQ::Error Compute_Length(RQ::Interval const* limits, double, double* length) const override
  {
    // Null limits mean the curve's whole range; limits that are given are used as they are,
    // without clipping to `range_`.
    RQ::Interval const r = limits ? *limits : range_;
    *length = 0.0;
    RQ::Vector3D previous;
    surface_->Evaluate(At(r.Min()), previous);
    // Sums the chords between 2001 points at equal parameter steps, whatever tolerance was asked
    // for. A quarter circle comes out short by roughly 3 parts in 10^8. On a Folded patch with u
    // from 0 to 1 the path goes out to x = 1 and back, sample 1000 hits the turn, and the length
    // is 2 although both ends coincide.
    for (int i = 1; i <= 2000; ++i)
    {
      RQ::Vector3D p;
      surface_->Evaluate(At(r.Interpolate(i / 2000.0)), p);
      *length += p.Distance(previous);
      previous = p;
    }
    return RQ::Error::No_errors;
  }
  RQ::Error Inquire_Limits(RQ::Interval& limits) const override
  {
    limits = range_;
    return RQ::Error::No_errors;
  }
  RQ::Error Create_BSpline(RQ::Interval const*, double, RQ::BSplineCurve**, bool*, double*) const override
  {
    return RQ::Error::Not_implemented;
  }

protected:
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override { return RQ::Error::No_errors; }
  RQ::Entity* Internal_Copy() const override { return new TestIsoCurve(surface_, held_, value_, range_); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }

private:
  RQ::Vector2D At(double t) const { return held_ == RQ::Surface::iV ? RQ::Vector2D(t, value_) : RQ::Vector2D(value_, t); }
  RQ::Surface const* surface_;
  unsigned char held_;
  double value_;
  RQ::Interval range_;
};

RQ_DEFINE_CLASSID(TestIsoCurve, RQ::Curve)


RQ_DEFINE_CLASSID(TestPatch, RQ::Surface)

Owned<TestPatch> TestPatch::Make(Shape shape, RQ::IntervalVector2D const& limits, double scale)
{
  return Owned<TestPatch>(new TestPatch(shape, limits, scale));
}

// The one source of points and first partials for every evaluator below. It neither checks the
// limits nor records the call, so Evaluate_2ndPartials can step past an edge and leave
// `partialsAt` alone. A new shape needs its point and both partials here, and they must agree,
// since second partials are differenced from them.
void TestPatch::Map(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su, RQ::Vector3D& Sv) const
{
  double const u = uv.U(), v = uv.V();
  switch (shape_)
  {
  case Shape::Flat:
    S = {u, v, 0}, Su = {1, 0, 0}, Sv = {0, 1, 0};
    break;
  case Shape::Cone:
    S = {u * std::cos(v), u * std::sin(v), u};
    Su = {std::cos(v), std::sin(v), 1};
    Sv = {-u * std::sin(v), u * std::cos(v), 0};
    break;
  case Shape::Sphere:
    S = {std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v)};
    Su = {-std::cos(v) * std::sin(u), std::cos(v) * std::cos(u), 0};
    Sv = {-std::sin(v) * std::cos(u), -std::sin(v) * std::sin(u), std::cos(v)};
    break;
  case Shape::Cylinder:
  {
    double const R = scale_;
    S = {R * std::cos(u * DEG), R * std::sin(u * DEG), v};
    Su = {-R * DEG * std::sin(u * DEG), R * DEG * std::cos(u * DEG), 0};
    Sv = {0, 0, 1};
    break;
  }
  case Shape::Squares:
    S = {u * u, v * v, 0}, Su = {2 * u, 0, 0}, Sv = {0, 2 * v, 0};
    break;
  case Shape::Sheared:
  {
    // Here `scale_` is an angle in degrees, not a radius: 90 gives a square grid, 0 makes Su and
    // Sv equal.
    double const c = std::cos(scale_ * DEG), s = std::sin(scale_ * DEG);
    S = {u + v * c, v * s, 0}, Su = {1, 0, 0}, Sv = {c, s, 0};
    break;
  }
  case Shape::Folded:
    // u = 0.25 and u = 0.75 both give x = 0.75; Su shrinks to zero at u = 0.5 and points backwards
    // after it.
    S = {4 * u * (1 - u), v, 0}, Su = {4 - 8 * u, 0, 0}, Sv = {0, 1, 0};
    break;
  case Shape::FoldedTube:
  {
    double const R = scale_;
    S = {4 * u * (1 - u), R * std::cos(v * DEG), R * std::sin(v * DEG)};
    Su = {4 - 8 * u, 0, 0};
    Sv = {0, -R * DEG * std::sin(v * DEG), R * DEG * std::cos(v * DEG)};
    break;
  }
  case Shape::Pinched:
    S = {4 * u * (1 - u) * (2 * v - 1), v, 0};
    Su = {(4 - 8 * u) * (2 * v - 1), 0, 0};
    Sv = {8 * u * (1 - u), 1, 0};
    break;
  case Shape::Ridges:
    // The y part of Sv is 6v(1 - v): 1.5 at v = 0.5 and zero at both v edges, where Sv equals Su.
    S = {u + v, 3 * v * v - 2 * v * v * v, 0}, Su = {1, 0, 0}, Sv = {1, 6 * v - 6 * v * v, 0};
    break;
  case Shape::Kinked:
    // The z part of Su x Sv is 4(u - 0.375 - v), so the partials are parallel along the whole line
    // v = u - 0.375, which meets the edges at (0.375, 0) and (1, 0.625).
    S = {u + v, 4 * (u - 0.375) * v, 0}, Su = {1, 4 * v, 0}, Sv = {1, 4 * (u - 0.375), 0};
    break;
  }
}

RQ::Error TestPatch::Inquire_ExtentBox(RQ::IntervalVector3D&) const
{
  return RQ::Error::Not_implemented;
}

RQ::Error TestPatch::Evaluate(RQ::Vector2D const& uv, RQ::Vector3D& S) const
{
  RQ::Vector3D su, sv;
  Map(uv, S, su, sv);
  return RQ::Error::No_errors;
}

RQ::Error TestPatch::Evaluate_Partials(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su,
                                       RQ::Vector3D& Sv) const
{
  partialsAt.push_back(uv);
  Map(uv, S, Su, Sv);
  return RQ::Error::No_errors;
}

RQ::Error TestPatch::Evaluate_2ndPartials(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su,
                                          RQ::Vector3D& Sv, RQ::Vector3D& Suu, RQ::Vector3D& Suv,
                                          RQ::Vector3D& Svv) const
{
  double const h = 1e-5;
  RQ::Vector3D s, uPlus, vPlus, uMinus, vMinus, dummy;
  Map(uv, S, Su, Sv);
  Map(RQ::Vector2D(uv.U() + h, uv.V()), s, uPlus, dummy);
  Map(RQ::Vector2D(uv.U() - h, uv.V()), s, uMinus, dummy);
  // Must be taken before the next two Map calls, which reuse uPlus and uMinus for Su at v + h and
  // v - h. On Folded, Su.x = 4 - 8u gives -8 here.
  Suu = RQ::Vector3D::Combine(uPlus, 0.5 / h, uMinus, -0.5 / h);
  Map(RQ::Vector2D(uv.U(), uv.V() + h), s, uPlus, vPlus);
  Map(RQ::Vector2D(uv.U(), uv.V() - h), s, uMinus, vMinus);
  Suv = RQ::Vector3D::Combine(uPlus, 0.5 / h, uMinus, -0.5 / h);
  Svv = RQ::Vector3D::Combine(vPlus, 0.5 / h, vMinus, -0.5 / h);
  return RQ::Error::No_errors;
}

RQ::Error TestPatch::Inquire_Limits(RQ::IntervalVector2D& limits) const
{
  limits = limits_;
  return RQ::Error::No_errors;
}

// `dir` names the held parameter, so a null range falls back to the patch limits of the other one:
// holding v at 0.5 with u in [0, 1] gives t -> (t, 0.5) for t in [0, 1]. The curve evaluates the
// patch itself, hence the zero deviation. The result points back to this patch.
RQ::Error TestPatch::Internal_Create_CurveFromIsoparameter(double value, unsigned char dir,
                                                           RQ::Interval const* range, double,
                                                           RQ::Curve** result, double* deviation) const
{
  *deviation = 0.0;
  *result = new TestIsoCurve(this, dir, value, range ? *range : limits_[dir == RQ::Surface::iU ? RQ::Surface::iV : RQ::Surface::iU]);
  return RQ::Error::No_errors;
}

RQ::Error TestPatch::Extend(RQ::IntervalVector2D const& limits, bool, bool* clipped)
{
  if (clipped)
    *clipped = false;
  // Kept in call order, so a test can see which boxes were asked for; the new box replaces the old
  // one even if it is smaller.
  extendRequests.push_back(limits);
  limits_ = limits;
  return RQ::Error::No_errors;
}

} // namespace RQTest
