// SurrealS<N,T>: a forward-derivative number with N derivatives held inline (derivatives
// first, then the value), and its lazy arithmetic. An expression is evaluated component
// by component when it is assigned or accumulated; each component is formed from the
// finished components of its operands in a fixed order, so results are reproducible to
// the bit. Plain factors of one derivative number are multiplied together first. Also
// sqrt, sin, cos and stream output.
#ifndef VARN_SURREAL_SURREALS_H
#define VARN_SURREAL_SURREALS_H

#include <cmath>
#include <ostream>
#include <type_traits>

namespace VARN
{

template<class Derived>
struct SurrealSType
{
  const Derived& cast() const { return static_cast<const Derived&>(*this); }
};

template<int N_, class T = double> class SurrealS;

template<class T> struct isSurrealS : std::false_type {};
template<int N_, class T> struct isSurrealS<SurrealS<N_, T>> : std::true_type {};

template<class C> struct isSurrealPlain : std::is_arithmetic<C> {};

template<int N_, class T>
class SurrealS : public SurrealSType<SurrealS<N_, T>>
{
public:
  static_assert(N_ > 0, "a derivative number has at least one derivative");
  static const int N = N_;
  typedef T Ttype;
  typedef SurrealS concrete_type;

  // Components are left unset.
  SurrealS() = default;
  SurrealS(const SurrealS&) = default;
  SurrealS(const double& c) { *this = c; }
  template<class U, class = typename std::enable_if<std::is_same<U, T>::value && !std::is_arithmetic<U>::value>::type>
  SurrealS(const U& c) { *this = c; }
  template<class Expr>
  SurrealS(const SurrealSType<Expr>& e) { *this = e; }

  SurrealS& operator=(const SurrealS&) = default;

  SurrealS& operator=(const double& c)
  {
    for (int i = 0; i < N_; i++)
      d_[i] = 0;
    v_ = c;
    return *this;
  }

  template<class U>
  typename std::enable_if<std::is_same<U, T>::value && !std::is_arithmetic<U>::value, SurrealS&>::type
  operator=(const U& c)
  {
    for (int i = 0; i < N_; i++)
      d_[i] = 0;
    v_ = c;
    return *this;
  }

  // Every component of the expression is formed in a local number before any is stored,
  // so an expression that reads this number sees its old value throughout, and the
  // compiler need not assume that a store changes an operand.
  template<class Expr>
  SurrealS& operator=(const SurrealSType<Expr>& e)
  {
    static_assert(Expr::N == N_, "derivative counts differ");
    return *this = formed(e.cast());
  }

  template<class Expr>
  SurrealS& operator+=(const SurrealSType<Expr>& e)
  {
    static_assert(Expr::N == N_, "derivative counts differ");
    const SurrealS x = formed(e.cast());
    for (int i = 0; i < N_; i++)
      d_[i] += x.d_[i];
    v_ += x.v_;
    return *this;
  }

  template<class Expr>
  SurrealS& operator-=(const SurrealSType<Expr>& e)
  {
    static_assert(Expr::N == N_, "derivative counts differ");
    const SurrealS x = formed(e.cast());
    for (int i = 0; i < N_; i++)
      d_[i] -= x.d_[i];
    v_ -= x.v_;
    return *this;
  }

  template<class Expr>
  SurrealS& operator*=(const SurrealSType<Expr>& e) { return *this = (*this)*e; }
  template<class Expr>
  SurrealS& operator/=(const SurrealSType<Expr>& e) { return *this = (*this)/e; }

  // A plain number changes the value only.
  SurrealS& operator+=(const double& c) { v_ += c; return *this; }
  SurrealS& operator-=(const double& c) { v_ -= c; return *this; }

  SurrealS& operator*=(const double& c)
  {
    for (int i = 0; i < N_; i++)
      d_[i] *= c;
    v_ *= c;
    return *this;
  }

  SurrealS& operator/=(const double& c)
  {
    for (int i = 0; i < N_; i++)
      d_[i] /= c;
    v_ /= c;
    return *this;
  }

  T& value() { return v_; }
  const T& value() const { return v_; }
  T& deriv(int i) { return d_[i]; }
  const T& deriv(int i) const { return d_[i]; }

private:
  template<class Expr>
  static SurrealS formed(const Expr& x)
  {
    SurrealS r;
    for (int i = 0; i < N_; i++)
      r.d_[i] = x.deriv(i);
    r.v_ = x.value();
    return r;
  }

  alignas(16) T d_[N_];
  alignas(16) T v_;
};

namespace SurrealSExp
{

// The innermost plain value of a number, nested or not.
inline double plainValue(const double& x) { return x; }
template<int N_, class T>
inline double plainValue(const SurrealS<N_, T>& x) { return plainValue(x.value()); }

#define VARN_SURREALS_NODE(Node, Operand)                \
  static const int N = Operand::N;                       \
  typedef typename Operand::Ttype Ttype;                 \
  typedef SurrealS<N, Ttype> concrete_type

// L + R
template<class L, class R>
class OpAdd : public SurrealSType<OpAdd<L, R>>
{
public:
  VARN_SURREALS_NODE(OpAdd, L);
  OpAdd(const L& l, const R& r) : l_(l), r_(r) {}
  Ttype value() const { return l_.value() + r_.value(); }
  Ttype deriv(int i) const { return l_.deriv(i) + r_.deriv(i); }
private:
  const L& l_;
  const R& r_;
};

// L - R
template<class L, class R>
class OpSub : public SurrealSType<OpSub<L, R>>
{
public:
  VARN_SURREALS_NODE(OpSub, L);
  OpSub(const L& l, const R& r) : l_(l), r_(r) {}
  Ttype value() const { return l_.value() - r_.value(); }
  Ttype deriv(int i) const { return l_.deriv(i) - r_.deriv(i); }
private:
  const L& l_;
  const R& r_;
};

// L*R by the product rule.
template<class L, class R>
class OpMul : public SurrealSType<OpMul<L, R>>
{
public:
  VARN_SURREALS_NODE(OpMul, L);
  OpMul(const L& l, const R& r) : l_(l), r_(r) {}
  Ttype value() const { return l_.value()*r_.value(); }
  Ttype deriv(int i) const { return l_.deriv(i)*r_.value() + l_.value()*r_.deriv(i); }
private:
  const L& l_;
  const R& r_;
};

// L/R; q = 1/(R.v*R.v) is formed once.
template<class L, class R>
class OpDiv : public SurrealSType<OpDiv<L, R>>
{
public:
  VARN_SURREALS_NODE(OpDiv, L);
  OpDiv(const L& l, const R& r) : l_(l), r_(r), rv_(r.value()), q_(1/(rv_*rv_)) {}
  Ttype value() const { return l_.value()/rv_; }
  Ttype deriv(int i) const { return (l_.deriv(i)*rv_ - l_.value()*r_.deriv(i))*q_; }
private:
  const L& l_;
  const R& r_;
  const Ttype rv_;
  const Ttype q_;
};

// -E
template<class E>
class OpNeg : public SurrealSType<OpNeg<E>>
{
public:
  VARN_SURREALS_NODE(OpNeg, E);
  explicit OpNeg(const E& e) : e_(e) {}
  Ttype value() const { return -e_.value(); }
  Ttype deriv(int i) const { return -e_.deriv(i); }
private:
  const E& e_;
};

// E*c for a plain number c; further plain factors are folded into c.
template<class E>
class OpMulScalar : public SurrealSType<OpMulScalar<E>>
{
public:
  VARN_SURREALS_NODE(OpMulScalar, E);
  OpMulScalar(const E& e, const double& c) : e_(e), c_(c) {}
  Ttype value() const { return e_.value()*c_; }
  Ttype deriv(int i) const { return e_.deriv(i)*c_; }
  const E& expr() const { return e_; }
  const double& factor() const { return c_; }
private:
  const E& e_;
  const double c_;
};

// E/c for a plain number c.
template<class E>
class OpDivScalar : public SurrealSType<OpDivScalar<E>>
{
public:
  VARN_SURREALS_NODE(OpDivScalar, E);
  OpDivScalar(const E& e, const double& c) : e_(e), c_(c) {}
  Ttype value() const { return e_.value()/c_; }
  Ttype deriv(int i) const { return e_.deriv(i)/c_; }
private:
  const E& e_;
  const double c_;
};

// E + c for a plain number c: the value moves, the derivatives do not.
template<class E>
class OpAddScalar : public SurrealSType<OpAddScalar<E>>
{
public:
  VARN_SURREALS_NODE(OpAddScalar, E);
  OpAddScalar(const E& e, const double& c) : e_(e), c_(c) {}
  Ttype value() const { return e_.value() + c_; }
  Ttype deriv(int i) const { return e_.deriv(i); }
private:
  const E& e_;
  const double c_;
};

// c - E for a plain number c.
template<class E>
class OpScalarSub : public SurrealSType<OpScalarSub<E>>
{
public:
  VARN_SURREALS_NODE(OpScalarSub, E);
  OpScalarSub(const double& c, const E& e) : c_(c), e_(e) {}
  Ttype value() const { return c_ - e_.value(); }
  Ttype deriv(int i) const { return -e_.deriv(i); }
private:
  const double c_;
  const E& e_;
};

// c/E for a plain number c: derivatives E.d*f with f = -c/(E.v*E.v) formed once.
template<class E>
class OpScalarDiv : public SurrealSType<OpScalarDiv<E>>
{
public:
  VARN_SURREALS_NODE(OpScalarDiv, E);
  OpScalarDiv(const double& c, const E& e) : c_(c), e_(e), ev_(e.value()), f_(-c/(ev_*ev_)) {}
  Ttype value() const { return c_/ev_; }
  Ttype deriv(int i) const { return e_.deriv(i)*f_; }
private:
  const double c_;
  const E& e_;
  const Ttype ev_;
  const Ttype f_;
};

// sqrt(E): r = sqrt(E.v); derivatives E.d*f with f = r when r is zero, else 0.5/r.
template<class E>
class OpSqrt : public SurrealSType<OpSqrt<E>>
{
public:
  VARN_SURREALS_NODE(OpSqrt, E);
  explicit OpSqrt(const E& e) : e_(e)
  {
    using std::sqrt;
    r_ = sqrt(e.value());
    if (plainValue(r_) == 0)
      f_ = r_;
    else
      f_ = 0.5/r_;
  }
  Ttype value() const { return r_; }
  Ttype deriv(int i) const { return e_.deriv(i)*f_; }
private:
  const E& e_;
  Ttype r_;
  Ttype f_;
};

// sin(E): value sin(E.v); derivatives E.d*cos(E.v), the cosine formed once.
template<class E>
class OpSin : public SurrealSType<OpSin<E>>
{
public:
  VARN_SURREALS_NODE(OpSin, E);
  explicit OpSin(const E& e) : e_(e)
  {
    using std::cos;
    using std::sin;
    s_ = sin(e.value());
    f_ = cos(e.value());
  }
  Ttype value() const { return s_; }
  Ttype deriv(int i) const { return e_.deriv(i)*f_; }
private:
  const E& e_;
  Ttype s_;
  Ttype f_;
};

// cos(E): value cos(E.v); derivatives E.d*(-sin(E.v)), the sine formed once.
template<class E>
class OpCos : public SurrealSType<OpCos<E>>
{
public:
  VARN_SURREALS_NODE(OpCos, E);
  explicit OpCos(const E& e) : e_(e)
  {
    using std::cos;
    using std::sin;
    c_ = cos(e.value());
    f_ = -sin(e.value());
  }
  Ttype value() const { return c_; }
  Ttype deriv(int i) const { return e_.deriv(i)*f_; }
private:
  const E& e_;
  Ttype c_;
  Ttype f_;
};

#undef VARN_SURREALS_NODE

} // namespace SurrealSExp

template<class L, class R>
inline SurrealSExp::OpAdd<L, R> operator+(const SurrealSType<L>& l, const SurrealSType<R>& r)
{
  static_assert(L::N == R::N, "derivative counts differ");
  return SurrealSExp::OpAdd<L, R>(l.cast(), r.cast());
}

template<class L, class R>
inline SurrealSExp::OpSub<L, R> operator-(const SurrealSType<L>& l, const SurrealSType<R>& r)
{
  static_assert(L::N == R::N, "derivative counts differ");
  return SurrealSExp::OpSub<L, R>(l.cast(), r.cast());
}

template<class L, class R>
inline SurrealSExp::OpMul<L, R> operator*(const SurrealSType<L>& l, const SurrealSType<R>& r)
{
  static_assert(L::N == R::N, "derivative counts differ");
  return SurrealSExp::OpMul<L, R>(l.cast(), r.cast());
}

template<class L, class R>
inline SurrealSExp::OpDiv<L, R> operator/(const SurrealSType<L>& l, const SurrealSType<R>& r)
{
  static_assert(L::N == R::N, "derivative counts differ");
  return SurrealSExp::OpDiv<L, R>(l.cast(), r.cast());
}

template<class E>
inline SurrealSExp::OpNeg<E> operator-(const SurrealSType<E>& e)
{
  return SurrealSExp::OpNeg<E>(e.cast());
}

template<class E>
inline const E& operator+(const SurrealSType<E>& e) { return e.cast(); }

template<class E, class C>
inline typename std::enable_if<isSurrealPlain<C>::value, SurrealSExp::OpMulScalar<E> >::type
operator*(const SurrealSType<E>& e, const C& c)
{
  return SurrealSExp::OpMulScalar<E>(e.cast(), double(c));
}

template<class E, class C>
inline typename std::enable_if<isSurrealPlain<C>::value, SurrealSExp::OpMulScalar<E> >::type
operator*(const C& c, const SurrealSType<E>& e)
{
  return SurrealSExp::OpMulScalar<E>(e.cast(), double(c));
}

// Plain factors combine first, in their written order.
template<class E, class C>
inline typename std::enable_if<isSurrealPlain<C>::value, SurrealSExp::OpMulScalar<E> >::type
operator*(const SurrealSExp::OpMulScalar<E>& e, const C& c)
{
  return SurrealSExp::OpMulScalar<E>(e.expr(), e.factor()*double(c));
}

template<class E, class C>
inline typename std::enable_if<isSurrealPlain<C>::value, SurrealSExp::OpMulScalar<E> >::type
operator*(const C& c, const SurrealSExp::OpMulScalar<E>& e)
{
  return SurrealSExp::OpMulScalar<E>(e.expr(), double(c)*e.factor());
}

template<class E, class C>
inline typename std::enable_if<isSurrealPlain<C>::value, SurrealSExp::OpDivScalar<E> >::type
operator/(const SurrealSType<E>& e, const C& c)
{
  return SurrealSExp::OpDivScalar<E>(e.cast(), double(c));
}

template<class E, class C>
inline typename std::enable_if<isSurrealPlain<C>::value, SurrealSExp::OpScalarDiv<E> >::type
operator/(const C& c, const SurrealSType<E>& e)
{
  return SurrealSExp::OpScalarDiv<E>(double(c), e.cast());
}

template<class E, class C>
inline typename std::enable_if<isSurrealPlain<C>::value, SurrealSExp::OpAddScalar<E> >::type
operator+(const SurrealSType<E>& e, const C& c)
{
  return SurrealSExp::OpAddScalar<E>(e.cast(), double(c));
}

template<class E, class C>
inline typename std::enable_if<isSurrealPlain<C>::value, SurrealSExp::OpAddScalar<E> >::type
operator+(const C& c, const SurrealSType<E>& e)
{
  return SurrealSExp::OpAddScalar<E>(e.cast(), double(c));
}

template<class E, class C>
inline typename std::enable_if<isSurrealPlain<C>::value, SurrealSExp::OpAddScalar<E> >::type
operator-(const SurrealSType<E>& e, const C& c)
{
  return SurrealSExp::OpAddScalar<E>(e.cast(), -double(c));
}

template<class E, class C>
inline typename std::enable_if<isSurrealPlain<C>::value, SurrealSExp::OpScalarSub<E> >::type
operator-(const C& c, const SurrealSType<E>& e)
{
  return SurrealSExp::OpScalarSub<E>(double(c), e.cast());
}

template<class E>
inline SurrealSExp::OpSqrt<E> sqrt(const SurrealSType<E>& e)
{
  return SurrealSExp::OpSqrt<E>(e.cast());
}

template<class E>
inline SurrealSExp::OpSin<E> sin(const SurrealSType<E>& e)
{
  return SurrealSExp::OpSin<E>(e.cast());
}

template<class E>
inline SurrealSExp::OpCos<E> cos(const SurrealSType<E>& e)
{
  return SurrealSExp::OpCos<E>(e.cast());
}

// "(" value ";" derivatives separated by "," ")", each in the stream's format.
template<int N_, class T>
inline std::ostream& operator<<(std::ostream& out, const SurrealS<N_, T>& x)
{
  out << "(" << x.value() << ";";
  for (int i = 0; i < N_; i++)
  {
    if (i > 0) out << ",";
    out << x.deriv(i);
  }
  return out << ")";
}

} // namespace VARN

#endif // VARN_SURREAL_SURREALS_H
