// The boundary-condition dictionary of the potential equation: the option list and its
// names, the check of whole dictionaries with every failure text, the factory's map in
// key order and its failures, and the field-trace query.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Surreal/SurrealS.h"
#include "pde/BCParameters.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"
#include "src/pde/PDETestTools.h"

using namespace VARN;
using VARNTest::bcEntry;
using VARNTest::developerText;
using VARNTest::messageOf;

namespace
{
typedef DLA::VectorS<3, Real> V3;
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<Real>> PDEND;
typedef BCParameters<BCLinearizedIncompressiblePotential3DVector<Real>> BCParams;
// The second set of types runs the same dictionaries over S6, so that names, checks and factory
// are compared for two number types.
typedef SurrealS<6> S6;
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<S6>> PDEND6;
typedef BCParameters<BCLinearizedIncompressiblePotential3DVector<S6>> BCParams6;

// Gives the type that a built condition must report through derivedTypeID: the condition for Tag
// wrapped in BCNDConvertSpace, which is also the type that cast is given later.
template <class Tag, class T = Real>
const std::type_info& adapterType()
{
  return typeid(BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<Tag, T>>);
}

PyDict dirichletEntry(Real q)
{
  PyDict d = bcEntry("Dirichlet");
  d["q"] = q;
  return d;
}

// The length of the vector is left open, so that a test can pass a hinge of two values as well as
// one of three.
PyDict flapEntry(const std::vector<Real>& hinge)
{
  PyDict d = bcEntry("ControlSurface");
  d["hinge"] = hinge;
  d["deflect"] = 5.0;
  return d;
}

// Shared by the tests that build conditions. With its first vector (1, 0, 0) and the normal (1, 0,
// 0) used below, the wall condition is expected to give -1.
const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});

// Builds the text of a wrong-type failure. The path is dotted from the dictionary being checked,
// as in Wing.deflect, and the value appears as it prints, without quotes.
std::string typeError(const std::string& path, const std::string& value, const std::string& type,
                      const std::string& help)
{
  return "The parameter\n\n" + path + " = " + value + "\n\nis not the expected type '" + type +
         "'.\n\nParameter help: " + help;
}
} // namespace

TEST(BCParameters, OptionNamesComeFromTheTypesInListOrder)
{
  const BCParams::EntryParam& BC = BCParams::params.BC;
  EXPECT_EQ(BC.name, "BC");
  EXPECT_EQ(BC.type, "dict");
  EXPECT_FALSE(BC.hasDefault);
  EXPECT_EQ(BC.help, "Dummy parameter used for creating BC dictionaries");
  EXPECT_EQ(BC.key.name, "BCType");
  EXPECT_EQ(&BC.key, &BC.keyParam);
  EXPECT_FALSE(BC.key.hasDefault);
  EXPECT_EQ(BC.key.help, "The Boundary Condition type");
  EXPECT_EQ(BC.Wall.name, "Wall");
  EXPECT_EQ(BC.Dirichlet.name, "Dirichlet");
  EXPECT_EQ(BC.Neumann.name, "Neumann");
  EXPECT_EQ(BC.ControlSurface.name, "ControlSurface");
  const std::vector<std::string> expected{"Wall", "Dirichlet", "Neumann", "ControlSurface"};
  ASSERT_EQ(BC.options.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); i++)
    EXPECT_EQ(BC.options[i].name, expected[i]) << i;
  // Every number type offers the same names and checks.
  EXPECT_EQ(BCParams6::params.BC.options[3].name, "ControlSurface");
  // Comparing the function pointers shows that both number types share one check and do not have a
  // copy each.
  EXPECT_EQ(BCParams6::params.BC.options[1].checkInputs, BC.options[1].checkInputs);
}

TEST(BCParameters, CheckedDictionariesAreLeftAsTheyWere)
{
  PyDict empty;
  EXPECT_NO_THROW(BCParams::checkInputs(empty));
  EXPECT_TRUE(BCParams::createBCs(pde, empty).empty());
  EXPECT_TRUE(BCParams::fieldTraceIndices(empty).empty());

  PyDict bcs;
  bcs["Wing"] = bcEntry("Wall");
  bcs["Farfield"] = dirichletEntry(0.0);
  PyDict neumann = bcEntry("Neumann");
  neumann["gradqn"] = 1.5;
  bcs["Symmetry"] = neumann;
  // flap is still the dictionary stored under "Flap", so printing it after the check shows whether
  // keys were removed from a nested entry.
  PyDict flap = flapEntry({0, 1, 0});
  bcs["Flap"] = flap;
  const std::string before = bcs.str();
  EXPECT_NO_THROW(BCParams::checkInputs(bcs));
  EXPECT_EQ(bcs.str(), before);
  EXPECT_EQ(flap.str(), "{'BCType': 'ControlSurface', 'hinge': [0.0, 1.0, 0.0], 'deflect': 5.0}");
  EXPECT_TRUE(BCParams::fieldTraceIndices(bcs).empty());
  EXPECT_EQ(bcs.str(), before);
}

TEST(BCParameters, DictionaryFailures)
{
  const std::string entryHelp = "Boundary Condition Dictionary";
  struct Case { const char* name; PyDict entry; std::string message; };
  PyDict missingType;
  PyDict numberType;
  numberType["BCType"] = 3;
  PyDict wallWithQ = bcEntry("Wall");
  wallWithQ["q"] = 1;
  PyDict dirichletExtra = dirichletEntry(2);
  dirichletExtra["gradqn"] = 1;
  PyDict flapExtra = flapEntry({1, 0, 0});
  flapExtra["angle"] = 3;
  PyDict flapWordy = flapEntry({1, 0, 0});
  flapWordy["deflect"] = std::string("up");
  PyDict flapText = bcEntry("ControlSurface");
  flapText["hinge"] = std::string("x");

  std::vector<Case> cases;
  cases.push_back({"missing BCType", missingType,
                   "No default value available for the parameter\n\nWing.BCType\n\n"
                   "Parameter help: The Boundary Condition type"});
  // Names match by exact case. The failure is reported at Wing with the value wall, not at
  // Wing.BCType as for a missing type or one that is not a text.
  cases.push_back({"BCType of another case", bcEntry("wall"),
                   "The parameter\n\nWing = wall\n\ndoes not match any of the available options:\n\n"
                   "Wall\nDirichlet\nNeumann\nControlSurface\n\nParameter help: " + entryHelp});
  cases.push_back({"unknown BCType", bcEntry("Inflow"),
                   "The parameter\n\nWing = Inflow\n\ndoes not match any of the available options:\n\n"
                   "Wall\nDirichlet\nNeumann\nControlSurface\n\nParameter help: " + entryHelp});
  // The type of the value is checked before the options are searched, so 3 is reported as a wrong
  // type and not as an unknown option.
  cases.push_back({"BCType not a text", numberType,
                   typeError("Wing.BCType", "3", "string", "The Boundary Condition type")});
  cases.push_back({"key unknown to the wall", wallWithQ,
                   "The parameters\n\nWing.q = 1\n\nare unexpected.\n\nEmpty dictionary expected."});
  // Just the leftover key is reported, not the accepted q. The dashes span the header: 26 columns
  // before Help and 19 for it, one more than the 18 characters of "Dirichlet BC value", give 45.
  cases.push_back({"key unknown to Dirichlet", dirichletExtra,
                   "The parameters\n\nWing.gradqn = 1\n\nare unexpected.\n\nExpected parameters are:\n\n"
                   "Name   Type     Default   Help" + std::string(15, ' ') + "\n" + std::string(45, '-') + "\n"
                   "q    : double :         : Dirichlet BC value\n"});
  // The columns widen with their longest entry: 37 before Help and 38 for it, one more than the 37
  // characters of the deflect help, give 75. The defaults [] and 0 mean that both keys may be left
  // out, while q above shows a blank.
  cases.push_back({"key unknown to the control surface", flapExtra,
                   "The parameters\n\nWing.angle = 3\n\nare unexpected.\n\nExpected parameters are:\n\n"
                   "Name      Type             Default   Help" + std::string(34, ' ') + "\n" +
                     std::string(75, '-') + "\n"
                   "hinge   : list of double : []      : Control Surface Hinge Vector\n"
                   "deflect : double         : 0       : Control Surface deflection in degrees\n"});
  cases.push_back({"missing q", bcEntry("Dirichlet"),
                   "No default value available for the parameter\n\nWing.q\n\nParameter help: Dirichlet BC value"});
  cases.push_back({"missing gradqn", bcEntry("Neumann"),
                   "No default value available for the parameter\n\nWing.gradqn\n\nParameter help: Neumann BC value"});
  cases.push_back({"deflection not a number", flapWordy,
                   typeError("Wing.deflect", "up", "double", "Control Surface deflection in degrees")});
  // deflect is missing here as well, but it has the default 0, so the hinge is what gets reported.
  cases.push_back({"hinge not a list", flapText,
                   typeError("Wing.hinge", "x", "list", "Control Surface Hinge Vector")});

  for (const Case& c : cases)
  {
    PyDict bcs;
    bcs["Wing"] = c.entry;
    const std::string before = bcs.str();
    // The cases fail with different exception types, so they are all caught as VARNException and
    // told apart by their text.
    EXPECT_EQ(messageOf<VARNException>([&] { BCParams::checkInputs(bcs); }), c.message) << c.name;
    EXPECT_EQ(bcs.str(), before) << c.name;
  }

  // An entry that is not a dictionary.
  PyDict text;
  text["Wing"] = std::string("Wall");
  EXPECT_EQ(messageOf<DictValueTypeException>([&] { BCParams::checkInputs(text); }),
            typeError("Wing", "Wall", "dict", entryHelp));

  // A key that is not a text, before any entry is looked at.
  PyDict numbered;
  numbered["Wing"] = std::string("Wall");
  numbered[7] = bcEntry("Wall");
  // Wing is bad as well, since its value is a text, yet the key 7 is reported. The blank part of
  // the message is the path, which is empty for the outermost dictionary.
  EXPECT_EQ(messageOf<KeyTypeException>([&] { BCParams::checkInputs(numbered); }),
            "The key '7' in\n\n\n\nis not the expected type 'string'.");

  // Checked as the value of a case parameter, the messages carry the parameter's path.
  const ParameterDict BCDict("BCDict", NoDefault, BCParams::checkInputs, "Boundary Condition Definitions Dictionary");
  PyDict inCase;
  PyDict lowerCase;
  lowerCase["Wing"] = bcEntry("wall");
  inCase["BCDict"] = lowerCase;
  EXPECT_EQ(messageOf<OptionException<DictOption>>([&] { inCase.checkInputs(BCDict); }),
            "The parameter\n\nBCDict.Wing = wall\n\ndoes not match any of the available options:\n\n"
            "Wall\nDirichlet\nNeumann\nControlSurface\n\nParameter help: " + entryHelp);
  // inCase refers to this same dictionary, so the change is seen by the next check without storing
  // it again. BCDict has no default, so that check would throw if the failed one had removed the
  // key.
  lowerCase["Wing"] = bcEntry("Wall");
  EXPECT_NO_THROW(inCase.checkInputs(BCDict));
  // Unlike BCParams::checkInputs, a check against a ParameterDict takes the checked key out of
  // inCase; the nested dictionary keeps its one entry.
  EXPECT_EQ(inCase.size(), 0);
  EXPECT_EQ(lowerCase.size(), 1);

  // The first bad entry in key order is the one reported.
  PyDict two;
  // Both entries lack a required value. Tail was put in first and is the one reported, although
  // Fin sorts before it: key order here is the order of insertion, while the map of the factory is
  // sorted.
  two["Tail"] = bcEntry("Neumann");
  two["Fin"] = bcEntry("Dirichlet");
  EXPECT_EQ(messageOf<NoDefaultException>([&] { BCParams::checkInputs(two); }),
            "No default value available for the parameter\n\nTail.gradqn\n\nParameter help: Neumann BC value");
}

TEST(BCParameters, TwoValueHingePassesTheCheckAndFailsTheFactory)
{
  PyDict bcs;
  bcs["Wing"] = bcEntry("Wall");
  bcs["Flap"] = flapEntry({1, 0});
  // The check accepts a hinge of two doubles, since it looks at the type and not at the length;
  // the count meets the fixed size 3 when the factory builds the vector.
  EXPECT_NO_THROW(BCParams::checkInputs(bcs));
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { BCParams::createBCs(pde, bcs); })),
            "Developer Error!!!\nAssertion \"s.size() == (std::size_t)M\" failed.\ns.size() = 2, M = 3");
  // The assertion is raised in the header of the vector, not in the factory, which is why the
  // message speaks of s and M.
  EXPECT_EQ(VARNTest::throwFileOf<AssertionException>([&] { BCParams::createBCs(pde, bcs); }),
            "src/LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h");
}

TEST(BCParameters, FactoryMapInKeyOrder)
{
  PyDict bcs;
  // The keys are put in unsorted. The map compares character codes, so "B" (66) comes before "a"
  // (97), and "a" before "aa" because a prefix sorts first.
  bcs["b"] = dirichletEntry(2.5);
  bcs["a"] = bcEntry("Wall");
  bcs["c"] = flapEntry({0, 0, 2});
  PyDict neumann = bcEntry("Neumann");
  neumann["gradqn"] = -1.0;
  bcs["B"] = neumann;
  PyDict wallWithQ = bcEntry("Wall");
  wallWithQ["q"] = 1; // the check refuses it, the factory ignores it
  bcs["aa"] = wallWithQ;

  const BCParams::BCMap map = BCParams::createBCs(pde, bcs);
  std::vector<std::string> keys;
  for (const auto& entry : map)
    keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "aa", "b", "c"}));
  EXPECT_EQ(map.at("B")->derivedTypeID(), adapterType<BCTypeNeumann>());
  EXPECT_EQ(map.at("a")->derivedTypeID(), adapterType<BCTypeWall>());
  EXPECT_EQ(map.at("aa")->derivedTypeID(), adapterType<BCTypeWall>());
  EXPECT_EQ(map.at("b")->derivedTypeID(), adapterType<BCTypeDirichlet>());
  EXPECT_EQ(map.at("c")->derivedTypeID(), adapterType<BCTypeControl>());

  // The conditions carry their parameters and follow the PDE they were built with.
  Real g = 0;
  const V3 X{0, 0, 0}, n{1, 0, 0};
  // cast is given the same adapter type that derivedTypeID reported above, and data hands its
  // result back through g.
  map.at("b")->cast<BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, Real>>>()
    .data(X, n, g);
  EXPECT_EQ(g, 2.5);
  map.at("B")->cast<BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeNeumann, Real>>>()
    .data(X, n, g);
  EXPECT_EQ(g, -1);
  map.at("a")->cast<BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeWall, Real>>>()
    .data(X, n, g);
  EXPECT_EQ(g, -1);

  // The same dictionary over the sensitivity PDE: the same keys and types.
  const PDEND6 pde6(DLA::VectorS<3, S6>(S6(1.0)), DLA::VectorS<3, S6>(S6(0.0)), DLA::VectorS<3, S6>(S6(0.0)));
  const BCParams6::BCMap map6 = BCParams6::createBCs(pde6, bcs);
  // This is an ASSERT because at() below throws when a key is missing.
  ASSERT_EQ(map6.size(), map.size());
  EXPECT_EQ(map6.at("B")->derivedTypeID(), (adapterType<BCTypeNeumann, S6>()));
  EXPECT_EQ(map6.at("a")->derivedTypeID(), (adapterType<BCTypeWall, S6>()));
  EXPECT_EQ(map6.at("b")->derivedTypeID(), (adapterType<BCTypeDirichlet, S6>()));
  EXPECT_EQ(map6.at("c")->derivedTypeID(), (adapterType<BCTypeControl, S6>()));
}

TEST(BCParameters, TypeDispatchPastTheEndOfTheList)
{
  // Reached only when the option names and the condition types disagree.
  typedef BCLinearizedIncompressiblePotential3DVector<Real> BCVector;
  // Passing End both as the current position and as the end stands for a search that has run
  // through the list without a match, so create and check take their final case.
  typedef boost::mpl::end<BCVector>::type End;
  const DictKeyPair entry(bcEntry("Wall"), "Wall");
  const std::string text = "Developer Error!!!\nShould not be possible to get here. "
                           "The BC dictionary must not have been checked with checkInputs.";
  EXPECT_EQ(developerText(messageOf<DeveloperException>(
              [&] { BCParameters_detail::BCConstructor<End, End>::create(pde, entry); })),
            text);
  EXPECT_EQ(developerText(messageOf<DeveloperException>(
              [&] { BCParameters_detail::needsFieldTrace<End, End>::check(entry); })),
            text);
}
