// Native products of columns of numbers or blocks times one-entry holders: every member, blocked against the plain loop.
#include "MatMul_Native_Members.h"

using namespace VARN::DLA;
using VARN::DLA::test::Member;
using VARN::SurrealS;

// The left type is a column of n entries and the right type a 1x1 holder, so the result is again a
// column of n entries: (n x 1)(1 x 1) = n x 1. With numbers inside, the one held number scales the
// column; with blocks inside, the one held vector is multiplied by each block, so three 5x5 blocks
// times one 5-vector give three 5-vectors. The suite below runs checkMember on each triple.
typedef ::testing::Types<
  Member<VectorS<1, double>, MatrixS<1, 1, double>, VectorS<1, double>>,
  Member<VectorS<2, double>, MatrixS<1, 1, double>, VectorS<2, double>>,
  Member<VectorS<3, double>, MatrixS<1, 1, double>, VectorS<3, double>>,
  Member<VectorS<1, MatrixS<2, 2, double>>, MatrixS<1, 1, VectorS<2, double>>, VectorS<1, VectorS<2, double>>>,
  Member<VectorS<1, MatrixS<3, 3, double>>, MatrixS<1, 1, VectorS<3, double>>, VectorS<1, VectorS<3, double>>>,
  Member<VectorS<1, MatrixS<4, 4, double>>, MatrixS<1, 1, VectorS<4, double>>, VectorS<1, VectorS<4, double>>>,
  Member<VectorS<2, MatrixS<2, 2, double>>, MatrixS<1, 1, VectorS<2, double>>, VectorS<2, VectorS<2, double>>>,
  Member<VectorS<2, MatrixS<3, 3, double>>, MatrixS<1, 1, VectorS<3, double>>, VectorS<2, VectorS<3, double>>>,
  Member<VectorS<2, MatrixS<4, 4, double>>, MatrixS<1, 1, VectorS<4, double>>, VectorS<2, VectorS<4, double>>>,
  Member<VectorS<2, MatrixS<5, 5, double>>, MatrixS<1, 1, VectorS<5, double>>, VectorS<2, VectorS<5, double>>>,
  Member<VectorS<3, MatrixS<2, 2, double>>, MatrixS<1, 1, VectorS<2, double>>, VectorS<3, VectorS<2, double>>>,
  Member<VectorS<3, MatrixS<3, 3, double>>, MatrixS<1, 1, VectorS<3, double>>, VectorS<3, VectorS<3, double>>>,
  Member<VectorS<3, MatrixS<5, 5, double>>, MatrixS<1, 1, VectorS<5, double>>, VectorS<3, VectorS<5, double>>>,
  Member<VectorS<3, MatrixS<6, 6, double>>, MatrixS<1, 1, VectorS<6, double>>, VectorS<3, VectorS<6, double>>>,
  Member<VectorS<3, MatrixS<7, 7, double>>, MatrixS<1, 1, VectorS<7, double>>, VectorS<3, VectorS<7, double>>>
> NativeVectorMembersTypes;

// Stateless fixture; it is a template only so that the typed suite can be stamped out per Member.
template<class Mem> class NativeVectorMembers : public ::testing::Test {};
// Must come before the TYPED_TEST, which looks up the type list registered here under the
// fixture's name.
TYPED_TEST_SUITE(NativeVectorMembers, NativeVectorMembersTypes);

TYPED_TEST(NativeVectorMembers, BlockedEqualsPlainLoop) { VARN::DLA::test::checkMember<TypeParam>(); }
