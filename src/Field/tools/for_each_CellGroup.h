// for_each_CellGroup<TopoDim>::apply(functor, field): hands the functor the cell groups
// it asks for (GroupFunctorType.h), each as its concrete class; the topologies are tested
// in the dimension's order (for volumes Tet before Hex). A group of any other topology
// raises DeveloperException "unknown cell topology\n"; the groups handed over before keep
// what the functor did. The accessors' own refusals pass through.
#ifndef VARN_FIELD_TOOLS_FOR_EACH_CELLGROUP_H
#define VARN_FIELD_TOOLS_FOR_EACH_CELLGROUP_H

#include "Field/FieldType.h"
#include "Field/tools/GroupFunctorType.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class TopoDim>
struct for_each_CellGroup
{
  template<class Functor, class FieldClass>
  static void apply(GroupFunctorCellType<Functor>&& functor, const FieldType<FieldClass>& field)
  {
    walk(functor.cast(), field.cast());
  }
  template<class Functor, class FieldClass>
  static void apply(GroupFunctorCellType<Functor>&& functor, FieldType<FieldClass>& field)
  {
    walk(functor.cast(), field.cast());
  }

private:
  typedef typename detail::FieldTopologies<TopoDim>::Cells Topologies;

  template<class Functor, class Field>
  static void walk(Functor& functor, Field& field)
  {
    if constexpr (detail::hasCellGroupList<Functor>::value)
    {
      const std::vector<int>& list = functor.cellGroupList();
      for (std::size_t i = 0; i < list.size(); i++)
      {
        const int g = list[i];
        auto visit = [&](auto topology)
        {
          typedef decltype(topology) Topology;
          functor.template apply<Topology>(field.template getCellGroupGlobal<Topology>(g));
        };
        if (!detail::visitTopology<Topologies>(field.getCellGroupBaseGlobal(g).topoTypeID(), visit))
          VARN_DEVELOPER_EXCEPTION("unknown cell topology\n");
      }
    }
    else
    {
      for (int g = 0; g < field.nCellGroups(); g++)
      {
        auto visit = [&](auto topology)
        { functor.apply(field.template getCellGroup<decltype(topology)>(g), g); };
        if (!detail::visitTopology<Topologies>(field.getCellGroupBase(g).topoTypeID(), visit))
          VARN_DEVELOPER_EXCEPTION("unknown cell topology\n");
      }
    }
  }
};

} // namespace VARN

#endif // VARN_FIELD_TOOLS_FOR_EACH_CELLGROUP_H
