// StandInSurface: a surface of no B-spline class that runs along a B-spline surface it
// holds, lifted by a fixed offset, for the tests of the paths taken by surfaces that are
// not B-spline surfaces. Its B-spline form (Create_BSpline) is a copy of the held surface
// without the offset, reported with a chosen approximation error and the reparameterized
// flag false, so that the form lies `offset` away from the surface along the offset vector
// and the tree wrappers take the cached-form path. Its isoparameter curves are the held
// surface's, moved by the offset, so they lie on the surface.
#ifndef TEST_RQ_LITE_SURFACES_STANDINSURFACE_H
#define TEST_RQ_LITE_SURFACES_STANDINSURFACE_H

#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Surface.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace RQTest
{

class StandInSurface : public RQ::Surface
{
  RQ_DECLARE_CLASSID(StandInSurface)

public:
  // Takes over the B-spline surface.
  static Owned<StandInSurface> Make(RQ::BSplineSurface* along, RQ::Vector3D const& offset, double formError);

  char const* Inquire_Description() const override { return "Stand-in Surface"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override;
  RQ::Error Check_Integrity(int, RQ::Array<RQ::EntityError>*) const override { return RQ::Error::No_errors; }
  RQ::Error Compute_CoordMinimumDistance(RQ::Vector3D const&, RQ::Interval const*, bool*,
                                         RQ::IsectProjPoint*) const override
  {
    return RQ::Error::Not_implemented;
  }
  RQ::Error Evaluate(RQ::Vector2D const& uv, RQ::Vector3D& S) const override;
  RQ::Error Evaluate_Partials(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su,
                              RQ::Vector3D& Sv) const override;
  RQ::Error Evaluate_2ndPartials(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su, RQ::Vector3D& Sv,
                                 RQ::Vector3D& Suu, RQ::Vector3D& Suv, RQ::Vector3D& Svv) const override;
  RQ::Error Inquire_Limits(RQ::IntervalVector2D& limits) const override { return along_->Inquire_Limits(limits); }
  RQ::Error Create_BSpline(RQ::IntervalVector2D const* limits, double tolerance, RQ::BSplineSurface** result,
                           bool* approximate, double* deviation) const override;
  RQ::Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, RQ::Interval const* range,
                                                  double tolerance, RQ::Curve** result,
                                                  double* deviation) const override;

protected:
  StandInSurface(RQ::BSplineSurface* along, RQ::Vector3D const& offset, double formError)
    : along_(along), offset_(offset), formError_(formError)
  {
  }
  ~StandInSurface() override;
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override { return RQ::Error::No_errors; }
  RQ::Entity* Internal_Copy() const override { return nullptr; }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }

private:
  RQ::BSplineSurface* along_;
  RQ::Vector3D offset_;
  double formError_;
};

} // namespace RQTest

#endif
