// Bezier_ClosedProduct: the product of two Bezier functions in closed form for the degree
// pairs that have one, written out term by term so that every caller (the general product
// and the distance searches' sums of products, which name the degrees at compile time)
// computes the same values in the same order. Header only; no state, no error.
#ifndef RQ_BASE_BEZIERCLOSEDPRODUCT_H
#define RQ_BASE_BEZIERCLOSEDPRODUCT_H

namespace RQ
{

// The product of degree na + nb of two functions whose coefficient products are
// term(i, j) (a[i] b[j], or the sum over coordinates for the dot product), into
// out[k * outStride], for nb 0 and the degree pairs (2, 1), (2, 3) and (3, 2): true then,
// false (out untouched) for any other pair.
template<class Term>
inline bool Bezier_ClosedProduct(int na, int nb, Term term, double* out, int outStride)
{
  auto o = [out, outStride](int k) -> double& { return out[k * outStride]; };
  if (nb == 0)
  {
    for (int k = 0; k <= na; k++)
      o(k) = term(k, 0);
    return true;
  }
  if (na == 2 && nb == 1)
  {
    o(0) = term(0, 0);
    o(1) = term(0, 1) / 3.0 + 2.0 * term(1, 0) / 3.0;
    o(2) = 2.0 * term(1, 1) / 3.0 + term(2, 0) / 3.0;
    o(3) = term(2, 1);
    return true;
  }
  if (na == 2 && nb == 3)
  {
    o(0) = term(0, 0);
    o(1) = 0.6 * term(0, 1) + 0.4 * term(1, 0);
    o(2) = 0.3 * term(0, 2) + 0.6 * term(1, 1) + 0.1 * term(2, 0);
    o(3) = 0.1 * term(0, 3) + 0.6 * term(1, 2) + 0.3 * term(2, 1);
    o(4) = 0.4 * term(1, 3) + 0.6 * term(2, 2);
    o(5) = term(2, 3);
    return true;
  }
  if (na == 3 && nb == 2)
  {
    o(0) = term(0, 0);
    o(1) = 0.4 * term(0, 1) + 0.6 * term(1, 0);
    o(2) = 0.1 * term(0, 2) + 0.6 * term(1, 1) + 0.3 * term(2, 0);
    o(3) = 0.3 * term(1, 2) + 0.6 * term(2, 1) + 0.1 * term(3, 0);
    o(4) = 0.6 * term(2, 2) + 0.4 * term(3, 1);
    o(5) = term(3, 2);
    return true;
  }
  return false;
}

} // namespace RQ

#endif
