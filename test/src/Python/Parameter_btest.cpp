// Parameter descriptors: forms, default texts, choice records and the option exception.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Python/InputException.h"
#include "Python/Parameter.h"
#include "Python/PyDict.h"

using namespace VARN;

namespace
{
// Checks what parameter descriptors record when built: type name, default, limits and the text
// used to show the default. Descriptors are compared with tables of expected values, through the
// common base class where their types differ. The two option structs supply choices, one as plain
// strings and one as names paired with check functions, and so lead to different type names. Later
// tests cover comparing and printing choices, the message for a choice that matches none, and the
// check that a dictionary is empty.
void checkA(PyDict) {}
void checkB(PyDict) {}

struct SideOptions
{
  const std::string Left = "Left";
  const std::string Right = "Right";
  // Members are initialised in declaration order, so Left and Right must stay above this list,
  // which copies them.
  const std::vector<std::string> options{Left, Right};
};

struct MesherOptions
{
  const ParameterString Name{"Name", "TetGen", "Volume Mesh Generator Name"};
  // An implicit copy of this struct would keep referring to the Name of the object it was copied
  // from, so the source would have to outlive the copy.
  const ParameterString& keyParam = Name;
  const DictOption TetGen{"TetGen", checkA};
  const DictOption AFLR3{"AFLR3", checkB};
  const std::vector<DictOption> options{TetGen, AFLR3};
};
} // namespace

TEST(Parameter, DefaultTexts)
{
  // The reference keeps each descriptor's own type, so defaultString() reaches the derived
  // override. The descriptors must outlive the table, which is why they are named locals and not
  // temporaries.
  struct Case { const ParameterBase& param; std::string type; bool hasDefault; std::string text; };
  const ParameterBool flagFalse("f", false, "h");
  const ParameterBool flagTrue("t", true, "h");
  const ParameterNumeric<double> small("tol", 1e-5, 0, NoLimit, "h");
  const ParameterNumeric<double> fraction("x", 0.025, NoLimit, NoLimit, "h");
  const ParameterNumeric<double> large("big", 10000.0, NoLimit, 1e6, "h");
  const ParameterNumeric<double> angle("a", -180.0, -180, 180, "h");
  const ParameterNumeric<double> noDefault("nd", NoDefault, NoLimit, NoLimit, "h");
  const ParameterNumeric<int> minusOne("i", -1, NoLimit, NoLimit, "h");
  const ParameterNumericList<double> tess("Tess_Params", {0.025, 0.001, 15.0}, 0, NoLimit,
                                          "[Maximum edge length, Max sag, Max angle]");
  const ParameterNumericList<double> emptyList("l", EmptyList, NoLimit, "h");
  const ParameterNumericList<int> single("s", {7}, 0, NoLimit, "h");
  const ParameterDict dictDefault("d", EmptyDict, checkNoInputs, "h");
  const ParameterDict dictRequired("d", NoDefault, checkNoInputs, "h");
  const ParameterString text("FilenameBase", "tmp/", "Default filepath prefix for generated files");
  const ParameterString textRequired("s", NoDefault, "h");
  const ParameterFileName file("File", "out.dat", std::ios_base::out, "h");
  const ParameterOption<SideOptions> side("Side", "Left", "h");
  const ParameterOption<MesherOptions> mesher("Mesher", "TetGen", "h");
  const ParameterOption<MesherOptions> mesherRequired("Mesher", NoDefault, "h");

  // The text alone does not tell whether a default exists: a required double still gives "0" and a
  // required dict "{}", so hasDefault has to be asked first. Numbers lose trailing zeros, as in
  // 15.0 to 15, and small ones use an exponent, as in 1e-5 to 1e-05. An option reads as "string"
  // or "dict" depending on the kind of choices in its struct.
  const Case cases[] = {
    {flagFalse, "bool", true, "false"},
    {flagTrue, "bool", true, "true"},
    {small, "double", true, "1e-05"},
    {fraction, "double", true, "0.025"},
    {large, "double", true, "10000"},
    {angle, "double", true, "-180"},
    {noDefault, "double", false, "0"},
    {minusOne, "int", true, "-1"},
    {tess, "list of double", true, "[0.025, 0.001, 15]"},
    {emptyList, "list of double", true, "[]"},
    {single, "list of int", true, "[7]"},
    {dictDefault, "dict", true, "{}"},
    {dictRequired, "dict", false, "{}"},
    {text, "string", true, "tmp/"},
    {textRequired, "string", false, ""},
    {file, "string", true, "out.dat"},
    {side, "string", true, "Left"},
    {mesher, "dict", true, "TetGen"},
    {mesherRequired, "dict", false, ""},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(c.param.type, c.type) << c.param.name;
    EXPECT_EQ(c.param.hasDefault, c.hasDefault) << c.param.name;
    EXPECT_EQ(c.param.defaultString(), c.text) << c.param.name;
  }
  EXPECT_EQ(file.mode, std::ios_base::out);
  EXPECT_EQ(mesher.keyParam.name, "Name");
  EXPECT_EQ(mesher.options.size(), 2u);
}

TEST(Parameter, NumericListForms)
{
  struct Case { ParameterNumericList<int> param; bool hasDefault; bool hasMin; int min; bool hasMax; int max; };
  // The arguments after the default give the limits: a lone NoLimit leaves both ends open, while
  // NoLimit, 9 sets only the maximum. An open end has isSet false and value 0, so value means
  // nothing until isSet is checked.
  const Case cases[] = {
    {{"l", EmptyList, NoLimit, 9, "h"}, true, false, 0, true, 9},
    {{"l", EmptyList, NoLimit, "h"}, true, false, 0, false, 0},
    {{"l", EmptyList, 2, NoLimit, "h"}, true, true, 2, false, 0},
    {{"l", EmptyList, 2, 9, "h"}, true, true, 2, true, 9},
    {{"l", NoDefault, NoLimit, 9, "h"}, false, false, 0, true, 9},
    {{"l", NoDefault, NoLimit, "h"}, false, false, 0, false, 0},
    {{"l", NoDefault, 2, NoLimit, "h"}, false, true, 2, false, 0},
    {{"l", NoDefault, 2, 9, "h"}, false, true, 2, true, 9},
    {{"l", {1, 2}, -3, NoLimit, "h"}, true, true, -3, false, 0},
  };
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
  {
    const Case& c = cases[i];
    EXPECT_EQ(c.param.hasDefault, c.hasDefault) << i;
    EXPECT_EQ(c.param.min.isSet, c.hasMin) << i;
    EXPECT_EQ(c.param.min.value, c.min) << i;
    EXPECT_EQ(c.param.max.isSet, c.hasMax) << i;
    EXPECT_EQ(c.param.max.value, c.max) << i;
    // Row 8 is the one with a non-empty default, so a row added before it must shift this index.
    // NoDefault and EmptyList both leave an empty vector; hasDefault tells them apart.
    EXPECT_EQ(c.param.defaultValue, i == 8 ? std::vector<int>({1, 2}) : std::vector<int>()) << i;
  }
}

TEST(Parameter, DictOptionAndDictKeyPairComparisons)
{
  // Comparison uses the name alone and is exact: a change of case or a trailing space makes it
  // unequal. Both operand orders are tried because text may stand on either side.
  const DictOption wall("Wall", checkA);
  EXPECT_TRUE(wall == std::string("Wall"));
  EXPECT_TRUE(std::string("Wall") == wall);
  EXPECT_TRUE(wall == "Wall");
  EXPECT_TRUE("Wall" == wall);
  EXPECT_FALSE(wall == "wall");
  EXPECT_TRUE(wall != std::string("wall"));
  EXPECT_TRUE(std::string("Wall ") != wall);
  EXPECT_FALSE(wall != std::string("Wall"));
  std::ostringstream written;
  written << wall;
  EXPECT_EQ(written.str(), "Wall");

  PyDict sub;
  sub["q"] = 1;
  const DictKeyPair pair(sub, "TetGen");
  EXPECT_TRUE(pair == "TetGen");
  EXPECT_TRUE("TetGen" == pair);
  EXPECT_TRUE(pair == std::string("TetGen"));
  EXPECT_TRUE(std::string("TetGen") == pair);
  EXPECT_FALSE(pair == "tetgen");
  EXPECT_FALSE(pair == "AFLR3");

  // The dictionary part is a shallow copy.
  EXPECT_EQ(pair.str(), "{'q': 1}");
  // This key is added after pair was built, so it must not show up there.
  sub["r"] = 2;
  EXPECT_FALSE(pair.has_key("r"));
}

TEST(Parameter, OptionExceptionMessages)
{
  const std::vector<std::string> sides{"Left", "Right"};
  EXPECT_EQ(OptionException<std::string>("Side", "", "left", sides, "Preconditioner side").message(),
            "The parameter\n\nSide = left\n\ndoes not match any of the available options:\n\n"
            "Left\nRight\n\nParameter help: Preconditioner side");

  const std::vector<DictOption> meshers{DictOption("TetGen", checkA), DictOption("AFLR3", checkB)};
  // Building the message needs only the name of the refused choice, so a null check function is
  // enough here.
  EXPECT_EQ(OptionException<DictOption>("Mesher", "Case.Volume", DictOption("Gmsh", nullptr), meshers, "h").message(),
            "The parameter\n\nCase.Volume.Mesher = Gmsh\n\ndoes not match any of the available options:\n\n"
            "TetGen\nAFLR3\n\nParameter help: h");

  // With no choices the list is empty but the newlines around it remain, which gives three in a
  // row before the help line.
  EXPECT_EQ(OptionException<std::string>("Side", "", "x", {}, "h").message(),
            "The parameter\n\nSide = x\n\ndoes not match any of the available options:\n\n\nParameter help: h");

  // The choice type may also be a plain number, written without quotes or decoration.
  EXPECT_EQ(OptionException<int>("Order", "P", 3, {1, 2}, "h").message(),
            "The parameter\n\nP.Order = 3\n\ndoes not match any of the available options:\n\n1\n2\n\n"
            "Parameter help: h");
}

TEST(Parameter, CheckNoInputs)
{
  EXPECT_NO_THROW(checkNoInputs(PyDict()));
  PyDict d;
  d["stray"] = 1;
  try
  {
    checkNoInputs(d);
    ADD_FAILURE() << "no exception";
  }
  catch (const UnknownInputsException& e)
  {
    EXPECT_EQ(e.message(), "The parameters\n\nstray = 1\n\nare unexpected.\n\nEmpty dictionary expected.");
  }
  // The caller's dictionary keeps its entry here, whereas building UnknownInputsException directly
  // on a dictionary empties it.
  EXPECT_EQ(d.size(), 1);
}
