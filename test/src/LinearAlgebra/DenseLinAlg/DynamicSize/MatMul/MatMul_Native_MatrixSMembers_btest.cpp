// Native products of small matrices and block matrices times vectors, matrices, rows and columns: every member, blocked against the plain loop.
#include "MatMul_Native_Members.h"

using namespace VARN::DLA;
using VARN::DLA::test::Member;
using VARN::SurrealS;

// Each entry names the left factor's element type, the right factor's and the result's, and runs
// as a test of its own. The shapes must agree: a 2x1 times a 1x2 gives a 2x2, and a 2x2 of 3x3
// blocks times two vectors of length 3 gives two vectors of length 3. The helper fills the storage
// as an array of doubles and compares it byte by byte, so an element type added here must consist
// of doubles only.
typedef ::testing::Types<
  Member<MatrixS<2, 2, double>, VectorS<2, double>, VectorS<2, double>>,
  Member<MatrixS<3, 3, double>, VectorS<3, double>, VectorS<3, double>>,
  Member<MatrixS<4, 4, double>, VectorS<4, double>, VectorS<4, double>>,
  Member<MatrixS<5, 5, double>, VectorS<5, double>, VectorS<5, double>>,
  Member<MatrixS<6, 6, double>, VectorS<6, double>, VectorS<6, double>>,
  Member<MatrixS<7, 7, double>, VectorS<7, double>, VectorS<7, double>>,
  Member<MatrixS<2, 2, double>, MatrixS<2, 2, double>, MatrixS<2, 2, double>>,
  Member<MatrixS<3, 3, double>, MatrixS<3, 3, double>, MatrixS<3, 3, double>>,
  Member<MatrixS<4, 4, double>, MatrixS<4, 4, double>, MatrixS<4, 4, double>>,
  Member<MatrixS<5, 5, double>, MatrixS<5, 5, double>, MatrixS<5, 5, double>>,
  Member<MatrixS<6, 6, double>, MatrixS<6, 6, double>, MatrixS<6, 6, double>>,
  Member<MatrixS<7, 7, double>, MatrixS<7, 7, double>, MatrixS<7, 7, double>>,
  Member<MatrixS<2, 1, double>, MatrixS<1, 2, double>, MatrixS<2, 2, double>>,
  Member<MatrixS<3, 1, double>, MatrixS<1, 3, double>, MatrixS<3, 3, double>>,
  Member<MatrixS<4, 1, double>, MatrixS<1, 4, double>, MatrixS<4, 4, double>>,
  Member<MatrixS<5, 1, double>, MatrixS<1, 5, double>, MatrixS<5, 5, double>>,
  Member<MatrixS<6, 1, double>, MatrixS<1, 6, double>, MatrixS<6, 6, double>>,
  Member<MatrixS<7, 1, double>, MatrixS<1, 7, double>, MatrixS<7, 7, double>>,
  Member<MatrixS<2, 8, double>, MatrixS<8, 1, double>, MatrixS<2, 1, double>>,
  Member<MatrixS<4, 8, double>, MatrixS<8, 1, double>, MatrixS<4, 1, double>>,
  Member<MatrixS<8, 4, double>, MatrixS<4, 1, double>, MatrixS<8, 1, double>>,
  Member<MatrixS<8, 8, double>, MatrixS<8, 1, double>, MatrixS<8, 1, double>>,
  Member<MatrixS<2, 2, MatrixS<2, 2, double>>, VectorS<2, VectorS<2, double>>, VectorS<2, VectorS<2, double>>>,
  Member<MatrixS<2, 2, MatrixS<3, 3, double>>, VectorS<2, VectorS<3, double>>, VectorS<2, VectorS<3, double>>>,
  Member<MatrixS<2, 2, MatrixS<4, 4, double>>, VectorS<2, VectorS<4, double>>, VectorS<2, VectorS<4, double>>>,
  Member<MatrixS<2, 2, MatrixS<5, 5, double>>, VectorS<2, VectorS<5, double>>, VectorS<2, VectorS<5, double>>>,
  Member<MatrixS<3, 3, MatrixS<2, 2, double>>, VectorS<3, VectorS<2, double>>, VectorS<3, VectorS<2, double>>>,
  Member<MatrixS<3, 3, MatrixS<3, 3, double>>, VectorS<3, VectorS<3, double>>, VectorS<3, VectorS<3, double>>>,
  Member<MatrixS<3, 3, MatrixS<4, 4, double>>, VectorS<3, VectorS<4, double>>, VectorS<3, VectorS<4, double>>>,
  Member<MatrixS<2, 2, MatrixS<2, 2, double>>, VectorS<2, MatrixS<2, 2, double>>, VectorS<2, MatrixS<2, 2, double>>>,
  Member<MatrixS<2, 2, MatrixS<3, 3, double>>, VectorS<2, MatrixS<3, 3, double>>, VectorS<2, MatrixS<3, 3, double>>>,
  Member<MatrixS<2, 2, MatrixS<4, 4, double>>, VectorS<2, MatrixS<4, 4, double>>, VectorS<2, MatrixS<4, 4, double>>>,
  Member<MatrixS<2, 2, MatrixS<5, 5, double>>, VectorS<2, MatrixS<5, 5, double>>, VectorS<2, MatrixS<5, 5, double>>>,
  Member<MatrixS<3, 3, MatrixS<2, 2, double>>, VectorS<3, MatrixS<2, 2, double>>, VectorS<3, MatrixS<2, 2, double>>>,
  Member<MatrixS<3, 3, MatrixS<3, 3, double>>, VectorS<3, MatrixS<3, 3, double>>, VectorS<3, MatrixS<3, 3, double>>>,
  Member<MatrixS<3, 3, MatrixS<4, 4, double>>, VectorS<3, MatrixS<4, 4, double>>, VectorS<3, MatrixS<4, 4, double>>>
> NativeMatrixMembersTypes;

// The fixture holds no state; it only carries the type to the test body. The random generator is
// seeded inside the check, so each run of a given type sees the same numbers.
template<class Mem> class NativeMatrixMembers : public ::testing::Test {};
TYPED_TEST_SUITE(NativeMatrixMembers, NativeMatrixMembersTypes);

// One call covers 9 inner lengths K from 0 to 17 and 7 column counts N from 1 to 9, so 63 size
// pairs, with two rows each. At K = 0 there are no terms: plus must leave the result as it was,
// and value must leave zeros. Because the results are compared bit for bit, a blocked loop that
// adds the same terms in another order can fail, as floating-point sums depend on the order.
TYPED_TEST(NativeMatrixMembers, BlockedEqualsPlainLoop) { VARN::DLA::test::checkMember<TypeParam>(); }
