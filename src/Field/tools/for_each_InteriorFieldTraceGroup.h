// for_each_InteriorFieldTraceGroup<TopoDim>::apply(functor, field): hands the functor the
// interior-trace groups it asks for (GroupFunctorType.h), each as its concrete class; the
// topologies are tested in the dimension's order (for volumes Triangle before Quad). A
// group of any other topology raises DeveloperException
// "unknown interior trace topology\n"; the groups handed over before keep what the
// functor did. The accessors' own refusals pass through.
#ifndef VARN_FIELD_TOOLS_FOR_EACH_INTERIORFIELDTRACEGROUP_H
#define VARN_FIELD_TOOLS_FOR_EACH_INTERIORFIELDTRACEGROUP_H

#include <vector>

#include "Field/FieldType.h"
#include "Field/tools/GroupFunctorType.h"
#include "Field/tools/GroupWalk.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace detail
{

// The interior-trace groups of a field, as the walk reads them.
struct InteriorTraceKind
{
  template<class F> using hasList = hasTraceGroupList<F>;
  template<class F> static const std::vector<int>& list(F& f) { return f.traceGroupList(); }
  template<class Fld> static int count(Fld& f) { return f.nInteriorTraceGroups(); }
  template<class Fld> static decltype(auto) base(Fld& f, int g) { return f.getInteriorTraceGroupBase(g); }
  template<class Fld> static decltype(auto) baseGlobal(Fld& f, int g) { return f.getInteriorTraceGroupBaseGlobal(g); }
  template<class T, class Fld> static decltype(auto) group(Fld& f, int g)
  {
    return f.template getInteriorTraceGroup<T>(g);
  }
  template<class T, class Fld> static decltype(auto) groupGlobal(Fld& f, int g)
  {
    return f.template getInteriorTraceGroupGlobal<T>(g);
  }
  [[noreturn]] static void unknownTopology() { VARN_DEVELOPER_EXCEPTION("unknown interior trace topology\n"); }
};

} // namespace detail

template<class TopoDim>
struct for_each_InteriorFieldTraceGroup
{
  template<class Functor, class FieldClass>
  static void apply(GroupFunctorInteriorTraceType<Functor>&& functor, const FieldType<FieldClass>& field)
  {
    detail::walkGroups<detail::InteriorTraceKind, Topologies>(functor.cast(), field.cast());
  }
  template<class Functor, class FieldClass>
  static void apply(GroupFunctorInteriorTraceType<Functor>&& functor, FieldType<FieldClass>& field)
  {
    detail::walkGroups<detail::InteriorTraceKind, Topologies>(functor.cast(), field.cast());
  }

private:
  typedef typename detail::FieldTopologies<TopoDim>::Traces Topologies;
};

} // namespace VARN

#endif // VARN_FIELD_TOOLS_FOR_EACH_INTERIORFIELDTRACEGROUP_H
