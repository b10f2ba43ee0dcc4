// Typed reading and checking of options: defaults, conversions, bounds, choice lists,
// dictionary-valued options, nested dictionaries, file names and a module's check.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "Python/PyDict_impl.h"
#include "PyTestTools.h"

using namespace VARN;
namespace bp = boost::python;

namespace
{
// What the variant checks saw.
std::vector<std::string> seen;

// Stores the path, one space and the dictionary's text, so a dictionary without a path leaves an
// entry that starts with the space, as in " {}".
void recordCheck(PyDict d)
{
  seen.push_back(d.parent() + " " + d.str());
}

// Leaves out the path and writes a fixed word instead, which tells its entries apart from those of
// recordCheck when both run on one dictionary.
void recordOther(PyDict d)
{
  seen.push_back("other " + d.str());
}

// A choice list of plain strings: the option's value is then itself the name, read as text and
// compared with these entries.
struct SideOptions
{
  const std::string Left = "Left";
  const std::string Right = "Right";
  // Members are initialised in declaration order, so the list must stay below the strings it
  // copies.
  const std::vector<std::string> options{Left, Right};
};

// The check records its dictionary before it tests anything, so seen has an entry even when a
// bound or an unknown key makes it throw.
struct TetGenParams
{
  static const ParameterNumeric<double> Quality;
  static void checkInputs(PyDict d)
  {
    recordCheck(d);
    std::vector<const ParameterBase*> allParams;
    // checkInputs returns the address of the parameter it was given. The list therefore holds
    // pointers to the static parameters, and checkUnknownInputs uses it to know which names are
    // expected.
    allParams.push_back(d.checkInputs(Quality));
    d.checkUnknownInputs(allParams);
  }
};
const ParameterNumeric<double> TetGenParams::Quality("Quality", 2.0, 1.0, NoLimit, "Radius-edge ratio bound");

// A choice list of dictionary records: the value is a dictionary, the entry named by keyParam
// selects the record, and that record's function checks the remaining keys.
struct MesherOptions
{
  const ParameterString Name{"Name", "TetGen", "Volume Mesh Generator Name"};
  // A reference to the member above, so Name must be declared first. An implicitly copied instance
  // would still refer to the Name of the instance it was copied from.
  const ParameterString& keyParam = Name;
  // The text is what the dictionary's Name entry must equal, case included; the function is what
  // runs on the dictionary once this record is chosen.
  const DictOption TetGen{"TetGen", TetGenParams::checkInputs};
  const DictOption AFLR3{"AFLR3", checkNoInputs};
  const std::vector<DictOption> options{TetGen, AFLR3};
};

// Its one parameter has no default, so an empty dictionary fails this check, unlike the check of
// TetGenParams.
struct DirichletParams
{
  static const ParameterNumeric<double> q;
  static void checkInputs(PyDict d)
  {
    std::vector<const ParameterBase*> allParams;
    allParams.push_back(d.checkInputs(q));
    d.checkUnknownInputs(allParams);
  }
};
const ParameterNumeric<double> DirichletParams::q("q", NoDefault, NoLimit, NoLimit, "Dirichlet BC value");

struct BCOptions
{
  // Having no default here means that a condition which does not state its type is an error and
  // does not fall back to some record.
  const ParameterString BCType{"BCType", NoDefault, "The Boundary Condition type"};
  const ParameterString& keyParam = BCType;
  const DictOption Wall{"Wall", checkNoInputs};
  const DictOption Dirichlet{"Dirichlet", DirichletParams::checkInputs};
  const std::vector<DictOption> options{Wall, Dirichlet};
};

// Every key of a boundary-condition dictionary is one condition.
void checkBCDictionary(PyDict d)
{
  for (const std::string& key : d.stringKeys())
  {
    // The dictionary's key becomes the parameter's name, so a fault is reported under the
    // condition: a Farfield entry without q is named Farfield.q.
    const ParameterOption<BCOptions> bc(key, NoDefault, "Boundary condition");
    ExtractParam<DictKeyPair, ParameterOption<BCOptions>>::checkInputs(bc, d);
  }
}

// Two records share the name A but carry different checks, so a test can see from the recorded
// entries that both were run.
struct DuplicateOptions
{
  const ParameterString Name{"Name", "A", "Variant"};
  const ParameterString& keyParam = Name;
  const DictOption first{"A", recordCheck};
  const DictOption second{"A", recordOther};
  const std::vector<DictOption> options{first, second};
};

// The key parameter still has a default, A, but there is no record it could match.
struct EmptyOptions
{
  const ParameterString Name{"Name", "A", "Variant"};
  const ParameterString& keyParam = Name;
  const std::vector<DictOption> options{};
};

struct SolverParams
{
  static const ParameterNumeric<int> Restart;
  static const ParameterString Method;
  static void checkInputs(PyDict d)
  {
    // Recorded ahead of the checks below, because each parameter that passes is taken out of d and
    // would no longer show in the text.
    recordCheck(d);
    std::vector<const ParameterBase*> allParams;
    allParams.push_back(d.checkInputs(Restart));
    allParams.push_back(d.checkInputs(Method));
    d.checkUnknownInputs(allParams);
  }
};
const ParameterNumeric<int> SolverParams::Restart("Restart", 30, 1, NoLimit, "GMRES restart");
const ParameterString SolverParams::Method("Method", "GMRES", "Krylov method");

// A module's parameter set and its check.
struct CaseParams
{
  // These cover each kind of parameter the module check has to handle: number, flag, text, a
  // choice by name, a choice by dictionary and a nested dictionary.
  static const ParameterNumeric<double> Alpha;
  static const ParameterBool Tecplot;
  static const ParameterString Title;
  static const ParameterOption<SideOptions> Side;
  static const ParameterOption<MesherOptions> Mesher;
  static const ParameterDict Solver;

  static void checkInputs(PyDict d)
  {
    // The order of the calls matters twice: the first parameter that throws ends the check, and
    // the table of expected parameters in the unknown-key message lists its rows in this order.
    // The unknown-key test has to come last, when the known keys have been claimed.
    std::vector<const ParameterBase*> allParams;
    allParams.push_back(d.checkInputs(Alpha));
    allParams.push_back(d.checkInputs(Tecplot));
    allParams.push_back(d.checkInputs(Title));
    allParams.push_back(d.checkInputs(Side));
    allParams.push_back(d.checkInputs(Mesher));
    allParams.push_back(d.checkInputs(Solver));
    d.checkUnknownInputs(allParams);
  }
};
const ParameterNumeric<double> CaseParams::Alpha("Alpha", 0.0, -180, 180, "Angle of attack");
const ParameterBool CaseParams::Tecplot("Tecplot", false, "Write a Tecplot file");
const ParameterString CaseParams::Title("Title", NoDefault, "Case title");
const ParameterOption<SideOptions> CaseParams::Side("Side", "Left", "Preconditioner side");
const ParameterOption<MesherOptions> CaseParams::Mesher("Mesher", "TetGen", "Volume mesher");
// The default is an empty dictionary, which still goes through SolverParams::checkInputs when the
// key is absent; both solver parameters have defaults, so it passes.
const ParameterDict CaseParams::Solver("Solver", EmptyDict, SolverParams::checkInputs, "Solver options");

// Runs the call and turns its outcome into text, so a test can compare the whole message.
// Exception cannot be deduced and is named by the caller; a class derived from it is caught too.
// The two bracketed results make a wrong or absent exception show up as a failed comparison.
template <class Exception, class Call>
std::string messageOf(Call call)
{
  try
  {
    call();
  }
  catch (const Exception& e)
  {
    return e.message();
  }
  catch (...)
  {
    return "<other exception>";
  }
  return "<no exception>";
}

// A dictionary with one key set from a Python expression.
PyDict with(const std::string& key, const std::string& expression)
{
  // The dictionary has no parent, so messages about it give the bare key as the path.
  PyDict d;
  test::setPython(d, key, expression);
  return d;
}

// Builds the expected message of a refused conversion. The value is given as Python's str would
// show it, so the text '1' appears as 1, without quotes.
std::string typeError(const std::string& path, const std::string& value, const std::string& type,
                      const std::string& help)
{
  return "The parameter\n\n" + path + " = " + value + "\n\nis not the expected type '" + type +
         "'.\n\nParameter help: " + help;
}
} // namespace

// ---------------------------------------------------------------------------
TEST(ExtractParam, AbsentKeysTakeDefaultsOrFail)
{
  PyDict top;
  // The two names are joined with a dot to form the path, which gives Case.Inputs.n for the key n
  // in the messages below.
  PyDict d(top, "Case", "Inputs");
  const ParameterNumeric<double> withDefault("x", 1.5, NoLimit, NoLimit, "h");
  EXPECT_EQ(d.get(withDefault), 1.5);
  // Reading a default must not write it into the dictionary; the size of 0 after checkInputs tests
  // the same for the check.
  EXPECT_FALSE(d.has_key("x"));
  EXPECT_EQ(d.checkInputs(withDefault), &withDefault);
  EXPECT_EQ(d.size(), 0);

  const ParameterNumeric<int> required("n", NoDefault, NoLimit, NoLimit, "Count of things");
  const std::string expected = "No default value available for the parameter\n\nCase.Inputs.n\n\n"
                               "Parameter help: Count of things";
  EXPECT_EQ(messageOf<NoDefaultException>([&] { d.get(required); }), expected);
  EXPECT_EQ(messageOf<NoDefaultException>([&] { d.checkInputs(required); }), expected);

  // Defaults are returned as stored, even outside the bounds.
  const ParameterNumeric<double> outside("y", 500.0, -180, 180, "h");
  EXPECT_EQ(d.get(outside), 500.0);
  const ParameterNumericList<double> list("l", {0.025, 0.001, 15.0}, 0, NoLimit, "h");
  EXPECT_EQ(d.get(list), (std::vector<double>{0.025, 0.001, 15.0}));
  EXPECT_EQ(d.get(ParameterString("s", "tmp/", "h")), "tmp/");
  EXPECT_EQ(d.get(ParameterBool("b", true, "h")), true);
  const PyDict empty = d.get(ParameterDict("sub", EmptyDict, checkNoInputs, "h"));
  EXPECT_EQ(empty.size(), 0);
  // The default dictionary has no path, although d itself has one.
  EXPECT_EQ(empty.parent(), "");
  EXPECT_EQ(messageOf<NoDefaultException>([&] { d.get(ParameterDict("sub", NoDefault, checkNoInputs, "h")); }),
            "No default value available for the parameter\n\nCase.Inputs.sub\n\nParameter help: h");
}

TEST(ExtractParam, FlagConversions)
{
  const ParameterBool flag("Flag", false, "A flag");
  struct Case { std::string python; bool value; };
  // Whole numbers count as flags by being zero or not, so -1 is true. 2**62 still fits a signed
  // 64-bit integer; 2**70 below does not and is refused as a wrong type, shown with all its
  // digits.
  const Case accepted[] = {{"None", false}, {"0", false}, {"2", true}, {"-1", true}, {"True", true},
                           {"False", false}, {"2**62", true}};
  for (const Case& c : accepted)
    EXPECT_EQ(with("Flag", c.python).get(flag), c.value) << c.python;

  struct Refused { std::string python; std::string text; };
  const Refused refused[] = {{"1.0", "1.0"}, {"'1'", "1"}, {"[1]", "[1]"}, {"2**70", "1180591620717411303424"}};
  for (const Refused& c : refused)
    EXPECT_EQ(messageOf<DictValueTypeException>([&] { with("Flag", c.python).get(flag); }),
              typeError("Flag", c.text, "bool", "A flag")) << c.python;
}

TEST(ExtractParam, IntegerConversions)
{
  const ParameterNumeric<int> n("n", 0, NoLimit, NoLimit, "Count");
  struct Case { std::string python; int value; };
  // Python's bool is a kind of int, so True reads as 1. The two large values are the ends of a
  // 32-bit int.
  const Case accepted[] = {{"3", 3}, {"True", 1}, {"-2147483648", std::numeric_limits<int>::min()}, {"2147483647", 2147483647}};
  for (const Case& c : accepted)
    EXPECT_EQ(with("n", c.python).get(n), c.value) << c.python;

  struct Refused { std::string python; std::string text; };
  const Refused refused[] = {{"2.0", "2.0"}, {"'1'", "1"}, {"None", "None"}, {"(1,)", "(1,)"}};
  for (const Refused& c : refused)
    EXPECT_EQ(messageOf<DictValueTypeException>([&] { with("n", c.python).get(n); }),
              typeError("n", c.text, "int", "Count")) << c.python;

  // 2**31 is 2147483648, one past the largest int. It has the right Python type, so the failure is
  // Python's own OverflowError and not a type message. The exception leaves that error pending in
  // the interpreter, hence the takePythonError call after each throw.
  EXPECT_THROW(with("n", "2**31").get(n), bp::error_already_set);
  EXPECT_TRUE(test::takePythonError(PyExc_OverflowError));
  EXPECT_THROW(with("n", "-2**100").get(n), bp::error_already_set);
  EXPECT_TRUE(test::takePythonError(PyExc_OverflowError));
}

TEST(ExtractParam, RealConversions)
{
  const ParameterNumeric<double> x("x", 0.0, NoLimit, NoLimit, "Real");
  struct Case { std::string python; double value; };
  // 2**53 + 1 is not representable in a double; it lies halfway between two doubles and rounds to
  // the even one, 2**53 = 9007199254740992.
  const Case accepted[] = {{"True", 1.0}, {"3", 3.0}, {"2.5", 2.5}, {"-1e-300", -1e-300}, {"2**53 + 1", 9007199254740992.0}};
  for (const Case& c : accepted)
    EXPECT_EQ(with("x", c.python).get(x), c.value) << c.python;

  struct Refused { std::string python; std::string text; };
  const Refused refused[] = {{"'1.5'", "1.5"}, {"None", "None"}, {"{}", "{}"}, {"[1.0]", "[1.0]"}};
  for (const Refused& c : refused)
    EXPECT_EQ(messageOf<DictValueTypeException>([&] { with("x", c.python).get(x); }),
              typeError("x", c.text, "double", "Real")) << c.python;

  // The largest double is about 1.8e308, so an integer of 401 digits overflows in Python's
  // conversion.
  EXPECT_THROW(with("x", "10**400").get(x), bp::error_already_set);
  EXPECT_TRUE(test::takePythonError(PyExc_OverflowError));
}

TEST(ExtractParam, TextConversions)
{
  const ParameterString s("s", "", "Text");
  EXPECT_EQ(with("s", "'abc'").get(s), "abc");
  // The doubled backslash lets Python read the escape. U+00E9 is the two bytes c3 a9 in UTF-8, the
  // encoding of the returned string.
  EXPECT_EQ(with("s", "'\\u00e9'").get(s), "\xc3\xa9");
  EXPECT_EQ(with("s", "''").get(s), "");

  struct Refused { std::string python; std::string text; };
  const Refused refused[] = {{"b'abc'", "b'abc'"}, {"3", "3"}, {"None", "None"}, {"['a']", "['a']"}};
  for (const Refused& c : refused)
    EXPECT_EQ(messageOf<DictValueTypeException>([&] { with("s", c.python).get(s); }),
              typeError("s", c.text, "string", "Text")) << c.python;
}

TEST(ExtractParam, NumericBoundsAreInclusive)
{
  const ParameterNumeric<double> angle("Alpha", 0.0, -180, 180, "Angle of attack");
  EXPECT_EQ(with("Alpha", "-180").get(angle), -180.0);
  EXPECT_EQ(with("Alpha", "180.0").get(angle), 180.0);
  // Not a number is outside any bound, as it would pass both comparisons unchecked.
  const std::string nan = messageOf<NumericOutOfRangeException>([&] { with("Alpha", "float('nan')").get(angle); });
  EXPECT_NE(std::string::npos, nan.find("is outside the valid range: ( -180 <= Alpha <= 180 )")) << nan;

  PyDict top;
  PyDict sub(top, "Case", "Flow");
  // The value line carries the full path, Case.Flow.Alpha, while the range below it uses the bare
  // name.
  test::setPython(sub, "Alpha", "180.5");
  EXPECT_EQ(messageOf<NumericOutOfRangeException>([&] { sub.get(angle); }),
            "The parameter value\n\nCase.Flow.Alpha = 180.5\n\n"
            "is outside the valid range: ( -180 <= Alpha <= 180 )\n\nParameter help: Angle of attack");

  // A side without a limit is printed as inf or -inf in the range.
  const ParameterNumeric<int> lowerOnly("Order", 1, 1, NoLimit, "Polynomial order");
  EXPECT_EQ(messageOf<NumericOutOfRangeException>([&] { with("Order", "0").get(lowerOnly); }),
            "The parameter value\n\nOrder = 0\n\n"
            "is outside the valid range: ( 1 <= Order <= inf )\n\nParameter help: Polynomial order");
  const ParameterNumeric<double> upperOnly("tol", 1e-5, NoLimit, 1e-3, "Tolerance");
  // Numbers are printed with six significant digits, so 0.0123456789 appears as 0.0123457 and the
  // bound 1e-3 as 0.001.
  EXPECT_EQ(messageOf<NumericOutOfRangeException>([&] { with("tol", "0.0123456789").get(upperOnly); }),
            "The parameter value\n\ntol = 0.0123457\n\n"
            "is outside the valid range: ( -inf <= tol <= 0.001 )\n\nParameter help: Tolerance");
  EXPECT_THROW(with("tol", "float('nan')").get(upperOnly), NumericOutOfRangeException);
}

TEST(ExtractParam, NumberLists)
{
  // One NoLimit stands here in place of a lower and an upper bound.
  const ParameterNumericList<double> reals("hinge", EmptyList, NoLimit, "Hinge vector");
  EXPECT_EQ(with("hinge", "[]").get(reals), std::vector<double>{});
  EXPECT_EQ(with("hinge", "[1, True, 2.5]").get(reals), (std::vector<double>{1.0, 1.0, 2.5}));
  // A tuple is refused as a whole: the path has no index and the expected type is list. A bad
  // element, as below, gets its index and the element's type.
  EXPECT_EQ(messageOf<DictValueTypeException>([&] { with("hinge", "(1.0, 2.0)").get(reals); }),
            typeError("hinge", "(1.0, 2.0)", "list", "Hinge vector"));

  // An element that does not convert is refused by its position.
  PyDict top;
  PyDict bc(top, "BC", "Flap");
  test::setPython(bc, "hinge", "[1.0, 'y', 3.0]");
  EXPECT_EQ(messageOf<DictValueTypeException>([&] { bc.get(reals); }),
            typeError("BC.Flap.hinge[1]", "y", "double", "Hinge vector"));
  const ParameterNumericList<int> ints("faces", NoDefault, NoLimit, "Face list");
  EXPECT_EQ(ints.type, "list of int");
  EXPECT_EQ(with("faces", "[3, -1]").get(ints), (std::vector<int>{3, -1}));
  EXPECT_EQ(messageOf<DictValueTypeException>([&] { with("faces", "[1, 2.0]").get(ints); }),
            typeError("faces[1]", "2.0", "int", "Face list"));

  // The first element out of range, by index, is the one reported.
  const ParameterNumericList<int> bounded("l", EmptyList, NoLimit, 4, "Bounded");
  // 5 and 9 both exceed 4; index 1 is reported. The index belongs to the value line, not to the
  // name in the range.
  EXPECT_EQ(messageOf<NumericOutOfRangeException>([&] { with("l", "[1, 5, 9]").get(bounded); }),
            "The parameter value\n\nl[1] = 5\n\nis outside the valid range: ( -inf <= l <= 4 )\n\n"
            "Parameter help: Bounded");
  test::setPython(bc, "hinge", "[0.5, -0.25]");
  const ParameterNumericList<double> positive("hinge", EmptyList, 0.0, 1.0, "Hinge vector");
  // 0.5 lies within 0 to 1 and passes, so the fault is at index 1, where -0.25 is below the lower
  // bound.
  EXPECT_EQ(messageOf<NumericOutOfRangeException>([&] { bc.get(positive); }),
            "The parameter value\n\nBC.Flap.hinge[1] = -0.25\n\nis outside the valid range: ( 0 <= hinge <= 1 )\n\n"
            "Parameter help: Hinge vector");
  EXPECT_EQ(with("l", "[4, 0]").get(bounded), (std::vector<int>{4, 0}));
}

TEST(ExtractParam, NoneIsOnlyAFlag)
{
  const ParameterNumericList<double> list("v", EmptyList, NoLimit, "h");
  const ParameterDict dict("v", EmptyDict, checkNoInputs, "h");
  const ParameterOption<SideOptions> side("v", "Left", "h");
  const ParameterOption<MesherOptions> mesher("v", "TetGen", "h");
  PyDict d = with("v", "None");
  // The default is true, so a false result shows that None was read as a value and not treated as
  // an absent key.
  EXPECT_FALSE(d.get(ParameterBool("v", true, "h")));
  EXPECT_EQ(messageOf<DictValueTypeException>([&] { d.get(list); }), typeError("v", "None", "list", "h"));
  EXPECT_EQ(messageOf<DictValueTypeException>([&] { d.get(dict); }), typeError("v", "None", "dict", "h"));
  // The two kinds of choice differ in the type they ask for: a list of names wants a string, a
  // list of records wants a dictionary.
  EXPECT_EQ(messageOf<DictValueTypeException>([&] { d.get(side); }), typeError("v", "None", "string", "h"));
  EXPECT_EQ(messageOf<DictValueTypeException>([&] { d.get(mesher); }), typeError("v", "None", "dict", "h"));
}

// ---------------------------------------------------------------------------
TEST(ExtractParam, NestedDictionariesAreSharedAndCheckedOnACopy)
{
  PyDict solver;
  solver["Restart"] = 50;
  PyDict top;
  top["Solver"] = solver;
  PyDict d(top, "Case", "Inputs");

  const PyDict sub = d.get(CaseParams::Solver);
  EXPECT_EQ(sub.parent(), "Case.Inputs.Solver");
  // A key added through solver shows up in sub, so both refer to the same Python dictionary. It is
  // deleted again because the check below would record it and then refuse it as unknown.
  solver["seen"] = 1;
  EXPECT_TRUE(sub.has_key("seen"));
  solver["seen"].del();

  seen.clear();
  ExtractParam<PyDict, ParameterDict>::checkInputs(CaseParams::Solver, d);
  EXPECT_EQ(seen, std::vector<std::string>{"Case.Inputs.Solver {'Restart': 50}"});
  // SolverParams::checkInputs claims Restart from the dictionary it is given; the caller's
  // dictionary must still have it afterwards.
  EXPECT_EQ(solver.str(), "{'Restart': 50}");

  // Absent with a default: the check runs on an empty dictionary without a path.
  seen.clear();
  PyDict none;
  ExtractParam<PyDict, ParameterDict>::checkInputs(CaseParams::Solver, none);
  EXPECT_EQ(seen, std::vector<std::string>{" {}"});

  solver["Bogus"] = 1;
  // The 45 characters compared are the heading and its two line breaks (16), the entry with its
  // full path (28) and one line break; the table of expected parameters follows and is left out.
  EXPECT_EQ(messageOf<UnknownInputsException>([&] { d.checkInputs(CaseParams::Solver); }).substr(0, 45),
            "The parameters\n\nCase.Inputs.Solver.Bogus = 1\n");
  EXPECT_TRUE(solver.has_key("Bogus"));
  EXPECT_TRUE(d.has_key("Solver"));
}

TEST(ExtractParam, NameChoices)
{
  const ParameterOption<SideOptions>& side = CaseParams::Side;
  EXPECT_EQ(with("Side", "'Right'").get(side), "Right");
  EXPECT_EQ(PyDict().get(side), "Left");
  const ParameterOption<SideOptions> odd("Side", "Up", "h");
  // The default is returned without being looked up in the list: Up is neither Left nor Right.
  EXPECT_EQ(PyDict().get(odd), "Up");

  PyDict top;
  PyDict d(top, "Solver", "Preconditioner");
  test::setPython(d, "Side", "'left'");
  EXPECT_EQ(messageOf<OptionException<std::string>>([&] { d.get(side); }),
            "The parameter\n\nSolver.Preconditioner.Side = left\n\ndoes not match any of the available options:\n\n"
            "Left\nRight\n\nParameter help: Preconditioner side");
  EXPECT_EQ(messageOf<OptionException<std::string>>([&] { d.checkInputs(side); }).substr(0, 15), "The parameter\n\n");
  // A key is taken out when its check passes; a refused one stays.
  EXPECT_TRUE(d.has_key("Side"));
  EXPECT_EQ(messageOf<DictValueTypeException>([&] { with("Side", "1").get(side); }),
            typeError("Side", "1", "string", "Preconditioner side"));
}

TEST(ExtractParam, DictionaryChoicesSelectByKeyParam)
{
  const ParameterOption<MesherOptions>& mesher = CaseParams::Mesher;
  PyDict sub;
  sub["Name"] = std::string("AFLR3");
  PyDict d;
  d["Mesher"] = sub;

  DictKeyPair pair = d.get(mesher);
  // Comparing the pair with a string compares the name that was selected.
  EXPECT_TRUE(pair == "AFLR3");
  EXPECT_EQ(pair.parent(), "Mesher");
  EXPECT_EQ(pair.str(), "{'Name': 'AFLR3'}");
  // Unlike the dictionary read through a ParameterDict, the pair has a dictionary of its own:
  // adding a key to it leaves sub alone.
  pair["x"] = 1;
  EXPECT_FALSE(sub.has_key("x"));

  // Without a name the key parameter's default decides; the pair keeps its key.
  PyDict quality;
  quality["Quality"] = 1.2;
  PyDict d2;
  d2["Mesher"] = quality;
  const DictKeyPair byDefault = d2.get(mesher);
  EXPECT_EQ(byDefault.key, "TetGen");
  // The name taken from the default is kept in the pair's key and is not added to the dictionary.
  EXPECT_EQ(byDefault.str(), "{'Quality': 1.2}");

  // Absent option: an empty dictionary and the option's default.
  const ParameterOption<MesherOptions> aflrDefault("Mesher", "AFLR3", "h");
  const DictKeyPair absent = PyDict().get(aflrDefault);
  EXPECT_EQ(absent.key, "AFLR3");
  EXPECT_EQ(absent.size(), 0);
  EXPECT_EQ(absent.parent(), "");

  PyDict unknown;
  unknown["Name"] = std::string("tetgen");
  PyDict top;
  // The empty first name adds no dot, so the path is Case.Mesher.
  PyDict d3(top, "", "Case");
  d3["Mesher"] = unknown;
  EXPECT_EQ(messageOf<OptionException<DictOption>>([&] { d3.get(mesher); }),
            "The parameter\n\nCase.Mesher = tetgen\n\ndoes not match any of the available options:\n\n"
            "TetGen\nAFLR3\n\nParameter help: Volume mesher");

  // unknown is shared with d3, so the change is seen there. The fault now lies in the key
  // parameter, and the message gives its path and its help text in place of the option's.
  unknown["Name"] = 3;
  EXPECT_EQ(messageOf<DictValueTypeException>([&] { d3.get(mesher); }),
            typeError("Case.Mesher.Name", "3", "string", "Volume Mesh Generator Name"));
  EXPECT_EQ(messageOf<DictValueTypeException>([&] { with("Mesher", "'TetGen'").get(mesher); }),
            typeError("Mesher", "TetGen", "dict", "Volume mesher"));
}

TEST(ExtractParam, DictionaryChoiceCheckSeesNoKeyParam)
{
  PyDict sub;
  sub["Name"] = std::string("TetGen");
  sub["Quality"] = 1.5;
  PyDict d;
  d["Mesher"] = sub;

  seen.clear();
  EXPECT_EQ(d.checkInputs(CaseParams::Mesher), &CaseParams::Mesher);
  // Name is taken out before the variant's check runs. TetGenParams does not list it, so it would
  // otherwise be refused as unknown.
  EXPECT_EQ(seen, std::vector<std::string>{"Mesher {'Quality': 1.5}"});
  EXPECT_FALSE(d.has_key("Mesher"));
  // The key parameter was removed from a copy; the caller's dictionary keeps both entries.
  EXPECT_EQ(sub.str(), "{'Name': 'TetGen', 'Quality': 1.5}");

  // The key parameter's default decides when the option is absent.
  seen.clear();
  PyDict absent;
  const ParameterOption<MesherOptions> aflrDefault("Mesher", "AFLR3", "h");
  absent.checkInputs(aflrDefault);
  // The AFLR3 record's check records nothing, so this entry shows that the TetGen check ran, on an
  // empty dictionary without a path.
  EXPECT_EQ(seen, std::vector<std::string>{" {}"});

  // A variant's check reports its faults under the option's path.
  d["Mesher"] = sub;
  sub["Quality"] = 0.5;
  // The range starts at 1 and 0.5 is below it. The check works on a temporary copy of d.
  EXPECT_EQ(messageOf<NumericOutOfRangeException>([&] { PyDict(d).checkInputs(CaseParams::Mesher); }),
            "The parameter value\n\nMesher.Quality = 0.5\n\nis outside the valid range: ( 1 <= Quality <= inf )\n\n"
            "Parameter help: Radius-edge ratio bound");
  sub["Quality"] = 1.5;
  sub["Qualty"] = 1.5;
  d["Mesher"] = sub;
  EXPECT_EQ(messageOf<UnknownInputsException>([&] { d.checkInputs(CaseParams::Mesher); }).substr(0, 40),
            "The parameters\n\nMesher.Qualty = 1.5\n\nare");
}

TEST(ExtractParam, BoundaryConditionEntries)
{
  PyDict wall;
  wall["BCType"] = std::string("Wall");
  PyDict dirichlet;
  dirichlet["BCType"] = std::string("Dirichlet");
  dirichlet["q"] = 2;
  PyDict bc;
  bc["Wing"] = wall;
  bc["Farfield"] = dirichlet;
  EXPECT_NO_THROW(checkBCDictionary(bc));
  // Checking the conditions takes none of them out of the caller's dictionary.
  EXPECT_EQ(bc.size(), 2);

  const ParameterOption<BCOptions> entry("Farfield", NoDefault, "Boundary condition");
  const DictKeyPair chosen = bc.get(entry);
  EXPECT_TRUE(chosen == "Dirichlet");
  EXPECT_EQ(chosen.get(DirichletParams::q), 2.0);

  // bc shares the two inner dictionaries, so deleting or setting a key here changes what the next
  // check sees. Each fault is put right before the next one is made, which leaves one at a time.
  dirichlet["q"].del();
  EXPECT_EQ(messageOf<NoDefaultException>([&] { checkBCDictionary(bc); }),
            "No default value available for the parameter\n\nFarfield.q\n\nParameter help: Dirichlet BC value");
  dirichlet["q"] = 2;
  wall["BCType"].del();
  EXPECT_EQ(messageOf<NoDefaultException>([&] { checkBCDictionary(bc); }),
            "No default value available for the parameter\n\nWing.BCType\n\n"
            "Parameter help: The Boundary Condition type");
  // Here the whole condition is absent, so the path is the option's own name; above, the condition
  // was there and its BCType was not.
  EXPECT_EQ(messageOf<NoDefaultException>([&] { PyDict().get(entry); }),
            "No default value available for the parameter\n\nFarfield\n\nParameter help: Boundary condition");
}

TEST(ExtractParam, DuplicateAndMissingChoiceRecords)
{
  const ParameterOption<DuplicateOptions> duplicated("Variant", "A", "h");
  PyDict sub;
  sub["Name"] = std::string("A");
  sub["v"] = 1;
  PyDict d;
  d["Variant"] = sub;
  // Reading does not count the matching records, so the duplicate goes unnoticed until the check.
  EXPECT_EQ(d.get(duplicated).key, "A");

  seen.clear();
  const std::string message = messageOf<AssertionException>([&] { d.checkInputs(duplicated); });
  EXPECT_NE(message.find("\"checkCount == 1\""), std::string::npos) << message;
  EXPECT_NE(message.find("Duplicate options detected"), std::string::npos) << message;
  // Both checks ran before the count was tested, in the order of the records, and neither saw the
  // Name entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"Variant {'v': 1}", "other {'v': 1}"}));

  const ParameterOption<EmptyOptions> empty("Variant", "A", "h");
  // The failed check above left Variant in d, so this read finds a value and needs a record to
  // match it with.
  const std::string emptyMessage = messageOf<AssertionException>([&] { d.get(empty); });
  EXPECT_NE(emptyMessage.find("\"param.options.size() > 0\""), std::string::npos) << emptyMessage;
  // Absent, the default applies and no record matches the key parameter's default.
  PyDict none;
  EXPECT_EQ(none.get(empty).key, "A");
  // No match gives a count of 0, which fails the test for exactly one just as 2 does, with the
  // same text.
  const std::string noMatch = messageOf<AssertionException>([&] { none.checkInputs(empty); });
  EXPECT_NE(noMatch.find("Duplicate options detected"), std::string::npos) << noMatch;
}

// ---------------------------------------------------------------------------
TEST(ExtractParam, ModuleCheckClaimsKnownKeysAndRefusesTheRest)
{
  PyDict d;
  d["Alpha"] = 2.0;
  d["Title"] = std::string("wing");
  // A misspelt Tecplot: the real parameter takes its default, and the stray key is left over for
  // checkUnknownInputs.
  d["Tecplt"] = 1;
  const std::string message = messageOf<UnknownInputsException>([&] { CaseParams::checkInputs(d); });
  // The rows follow the order of the checks, not of the dictionary. The rule of 50 dashes is as
  // long as the heading with its padding. A parameter without a default has a blank in that
  // column, and an empty dictionary shows as {}.
  EXPECT_EQ(message,
            "The parameters\n\nTecplt = 1\n\nare unexpected.\n\nExpected parameters are:\n\n"
            "Name      Type     Default   Help                 \n" +
              std::string(50, '-') + "\n"
            "Alpha   : double : 0       : Angle of attack\n"
            "Tecplot : bool   : false   : Write a Tecplot file\n"
            "Title   : string :         : Case title\n"
            "Side    : string : Left    : Preconditioner side\n"
            "Mesher  : dict   : TetGen  : Volume mesher\n"
            "Solver  : dict   : {}      : Solver options\n");
  // CaseParams::checkInputs takes its dictionary by value, so the keys it claims are removed from
  // its copy and the caller's stay, in their order.
  EXPECT_EQ(d.stringKeys(), (std::vector<std::string>{"Alpha", "Title", "Tecplt"}));

  d["Tecplt"].del();
  EXPECT_NO_THROW(CaseParams::checkInputs(d));

  // The first failing parameter ends the check.
  d["Alpha"] = 200.0;
  d["Bogus"] = 1;
  // Alpha is checked first and 200 exceeds 180, so the unknown Bogus is never reached. Below, the
  // absent Title also comes before it.
  EXPECT_THROW(CaseParams::checkInputs(d), NumericOutOfRangeException);
  d["Alpha"] = 2.0;
  d["Title"].del();
  EXPECT_THROW(CaseParams::checkInputs(d), NoDefaultException);
}

TEST(ExtractParam, ModuleCheckOfJSONOptions)
{
  PyDict d;
  d.fromJSON(R"({"Alpha": 5, "Title": "t", "Mesher": {"Name": "AFLR3"}, "Solver": {"Method": "GMRES", "Restart": 20}})");
  EXPECT_NO_THROW(CaseParams::checkInputs(d));
  // JSON's 5 is an integer and is read as a double, as in the conversions above.
  EXPECT_EQ(d.get(CaseParams::Alpha), 5.0);
  EXPECT_TRUE(d.get(CaseParams::Mesher) == "AFLR3");
  EXPECT_EQ(d.get(CaseParams::Solver).get(SolverParams::Restart), 20);

  // The keys this text does not name stay in d. Title is checked before Mesher and has no default,
  // so without the earlier value the exception would be a NoDefaultException.
  d.fromJSON(R"({"Mesher": {"Name": "AFLR3", "Extra": 1}})");
  EXPECT_EQ(messageOf<UnknownInputsException>([&] { CaseParams::checkInputs(d); }),
            "The parameters\n\nMesher.Extra = 1\n\nare unexpected.\n\nEmpty dictionary expected.");
}

// ---------------------------------------------------------------------------
class FileNames : public testing::Test
{
protected:
  void SetUp() override
  {
    // unique_path replaces each percent sign with a random hexadecimal digit, so every test gets a
    // directory of its own, even when several runs share the temporary directory.
    dir_ = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("varn-python-%%%%-%%%%");
    boost::filesystem::create_directories(dir_ / "sub");
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file before a test looks at it.
    std::ofstream(path("present.dat")) << "x";
  }
  // Removes the whole tree, including whatever a check may have created in it.
  void TearDown() override { boost::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  boost::filesystem::path dir_;
};

TEST_F(FileNames, ModesTestTheFileSystem)
{
  struct Case { std::ios_base::openmode mode; std::string file; bool usable; };
  // An empty name passes in each of the three modes. For input the path must exist, and a
  // directory will do. For output and appending the target must not be a directory and its parent
  // must be one, so present.dat/new.dat fails; a bare name has no parent part and passes.
  const Case cases[] = {
    {std::ios_base::in, "", true},
    {std::ios_base::in, path("present.dat"), true},
    {std::ios_base::in, path("sub"), true},
    {std::ios_base::in, path("absent.dat"), false},
    {std::ios_base::out, "", true},
    {std::ios_base::out, path("new.dat"), true},
    {std::ios_base::out, path("present.dat"), true},
    {std::ios_base::out, path("sub"), false},
    {std::ios_base::out, path("missing/new.dat"), false},
    {std::ios_base::out, path("present.dat/new.dat"), false},
    {std::ios_base::out, "bare.dat", true},
    {std::ios_base::app, path("sub/log.txt"), true},
    {std::ios_base::app, path("sub"), false},
    {std::ios_base::app, "bare.log", true},
  };
  for (const Case& c : cases)
  {
    const ParameterFileName file("File", "", c.mode, "Output file");
    PyDict d;
    d["File"] = c.file;
    if (c.usable)
      EXPECT_NO_THROW(d.checkInputs(file)) << c.file;
    else
      EXPECT_THROW(d.checkInputs(file), FileNameException) << c.file;
    // A usable name is claimed and its key removed; a refused one leaves the key in place.
    EXPECT_EQ(d.has_key("File"), !c.usable) << c.file;
  }
  // Checking the bare name for output must not leave a file in the working directory.
  EXPECT_FALSE(boost::filesystem::exists("bare.dat"));
}

TEST_F(FileNames, FailureMessagesAndUnknownModes)
{
  PyDict top;
  PyDict d(top, "Case", "Files");
  d["Input"] = path("absent.dat");
  const ParameterFileName input("Input", "", std::ios_base::in, "Input deck");
  EXPECT_EQ(messageOf<FileNameException>([&] { d.checkInputs(input); }),
            "The filename\n\nCase.Files.Input = '" + path("absent.dat") +
              "'\n\ncannot be opened as an input file.\n\nParameter help: Input deck");

  const ParameterFileName both("Input", "", std::ios_base::in | std::ios_base::out, "Input deck");
  const std::string message = messageOf<DeveloperException>([&] { d.checkInputs(both); });
  // The mode is printed as a number: in is 8 and out is 16 in libstdc++, so the two together give
  // 24.
  EXPECT_NE(message.find("Unknown file mode = 24"), std::string::npos) << message;
  d["Input"] = std::string();
  // An empty name passes before the mode is looked at, so even the unknown one raises nothing.
  EXPECT_NO_THROW(d.checkInputs(both));

  // The default applies when the key is absent and is tested like a value.
  const ParameterFileName defaulted("Log", path("missing/log.txt"), std::ios_base::app, "Log file");
  // The directory missing does not exist, so the default fails. Appending has no wording of its
  // own in the message and is shown by its number, 1 in libstdc++.
  EXPECT_EQ(messageOf<FileNameException>([&] { PyDict().checkInputs(defaulted); }),
            "The filename\n\nLog = '" + path("missing/log.txt") +
              "'\n\ncannot be opened with mode: 1.\n\nParameter help: Log file");
}
