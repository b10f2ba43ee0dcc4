// The field base: DOF storage and its resizing (a refused size changes nothing; the
// groups are pointed at new storage), the group tables' resizing, deep copies, the
// assignment of a value, the checks of the typed and abstract group accessors in their
// order with their texts, and the dump.
#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Field/FieldBase_impl.h"
#include "FieldContainerTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef FieldGroupVolumeTraits<Tet, double> TetTraits;
typedef FieldGroupVolumeTraits<Hex, double> HexTraits;
typedef FieldGroupAreaTraits<Triangle, double> TriangleTraits;
typedef FieldGroupAreaTraits<Quad, double> QuadTraits;
// The abstract group type in which the four tables hold their groups. The tests reach DOF(),
// nDOF(), nElem() and the dump through it, whatever the topology.
typedef FieldAssociativityBase<double, NullBase> GroupBase;

// A scalar volume field whose builder steps the tests drive directly.
class ScalarField : public FieldBase<FieldTraits<TopoD3, double>>
{
public:
  // Needed because declaring the copy constructor below suppresses the implicit default one.
  ScalarField() = default;
  ScalarField(const ScalarField& fld) : FieldBase(fld) {}

  // No test here asks for per-group DOF counts, so a fixed 0 is enough.
  int nDOFCellGroup(int) const override { return 0; }
  int nDOFInteriorTraceGroup(int) const override { return 0; }
  int nDOFBoundaryTraceGroup(int) const override { return 0; }

  using FieldBase::operator=;
  using FieldBase::cloneFrom;
  using FieldBase::resizeDOF;
  using FieldBase::resizeCellGroups;
  using FieldBase::resizeHubTraceGroups;
  using FieldBase::resizeInteriorTraceGroups;
  using FieldBase::resizeBoundaryTraceGroups;

  // Writes the ghost count directly, since resizeDOF leaves it alone; setElem does the same for
  // the element count.
  void setGhost(int n) { nDOFghost_ = n; }
  void setElem(int n) { nElem_ = n; }
  // Stores group in slot of the table, viewing the field's DOFs, as a builder does.
  static void store(PointerArray<GroupBase>& table, int slot, std::unique_ptr<GroupBase> group, ScalarField& fld)
  {
    // The group only borrows the array: get() leaves ownership with the field. Call resizeDOF on
    // the field first, so that there is storage to view.
    group->setDOF(fld.DOF_.get(), fld.nDOF_);
    // The table owns its groups through raw pointers, so the previous occupant is deleted before
    // its slot is overwritten. Deleting a null slot does nothing.
    delete table[slot];
    // release() hands the group over to the table. Keeping ownership in the unique_ptr as well
    // would delete the group twice.
    table[slot] = group.release();
  }
  // These four return the tables themselves, so a test can look at null slots and compare pointers
  // without passing through the checked accessors.
  PointerArray<GroupBase>& cells() { return cellGroups_; }
  PointerArray<GroupBase>& hubs() { return hubTraceGroups_; }
  PointerArray<GroupBase>& interiors() { return interiorTraceGroups_; }
  PointerArray<GroupBase>& boundaries() { return boundaryTraceGroups_; }
};

// Builds n linear tetrahedra that are not yet attached to any DOFs; store() does that. The basis
// comes from a static member and is not owned here.
std::unique_ptr<GroupBase> tets(int n) { return cellGroup<TetTraits>(BasisFunctionVolumeBase<Tet>::LagrangeP1, n); }
// Trace groups for the hub, interior and boundary tables. They come from the cell-group builder
// because the tables accept any GroupBase and these tests need no left or right cells.
std::unique_ptr<GroupBase> triangles(int n)
{
  return cellGroup<TriangleTraits>(BasisFunctionAreaBase<Triangle>::LagrangeP1, n);
}

// Reads the values through the const accessor into a separate vector, so that whole fields can be
// compared at once. An empty field gives an empty vector.
std::vector<double> valuesOfField(const ScalarField& f)
{
  std::vector<double> v;
  for (int k = 0; k < f.nDOF(); k++)
    v.push_back(f.DOF(k));
  return v;
}

TEST(FieldBase, AFreshFieldIsEmpty)
{
  // Declared const, so the const overloads are the ones checked.
  const ScalarField f;
  EXPECT_EQ(f.nElem(), 0);
  EXPECT_EQ(f.nDOF(), 0);
  EXPECT_EQ(f.nDOFpossessed(), 0);
  EXPECT_EQ(f.nDOFghost(), 0);
  // Without DOFs there is no map at all: the pointer is null, so callers must look at nDOF()
  // before they index it.
  EXPECT_EQ(f.local2nativeDOFmap(), nullptr);
  EXPECT_EQ(f.nCellGroups() + f.nHubTraceGroups() + f.nInteriorTraceGroups() + f.nBoundaryTraceGroups(), 0);
}

TEST(FieldBase, ResizeDOFCountsEveryDOFAsPossessedAndKeepsTheGhostCount)
{
  // The expected other count is what remains of nDOF after the possessed and ghost DOFs. As
  // resizeDOF counts all n as possessed, the last case gives 5 - 5 - 2 = -2.
  struct Case { int ghost, n, other; };
  for (const Case& c : std::vector<Case>{{0, 0, 0}, {0, 4, 0}, {2, 5, -2}})
  {
    ScalarField f;
    f.setGhost(c.ghost);
    // An arbitrary element count, set to show that resizing the DOFs does not reset it.
    f.setElem(3);
    f.resizeDOF(c.n);
    EXPECT_EQ(f.nDOF(), c.n);
    EXPECT_EQ(f.nDOFpossessed(), c.n);
    EXPECT_EQ(f.nDOFghost(), c.ghost);
    EXPECT_EQ(f.nDOFother(), c.other);
    EXPECT_EQ(f.nElem(), 3);
    // After a resize the local-to-native map is the identity: entry k holds k.
    for (int k = 0; k < c.n; k++)
      EXPECT_EQ(f.local2nativeDOFmap(k), k);
    // Assigning a value must return the field itself and not a copy, hence the comparison of
    // addresses.
    const FieldBase<FieldTraits<TopoD3, double>>& same = (f = 7.0);
    EXPECT_EQ(&same, &f);
    // For n = 0 both sides are empty vectors, so assigning to a field without DOFs is covered too.
    EXPECT_EQ(valuesOfField(f), std::vector<double>(c.n, 7.0));
  }
}

TEST(FieldBase, ANegativeDOFCountIsRefusedBeforeAnythingChanges)
{
  ScalarField f;
  f.resizeDOF(3);
  f = 2.0;
  // Remembers where the array lies. Equal values alone would not reveal that the storage had been
  // replaced by a copy.
  const double* storage = &f.DOF(0);
  EXPECT_VARN_TEXT(f.resizeDOF(-1), AssertionException, assertionText("nDOF >= 0"));
  EXPECT_EQ(f.nDOF(), 3);
  EXPECT_EQ(f.nDOFpossessed(), 3);
  EXPECT_EQ(&f.DOF(0), storage);
  EXPECT_EQ(valuesOfField(f), std::vector<double>(3, 2.0));
  // The last map entry is still readable and unchanged, so the map survives the refusal along with
  // the values.
  EXPECT_EQ(f.local2nativeDOFmap(2), 2);
}

TEST(FieldBase, ResizeDOFPointsEveryAttachedGroupAtTheNewStorage)
{
  ScalarField f;
  f.resizeDOF(4);
  // Two slots but only one group: slot 1 stays null, and the later resize has to step over it.
  f.resizeCellGroups(2);
  f.resizeBoundaryTraceGroups(1);
  f.resizeHubTraceGroups(1);
  ScalarField::store(f.cells(), 0, tets(1), f);
  ScalarField::store(f.boundaries(), 0, triangles(1), f);
  ScalarField::store(f.hubs(), 0, triangles(2), f);
  // Going from 4 to 9 DOFs replaces the array that the three groups view. A group that was not
  // updated would keep a dangling pointer and the old count of 4.
  f.resizeDOF(9);
  for (const GroupBase* g : {f.cells()[0], f.boundaries()[0], f.hubs()[0]})
  {
    EXPECT_EQ(g->DOF(), &f.DOF(0));
    EXPECT_EQ(g->nDOF(), 9);
  }
  EXPECT_EQ(f.cells()[1], nullptr);
}

TEST(FieldBase, TableResizesKeepTheFirstGroupsAndDeleteTheRest)
{
  ScalarField f;
  f.resizeDOF(4);
  f.resizeCellGroups(4);
  // Slot i gets i + 1 elements, so the four groups differ.
  for (int i = 0; i < 4; i++)
    ScalarField::store(f.cells(), i, tets(i + 1), f);
  // The addresses are noted because a resize must move the pointers and not rebuild the groups.
  // Other holders of a reference to a kept group rely on that.
  const GroupBase* first = f.cells()[0];
  const GroupBase* second = f.cells()[1];
  // Shrinking from 4 to 2 keeps slots 0 and 1 and drops the groups in slots 2 and 3.
  f.resizeCellGroups(2);
  EXPECT_EQ(f.nCellGroups(), 2);
  EXPECT_EQ(f.cells()[0], first);
  EXPECT_EQ(f.cells()[1], second);
  // Growing from 2 to 6 must yield null in slots 2 to 5. The dropped groups do not come back, and
  // no slot may hold an uninitialised pointer.
  f.resizeCellGroups(6);
  EXPECT_EQ(f.cells()[1], second);
  for (int i = 2; i < 6; i++)
    EXPECT_EQ(f.cells()[i], nullptr);
  // The size is checked before the table is touched, so it still has six slots afterwards.
  EXPECT_VARN_TEXT(f.resizeCellGroups(-1), AssertionException, assertionText("size >= 0"));
  EXPECT_EQ(f.nCellGroups(), 6);
  // Zero is a valid size and empties the table, here with both groups and null slots in it.
  f.resizeCellGroups(0);
  EXPECT_EQ(f.nCellGroups(), 0);
}

TEST(FieldBase, ACopyIsDeepAndItsGroupsViewItsOwnStorage)
{
  ScalarField f;
  f.resizeDOF(5);
  // The values 0, 0.5, 1, 1.5 and 2 are all different, so a copy in the wrong order would show.
  for (int k = 0; k < 5; k++)
    f.DOF(k) = 0.5*k;
  f.setGhost(2);
  f.setElem(4);
  // Slot 1 of the three is left null on purpose: a copy has to keep the gap and its position.
  f.resizeBoundaryTraceGroups(3);
  f.resizeCellGroups(1);
  ScalarField::store(f.boundaries(), 0, triangles(1), f);
  ScalarField::store(f.boundaries(), 2, triangles(2), f);
  ScalarField::store(f.cells(), 0, tets(2), f);

  ScalarField copy(f);
  // The target of cloneFrom starts with 2 DOFs and an interior-trace group of its own. Both must
  // be gone afterwards, which is why the loop expects no interior-trace groups in either copy.
  ScalarField assigned;
  assigned.resizeDOF(2);
  assigned.resizeInteriorTraceGroups(1);
  ScalarField::store(assigned.interiors(), 0, triangles(1), assigned);
  assigned.cloneFrom(f);
  for (ScalarField* c : {&copy, &assigned})
  {
    EXPECT_EQ(c->nElem(), 4);
    EXPECT_EQ(c->nDOF(), 5);
    EXPECT_EQ(c->nDOFpossessed(), 5);
    EXPECT_EQ(c->nDOFghost(), 2);
    EXPECT_EQ(valuesOfField(*c), valuesOfField(f));
    // Equal values at a different address: the copy has its own array.
    EXPECT_NE(&c->DOF(0), &f.DOF(0));
    EXPECT_EQ(c->nInteriorTraceGroups(), 0);
    ASSERT_EQ(c->nBoundaryTraceGroups(), 3);
    EXPECT_EQ(c->boundaries()[1], nullptr);
    // A group copied with its old view would still point into f. Each one must view the array of
    // the field that now holds it.
    for (const GroupBase* g : {c->boundaries()[0], c->boundaries()[2], c->cells()[0]})
    {
      EXPECT_EQ(g->DOF(), &c->DOF(0));
      EXPECT_EQ(g->nDOF(), 5);
    }
    EXPECT_NE(c->boundaries()[0], f.boundaries()[0]);
    EXPECT_EQ(c->boundaries()[2]->nElem(), 2);
    // Compares the element maps of the two groups. The text starts at "assoc_", so whatever the
    // dump prints before that is left out of the comparison.
    EXPECT_EQ(dumpOf(*c->cells()[0]).substr(dumpOf(*c->cells()[0]).find("assoc_")),
              dumpOf(*f.cells()[0]).substr(dumpOf(*f.cells()[0]).find("assoc_")));
  }
  // Writes to the copy and looks at the source, whose DOF 0 is still 0.5*0 = 0.
  copy.DOF(0) = 9;
  EXPECT_EQ(f.DOF(0), 0);

  // Cloning a field from itself must change nothing. Clearing the target before reading the source
  // would lose everything here, as they are the same object.
  const std::string before = dumpOf(f);
  f.cloneFrom(f);
  EXPECT_EQ(dumpOf(f), before);
  EXPECT_EQ(f.nElem(), 4);
}

TEST(FieldBase, AssigningOneOfTheFieldsOwnValuesSetsEveryDOFToIt)
{
  ScalarField f;
  f.resizeDOF(4);
  for (int k = 0; k < 4; k++)
    f.DOF(k) = k + 1;
  // The value assigned lives in the array being overwritten. The DOFs 1, 2, 3, 4 must all become
  // 3, the value of DOF 2 at the time of the call.
  f = f.DOF(2);
  EXPECT_EQ(valuesOfField(f), std::vector<double>(4, 3.0));
}

// Accessor checks: every table holds a right-topology group in slot 0 and a null slot 1.
struct AccessorCase
{
  // Must start with the table's name followed by a space: the accessor test cuts it there to find
  // the table, besides printing it in the failure trace.
  std::string what;
  // Returns the address of the group as a plain pointer, so that accessors with different return
  // types fit one signature.
  std::function<const void*(ScalarField&)> call;
  std::string text; // empty: the call returns the group in slot 0
};

// The cases of one table; typed calls get the right (true) or the wrong topology.
std::vector<AccessorCase> kindCases(const std::string& table,
                                    const std::function<const void*(ScalarField&, int, bool)>& typedNC,
                                    const std::function<const void*(const ScalarField&, int, bool)>& typedC,
                                    const std::function<const void*(ScalarField&, int)>& baseNC,
                                    const std::function<const void*(const ScalarField&, int)>& baseC,
                                    const std::string& constRangeDetail)
{
  // The typed and the abstract accessors word the same condition with different spacing, ">=0"
  // against ">= 0". The expected texts follow that, so the two strings cannot be merged.
  const std::string range = "group >=0 && group < " + table + ".size()";
  const std::string baseRange = "group >= 0 && group < " + table + ".size()";
  // GCC and Clang define NULL as __null, and the expected text carries that spelling.
  const std::string null = table + "[group] != __null";
  const std::string topology = table + "[group]->topoTypeID() == typeid(Topology)";
  // Only whether constRangeDetail is empty matters, not its wording. When it is not empty, index 2
  // gives the detail "group = 2, cellGroups_.size() = 2".
  auto typedRange = [&](int g) {
    return constRangeDetail.empty() ? assertionText(range)
                                    : assertionText(range, "group = " + std::to_string(g) + ", " + table +
                                                             ".size() = 2");
  };
  std::vector<AccessorCase> cases;
  // The tables have two slots, so 2 is the first index past the end and -1 the nearest one below
  // the range.
  for (int g : {2, -1})
  {
    const std::string at = table + " " + std::to_string(g);
    // The lambdas capture by copy because the cases run after this function has returned, when its
    // parameters and g no longer exist.
    cases.push_back({at + " typed", [=](ScalarField& f) { return typedNC(f, g, true); }, assertionText(range)});
    cases.push_back({at + " typed const", [=](ScalarField& f) { return typedC(f, g, true); }, typedRange(g)});
    // The abstract accessors name the size first and the index second, the reverse of the typed
    // detail above.
    const std::string detail = table + ".size() = 2, group = " + std::to_string(g);
    cases.push_back({at + " base", [=](ScalarField& f) { return baseNC(f, g); }, assertionText(baseRange, detail)});
    cases.push_back({at + " base const", [=](ScalarField& f) { return baseC(f, g); }, assertionText(baseRange, detail)});
  }
  cases.push_back({table + " null typed", [=](ScalarField& f) { return typedNC(f, 1, true); }, assertionText(null)});
  // Asks for the wrong topology on the null slot, yet expects the null text. The slot must be
  // tested first, since the topology check calls a method of the group.
  cases.push_back({table + " null typed const", [=](ScalarField& f) { return typedC(f, 1, false); }, assertionText(null)});
  cases.push_back({table + " null base", [=](ScalarField& f) { return baseNC(f, 1); }, assertionText(null, "group = 1")});
  cases.push_back({table + " null base const", [=](ScalarField& f) { return baseC(f, 1); }, assertionText(null, "group = 1")});
  // Slot 0 is in range and filled, so only the topology can be refused. The abstract accessors
  // take no topology and have no such case.
  cases.push_back({table + " wrong topology", [=](ScalarField& f) { return typedNC(f, 0, false); }, assertionText(topology)});
  cases.push_back({table + " wrong topology const", [=](ScalarField& f) { return typedC(f, 0, false); },
                   assertionText(topology)});
  cases.push_back({table + " typed", [=](ScalarField& f) { return typedNC(f, 0, true); }, ""});
  cases.push_back({table + " typed const", [=](ScalarField& f) { return typedC(f, 0, true); }, ""});
  cases.push_back({table + " base", [=](ScalarField& f) { return baseNC(f, 0); }, ""});
  cases.push_back({table + " base const", [=](ScalarField& f) { return baseC(f, 0); }, ""});
  return cases;
}

// A typed accessor call on a field of the given constness (the accessors differ in name
// only, which a template cannot abstract over).
#define VARN_TEST_TYPED(accessor, Right, Wrong, Const)                                                  \
  [](Const ScalarField& f, int g, bool right) -> const void* {                                            \
    return right ? static_cast<const void*>(&f.accessor<Right>(g)) : static_cast<const void*>(&f.accessor<Wrong>(g)); \
  }

TEST(FieldBase, GroupAccessorsCheckRangeThenSlotThenTopology)
{
  ScalarField f;
  f.resizeDOF(4);
  f.resizeCellGroups(2);
  f.resizeHubTraceGroups(2);
  f.resizeInteriorTraceGroups(2);
  f.resizeBoundaryTraceGroups(2);
  ScalarField::store(f.cells(), 0, tets(1), f);
  ScalarField::store(f.hubs(), 0, triangles(1), f);
  ScalarField::store(f.interiors(), 0, triangles(1), f);
  ScalarField::store(f.boundaries(), 0, triangles(1), f);

  std::vector<AccessorCase> cases;
  // Appends one table's cases to the common list.
  auto add = [&](std::vector<AccessorCase> more) { cases.insert(cases.end(), more.begin(), more.end()); };
  // Any non-empty last argument selects the detailed range text. Among the four tables, only the
  // cell groups' const typed accessor has it.
  add(kindCases("cellGroups_", VARN_TEST_TYPED(getCellGroup, Tet, Hex, ),
                          VARN_TEST_TYPED(getCellGroup, Tet, Hex, const),
                          [](ScalarField& f, int g) -> const void* { return &f.getCellGroupBase(g); },
                          [](const ScalarField& f, int g) -> const void* { return &f.getCellGroupBase(g); }, "detail"));
  add(kindCases("hubTraceGroups_", VARN_TEST_TYPED(getHubTraceGroup, Triangle, Quad, ),
                                VARN_TEST_TYPED(getHubTraceGroup, Triangle, Quad, const),
                                [](ScalarField& f, int g) -> const void* { return &f.getHubTraceGroupBase(g); },
                                [](const ScalarField& f, int g) -> const void* { return &f.getHubTraceGroupBase(g); },
                                ""));
  add(kindCases(
    "interiorTraceGroups_", VARN_TEST_TYPED(getInteriorTraceGroup, Triangle, Quad, ),
    VARN_TEST_TYPED(getInteriorTraceGroup, Triangle, Quad, const),
    [](ScalarField& f, int g) -> const void* { return &f.getInteriorTraceGroupBase(g); },
    [](const ScalarField& f, int g) -> const void* { return &f.getInteriorTraceGroupBase(g); }, ""));
  add(kindCases(
    "boundaryTraceGroups_", VARN_TEST_TYPED(getBoundaryTraceGroup, Triangle, Quad, ),
    VARN_TEST_TYPED(getBoundaryTraceGroup, Triangle, Quad, const),
    [](ScalarField& f, int g) -> const void* { return &f.getBoundaryTraceGroupBase(g); },
    [](const ScalarField& f, int g) -> const void* { return &f.getBoundaryTraceGroupBase(g); }, ""));

  // Each table yields 2*4 range cases, 4 null cases, 2 topology cases and 4 successes, 18 in all.
  // The count catches a case lost from kindCases, which would otherwise pass unnoticed.
  ASSERT_EQ(cases.size(), 4u*18u);
  // The dump stands for the whole state of the field and is compared again after the loop: neither
  // refused nor successful calls may change it.
  const std::string before = dumpOf(f);
  for (const AccessorCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    if (c.text.empty())
    {
      // "hubTraceGroups_ typed const", for instance, is cut to "hubTraceGroups_", which selects
      // the table to look in.
      const std::string table = c.what.substr(0, c.what.find(' '));
      const GroupBase* slot0 = table == "cellGroups_" ? f.cells()[0]
                               : table == "hubTraceGroups_" ? f.hubs()[0]
                               : table == "interiorTraceGroups_" ? f.interiors()[0] : f.boundaries()[0];
      // Both sides are compared as untyped addresses, so a typed result matches only while the
      // base subobject sits at the group's own address.
      EXPECT_EQ(c.call(f), static_cast<const void*>(slot0));
    }
    else
      EXPECT_VARN_TEXT(c.call(f), AssertionException, c.text);
  }
  EXPECT_EQ(dumpOf(f), before);

  // With no slots at all, index 0 is already out of range, so the range text is expected and not
  // the null one.
  const ScalarField empty;
  EXPECT_VARN_TEXT(empty.getCellGroupBase(0), AssertionException,
                   assertionText("group >= 0 && group < cellGroups_.size()", "cellGroups_.size() = 0, group = 0"));
  EXPECT_VARN_TEXT(empty.getCellGroup<Tet>(0), AssertionException,
                   assertionText("group >=0 && group < cellGroups_.size()", "group = 0, cellGroups_.size() = 0"));
}
#undef VARN_TEST_TYPED

TEST(FieldBase, DumpListsTheCountsTheDOFsTheMapAndEveryGroup)
{
  ScalarField f;
  f.resizeDOF(3);
  f.DOF(0) = 1;
  f.DOF(1) = 2.5;
  f.DOF(2) = 3;
  f.resizeCellGroups(1);
  ScalarField::store(f.cells(), 0, tets(1), f);
  // The map is printed as pairs of local and native number. The group's part is taken from its own
  // dump at indent 2, so this test does not fix the format of groups.
  EXPECT_EQ(dumpOf(f),
            "FieldBase<FieldTraits>:  nDOF_ = 3  nCellGroups_ = 1  nInteriorTraceGroups_ = 0  nBoundaryTraceGroups_ = 0\n"
            "  DOF_[] = (1) (2.5) (3) \n"
            "  local2nativeDOFmap_[] = (0, 0) (1, 1) (2, 2) \n"
            "elemCellGroups_[0] = \n" + dumpOf(*f.cells()[0], 2));

  // Null slots, hub groups after the boundary groups, and the indent.
  ScalarField g;
  // One null slot in each of two tables, and no DOFs, so the value and map lines end after the
  // equals sign.
  g.resizeBoundaryTraceGroups(1);
  g.resizeHubTraceGroups(1);
  // The indent of 4 applies to the headings, with two more for the DOF and map lines, while NULL
  // is printed without it.
  EXPECT_EQ(dumpOf(g, 4),
            "    FieldBase<FieldTraits>:  nDOF_ = 0  nCellGroups_ = 0  nInteriorTraceGroups_ = 0  nBoundaryTraceGroups_ = 1\n"
            "      DOF_[] = \n"
            "      local2nativeDOFmap_[] = \n"
            "    elemBoundaryTraceGroups_[0] = \n"
            "NULL\n"
            "    elemHubTraceGroups_[0] = \n"
            "NULL\n");

  // The dump must respect the precision of the caller's stream: at the default of 6 digits, 1/3
  // would appear as 0.333333.
  std::ostringstream precise;
  precise << std::setprecision(12);
  f.DOF(0) = 1.0/3.0;
  f.dump(0, precise);
  EXPECT_NE(precise.str().find("(0.333333333333) (2.5)"), std::string::npos);
  // std::string throws length_error for a length above its maximum, and -1 turned into an unsigned
  // size is such a length.
  EXPECT_THROW(f.dump(-1, precise), std::length_error);
}

} // namespace
