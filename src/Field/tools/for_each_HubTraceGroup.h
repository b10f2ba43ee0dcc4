// for_each_HubTraceGroup<TopoDim>::apply(functor, field): hands the functor the hub-trace
// groups it asks for (GroupFunctorType.h), each as its concrete class; the topologies are
// tested in the dimension's order (for volumes Triangle before Quad). A group of any
// other topology raises DeveloperException "unknown hub trace topology\n"; the groups
// handed over before keep what the functor did. The accessors' own refusals pass through.
#ifndef VARN_FIELD_TOOLS_FOR_EACH_HUBTRACEGROUP_H
#define VARN_FIELD_TOOLS_FOR_EACH_HUBTRACEGROUP_H

#include "Field/FieldType.h"
#include "Field/tools/GroupFunctorType.h"
#include "tools/VARNException.h"

namespace VARN
{

template<class TopoDim>
struct for_each_HubTraceGroup
{
  template<class Functor, class FieldClass>
  static void apply(GroupFunctorHubTraceType<Functor>&& functor, const FieldType<FieldClass>& field)
  {
    walk(functor.cast(), field.cast());
  }
  template<class Functor, class FieldClass>
  static void apply(GroupFunctorHubTraceType<Functor>&& functor, FieldType<FieldClass>& field)
  {
    walk(functor.cast(), field.cast());
  }

private:
  typedef typename detail::FieldTopologies<TopoDim>::Traces Topologies;

  template<class Functor, class Field>
  static void walk(Functor& functor, Field& field)
  {
    if constexpr (detail::hasTraceGroupList<Functor>::value)
    {
      const std::vector<int>& list = functor.traceGroupList();
      for (std::size_t i = 0; i < list.size(); i++)
      {
        const int g = list[i];
        auto visit = [&](auto topology)
        {
          typedef decltype(topology) Topology;
          functor.template apply<Topology>(field.template getHubTraceGroupGlobal<Topology>(g));
        };
        if (!detail::visitTopology<Topologies>(field.getHubTraceGroupBaseGlobal(g).topoTypeID(), visit))
          VARN_DEVELOPER_EXCEPTION("unknown hub trace topology\n");
      }
    }
    else
    {
      for (int g = 0; g < field.nHubTraceGroups(); g++)
      {
        auto visit = [&](auto topology)
        { functor.apply(field.template getHubTraceGroup<decltype(topology)>(g), g); };
        if (!detail::visitTopology<Topologies>(field.getHubTraceGroupBase(g).topoTypeID(), visit))
          VARN_DEVELOPER_EXCEPTION("unknown hub trace topology\n");
      }
    }
  }
};

} // namespace VARN

#endif // VARN_FIELD_TOOLS_FOR_EACH_HUBTRACEGROUP_H
