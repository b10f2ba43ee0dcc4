// Grid trace groups and their set-once builder: the builder's refusals (a value set
// twice, an element out of range, a group re-set to another number, a right canonical
// trace on a side that has none) leave it unchanged; a group is built from the sides
// that were given, refused at the first missing value, the same from a builder handed
// over (its tables moved), the same from finished maps and both sides taken over
// (refused for a table or a map of another size), and copies, clones and dumps its
// connectivity.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "FieldContainerTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Drives trace groups of line elements, plus one copy check over node, line, area and volume
// traces, by feeding a builder and comparing what the finished group reports. Values go into a
// builder through set-once setters, a group is constructed from it by copy or by move, and getters
// and the text dump are checked against literals. The helpers prepare, leftSide and hubRightSide
// bring a builder to a known state, so the expected numbers in the tests are the ones written
// there. Refusals are matched by their assertion text, so these strings must follow the wording of
// the conditions in the library. The tests share no mutable state and may run in any order.
typedef XFieldGroupLineTraits<PhysD2, TopoD2> LineTraits;
typedef ElementConnectivity<LineTraits> LineGroup;
typedef ConnectivityBuilderOf<Line> LineBuilder;

// Three rows below expect this condition, which has to match the asserted expression character for
// character, spaces included.
const char* const setElemL = "(elem >= 0) && (elem < nElem_) && !isSetElemL_[elem]";

// One row of the refusal table: a label for failure output, the call to make on a freshly prepared
// builder, and the assertion text it must raise.
struct BuilderRefusal
{
  const char* what;
  std::function<void(LineBuilder&)> call;
  std::string text;
};

// A builder of three line traces with left group 3, element 2's left element 5 and
// left canonical trace (1, 1), and element 0's right element 6.
void prepare(LineBuilder& b)
{
  // Trace 1 gets no values, trace 0 has only its right side and trace 2 only its left. The refusal
  // cases rely on these gaps for reads of unset values, so filling one here would turn an expected
  // refusal into a success.
  b.setGroupLeft(3);
  b.setElementLeft(5, 2);
  b.setCanonicalTraceLeft(CanonicalTraceToCell(1, 1), 2);
  b.setGroupRight(4);
  b.setElementRight(6, 0);
  // Accepted without naming a group kind: the setter demands GroupRType_ == eCellGroup, which is
  // therefore the kind a sized builder starts with.
  b.setCanonicalTraceRight(CanonicalTraceToCell(0, -1), 0);
}

TEST(ElementConnectivityConstructor, RefusalsChangeNothing)
{
  // The rows cover both halves of the conditions: an index just outside 0 to 2, and an entry whose
  // set flag has the wrong value. Setting left element 2 to 5 again is refused although 5 is what
  // it holds, so elements are stricter than group numbers, which may be repeated.
  const std::vector<BuilderRefusal> cases = {
    {"negative size", [](LineBuilder& b) { b.resize(BasisFunctionLineBase::LagrangeP1, -1); },
     assertionText("nelem >= 0", "nelem = -1")},
    {"left element twice", [](LineBuilder& b) { b.setElementLeft(5, 2); }, assertionText(setElemL, "elem = 2, nElem_ = 3")},
    {"left element past the end", [](LineBuilder& b) { b.setElementLeft(1, 3); },
     assertionText(setElemL, "elem = 3, nElem_ = 3")},
    {"left element before the start", [](LineBuilder& b) { b.setElementLeft(1, -1); },
     assertionText(setElemL, "elem = -1, nElem_ = 3")},
    {"left group re-set", [](LineBuilder& b) { b.setGroupLeft(4); }, assertionText("GroupL_ == areaGroupL")},
    {"right group re-set", [](LineBuilder& b) { b.setGroupRight(3); }, assertionText("GroupR_ == areaGroupR")},
    {"left canonical twice",
     [](LineBuilder& b) { b.setCanonicalTraceLeft(CanonicalTraceToCell(0, 1), 2); },
     assertionText("(elem >= 0) && (elem < nElem_) && !isSetCanonicalL_[elem]")},
    {"right element twice", [](LineBuilder& b) { b.setElementRight(7, 0); },
     assertionText("(elem >= 0) && (elem < nElem_) && !isSetElemR_[elem]")},
    {"right canonical twice",
     [](LineBuilder& b) { b.setCanonicalTraceRight(CanonicalTraceToCell(1, -1), 0); },
     assertionText("(GroupRType_ == eCellGroup) && (elem >= 0) && (elem < nElem_) && !isSetCanonicalR_[elem]")},
    {"right canonical of another group kind",
     [](LineBuilder& b) {
       // This call succeeds. Trace 1 is in range and its right canonical trace is unset, so the
       // group kind is the only part of the condition that can fail in the next call.
       b.setGroupRightType(eHubTraceGroup);
       b.setCanonicalTraceRight(CanonicalTraceToCell(1, -1), 1);
     },
     assertionText("(GroupRType_ == eCellGroup) && (elem >= 0) && (elem < nElem_) && !isSetCanonicalR_[elem]")},
    {"unset left element read", [](LineBuilder& b) { b.getElementLeft(1); },
     assertionText("(elem >= 0) && (elem < nElem_) && isSetElemL_[elem]", "elem=1, nElem_=3, isSetElemL_[elem]=false")},
    {"left element read out of range", [](LineBuilder& b) { b.getElementLeft(-1); },
     assertionText("(elem >= 0) && (elem < nElem_) && isSetElemL_[elem]", "elem=-1, nElem_=3, isSetElemL_[elem]=false")},
    {"unset left canonical read", [](LineBuilder& b) { b.getCanonicalTraceLeft(0); },
     assertionText("(elem >= 0) && (elem < nElem_) && isSetCanonicalL_[elem]")},
    {"unset right element read", [](LineBuilder& b) { b.getElementRight(2); },
     assertionText("(elem >= 0) && (elem < nElem_) && isSetElemR_[elem]")},
    {"unset right canonical read", [](LineBuilder& b) { b.getCanonicalTraceRight(2); },
     assertionText("(GroupRType_ == eCellGroup) && (elem >= 0) && (elem < nElem_) && isSetCanonicalR_[elem]")},
  };
  for (const BuilderRefusal& c : cases)
  {
    // A new builder per row keeps the rows independent, which matters because one of them changes
    // the right group's kind before it is refused.
    LineBuilder b(BasisFunctionLineBase::LagrangeP1, 3);
    prepare(b);
    SCOPED_TRACE(c.what);
    EXPECT_VARN_TEXT(c.call(b), AssertionException, c.text);
    // These are the values prepare wrote. Reading them back after the exception shows that the
    // refused call neither resized the builder nor overwrote an entry.
    EXPECT_EQ(b.nElem(), 3) << c.what;
    EXPECT_EQ(b.getGroupLeft(), 3) << c.what;
    EXPECT_EQ(b.getGroupRight(), 4) << c.what;
    EXPECT_EQ(b.getElementLeft(2), 5) << c.what;
    EXPECT_EQ(b.getCanonicalTraceLeft(2).trace, 1) << c.what;
    EXPECT_EQ(b.getElementRight(0), 6) << c.what;
  }
}

TEST(ElementConnectivityConstructor, GroupsMaySetTheSameNumberAgainAndResizeClearsEverything)
{
  LineBuilder b(BasisFunctionLineBase::LagrangeP1, 3);
  prepare(b);
  // Same numbers as in prepare, so the equality in the group setters' condition holds; 4 on the
  // left or 3 on the right would be refused.
  b.setGroupLeft(3);
  b.setGroupRight(4);
  // Allowed because prepare left the left element of trace 0 open.
  b.setElementLeft(7, 0);
  EXPECT_EQ(b.getElementLeft(0), 7);

  // The new size is smaller than the old one, so entries 0 and 1 existed before and would still
  // carry their values and flags if resize merely cut the tables.
  b.resize(BasisFunctionLineBase::LagrangeP1, 2);
  EXPECT_EQ(b.nElem(), 2);
  EXPECT_EQ(b.getGroupLeft(), -1);
  EXPECT_EQ(b.getGroupRight(), -1);
  EXPECT_FALSE(b.isSetGroupLeft());
  b.setGroupLeft(8); // no longer set, so another number is taken
  // Trace 0 held 7 before the resize. Taking a second value without a refusal shows that its set
  // flag was cleared too.
  b.setElementLeft(1, 0);
  EXPECT_EQ(b.getElementLeft(0), 1);
  EXPECT_VARN_TEXT(b.getElementLeft(1), AssertionException,
                   assertionText("(elem >= 0) && (elem < nElem_) && isSetElemL_[elem]",
                                 "elem=1, nElem_=2, isSetElemL_[elem]=false"));
}

// A two-trace line builder with its maps, left group 0, left elements 4 and 7, left
// canonical traces (1, 1) and (2, -1).
void leftSide(LineBuilder& b)
{
  // With numbering as the shared test tools define it, trace 0 lists DOFs 1, 0 and trace 1 lists
  // 2, 1: two per trace, as a P1 line needs. The maps have to be present, since a group cannot be
  // built from a builder with a map that was not handed out.
  fillMaps(b, numbering(2, 2, 1));
  b.setGroupLeft(0);
  b.setElementLeft(4, 0);
  b.setElementLeft(7, 1);
  b.setCanonicalTraceLeft(CanonicalTraceToCell(1, 1), 0);
  b.setCanonicalTraceLeft(CanonicalTraceToCell(2, -1), 1);
}

// Two traces: the left side of leftSide, and a right side in hub trace group 5 (which
// has no canonical traces) with elements 3 and 2.
void hubRightSide(LineBuilder& b)
{
  // The kind is set ahead of the resize and is still expected in the finished group, so resize
  // keeps it, unlike the group numbers, which go back to -1.
  b.setGroupRightType(eHubTraceGroup);
  // Sizing here lets the helper work on a default-constructed builder as well as on one already
  // sized. It must come before leftSide, whose values it would otherwise discard.
  b.resize(BasisFunctionLineBase::LagrangeP1, 2);
  leftSide(b);
  b.setGroupRight(5);
  b.setElementRight(3, 0);
  b.setElementRight(2, 1);
}

std::string lastLines(const std::string& text, int n)
{
  // Starts on the newline that ends the text. The text must not be empty, must end in a newline
  // and must hold at least n lines.
  std::size_t at = text.size() - 1;
  // Each step moves to the previous newline. For "a\nb\nc\n" and n = 2, the position goes from 5
  // to 3 to 1, and the result from position 2 on is "b\nc\n".
  for (int i = 0; i < n; i++)
    at = text.rfind('\n', at - 1);
  // With exactly n lines the last search finds nothing and returns npos; adding 1 wraps to 0,
  // which yields the whole text.
  return text.substr(at + 1);
}

TEST(ElementConnectivity, ALeftSideOnlyGroupReadsDefaultsOnTheRightAndDumpsBothSides)
{
  LineBuilder b(BasisFunctionLineBase::LagrangeP1, 2);
  leftSide(b);
  b.setElementRight(9, 0); // ignored: the right group was never set
  const LineGroup group(b);
  EXPECT_EQ(group.nElem(), 2);
  EXPECT_TRUE(group.topoTypeID() == typeid(Line));
  EXPECT_EQ(group.getGroupLeft(), 0);
  EXPECT_EQ(group.getGroupRight(), -1);
  EXPECT_EQ(group.getGroupRightType(), eCellGroup);
  EXPECT_EQ(group.getElementLeft(0), 4);
  EXPECT_EQ(group.getElementLeft(1), 7);
  EXPECT_EQ(group.getCanonicalTraceLeft(1).trace, 2);
  EXPECT_EQ(group.getCanonicalTraceLeft(1).orientation, -1);
  // Both traces read the defaults -1, -1 and orientation 0, including trace 0, for which the
  // builder was given right element 9.
  for (int e = 0; e < 2; e++)
  {
    EXPECT_EQ(group.getElementRight(e), -1);
    EXPECT_EQ(group.getCanonicalTraceRight(e).trace, -1);
    EXPECT_EQ(group.getCanonicalTraceRight(e).orientation, 0);
  }
  // The nearest indices outside a group of two traces, one on either side.
  for (int elem : {-1, 2})
  {
    EXPECT_VARN_TEXT(group.getElementLeft(elem), AssertionException, assertionText("(elem >= 0) && (elem < nElem_)"));
    EXPECT_VARN_TEXT(group.getCanonicalTraceLeft(elem), AssertionException,
                     assertionText("(elem >= 0) && (elem < nElem_)"));
  }

  std::ostringstream inherited;
  // Naming the base class calls its dump alone, without the connectivity part, so the full dump
  // can be split into the inherited prefix and the text added after it.
  group.FieldAssociativity<LineTraits>::dump(0, inherited);
  const std::string dump = dumpOf(group);
  EXPECT_EQ(dump.substr(0, inherited.str().size()), inherited.str());
  // Canonical traces are printed as pairs of trace and orientation: "1 1 2 -1" stands for (1, 1)
  // and (2, -1). GroupRType_ = 0 is the printed value of eCellGroup.
  EXPECT_EQ(dump.substr(inherited.str().size()),
            "ElementConnectivity:\n"
            "GroupRType_ = 0\n"
            "  L: areaGroupL_ = 0  areaElemL_[] = 4 7  areaCanonicalL_[] = 1 1 2 -1\n"
            "  R: areaGroupR_ = -1  areaElemR_[] = -1 -1  areaCanonicalR_[] = -1 0 -1 0\n");
  // The indent argument is added to the lines' own two blanks, so 3 gives five blanks before L and
  // R.
  EXPECT_EQ(lastLines(dumpOf(group, 3), 2),
            "     L: areaGroupL_ = 0  areaElemL_[] = 4 7  areaCanonicalL_[] = 1 1 2 -1\n"
            "     R: areaGroupR_ = -1  areaElemR_[] = -1 -1  areaCanonicalR_[] = -1 0 -1 0\n");
}

TEST(ElementConnectivity, LeftValuesWithoutALeftGroupAreNotTakenOver)
{
  LineBuilder b(BasisFunctionLineBase::LagrangeP1, 1);
  // The map is still needed although the left values will be dropped; without it construction
  // would be refused before connectivity matters.
  fillMaps(b, numbering(1, 2, 1));
  b.setElementLeft(4, 0);
  b.setCanonicalTraceLeft(CanonicalTraceToCell(1, 1), 0);
  const LineGroup group(b);
  EXPECT_EQ(group.getGroupLeft(), -1);
  EXPECT_EQ(group.getElementLeft(0), -1);
  EXPECT_EQ(group.getCanonicalTraceLeft(0).trace, -1);
}

TEST(ElementConnectivity, ARightSideOfAnotherKindKeepsItsElementsButNoCanonicalTraces)
{
  LineBuilder b;
  hubRightSide(b);
  const LineGroup group(b);
  EXPECT_EQ(group.getGroupRightType(), eHubTraceGroup);
  EXPECT_EQ(group.getGroupRight(), 5);
  EXPECT_EQ(group.getElementRight(0), 3);
  EXPECT_EQ(group.getElementRight(1), 2);
  // Trace 1 has a right element but reads the default canonical trace. The read itself is not
  // refused, so callers have to look at the group kind to tell.
  EXPECT_EQ(group.getCanonicalTraceRight(1).trace, -1);
  EXPECT_EQ(group.getCanonicalTraceRight(1).orientation, 0);
}

TEST(ElementConnectivity, ConstructionStopsAtTheFirstMissingValue)
{
  struct Case
  {
    const char* what;
    std::function<void(LineBuilder&)> fill; // on a builder whose left side is complete
    std::string text;
  };
  // In the first row the resize wipes what leftSide set, maps included, and the map is what gets
  // reported. The other two set a right group, which makes the right values compulsory, and then
  // omit one kind of them: the element of trace 1, or the canonical traces.
  const std::vector<Case> cases = {
    {"an element map never handed out", [](LineBuilder& b) { b.resize(b.basis(), 2); },
     assertionText("isSetassoc_[elem]", "elem = 0, nElem_ = 2")},
    {"the right element of the last trace",
     [](LineBuilder& b) {
       b.setGroupRight(1);
       b.setElementRight(0, 0);
       b.setCanonicalTraceRight(CanonicalTraceToCell(0, -1), 0);
       b.setCanonicalTraceRight(CanonicalTraceToCell(0, -1), 1);
     },
     assertionText("(elem >= 0) && (elem < nElem_) && isSetElemR_[elem]")},
    {"the right canonical trace of the first trace",
     [](LineBuilder& b) {
       b.setGroupRight(1);
       b.setElementRight(0, 0);
       b.setElementRight(1, 1);
     },
     assertionText("(GroupRType_ == eCellGroup) && (elem >= 0) && (elem < nElem_) && isSetCanonicalR_[elem]")},
  };
  for (const Case& c : cases)
  {
    LineBuilder b(BasisFunctionLineBase::LagrangeP1, 2);
    leftSide(b);
    c.fill(b);
    SCOPED_TRACE(c.what);
    // Construction by copy is tried first; the same builder is then used for the move, which also
    // relies on this refusal leaving it intact.
    EXPECT_VARN_TEXT(LineGroup group(b), AssertionException, c.text);
    // Handed over, the builder is refused with the same text and keeps its content.
    const bool left = b.isSetGroupLeft();
    // std::move is only a cast, so the builder loses content only if the constructor takes it. The
    // checks that follow read it after the exception to show that the conditions are tested before
    // any table is moved.
    EXPECT_VARN_TEXT(LineGroup group(std::move(b)), AssertionException, c.text);
    EXPECT_EQ(b.nElem(), 2);
    EXPECT_EQ(b.isSetGroupLeft(), left);
    // The row that resizes has no left group or elements any more, and getElementLeft would raise
    // an assertion of its own there.
    if (left)
    {
      EXPECT_EQ(b.getElementLeft(1), 7);
    }
  }

  // The table starts from a complete left side and values cannot be unset, so a missing left
  // element needs its own builder. Both canonical traces are set, leaving left element 1 as the
  // only gap.
  LineBuilder b(BasisFunctionLineBase::LagrangeP1, 2);
  fillMaps(b, numbering(2, 2, 1));
  b.setGroupLeft(0);
  b.setElementLeft(4, 0);
  b.setCanonicalTraceLeft(CanonicalTraceToCell(1, 1), 0);
  b.setCanonicalTraceLeft(CanonicalTraceToCell(1, 1), 1);
  EXPECT_VARN_TEXT(LineGroup group(b), AssertionException,
                   assertionText("(elem >= 0) && (elem < nElem_) && isSetElemL_[elem]",
                                 "elem=1, nElem_=2, isSetElemL_[elem]=false"));
}

// A group made from a builder handed over equals the one made from a copy of its content,
// whichever sides were given; the builder is left with no element.
TEST(ElementConnectivity, AGroupFromAHandedOverBuilderEqualsTheCopiedOne)
{
  struct Case
  {
    const char* what;
    std::function<void(LineBuilder&)> fill; // on a builder sized for two traces
  };
  const std::vector<Case> cases = {
    {"the left side only", [](LineBuilder& b) { leftSide(b); b.setElementRight(9, 0); }},
    {"left values without a left group",
     [](LineBuilder& b) {
       // Only trace 0 gets a left element and only trace 1 a left canonical trace. With a left
       // group these gaps would stop construction; without one the left tables are not read, and
       // both groups must come out with defaults.
       fillMaps(b, numbering(2, 2, 1));
       b.setElementLeft(4, 0);
       b.setCanonicalTraceLeft(CanonicalTraceToCell(1, 1), 1);
     }},
    {"both sides",
     [](LineBuilder& b) {
       leftSide(b);
       b.setGroupRight(1);
       b.setElementRight(3, 0);
       b.setElementRight(8, 1);
       b.setCanonicalTraceRight(CanonicalTraceToCell(0, -1), 0);
       b.setCanonicalTraceRight(CanonicalTraceToCell(1, -1), 1);
     }},
    {"a right side of another kind", hubRightSide},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Two builders filled by the same function, because the one handed over is emptied and could
    // not serve for the comparison.
    LineBuilder copied(BasisFunctionLineBase::LagrangeP1, 2), handed(BasisFunctionLineBase::LagrangeP1, 2);
    c.fill(copied);
    c.fill(handed);
    const LineGroup fromCopy(copied);
    const LineGroup fromHanded(std::move(handed));
    EXPECT_EQ(dumpOf(fromHanded), dumpOf(fromCopy));
    EXPECT_EQ(fromHanded.getGroupRightType(), fromCopy.getGroupRightType());
    // Reading the builder after the move is intended: it must report zero elements, not a count
    // whose tables are gone, while the copied builder keeps its two.
    EXPECT_EQ(handed.nElem(), 0);
    EXPECT_EQ(copied.nElem(), 2);
  }
}

TEST(ElementConnectivity, AnEmptyGroupHasNoConnectivity)
{
  LineBuilder b(BasisFunctionLineBase::LagrangeP1, 0);
  // A left group is accepted with no traces; there are then no element or canonical values whose
  // absence could be refused.
  b.setGroupLeft(0);
  const LineGroup group(b);
  EXPECT_EQ(group.nElem(), 0);
  EXPECT_VARN_TEXT(group.getElementLeft(0), AssertionException, assertionText("(elem >= 0) && (elem < nElem_)"));
  // The right-hand conditions also test the table pointer. With nElem_ = 0 the range part already
  // fails for index 0, so the refusal does not depend on whether an empty table is null. The blank
  // after the opening bracket belongs to the expected text.
  EXPECT_VARN_TEXT(group.getElementRight(0), AssertionException,
                   assertionText("( ElemR_ != nullptr) && (elem >= 0) && (elem < nElem_)"));
  EXPECT_VARN_TEXT(group.getCanonicalTraceRight(0), AssertionException,
                   assertionText("(CanonicalR_ != nullptr) && (elem >= 0) && (elem < nElem_)"));
  EXPECT_EQ(lastLines(dumpOf(group), 2),
            "  L: areaGroupL_ = 0  areaElemL_[] =  areaCanonicalL_[] =\n"
            "  R: areaGroupR_ = -1  areaElemR_[] =  areaCanonicalR_[] =\n");
}

// Builds a two-sided group of Traits, clones and assigns it, and checks the copies.
template<class Traits>
void checkCopies(const typename ElementConnectivity<Traits>::BasisType* basis, const std::type_info& topology)
{
  typedef typename Traits::T T;
  // Three traces, left group 1, right group 2. The checks at the end read trace 2, the last one,
  // so a copy that stopped short would show.
  std::unique_ptr<ElementConnectivity<Traits>> source = traceGroup<Traits>(basis, 3, 1, 2);
  // The group and its copies hold a pointer to this array, as the DOF() check below confirms, so
  // it has to outlive their use.
  std::vector<T> coordinates(3 + basis->nBasis());
  source->setDOF(coordinates.data(), static_cast<int>(coordinates.size()));
  const std::string where = topology.name();
  // Taken now because the source is destroyed before the copies are compared.
  const std::string text = dumpOf(*source);

  EXPECT_TRUE(source->topoTypeID() == topology) << where;
  std::unique_ptr<ElementConnectivityBase<T>> clone = source->clone();
  // The target starts with one trace and no right group, so assignment has to replace tables of
  // another size and bring in a right side it did not have.
  ElementConnectivity<Traits> assigned(*traceGroup<Traits>(basis, 1, 0, -1));
  assigned = *source;
  // Destroying the source first means the copies must own their connectivity; a table shared with
  // the source would be gone when they are read.
  source.reset();

  // Reading through the base class pointer puts the clone and the assigned object through the same
  // interface.
  const std::vector<const ElementConnectivityBase<T>*> copies = {clone.get(), &assigned};
  for (const ElementConnectivityBase<T>* copy : copies)
  {
    EXPECT_EQ(dumpOf(*copy), text) << where;
    EXPECT_EQ(copy->DOF(), coordinates.data()) << where;
    EXPECT_EQ(copy->getGroupRight(), 2) << where;
    EXPECT_EQ(copy->getElementRight(2), 5) << where;
    EXPECT_EQ(copy->getCanonicalTraceLeft(2).trace, 2) << where;
  }
}

TEST(ElementConnectivity, EveryTraceClassClonesAndAssignsItsConnectivity)
{
  // Both node variants and several bases are instantiated because the map length and the topology
  // reported by topoTypeID depend on the traits and basis, not on the connectivity alone.
  checkCopies<XFieldGroupNodeTraits<PhysD1, TopoD1>>(BasisFunctionNodeBase::singleton(), typeid(Node));
  checkCopies<XFieldGroupNodeTraits<PhysD2, TopoD1>>(BasisFunctionNodeBase::singleton(), typeid(Node));
  checkCopies<XFieldGroupLineTraits<PhysD2, TopoD2>>(BasisFunctionLineBase::LagrangeP1, typeid(Line));
  checkCopies<XFieldGroupLineTraits<PhysD3, TopoD2>>(BasisFunctionLineBase::HierarchicalP2, typeid(Line));
  checkCopies<XFieldGroupAreaTraits<PhysD3, TopoD3, Quad>>(BasisFunctionAreaBase<Quad>::LagrangeP1, typeid(Quad));
  checkCopies<XFieldGroupAreaTraits<PhysD3, TopoD3, Triangle>>(BasisFunctionAreaBase<Triangle>::LagrangeP2,
                                                                typeid(Triangle));
  checkCopies<XFieldGroupVolumeTraits<PhysD4, TopoD4, Tet>>(BasisFunctionVolumeBase<Tet>::LagrangeP1, typeid(Tet));
}

} // namespace

TEST(ElementConnectivity, AGroupOfFinishedMapsAndBothSidesIsTheGroupOfTheirBuilder)
{
  // Both sides of two traces through a builder, and the same maps and tables taken over.
  LineBuilder b(BasisFunctionLineBase::LagrangeP1, 2);
  // The values set from here on have to stay equal to the literal tables below, since the two
  // dumps are compared as text.
  leftSide(b);
  b.setGroupRight(1);
  b.setElementRight(3, 0);
  b.setElementRight(8, 1);
  b.setCanonicalTraceRight(CanonicalTraceToCell(0, -1), 0);
  b.setCanonicalTraceRight(CanonicalTraceToCell(1, -1), 1);
  const LineGroup fromBuilder(b);

  typedef LineTraits::ElementAssociativityType Map;
  // Returns new copies of the builder's maps at each call, because the constructor under test
  // empties the vector it is given. The builder is still whole at this point, as fromBuilder was
  // constructed by copy.
  auto maps = [&b] {
    std::vector<Map> m(2);
    m[0] = b.getAssociativity(0);
    m[1] = b.getAssociativity(1);
    return m;
  };
  const std::vector<CanonicalTraceToCell> left = {CanonicalTraceToCell(1, 1), CanonicalTraceToCell(2, -1)};
  const std::vector<CanonicalTraceToCell> right = {CanonicalTraceToCell(0, -1), CanonicalTraceToCell(1, -1)};
  std::vector<Map> taken = maps();
  std::vector<int> elemL = {4, 7}, elemR = {3, 8};
  std::vector<CanonicalTraceToCell> canonicalL = left, canonicalR = right;
  const LineGroup fromMaps(BasisFunctionLineBase::LagrangeP1, std::move(taken), 0, std::move(elemL),
                           std::move(canonicalL), 1, std::move(elemR), std::move(canonicalR));
  EXPECT_EQ(dumpOf(fromMaps), dumpOf(fromBuilder));
  EXPECT_EQ(fromMaps.getGroupRightType(), eCellGroup);
  // Empty sources show that the vectors' storage was moved into the group and not copied.
  EXPECT_TRUE(taken.empty() && elemL.empty() && canonicalL.empty() && elemR.empty() && canonicalR.empty());

  // A table of another length is refused, in the order of the tables, before anything is
  // taken; a map of another DOF count after them.
  struct Case
  {
    // A length of 2 is the matching one, as there are two maps.
    int lengths[4]; // elemL, canonicalL, elemR, canonicalR
    bool oddMap;
    const char* condition;
  };
  // Several rows are wrong in more than one place to pin the order of the checks. With lengths 1,
  // 1, 1, 1 only elemL is named; with 2, 3, 2, 3 it is canonicalL, ahead of canonicalR; the fourth
  // row has a short canonicalR and an odd map, and the table is reported first.
  const Case cases[] = {{{1, 1, 1, 1}, false, "elemL.size() == maps.size()"},
                        {{2, 3, 2, 3}, false, "canonicalL.size() == maps.size()"},
                        {{2, 2, 0, 2}, false, "elemR.size() == maps.size()"},
                        {{2, 2, 2, 1}, true, "canonicalR.size() == maps.size()"},
                        {{2, 2, 2, 2}, true, "maps[elem].nDOF() == basis->nBasis()"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.condition);
    std::vector<Map> m = maps();
    if (c.oddMap)
    {
      // A P3 line has four DOFs against the two of P1. Only map 1 is replaced, so map 0 passes and
      // the refusal must name elem = 1.
      LineBuilder p3(BasisFunctionLineBase::LagrangeP3, 2);
      fillMaps(p3, numbering(2, 4, 1));
      m[1] = p3.getAssociativity(1);
    }
    // Parentheses matter here: they give a count and a fill value, while braces would make a list
    // of two numbers.
    std::vector<int> eL(c.lengths[0], 4), eR(c.lengths[2], 3);
    std::vector<CanonicalTraceToCell> cL(c.lengths[1], left[0]), cR(c.lengths[3], right[0]);
    // Only the map condition reports an element index; the table conditions carry no detail.
    const std::string text = std::string(c.condition) == "maps[elem].nDOF() == basis->nBasis()"
                               ? assertionText(c.condition, "elem = 1")
                               : assertionText(c.condition);
    EXPECT_VARN_TEXT(LineGroup(BasisFunctionLineBase::LagrangeP1, std::move(m), 0, std::move(eL), std::move(cL), 1,
                               std::move(eR), std::move(cR)),
                     AssertionException, text);
    // Unchanged lengths after the exception show that the arguments were not moved from. A
    // constructor taking the vectors by value would fail here, since passing them would already
    // have emptied them.
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ((int)eL.size(), c.lengths[0]);
    EXPECT_EQ((int)cL.size(), c.lengths[1]);
    EXPECT_EQ((int)eR.size(), c.lengths[2]);
    EXPECT_EQ((int)cR.size(), c.lengths[3]);
  }
}
