// MassProperties: the record in which the library accumulates the size, mass, centroid
// and inertia of a body, a sheet or a wire, with the exact contributions of the simple
// pieces geometry is cut into (a tetrahedron, a triangle, a straight segment), the union
// of two records by the parallel-axis theorem, the shift of the inertia's reference point,
// the rotation of the tensor into other axes, and the principal frame with the semi-axes
// of the equivalent uniform ellipsoid.
//
// Layout (fixed, 13 doubles): volume, area, length, mass, centroid (3), Ixx, Iyy, Izz (the
// moments about axes through the centroid parallel to x, y, z), Ixy, Iyz, Izx (the
// products, the integrals of x y, y z, z x dm, stored positive; the tensor is
// [[Ixx, -Ixy, -Izx], [-Ixy, Iyy, -Iyz], [-Izx, -Iyz, Izz]]). Volumes and areas taken
// against a reference normal are signed, and so are the masses derived from them.
//
// The "what" mask selects quantities: Volume (1), Area (2), Length (4), Mass (0x10); with
// Mass set, the mass, centroid and inertia are all computed (Centroid 0x20 and Inertia
// 0x40 select nothing on their own). The measure of each piece is computed always.
//
// Errors: only Compute_PrincipalFrame fails, logging through ErrorLoggerBase as it says.
// A value; safe in any number of threads on distinct records.
#ifndef RQ_BASE_MASSPROPERTIES_H
#define RQ_BASE_MASSPROPERTIES_H

#include "rq/base/Frame.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

struct MassProperties
{
  enum What
  {
    Volume = 0x1,
    Area = 0x2,
    Length = 0x4,
    Mass = 0x10,
    Centroid = 0x30,
    Inertia = 0x70
  };

  double volume = 0.0;
  double area = 0.0;
  double length = 0.0;
  double mass = 0.0;
  Vector3D centroid{0.0, 0.0, 0.0};
  double Ixx = 0.0, Iyy = 0.0, Izz = 0.0;
  double Ixy = 0.0, Iyz = 0.0, Izx = 0.0;

  // The signed volume ((p1 - p0) x (p2 - p0)).(p3 - p0) / 6 and, with Mass, the mass
  // volume x density, the centroid and the exact inertia about it. All fields of out are
  // set (0 where not computed).
  static void Compute_From_Tetrahedron(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                       Vector3D const& p3, double density, int what, MassProperties& out);
  // The area (signed along the reference normal when one is given) and, with Mass, the
  // mass, centroid and exact inertia of the triangle as a thin sheet.
  static void Compute_From_Triangle(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                    Vector3D const* referenceNormal, double density, int what, MassProperties& out);
  // The length and, with Mass, the mass, midpoint and inertia of the segment as a thin
  // uniform rod (m L^2 / 12 across it about the midpoint).
  static void Compute_From_Vector(Vector3D const& start, Vector3D const& end, double density, int what,
                                  MassProperties& out);

  // This record becomes the union with the other, by the mask: the measures add; with
  // Mass the masses add, the centroid is the mass-weighted mean (the origin when the total
  // mass is exactly 0) and the inertia is that of the union about the new centroid. A
  // running sum whose mass may pass through 0 loses its centroid here: sum such parts
  // with MassPropertiesSum.
  void Add(MassProperties const* other, int what);
  // Adds (add true) or subtracts mass x the parallel-axis terms of d = to - from to the
  // inertia: adding moves its reference point from the centroid to another point,
  // subtracting moves it back. Nothing else changes.
  void Translate(Vector3D const& from, Vector3D const& to, bool add);
  // Re-expresses the inertia tensor A in the axes of the matrix's 3x3 part R as
  // R^-1 A R (products from the mean of the mirrored entries). Centroid, mass and the
  // measures are unchanged.
  void Rotate(TransformMatrix const& m);
  // The principal frame (origin the centroid, X along the axis of the smallest moment, Z
  // of the largest), the record in that frame (the moments ascending as Ixx, Iyy, Izz,
  // zero products) and the semi-axes of the uniform solid ellipsoid with the same mass and
  // moments. False when the eigen-solver fails, or when the moments admit no such
  // ellipsoid across X or Y: "MassProperties::Compute_PrincipalFrame:  Invalid inertias\n"
  // is then logged as an error (frame and record are written). A negative value for the
  // third semi-axis gives 0 (a flat body).
  bool Compute_PrincipalFrame(Frame* frame, MassProperties& principal, Vector3D& semiAxes) const;
};

} // namespace RQ

#endif
