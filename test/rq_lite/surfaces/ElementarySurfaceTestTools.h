// Small helpers of the elementary surface tests (cone, cylinder, sphere, torus and their
// shared template): points of surfaces and curves, limits, comparisons of points and
// limits, and OpenCASCADE points and vectors taken over. In a namespace of their own, as
// other test headers of the program have helpers of these names.
#ifndef TEST_RQ_LITE_SURFACES_ELEMENTARYSURFACETESTTOOLS_H
#define TEST_RQ_LITE_SURFACES_ELEMENTARYSURFACETESTTOOLS_H

#include <gtest/gtest.h>

#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <string>

#include "rq/base/Error.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"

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

} // namespace RQTest::ElementarySurfaces

#endif
