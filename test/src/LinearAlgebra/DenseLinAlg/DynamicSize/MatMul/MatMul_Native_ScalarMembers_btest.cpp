// Native products of numbers times numbers, derivative numbers and blocks: every member, blocked against the plain loop.
#include "MatMul_Native_Members.h"

using namespace VARN::DLA;
using VARN::DLA::test::Member;
using VARN::SurrealS;

// A plain number stands on the left of each Member, so the product only scales the right entry,
// and the right and result types are the same in each line. The right side runs from double and
// derivative numbers through symmetric matrices, rows and vectors to vectors of vectors and of
// blocks; VectorS<2, MatrixS<6, 6, double>>, for example, carries 2*36 = 72 numbers through one
// scaling. The typed suite below passes each triple to checkMember. The list has fifty entries,
// the limit of ::testing::Types in GoogleTest releases that do not write it as a variadic
// template, so with such a release a further product needs a second list and suite.
typedef ::testing::Types<
  Member<double, SurrealS<1>, SurrealS<1>>,
  Member<double, SurrealS<2>, SurrealS<2>>,
  Member<double, MatrixSymS<1, double>, MatrixSymS<1, double>>,
  Member<double, MatrixSymS<2, double>, MatrixSymS<2, double>>,
  Member<double, MatrixSymS<3, double>, MatrixSymS<3, double>>,
  Member<double, MatrixSymS<4, double>, MatrixSymS<4, double>>,
  Member<double, MatrixS<1, 2, double>, MatrixS<1, 2, double>>,
  Member<double, MatrixS<1, 3, double>, MatrixS<1, 3, double>>,
  Member<double, MatrixS<1, 4, double>, MatrixS<1, 4, double>>,
  Member<double, MatrixS<1, 5, double>, MatrixS<1, 5, double>>,
  Member<double, MatrixS<1, 6, double>, MatrixS<1, 6, double>>,
  Member<double, MatrixS<1, 7, double>, MatrixS<1, 7, double>>,
  Member<double, MatrixS<1, 8, double>, MatrixS<1, 8, double>>,
  Member<double, MatrixS<3, 3, double>, MatrixS<3, 3, double>>,
  Member<double, MatrixS<3, 3, SurrealS<1>>, MatrixS<3, 3, SurrealS<1>>>,
  Member<double, VectorS<1, double>, VectorS<1, double>>,
  Member<double, VectorS<2, double>, VectorS<2, double>>,
  Member<double, VectorS<3, double>, VectorS<3, double>>,
  Member<double, VectorS<4, double>, VectorS<4, double>>,
  Member<double, VectorS<5, double>, VectorS<5, double>>,
  Member<double, VectorS<6, double>, VectorS<6, double>>,
  Member<double, VectorS<7, double>, VectorS<7, double>>,
  Member<double, VectorS<8, double>, VectorS<8, double>>,
  Member<double, VectorS<20, double>, VectorS<20, double>>,
  Member<double, VectorS<22, double>, VectorS<22, double>>,
  Member<double, VectorS<8, SurrealS<1>>, VectorS<8, SurrealS<1>>>,
  Member<double, VectorS<1, VectorS<2, double>>, VectorS<1, VectorS<2, double>>>,
  Member<double, VectorS<1, VectorS<3, double>>, VectorS<1, VectorS<3, double>>>,
  Member<double, VectorS<1, VectorS<4, double>>, VectorS<1, VectorS<4, double>>>,
  Member<double, VectorS<2, VectorS<2, double>>, VectorS<2, VectorS<2, double>>>,
  Member<double, VectorS<2, VectorS<3, double>>, VectorS<2, VectorS<3, double>>>,
  Member<double, VectorS<2, VectorS<4, double>>, VectorS<2, VectorS<4, double>>>,
  Member<double, VectorS<2, VectorS<5, double>>, VectorS<2, VectorS<5, double>>>,
  Member<double, VectorS<2, VectorS<6, double>>, VectorS<2, VectorS<6, double>>>,
  Member<double, VectorS<3, VectorS<2, double>>, VectorS<3, VectorS<2, double>>>,
  Member<double, VectorS<3, VectorS<3, double>>, VectorS<3, VectorS<3, double>>>,
  Member<double, VectorS<3, VectorS<4, double>>, VectorS<3, VectorS<4, double>>>,
  Member<double, VectorS<3, VectorS<5, double>>, VectorS<3, VectorS<5, double>>>,
  Member<double, VectorS<3, VectorS<6, double>>, VectorS<3, VectorS<6, double>>>,
  Member<double, VectorS<3, VectorS<7, double>>, VectorS<3, VectorS<7, double>>>,
  Member<double, VectorS<4, VectorS<5, double>>, VectorS<4, VectorS<5, double>>>,
  Member<double, VectorS<1, MatrixS<3, 3, double>>, VectorS<1, MatrixS<3, 3, double>>>,
  Member<double, VectorS<2, MatrixS<2, 2, double>>, VectorS<2, MatrixS<2, 2, double>>>,
  Member<double, VectorS<2, MatrixS<3, 3, double>>, VectorS<2, MatrixS<3, 3, double>>>,
  Member<double, VectorS<2, MatrixS<4, 4, double>>, VectorS<2, MatrixS<4, 4, double>>>,
  Member<double, VectorS<2, MatrixS<5, 5, double>>, VectorS<2, MatrixS<5, 5, double>>>,
  Member<double, VectorS<2, MatrixS<6, 6, double>>, VectorS<2, MatrixS<6, 6, double>>>,
  Member<double, VectorS<3, MatrixS<2, 2, double>>, VectorS<3, MatrixS<2, 2, double>>>,
  Member<double, VectorS<3, MatrixS<4, 4, double>>, VectorS<3, MatrixS<4, 4, double>>>,
  Member<double, double, double>
> NativeScalarMembersTypes;

// An empty fixture: the tests share no data, and Mem only lets GoogleTest make one suite per
// listed type.
template<class Mem> class NativeScalarMembers : public ::testing::Test {};
// Binds the list to the fixture and must precede the TYPED_TEST below. The suites are numbered in
// list order, so appending at the end keeps the numbers of the existing ones.
TYPED_TEST_SUITE(NativeScalarMembers, NativeScalarMembersTypes);

// The body holds no expectation of its own; what is compared, and how closely, is decided in
// checkMember, so a change there reaches this suite as well as the row and vector suites.
TYPED_TEST(NativeScalarMembers, BlockedEqualsPlainLoop) { VARN::DLA::test::checkMember<TypeParam>(); }
