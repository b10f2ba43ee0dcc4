// The functor bases of the group dispatch (for_each_CellGroup.h and its trace twins) and
// what the dispatchers share: the topologies of each dimension in their test order and
// the choice of one by a group's topology.
//
// A group functor derives from the base of each kind it serves, naming itself
// (class F : public GroupFunctorCellType<F>). The kind of functor decides the walk:
// - a functor with a list of grid group numbers (cellGroupList() for cells,
//   traceGroupList() for traces) is handed, in list order, the group of each listed grid
//   group through the field's by-grid-number accessors, as apply<Topology>(group);
// - any other functor is handed every group of the field in table order, with its index,
//   as apply(group, g).
// Groups are handed const when the field is, modifiable otherwise.
#ifndef VARN_FIELD_TOOLS_GROUPFUNCTORTYPE_H
#define VARN_FIELD_TOOLS_GROUPFUNCTORTYPE_H

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Topology/Dimension.h"
#include "Topology/ElementTopology.h"

namespace VARN
{

template<class Functor>
struct GroupFunctorCellType
{
  Functor& cast() { return static_cast<Functor&>(*this); }
};
template<class Functor>
struct GroupFunctorHubTraceType
{
  Functor& cast() { return static_cast<Functor&>(*this); }
};
template<class Functor>
struct GroupFunctorInteriorTraceType
{
  Functor& cast() { return static_cast<Functor&>(*this); }
};
template<class Functor>
struct GroupFunctorBoundaryTraceType
{
  Functor& cast() { return static_cast<Functor&>(*this); }
};

namespace detail
{

// The cell and trace topologies of each dimension, in the order they are tested.
template<class TopoDim> struct FieldTopologies;
template<> struct FieldTopologies<TopoD1>
{
  typedef std::tuple<Line> Cells;
  typedef std::tuple<Node> Traces;
};
template<> struct FieldTopologies<TopoD2>
{
  typedef std::tuple<Triangle, Quad> Cells;
  typedef std::tuple<Line> Traces;
};
template<> struct FieldTopologies<TopoD3>
{
  typedef std::tuple<Tet, Hex> Cells;
  typedef std::tuple<Triangle, Quad> Traces;
};
template<> struct FieldTopologies<TopoD4>
{
  typedef std::tuple<Pentatope> Cells;
  typedef std::tuple<Tet> Traces;
};

// Calls visit with a value of the first topology of List equal to id; false when none is.
template<class List, std::size_t I = 0, class Visit>
bool visitTopology(const std::type_info& id, Visit&& visit)
{
  if constexpr (I == std::tuple_size<List>::value)
    return false;
  else
  {
    typedef typename std::tuple_element<I, List>::type Topology;
    if (id == typeid(Topology))
    {
      visit(Topology());
      return true;
    }
    return visitTopology<List, I + 1>(id, std::forward<Visit>(visit));
  }
}

// Whether a functor walks a list of grid cell groups or of grid trace groups.
template<class F, class = void> struct hasCellGroupList : std::false_type {};
template<class F>
struct hasCellGroupList<F, std::void_t<decltype(std::declval<const F&>().cellGroupList())>> : std::true_type {};
template<class F, class = void> struct hasTraceGroupList : std::false_type {};
template<class F>
struct hasTraceGroupList<F, std::void_t<decltype(std::declval<const F&>().traceGroupList())>> : std::true_type {};

} // namespace detail
} // namespace VARN

#endif // VARN_FIELD_TOOLS_GROUPFUNCTORTYPE_H
