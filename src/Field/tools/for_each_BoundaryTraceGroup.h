// for_each_BoundaryTraceGroup<TopoDim>::apply(functor, field): hands the functor the
// boundary-trace groups it asks for (GroupFunctorType.h), each as its concrete class; the
// topologies are tested in the dimension's order (for volumes Triangle before Quad). A
// group of any other topology raises DeveloperException
// "unknown boundary trace topology\n"; the groups handed over before keep what the
// functor did. The accessors' own refusals pass through.
#ifndef VARN_FIELD_TOOLS_FOR_EACH_BOUNDARYTRACEGROUP_H
#define VARN_FIELD_TOOLS_FOR_EACH_BOUNDARYTRACEGROUP_H

#include <vector>

#include "Field/FieldType.h"
#include "Field/tools/GroupFunctorType.h"
#include "Field/tools/GroupWalk.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace detail
{

// The boundary-trace groups of a field, as the walk reads them.
struct BoundaryTraceKind
{
  template<class F> using hasList = hasTraceGroupList<F>;
  template<class F> static const std::vector<int>& list(F& f) { return f.traceGroupList(); }
  template<class Fld> static int count(Fld& f) { return f.nBoundaryTraceGroups(); }
  template<class Fld> static decltype(auto) base(Fld& f, int g) { return f.getBoundaryTraceGroupBase(g); }
  template<class Fld> static decltype(auto) baseGlobal(Fld& f, int g) { return f.getBoundaryTraceGroupBaseGlobal(g); }
  template<class T, class Fld> static decltype(auto) group(Fld& f, int g)
  {
    return f.template getBoundaryTraceGroup<T>(g);
  }
  template<class T, class Fld> static decltype(auto) groupGlobal(Fld& f, int g)
  {
    return f.template getBoundaryTraceGroupGlobal<T>(g);
  }
  [[noreturn]] static void unknownTopology() { VARN_DEVELOPER_EXCEPTION("unknown boundary trace topology\n"); }
};

} // namespace detail

template<class TopoDim>
struct for_each_BoundaryTraceGroup
{
  template<class Functor, class FieldClass>
  static void apply(GroupFunctorBoundaryTraceType<Functor>&& functor, const FieldType<FieldClass>& field)
  {
    detail::walkGroups<detail::BoundaryTraceKind, Topologies>(functor.cast(), field.cast());
  }
  template<class Functor, class FieldClass>
  static void apply(GroupFunctorBoundaryTraceType<Functor>&& functor, FieldType<FieldClass>& field)
  {
    detail::walkGroups<detail::BoundaryTraceKind, Topologies>(functor.cast(), field.cast());
  }

private:
  typedef typename detail::FieldTopologies<TopoDim>::Traces Topologies;
};

} // namespace VARN

#endif // VARN_FIELD_TOOLS_FOR_EACH_BOUNDARYTRACEGROUP_H
