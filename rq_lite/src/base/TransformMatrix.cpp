// Homogeneous transform matrices: factories, products, inverse, point and normal maps,
// re-orthonormalisation, predicates and text.
#include "rq/base/TransformMatrix.h"

#include <cfloat>
#include <cmath>

#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/LinearSystem.h"

namespace RQ
{

// The derived data of a matrix: its normal matrix, built on first use.
class TransformMatrixPrivate
{
public:
  // The transposed inverse of the upper 3x3 block. Only Transform_Vector3D is called on it, so it
  // never builds a cache of its own.
  TransformMatrix normal;
};

namespace
{

constexpr double RadiansPerDegree = 0.017453292519943295;

TransformMatrix Zero()
{
  // Entries are stored by columns throughout: row r, column c is at 4 * c + r, and the translation
  // is at 12 to 14.
  TransformMatrix m;
  for (int i = 0; i < 16; i++)
    m[i] = 0.0;
  return m;
}

void SetColumn(TransformMatrix& m, int c, Vector3D const& v)
{
  // The fourth entry of the column, 4 * c + 3, is left alone, so callers must set up the bottom
  // row themselves.
  m[4 * c] = v.X();
  m[4 * c + 1] = v.Y();
  m[4 * c + 2] = v.Z();
}

Vector3D Column(TransformMatrix const& m, int c)
{
  return Vector3D(m[4 * c], m[4 * c + 1], m[4 * c + 2]);
}

// The matrix whose rows 0 to 2 are the given vectors, without translation.
TransformMatrix FromRows(Vector3D const& r0, Vector3D const& r1, Vector3D const& r2)
{
  TransformMatrix m = TransformMatrix::Identity();
  Vector3D const rows[3] = {r0, r1, r2};
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      m[4 * c + r] = rows[r][c];
  return m;
}

Vector3D Negated(Vector3D v)
{
  v *= -1.0;
  return v;
}

} // namespace

TransformMatrix::TransformMatrix() = default;

// Only the entries are copied. The copy starts without a cache and builds its own when it first
// maps a normal.
TransformMatrix::TransformMatrix(TransformMatrix const& other)
{
  for (int i = 0; i < 16; i++)
    m_[i] = other.m_[i];
}

TransformMatrix& TransformMatrix::operator=(TransformMatrix const& other)
{
  if (this != &other)
  {
    // The cached normal matrix belongs to the old entries and has to go before they are replaced.
    // Self-assignment changes nothing and keeps it.
    Flush();
    for (int i = 0; i < 16; i++)
      m_[i] = other.m_[i];
  }
  return *this;
}

// Defaulted here, where TransformMatrixPrivate is a complete type, as an owning pointer needs that
// to delete it.
TransformMatrix::~TransformMatrix() = default;

TransformMatrix::TransformMatrix(GeneralFrame const& gf)
{
  *this = FromGeneralFrame(gf);
}

void TransformMatrix::Cache() const
{
  if (cache_)
    return;
  // Normals depend on neither translation nor perspective, so both are cleared in a copy before
  // the inversion. The copy constructor takes no cache along, so this does not recurse.
  TransformMatrix block(*this);
  block.m_[3] = block.m_[7] = block.m_[11] = 0.0;
  block.m_[12] = block.m_[13] = block.m_[14] = 0.0;
  block.m_[15] = 1.0;
  auto made = std::make_unique<TransformMatrixPrivate>();
  // The transposed inverse keeps normals perpendicular to their surface under uneven scaling: a
  // scale of 2 along x becomes 0.5. A singular block inverts to the identity, which leaves normals
  // as they are.
  made->normal = block.Inverse(nullptr).Transpose();
  cache_ = std::move(made);
}

// Any method that changes the entries of an existing matrix has to call this, or
// Transform_Normal3D goes on using the old normal matrix.
void TransformMatrix::Flush() const
{
  cache_.reset();
}

double& TransformMatrix::operator[](int i)
{
  // The entry may be written through the reference, so the cache is dropped even for a mere read.
  // Do not hold the reference across a Transform_Normal3D: a later write through it would not drop
  // the cache built in between.
  Flush();
  return m_[i];
}

// ---- factories

TransformMatrix TransformMatrix::Identity()
{
  TransformMatrix m = Zero();
  m.m_[0] = m.m_[5] = m.m_[10] = m.m_[15] = 1.0;
  return m;
}

TransformMatrix TransformMatrix::Translation(Vector3D const& t)
{
  TransformMatrix m = Identity();
  SetColumn(m, 3, t);
  return m;
}

// The angle is in degrees, and the axis must have unit length for R to be a rotation.
TransformMatrix TransformMatrix::Rotation(double angle, Vector3D const& axis, Vector3D const& point)
{
  double const radians = angle * RadiansPerDegree;
  double const c = std::cos(radians), s = std::sin(radians), k = 1.0 - c;
  double const x = axis.X(), y = axis.Y(), z = axis.Z();
  // R = c I + (1 - c) a a^T + s [a]x, written by rows.
  double const R[3][3] = {{c + k * x * x, k * x * y - s * z, k * x * z + s * y},
                          {k * y * x + s * z, c + k * y * y, k * y * z - s * x},
                          {k * z * x - s * y, k * z * y + s * x, c + k * z * z}};
  TransformMatrix m = Identity();
  for (int r = 0; r < 3; r++)
  {
    double rp = 0.0;
    for (int col = 0; col < 3; col++)
    {
      m.m_[4 * col + r] = R[r][col];
      rp += R[r][col] * point[col];
    }
    // Adding point - R * point keeps the given point fixed. For 90 degrees about z through
    // (1,0,0), R moves the point to (0,1,0), and the translation (1,-1,0) brings it back.
    m.m_[12 + r] = point[r] - rp;
  }
  return m;
}

TransformMatrix TransformMatrix::Scale(double s, Vector3D const& centre)
{
  TransformMatrix m = Identity();
  m.m_[0] = m.m_[5] = m.m_[10] = s;
  // This translation holds the centre in place: with s = 2 and centre x = 1, x becomes 2x - 1, and
  // 1 stays 1.
  for (int r = 0; r < 3; r++)
    m.m_[12 + r] = (1.0 - s) * centre[r];
  return m;
}

// Builds I - (1 - s) d d^T, which scales by s along the direction and leaves everything across it
// unchanged. The direction must have unit length. A factor of 0 flattens space onto the plane
// through the point.
TransformMatrix TransformMatrix::NonUniformScale(double s, Vector3D const& direction, Vector3D const& point)
{
  TransformMatrix m = Identity();
  double const k = 1.0 - s;
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      m.m_[4 * c + r] = (r == c ? 1.0 : 0.0) - k * direction[r] * direction[c];
  // Moves the fixed plane through the point. With s = 3 along x and point x = 1, k is -2 and x
  // becomes 3x - 2, so 1 stays and 2 goes to 4.
  double const along = k * direction.DotProduct(point);
  for (int r = 0; r < 3; r++)
    m.m_[12 + r] = along * direction[r];
  return m;
}

TransformMatrix TransformMatrix::Reflection(Vector3D const& normal, Vector3D const& point)
{
  // A factor of -1 along the normal is the mirror I - 2 n n^T, so the normal must have unit length
  // here too.
  return NonUniformScale(-1.0, normal, point);
}

TransformMatrix TransformMatrix::FromFrame(Frame const& frame)
{
  return FromGeneralFrame(GeneralFrame(frame));
}

TransformMatrix TransformMatrix::FromGeneralFrame(GeneralFrame const& gf)
{
  TransformMatrix m = Identity();
  SetColumn(m, 0, gf.First());
  SetColumn(m, 1, gf.Second());
  SetColumn(m, 2, gf.Third());
  SetColumn(m, 3, gf.Origin());
  return m;
}

// The inverse of FromFrame. The axes are orthonormal, so writing them as rows replaces a real
// inversion. The translation stands on the right because it must act first, taking the frame's
// origin to zero.
TransformMatrix TransformMatrix::ToFrame(Frame const& frame)
{
  TransformMatrix m = FromRows(frame.XAxis(), frame.YAxis(), frame.ZAxis());
  return m.Concatenate(Translation(Negated(frame.Origin())));
}

TransformMatrix TransformMatrix::ToGeneralFrame(GeneralFrame const& gf, bool* singular)
{
  double const det = gf.Determinant();
  // The limit is absolute, so very small axes count as singular too. The identity is returned
  // then, and only the flag tells this apart from a true result.
  if (std::fabs(det) < 1e-20)
  {
    if (singular)
      *singular = true;
    return Identity();
  }
  // The cross products of the axes over the determinant are the rows of the inverse. With First =
  // (2,0,0) and the others unit axes, det is 2 and r0 is (0.5,0,0), so x = 2 gets the coordinate
  // 1.
  Vector3D r0 = gf.Second().CrossProduct(gf.Third());
  Vector3D r1 = gf.Third().CrossProduct(gf.First());
  Vector3D r2 = gf.First().CrossProduct(gf.Second());
  r0 /= det;
  r1 /= det;
  r2 /= det;
  if (singular)
    *singular = false;
  TransformMatrix m = FromRows(r0, r1, r2);
  return m.Concatenate(Translation(Negated(gf.Origin())));
}

TransformMatrix TransformMatrix::BetweenFrames(Frame const& f1, Frame const& f2)
{
  // Read from right to left: a point is first expressed in f1, then the same coordinates are
  // placed in f2, which carries f1 onto f2.
  TransformMatrix m = FromFrame(f2);
  return m.Concatenate(ToFrame(f1));
}

TransformMatrix TransformMatrix::BetweenGeneralFrames(GeneralFrame const& g1, GeneralFrame const& g2,
                                                      bool* singular)
{
  bool degenerate = false;
  TransformMatrix const toLocal = ToGeneralFrame(g1, &degenerate);
  if (singular)
    *singular = degenerate;
  // Without this exit the identity from ToGeneralFrame would be combined with g2 and give a map
  // that looks valid.
  if (degenerate)
    return Identity();
  TransformMatrix m = FromGeneralFrame(g2);
  return m.Concatenate(toLocal);
}

TransformMatrix TransformMatrix::BetweenIntervalVector2Ds(IntervalVector2D const& from, IntervalVector2D const& to,
                                                          bool* degenerate)
{
  double const wu = from.U().Width(), wv = from.V().Width();
  // The test is on the area, so one zero width is enough to be degenerate, and both divisions
  // below are covered.
  if (wu * wv < 1e-20)
  {
    if (degenerate)
      *degenerate = true;
    return Identity();
  }
  if (degenerate)
    *degenerate = false;
  TransformMatrix m = Zero();
  m.m_[0] = to.U().Width() / wu;
  m.m_[5] = to.V().Width() / wv;
  // The offset sends the lower bound to the lower bound. From [0,2] to [10,14] the factor is 2 and
  // the offset 10, so 1 goes to 12. The z coordinate passes unchanged.
  m.m_[12] = to.U().Min() - m.m_[0] * from.U().Min();
  m.m_[13] = to.V().Min() - m.m_[5] * from.V().Min();
  m.m_[10] = m.m_[15] = 1.0;
  return m;
}

TransformMatrix TransformMatrix::VectorProjectionOntoPlane(Vector3D const& d, Vector3D const& n, double offset,
                                                           bool* degenerate)
{
  double const nd = n.DotProduct(d);
  // A direction parallel to the plane never reaches it. The limit follows Tolerance::SetModelSize,
  // so the same input may be accepted for one model size and refused for another.
  if (std::fabs(nd) < Tolerance::DivideByZero_)
  {
    if (degenerate)
      *degenerate = true;
    return Identity();
  }
  if (degenerate)
    *degenerate = false;
  // Yields p - d (n.p - offset) / n.d, the point moved along d until it lies on the plane n.p =
  // offset. The length of d cancels out. With d = n = (0,0,1) and offset 5, (1,2,9) goes to
  // (1,2,5).
  TransformMatrix m = Identity();
  for (int r = 0; r < 3; r++)
  {
    for (int c = 0; c < 3; c++)
      m.m_[4 * c + r] = (r == c ? 1.0 : 0.0) - d[r] * n[c] / nd;
    m.m_[12 + r] = offset * d[r] / nd;
  }
  return m;
}

// Projects from the centre e onto the plane n.p = offset. The bottom row yields w = n.p - n.e, so
// the result is only right after the division by w. With e = (0,0,10), n = (0,0,1) and offset 0,
// the point (1,0,5) gives (-10,0,0) with w = -5, which is (2,0,0).
TransformMatrix TransformMatrix::PrismaticProjectionOntoPlane(Vector3D const& e, Vector3D const& n, double offset)
{
  double const c = n.DotProduct(e);
  TransformMatrix m = Zero();
  for (int col = 0; col < 3; col++)
  {
    for (int r = 0; r < 3; r++)
      m.m_[4 * col + r] = n[col] * e[r] + (r == col ? offset - c : 0.0);
    m.m_[4 * col + 3] = n[col];
  }
  for (int r = 0; r < 3; r++)
    m.m_[12 + r] = -offset * e[r];
  m.m_[15] = -c;
  return m;
}

TransformMatrix TransformMatrix::Ortho(double left, double right, double bottom, double top, double zNear,
                                       double zFar)
{
  // Maps the box to -1..1 on each axis. The view looks along negative z, so z = -zNear goes to -1
  // and z = -zFar to 1. Opposite bounds must differ, as their differences are divisors.
  TransformMatrix m = Zero();
  m.m_[0] = 2.0 / (right - left);
  m.m_[5] = 2.0 / (top - bottom);
  m.m_[10] = -2.0 / (zFar - zNear);
  m.m_[12] = -(right + left) / (right - left);
  m.m_[13] = -(top + bottom) / (top - bottom);
  m.m_[14] = -(zFar + zNear) / (zFar - zNear);
  m.m_[15] = 1.0;
  return m;
}

TransformMatrix TransformMatrix::Frustum(double left, double right, double bottom, double top, double zNear,
                                         double zFar)
{
  TransformMatrix m = Zero();
  m.m_[0] = 2.0 * zNear / (right - left);
  m.m_[5] = 2.0 * zNear / (top - bottom);
  m.m_[8] = (right + left) / (right - left);
  m.m_[9] = (top + bottom) / (top - bottom);
  // This makes w = -z, so the division by w shrinks things with their distance. With zNear = 1 and
  // zFar = 3, the depth terms are -2 and -3: z = -1 gives -1 / 1 and z = -3 gives 3 / 3.
  m.m_[11] = -1.0;
  if (std::fabs(zFar) > DBL_MAX) // the far plane at infinity
  {
    // These are the limits of the two terms below for a growing zFar; computing them directly
    // would divide infinity by infinity.
    m.m_[10] = -1.0;
    m.m_[14] = -2.0 * zNear;
  }
  else
  {
    m.m_[10] = -(zFar + zNear) / (zFar - zNear);
    m.m_[14] = -2.0 * zFar * zNear / (zFar - zNear);
  }
  return m;
}

TransformMatrix TransformMatrix::Perspective(double fovy, double aspect, double zNear, double zFar)
{
  // fovy is the full vertical angle in degrees, so half of it gives the half height at distance 1.
  // For 90 degrees, zNear = 2 and aspect 1.5, the near window is 2 up and down and 3 to either
  // side.
  double const e = std::tan(fovy / 2.0 * RadiansPerDegree);
  return Frustum(-aspect * e * zNear, aspect * e * zNear, -e * zNear, e * zNear, zNear, zFar);
}

TransformMatrix TransformMatrix::LookAt(Vector3D const& eye, Vector3D const& centre, Vector3D const& up)
{
  // The z axis points from the centre back to the eye, so the viewer looks along negative z. up x
  // z then points to the right; up must not be parallel to z, or that product vanishes.
  Vector3D z = eye;
  z -= centre;
  Frame const view(eye, z, up.CrossProduct(z), nullptr);
  return ToFrame(view);
}

// ---- arithmetic

TransformMatrix& TransformMatrix::Concatenate(TransformMatrix const& b)
{
  Flush();
  // The result is this * b, so b acts first on a point. The sums go to a separate array because
  // the old entries are needed to the end, and b may be this very matrix.
  double product[16];
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 4; r++)
    {
      double sum = 0.0;
      for (int k = 0; k < 4; k++)
        sum += m_[4 * k + r] * b.m_[4 * c + k];
      product[4 * c + r] = sum;
    }
  for (int i = 0; i < 16; i++)
    m_[i] = product[i];
  return *this;
}

TransformMatrix& TransformMatrix::operator*=(double s)
{
  Flush();
  // All 16 entries are scaled, w included, so the points given by Transform_Point3D stay the same
  // for a non-zero s. Use Scale to change sizes.
  for (double& e : m_)
    e *= s;
  return *this;
}

TransformMatrix& TransformMatrix::operator/=(double s)
{
  Flush();
  for (double& e : m_)
    e /= s;
  return *this;
}

TransformMatrix& TransformMatrix::operator+=(TransformMatrix const& b)
{
  Flush();
  // The bottom rows add up as well. The sum of two affine matrices has 2 in the corner, so it maps
  // a point to the midpoint of its two images.
  for (int i = 0; i < 16; i++)
    m_[i] += b.m_[i];
  return *this;
}

TransformMatrix& TransformMatrix::operator-=(TransformMatrix const& b)
{
  Flush();
  for (int i = 0; i < 16; i++)
    m_[i] -= b.m_[i];
  return *this;
}

TransformMatrix TransformMatrix::Inverse(bool* singular) const
{
  double factors[16];
  for (int i = 0; i < 16; i++)
    factors[i] = m_[i];
  TransformMatrix inverse;
  // The array can be passed in column order, as the inverse of a transpose is the transpose of the
  // inverse. Singular input gives the identity, so pass the flag wherever that could be mistaken
  // for a result.
  bool const ok = LinearSystem::Invert(factors, 4, inverse.m_);
  if (singular)
    *singular = !ok;
  return ok ? inverse : Identity();
}

TransformMatrix TransformMatrix::Transpose() const
{
  TransformMatrix t;
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      t.m_[4 * c + r] = m_[4 * r + c];
  return t;
}

// ---- maps

void TransformMatrix::Transform_Point3D(Vector3D& p) const
{
  double const x = p.X(), y = p.Y(), z = p.Z();
  double out[3];
  for (int r = 0; r < 3; r++)
    out[r] = m_[r] * x + m_[4 + r] * y + m_[8 + r] * z + m_[12 + r];
  double const w = m_[3] * x + m_[7] * y + m_[11] * z + m_[15];
  // An affine matrix has w = 1. At w = 0 the point lies at infinity and the coordinates are left
  // undivided.
  if (w != 0.0)
    for (double& c : out)
      c /= w;
  p = Vector3D(out[0], out[1], out[2]);
}

void TransformMatrix::Transform_Point2D(Vector2D& p) const
{
  double const u = p.U(), v = p.V();
  double x = m_[0] * u + m_[4] * v + m_[12];
  double y = m_[1] * u + m_[5] * v + m_[13];
  // The point is taken to have z = 0, so the third column plays no part, and the resulting z is
  // not computed.
  double const w = m_[3] * u + m_[7] * v + m_[15];
  if (w != 0.0)
  {
    x /= w;
    y /= w;
  }
  p = Vector2D(x, y);
}

void TransformMatrix::Transform_Point4D(Vector4D& q) const
{
  // The input is saved first because q is overwritten row by row. There is no division by w here;
  // that is left to the caller.
  double const in[4] = {q[0], q[1], q[2], q[3]};
  for (int r = 0; r < 4; r++)
    q[r] = m_[r] * in[0] + m_[4 + r] * in[1] + m_[8 + r] * in[2] + m_[12 + r] * in[3];
}

void TransformMatrix::Transform_Vector3D(Vector3D& v) const
{
  double const x = v.X(), y = v.Y(), z = v.Z();
  double out[3];
  // The translation is left out, but w still includes the corner entry, so a common factor on the
  // whole matrix cancels as it does for points.
  for (int r = 0; r < 3; r++)
    out[r] = m_[r] * x + m_[4 + r] * y + m_[8 + r] * z;
  double const w = m_[3] * x + m_[7] * y + m_[11] * z + m_[15];
  if (w != 0.0)
    for (double& c : out)
      c /= w;
  v = Vector3D(out[0], out[1], out[2]);
}

void TransformMatrix::Transform_Normal3D(Vector3D& n, bool normalise) const
{
  Cache();
  // The normal matrix is built on the first call and reused until an entry changes. It does not
  // preserve length, so ask for normalise when a unit normal is needed.
  cache_->normal.Transform_Vector3D(n);
  if (normalise)
    n.Normalize();
}

TransformMatrix& TransformMatrix::Orthonormalize(bool leftHanded, bool* failed)
{
  Flush();
  // Saved before the columns are rewritten. The new Y axis comes from the frame, and the old one
  // serves only to check the handedness.
  Vector3D const oldY = Column(*this, 1);
  Frame frame;
  frame.Origin() = Column(*this, 3);
  frame.XAxis() = Column(*this, 0);
  frame.ZAxis() = Column(*this, 2);
  // On failure the matrix is returned with its entries unchanged, as nothing has been written back
  // yet.
  if (!frame.OrthonormalizeRightHanded())
  {
    if (failed)
      *failed = true;
    return *this;
  }
  if (failed)
    *failed = false;
  // An old Y that opposes the right-handed one means the matrix was left-handed. A mismatch with
  // the request only logs a warning, and the requested handedness is still produced.
  if (leftHanded != (oldY.DotProduct(frame.YAxis()) < 0.0))
    ErrorLoggerBase::LogWarning(
        CharString("TransformMatrix::Orthonormalize:  TransformMatrix initially has incorrect handedness\n"));
  SetColumn(*this, 0, frame.XAxis());
  SetColumn(*this, 1, leftHanded ? Negated(frame.YAxis()) : frame.YAxis());
  SetColumn(*this, 2, frame.ZAxis());
  SetColumn(*this, 3, frame.Origin());
  // The perspective row is cleared and the corner set to 1, so the result is a plain frame
  // placement.
  m_[3] = m_[7] = m_[11] = 0.0;
  m_[15] = 1.0;
  return *this;
}

GeneralFrame TransformMatrix::Create_GeneralFrame() const
{
  return GeneralFrame(Column(*this, 3), Column(*this, 0), Column(*this, 1), Column(*this, 2));
}

// ---- predicates

double TransformMatrix::BlockDeterminant() const
{
  // The signed volume of the three axis columns: 8 for a uniform scale by 2, negative for a
  // mirror, and 0 when space is flattened.
  return Vector3D::TripleProduct(Column(*this, 0), Column(*this, 1), Column(*this, 2));
}

bool TransformMatrix::Inquire_Identity() const
{
  // The comparisons are exact, so a product that misses the identity by rounding alone gives
  // false.
  return m_[0] == 1.0 && m_[5] == 1.0 && m_[10] == 1.0 && m_[1] == 0.0 && m_[2] == 0.0 && m_[4] == 0.0 &&
         m_[6] == 0.0 && m_[8] == 0.0 && m_[9] == 0.0 && m_[12] == 0.0 && m_[13] == 0.0 && m_[14] == 0.0;
}

bool TransformMatrix::Inquire_Perspective() const
{
  return m_[3] != 0.0 || m_[7] != 0.0 || m_[11] != 0.0;
}

bool TransformMatrix::Inquire_Rotation() const
{
  return m_[1] != 0.0 || m_[2] != 0.0 || m_[4] != 0.0 || m_[6] != 0.0 || m_[8] != 0.0 || m_[9] != 0.0;
}

bool TransformMatrix::Inquire_Reflection() const
{
  // The negated test also returns true for a determinant of 0, as left by a projection onto a
  // plane.
  return !(BlockDeterminant() > 0.0);
}

bool TransformMatrix::Inquire_Rigid() const
{
  return std::fabs(BlockDeterminant() - 1.0) <= 1e-9 && !Inquire_Perspective();
}

bool TransformMatrix::Inquire_RigidUniformScale() const
{
  GeneralFrame const gf = Create_GeneralFrame();
  // The determinant test excludes mirrors, which can pass the shear and scale tests.
  return !gf.Inquire_Shear() && !gf.Inquire_NonUniformScale() && BlockDeterminant() > 0.0 &&
         !Inquire_Perspective();
}

bool TransformMatrix::Inquire_Scale(double* s) const
{
  return Create_GeneralFrame().Inquire_Scale(s);
}

bool TransformMatrix::Inquire_Shear() const
{
  return Create_GeneralFrame().Inquire_Shear();
}

bool TransformMatrix::Inquire_NonUniformScale() const
{
  return Create_GeneralFrame().Inquire_NonUniformScale();
}

bool TransformMatrix::Inquire_Translation() const
{
  return m_[12] != 0.0 || m_[13] != 0.0 || m_[14] != 0.0;
}

// ---- text

CharString TransformMatrix::ToCharString(CharString::Format format, int digits) const
{
  static char const* const labels[16] = {"Ux", "Vx", "Wx", "Ox", "Uy", "Vy", "Wy", "Oy",
                                         "Uz", "Vz", "Wz", "Oz", "Px", "Py", "Pz", "S "};
  CharString entries[16]; // row by row
  // Storage runs by columns but the text by rows, so the indices are swapped: entry 3, printed as
  // Ox, is m_[12].
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++)
      entries[4 * r + c] = CharString::FromReal64(m_[4 * c + r], format, digits);
  // Hands out pointers into entries, which therefore has to stay alive until Sprintf has built the
  // text.
  auto e = [&entries](int i) { return entries[i].ConstData(); };
  return CharString::Sprintf("TransformMatrix:\n"
                             "| %s %s %s %s |   | %s %s %s %s |\n"
                             "| %s %s %s %s | = | %s %s %s %s |\n"
                             "| %s %s %s %s |   | %s %s %s %s |\n"
                             "| %s %s %s %s |   | %s %s %s %s |\n",
                             labels[0], labels[1], labels[2], labels[3], e(0), e(1), e(2), e(3),
                             labels[4], labels[5], labels[6], labels[7], e(4), e(5), e(6), e(7),
                             labels[8], labels[9], labels[10], labels[11], e(8), e(9), e(10), e(11),
                             labels[12], labels[13], labels[14], labels[15], e(12), e(13), e(14), e(15));
}

} // namespace RQ
