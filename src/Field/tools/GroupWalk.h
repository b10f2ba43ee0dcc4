// detail::walkGroups<Kind, Topologies>(functor, field): the one walk behind the
// for_each_*Group dispatchers. A functor with a group list (cellGroupList() or
// traceGroupList()) gets each listed grid group in list order, as its concrete class,
// through apply<Topology>(group); any other functor gets every group of the field in
// index order through apply(group, g). Kind names the group kind's accessors and, in
// its dispatcher's own file, raises that kind's "unknown ... topology" error when a
// group's topology is not among Topologies; the groups handed over before keep what the
// functor did.
#ifndef VARN_FIELD_TOOLS_GROUPWALK_H
#define VARN_FIELD_TOOLS_GROUPWALK_H

#include <vector>

#include "Field/tools/GroupFunctorType.h"

namespace VARN
{
namespace detail
{

template<class Kind, class Topologies, class Functor, class Field>
void walkGroups(Functor& functor, Field& field)
{
  if constexpr (Kind::template hasList<Functor>::value)
  {
    const std::vector<int>& list = Kind::list(functor);
    for (std::size_t i = 0; i < list.size(); i++)
    {
      const int g = list[i];
      auto visit = [&](auto topology)
      {
        typedef decltype(topology) Topology;
        functor.template apply<Topology>(Kind::template groupGlobal<Topology>(field, g));
      };
      if (!visitTopology<Topologies>(Kind::baseGlobal(field, g).topoTypeID(), visit))
        Kind::unknownTopology();
    }
  }
  else
  {
    for (int g = 0; g < Kind::count(field); g++)
    {
      auto visit = [&](auto topology)
      { functor.apply(Kind::template group<decltype(topology)>(field, g), g); };
      if (!visitTopology<Topologies>(Kind::base(field, g).topoTypeID(), visit))
        Kind::unknownTopology();
    }
  }
}

} // namespace detail
} // namespace VARN

#endif // VARN_FIELD_TOOLS_GROUPWALK_H
