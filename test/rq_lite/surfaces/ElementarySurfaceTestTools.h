// Small helpers of the elementary surface tests (cone, cylinder, sphere, torus and their
// shared template): points of surfaces and curves, limits, comparisons of points and
// limits, and OpenCASCADE points and vectors taken over. In a namespace of their own, as
// other test headers of the program have helpers of these names.
#ifndef TEST_RQ_LITE_SURFACES_ELEMENTARYSURFACETESTTOOLS_H
#define TEST_RQ_LITE_SURFACES_ELEMENTARYSURFACETESTTOOLS_H

#include <gtest/gtest.h>

#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <functional>
#include <string>
#include <vector>

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Line.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/curves/KindFileReader.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/NativeFileTools.h"

namespace RQTest::ElementarySurfaces
{

// The distance of a from b is at most tol.
inline void ExpectNear(RQ::Vector3D const& a, RQ::Vector3D const& b, double tol, std::string const& what = "")
{
  EXPECT_LE(a.Distance(b), tol) << what << ": " << a.ToCharString().ConstData() << " vs "
                                << b.ToCharString().ConstData();
}

// The limits of the surface (invalid when it gives none).
inline RQ::IntervalVector2D LimitsOf(RQ::Surface const& surface)
{
  RQ::IntervalVector2D limits = RQ::IntervalVector2D::Invalid();
  EXPECT_EQ(surface.Inquire_Limits(limits), RQ::Error::No_errors);
  return limits;
}

// Both limits of both directions equal.
inline void ExpectLimits(RQ::IntervalVector2D const& got, RQ::IntervalVector2D const& expected,
                         std::string const& what = "")
{
  EXPECT_EQ(got.U().Min(), expected.U().Min()) << what;
  EXPECT_EQ(got.U().Max(), expected.U().Max()) << what;
  EXPECT_EQ(got.V().Min(), expected.V().Min()) << what;
  EXPECT_EQ(got.V().Max(), expected.V().Max()) << what;
}

inline RQ::Vector3D At(RQ::Surface const& surface, RQ::Vector2D const& uv)
{
  RQ::Vector3D P;
  EXPECT_EQ(surface.Evaluate(uv, P), RQ::Error::No_errors);
  return P;
}

inline RQ::Vector3D At(RQ::Surface const* surface, RQ::Vector2D const& uv)
{
  return At(*surface, uv);
}

inline RQ::Vector3D At(RQ::Curve const* curve, double t)
{
  RQ::Vector3D P;
  EXPECT_EQ(curve->Evaluate(t, P), RQ::Error::No_errors);
  return P;
}

inline RQ::Vector3D FromOcc(gp_Pnt const& p)
{
  return RQ::Vector3D(p.X(), p.Y(), p.Z());
}

// The vector times scale (pi/180 per angular derivative when comparing with OpenCASCADE,
// whose angles are radians).
inline RQ::Vector3D FromOcc(gp_Vec const& v, double scale = 1.0)
{
  return RQ::Vector3D(v.X() * scale, v.Y() * scale, v.Z() * scale);
}

// The B-spline form of `surface`, relimited to `limits` (U within [0, 360], its middle near
// 140), runs in u and v as the surface does (its corners are the surface's); every point of
// the form lies on the surface within the limits and inside the surface's extent box; and
// each setter drops the cached revolution, so the next form has the new shape.
template<class Kind>
void ExpectBSplineFormFollowsTheSurface(Kind& surface, RQ::IntervalVector2D const& limits,
                                        std::vector<std::function<RQ::Error()>> const& setters)
{
  RQ::BSplineServices::Install();
  ASSERT_EQ(surface.Relimit(limits), RQ::Error::No_errors);
  RQ::BSplineSurface* form = nullptr;
  bool approximate = false;
  double deviation = -1;
  ASSERT_EQ(surface.Create_BSpline(nullptr, 0.0, &form, &approximate, &deviation), RQ::Error::No_errors);
  RQTest::Owned<RQ::BSplineSurface> owned(form);
  RQ::IntervalVector2D box = RQ::IntervalVector2D::Invalid();
  ASSERT_EQ(form->Inquire_Limits(box), RQ::Error::No_errors);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
    {
      RQ::Vector3D P, Q;
      form->Evaluate(RQ::Vector2D(box.U()[i], box.V()[j]), P);
      surface.Evaluate(RQ::Vector2D(limits.U()[i], limits.V()[j]), Q);
      ExpectNear(P, Q, 1e-9, "corner");
    }
  RQ::IntervalVector3D extent;
  ASSERT_EQ(surface.Inquire_ExtentBox(extent), RQ::Error::No_errors);
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j)
    {
      RQ::Vector3D P, Q;
      form->Evaluate(RQ::Vector2D(box.U().Min() + i * box.U().Width() / 8, box.V().Min() + j * box.V().Width() / 8),
                     P);
      RQ::Vector2D uv = surface.Point_Compute_Parameter(P);
      uv = RQ::Vector2D(RQ::PeriodicGeometry::Compute_ClosestPeriodicParameter(RQ::Interval(0, 360), 140, uv.U()),
                        uv.V());
      surface.Evaluate(uv, Q);
      ExpectNear(P, Q, 1e-9, "on the surface");
      EXPECT_TRUE(limits.U().ContainsValue(uv.U(), 1e-9)) << uv.U();
      EXPECT_TRUE(limits.V().ContainsValue(uv.V(), 1e-9)) << uv.V();
      EXPECT_TRUE(extent.ContainsPoint(P, 1e-9));
    }
  for (auto const& setter : setters)
  {
    ASSERT_EQ(setter(), RQ::Error::No_errors);
    RQ::BSplineSurface* reshaped = nullptr;
    ASSERT_EQ(surface.Create_BSpline(nullptr, 0.0, &reshaped, &approximate, &deviation), RQ::Error::No_errors);
    RQTest::Owned<RQ::BSplineSurface> ownedReshaped(reshaped);
    RQ::Vector3D P, Q;
    reshaped->Inquire_Limits(box);
    reshaped->Evaluate(RQ::Vector2D(box.U().Max(), box.V().Max()), P);
    surface.Evaluate(RQ::Vector2D(limits.U().Max(), limits.V().Max()), Q);
    ExpectNear(P, Q, 1e-9, "after a setter");
  }
}

// One isoparameter curve asked of a surface: the held parameter's direction and value, a
// range for the running parameter (or none) and the limits the curve must have.
struct IsoparameterCase
{
  char const* name;
  unsigned char dir;
  double value;
  bool ranged;
  RQ::Interval range, expected;
};

// Each case's curve is made without error, exact (deviation 0), of the kind `isKind`
// accepts for its direction, over the expected limits, and runs on the surface along the
// held parameter.
template<class Kind>
void ExpectIsoparameterCurves(Kind const& surface, std::vector<IsoparameterCase> const& cases,
                              std::function<bool(unsigned char dir, RQ::Curve const* curve)> const& isKind)
{
  for (IsoparameterCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Curve* curve = nullptr;
    double deviation = -1;
    ASSERT_EQ(surface.Internal_Create_CurveFromIsoparameter(c.value, c.dir, c.ranged ? &c.range : nullptr, 0.5,
                                                            &curve, &deviation),
              RQ::Error::No_errors);
    RQTest::Owned<RQ::Curve> owned(curve);
    EXPECT_EQ(deviation, 0.0);
    ASSERT_TRUE(isKind(c.dir, curve));
    RQ::Interval limits = RQ::Interval::Invalid();
    curve->Inquire_Limits(limits);
    EXPECT_NEAR(limits.Min(), c.expected.Min(), 1e-12);
    EXPECT_NEAR(limits.Max(), c.expected.Max(), 1e-12);
    for (int i = 0; i <= 4; ++i)
    {
      double const t = limits.Min() + i * limits.Width() / 4;
      RQ::Vector3D onCurve, onSurface;
      curve->Evaluate(t, onCurve);
      surface.Evaluate(c.dir == RQ::Surface::iV ? RQ::Vector2D(t, c.value) : RQ::Vector2D(c.value, t), onSurface);
      ExpectNear(onCurve, onSurface, 1e-12);
    }
  }
}

// The isoparameter curves of a cone or a cylinder: circles where v is held, lines where u is.
inline bool CircleAlongULineAlongV(unsigned char dir, RQ::Curve const* curve)
{
  return dir == RQ::Surface::iV ? RQ::Circle::Downcast(curve) != nullptr : RQ::Line::Downcast(curve) != nullptr;
}

// Writes `entities` to `path` (XML when `ascii`, else binary) and reads the file back with
// the record reader of `Kind` registered under `token`, into `read`. A failed write or an
// unopenable file fails the test; the reader's own error is returned.
template<class Kind>
RQ::Error Write_AndReadBack(std::string const& path, bool ascii, RQ::EntityList<RQ::Entity> const& entities,
                            char const* token, RQ::EntityList<RQ::Entity>* read)
{
  EXPECT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &entities, ascii), RQ::Error::No_errors);
  RQTest::FileStream stream(path, ascii, false);
  EXPECT_NE(stream.Get(), nullptr);
  if (!stream.Get())
    return RQ::Error::Cannot_read_file;
  RQTest::KindFileReader<Kind> reader(stream.Get(), token);
  return reader.ReadDataStream(read);
}

} // namespace RQTest::ElementarySurfaces

#endif
