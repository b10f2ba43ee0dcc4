// Basis families: the run-time family code and the empty family tag types that select a
// family as a template argument, with the code each tag stands for and the tag of each
// code.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONCATEGORY_H
#define VARN_BASISFUNCTION_BASISFUNCTIONCATEGORY_H

namespace VARN
{

// Codes arrive as plain ints (from files and callers); with a fixed underlying type every
// int is a value of the type, so an unknown code reaches the lookups' refusal.
enum BasisFunctionCategory : int
{
  BasisFunctionCategory_Legendre = 0,
  BasisFunctionCategory_Lagrange = 1,
  BasisFunctionCategory_Bernstein = 2,
  BasisFunctionCategory_RBS = 3,
  BasisFunctionCategory_Hierarchical = 4,
  BasisFunctionCategory_None = 5
};

struct Legendre {};
struct Lagrange {};
struct Bernstein {};
struct RBS {};
struct Hierarchical {};

template<class Category> struct BasisFunctionCategoryOf;

template<> struct BasisFunctionCategoryOf<Legendre>
{ static const BasisFunctionCategory value = BasisFunctionCategory_Legendre; };
template<> struct BasisFunctionCategoryOf<Lagrange>
{ static const BasisFunctionCategory value = BasisFunctionCategory_Lagrange; };
template<> struct BasisFunctionCategoryOf<Bernstein>
{ static const BasisFunctionCategory value = BasisFunctionCategory_Bernstein; };
template<> struct BasisFunctionCategoryOf<RBS>
{ static const BasisFunctionCategory value = BasisFunctionCategory_RBS; };
template<> struct BasisFunctionCategoryOf<Hierarchical>
{ static const BasisFunctionCategory value = BasisFunctionCategory_Hierarchical; };

template<BasisFunctionCategory Code> struct BasisFunctionCategoryTag;

template<> struct BasisFunctionCategoryTag<BasisFunctionCategory_Legendre> { typedef Legendre type; };
template<> struct BasisFunctionCategoryTag<BasisFunctionCategory_Lagrange> { typedef Lagrange type; };
template<> struct BasisFunctionCategoryTag<BasisFunctionCategory_Bernstein> { typedef Bernstein type; };
template<> struct BasisFunctionCategoryTag<BasisFunctionCategory_RBS> { typedef RBS type; };
template<> struct BasisFunctionCategoryTag<BasisFunctionCategory_Hierarchical> { typedef Hierarchical type; };

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONCATEGORY_H
