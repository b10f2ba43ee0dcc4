// Input exceptions: key paths, every message, the unknown-inputs table and the
// boundary-condition key check.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Python/InputException.h"
#include "Python/Parameter.h"
#include "Python/PyDict.h"

using namespace VARN;

namespace
{
// Checks the text that input errors carry, mostly as whole strings, so blank lines, padding and
// quotes count. Some tests build an exception directly from its parts; others let the
// boundary-condition check raise one. Unknown-input exceptions take a filled dictionary and a list
// of descriptors, whose names, types, defaults and help become a table. A small helper turns the
// outcome of the boundary-condition check into a string, so success and failure are compared
// alike.
typedef std::map<std::string, std::vector<int>> Groups;

// An exception not derived from BCException passes through and fails the calling test.
std::string bcMessage(PyDict& bc, const Groups& groups)
{
  try
  {
    checkBCInputs(bc, groups);
  }
  catch (const BCException& e)
  {
    return e.message();
  }
  return "<no exception>";
}
} // namespace

TEST(InputException, VariablePaths)
{
  EXPECT_EQ(VariablePath("", "Alpha"), "Alpha");
  EXPECT_EQ(VariablePath("Case.Flow", "Alpha"), "Case.Flow.Alpha");
  // The type of the second argument picks the form: a string is joined with a dot, an integer goes
  // in brackets. The index is not range checked, so -1 is written as it is.
  EXPECT_EQ(VariablePath("hinge", 2), "hinge[2]");
  EXPECT_EQ(VariablePath("BC.hinge", -1), "BC.hinge[-1]");
  try
  {
    // An index needs a name in front of it, so an empty parent raises an assertion here.
    VariablePath("", 0);
    ADD_FAILURE() << "no exception";
  }
  catch (const AssertionException& e)
  {
    EXPECT_NE(e.message().find("\"parent.size() > 0\""), std::string::npos) << e.message();
  }
}

TEST(InputException, Messages)
{
  // Storing the exceptions by value as VARNException slices off the derived part, so the full
  // message must live in the base class once the constructor ends.
  struct Case { VARNException e; std::string message; };
  // In the range rows the flag after each bound decides whether it counts: "0" with false prints
  // as inf or -inf. An index shows in the value line but not in the range, as in l[1] = 5 against
  // -inf <= l <= 4. In the file rows 24 is 8 + 16 and reads as input, so the input bit takes
  // precedence; 1 has neither bit and is printed as a number.
  const Case cases[] = {
    {KeyTypeException("3", "", "string"), "The key '3' in\n\n\n\nis not the expected type 'string'."},
    {KeyTypeException("3", "BC.Wall", "string"), "The key '3' in\n\nBC.Wall\n\nis not the expected type 'string'."},
    {NoDefaultException("q", "", "Dirichlet BC value"),
     "No default value available for the parameter\n\nq\n\nParameter help: Dirichlet BC value"},
    {NoDefaultException("q", "BC.Inlet", "h"), "No default value available for the parameter\n\nBC.Inlet.q\n\nParameter help: h"},
    {DictValueTypeException("Alpha", "", "abc", "double", "Angle"),
     "The parameter\n\nAlpha = abc\n\nis not the expected type 'double'.\n\nParameter help: Angle"},
    {DictValueTypeException("Alpha", "Case", "[1]", "double", "Angle"),
     "The parameter\n\nCase.Alpha = [1]\n\nis not the expected type 'double'.\n\nParameter help: Angle"},
    {NumericOutOfRangeException("Alpha", "", "200", "-180", true, "180", true, "Angle"),
     "The parameter value\n\nAlpha = 200\n\nis outside the valid range: ( -180 <= Alpha <= 180 )\n\n"
     "Parameter help: Angle"},
    {NumericOutOfRangeException("n", "P", "-1", "0", true, "0", false, "h"),
     "The parameter value\n\nP.n = -1\n\nis outside the valid range: ( 0 <= n <= inf )\n\nParameter help: h"},
    {NumericOutOfRangeException("n", "", "7", "0", false, "5", true, "h"),
     "The parameter value\n\nn = 7\n\nis outside the valid range: ( -inf <= n <= 5 )\n\nParameter help: h"},
    {NumericOutOfRangeException(1, "l", "", "5", "0", false, "4", true, "h"),
     "The parameter value\n\nl[1] = 5\n\nis outside the valid range: ( -inf <= l <= 4 )\n\nParameter help: h"},
    {NumericOutOfRangeException(0, "hinge", "BC.Flap", "9", "0", true, "1", true, "h"),
     "The parameter value\n\nBC.Flap.hinge[0] = 9\n\nis outside the valid range: ( 0 <= hinge <= 1 )\n\n"
     "Parameter help: h"},
    {FileNameException("File", "", "a.dat", 8, "Input"),
     "The filename\n\nFile = 'a.dat'\n\ncannot be opened as an input file.\n\nParameter help: Input"},
    {FileNameException("File", "Case", "a.dat", 24, "Input"),
     "The filename\n\nCase.File = 'a.dat'\n\ncannot be opened as an input file.\n\nParameter help: Input"},
    {FileNameException("File", "", "o/a.dat", 16, "Output"),
     "The filename\n\nFile = 'o/a.dat'\n\ncannot be opened as an output file.\n\nParameter help: Output"},
    {FileNameException("File", "", "log", 1, "Log"),
     "The filename\n\nFile = 'log'\n\ncannot be opened with mode: 1.\n\nParameter help: Log"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.e.message(), c.message);
}

TEST(InputException, UnknownInputsWithoutDescriptors)
{
  PyDict top;
  top["stray"] = 1.5;
  UnknownInputsException atTop(top, {});
  EXPECT_EQ(atTop.message(), "The parameters\n\nstray = 1.5\n\nare unexpected.\n\nEmpty dictionary expected.");
  // Reporting the entries also takes them out of the dictionary passed in, so they cannot be read
  // from it afterwards.
  EXPECT_EQ(top.size(), 0);

  PyDict parent;
  PyDict nested(parent, "Solver", "Preconditioner");
  // b goes in before a and is reported first: insertion order is kept, unlike the sorted keys in
  // the boundary-condition messages.
  nested["b"] = std::string("x");
  nested["a"] = {1, 2};
  UnknownInputsException under(nested, {});
  EXPECT_EQ(under.message(),
            "The parameters\n\nSolver.Preconditioner.b = x\nSolver.Preconditioner.a = [1, 2]\n\n"
            "are unexpected.\n\nEmpty dictionary expected.");
}

TEST(InputException, UnknownInputsTableOfShortEntries)
{
  const ParameterBool a("a", true, "h");
  const ParameterDict b("b", NoDefault, checkNoInputs, "h");
  PyDict d;
  d["x"] = 1;
  // The headings set the widths here: 4 + 4 + 7 + 4 characters, three gaps of 3 and a closing
  // space give 29 dashes. The default cell of b stays blank because it is required, although its
  // default text is {}.
  UnknownInputsException e(d, {&a, &b});
  EXPECT_EQ(e.message(),
            "The parameters\n\nx = 1\n\nare unexpected.\n\nExpected parameters are:\n\n"
            "Name   Type   Default   Help \n" +
              std::string(29, '-') + "\n"
            "a    : bool : true    : h\n"
            "b    : dict :         : h\n");
}

namespace
{
// A required descriptor whose default text is long.
struct HiddenDefault : public ParameterBase
{
  HiddenDefault() : ParameterBase("hidden", false, "int", "Hidden default") {}
  // These 14 characters are not printed, since the descriptor has no default, yet they widen the
  // Default column from 7 to 14.
  std::string defaultString() const override { return "a-long-default"; }
};
} // namespace

TEST(InputException, UnknownInputsTableWidthsCountHiddenDefaults)
{
  const ParameterNumericList<double> list("Tess_Params", NoDefault, 0, NoLimit,
                                          "[Maximum edge length, Max sag, Max angle]");
  const ParameterNumeric<double> tol("tol", 1e-5, 0, NoLimit, "Tolerance");
  const HiddenDefault hidden;
  PyDict d;
  d["y"] = std::string("z");
  UnknownInputsException e(d, {&list, &tol, &hidden});
  // Widths are 11, 14, 14 and 41, the last from the longest help text. Their sum of 80, plus 9 for
  // the gaps and 1 at the end, gives 90 dashes.
  const std::string expected =
    "The parameters\n\ny = z\n\nare unexpected.\n\nExpected parameters are:\n\n"
    "Name          Type             Default          Help                                      \n" +
    std::string(90, '-') + "\n"
    "Tess_Params : list of double :                : [Maximum edge length, Max sag, Max angle]\n"
    "tol         : double         : 1e-05          : Tolerance\n"
    "hidden      : int            :                : Hidden default\n";
  EXPECT_EQ(e.message(), expected);
}

TEST(InputException, BoundaryConditionKeysMatchGroups)
{
  PyDict empty;
  EXPECT_EQ(bcMessage(empty, {}), "<no exception>");

  PyDict bc;
  bc["Wing"] = PyDict();
  bc["Farfield"] = PyDict();
  EXPECT_EQ(bcMessage(bc, {{"Farfield", {1}}, {"Wing", {0, 2}}}), "<no exception>");
  // Unlike the unknown-inputs exception, this check leaves the entries in place.
  EXPECT_EQ(bc.size(), 2);
}

TEST(InputException, BoundaryConditionMismatchMessages)
{
  struct Case { std::vector<std::string> keys; Groups groups; std::string message; };
  const std::string head = "Boundary Condition 'Type' and 'Group' keys must match.\n\n";
  // Keys are listed in byte order, not in the order entered, so 'B' comes before 'a'. An unmatched
  // section appears only if it has keys: the second and third rows each show just one.
  const Case cases[] = {
    {{"Wing", "Tail"}, {{"Farfield", {1}}, {"Wing", {0}}},
     head + "Boundary Condition Type Keys:\n'Tail'\n'Wing'\n\nBoundary Condition Group Keys:\n'Farfield'\n'Wing'\n\n"
            "Unmatched Type keys:\n'Tail'\n\nUnmatched Group keys:\n'Farfield'"},
    {{}, {{"Wing", {0}}},
     head + "Boundary Condition Type Keys:\n\nBoundary Condition Group Keys:\n'Wing'\n\n"
            "Unmatched Group keys:\n'Wing'"},
    {{"b", "B", "a"}, {{"B", {0}}},
     head + "Boundary Condition Type Keys:\n'B'\n'a'\n'b'\n\nBoundary Condition Group Keys:\n'B'\n\n"
            "Unmatched Type keys:\n'a'\n'b'"},
  };
  for (const Case& c : cases)
  {
    PyDict bc;
    for (const std::string& key : c.keys)
      bc[key] = PyDict();
    EXPECT_EQ(bcMessage(bc, c.groups), c.message);
  }

  PyDict bad;
  // An integer key is refused for its type, and not reported as a mismatch with the empty groups.
  bad[1] = PyDict();
  EXPECT_THROW(checkBCInputs(bad, {}), KeyTypeException);
}
