// Boundary-trace integrands held by their base: the queries of each family, casts, the
// routing of a boundary pass, and the dispatch of boundary conditions to the code of
// their type.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/mpl/vector.hpp>

#include "Discretization/Galerkin/IntegrandBoundaryTrace_Functional_Galerkin.h"
#include "Discretization/Galerkin/IntegrandBoundaryTrace_LinearScalar_varnLG_Galerkin.h"
#include "Discretization/Potential_Pelk/IntegrandBoundaryTrace_WakeCut_CG_LIP_Pelk.h"
#include "Discretization/routeBoundaryTraces.h"
#include "Surreal/SurrealS.h"
#include "pde/BCParameters.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"
#include "pde/FullPotential/OutputLIP3D.h"
#include "src/pde/PDETestTools.h"
#include "tools/call_with_derived.h"

using namespace VARN;
using VARNTest::bcEntry;
using VARNTest::developerText;
using VARNTest::messageOf;

namespace
{
typedef DLA::VectorS<3, Real> V3;
typedef SurrealS<6> S6;
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<Real>> PDEND;
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<S6>> PDEND6;
// Four boundary-condition types for plain reals; its S6 twin below holds types of the same kinds
// that are nevertheless different C++ types. Dispatch goes by exact type, so an S6 condition is
// not found in this list.
typedef NDBCLinearizedIncompressiblePotential3DVector<Real> NDBCVector;
typedef NDBCLinearizedIncompressiblePotential3DVector<S6> NDBCVector6;
typedef IntegrandBoundaryTrace<PDEND, NDVectorCategory<NDBCVector, BCCategory::LinearScalar_varnLG>, Galerkin>
  IntegrandBC;
typedef IntegrandBoundaryTrace<PDEND6, NDVectorCategory<NDBCVector6, BCCategory::LinearScalar_varnLG>, Galerkin>
  IntegrandBC6;
typedef IntegrandBoundaryTrace<PDEND, NDVectorCategory<NDOutputLIP3DVector<PDEND>, OutputCategory::Functional>,
                               Galerkin> IntegrandOutput;
// The condition list here has a single entry, and its category selects the wake-cut specialisation
// of the same integrand template.
typedef IntegrandBoundaryTrace<
  PDEND, NDVectorCategory<boost::mpl::vector1<BC_WakeCut_Potential_Pelk>, BCCategory::WakeCut_Potential_Pelk>,
  Galerkin> IntegrandWakeCut;
// A boundary pass looks up integrands that need no field trace in this list. It holds the primal
// boundary-condition integrand alone, so the S6 one is refused.
typedef boost::mpl::vector1<IntegrandBC> NoFieldTraceList;
// Empty, so an integrand that asks for a field trace and is not skipped ends in the lookup error.
typedef boost::mpl::vector0<> FieldTraceList;

// An integrand that answers the two routing queries as it is told.
template <int Tag>
class RoutedIntegrand : public IntegrandBoundaryTraceType<RoutedIntegrand<Tag>>
{
public:
  // Tag plays no part in the answers. It gives each use its own type, so that an error message can
  // be matched to the one instance that caused it.
  RoutedIntegrand(bool fieldTrace, bool skip) : fieldTrace_(fieldTrace), skip_(skip) {}
  const std::type_info& discTagTypeID() const override { return typeid(Galerkin); }
  bool needsFieldTrace() const override { return fieldTrace_; }
  bool skipBoundaryTrace() const override { return skip_; }

private:
  const bool fieldTrace_, skip_;
};

// What a boundary-condition functor reads of the condition it is handed.
struct LinearBC
{
  // A and B come from the condition's coefficients and g from its data at a point and normal.
  Real A, B, g;
};

// The result goes out through a reference member, which the const call operator may still write
// to. The referenced LinearBC must outlive the call.
struct ReadLinearBC
{
  LinearBC& out;
  // A template, because the dispatch calls it with the concrete condition type it has found in the
  // list.
  template <class BC>
  void operator()(const BC& bc, const V3& X, const V3& N) const
  {
    bc.coefficients(out.A, out.B);
    bc.data(X, N, out.g);
  }
};

// Records the groups of each integrand a pass is handed.
struct RecordGroups
{
  // A reference to the test's own vector, so what was recorded before an exception can still be
  // inspected afterwards.
  std::vector<std::vector<int>>& seen;
  void operator()(const IntegrandBC& integrand) const { seen.push_back(integrand.boundaryGroups()); }
};

// Stands in for the field-trace functor, which no case here should reach. A call would be recorded
// as a test failure without ending the test.
struct Refuse
{
  template <class T>
  void operator()(const T&) const { ADD_FAILURE() << "the field-trace functor was called"; }
};

// One entry per condition type. The keys are free names that later index the condition maps; the
// type is given by the string passed to bcEntry.
PyDict dictionary()
{
  PyDict bcs;
  bcs["Wing"] = bcEntry("Wall");
  PyDict far = bcEntry("Dirichlet");
  far["q"] = 2.5;
  bcs["Farfield"] = far;
  PyDict sym = bcEntry("Neumann");
  sym["gradqn"] = 0.5;
  bcs["Symmetry"] = sym;
  PyDict flap = bcEntry("ControlSurface");
  // The hinge runs along z and the deflection is in degrees. A quarter turn takes the normal (1,
  // 0, 0) onto the y axis, which is the direction of the free stream of pde.
  flap["hinge"] = {0.0, 0.0, 1.0};
  flap["deflect"] = 90.0;
  bcs["Flap"] = flap;
  return bcs;
}

// The conditions of a four-entry dictionary and integrands over them, built apart from
// the cases, which see them only by their bases.
class Integrands : public testing::Test
{
protected:
  void SetUp() override
  {
    // Both maps are built from this one dictionary, so the primal and the S6 conditions differ in
    // number type only.
    PyDict bcs = dictionary();
    bcMap = BCParameters<BCLinearizedIncompressiblePotential3DVector<Real>>::createBCs(pde, bcs);
    bcMap6 = BCParameters<BCLinearizedIncompressiblePotential3DVector<S6>>::createBCs(pde6, bcs);
    // Kept as a member and deliberately unsorted: a test appends to it later to show that the
    // integrand has its own copy, and the order 3, 1 must come back unchanged.
    wingGroups = {3, 1};
    // The integrand keeps references to pde and to the condition, not copies, so the fixture has
    // to keep both alive.
    wing = std::make_shared<IntegrandBC>(pde, *bcMap.at("Wing"), wingGroups);
    wing6 = std::make_shared<IntegrandBC6>(pde6, *bcMap6.at("Wing"), wingGroups);
    farfield = std::make_shared<IntegrandBC>(pde, *bcMap.at("Farfield"), std::vector<int>{0});
    force = std::make_unique<OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<PDEND>>>(pde, 1, 0, 0);
    output = std::make_shared<IntegrandOutput>(*force, std::vector<int>{3});
    wake = std::make_shared<IntegrandWakeCut>(pde, std::vector<int>{4, 5}, 100, std::vector<int>{101, 107});
  }

  // Zero rotation makes the velocity (0, 1, 0) at every point, so the expected wall data do not
  // depend on X.
  const PDEND pde{V3{0, 1, 0}, V3{0, 0, 0}, V3{0, 0, 0}};
  const PDEND6 pde6{DLA::VectorS<3, S6>(S6(0.0)), DLA::VectorS<3, S6>(S6(0.0)), DLA::VectorS<3, S6>(S6(0.0))};
  // Members are destroyed in reverse order of declaration. The integrands, declared last, go
  // before the output, the conditions and the equations they refer to; keep that order when adding
  // members.
  std::map<std::string, std::shared_ptr<BCBase>> bcMap, bcMap6;
  std::vector<int> wingGroups;
  std::unique_ptr<OutputBase> force;
  std::shared_ptr<IntegrandBoundaryTraceBase> wing, wing6, farfield, output, wake;
};
} // namespace

TEST_F(Integrands, QueriesOfEveryFamily)
{
  // The raw pointers only borrow from the fixture. farfield is left out because it has the same
  // type as wing.
  for (const IntegrandBoundaryTraceBase* integrand : {wing.get(), wing6.get(), output.get(), wake.get()})
  {
    EXPECT_EQ(integrand->discTagTypeID(), typeid(Galerkin));
    EXPECT_FALSE(integrand->needsFieldTrace());
    EXPECT_FALSE(integrand->skipBoundaryTrace());
  }
  EXPECT_EQ(wing->derivedTypeID(), typeid(IntegrandBC));
  EXPECT_EQ(wing6->derivedTypeID(), typeid(IntegrandBC6));
  EXPECT_NE(wing->derivedTypeID(), wing6->derivedTypeID());
  EXPECT_EQ(output->derivedTypeID(), typeid(IntegrandOutput));
  EXPECT_EQ(wake->derivedTypeID(), typeid(IntegrandWakeCut));

  // Each integrand owns a copy of its lists and refers to what it integrates.
  wingGroups.push_back(9);
  const IntegrandBC& w = wing->cast<IntegrandBC>();
  EXPECT_EQ(w.boundaryGroups(), (std::vector<int>{3, 1}));
  EXPECT_EQ(&w.bc(), bcMap.at("Wing").get());
  EXPECT_EQ(&w.pde(), &pde);
  EXPECT_EQ(&output->cast<IntegrandOutput>().output(), force.get());
  const IntegrandWakeCut& cut = wake->cast<IntegrandWakeCut>();
  EXPECT_EQ(cut.dupPointOffset, 100);
  EXPECT_EQ(cut.wakeEdgeDupPoints(), (std::vector<int>{101, 107}));
  EXPECT_EQ(cut.boundaryGroups(), (std::vector<int>{4, 5}));

  // The cast demands the exact derived type. An S6 integrand is refused as a primal one although
  // both come from the same template.
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { wing6->cast<IntegrandBC>(); })),
            "Developer Error!!!\nAssertion \"typeid(IntegrandBoundaryTrace) == derivedTypeID()\" failed ");
  EXPECT_EQ(VARNTest::throwFileOf<AssertionException>([&] { output->cast<IntegrandBC>(); }),
            "src/Discretization/Integrand_Type.h");
}

TEST_F(Integrands, BoundaryPassRoutesEachIntegrandByItsQueries)
{
  // Gets one entry per integrand handed to the functor, in call order.
  std::vector<std::vector<int>> seen;
  const std::vector<std::shared_ptr<IntegrandBoundaryTraceBase>> integrands{
    wing, std::make_shared<RoutedIntegrand<0>>(false, true), farfield,
    std::make_shared<RoutedIntegrand<1>>(true, true)};
  // The second skipped integrand also asks for a field trace. Skipping must therefore be decided
  // before any lookup, since neither list contains a RoutedIntegrand and the pass would throw.
  routeBoundaryTraces<NoFieldTraceList, FieldTraceList>(integrands, RecordGroups{seen}, Refuse{});
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{3, 1}, {0}}));

  // One that needs a field trace meets the empty list.
  seen.clear();
  const std::vector<std::shared_ptr<IntegrandBoundaryTraceBase>> withFieldTrace{
    wing, std::make_shared<RoutedIntegrand<2>>(true, false), farfield};
  const std::string message = developerText(messageOf<DeveloperException>(
    [&] { routeBoundaryTraces<NoFieldTraceList, FieldTraceList>(withFieldTrace, RecordGroups{seen}, Refuse{}); }));
  EXPECT_EQ(message, "Developer Error!!!\n\nCould not find derived type:\n\n" +
                       demangle(typeid(RoutedIntegrand<2>).name()) + "\n\nin the sequence:\n\n" +
                       demangle(typeid(FieldTraceList).name()));
  // Integrands are routed one at a time in list order: wing was handled before the throw, and
  // farfield, which comes after the failing one, was never reached.
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{3, 1}}));

  // A sensitivity integrand is not one of the primal list.
  EXPECT_THROW((routeBoundaryTraces<NoFieldTraceList, FieldTraceList>(
                 std::vector<std::shared_ptr<IntegrandBoundaryTraceBase>>{wing6}, RecordGroups{seen}, Refuse{})),
               DeveloperException);
}

TEST_F(Integrands, ConditionsReachTheCodeOfTheirType)
{
  // V = (0, 1, 0) everywhere; at the normal (1, 0, 0) the flap's turned normal is
  // (cos 90deg, 1, 0).
  const V3 X{1, 2, 3}, N{1, 0, 0};
  struct Case { const char* name; LinearBC expected; };
  // For the wall, g is minus V . N: with V = (0, 1, 0) and N = (1, 0, 0) that is -0.0, which
  // compares equal to 0. For the flap the turned normal has y component 1, so g = -1; the rounding
  // left in cos 90deg is multiplied by a zero x velocity and does not show.
  const std::map<std::string, Case> cases{
    {"Wing", {"wall", {0, 1, -0.0}}},
    {"Farfield", {"Dirichlet", {1, 0, 2.5}}},
    {"Symmetry", {"Neumann", {0, 1, 0.5}}},
    {"Flap", {"control surface", {0, 1, -1}}},
  };
  for (const auto& entry : cases)
  {
    // No expected value is -9, so a functor that was never called or left a field unset would fail
    // the comparison.
    LinearBC read{-9, -9, -9};
    call_with_derived<NDBCVector>(ReadLinearBC{read}, static_cast<const BCBase&>(*bcMap.at(entry.first)), X, N);
    EXPECT_EQ(read.A, entry.second.expected.A) << entry.second.name;
    EXPECT_EQ(read.B, entry.second.expected.B) << entry.second.name;
    EXPECT_EQ(read.g, entry.second.expected.g) << entry.second.name;
  }

  // A condition of none of the four types is reported with the list of the four.
  LinearBC read{};
  // The flap's condition in its S6 form: the same kind as one of the four listed, but another
  // type.
  typedef BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeControl, S6>> NDControl6;
  const BCBase& other = *bcMap6.at("Flap");
  const std::string message = developerText(messageOf<DeveloperException>(
    [&] { call_with_derived<NDBCVector>(ReadLinearBC{read}, other, X, N); }));
  EXPECT_EQ(message, "Developer Error!!!\n\nCould not find derived type:\n\n" +
                       demangle(typeid(NDControl6).name()) +
                       "\n\nin the sequence:\n\n" + demangle(typeid(NDBCVector).name()));
  // The search starts at the list, because the type reported before it already contains
  // BCTypeControl and would satisfy that check by itself.
  const std::string list = message.substr(message.find("in the sequence:"));
  for (const char* type : {"BCTypeWall", "BCTypeDirichlet", "BCTypeNeumann", "BCTypeControl"})
    EXPECT_NE(list.find(type), std::string::npos) << type;
}
