// Native products of rows of blocks, vectors or numbers times the matching columns: every member, blocked against the plain loop.
#include "MatMul_Native_Members.h"

using namespace VARN::DLA;
using VARN::DLA::test::Member;
using VARN::SurrealS;

// Each Member lists a left entry type, a right entry type and the entry type of their product. The
// left type is a one-row matrix and the right type has as many rows as the left has columns, so
// each product collapses to one entry: a row of two 3x2 blocks times a column of two 2-vectors
// gives one 3-vector. The result is written either bare, as double or a block, or inside a
// one-entry holder such as VectorS<1, ...>. The list drives the typed suite below, which hands
// each Member to the shared checkMember, so covering another product takes only a new line here.
typedef ::testing::Types<
  Member<MatrixS<1, 1, MatrixS<2, 2, double>>, VectorS<1, MatrixS<2, 2, double>>, MatrixS<2, 2, double>>,
  Member<MatrixS<1, 1, MatrixS<3, 3, double>>, VectorS<1, MatrixS<3, 3, double>>, MatrixS<3, 3, double>>,
  Member<MatrixS<1, 2, MatrixS<2, 2, double>>, VectorS<2, MatrixS<2, 2, double>>, MatrixS<2, 2, double>>,
  Member<MatrixS<1, 2, MatrixS<3, 3, double>>, VectorS<2, MatrixS<3, 3, double>>, MatrixS<3, 3, double>>,
  Member<MatrixS<1, 2, MatrixS<4, 4, double>>, VectorS<2, MatrixS<4, 4, double>>, MatrixS<4, 4, double>>,
  Member<MatrixS<1, 2, MatrixS<5, 5, double>>, VectorS<2, MatrixS<5, 5, double>>, MatrixS<5, 5, double>>,
  Member<MatrixS<1, 2, MatrixS<6, 6, double>>, VectorS<2, MatrixS<6, 6, double>>, MatrixS<6, 6, double>>,
  Member<MatrixS<1, 3, MatrixS<2, 2, double>>, VectorS<3, MatrixS<2, 2, double>>, MatrixS<2, 2, double>>,
  Member<MatrixS<1, 3, MatrixS<3, 3, double>>, VectorS<3, MatrixS<3, 3, double>>, MatrixS<3, 3, double>>,
  Member<MatrixS<1, 3, MatrixS<4, 4, double>>, VectorS<3, MatrixS<4, 4, double>>, MatrixS<4, 4, double>>,
  Member<MatrixS<1, 3, MatrixS<5, 5, double>>, VectorS<3, MatrixS<5, 5, double>>, MatrixS<5, 5, double>>,
  Member<MatrixS<1, 3, MatrixS<6, 6, double>>, VectorS<3, MatrixS<6, 6, double>>, MatrixS<6, 6, double>>,
  Member<MatrixS<1, 3, MatrixS<7, 7, double>>, VectorS<3, MatrixS<7, 7, double>>, MatrixS<7, 7, double>>,
  Member<MatrixS<1, 1, MatrixS<4, 4, double>>, VectorS<1, VectorS<4, double>>, VectorS<4, double>>,
  Member<MatrixS<1, 2, MatrixS<3, 2, double>>, VectorS<2, VectorS<2, double>>, VectorS<1, VectorS<3, double>>>,
  Member<MatrixS<1, 2, MatrixS<4, 4, double>>, VectorS<2, VectorS<4, double>>, VectorS<4, double>>,
  Member<MatrixS<1, 2, MatrixS<5, 5, double>>, VectorS<2, VectorS<5, double>>, VectorS<5, double>>,
  Member<MatrixS<1, 3, MatrixS<5, 5, double>>, VectorS<3, VectorS<5, double>>, VectorS<5, double>>,
  Member<MatrixS<1, 3, MatrixS<6, 6, double>>, VectorS<3, VectorS<6, double>>, VectorS<6, double>>,
  Member<MatrixS<1, 3, MatrixS<7, 7, double>>, VectorS<3, VectorS<7, double>>, VectorS<7, double>>,
  Member<MatrixS<1, 1, VectorS<3, double>>, MatrixS<1, 1, double>, MatrixS<1, 1, VectorS<3, double>>>,
  Member<MatrixS<1, 1, MatrixS<2, 2, double>>, VectorS<1, double>, MatrixS<2, 2, double>>,
  Member<MatrixS<1, 1, MatrixS<3, 3, double>>, VectorS<1, double>, MatrixS<3, 3, double>>,
  Member<MatrixS<1, 2, MatrixS<2, 2, double>>, VectorS<2, double>, MatrixS<2, 2, double>>,
  Member<MatrixS<1, 2, MatrixS<3, 3, double>>, VectorS<2, double>, MatrixS<3, 3, double>>,
  Member<MatrixS<1, 2, MatrixS<4, 4, double>>, VectorS<2, double>, MatrixS<4, 4, double>>,
  Member<MatrixS<1, 2, MatrixS<5, 5, double>>, VectorS<2, double>, MatrixS<5, 5, double>>,
  Member<MatrixS<1, 3, MatrixS<2, 2, double>>, VectorS<3, double>, MatrixS<2, 2, double>>,
  Member<MatrixS<1, 3, MatrixS<3, 3, double>>, VectorS<3, double>, MatrixS<3, 3, double>>,
  Member<MatrixS<1, 3, MatrixS<5, 5, double>>, VectorS<3, double>, MatrixS<5, 5, double>>,
  Member<MatrixS<1, 3, MatrixS<6, 6, double>>, VectorS<3, double>, MatrixS<6, 6, double>>,
  Member<MatrixS<1, 3, MatrixS<7, 7, double>>, VectorS<3, double>, MatrixS<7, 7, double>>,
  Member<MatrixS<1, 1, double>, MatrixS<1, 1, VectorS<3, double>>, MatrixS<1, 1, VectorS<3, double>>>,
  Member<MatrixS<1, 1, double>, VectorS<1, double>, VectorS<1, double>>,
  Member<MatrixS<1, 1, double>, MatrixS<1, 1, double>, MatrixS<1, 1, double>>,
  Member<MatrixS<1, 1, double>, VectorS<1, double>, double>,
  Member<MatrixS<1, 2, double>, VectorS<2, double>, double>,
  Member<MatrixS<1, 3, double>, VectorS<3, double>, double>,
  Member<MatrixS<1, 8, double>, MatrixS<8, 1, double>, double>
> NativeRowMembersTypes;

// The fixture keeps no state. Its parameter Mem is unused in the body and exists because a typed
// suite needs a class template to instantiate once per listed type.
template<class Mem> class NativeRowMembers : public ::testing::Test {};
// This has to stand after the fixture and the type list and before the TYPED_TEST that uses them.
// GoogleTest numbers the generated suites by position in the list, so an entry inserted in the
// middle shifts the number of each later one in test names and filters.
TYPED_TEST_SUITE(NativeRowMembers, NativeRowMembersTypes);

// TypeParam is the Member under test. Each listed type is instantiated when the file is compiled,
// so a triple that checkMember cannot be compiled with stops the build instead of failing one
// test.
TYPED_TEST(NativeRowMembers, BlockedEqualsPlainLoop) { VARN::DLA::test::checkMember<TypeParam>(); }
