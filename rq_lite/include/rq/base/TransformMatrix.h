// The 4x4 homogeneous matrix that moves geometry in the library, with the usual
// projection matrices, the predicates that classify a matrix, and a cached normal matrix.
//
// Storage: 16 doubles by columns, the element of row r and column c at m[4c + r]. Columns
// 0 to 2 are the images of the unit axes, column 3 (m[12], m[13], m[14]) the translation,
// and the last row (m[3], m[7], m[11], m[15]) the perspective row, (0, 0, 0, 1) for affine
// matrices. Points are column vectors, p' = M p, and Concatenate(B) applies B first.
// Angles are in degrees. The default constructor leaves the 16 entries unset (start from
// Identity()).
//
// Ownership: a matrix owns one lazily made cache, the normal matrix (inverse-transpose of
// the 3x3 block) built by the first Transform_Normal3D. Copies start without cache; every
// change of an entry (non-const operator[], compound operators, Concatenate,
// Orthonormalize) discards it, and factories return matrices without cache.
//
// Errors: nothing is logged except the handedness warning of Orthonormalize. Singular
// input is reported through a bool out-parameter (Inverse, ToGeneralFrame,
// BetweenGeneralFrames, BetweenIntervalVector2Ds, VectorProjectionOntoPlane), with the
// identity as the result. Inverse fails only where LinearSystem::Invert does (a row that
// is entirely zero).
//
// Threads: a value; reentrant. Transform_Normal3D fills the cache of a const matrix, so
// one matrix must not be used for normals from two threads at once unless its cache was
// built before it was shared.
#ifndef RQ_BASE_TRANSFORMMATRIX_H
#define RQ_BASE_TRANSFORMMATRIX_H

#include <memory>

#include "rq/base/CharString.h"
#include "rq/base/Frame.h"
#include "rq/base/GeneralFrame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"

namespace RQ
{

class TransformMatrixPrivate;

class TransformMatrix
{
public:
  TransformMatrix();
  TransformMatrix(TransformMatrix const& other);
  TransformMatrix& operator=(TransformMatrix const& other);
  ~TransformMatrix();
  // Local to global coordinates of the frame (as FromGeneralFrame).
  explicit TransformMatrix(GeneralFrame const& gf);

  static TransformMatrix Identity();
  // The identity with column 3 = t.
  static TransformMatrix Translation(Vector3D const& t);
  // Rotation by angle degrees about the line through point along axis (a unit vector,
  // not normalised here), counter-clockwise when the axis points at the viewer.
  static TransformMatrix Rotation(double angle, Vector3D const& axis, Vector3D const& point);
  // Uniform scaling by s about centre.
  static TransformMatrix Scale(double s, Vector3D const& centre);
  // Scaling by s along the unit direction through point.
  static TransformMatrix NonUniformScale(double s, Vector3D const& direction, Vector3D const& point);
  // The mirror in the plane through point with the given unit normal.
  static TransformMatrix Reflection(Vector3D const& normal, Vector3D const& point);
  // Local to global: columns 0 to 2 the axes, column 3 the origin.
  static TransformMatrix FromFrame(Frame const& frame);
  static TransformMatrix FromGeneralFrame(GeneralFrame const& gf);
  // Global to local: p' = R^T (p - origin).
  static TransformMatrix ToFrame(Frame const& frame);
  // Global to local of any frame; *singular (when given) reports |det| < 1e-20, with the
  // identity as the result.
  static TransformMatrix ToGeneralFrame(GeneralFrame const& gf, bool* singular);
  // Moves f1 onto f2.
  static TransformMatrix BetweenFrames(Frame const& f1, Frame const& f2);
  // Moves g1 onto g2; a singular g1 is reported and gives the identity.
  static TransformMatrix BetweenGeneralFrames(GeneralFrame const& g1, GeneralFrame const& g2, bool* singular);
  // The affine map of one 2-D box onto the other (in the first two coordinates); a source
  // box whose area is below 1e-20 is reported degenerate and gives the identity.
  static TransformMatrix BetweenIntervalVector2Ds(IntervalVector2D const& from, IntervalVector2D const& to,
                                                  bool* degenerate);
  // Parallel projection along d onto the plane n.x = offset; |n.d| <
  // Tolerance::DivideByZero_ is reported degenerate and gives the identity.
  static TransformMatrix VectorProjectionOntoPlane(Vector3D const& d, Vector3D const& n, double offset,
                                                   bool* degenerate);
  // Central projection from the point e onto the plane n.x = offset (a perspective matrix).
  static TransformMatrix PrismaticProjectionOntoPlane(Vector3D const& e, Vector3D const& n, double offset);
  // The usual orthographic and perspective viewing matrices; a far plane beyond the
  // largest double is at infinity.
  static TransformMatrix Ortho(double left, double right, double bottom, double top, double zNear, double zFar);
  static TransformMatrix Frustum(double left, double right, double bottom, double top, double zNear, double zFar);
  // fovy in degrees.
  static TransformMatrix Perspective(double fovy, double aspect, double zNear, double zFar);
  // The viewing matrix of an eye looking at centre with the given up direction.
  static TransformMatrix LookAt(Vector3D const& eye, Vector3D const& centre, Vector3D const& up);

  // this = this B (B is applied first); a matrix may be concatenated with itself.
  TransformMatrix& Concatenate(TransformMatrix const& b);
  TransformMatrix& operator*=(TransformMatrix const& b) { return Concatenate(b); }
  TransformMatrix& operator*=(double s);
  TransformMatrix& operator/=(double s);
  TransformMatrix& operator+=(TransformMatrix const& b);
  TransformMatrix& operator-=(TransformMatrix const& b);
  // Entry m[i]; the non-const form discards the cache.
  double& operator[](int i);
  double operator[](int i) const { return m_[i]; }

  // The 4x4 inverse; *singular (when given) reports failure, with the identity returned.
  TransformMatrix Inverse(bool* singular) const;
  TransformMatrix Transpose() const;

  // p <- (rows 0..2 . (p, 1)) / w with w = row 3 . (p, 1); no division when w is 0.
  void Transform_Point3D(Vector3D& p) const;
  // The same for (u, v, 0), keeping the first two coordinates.
  void Transform_Point2D(Vector2D& p) const;
  // q <- M q on the homogeneous coordinates; no division.
  void Transform_Point4D(Vector4D& q) const;
  // v <- 3x3 block . v, divided by w = row 3 . (v, 1) unless w is 0: the translation of
  // an affine matrix is ignored.
  void Transform_Vector3D(Vector3D& v) const;
  // n <- the normal matrix applied to n (a singular block leaves n unchanged), then
  // normalised when asked. Builds the cache on first use.
  void Transform_Normal3D(Vector3D& n, bool normalise) const;

  // Makes the matrix a rigid motion: columns X (column 0 made unit), Y, Z (column 2 made
  // unit) of a right-handed frame, Y negated when leftHanded, the translation kept and the
  // last row (0, 0, 0, 1). Logs the warning "TransformMatrix::Orthonormalize:
  // TransformMatrix initially has incorrect handedness\n" when the matrix did not start
  // with the requested handedness. A degenerate axis set sets *failed (when given) and
  // leaves the matrix unchanged.
  TransformMatrix& Orthonormalize(bool leftHanded, bool* failed);

  // Origin m[12..14], axes columns 0, 1, 2.
  GeneralFrame Create_GeneralFrame() const;

  // Exactly the identity in the 3x4 upper part (the perspective row is not examined).
  bool Inquire_Identity() const;
  bool Inquire_Perspective() const;
  bool Inquire_Rotation() const;
  // The determinant of the 3x3 block is not > 0.
  bool Inquire_Reflection() const;
  // |det - 1| <= 1e-9 and no perspective.
  bool Inquire_Rigid() const;
  bool Inquire_RigidUniformScale() const;
  bool Inquire_Scale(double* s) const;
  bool Inquire_Shear() const;
  bool Inquire_NonUniformScale() const;
  // Some entry of the translation column is non-zero.
  bool Inquire_Translation() const;

  // The labelled four-row text form of the matrix.
  CharString ToCharString(CharString::Format format = CharString::Format_Default, int digits = 0) const;

private:
  void Cache() const;
  void Flush() const;
  double BlockDeterminant() const;

  double m_[16];
  mutable std::unique_ptr<TransformMatrixPrivate> cache_;
};

} // namespace RQ

#endif
