// Test surfaces of the surface-layer tests: one class, TestPatch, whose map is chosen
// from a small set of closed forms (Shape) over a given parameter box, with exact first
// partials and second partials by central differences of them. Each shape exists to
// show one behaviour of the surface defaults:
//   Flat       (u, v, 0): regular everywhere.
//   Cone       (u cos v, u sin v, u), v in radians: the edge u = low (0) is one point
//              where Sv vanishes; closed and periodic in v.
//   Sphere     (cos v cos u, cos v sin u, sin v), u longitude, v latitude (radians):
//              both v edges are poles; closed and periodic in u.
//   Cylinder   (R cos u, R sin u, v), u in degrees, radius R = `scale`: periodic in u.
//   Squares    (u^2, v^2, 0): both partials vanish at (0, 0).
//   Sheared    (u + v cos a, v sin a, 0) with a = `scale` degrees: partials a apart.
//   Folded     (4u(1-u), v, 0): the u edges meet along the whole edge.
//   FoldedTube (4u(1-u), R cos v, R sin v), v in degrees, R = `scale`: periodic in v, and
//              points at u and 1 - u coincide.
//   Pinched    (4u(1-u)(2v-1), v, 0): the u edges meet, but the middle line v = 1/2
//              collapses to a point.
//   Ridges     (u + v, 3v^2 - 2v^3, 0): Su parallel to Sv along v = 0 and v = 1.
//   Kinked     (u + v, 4(u - 3/8) v, 0): on the edge v = 0 the partials are parallel only
//              at u = 3/8, and on u = 1 only at v = 5/8, between the edge samples.
// Every parameter point handed to Evaluate_Partials is kept in `partialsAt`.
// Internal_Create_CurveFromIsoparameter makes a TestIsoCurve, a curve along the patch
// whose length is summed over 2000 chords.
#ifndef TEST_RQ_LITE_SURFACES_TESTSURFACES_H
#define TEST_RQ_LITE_SURFACES_TESTSURFACES_H

#include <vector>

#include "rq/base/IntervalVector2D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace RQTest
{

enum class Shape
{
  Flat,
  Cone,
  Sphere,
  Cylinder,
  Squares,
  Sheared,
  Folded,
  FoldedTube,
  Pinched,
  Ridges,
  Kinked
};

class TestPatch : public RQ::Surface
{
  RQ_DECLARE_CLASSID(TestPatch)

public:
  static Owned<TestPatch> Make(Shape shape, RQ::IntervalVector2D const& limits, double scale = 1.0);

  char const* Inquire_Description() const override { return "Test Patch"; }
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
  RQ::Error Evaluate_2ndPartials(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su,
                                 RQ::Vector3D& Sv, RQ::Vector3D& Suu, RQ::Vector3D& Suv,
                                 RQ::Vector3D& Svv) const override;
  RQ::Error Inquire_Limits(RQ::IntervalVector2D& limits) const override;
  RQ::Error Create_BSpline(RQ::IntervalVector2D const*, double, RQ::BSplineSurface**, bool*,
                           double*) const override
  {
    return RQ::Error::Not_implemented;
  }
  RQ::Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir,
                                                  RQ::Interval const* range, double tolerance,
                                                  RQ::Curve** result, double* deviation) const override;
  using RQ::Surface::Extend;
  // Records the limits asked for and grants them.
  RQ::Error Extend(RQ::IntervalVector2D const& limits, bool option, bool* clipped) override;

  mutable std::vector<RQ::Vector2D> partialsAt;
  std::vector<RQ::IntervalVector2D> extendRequests;

protected:
  TestPatch(Shape shape, RQ::IntervalVector2D const& limits, double scale)
    : shape_(shape), limits_(limits), scale_(scale)
  {
  }
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override { return RQ::Error::No_errors; }
  RQ::Entity* Internal_Copy() const override { return new TestPatch(shape_, limits_, scale_); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }

private:
  void Map(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su, RQ::Vector3D& Sv) const;
  Shape shape_;
  RQ::IntervalVector2D limits_;
  double scale_;
};

} // namespace RQTest

#endif
