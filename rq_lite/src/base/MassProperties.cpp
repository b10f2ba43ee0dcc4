// The mass properties of tetrahedra, triangles and segments, their union, shift and
// rotation, and the principal frame.
#include "rq/base/MassProperties.h"

#include <cmath>

#include "GeometryTools.h"
#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/LinearSystem.h"

namespace RQ
{

using GeometryTools::Sub;

namespace
{

// Sets the six inertia fields from the moment sums Sx, Sy, Sz (each the integral of the
// coordinate squared, over the factor f) and the products pxy, pyz, pzx (over g).
void SetInertia(MassProperties& out, Vector3D const& S, double f, double pxy, double pyz, double pzx, double g)
{
  out.Ixx = (S.Y() + S.Z()) * f;
  out.Iyy = (S.Z() + S.X()) * f;
  out.Izz = (S.X() + S.Y()) * f;
  // Products are stored with a positive sign; Rotate and Compute_PrincipalFrame negate them when
  // they build the tensor.
  out.Ixy = pxy * g;
  out.Iyz = pyz * g;
  out.Izx = pzx * g;
}

} // namespace

void MassProperties::Compute_From_Tetrahedron(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                              Vector3D const& p3, double density, int what, MassProperties& out)
{
  out = MassProperties();
  Vector3D const e[3] = {Sub(p1, p0), Sub(p2, p0), Sub(p3, p0)};
  // The volume is signed by vertex order: exchanging two vertices negates it, and with it the mass
  // and inertias.
  out.volume = e[0].CrossProduct(e[1]).DotProduct(e[2]) / 6.0;
  if (!(what & Mass))
    return;
  out.mass = out.volume * density;
  for (int k = 0; k < 3; k++)
    out.centroid[k] = (p0[k] + p1[k] + p2[k] + p3[k]) / 4.0;
  Vector3D S(0.0);
  double products[3] = {0.0, 0.0, 0.0}; // xy, yz, zx
  for (int k = 0; k < 3; k++)
  {
    int const a = k, b = (k + 1) % 3; // axis pairs (x, y), (y, z), (z, x)
    for (int i = 0; i < 3; i++)
    {
      S[k] += e[i][k] * e[i][k];
      for (int j = i + 1; j < 3; j++)
        S[k] += e[i][k] * e[j][k];
      for (int j = 0; j < 3; j++)
        products[k] += (i == j ? 2.0 : 1.0) * e[i][a] * e[j][b];
    }
  }
  // These integrals are about p0. For the unit corner tetrahedron S.X() and products[0] are both
  // 1, which gives mass / 10 for the x squared integral and mass / 20 for xy.
  SetInertia(out, S, out.mass / 10.0, products[0], products[1], products[2], out.mass / 20.0);
  // Translate reads the mass field, so mass must be set before this shift to the centroid.
  out.Translate(p0, out.centroid, false);
}

void MassProperties::Compute_From_Triangle(Vector3D const& p0, Vector3D const& p1, Vector3D const& p2,
                                           Vector3D const* referenceNormal, double density, int what,
                                           MassProperties& out)
{
  out = MassProperties();
  Vector3D const e1 = Sub(p1, p0), e2 = Sub(p2, p0);
  Vector3D const c = e1.CrossProduct(e2);
  // With a reference normal the area is signed and scales with the length of that normal; without
  // one it is never negative. The triangle (0, 0, 0), (1, 0, 0), (0, 1, 0) gives -0.5 for the
  // normal (0, 0, -1).
  out.area = referenceNormal ? 0.5 * c.DotProduct(*referenceNormal) : 0.5 * c.Magnitude();
  if (!(what & Mass))
    return;
  out.mass = out.area * density;
  for (int k = 0; k < 3; k++)
    out.centroid[k] = (p0[k] + p1[k] + p2[k]) / 3.0;
  Vector3D S;
  double products[3];
  for (int k = 0; k < 3; k++)
  {
    int const a = k, b = (k + 1) % 3;
    S[k] = e1[k] * e1[k] + e2[k] * e2[k] + e1[k] * e2[k];
    products[k] = 2.0 * (e1[a] * e1[b] + e2[a] * e2[b]) + e1[a] * e2[b] + e1[b] * e2[a];
  }
  SetInertia(out, S, out.mass / 6.0, products[0], products[1], products[2], out.mass / 12.0);
  out.Translate(p0, out.centroid, false);
}

void MassProperties::Compute_From_Vector(Vector3D const& start, Vector3D const& end, double density, int what,
                                         MassProperties& out)
{
  out = MassProperties();
  Vector3D const d = Sub(end, start);
  out.length = d.Magnitude();
  if (!(what & Mass))
    return;
  out.mass = out.length * density;
  out.centroid = Vector3D::Combine(start, 0.5, end, 0.5);
  // The integrals over the rod t d, t in [0, 1], about the start: factor 1/3.
  Vector3D const S(d.X() * d.X(), d.Y() * d.Y(), d.Z() * d.Z());
  SetInertia(out, S, out.mass / 3.0, d.X() * d.Y(), d.Y() * d.Z(), d.Z() * d.X(), out.mass / 3.0);
  out.Translate(start, out.centroid, false);
}

// Parallel-axis shift: add moves the inertias away from the centroid, otherwise back to it, so one
// of the two points must be the centroid. With mass 2 and a shift of (3, 0, 0), Iyy and Izz change
// by 18 and Ixx stays. The centroid field is not touched.
void MassProperties::Translate(Vector3D const& from, Vector3D const& to, bool add)
{
  Vector3D const d = Sub(to, from);
  double const m = add ? mass : -mass;
  Ixx += m * (d.Y() * d.Y() + d.Z() * d.Z());
  Iyy += m * (d.Z() * d.Z() + d.X() * d.X());
  Izz += m * (d.X() * d.X() + d.Y() * d.Y());
  Ixy += m * d.X() * d.Y();
  Iyz += m * d.Y() * d.Z();
  Izx += m * d.Z() * d.X();
}

void MassProperties::Add(MassProperties const* other, int what)
{
  if (what & Volume)
    volume += other->volume;
  if (what & Area)
    area += other->area;
  if (what & Length)
    length += other->length;
  if (!(what & Mass))
    return;
  // Both inertia sets must refer to one point before they are summed, so this one is moved to the
  // other centroid while mass still holds its own value. Mass 1 at x = 0 and mass 3 at x = 4 add
  // 16 to Iyy here; the final shift from 4 to the common centroid 3 removes 4 * 1 and leaves 12.
  Translate(centroid, other->centroid, true);
  Ixx += other->Ixx;
  Iyy += other->Iyy;
  Izz += other->Izz;
  Ixy += other->Ixy;
  Iyz += other->Iyz;
  Izx += other->Izx;
  double const total = mass + other->mass;
  Vector3D newCentroid(0.0);
  // Masses that cancel have no centroid, so the origin is used; the last shift then has zero mass
  // and changes nothing.
  if (total != 0.0)
  {
    double const r = mass / total;
    newCentroid = Vector3D::Combine(centroid, r, other->centroid, 1.0 - r);
  }
  mass = total;
  centroid = newCentroid;
  Translate(other->centroid, centroid, false);
}

void MassProperties::Rotate(TransformMatrix const& m)
{
  TransformMatrix R = TransformMatrix::Identity();
  TransformMatrix A = TransformMatrix::Identity();
  double const tensor[3][3] = {{Ixx, -Ixy, -Izx}, {-Ixy, Iyy, -Iyz}, {-Izx, -Iyz, Izz}};
  for (int c = 0; c < 3; c++)
    for (int r = 0; r < 3; r++)
    {
      // Only the 3x3 part of m is copied, so its translation plays no role. The centroid is left
      // as it is.
      R[4 * c + r] = m[4 * c + r];
      A[4 * c + r] = tensor[r][c];
    }
  bool singular = false;
  TransformMatrix T = R.Inverse(&singular);
  T.Concatenate(A);
  T.Concatenate(R);
  auto at = [&T](int r, int c) { return T[4 * c + r]; };
  Ixx = at(0, 0);
  Iyy = at(1, 1);
  Izz = at(2, 2);
  // Averaging the mirrored entries evens out rounding differences, and the minus sign returns to
  // the stored convention.
  Ixy = -(at(0, 1) + at(1, 0)) / 2.0;
  Iyz = -(at(1, 2) + at(2, 1)) / 2.0;
  Izx = -(at(2, 0) + at(0, 2)) / 2.0;
}

bool MassProperties::Compute_PrincipalFrame(Frame* frame, MassProperties& principal, Vector3D& semiAxes) const
{
  // By columns; symmetric.
  double a[9] = {Ixx, -Ixy, -Izx, -Ixy, Iyy, -Iyz, -Izx, -Iyz, Izz};
  double values[3], vectors[9];
  int rotations = 0;
  if (!LinearSystem::Symmetric_Compute_EigenVectors(a, 3, values, vectors, &rotations))
    return false;
  // After sorting, column 0 belongs to the largest moment and column 2, at entries 6 to 8, to the
  // smallest.
  LinearSystem::Sort_EigenVectors(values, vectors, 3);
  Vector3D const largest(vectors[0], vectors[1], vectors[2]);
  Vector3D const smallest(vectors[6], vectors[7], vectors[8]);
  *frame = Frame(centroid, largest, smallest, nullptr);

  principal = MassProperties();
  principal.volume = volume;
  principal.area = area;
  principal.length = length;
  principal.mass = mass;
  principal.centroid = centroid;
  // The order is reversed here: Ixx receives the smallest moment and Izz the largest.
  principal.Ixx = values[2];
  principal.Iyy = values[1];
  principal.Izz = values[0];

  double const S = values[0] + values[1] + values[2];
  double const moments[3] = {principal.Ixx, principal.Iyy, principal.Izz};
  for (int k = 0; k < 3; k++)
  {
    // Semi-axes of the solid ellipsoid with these moments, from Ixx = mass * (b * b + c * c) / 5
    // and its counterparts. Mass 5 with moments 5, 10, 13 gives S = 28 and squares 9, 4, 1, so the
    // axes are 3, 2, 1.
    double const square = 5.0 * (S - 2.0 * moments[k]) / (2.0 * mass);
    // The third axis is the shortest; for a flat body its square is zero up to rounding, so a
    // negative value there is clamped instead of rejected. On failure frame and principal have
    // already been written.
    if (square < 0.0 && k < 2)
    {
      ErrorLoggerBase::LogError(CharString("MassProperties::Compute_PrincipalFrame:  Invalid inertias\n"));
      return false;
    }
    semiAxes[k] = square < 0.0 ? 0.0 : std::sqrt(square);
  }
  return true;
}

} // namespace RQ
