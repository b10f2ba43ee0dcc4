// The builder of a group's DOF map: sizing for a basis, handing out records, reading
// them back, and the refusals of an element out of range, one never handed out and a
// negative count, each leaving the builder as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FieldAssociativityTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef BuilderOf<Triangle> TriangleBuilder;

// What a builder holds: its count, basis, and per element whether it was handed out
// and, if so, the record's dump.
std::string stateOf(const TriangleBuilder& b)
{
  std::string text = "nElem " + std::to_string(b.nElem()) + " nBasis " + std::to_string(b.nBasis());
  for (int e = 0; e < b.nElem(); e++)
  {
    text += "\n" + std::to_string(e) + ": ";
    try
    {
      text += dumpOf(b.getAssociativity(e));
    }
    catch (const AssertionException&)
    {
      text += "unset";
    }
  }
  return text;
}

} // namespace

TEST(FieldAssociativityConstructor, SizedForItsBasisWithNothingHandedOut)
{
  const BasisFunctionAreaBase<Triangle>* p2 = BasisFunctionAreaBase<Triangle>::LagrangeP2;
  TriangleBuilder b(p2, 3);
  EXPECT_EQ(b.nElem(), 3);
  EXPECT_EQ(b.basis(), p2);
  EXPECT_EQ(b.nBasis(), 6);
  const FieldAssociativityConstructorBase& root = b;
  EXPECT_EQ(root.nBasis(), 6);
  EXPECT_EQ(BuilderOf<Triangle>(BasisFunctionAreaBase<Triangle>::LagrangeP1, 1).nBasis(), 3);
  EXPECT_EQ(BuilderOf<Node>(BasisFunctionNodeBase::singleton(), 2).nBasis(), 1);

  // Every record handed out comes sized for the basis with nothing set.
  RecordOf<Triangle>& record = b.setAssociativity(2);
  EXPECT_EQ(dumpOf(record), dumpOf(RecordOf<Triangle>(p2)));
  EXPECT_EQ(&b.getAssociativity(2), &record);

  // Handed out again: the same record with what was written.
  record.setRank(5);
  record.setGlobalMapping(numbers(6, 20));
  EXPECT_EQ(&b.setAssociativity(2), &record);
  EXPECT_EQ(b.getAssociativity(2).rank(), 5);
  EXPECT_EQ(b.getAssociativity(2).nodeGlobal(1), 21);
  // Handed out but not filled is returned as it is.
  EXPECT_EQ(b.setAssociativity(0).nDOF(), 6);
  EXPECT_VARN_TEXT(b.getAssociativity(0).rank(), AssertionException, assertionText("isSetRank_"));
}

TEST(FieldAssociativityConstructor, ResizeDiscardsEveryRecord)
{
  TriangleBuilder b(BasisFunctionAreaBase<Triangle>::LagrangeP1, 2);
  for (int e = 0; e < 2; e++)
  {
    b.setAssociativity(e).setRank(e);
    b.getAssociativity(e).rank();
  }
  b.resize(BasisFunctionAreaBase<Triangle>::LagrangeP3, 4);
  EXPECT_EQ(stateOf(b), "nElem 4 nBasis 10\n0: unset\n1: unset\n2: unset\n3: unset");
  EXPECT_EQ(dumpOf(b.setAssociativity(1)), dumpOf(RecordOf<Triangle>(BasisFunctionAreaBase<Triangle>::LagrangeP3)));

  b.resize(BasisFunctionAreaBase<Triangle>::LagrangeP3, 0);
  EXPECT_EQ(stateOf(b), "nElem 0 nBasis 10");
}

TEST(FieldAssociativityConstructor, RefusalsChangeNothing)
{
  TriangleBuilder b(BasisFunctionAreaBase<Triangle>::LagrangeP1, 3);
  b.setAssociativity(0).setRank(7);
  b.setAssociativity(2);
  const std::string before = stateOf(b);
  TriangleBuilder empty(BasisFunctionAreaBase<Triangle>::LagrangeP1, 0);
  const std::string range = "elem >= 0 && elem < nElem_";
  const struct
  {
    std::string what;
    std::function<void()> call;
    std::string text;
  } cases[] = {
    {"hand out -1", [&] { b.setAssociativity(-1); }, assertionText(range, "with elem = -1, nElem_ = 3")},
    {"hand out nElem", [&] { b.setAssociativity(3); }, assertionText(range, "with elem = 3, nElem_ = 3")},
    {"read -1", [&] { b.getAssociativity(-1); }, assertionText(range, "elem = -1, nElem_ = 3")},
    {"read nElem", [&] { b.getAssociativity(3); }, assertionText(range, "elem = 3, nElem_ = 3")},
    {"read never handed out", [&] { b.getAssociativity(1); }, assertionText("isSetassoc_[elem]", "elem = 1, nElem_ = 3")},
    {"negative count", [&] { b.resize(BasisFunctionAreaBase<Triangle>::LagrangeP2, -1); }, assertionText("nelem >= 0")},
    {"hand out from empty", [&] { empty.setAssociativity(0); }, assertionText(range, "with elem = 0, nElem_ = 0")},
    {"read from empty", [&] { empty.getAssociativity(0); }, assertionText(range, "elem = 0, nElem_ = 0")},
  };
  for (const auto& c : cases)
  {
    try
    {
      c.call();
      ADD_FAILURE() << c.what << ": nothing raised";
    }
    catch (const AssertionException& e)
    {
      EXPECT_EQ(developerText(e), c.text) << c.what;
      EXPECT_EQ(throwFile(e).substr(throwFile(e).rfind("Field/")), "Field/FieldAssociativityConstructor.h") << c.what;
    }
    EXPECT_EQ(stateOf(b), before) << c.what;
  }
  EXPECT_EQ(stateOf(empty), "nElem 0 nBasis 3");
  EXPECT_EQ(b.setAssociativity(2).nNode(), 3);
}

TEST(FieldAssociativityConstructor, ARefusedConstructionNamesTheCount)
{
  EXPECT_VARN_TEXT(TriangleBuilder(BasisFunctionAreaBase<Triangle>::LagrangeP1, -2), AssertionException,
                   assertionText("nelem >= 0"));
}
