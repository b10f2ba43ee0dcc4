// Shared pieces of the isoparameter-curve tests: a support surface kept alive by the test
// (a curve binds its surface, so a curve deleted last would take an unbound surface with
// it), curve making, a counter of the change events a curve broadcasts, the call of a
// protected operation through a member pointer, and the exact check of a curve's limits.
#ifndef TEST_RQ_LITE_SURFACES_ISOPARAMETERCURVETESTTOOLS_H
#define TEST_RQ_LITE_SURFACES_ISOPARAMETERCURVETESTTOOLS_H

#include <gtest/gtest.h>

#include "IsoparameterTestSurface.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/ObjectTestEntities.h"

namespace RQTest
{

// The saddle surface over the box, bound by the holder until it goes.
struct HeldSurface
{
  explicit HeldSurface(RQ::IntervalVector2D const& box) : surface(IsoparameterTestSurface::Make(box))
  {
    keep = surface;
  }
  IsoparameterTestSurface* operator->() const { return surface; }

  IsoparameterTestSurface* surface;
  RQ::BindingEntityReference<RQ::Surface> keep;
};

inline Owned<RQ::IsoparameterCurve> MakeIsoCurve(RQ::Surface const* surface, unsigned char direction,
                                                 double isoparameter, RQ::Interval const* limits)
{
  RQ::IsoparameterCurve* curve = nullptr;
  EXPECT_EQ(RQ::IsoparameterCurve::Create(surface, direction, isoparameter, limits, &curve), RQ::Error::No_errors);
  return Owned<RQ::IsoparameterCurve>(curve);
}

inline Owned<RQ::IsoparameterCurve> MakeIsoCurve(RQ::Surface const* surface, unsigned char direction,
                                                 double isoparameter, RQ::Interval const& limits)
{
  return MakeIsoCurve(surface, direction, isoparameter, &limits);
}

// Counts the change events broadcast for the entity (the probe leaves with the entity).
struct ChangeCounter
{
  explicit ChangeCounter(RQ::Entity* entity)
  {
    ProbeAttribute::Create(entity)->onChange = [this](RQ::ChangeEvent const*) { ++changes; };
  }
  int changes = 0;
};

// The protected operations of the curve, called as the transformer calls them.
struct IsoparameterCurveAccess : RQ::IsoparameterCurve
{
  using RQ::IsoparameterCurve::Internal_PSpaceTransform;
};

inline RQ::Error PSpaceTransform(RQ::IsoparameterCurve* curve, RQ::Surface const* surface,
                                 RQ::TransformMatrix const& matrix)
{
  auto const call = &IsoparameterCurveAccess::Internal_PSpaceTransform;
  return (curve->*call)(nullptr, surface, matrix);
}

inline RQ::Interval LimitsOf(RQ::Curve const& curve)
{
  RQ::Interval limits = RQ::Interval::Invalid();
  EXPECT_EQ(curve.Inquire_Limits(limits), RQ::Error::No_errors);
  return limits;
}

// The curve's limits are [lo, hi], exactly.
inline void ExpectLimits(RQ::Curve const& curve, double lo, double hi)
{
  RQ::Interval const limits = LimitsOf(curve);
  EXPECT_EQ(limits.Min(), lo);
  EXPECT_EQ(limits.Max(), hi);
}

inline std::string Text(RQ::Interval const& interval)
{
  return interval.ToCharString().ConstData();
}

} // namespace RQTest

#endif
