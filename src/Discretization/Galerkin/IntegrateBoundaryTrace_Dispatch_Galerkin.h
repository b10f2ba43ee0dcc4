// IntegrateBoundaryTrace_Dispatch_Galerkin<PDEND, BCNDConvert, BCVector, DiscTag>: the
// boundary-trace integrands of an equation set, made from its boundary-condition
// dictionary: one Galerkin boundary-condition integrand (IntegrandBCType) per key, in the
// dictionary's key order, bound to the key's condition object and to the boundary-trace
// groups that carry the key.
//
// Contract:
// - BCVector lists the condition classes (in dispatch order); a condition object is
//   recognised as BCNDConvert<PhysD3, BC> of one of them. The integrands refer to the PDE
//   and to the condition objects of the given map, which must outlive the dispatch
//   object; the list owns the integrands through shared pointers and never changes after
//   construction.
// - Construction raises BCKeyError ("Could not find: '<key>' in BoundaryGroups:\n" and
//   " <name>\n" per known name) for a key without a group list, std::out_of_range
//   ("map::at") for a key without a condition object, DeveloperException "Should not be
//   possible to get here." for a condition of no listed class; nothing is left then.
#ifndef VARN_DISCRETIZATION_GALERKIN_INTEGRATEBOUNDARYTRACE_DISPATCH_GALERKIN_H
#define VARN_DISCRETIZATION_GALERKIN_INTEGRATEBOUNDARYTRACE_DISPATCH_GALERKIN_H

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/mpl/begin_end.hpp>
#include <boost/mpl/deref.hpp>
#include <boost/mpl/next.hpp>
#include <boost/mpl/placeholders.hpp>
#include <boost/mpl/transform.hpp>

#include "Discretization/Galerkin/Galerkin.h"
#include "Discretization/Galerkin/IntegrandBoundaryTrace_LinearScalar_varnLG_Galerkin.h"
#include "Discretization/IntegrateBoundaryTrace_Dispatch.h"
#include "Python/PyDict.h"
#include "Topology/Dimension.h"
#include "pde/BCCategory.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace DispatchGalerkinDetail
{
// Whether id is BCNDConvert<PhysD3, BC> for a BC from Iter to End.
template <template <class, class> class BCNDConvert, class Iter, class End>
struct IsListed
{
  static bool check(const std::type_info& id)
  {
    typedef typename boost::mpl::deref<Iter>::type BC;
    return id == typeid(BCNDConvert<PhysD3, BC>) ||
           IsListed<BCNDConvert, typename boost::mpl::next<Iter>::type, End>::check(id);
  }
};
template <template <class, class> class BCNDConvert, class End>
struct IsListed<BCNDConvert, End, End>
{
  static bool check(const std::type_info&) { return false; }
};
} // namespace DispatchGalerkinDetail

template <class PDEND, template <class, class> class BCNDConvert, class BCVector, class DiscTag>
class IntegrateBoundaryTrace_Dispatch_Galerkin : public IntegrateBoundaryTrace_Dispatch<PDEND, BCNDConvert, BCVector, DiscTag>
{
  typedef IntegrateBoundaryTrace_Dispatch<PDEND, BCNDConvert, BCVector, DiscTag> BaseType;

public:
  // The condition classes in their adapters, as the integrand dispatches them.
  typedef typename boost::mpl::transform<BCVector, BCNDConvert<PhysD3, boost::mpl::_1>>::type NDBCVector;
  typedef IntegrandBoundaryTrace<PDEND, NDVectorCategory<NDBCVector, BCCategory::LinearScalar_varnLG>, Galerkin>
    IntegrandBCType;
  typedef std::map<std::string, std::shared_ptr<BCBase>> BCMap;

  IntegrateBoundaryTrace_Dispatch_Galerkin(const PDEND& pde, const PyDict& bcList, const BCMap& bcs,
                                           const std::map<std::string, std::vector<int>>& bcBoundaryGroups)
  {
    typedef typename boost::mpl::begin<BCVector>::type Begin;
    typedef typename boost::mpl::end<BCVector>::type End;
    for (const std::string& key : bcList.stringKeys())
    {
      const auto groups = bcBoundaryGroups.find(key);
      if (groups == bcBoundaryGroups.end())
        BaseType::BCKeyError(key, bcBoundaryGroups);
      const BCBase& bc = *bcs.at(key);
      if (!DispatchGalerkinDetail::IsListed<BCNDConvert, Begin, End>::check(bc.derivedTypeID()))
        VARN_DEVELOPER_EXCEPTION("Should not be possible to get here.");
      integrands_.push_back(std::make_shared<IntegrandBCType>(pde, bc, groups->second));
    }
    integrands_.shrink_to_fit();
  }

  const std::vector<std::shared_ptr<IntegrandBoundaryTraceBase>>& integrands() const { return integrands_; }

protected:
  std::vector<std::shared_ptr<IntegrandBoundaryTraceBase>> integrands_;
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_GALERKIN_INTEGRATEBOUNDARYTRACE_DISPATCH_GALERKIN_H
