// The boundary-trace integrands made from a boundary-condition dictionary: one per key in
// the dictionary's order, each bound to its condition object and groups; an empty
// dictionary; the refusals of a key without groups, without a condition object, and of a
// condition of a class outside the list.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Discretization/Galerkin/IntegrateBoundaryTrace_Dispatch_Galerkin.h"
#include "pde/BCParameters.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"
#include "src/Discretization/DiscretizationTestGrid.h"
#include "src/pde/PDETestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// A dictionary of boundary conditions is turned into condition objects by createBCs, and a
// Dispatch built from the PDE, that dictionary, the objects and a map of groups is then inspected
// or expected to throw. The dictionary's keys tie the inputs together: the same key finds the
// condition and its groups. The tests share one PDE and start from equal dictionaries; the
// refusals each spoil one input and leave the others usable.
typedef BCLinearizedIncompressiblePotential3DVector<Real> BCVector;
typedef IntegrateBoundaryTrace_Dispatch_Galerkin<PDEND, BCNDConvertSpace, BCVector, Galerkin> Dispatch;
typedef std::map<std::string, std::vector<int>> GroupMap;

// One object serves every test because the integrands are checked for its address, not for equal
// values.
const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});

PyDict dictionary()
{
  PyDict d;
  d["Wing"] = bcEntry("Wall");
  PyDict far = bcEntry("Dirichlet");
  far["q"] = 0.5;
  d["Farfield"] = far;
  PyDict out = bcEntry("Neumann");
  out["gradqn"] = 0.25;
  d["Outflow"] = out;
  return d;
}

TEST(IntegrateBoundaryTrace_Dispatch_Galerkin, OneIntegrandPerKeyInTheDictionarysOrder)
{
  PyDict d = dictionary();
  const Dispatch::BCMap bcs = BCParameters<BCVector>::createBCs(pde, d);
  // Group 2 is listed under two keys and Outflow has an empty list; both are accepted, since a key
  // with an empty list still counts as present and gets its integrand.
  const GroupMap groups = {{"Wing", {0, 2}}, {"Farfield", {2}}, {"Outflow", {}}};
  const Dispatch dispatch(pde, d, bcs, groups);

  const std::vector<std::string> keys = d.stringKeys();
  ASSERT_EQ(dispatch.integrands().size(), keys.size());
  // Capacity equal to size pins down that the storage holds no spare room for the three entries.
  EXPECT_EQ(dispatch.integrands().capacity(), keys.size());
  for (std::size_t k = 0; k < keys.size(); k++)
  {
    const Dispatch::IntegrandBCType& integrand = dispatch.integrands()[k]->cast<Dispatch::IntegrandBCType>();
    // Comparing addresses shows that the integrand refers to the object held in the map, not to a
    // copy.
    EXPECT_EQ(&integrand.bc(), bcs.at(keys[k]).get()) << keys[k];
    EXPECT_EQ(&integrand.pde(), &pde);
    EXPECT_EQ(integrand.boundaryGroups(), groups.at(keys[k])) << keys[k];
    EXPECT_FALSE(integrand.needsFieldTrace());
    EXPECT_FALSE(integrand.skipBoundaryTrace());
  }

  PyDict empty;
  EXPECT_TRUE(Dispatch(pde, empty, Dispatch::BCMap(), GroupMap()).integrands().empty());
}

TEST(IntegrateBoundaryTrace_Dispatch_Galerkin, KeysWithoutGroupsOrConditionsAreRefused)
{
  PyDict d = dictionary();
  const Dispatch::BCMap bcs = BCParameters<BCVector>::createBCs(pde, d);
  // Tail has groups but no dictionary entry, yet the message names Outflow, the dictionary key
  // that lacks groups; Tail appears only among the known names, in sorted order.
  EXPECT_EQ(developerText(messageOf<DeveloperException>(
              [&] { Dispatch(pde, d, bcs, GroupMap{{"Wing", {0}}, {"Farfield", {1}}, {"Tail", {2}}}); })),
            "Developer Error!!!\nCould not find: 'Outflow' in BoundaryGroups:\n Farfield\n Tail\n Wing\n");

  const GroupMap groups = {{"Wing", {0}}, {"Farfield", {1}}, {"Outflow", {2}}};
  // Erasing from a copy leaves bcs complete for the case after it; the groups now cover all three
  // keys, so only the absent condition can cause the throw.
  Dispatch::BCMap missing = bcs;
  missing.erase("Farfield");
  EXPECT_THROW(Dispatch(pde, d, missing, groups), std::out_of_range);

  // A condition object of a class outside the list (here over another number type).
  Dispatch::BCMap foreign = bcs;
  const PDEND6 pde6(DLA::VectorS<3, SurrealS<6>>{1, 0, 0}, DLA::VectorS<3, SurrealS<6>>{0, 0, 0},
                    DLA::VectorS<3, SurrealS<6>>{0, 0, 0});
  PyDict wall;
  // The key and its groups stay valid here, so the refusal comes from the object's class alone.
  foreign["Wing"] =
    std::make_shared<BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeWall, SurrealS<6>>>>(pde6,
                                                                                                             wall);
  EXPECT_EQ(developerText(messageOf<DeveloperException>([&] { Dispatch(pde, d, foreign, groups); })),
            "Developer Error!!!\nShould not be possible to get here.");
}

} // namespace
