// Tests of the model's members and its linking-in bookkeeping: the region ring with its
// infinite first region, the string ring, the wire-edge and wire-vertex rings, the
// temporary-string reference, and copies of a model.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/TopologyTestRealisations.h"

using RQTest::TestModel;

namespace
{

// The regions of the model in ring order, checking the back links and the model.
std::vector<RQ::Region*> RegionRing(TestModel const* model)
{
  std::vector<RQ::Region*> regions;
  RQ::Region* const first = model->Test_FirstRegion();
  // An empty model has a null first region and gives an empty list. Otherwise the regions.empty()
  // test lets the walk enter at the first region, and coming back to it ends the walk. The cap of
  // 100 stops a ring that never closes on its head, so the comparison with the expected list fails
  // instead of the test hanging.
  for (RQ::Region* r = first; r && (regions.empty() || r != first) && regions.size() < 100;
       r = r->Inquire_NextInModel())
  {
    EXPECT_EQ(r->Inquire_Model(), model);
    // The back link of the next region must lead here again. In a ring of one region the next
    // region is the region itself, so it has to be its own predecessor too.
    EXPECT_EQ(static_cast<RQTest::TestRegion*>(r->Inquire_NextInModel())->Test_Previous(), r);
    regions.push_back(r);
  }
  return regions;
}

// Walks the slots from the given head and returns the entities they hold, so a test can compare
// the result with the edges or vertices it made without knowing the slots. A null head gives an
// empty list.
std::vector<RQ::Topology*> WireRing(RQ::Wire const* head)
{
  std::vector<RQ::Topology*> entities;
  for (RQ::Wire const* w = head; w && (entities.empty() || w != head) && entities.size() < 100;
       w = w->Inquire_NextWire())
  {
    // The next slot is dereferenced without a null test, so the ring has to be closed: a lone slot
    // must link to itself.
    EXPECT_EQ(w->Inquire_NextWire()->Inquire_PreviousWire(), w);
    entities.push_back(w->Inquire_Entity());
  }
  return entities;
}

int AttributeCount(RQ::Entity const* entity)
{
  // The count starts at -1 so that a call which leaves it unwritten cannot pass for an entity
  // without attributes. The tests use the number to see how many temporary-string references hang
  // on a string.
  int count = -1;
  entity->Inquire_Attributes(nullptr, nullptr, &count);
  return count;
}

} // namespace

TEST(Model, NewModelHasEmptyRingsAndNoTemporaryString)
{
  TestModel* const model = new TestModel();
  EXPECT_EQ(model->Test_FirstRegion(), nullptr);
  EXPECT_EQ(model->Test_FirstString(), nullptr);
  EXPECT_EQ(model->Test_FirstWireEdge(), nullptr);
  EXPECT_EQ(model->Test_FirstWireVertex(), nullptr);
  EXPECT_EQ(model->Test_TemporaryString(), nullptr);
  EXPECT_EQ(model->Test_CachedBox(), nullptr);
  model->Delete();
}

// Regions are linked in one at a time and the whole ring is compared, not just its head. For
// {false, false, true} the ring is 0, then 0 1, and the infinite region 2 then goes in ahead of 0,
// which gives 2 0 1. With a further infinite region after that it would stay behind the first one,
// as in {false, true, true}.
TEST(Model, InfiniteRegionLinkedInAfterAFiniteFirstRegionBecomesFirst)
{
  struct Case
  {
    std::vector<bool> infinite; // regions in the order linked in
    std::vector<int> ring;      // the ring from the model's first region
  };
  Case const cases[] = {
    {{true}, {0}},
    {{false}, {0}},
    {{false, true}, {1, 0}},
    {{true, false}, {0, 1}},
    // A second infinite region is appended.
    {{true, true}, {0, 1}},
    {{false, false}, {0, 1}},
    {{false, false, true}, {2, 0, 1}},
    {{false, true, true}, {1, 0, 2}},
    {{true, false, false}, {0, 1, 2}},
    {{false, true, false}, {1, 0, 2}},
  };
  for (Case const& c : cases)
  {
    TestModel* const model = new TestModel();
    std::vector<RQ::Region*> regions;
    for (bool infinite : c.infinite)
    {
      regions.push_back(new RQTest::TestRegion(infinite));
      model->Test_AddRegion(regions.back());
    }
    // The table names regions by their position in the linking order; here those positions become
    // the pointers that RegionRing returns.
    std::vector<RQ::Region*> expected;
    for (int index : c.ring)
      expected.push_back(regions[index]);
    EXPECT_EQ(RegionRing(model), expected) << "case of " << c.infinite.size() << " regions, first "
                                           << c.ring.front();
    model->Test_DeleteAll();
  }
}

TEST(Model, StringsComeOutInTheOrderLinkedIn)
{
  TestModel* const model = new TestModel();
  std::vector<RQTest::TestString*> strings;
  for (int i = 0; i < 3; ++i)
  {
    strings.push_back(new RQTest::TestString());
    model->Test_AddString(strings.back());
    EXPECT_EQ(strings.back()->Test_Model(), model);
  }
  EXPECT_EQ(model->Test_FirstString(), strings[0]);
  // The neighbours are computed modulo 3 to cover the closing links: string 2 is followed by
  // string 0, and string 0 is preceded by string (0 + 2) % 3 = 2.
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(strings[i]->Test_Next(), strings[(i + 1) % 3]);
    EXPECT_EQ(strings[i]->Test_Previous(), strings[(i + 2) % 3]);
  }
  model->Test_DeleteAll();
}

TEST(Model, WireEdgesAndWireVerticesGoIntoTheirSlotsAndTheirOwnRings)
{
  TestModel* const model = new TestModel();
  RQTest::TestEdge* const e1 = new RQTest::TestEdge();
  RQTest::TestVertex* const v1 = new RQTest::TestVertex();
  RQTest::TestEdge* const e2 = new RQTest::TestEdge();
  RQTest::TestVertex* const v2 = new RQTest::TestVertex();
  // Edges and vertices are added in turn, so a model that put both kinds in one ring would show v1
  // between e1 and e2 below.
  EXPECT_TRUE(model->Test_AddWireEdge(e1));
  EXPECT_TRUE(model->Test_AddWireVertex(v1));
  EXPECT_TRUE(model->Test_AddWireEdge(e2));
  EXPECT_TRUE(model->Test_AddWireVertex(v2));

  EXPECT_EQ(WireRing(model->Test_FirstWireEdge()), (std::vector<RQ::Topology*>{e1, e2}));
  EXPECT_EQ(WireRing(model->Test_FirstWireVertex()), (std::vector<RQ::Topology*>{v1, v2}));
  // Both rings have two slots, so the head and its successor cover them fully. The cast gives the
  // two elements of the braced list the same type, without which the loop could not deduce one.
  for (RQ::Wire const* head : {model->Test_FirstWireEdge(), model->Test_FirstWireVertex()})
    for (RQ::Wire const* w : {head, static_cast<RQ::Wire const*>(head->Inquire_NextWire())})
    {
      EXPECT_EQ(w->Inquire_ClassID(), RQ::Wire::Static_ClassID());
      EXPECT_EQ(w->Inquire_Holder(), model);
    }
  EXPECT_TRUE(e1->Test_Wire());
  EXPECT_TRUE(e2->Test_Wire());
  // The edge must know the very slot that holds it. As e2 was added second, that is the successor
  // of the head, while v1 as the first vertex sits in the head slot itself.
  EXPECT_EQ(e2->Test_Slot(), model->Test_FirstWireEdge()->Inquire_NextWire());
  EXPECT_TRUE(v1->Test_Wire());
  EXPECT_EQ(v1->Test_Slot(), model->Test_FirstWireVertex());
  // A new vertex is owned by the model.
  EXPECT_EQ(v2->Test_OwnerClass(), RQ::Model::Static_ClassID());
  model->Test_DeleteAll();
}

TEST(Model, TemporaryStringIsHeldByAReferenceThatFollowsTheString)
{
  TestModel* const model = new TestModel();
  RQTest::TestString* const string = new RQTest::TestString();
  model->Test_AddString(string);
  model->Test_AssignTemporaryString(string);
  EXPECT_EQ(model->Test_TemporaryString(), string);
  // The reference is kept as an attribute on the string, so one model pointing at it shows as a
  // count of one. Being in the string ring adds none.
  EXPECT_EQ(AttributeCount(string), 1);

  // Deleting the string empties the reference; the model goes without touching it.
  TestModel* const other = new TestModel();
  RQTest::TestString* const doomed = new RQTest::TestString();
  // This string is assigned without being linked into a ring, which shows that the reference does
  // not depend on the string residing in the model.
  other->Test_AssignTemporaryString(doomed);
  doomed->Delete();
  EXPECT_EQ(other->Test_TemporaryString(), nullptr);
  other->Delete();

  // Destroying the model takes its reference off the string.
  TestModel* const holder = new TestModel();
  holder->Test_AssignTemporaryString(string);
  // Two models now refer to the same string, so the count goes from 1 to 2. Deleting the holder
  // must bring it back to 1 and leave the string alive, since it is in the ring of the first model
  // and not of the holder.
  EXPECT_EQ(AttributeCount(string), 2);
  holder->Delete();
  EXPECT_EQ(AttributeCount(string), 1);
  model->Test_DeleteAll();
}

TEST(Model, CopiesShareTheRingsAndHoldTheirOwnTemporaryStringReference)
{
  TestModel* const model = new TestModel();
  RQTest::TestRegion* const region = new RQTest::TestRegion(true);
  RQTest::TestString* const string = new RQTest::TestString();
  model->Test_AddRegion(region);
  model->Test_AddString(string);
  model->Test_AddWireEdge(new RQTest::TestEdge());
  model->Test_AddWireVertex(new RQTest::TestVertex());
  model->Test_AssignTemporaryString(string);
  RQ::EntityExtentBox box;
  // The six limits all differ, so a copy that mixed up axes or ends would be noticed: the maximum
  // of Y must come out as 3 and the minimum of Z as 4.
  box.box = RQ::IntervalVector3D(RQ::Interval(0.0, 1.0), RQ::Interval(2.0, 3.0), RQ::Interval(4.0, 5.0));
  model->Test_AssignCachedBox(box);

  TestModel* const copy = new TestModel(*model);
  // The ring heads are compared by address: copying a model does not clone its regions, strings or
  // wire slots, and both models then lead to the same entities.
  EXPECT_EQ(copy->Test_FirstRegion(), region);
  EXPECT_EQ(copy->Test_FirstString(), string);
  EXPECT_EQ(copy->Test_FirstWireEdge(), model->Test_FirstWireEdge());
  EXPECT_EQ(copy->Test_FirstWireVertex(), model->Test_FirstWireVertex());
  EXPECT_EQ(copy->Test_TemporaryString(), string);
  // The copy adds a reference of its own beside that of the source, hence two attributes on the
  // one string.
  EXPECT_EQ(AttributeCount(string), 2);
  ASSERT_NE(copy->Test_CachedBox(), nullptr);
  // The box is held by pointer, so the addresses must differ: with a shared one, clearing the box
  // of the copy would touch the source as well.
  EXPECT_NE(copy->Test_CachedBox(), model->Test_CachedBox());
  EXPECT_EQ(copy->Test_CachedBox()->box.Y().Max(), 3.0);

  // Assigning an empty model clears the box and the reference as well as the rings.
  TestModel* const empty = new TestModel();
  *copy = *empty;
  EXPECT_EQ(copy->Test_CachedBox(), nullptr);
  EXPECT_EQ(copy->Test_TemporaryString(), nullptr);
  EXPECT_EQ(copy->Test_FirstRegion(), nullptr);
  // The source still holds its reference, so the count falls to 1 and not to 0.
  EXPECT_EQ(AttributeCount(string), 1);
  // Assigning the model back copies its box into a value of the copy's own.
  *copy = *model;
  ASSERT_NE(copy->Test_CachedBox(), nullptr);
  EXPECT_EQ(copy->Test_CachedBox()->box.Z().Min(), 4.0);
  EXPECT_EQ(copy->Test_TemporaryString(), string);
  EXPECT_EQ(copy->Test_FirstWireEdge(), model->Test_FirstWireEdge());

  // After the assignment above the copy again leads to the entities of the source. It has to let
  // go of them before its own deletion, so that they are torn down once, through the source model
  // at the end.
  copy->Test_Forget();
  copy->Delete();
  empty->Delete();
  model->Test_DeleteAll();
}

// ---- Creation, the infinite region, the check and the teardown ----

TEST(Model, CreatedModelHasOneInfiniteRegionTypeThreeAndNoExtents)
{
  // Construction alone gives empty rings; it is Test_Create that puts in the infinite region, so
  // it must run before the queries.
  RQTest::TestModel* const model = new RQTest::TestModel();
  ASSERT_EQ(model->Test_Create(), RQ::Error::No_errors);
  RQ::EntityList<RQ::Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  ASSERT_EQ(regions.Size(), 1);
  EXPECT_TRUE(regions[0]->Inquire_Infinite());
  EXPECT_EQ(regions[0]->Inquire_Model(), model);
  // The variable starts with a different type, so the expected one can only come from the call.
  RQ::Model::TopolType type = RQ::Model::TopolType_Wire;
  EXPECT_EQ(model->Inquire_TopologicalType(&type), RQ::Error::No_errors);
  EXPECT_EQ(type, RQ::Model::TopolType_NonManifold);
  RQ::IntervalVector3D box;
  // A model without extents is reported through the error code, and the box is left invalid, so
  // callers must look at the code before using the box.
  EXPECT_EQ(model->Inquire_ExtentBox(box), RQ::Error::No_extents);
  EXPECT_FALSE(box.Valid());
  EXPECT_EQ(model->Test_Check(), RQ::Error::No_errors);
  EXPECT_EQ(model->Delete(), RQ::Error::No_errors);
}

// Calls the reordering directly on rings whose flags were set after linking. Had the regions been
// infinite when added, the linking itself would have moved one to the front and left nothing to
// reorder.
TEST(Model, InfiniteRegionIsBroughtToTheFront)
{
  struct Case
  {
    char const* name;
    std::vector<bool> infinite;  // the flags once the ring is built, in ring order
    RQ::Error expected;
    int first;  // the region expected first afterwards
  };
  // The first infinite region in ring order is the one moved: for {false, true, true} that is
  // region 1, and having a second infinite one is no error here. When there is none to move, the
  // call reports Invalid_topology and the head stays as it was, region 0 or null.
  Case const cases[] = {
    {"already first", {true, false}, RQ::Error::No_errors, 0},
    {"second of three", {false, true, false}, RQ::Error::No_errors, 1},
    {"first of two infinite ones moves", {false, true, true}, RQ::Error::No_errors, 1},
    {"only finite regions", {false, false}, RQ::Error::Invalid_topology, 0},
    {"no region", {}, RQ::Error::Invalid_topology, -1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::TestModel* const model = new RQTest::TestModel();
    std::vector<RQTest::TestRegion*> regions;
    // Linked in finite (in order), then given their flags.
    for (std::size_t i = 0; i < c.infinite.size(); i++)
    {
      regions.push_back(new RQTest::TestRegion());
      model->Test_AddRegion(regions.back());
    }
    for (std::size_t i = 0; i < c.infinite.size(); i++)
      EXPECT_EQ(regions[i]->Test_SetInfinite(c.infinite[i]), RQ::Error::No_errors);
    EXPECT_EQ(model->Low_Identify_Infinite_Region(), c.expected);
    EXPECT_EQ(model->Test_FirstRegion(), c.first < 0 ? nullptr : regions[c.first]);
    // The region is moved, not added again or lost, so the number of regions must equal the number
    // linked in, also after a failed call.
    int count = -1;
    model->Inquire_Regions(nullptr, &count);
    EXPECT_EQ(count, static_cast<int>(c.infinite.size()));
    EXPECT_EQ(model->Delete(), RQ::Error::No_errors);
  }
}

TEST(Model, CheckFlagsTheRegionsAndTheTemporaryString)
{
  struct Case
  {
    char const* name;
    // The first argument is a created model that already has its infinite region; the second is a
    // bare model that can own things foreign to the first.
    std::function<void(RQTest::TestModel*, RQTest::TestModel*)> build;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  Case const cases[] = {
    {"a created model", [](RQTest::TestModel*, RQTest::TestModel*) {}, {}, {"rs_p_ NULL in infinite Region!\n"}},
    {"a finite first region",
     [](RQTest::TestModel* m, RQTest::TestModel*) {
       // Clearing the flag of the sole region raises three errors together: the first region is
       // finite, no region is infinite, and the missing rs_p_ counts as an error in a finite
       // region where it is a warning in an infinite one.
       static_cast<RQTest::TestRegion*>(m->Test_FirstRegion())->Test_SetInfinite(false);
     },
     {"First Region is not infinite!\n", "rs_p_ NULL in finite Region!\n", "Number of infinite Regions <> 1!\n"},
     {}},
    {"two regions and no sheet",
     [](RQTest::TestModel* m, RQTest::TestModel*) {
       RQTest::TestRegion* const region = new RQTest::TestRegion();
       m->Test_AddRegion(region);
       RQTest::TestShell* const shell = new RQTest::TestShell();
       // With a shell in it the second region gives no rs_p_ message, so what is reported about it
       // comes from the shell being empty. The infinite region still gives its usual warning.
       shell->Test_Create(region, RQ::Shell::SIGN_POSITIVE);
     },
     {"Shell is empty!\n", "Test Model with 2 Regions has 0 Sheets!!\n"},
     {"rs_p_ NULL in infinite Region!\n", "Shell contains no Sheets!\n"}},
    {"a temporary string of another model",
     [](RQTest::TestModel* m, RQTest::TestModel* other) {
       RQTest::TestString* const string = new RQTest::TestString();
       // The string is linked into the other model while the first one refers to it, which is the
       // mismatch the check reports. As the string is also empty, a warning comes with the error.
       other->Test_AddString(string);
       m->Test_AssignTemporaryString(string);
     },
     {"mtempstr_p_ does not reside in this Model!\n"},
     {"rs_p_ NULL in infinite Region!\n", "Model has non-NULL empty temporary String!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::TestModel* const model = new RQTest::TestModel();
    RQTest::TestModel* const other = new RQTest::TestModel();
    ASSERT_EQ(model->Test_Create(), RQ::Error::No_errors);
    c.build(model, other);
    // The recorder is set up after the build step, so the texts compared below are those of the
    // check.
    RQTest::RecordingErrorHandler log;
    // Warnings alone do not fail the check: the plain created model gives one and still returns
    // No_errors.
    EXPECT_EQ(model->Test_Check(), c.errors.empty() ? RQ::Error::No_errors : RQ::Error::Invalid_topology);
    EXPECT_EQ(log.Texts("error"), c.errors);
    EXPECT_EQ(log.Texts("warning"), c.warnings);
    EXPECT_EQ(model->Delete(), RQ::Error::No_errors);
    EXPECT_EQ(other->Delete(), RQ::Error::No_errors);
  }
}

namespace
{

// A vertex that records whether a model was being torn down when it was killed.
class WitnessVertex : public RQTest::TestVertex
{
public:
  // The flag belongs to the caller and must outlive the vertex, because it is written while the
  // vertex is being destroyed.
  explicit WitnessVertex(bool* killing) : killing_(killing) {}

protected:
  // The result goes out through a pointer because the vertex no longer exists when the test looks
  // at it.
  ~WitnessVertex() override { *killing_ = RQ::Model::Killing_Model(); }

private:
  bool* killing_;
};

} // namespace

// The teardown kills the wire vertices after clearing the killing flag; a wire edge and
// its vertices go while it is set.
TEST(Model, TeardownKillsWireVerticesWithTheFlagCleared)
{
  RQTest::TestModel* const model = new RQTest::TestModel();
  ASSERT_EQ(model->Test_Create(), RQ::Error::No_errors);
  // Starting from true makes the final check cover two things: if the vertex were never destroyed,
  // or were destroyed while the flag was set, the value would still be true.
  bool bareKilledWhileKilling = true;
  WitnessVertex* const bare = new WitnessVertex(&bareKilledWhileKilling);
  // This vertex bounds no edge, so it is still a wire vertex of the model at the teardown. The
  // vertices a and b are instead taken up by the edge made below.
  ASSERT_EQ(bare->Test_Create(model), RQ::Error::No_errors);
  RQTest::TestVertex* const a = new RQTest::TestVertex();
  RQTest::TestVertex* const b = new RQTest::TestVertex();
  ASSERT_EQ(a->Test_Create(model), RQ::Error::No_errors);
  ASSERT_EQ(b->Test_Create(model), RQ::Error::No_errors);
  RQTest::TestString* const string = new RQTest::TestString();
  model->Test_AddString(string);
  RQTest::TestEdge* const edge = new RQTest::TestEdge();
  ASSERT_EQ(edge->Test_Create(string, a, b), RQ::Error::No_errors);
  EXPECT_FALSE(RQ::Model::Killing_Model());
  EXPECT_EQ(model->Delete(), RQ::Error::No_errors);
  EXPECT_FALSE(bareKilledWhileKilling);
  // The flag is static and so shared by all models; left set, it would affect whatever is deleted
  // next.
  EXPECT_FALSE(RQ::Model::Killing_Model());
}
