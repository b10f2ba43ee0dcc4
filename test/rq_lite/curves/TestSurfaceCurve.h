// TestSurfaceCurve: a surface curve for the tests of the surface-curve defaults. Its
// cached 3-D curve is a Line that the test gives (owned by the curve), with a cache
// tolerance and a cache error the test sets. The curve itself is the cached line lifted by
// a fixed offset (so that a point re-evaluated on it differs from the cached point), over
// limits of its own. It lies on at most one surface (a strongly binding parent reference,
// so the surface lists it among its surface curves and relays its changes), may reference
// one more entity as a support that is no surface (a token standing for its 2-D B-spline),
// answers a parameter-space image running linearly from uvStart to uvEnd over its limits,
// says it is periodic when told, and records every parameter-space transform it is asked
// for.
#ifndef TEST_RQ_LITE_CURVES_TESTSURFACECURVE_H
#define TEST_RQ_LITE_CURVES_TESTSURFACECURVE_H

#include <vector>

#include "rq/base/TransformMatrix.h"
#include "rq/curves/Line.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/ParentReference.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace RQTest
{

struct SurfaceCurveShape
{
  RQ::Interval limits = RQ::Interval(0.0, 10.0);
  RQ::Vector3D lift = RQ::Vector3D(0.0, 0.0, 0.0);
  double tau = 0.0;
  RQ::Error cacheError;
  bool periodic = false;
  RQ::Vector2D uvStart = RQ::Vector2D(0.0, 0.0);
  RQ::Vector2D uvEnd = RQ::Vector2D(1.0, 0.0);
  // When set, Evaluate_SurfaceParameter fails with it.
  RQ::Error uvError;
  // When set, Inquire_PSpaceBSplineCurve answers the support as the B-spline.
  bool supportIsPSpace = true;
  RQ::Error pspaceTransformResult;
};

// One call of Internal_PSpaceTransform.
struct PSpaceTransformCall
{
  RQ::Surface const* surface;
  RQ::TransformMatrix matrix;
};

class TestSurfaceCurve : public RQ::SurfaceCurve
{
  RQ_DECLARE_CLASSID(TestSurfaceCurve)

public:
  // A curve on the surface (may be null) with the cached line (taken over) and the support
  // entity (may be null).
  static Owned<TestSurfaceCurve> Make(RQ::Surface* surface, Owned<RQ::Line> cached,
                                      RQ::Entity* support, SurfaceCurveShape const& shape);

  // The B-spline token of a support entity, and back.
  static RQ::BSplineCurve const* Token(RQ::Entity const* support)
  {
    return reinterpret_cast<RQ::BSplineCurve const*>(support);
  }
  static RQ::Entity const* Of(RQ::BSplineCurve const* token)
  {
    return reinterpret_cast<RQ::Entity const*>(token);
  }

  char const* Inquire_Description() const override { return "Test Surface Curve"; }
  RQ::Error Check_Integrity(int, RQ::Array<RQ::EntityError>*) const override { return RQ::Error::No_errors; }
  RQ::Error Evaluate(double t, RQ::Vector3D& point) const override;
  RQ::Error Evaluate_Derivative(double t, RQ::Vector3D& point, RQ::Vector3D& first) const override;
  RQ::Error Evaluate_2ndDerivative(double t, RQ::Vector3D& point, RQ::Vector3D& first,
                                   RQ::Vector3D& second) const override;
  RQ::Error Inquire_Limits(RQ::Interval& limits) const override;
  bool Inquire_Periodic(RQ::Interval* period) const override;

  bool Inquire_OnSurface(RQ::Surface const* surface) const override;
  void Inquire_Surfaces(RQ::EntityList<RQ::Surface>* surfaces) const override;
  RQ::Error Evaluate_Normal(RQ::Surface const* surface, double t, RQ::Vector3D& point,
                            RQ::Vector3D& derivative, RQ::Vector3D& normal) const override;
  RQ::Error Evaluate_SurfaceParameter(RQ::Surface const* surface, double t,
                                      RQ::Vector2D& uv) const override;
  RQ::Error Evaluate_SurfaceParameterDerivative(RQ::Surface const* surface, double t, RQ::Vector2D& uv,
                                                RQ::Vector2D& duv) const override;
  RQ::Error Inquire_PSpaceExtentBox(RQ::Surface const* surface, RQ::IntervalVector2D& box) const override;
  RQ::Error Create_PSpaceCurve(RQ::Surface const*, RQ::Interval const*, double, RQ::PSpaceCurve** result,
                               bool* flag, double* accuracy) const override;
  double Inquire_Tolerance() const override { return shape_.tau; }
  RQ::Error Inquire_ActualTolerance(double* tolerance) const override;
  RQ::Error Apply_PeriodicPSpaceShift(RQ::Surface const* surface, RQ::Vector2D const& shift) override;
  RQ::Error Assign_Tolerance(double tolerance) override;
  RQ::BSplineCurve const* Inquire_PSpaceBSplineCurve(RQ::Surface const* surface) const override;
  RQ::Error Inquire_CachedCurve(RQ::Curve const** curve, double* tolerance) const override;

  std::vector<PSpaceTransformCall> pspaceTransforms;

protected:
  TestSurfaceCurve(Owned<RQ::Line> cached, SurfaceCurveShape const& shape);
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override { return RQ::Error::No_errors; }
  RQ::Entity* Internal_Copy() const override;
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }
  RQ::Error Internal_PSpaceTransform(RQ::EntityTransformer*, RQ::Surface const* surface,
                                     RQ::TransformMatrix const& matrix) override;

private:
  Owned<RQ::Line> cached_;
  SurfaceCurveShape shape_;
  RQ::ParentReference<RQ::Surface> surface_;
  RQ::ParentReference<RQ::Entity> support_;
};

} // namespace RQTest

#endif
