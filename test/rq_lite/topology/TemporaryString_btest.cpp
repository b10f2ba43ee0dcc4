// Tests of the model's temporary string: made on demand (one per model), joined by loose
// edges, left alone by edges of permanent strings (with the warning), killed when its last
// edge leaves or at a flush, and the recomputation that moves edges into and out of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/TopologyTestScene.h"

using RQ::Error;
using RQ::TemporaryString;
using RQTest::TestEdge;
using RQTest::TestScene;

namespace
{

int StringCount(RQTest::TestModel const* model)
{
  int n = 0;
  RQ::String* const first = model->Test_FirstString();
  for (RQ::String* s = first; s && (n == 0 || s != first) && n < 100; s = static_cast<RQTest::TestString*>(s)->Test_Next())
    n++;
  return n;
}

} // namespace

TEST(TemporaryString, MadeOnDemandOncePerModel)
{
  TestScene scene;
  EXPECT_EQ(TemporaryString::Model_Inquire_TemporaryString(scene.model, false), nullptr);
  EXPECT_EQ(StringCount(scene.model), 0);

  TestEdge* const first = scene.Edge(scene.Vertex(), scene.Vertex());
  TestEdge* const second = scene.Edge(scene.Vertex(), scene.Vertex());
  TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(first, RQ::String::Static_ClassID());
  RQ::String* const temporary = TemporaryString::Model_Inquire_TemporaryString(scene.model, false);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(temporary->Inquire_Model(), scene.model);
  EXPECT_EQ(first->Inquire_String(), temporary);
  TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(second, RQ::String::Static_ClassID());
  EXPECT_EQ(second->Inquire_String(), temporary);
  EXPECT_EQ(StringCount(scene.model), 1);
  EXPECT_EQ(TemporaryString::Model_Inquire_TemporaryString(scene.model, true), temporary);
  EXPECT_EQ(StringCount(scene.model), 1);

  // A flush leaves a temporary string that holds edges.
  TemporaryString::Model_Flush_TemporaryString(scene.model);
  EXPECT_EQ(scene.model->Test_TemporaryString(), temporary);

  // The last edge to leave kills it; the next loose edge makes a new one.
  TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(first, RQ::Model::Static_ClassID());
  EXPECT_EQ(first->Inquire_String(), nullptr);
  EXPECT_EQ(scene.model->Test_TemporaryString(), temporary);
  TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(second, RQ::Sheet::Static_ClassID());
  EXPECT_EQ(scene.model->Test_TemporaryString(), nullptr);
  EXPECT_EQ(StringCount(scene.model), 0);
  TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(first, RQ::String::Static_ClassID());
  EXPECT_NE(scene.model->Test_TemporaryString(), nullptr);
  EXPECT_EQ(first->Inquire_String(), scene.model->Test_TemporaryString());
  EXPECT_EQ(StringCount(scene.model), 1);
}

TEST(TemporaryString, EdgeWithAStringStaysWhereItIsWithAWarning)
{
  TestScene scene;
  RQTest::TestString* const permanent = scene.String();
  TestEdge* const held = scene.Edge(scene.Vertex(), scene.Vertex(), permanent);
  TestEdge* const loose = scene.Edge(scene.Vertex(), scene.Vertex());
  TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(loose, RQ::String::Static_ClassID());
  RQ::String* const temporary = scene.model->Test_TemporaryString();
  ASSERT_NE(temporary, nullptr);

  struct Case
  {
    TestEdge* edge;
    char const* kind;
    RQ::String* string;
  };
  for (Case const& c : {Case{held, "permanent", permanent}, Case{loose, "temporary", temporary}})
  {
    SCOPED_TRACE(c.kind);
    RQTest::RecordingErrorHandler log;
    TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(c.edge, RQ::String::Static_ClassID());
    std::string const expected =
      RQ::CharString::Sprintf("TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID:  Test Edge %p "
                              "already belongs to %s Test String %p!\n",
                              static_cast<void*>(c.edge), c.kind, static_cast<void*>(c.string))
        .ConstData();
    EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{expected});
    EXPECT_EQ(c.edge->Inquire_String(), c.string);
  }
  // Another class leaves an edge of a permanent string alone.
  TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(held, RQ::Sheet::Static_ClassID());
  EXPECT_EQ(held->Inquire_String(), permanent);
  EXPECT_EQ(StringCount(scene.model), 2);
}

TEST(TemporaryString, FlushKillsOnlyAnEmptyTemporaryString)
{
  TestScene scene;
  RQ::String* const temporary = TemporaryString::Model_Inquire_TemporaryString(scene.model, true);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(StringCount(scene.model), 1);
  TemporaryString::Model_Flush_TemporaryString(scene.model);
  EXPECT_EQ(scene.model->Test_TemporaryString(), nullptr);
  EXPECT_EQ(StringCount(scene.model), 0);
  // Nothing to flush: nothing happens.
  TemporaryString::Model_Flush_TemporaryString(scene.model);
  EXPECT_EQ(StringCount(scene.model), 0);
}

TEST(TemporaryString, RecomputationMovesEdgesInAndOut)
{
  TestScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet();
  RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
  RQTest::Fan const fan(scene, sheets);
  // A rim edge (lamina) owned by nothing but its face's sheet goes into the temporary
  // string.
  TestEdge* const rim = fan.rimEdges[0];
  EXPECT_EQ(TemporaryString::Edge_ComputeAndAssign_OwningTopology(rim, false, false), Error::No_errors);
  RQ::String* const temporary = scene.model->Test_TemporaryString();
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(rim->Inquire_String(), temporary);
  // An interior spoke whose owner (the sheet) is what it computes stays put; the vertices
  // are still recomputed when asked.
  TestEdge* const spoke = fan.spokes[0];
  fan.hub->Test_AssignOwnerClass(RQ::Model::Static_ClassID());
  fan.rim[0]->Test_AssignOwnerClass(RQ::Sheet::Static_ClassID());
  EXPECT_EQ(TemporaryString::Edge_ComputeAndAssign_OwningTopology(spoke, true, false), Error::No_errors);
  EXPECT_EQ(spoke->Inquire_String(), nullptr);
  EXPECT_EQ(fan.hub->Test_OwnerClass(), RQ::Sheet::Static_ClassID());
  RQ::Topology* owner = nullptr;
  EXPECT_EQ(fan.rim[0]->Test_ComputeOwner(&owner, false), Error::No_errors);
  EXPECT_EQ(fan.rim[0]->Test_OwnerClass(),
            RQ::TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(owner));

  // A spoke parked in the temporary string leaves it once recomputed as the sheet's, and
  // takes the emptied string with it.
  TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(rim, RQ::Sheet::Static_ClassID());
  ASSERT_EQ(scene.model->Test_TemporaryString(), nullptr);
  TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(spoke, RQ::String::Static_ClassID());
  ASSERT_NE(spoke->Inquire_String(), nullptr);
  EXPECT_EQ(TemporaryString::Edge_ComputeAndAssign_OwningTopology(spoke, false, true), Error::No_errors);
  EXPECT_EQ(spoke->Inquire_String(), nullptr);
  EXPECT_EQ(scene.model->Test_TemporaryString(), nullptr);
  EXPECT_EQ(StringCount(scene.model), 0);
}

TEST(TemporaryString, EdgeLeavingAStringFlushesTheEmptiedTemporaryString)
{
  TestScene scene;
  RQTest::TestString* const permanent = scene.String();
  TestEdge* const edge = scene.Edge(scene.Vertex(), scene.Vertex());
  TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(edge, RQ::String::Static_ClassID());
  RQ::String* const temporary = scene.model->Test_TemporaryString();
  ASSERT_NE(temporary, nullptr);
  {
    // Re-assigned to the temporary string it alone holds: it stays, and so does the string.
    RQTest::RecordingErrorHandler log;
    edge->Test_AssignOwner(temporary);
    EXPECT_EQ(edge->Inquire_String(), temporary);
    EXPECT_EQ(scene.model->Test_TemporaryString(), temporary);
    EXPECT_EQ(log.Texts("warning").size(), 1u);
  }
  // Moved to a permanent string: the temporary one is flushed away.
  RQTest::RecordingErrorHandler log;
  edge->Test_AssignOwner(permanent);
  EXPECT_EQ(edge->Inquire_String(), permanent);
  EXPECT_EQ(scene.model->Test_TemporaryString(), nullptr);
  EXPECT_EQ(StringCount(scene.model), 1);
}
