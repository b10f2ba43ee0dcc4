// The element types: one table test over every type value 0-255 (description, node count,
// degree, dimension, linear equivalent and node codes, with the messages of the values
// outside each query's domain), the dimension by value range, and the bounding edge and
// face types with their failures.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "rq/cmesh/CMeshElement.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;

namespace
{

// Checks the static queries on element types, and the free functions that derive edge and face
// types, against hand-written tables. The two tables hold the defined values, and the finders
// return a row or null, so one loop can sort any number into element, super-type or neither. Small
// helpers expand the compact node-code notation, rebuild the exact error text and capture what a
// query wrote. Each test keeps a recording log and compares its messages as well as the results,
// so a missing, extra or reordered message fails just as a wrong value does.
typedef CMeshElement E;
typedef std::vector<std::string> Texts;

// One expected row per concrete element. The node count is stated separately from the runs in
// codes, and the two must agree: Tet15 has 4 + 6 + 1 + 4 = 15.
struct ElementCase
{
  int value;
  char const* description;
  int dim;
  int degree;
  int nodes;
  E::Type linear;
  // Expected answer of the bounding edge query when it is asked with Edge2. For an edge element
  // this is the element itself, so Edge3 gives Edge3.
  E::Type edgeType;
  char const* codes; // runs: "4x0, 6x1" means nodes 0-3 have code 0 and nodes 4-9 code 1
};

// Rows are found by value, so their order is free, but a value must appear once because the finder
// stops at the first match. A row added here is also picked up by the bounding edge test, which
// walks the same table.
std::vector<ElementCase> const elementCases = {
  {10, "Edge2", 1, 1, 2, E::Edge2, E::Edge2, "2x0"},
  {11, "Edge3", 1, 2, 3, E::Edge2, E::Edge3, "2x0, 1x1"},
  {12, "Edge4", 1, 3, 4, E::Edge2, E::Edge4, "2x0, 2x1"},
  {20, "Tri3", 2, 1, 3, E::Tri3, E::Edge2, "3x0"},
  {21, "Tri6", 2, 2, 6, E::Tri3, E::Edge3, "3x0, 3x1"},
  {22, "Tri7", 2, 2, 7, E::Tri3, E::Edge3, "3x0, 3x1, 1x2"},
  {23, "Tri9", 2, 3, 9, E::Tri3, E::Edge4, "3x0, 6x1"},
  {24, "Tri13", 2, 3, 13, E::Tri3, E::Edge4, "3x0, 6x1, 4x2"},
  {30, "Quad4", 2, 1, 4, E::Quad4, E::Edge2, "4x0"},
  {31, "Quad8", 2, 2, 8, E::Quad4, E::Edge3, "4x0, 4x1"},
  {32, "Quad9", 2, 2, 9, E::Quad4, E::Edge3, "4x0, 4x1, 1x2"},
  {33, "Quad12", 2, 3, 12, E::Quad4, E::Edge4, "4x0, 8x1"},
  {34, "Quad16", 2, 3, 16, E::Quad4, E::Edge4, "4x0, 8x1, 4x2"},
  {40, "Tet4", 3, 1, 4, E::Tet4, E::Edge2, "4x0"},
  {41, "Tet10", 3, 2, 10, E::Tet4, E::Edge3, "4x0, 6x1"},
  {42, "Tet14", 3, 2, 14, E::Tet4, E::Edge3, "4x0, 6x1, 4x2"},
  {43, "Tet15", 3, 2, 15, E::Tet4, E::Edge3, "4x0, 6x1, 1x3, 4x2"},
  {50, "Pyra5", 3, 1, 5, E::Pyra5, E::Edge2, "5x0"},
  {51, "Pyra13", 3, 2, 13, E::Pyra5, E::Edge3, "5x0, 8x1"},
  {52, "Pyra18", 3, 2, 18, E::Pyra5, E::Edge3, "5x0, 8x1, 5x2"},
  {53, "Pyra19", 3, 2, 19, E::Pyra5, E::Edge3, "5x0, 8x1, 1x3, 5x2"},
  {60, "Prism6", 3, 1, 6, E::Prism6, E::Edge2, "6x0"},
  {61, "Prism15", 3, 2, 15, E::Prism6, E::Edge3, "6x0, 9x1"},
  {62, "Prism20", 3, 2, 20, E::Prism6, E::Edge3, "6x0, 9x1, 5x2"},
  {63, "Prism21", 3, 2, 21, E::Prism6, E::Edge3, "6x0, 9x1, 1x3, 5x2"},
  {80, "Hex8", 3, 1, 8, E::Hex8, E::Edge2, "8x0"},
  {81, "Hex20", 3, 2, 20, E::Hex8, E::Edge3, "8x0, 12x1"},
  {82, "Hex26", 3, 2, 26, E::Hex8, E::Edge3, "8x0, 12x1, 6x2"},
  {83, "Hex27", 3, 2, 27, E::Hex8, E::Edge3, "8x0, 12x1, 1x3, 6x2"},
};

// A value that stands for a group of elements. It has a description but no nodes, degree or linear
// equivalent, hence just two fields.
struct SuperTypeCase
{
  int value;
  char const* description;
};

// 125 is absent on purpose between 124 and 126: the tests expect it to be reported as unknown.
std::vector<SuperTypeCase> const superTypeCases = {
  {100, "Edge"}, {110, "Face"}, {111, "Tri"},  {112, "Quad"}, {120, "Cell"},
  {121, "Tet"},  {122, "Pyra"}, {123, "Prism"}, {124, "Hex"}, {126, "Element"},
};

// Expands the run notation into one code per node: "3x0, 1x2" becomes 0, 0, 0, 2. The separator
// read after the last run fails and leaves the stream in a failed state, which ends the loop.
std::vector<int> Codes(char const* runs)
{
  std::vector<int> codes;
  std::istringstream in(runs);
  int count = 0, code = 0;
  char times = 0, comma = 0;
  while (in >> count >> times >> code)
  {
    codes.insert(codes.end(), count, code);
    in >> comma;
  }
  return codes;
}

// Rebuilds the message character for character, including the two spaces after the colon and the
// final newline, since the logs are compared as whole strings.
std::string Unknown(char const* query, int value)
{
  return "CMeshElement::" + std::string(query) + ":  Unknown element type " + std::to_string(value) + "\n";
}

// The node codes written, up to the first untouched slot of a buffer of 27 + 1.
std::vector<int> WrittenCodes(E::Type type)
{
  // The extra slot keeps a marker behind the longest answer. For Hex27 the scan stops at index 27,
  // and a query that wrote one node too many would return 28 codes and fail the comparison.
  E::NonLinearType out[E::maxNumVertices + 1];
  // 0xEE lies outside the codes 0 to 3 used in the table, so a written code can't be mistaken for
  // an untouched slot. A query that writes nothing yields an empty vector.
  for (E::NonLinearType& code : out)
    code = static_cast<E::NonLinearType>(0xEE);
  E::Type_Inquire_NonLinearVertices(type, out);
  std::vector<int> codes;
  for (E::NonLinearType code : out)
  {
    if (code == 0xEE)
      break;
    codes.push_back(code);
  }
  return codes;
}

// The returned pointer refers into the constant table, so it stays valid for the whole test. Null
// means that the value isn't a concrete element.
ElementCase const* FindElement(int value)
{
  for (ElementCase const& c : elementCases)
    if (c.value == value)
      return &c;
  return nullptr;
}

SuperTypeCase const* FindSuperType(int value)
{
  for (SuperTypeCase const& c : superTypeCases)
    if (c.value == value)
      return &c;
  return nullptr;
}

} // namespace

// Calls every query for each value first and judges afterwards. Forgetting the log before each
// call ties a message to the one query that raised it.
TEST(CMeshElement, EveryTypeValueAnswersItsTableRow)
{
  RecordingErrorHandler log;
  for (int value = 0; value <= 255; ++value)
  {
    SCOPED_TRACE("type value " + std::to_string(value));
    E::Type const type = static_cast<E::Type>(value);
    ElementCase const* element = FindElement(value);
    SuperTypeCase const* super = FindSuperType(value);
    log.Forget();
    std::string const description = E::Type_Inquire_Description(type);
    Texts const descriptionLog = log.Texts("error");
    log.Forget();
    int const nodes = E::Type_Inquire_NumVertices(type);
    Texts const nodesLog = log.Texts("error");
    log.Forget();
    int const degree = E::Type_Inquire_Degree(type);
    Texts const degreeLog = log.Texts("error");
    log.Forget();
    E::Type const linear = E::Type_Inquire_LinearEquivalent(type);
    Texts const linearLog = log.Texts("error");
    log.Forget();
    std::vector<int> const codes = WrittenCodes(type);
    Texts const codesLog = log.Texts("error");
    log.Forget();
    int const dim = E::Type_Inquire_Dimension(type);
    // The dimension query must stay silent for all 256 values, even those the other queries
    // reject.
    EXPECT_TRUE(log.Messages().empty());
    if (element)
    {
      EXPECT_EQ(description, element->description);
      EXPECT_EQ(nodes, element->nodes);
      EXPECT_EQ(degree, element->degree);
      EXPECT_EQ(linear, element->linear);
      EXPECT_EQ(dim, element->dim);
      EXPECT_EQ(codes, Codes(element->codes));
      // Ties the two columns of the row together, so a typing slip in the runs or in the node
      // count shows up here.
      EXPECT_EQ(int(codes.size()), element->nodes);
      for (Texts const& texts : {descriptionLog, nodesLog, degreeLog, linearLog, codesLog})
        EXPECT_TRUE(texts.empty());
      continue;
    }
    // NoType, super-types and non-members: no nodes, degree or linear counterpart.
    EXPECT_EQ(nodes, 0);
    EXPECT_EQ(degree, 0);
    EXPECT_EQ(linear, E::NoType);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(codesLog, Texts{Unknown("Type_Inquire_NonLinearVertices", value)});
    // Zero is a special case: node count, degree and linear equivalent accept it silently, while
    // the description and the node codes report it as unknown.
    if (value == 0)
    {
      EXPECT_EQ(description, "UnknownCMeshElementType");
      EXPECT_EQ(descriptionLog, Texts{Unknown("Type_Inquire_Description", 0)});
      EXPECT_TRUE(nodesLog.empty());
      EXPECT_TRUE(degreeLog.empty());
      EXPECT_TRUE(linearLog.empty());
      EXPECT_EQ(dim, 0);
      continue;
    }
    EXPECT_EQ(nodesLog, Texts{Unknown("Type_Inquire_NumVertices", value)});
    // The degree query is expected to report under the name of the node count query, not under its
    // own.
    EXPECT_EQ(degreeLog, Texts{Unknown("Type_Inquire_NumVertices", value)});
    EXPECT_EQ(linearLog, Texts{Unknown("Type_Inquire_LinearEquivalent", value)});
    if (super)
    {
      EXPECT_EQ(description, super->description);
      EXPECT_TRUE(descriptionLog.empty());
      EXPECT_EQ(dim, 0);
    }
    else
    {
      EXPECT_EQ(description, "UnknownCMeshElementType");
      // The dimension isn't compared for these values because it need not be 0: 70 belongs to no
      // element yet has dimension 3.
      EXPECT_EQ(descriptionLog, Texts{Unknown("Type_Inquire_Description", value)});
    }
  }
}

// Spells out selected rows with the enumerators instead of numbers, which pins the meaning of the
// codes that the table gives as digits.
TEST(CMeshElement, NamedCasesOfTheTable)
{
  RecordingErrorHandler log;
  E::NonLinearType hex27[E::maxNumVertices];
  E::Type_Inquire_NonLinearVertices(E::Hex27, hex27);
  // Corners and mid-edge nodes take 8 + 12 = 20 slots. Hex27 then places the cell node at 20,
  // ahead of the faces at 21 to 26, whereas in Hex26 the faces start at 20.
  EXPECT_EQ(hex27[20], E::NonLinear_MidCell);
  for (int k = 21; k < 27; ++k)
    EXPECT_EQ(hex27[k], E::NonLinear_MidFace);
  E::NonLinearType hex26[E::maxNumVertices];
  E::Type_Inquire_NonLinearVertices(E::Hex26, hex26);
  for (int k = 20; k < 26; ++k)
    EXPECT_EQ(hex26[k], E::NonLinear_MidFace);
  // Added centre nodes don't raise the degree: Tri7 stays at 2 like Tri6, and Tri13 at 3 like
  // Tri9.
  EXPECT_EQ(E::Type_Inquire_Degree(E::Tri7), 2);
  EXPECT_EQ(E::Type_Inquire_Degree(E::Quad9), 2);
  EXPECT_EQ(E::Type_Inquire_Degree(E::Tri13), 3);
  EXPECT_EQ(E::Type_Inquire_Degree(E::Tet15), 2);
  EXPECT_EQ(E::Type_Inquire_LinearEquivalent(E::Hex27), E::Hex8);
  EXPECT_TRUE(log.Messages().empty());

  // From here on the log isn't reset, so the final comparison also fixes the order of the
  // messages. The descriptions of AnyTri and AnyElement succeed and add nothing to it.
  EXPECT_EQ(E::Type_Inquire_LinearEquivalent(static_cast<E::Type>(70)), E::NoType);
  EXPECT_EQ(E::Type_Inquire_NumVertices(E::AnyTri), 0);
  EXPECT_EQ(std::string(E::Type_Inquire_Description(E::AnyTri)), "Tri");
  EXPECT_EQ(std::string(E::Type_Inquire_Description(static_cast<E::Type>(125))), "UnknownCMeshElementType");
  EXPECT_EQ(std::string(E::Type_Inquire_Description(E::AnyElement)), "Element");
  EXPECT_EQ(log.Texts("error"), (Texts{Unknown("Type_Inquire_LinearEquivalent", 70),
                                       Unknown("Type_Inquire_NumVertices", 111),
                                       Unknown("Type_Inquire_Description", 125)}));
}

// Samples both sides of the range limits: 1 to 19 give 1, 20 to 39 give 2, 40 to 99 give 3, and 0
// or anything from 100 up gives 0.
TEST(CMeshElement, DimensionGoesByValueRangeAlone)
{
  RecordingErrorHandler log;
  struct Case
  {
    int value, dim;
  };
  for (Case c : std::vector<Case>{{0, 0},  {1, 1},  {13, 1}, {19, 1},  {20, 2},  {25, 2},  {39, 2},
                                  {40, 3}, {70, 3}, {99, 3}, {100, 0}, {111, 0}, {126, 0}, {127, 0}, {255, 0}})
    EXPECT_EQ(E::Type_Inquire_Dimension(static_cast<E::Type>(c.value)), c.dim) << c.value;
  EXPECT_TRUE(log.Messages().empty());
}

TEST(CMeshElementType, BoundingEdgeTypes)
{
  RecordingErrorHandler log;
  // Every element type with Edge2: the table's edge type, silently.
  for (ElementCase const& c : elementCases)
    EXPECT_EQ(CMeshElementType_Inquire_BoundingEdgeType(static_cast<E::Type>(c.value), E::Edge2), c.edgeType)
      << c.description;
  EXPECT_TRUE(log.Messages().empty());

  struct Case
  {
    // An int rather than the enum, so that a row can hold a value without an enumerator, such as
    // 70.
    int element;
    E::Type linearEdge;
    E::Type result;
    Texts errors;
  };
  // Tet4 hands the passed Edge3 straight back, while Tri6 refuses the same argument. The failing
  // rows differ in their leading messages: AnyFace has a description but no node count, NoType the
  // reverse, and 70 has neither, so it logs three lines.
  std::vector<Case> const cases = {
    {E::Quad16, E::Edge2, E::Edge4, {}},
    {E::Prism21, E::Edge2, E::Edge3, {}},
    {E::Tet4, E::Edge3, E::Edge3, {}},
    {E::Tri6, E::Edge3, E::NoType,
     {"INTERNAL ERROR:  CMeshElementType_Inquire_BoundingEdgeType:  Unknown linear edge element Edge3!\n"}},
    {E::AnyFace, E::Edge2, E::NoType,
     {Unknown("Type_Inquire_NumVertices", 110),
      "INTERNAL ERROR:  CMeshElementType_Inquire_BoundingEdgeType:  Unknown element Face!\n"}},
    {E::NoType, E::Edge2, E::NoType,
     {Unknown("Type_Inquire_Description", 0),
      "INTERNAL ERROR:  CMeshElementType_Inquire_BoundingEdgeType:  Unknown element UnknownCMeshElementType!\n"}},
    {70, E::Edge2, E::NoType,
     {Unknown("Type_Inquire_NumVertices", 70), Unknown("Type_Inquire_Description", 70),
      "INTERNAL ERROR:  CMeshElementType_Inquire_BoundingEdgeType:  Unknown element UnknownCMeshElementType!\n"}},
  };
  for (Case const& c : cases)
  {
    log.Forget();
    EXPECT_EQ(CMeshElementType_Inquire_BoundingEdgeType(static_cast<E::Type>(c.element), c.linearEdge), c.result)
      << c.element;
    EXPECT_EQ(log.Texts("error"), c.errors) << c.element;
  }
}

// The face type follows the nodes of the cell: linear cells give Tri3 and Quad4, cells without
// mid-face nodes Tri6 and Quad8, and those with them Tri7 and Quad9.
TEST(CMeshElementType, BoundingFaceTypes)
{
  RecordingErrorHandler log;
  struct Case
  {
    E::Type cell, tri, quad;
  };
  std::vector<Case> const cases = {
    {E::Tet4, E::Tri3, E::Quad4},    {E::Pyra5, E::Tri3, E::Quad4},   {E::Prism6, E::Tri3, E::Quad4},
    {E::Hex8, E::Tri3, E::Quad4},    {E::Tet10, E::Tri6, E::Quad8},   {E::Pyra13, E::Tri6, E::Quad8},
    {E::Prism15, E::Tri6, E::Quad8}, {E::Hex20, E::Tri6, E::Quad8},   {E::Tet14, E::Tri7, E::Quad9},
    {E::Tet15, E::Tri7, E::Quad9},   {E::Pyra18, E::Tri7, E::Quad9},  {E::Pyra19, E::Tri7, E::Quad9},
    {E::Prism20, E::Tri7, E::Quad9}, {E::Prism21, E::Tri7, E::Quad9}, {E::Hex26, E::Tri7, E::Quad9},
    {E::Hex27, E::Tri7, E::Quad9},
  };
  for (Case const& c : cases)
  {
    // Both shapes are asked of every cell, even one without such a face: Tet4 still answers Quad4,
    // and Hex8 answers Tri3.
    EXPECT_EQ(CMeshElementType_Inquire_BoundingFaceType(c.cell, E::Tri3), c.tri) << int(c.cell);
    EXPECT_EQ(CMeshElementType_Inquire_BoundingFaceType(c.cell, E::Quad4), c.quad) << int(c.cell);
  }
  EXPECT_TRUE(log.Messages().empty());

  // Three separate refusals: a face argument that isn't linear, an element that isn't a cell, and
  // a cell super-type. Each logs exactly one message.
  EXPECT_EQ(CMeshElementType_Inquire_BoundingFaceType(E::Hex20, E::Tri6), E::NoType);
  EXPECT_EQ(CMeshElementType_Inquire_BoundingFaceType(E::Quad9, E::Quad4), E::NoType);
  EXPECT_EQ(CMeshElementType_Inquire_BoundingFaceType(E::AnyCell, E::Tri3), E::NoType);
  EXPECT_EQ(log.Texts("error"),
            (Texts{"INTERNAL ERROR:  CMeshElementType_Inquire_BoundingFaceType:  Unknown linear face element Tri6!\n",
                   "INTERNAL ERROR:  CMeshElementType_Inquire_BoundingFaceType:  Unknown cell element Quad9!\n",
                   "INTERNAL ERROR:  CMeshElementType_Inquire_BoundingFaceType:  Unknown cell element Cell!\n"}));
}
