// The object wrapper's construction, assignment, deletion and copies.
#include "Meshing/Kelvane/KVObject.h"

#include <cmath>

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

KVObject::KVObject(kvo object) : KVContext(object), obj_(object)
{
  if (obj_ == nullptr)
    VARN_THROW(AssertionException("obj_ != __null"));
}

// Only the handle is taken over; the object held before is neither deleted nor changed.
KVObject& KVObject::operator=(const KVObject& copy)
{
  if (this == &copy)
    return *this;
  VARN_ASSERT(context_ == copy.context_);
  obj_ = copy.obj_;
  return *this;
}

void KVObject::Delete()
{
  if (obj_ == nullptr)
    return;
  // The handle is nulled only after the status passed, so a failed deletion raises and leaves the
  // wrapper still holding its object. A second call after success does nothing.
  const int status = KV_deleteObject(obj_);
  checkStatus(status);
  obj_ = nullptr;
}

// ---------------------------------------------------------------------------
KVObject KVObject::clone() const
{
  kvo copy = nullptr;
  const int status = KV_copyObject(obj_, nullptr, &copy);
  checkStatus(status);
  return KVObject(copy);
}

// The matrix is 3 by 4, stored row by row, with the shift in the last column. The status of
// deleting the transform is ignored, so the one tested afterwards is that of the copy.
KVObject KVObject::cloneTransformed(const double (&xform)[12]) const
{
  kvo transform = nullptr;
  int status = KV_makeTransform(context_, xform, &transform);
  checkStatus(status);
  kvo copy = nullptr;
  status = KV_copyObject(obj_, transform, &copy);
  // The transform is of no further use once the copy exists (or failed).
  KV_deleteObject(transform);
  checkStatus(status);
  return KVObject(copy);
}

// Scaling all twelve entries is harmless to the shift column, which is zero. A scale of 2 takes
// (1, 2, 3) to (2, 4, 6).
KVObject KVObject::clone(double scale) const
{
  double xform[12] = {1, 0, 0, 0,
                      0, 1, 0, 0,
                      0, 0, 1, 0};
  for (double& x : xform)
    x *= scale;
  return cloneTransformed(xform);
}

KVObject KVObject::clone(const DLA::VectorS<3, double>& d) const
{
  const double xform[12] = {1, 0, 0, d[0],
                            0, 1, 0, d[1],
                            0, 0, 1, d[2]};
  return cloneTransformed(xform);
}

// The axis is passed by value, so bringing it to unit length does not touch the caller's vector.
KVObject KVObject::clone(double angle, DLA::VectorS<3, double> axis) const
{
  const double length = std::sqrt(axis[0]*axis[0] + axis[1]*axis[1] + axis[2]*axis[2]);
  for (int i = 0; i < 3; ++i)
    axis[i] /= length;
  const double theta = angle * 0.017453292519943295;
  const double c = std::cos(theta), s = std::sin(theta);

  // R = cos(theta) I + sin(theta) K + (1 - cos(theta)) k k^T, K the cross-product matrix.
  DLA::MatrixS<3, 3, double> R = {{c, -s*axis[2], s*axis[1]},
                                  {s*axis[2], c, -s*axis[0]},
                                  {-s*axis[1], s*axis[0], c}};
  DLA::MatrixS<3, 1, double> k = {{axis[0]}, {axis[1]}, {axis[2]}};
  DLA::MatrixS<1, 3, double> kT = {{axis[0], axis[1], axis[2]}};
  // Adds the last term to R, which so far holds the first two. For 90 degrees about z, c is 0 and
  // s is 1 up to rounding: this step puts the 1 at R(2, 2), and (1, 0, 0) turns to (0, 1, 0).
  DLA::MatrixS_MatMul_Native<double, double, double, double>::plus(k, kT, 1 - c, R);

  double xform[12] = {};
  // Index 4*i + j skips entries 3, 7 and 11, so the shift column keeps its zeros and the axis
  // passes through the origin.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      xform[4*i + j] = R(i, j);
  return cloneTransformed(xform);
}

} // namespace Kelvane
} // namespace VARN
