// BLA::MatrixBlock_2x2, _3x3 and _4x4: square arrangements of matrices, each position of
// its own type. Plain aggregates without operations: member m<p><q> is the matrix in
// arrangement row p and column q, the members in row-major order. They own their members
// by value and are read or written directly by whoever uses the arrangement.
#ifndef VARN_BLA_MATRIXBLOCK_H
#define VARN_BLA_MATRIXBLOCK_H

namespace VARN
{
namespace BLA
{

template<class M00, class M01,
         class M10, class M11>
struct MatrixBlock_2x2
{
  M00 m00; M01 m01;
  M10 m10; M11 m11;
};

template<class M00, class M01, class M02,
         class M10, class M11, class M12,
         class M20, class M21, class M22>
struct MatrixBlock_3x3
{
  M00 m00; M01 m01; M02 m02;
  M10 m10; M11 m11; M12 m12;
  M20 m20; M21 m21; M22 m22;
};

template<class M00, class M01, class M02, class M03,
         class M10, class M11, class M12, class M13,
         class M20, class M21, class M22, class M23,
         class M30, class M31, class M32, class M33>
struct MatrixBlock_4x4
{
  M00 m00; M01 m01; M02 m02; M03 m03;
  M10 m10; M11 m11; M12 m12; M13 m13;
  M20 m20; M21 m21; M22 m22; M23 m23;
  M30 m30; M31 m31; M32 m32; M33 m33;
};

} // namespace BLA
} // namespace VARN

#endif // VARN_BLA_MATRIXBLOCK_H
