// The class tables of the basis topologies and the lookups made in them. Each topology
// lists its classes once, one row per family and order with the texts the class reports;
// the factory and the static basis pointers find the instances there, and each class
// reads its own texts there at compile time.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONCLASSES_H
#define VARN_BASISFUNCTION_BASISFUNCTIONCLASSES_H

#include <cstddef>
#include <string>
#include <utility>

#include "BasisFunction/BasisFunctionCategory.h"

namespace VARN
{

// One class of a topology. Its texts are reported exactly as written here.
struct BasisFunctionClass
{
  BasisFunctionCategory category;
  int order;
  // The length check of the evaluations, as AssertionException reports it.
  const char* condition = nullptr;
  // Where the second derivatives are not provided: the text they raise DeveloperException with.
  const char* hessianRefusal = nullptr;
  // The length check of the second derivatives, where it is written otherwise; nullptr
  // refuses them without a check.
  const char* hessianCondition = condition;
};

namespace BasisFunctionClasses
{

// The index of the row of (category, order) in rows, N when there is none. (An index, not
// a pointer: comparisons of addresses are not constant expressions under every set of
// compiler checks.)
template<std::size_t N>
constexpr std::size_t indexOf(const BasisFunctionClass (&rows)[N], BasisFunctionCategory category, int order)
{
  for (std::size_t k = 0; k < N; k++)
    if (rows[k].category == category && rows[k].order == order)
      return k;
  return N;
}

// The row of (category, order) in rows, nullptr when there is none.
template<std::size_t N>
constexpr const BasisFunctionClass* find(const BasisFunctionClass (&rows)[N], BasisFunctionCategory category, int order)
{
  const std::size_t k = indexOf(rows, category, order);
  return k < N ? &rows[k] : nullptr;
}

// The row of the class of family Category and order Order in Table::rows.
template<class Table, class Category, int Order>
constexpr const BasisFunctionClass& rowOf()
{
  constexpr std::size_t N = sizeof(Table::rows)/sizeof(Table::rows[0]);
  constexpr std::size_t k = indexOf(Table::rows, BasisFunctionCategoryOf<Category>::value, Order);
  static_assert(k < N, "every basis class has a row in the table of its topology");
  return Table::rows[k];
}

namespace detail
{

template<class Base, class Class>
const Base* instanceOf() { return Class::singleton(); }

template<class Table, template<class, int> class Class, class Base, std::size_t... I>
const Base* instance(BasisFunctionCategory category, int order, std::index_sequence<I...>)
{
  typedef const Base* (*Getter)();
  static constexpr Getter getters[] = {
    &instanceOf<Base, Class<typename BasisFunctionCategoryTag<Table::rows[I].category>::type, Table::rows[I].order>>...};
  for (std::size_t k = 0; k < sizeof...(I); k++)
    if (Table::rows[k].category == category && Table::rows[k].order == order)
      return getters[k]();
  return nullptr;
}

} // namespace detail

// The one instance of the class (category, order) of Table::rows, nullptr when the table
// has no such row; Class<Category, Order> is the class template of the topology.
template<class Table, template<class, int> class Class, class Base>
const Base* instance(BasisFunctionCategory category, int order)
{
  return detail::instance<Table, Class, Base>(category, order,
                                              std::make_index_sequence<sizeof(Table::rows)/sizeof(Table::rows[0])>());
}

// The factory's refusal of (category, order): "Error in <owner>::getBasisFunction:
// unexpected <family> order = <order>" for a family of the table, "... unexpected basis
// function category = <code>" for any other code, each ending in a newline.
template<class Table>
std::string refusal(const std::string& owner, BasisFunctionCategory category, int order)
{
  const std::string head = "Error in " + owner + "::getBasisFunction: unexpected ";
  const char* const families[] = {"Legendre", "Lagrange", "Bernstein", "RBS", "hierarchical"};
  for (const BasisFunctionClass& row : Table::rows)
    if (row.category == category)
      return head + families[category] + " order = " + std::to_string(order) + "\n";
  return head + "basis function category = " + std::to_string(static_cast<int>(category)) + "\n";
}

} // namespace BasisFunctionClasses
} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONCLASSES_H
