// Scalings and products of static-size expressions: OpMulSScalar (a*E), OpMulS (the
// product of two matrices, evaluated by the product kernel), OpMulSFactor (a product
// with a scaled or computed operand, which is first copied into a temporary).
#ifndef VARN_DLA_MATRIXS_MUL_H
#define VARN_DLA_MATRIXS_MUL_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native.h"

namespace VARN
{
namespace DLA
{

// Builds scaling and product nodes that do no arithmetic until value or plus is called with a
// scale and a destination. Scalings multiply their factor into that scale and pass it down;
// products end in the kernel, which needs plain matrices. The traits choose the entry type of a
// product and tell which operands are plain or scaled plain matrices, and so which need a
// temporary. Nodes refer to their operands instead of copying them, so they must be evaluated
// within the expression that builds them.
template<class E> struct isMatrixS : std::false_type {};
template<int M, int N, class T> struct isMatrixS<MatrixS<M, N, T>> : std::true_type {};

// Entry type of the product of an entry of type TL and an entry of type TR.
template<class TL, class TR, bool bl = isStaticBlock<TL>::value, bool br = isStaticBlock<TR>::value>
struct ProductEntry { typedef typename PromoteNumber<TL, TR>::type type; };
// A block times a number keeps the shape and type of the block.
template<class TL, class TR>
struct ProductEntry<TL, TR, true, false> { typedef TL type; };
template<class TL, class TR>
struct ProductEntry<TL, TR, false, true> { typedef TR type; };
template<class TL, class TR>
struct ProductEntry<TL, TR, true, true>
{
  typedef typename ProductEntry<typename TL::Ttype, typename TR::Ttype>::type Tentry;
  // A block product with one column becomes a vector type: a 2 by 3 block times a 3 by 1 block
  // gives VectorS<2, Tentry>, while a 3 by 4 right block gives a 2 by 4 MatrixS.
  typedef typename std::conditional<TR::N == 1, VectorS<TL::M, Tentry>,
                                    MatrixS<TL::M, TR::N, Tentry> >::type type;
};

// a*E; leaf tells that E is a plain matrix, whose scaling into itself by exactly one is
// skipped.
template<class Expr, class S, bool leaf>
class OpMulSScalar : public MatrixSType<OpMulSScalar<Expr, S, leaf>>
{
public:
  static const int M = Expr::M;
  static const int N = Expr::N;
  typedef typename ProductEntry<typename Expr::Ttype, S>::type Ttype;

  OpMulSScalar(const Expr& e, const S& a) : e_(e), a_(a) {}

  template<class Scalar, class Tres>
  void value(const Scalar& s, MatrixS<M, N, Tres>& res) const
  {
    // Nested scalings collapse into one factor before an entry is touched: 2*(3*A) evaluated with
    // s = 1 passes on 2 and then 6, so each entry is scaled once.
    const typename PromoteNumber<Scalar, S>::type f = s*a_;
    // The shortcut is limited to plain factors; a derivative factor whose value is one may still
    // carry derivatives that have to reach the entries.
    if constexpr (leaf && std::is_arithmetic<Scalar>::value && std::is_arithmetic<S>::value)
    {
      if (e_.ID() == res.ID() && f == 1.0)
        return;
    }
    e_.value(f, res);
  }

  template<class Scalar, class Tres>
  void plus(const Scalar& s, MatrixS<M, N, Tres>& res) const
  {
    // There is no shortcut for a factor of one here, because accumulating still has to add the
    // matrix.
    const typename PromoteNumber<Scalar, S>::type f = s*a_;
    e_.plus(f, res);
  }

  const Expr& expr() const { return e_; }
  const S& factor() const { return a_; }

private:
  const Expr& e_;
  // The factor is copied, so a literal or temporary number may be used, while the expression above
  // is held by reference.
  const S a_;
};

template<class S, class Expr>
inline typename std::enable_if<isScaleNumber<S>::value, OpMulSScalar<Expr, S, isMatrixS<Expr>::value> >::type
operator*(const S& a, const MatrixSType<Expr>& e)
{
  return OpMulSScalar<Expr, S, isMatrixS<Expr>::value>(e.cast(), a);
}

template<class Expr, class S>
inline typename std::enable_if<isScaleNumber<S>::value, OpMulSScalar<Expr, S, isMatrixS<Expr>::value> >::type
operator*(const MatrixSType<Expr>& e, const S& a)
{
  return OpMulSScalar<Expr, S, isMatrixS<Expr>::value>(e.cast(), a);
}

// Negation is a scaling by -1, so in (-A)*B the left side counts as a scaled plain matrix and
// needs no temporary.
template<class Expr>
inline OpMulSScalar<Expr, double, isMatrixS<Expr>::value>
operator-(const MatrixSType<Expr>& e)
{
  return OpMulSScalar<Expr, double, isMatrixS<Expr>::value>(e.cast(), -1.0);
}

// The matrix product of two plain matrices.
template<class ExprL, class ExprR> class OpMulS;

// Just pairs of plain matrices have a definition; products with other operands are built as
// OpMulSFactor.
template<int ML, int NL, class TL, int MR, int NR, class TR>
class OpMulS<MatrixS<ML, NL, TL>, MatrixS<MR, NR, TR> >
  : public MatrixSType<OpMulS<MatrixS<ML, NL, TL>, MatrixS<MR, NR, TR> > >
{
public:
  static_assert(NL == MR, "inner sizes of a product differ");
  static const int M = ML;
  static const int N = NR;
  typedef typename ProductEntry<TL, TR>::type Ttype;

  OpMulS(const MatrixS<ML, NL, TL>& ml, const MatrixS<MR, NR, TR>& mr) : ml_(ml), mr_(mr) {}

  template<class Scalar, class Tres>
  void value(const Scalar& s, MatrixS<M, N, Tres>& res) const
  {
    MatrixS_MatMul_Native<TL, TR, Scalar, Tres>::template value<ML, NL, MR, NR>(ml_, mr_, s, res);
  }

  template<class Scalar, class Tres>
  void plus(const Scalar& s, MatrixS<M, N, Tres>& res) const
  {
    // The kernel's plus asserts that res is neither operand, since it updates result entries while
    // operand entries are still to be read.
    MatrixS_MatMul_Native<TL, TR, Scalar, Tres>::template plus<ML, NL, MR, NR>(ml_, mr_, s, res);
  }

  // A row times a column is a single entry: r = s*L*R or r += s*L*R, adding for
  // k = 0, 1, ... the term L(0,k)*(R(k)*s).
  template<class Scalar, class Tres>
  void valueEntry(const Scalar& s, Tres& r) const
  {
    // The target is cleared before the operands are read, so r must not be an entry of either one.
    detail::setZero(r);
    plusEntry(s, r);
  }

  template<class Scalar, class Tres>
  void plusEntry(const Scalar& s, Tres& r) const
  {
    // The check sits in the member and not in the class, so products of other shapes can still use
    // the node. For the row (1, 2), the column (3, 4) and s = 1 the loop adds 3 and then 8.
    static_assert(ML == 1 && NR == 1, "only a row times a column is a single entry");
    for (int k = 0; k < NL; k++)
      detail::addRowColumnTerm(r, ml_(0, k), mr_(k, 0), s);
  }

  const MatrixS<ML, NL, TL>& left() const { return ml_; }
  const MatrixS<MR, NR, TR>& right() const { return mr_; }

private:
  const MatrixS<ML, NL, TL>& ml_;
  const MatrixS<MR, NR, TR>& mr_;
};

// For two plain matrices this overload is an exact match and wins over the general one below,
// which needs a conversion to the expression base.
template<int ML, int NL, class TL, int MR, int NR, class TR>
inline OpMulS<MatrixS<ML, NL, TL>, MatrixS<MR, NR, TR> >
operator*(const MatrixS<ML, NL, TL>& ml, const MatrixS<MR, NR, TR>& mr)
{
  return OpMulS<MatrixS<ML, NL, TL>, MatrixS<MR, NR, TR> >(ml, mr);
}

// L*R where L or R is not a plain matrix: a scaled plain L lends its matrix and factor to
// the kernel; any other operand is first evaluated into a temporary.
template<class ExprL, class ExprR, bool scaledL>
class OpMulSFactor : public MatrixSType<OpMulSFactor<ExprL, ExprR, scaledL>>
{
public:
  static_assert(ExprL::N == ExprR::M, "inner sizes of a product differ");
  static const int M = ExprL::M;
  static const int N = ExprR::N;
  typedef typename ProductEntry<typename ExprL::Ttype, typename ExprR::Ttype>::type Ttype;

  OpMulSFactor(const ExprL& l, const ExprR& r) : l_(l), r_(r) {}

  template<class Scalar, class Tres>
  void value(const Scalar& s, MatrixS<M, N, Tres>& res) const { evaluate<true>(s, res); }

  template<class Scalar, class Tres>
  void plus(const Scalar& s, MatrixS<M, N, Tres>& res) const { evaluate<false>(s, res); }

private:
  template<bool assign, class Scalar, class Tres>
  void evaluate(const Scalar& s, MatrixS<M, N, Tres>& res) const
  {
    // The right operand is settled first, then the left. Computed operands are complete before the
    // kernel writes to res, so res may appear inside them.
    if constexpr (isMatrixS<ExprR>::value)
      evaluateLeft<assign>(s, res, r_);
    else
    {
      MatrixS<ExprR::M, ExprR::N, typename ExprR::Ttype> tmpR;
      // Evaluated with scale one because s is applied later by the kernel; passing s here as well
      // would apply it twice.
      r_.value(1.0, tmpR);
      evaluateLeft<assign>(s, res, tmpR);
    }
  }

  template<bool assign, class Scalar, class Tres, class MatR>
  void evaluateLeft(const Scalar& s, MatrixS<M, N, Tres>& res, const MatR& mr) const
  {
    if constexpr (isMatrixS<ExprL>::value)
      kernel<assign>(l_, mr, s, res);
    else if constexpr (scaledL)
    {
      // factor() returns a const reference, and decay strips it to the number type that
      // PromoteNumber expects.
      typedef typename std::decay<decltype(l_.factor())>::type C;
      // The factor of L joins the outer scale: (2*A)*B evaluated with s = 3 calls the kernel on A
      // and B with 6, without copying A.
      const typename PromoteNumber<C, Scalar>::type cs = l_.factor()*s;
      kernel<assign>(l_.expr(), mr, cs, res);
    }
    else
    {
      MatrixS<ExprL::M, ExprL::N, typename ExprL::Ttype> tmpL;
      l_.value(1.0, tmpL);
      kernel<assign>(tmpL, mr, s, res);
    }
  }

  template<bool assign, int ML, int NL, class TL, int MR, int NR, class TR, class Scalar, class Tres>
  static void kernel(const MatrixS<ML, NL, TL>& ml, const MatrixS<MR, NR, TR>& mr, const Scalar& s,
                     MatrixS<M, N, Tres>& res)
  {
    if constexpr (assign)
      MatrixS_MatMul_Native<TL, TR, Scalar, Tres>::template value<ML, NL, MR, NR>(ml, mr, s, res);
    else
      MatrixS_MatMul_Native<TL, TR, Scalar, Tres>::template plus<ML, NL, MR, NR>(ml, mr, s, res);
  }

  const ExprL& l_;
  const ExprR& r_;
};

// The match requires the leaf flag to be true, so 2*(A + B) does not count as scaled plain and is
// evaluated into a temporary.
template<class E> struct isScaledMatrixS : std::false_type {};
template<class E, class S> struct isScaledMatrixS<OpMulSScalar<E, S, true>> : std::true_type {};

// Chained products arrive here too: A*B*C groups as (A*B)*C, and A*B is computed into a temporary
// before it is multiplied by C.
template<class ExprL, class ExprR>
inline OpMulSFactor<ExprL, ExprR, isScaledMatrixS<ExprL>::value>
operator*(const MatrixSType<ExprL>& l, const MatrixSType<ExprR>& r)
{
  return OpMulSFactor<ExprL, ExprR, isScaledMatrixS<ExprL>::value>(l.cast(), r.cast());
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXS_MUL_H
