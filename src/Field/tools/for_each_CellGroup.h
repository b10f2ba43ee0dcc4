// for_each_CellGroup<TopoDim>::apply(functor, field): hands the functor the cell groups
// it asks for (GroupFunctorType.h), each as its concrete class; the topologies are tested
// in the dimension's order (for volumes Tet before Hex). A group of any other topology
// raises DeveloperException "unknown cell topology\n"; the groups handed over before keep
// what the functor did. The accessors' own refusals pass through.
#ifndef VARN_FIELD_TOOLS_FOR_EACH_CELLGROUP_H
#define VARN_FIELD_TOOLS_FOR_EACH_CELLGROUP_H

#include <vector>

#include "Field/FieldType.h"
#include "Field/tools/GroupFunctorType.h"
#include "Field/tools/GroupWalk.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace detail
{

// The cell groups of a field, as the walk reads them.
struct CellKind
{
  template<class F> using hasList = hasCellGroupList<F>;
  template<class F> static const std::vector<int>& list(F& f) { return f.cellGroupList(); }
  template<class Fld> static int count(Fld& f) { return f.nCellGroups(); }
  template<class Fld> static decltype(auto) base(Fld& f, int g) { return f.getCellGroupBase(g); }
  template<class Fld> static decltype(auto) baseGlobal(Fld& f, int g) { return f.getCellGroupBaseGlobal(g); }
  template<class T, class Fld> static decltype(auto) group(Fld& f, int g)
  {
    return f.template getCellGroup<T>(g);
  }
  template<class T, class Fld> static decltype(auto) groupGlobal(Fld& f, int g)
  {
    return f.template getCellGroupGlobal<T>(g);
  }
  [[noreturn]] static void unknownTopology() { VARN_DEVELOPER_EXCEPTION("unknown cell topology\n"); }
};

} // namespace detail

template<class TopoDim>
struct for_each_CellGroup
{
  template<class Functor, class FieldClass>
  static void apply(GroupFunctorCellType<Functor>&& functor, const FieldType<FieldClass>& field)
  {
    detail::walkGroups<detail::CellKind, Topologies>(functor.cast(), field.cast());
  }
  template<class Functor, class FieldClass>
  static void apply(GroupFunctorCellType<Functor>&& functor, FieldType<FieldClass>& field)
  {
    detail::walkGroups<detail::CellKind, Topologies>(functor.cast(), field.cast());
  }

private:
  typedef typename detail::FieldTopologies<TopoDim>::Cells Topologies;
};

} // namespace VARN

#endif // VARN_FIELD_TOOLS_FOR_EACH_CELLGROUP_H
