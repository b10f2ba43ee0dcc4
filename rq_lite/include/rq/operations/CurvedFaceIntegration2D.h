// CurvedFaceIntegration2D: the area, the volume contribution and the mass properties of a
// curved face, by adaptive two-dimensional quadrature (Integration2D) over the region its
// loops enclose in the surface's (u,v) plane.
//
// A tool class at global scope working on RQ types. CurvedFace::Compute_MassProperties,
// CurvedFace::Compute_Area, CurvedSheet::Compute_MassProperties and
// CurvedSheet::Compute_Area reach ProcessFace through CurvedOperationsServices, which the
// operations layer fills.
//
// The request is a MassProperties mask; every request (an area or a volume alone too)
// integrates the mass, the first moments and the second moments: every triangle the
// adaptive quadrature accepts (its six points span a quadratic map of the (u,v) plane, which follows a curved
// boundary piece through its midpoint) is integrated again with a 36-point rule and split
// in four until each of these integrals changes by at most the tolerance asked between a
// triangle and its four parts (the quadrature shapes these triangles for the (u,v)
// measure alone, to the square root of a relative tolerance; an absolute one is first
// turned into the relative one it is of the face's bound, or of its area when that is
// more, from triangles shaped to 1e-2, and kept between 1e-10 and 1e-4): tolerance x S x L^k for a moment of order k in relative
// mode, where S is the triangle's measure bound (its area, times L / 3 in volume mode) and
// L the face's reach from the fixed point the moments are taken about; in absolute mode
// the tolerance is shared among the triangles by S. Area, volume, mass, centroid and
// inertia all come from these integrals, summed about that fixed point (in volume mode
// the reference point, else the origin; in area mode a point of the face, so that a distant
// reference point costs no accuracy) and divided once at the end; the face's record is then
// added to the result (MassProperties::Add, so a result that already holds mass must not
// cancel the face's exactly). The triangles are split at most 8 times; the pieces still
// changing then (along a line where the surface's derivatives jump, such as a B-spline
// knot) add their last changes to an error estimate, and the face answers Not_converging,
// with the values reached, only when that estimate exceeds the tolerance of the whole
// face (tolerance x the sum of S x L^k). The relative tolerance is taken no finer than
// 1e-15. Along the lines where the surface is at most twice continuously differentiable
// (Surface::Inquire_Discontinuities: a B-spline surface's knots of order up to 2, every
// break of its Bezier form) a triangle whose map is affine is cut into parts that lie on
// one side, each integrated alone; a curved triangle across such a line is taken only when
// its four parts also agree with their own parts. In volume mode the area is refined to
// the tolerance of its own measure, not of the volume's bound: a relative tolerance times
// the area, and an absolute one as it is when the area is asked.
// Area mode integrates the face as a sheet (area |Su x Sv|, signed by the face's side);
// volume mode integrates ((P - R).(Su x Sv)) / 3, the fan of tetrahedra from the
// reference point R (the origin when none is given). `reverse` nonzero walks the loops
// against their direction; the area integrand is then negated too, so areas keep their
// sign and volume contributions change theirs. Length, in area mode, is the sum of the
// chords of the accepted triangles along the boundary.
//
// ProcessFace: the result is accumulated, never cleared. Each coedge of each loop (from
// the face's first loop once around the ring; singular loops and loops without coedges
// skipped) gives four boundary pieces of equal parameter ranges (a quadrature triangle over
// a whole coedge that bends both ways can agree with its parts by chance), the coedge's
// ends the loop's vertices in (u,v) (CurvedCoedge::Compute_StartSurfaceParameter), so
// neighbouring pieces meet exactly. Where a coedge's end and the next one's start lie
// apart in (u,v) by more than 1e-6 of the face's box while the straight segment between
// them stays on the surface within their distance plus LargeSamePoint_ of them (a pole's
// line: a curve reaching a vertex on a sphere's pole at a longitude of its own), both
// keep their own ends and that segment is a boundary piece of its own.
// Errors: 3077 (Missing_geometry, "Topology is missing support Geometry") for a face
// without surface or a coedge without surface curve; the errors of the face's (u,v) box,
// of the coedges' ends and of their curve limits are returned as they come. Integration's
// own codes, 5 (Stack_overflow) and 2054 (Not_converging), do not stop the face: every
// remaining coedge is still integrated, the result holds the estimate reached and the
// last such code is returned. Without surface the constructor logs "INTERNAL ERROR:
// CurvedFaceIntegration2D::CurvedFaceIntegration2D:  CurvedFace does not have support
// Surface!\n" as an error (ProcessFace answers 3077 before making one).
//
// Ownership: an integrator refers to the box, the face's surface and the result, which
// must outlive it; ProcessFace makes and releases one per call. One thread per
// integrator; ProcessFace calls may run concurrently on faces that are not being changed.
#ifndef RQ_OPERATIONS_CURVEDFACEINTEGRATION2D_H
#define RQ_OPERATIONS_CURVEDFACEINTEGRATION2D_H

#include <array>
#include <vector>

#include "rq/base/Error.h"
#include "rq/base/Integration2D.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/MassProperties.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"

namespace RQ
{
class CurvedFace;
class Surface;
} // namespace RQ

// The point record: the base record (the integrand; 1 for a mass-property request) and
// the surface point.
struct CurvedFaceIntegration2DPoint
{
  RQ::Integration2DPoint base;
  RQ::Vector3D surfacePoint;
};

class CurvedFaceIntegration2D : public RQ::Integration2D
{
public:
  // See above.
  static RQ::Error ProcessFace(RQ::CurvedFace const* face, double density, int whatToCompute, bool areaMode,
                               RQ::Vector3D const* referencePoint, unsigned char reverse, double tolerance,
                               bool relativeTolerance, RQ::MassProperties* result);

  CurvedFaceIntegration2D(RQ::IntervalVector2D const& box, RQ::CurvedFace const* face, double density,
                          int whatToCompute, bool areaMode, RQ::Vector3D const* referencePoint,
                          unsigned char reverse, RQ::MassProperties* result);
  ~CurvedFaceIntegration2D() override;

  // The surface point at uv and the (u,v) measure as the integrand; always 0 (a face
  // without surface gives zero integrands).
  RQ::Error Evaluate(RQ::Vector2D const& uv, RQ::Integration2DPoint* point) override;
  // Keeps the accepted triangle for the mass-property integration; always 0.
  RQ::Error AdditionalIntegration(RQ::Integration2DPoint* p1, RQ::Integration2DPoint* p2,
                                  RQ::Integration2DPoint* p3, RQ::Integration2DPoint* p4,
                                  RQ::Integration2DPoint* p5, RQ::Integration2DPoint* p6, bool boundary,
                                  double value) override;

  // The mass properties of the kept triangles, refined to the tolerance (see above), added
  // to the result. Not_converging when a triangle reached the split limit first.
  RQ::Error Integrate_MassProperties(double tolerance, bool relativeTolerance);

  static int IntegrateArea(int whatToCompute) { return (whatToCompute & RQ::MassProperties::Area) != 0; }
  static int IntegrateVolume(int whatToCompute) { return (whatToCompute & RQ::MassProperties::Volume) != 0; }

private:
  double density_;
  int whatToCompute_;
  bool areaMode_;
  RQ::Vector3D const* referencePoint_;
  unsigned char reverse_;
  RQ::MassProperties* result_;
  RQ::Surface const* surface_ = nullptr;
  unsigned char sense_ = 0;

  // The triangles accepted by the quadrature (corners, then the midpoints of sides 0-1,
  // 1-2, 2-0) and the boundary length measured so far.
  std::vector<std::array<CurvedFaceIntegration2DPoint const*, 6>> triangles_;
  double boundaryLength_ = 0.0;

  // The fixed point the integrals are summed about and the face's reach from it (1 for
  // none), over the kept triangles.
  RQ::Vector3D Anchor() const;
  double Reach(RQ::Vector3D const& anchor) const;
  // The sum of the kept triangles' measure bounds S (see above), or of their areas when
  // that is more, by the rule on each once.
  double Triangles_Bound() const;

  // The sign of the area integrand: -1 when (reverse = 0) differs from (sense = 0).
  double AreaSign() const { return ((reverse_ == 0) != (sense_ == 0)) ? -1.0 : 1.0; }
};

#endif
