// Tests of the Wire placeholder: the ring discipline (order of insertion, removal of the
// head, of others and of the last wire), the delete event of a wire that carries
// attributes, the wire's own answers (description, refused extent box, check, scan), and
// its record (three UIDs after the header, read back into a ring; a record cut short
// hands out no wire).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/object/EntityError.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/TopologyTestRealisations.h"
#include "src/tools/ScratchFolder.h"

using RQTest::TestModel;
using RQTest::TestVertex;
using RQTest::WireRing;

namespace
{

// The entities of a wire ring from its head along the next links, checking on the way
// that every previous link is the inverse of the next link and that each wire is held by
// the holder and sits in its entity's slot.
std::vector<RQ::Topology*> RingEntities(RQ::Wire const* head, RQ::Topology const* holder)
{
  std::vector<RQ::Topology*> entities;
  if (!head)
    return entities;
  RQ::Wire const* wire = head;
  do
  {
    EXPECT_EQ(wire->Inquire_NextWire()->Inquire_PreviousWire(), wire);
    EXPECT_EQ(wire->Inquire_Holder(), holder);
    EXPECT_EQ(static_cast<TestVertex*>(wire->Inquire_Entity())->Test_Slot(), wire);
    entities.push_back(wire->Inquire_Entity());
    wire = wire->Inquire_NextWire();
  } while (wire != head && entities.size() < 100);
  return entities;
}

} // namespace

TEST(Wire, RingKeepsInsertionOrderFromItsHead)
{
  TestModel* const model = new TestModel();
  std::vector<RQ::Topology*> vertices;
  for (int i = 0; i < 3; ++i)
  {
    TestVertex* const vertex = new TestVertex();
    EXPECT_TRUE(model->Test_AddWireVertex(vertex));
    EXPECT_TRUE(vertex->Test_Wire());
    vertices.push_back(vertex);
    // The first wire stays the head; each new one comes after the ones before it.
    EXPECT_EQ(model->Test_FirstWireVertex()->Inquire_Entity(), vertices.front());
    EXPECT_EQ(RingEntities(model->Test_FirstWireVertex(), model), vertices);
  }
  // A single wire links to itself both ways.
  TestModel* const single = new TestModel();
  TestVertex* const alone = new TestVertex();
  single->Test_AddWireVertex(alone);
  RQ::Wire const* const wire = single->Test_FirstWireVertex();
  EXPECT_EQ(wire->Inquire_NextWire(), wire);
  EXPECT_EQ(wire->Inquire_PreviousWire(), wire);
  model->Test_DeleteAll();
  single->Test_DeleteAll();
}

TEST(Wire, RemovalMovesTheHeadOnAndTheLastClearsIt)
{
  struct Case
  {
    char const* name;
    std::vector<int> removed; // indices into the three vertices, in order of removal
    std::vector<int> left;    // the ring afterwards, from its head
  };
  Case const cases[] = {
    {"head", {0}, {1, 2}},
    {"middle", {1}, {0, 2}},
    {"tail", {2}, {0, 1}},
    {"head twice", {0, 1}, {2}},
    {"all from the tail", {2, 1, 0}, {}},
    {"all from the head", {0, 1, 2}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestModel* const model = new TestModel();
    std::vector<TestVertex*> vertices;
    for (int i = 0; i < 3; ++i)
    {
      vertices.push_back(new TestVertex());
      model->Test_AddWireVertex(vertices.back());
    }
    for (int index : c.removed)
    {
      TestVertex* const vertex = vertices[index];
      RQ::Wire* const wire = static_cast<RQ::Wire*>(vertex->Test_Slot());
      EXPECT_TRUE(WireRing::Low_Ring_Remove(model->Test_WireVertexHead(), wire, vertex->Test_WireSlot()));
      EXPECT_EQ(vertex->Test_Slot(), nullptr);
      EXPECT_FALSE(vertex->Test_Wire());
    }
    std::vector<RQ::Topology*> expected;
    for (int index : c.left)
      expected.push_back(vertices[index]);
    EXPECT_EQ(RingEntities(model->Test_FirstWireVertex(), model), expected);
    if (c.left.empty())
    {
      EXPECT_EQ(model->Test_FirstWireVertex(), nullptr);
    }
    for (int index : c.removed)
      vertices[index]->Delete();
    model->Test_DeleteAll();
  }
}

TEST(Wire, RemovingAWireWithAttributesTellsThemOfItsDeletion)
{
  TestModel* const model = new TestModel();
  TestVertex* const vertex = new TestVertex();
  model->Test_AddWireVertex(vertex);
  RQ::Wire* const wire = model->Test_FirstWireVertex();
  RQ::EntityReference<RQ::Wire> reference(wire);
  ASSERT_EQ(reference.Get(), wire);
  EXPECT_TRUE(WireRing::Low_Ring_Remove(model->Test_WireVertexHead(), wire, vertex->Test_WireSlot()));
  // The reference's observer left with the wire instead of dangling.
  EXPECT_EQ(reference.Get(), nullptr);
  EXPECT_EQ(model->Test_FirstWireVertex(), nullptr);
  vertex->Delete();
  model->Test_DeleteAll();
}

TEST(Wire, ExtentBoxIsRefusedWithTheEmptyBox)
{
  RQ::Wire* const wire = new RQ::Wire();
  RQTest::RecordingErrorHandler log;
  RQ::IntervalVector3D box(RQ::Interval(0.0, 1.0), RQ::Interval(2.0, 3.0), RQ::Interval(4.0, 5.0));
  EXPECT_EQ(wire->Inquire_ExtentBox(box), RQ::Error::Invalid_entity);
  for (int axis = 0; axis < 3; ++axis)
  {
    EXPECT_EQ(box[axis].Min(), 1.0);
    EXPECT_EQ(box[axis].Max(), 0.0);
  }
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  Wire::Inquire_ExtentBox:  Unsupported entity type\n"});
  EXPECT_STREQ(wire->Inquire_Description(), "Wire");
  EXPECT_EQ(wire->Inquire_Factory(), nullptr);
  wire->Delete();
}

TEST(Wire, CheckEmptiesTheListAndPasses)
{
  RQ::Wire* const wire = new RQ::Wire();
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError(RQ::Error::Invalid_topology, wire));
  EXPECT_EQ(wire->Check_Integrity(4, &errors), RQ::Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_EQ(wire->Check_Integrity(4, nullptr), RQ::Error::No_errors);
  wire->Delete();
}

TEST(Wire, SupportIsTheEntityAndForASingularLoopItsVertex)
{
  TestModel* const model = new TestModel();
  TestVertex* const vertex = new TestVertex();
  model->Test_AddWireVertex(vertex);
  RQ::EntityList<RQ::Entity> support;
  EXPECT_EQ(RQ::EntitySupportScanner::Entity_Inquire_ImmediateSupportEntities(
              model->Test_FirstWireVertex(), RQ::EntitySupportScanner::Relation_Parents, support),
            RQ::Error::No_errors);
  ASSERT_EQ(support.Size(), 1);
  EXPECT_EQ(support[0], vertex);

  // A singular loop's wire is held by its vertex.
  RQTest::TestLoop* const loop = new RQTest::TestLoop();
  TestVertex* const point = new TestVertex();
  RQ::Wire* loops = nullptr;
  EXPECT_TRUE(WireRing::Low_Ring_Insert(loops, point, loop, loop->Test_WireSlot()));
  EXPECT_TRUE(loop->Inquire_Singular());
  EXPECT_EQ(RQ::EntitySupportScanner::Entity_Inquire_ImmediateSupportEntities(
              loops, RQ::EntitySupportScanner::Relation_Parents, support),
            RQ::Error::No_errors);
  ASSERT_EQ(support.Size(), 2);
  EXPECT_EQ(support[0], loop);
  EXPECT_EQ(support[1], point);
  // Children are not asked for: nothing is reported.
  EXPECT_EQ(RQ::EntitySupportScanner::Entity_Inquire_ImmediateSupportEntities(
              loops, RQ::EntitySupportScanner::Relation_Child, support),
            RQ::Error::No_errors);
  EXPECT_EQ(support.Size(), 0);

  EXPECT_TRUE(WireRing::Low_Ring_Remove(loops, loops, loop->Test_WireSlot()));
  EXPECT_FALSE(loop->Inquire_Singular());
  loop->Delete();
  point->Delete();
  model->Test_DeleteAll();
}

namespace
{

// A model with two wire vertices, for the record tests.
TestModel* Make_WireModel()
{
  TestModel* const model = new TestModel();
  model->Test_AddWireVertex(new TestVertex());
  model->Test_AddWireVertex(new TestVertex());
  return model;
}

} // namespace

TEST(Wire, RecordReadsBackIntoTheSameRing)
{
  varntest::ScratchFolder const folder("rq_topology_wire");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    std::string const path = folder.file(ascii ? "wires.xml" : "wires.bin");
    TestModel* const original = Make_WireModel();
    RQ::EntityList<RQ::Entity> written;
    written.Append(original);
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, ascii), RQ::Error::No_errors);

    RQTest::FileStream in(path, ascii, false);
    RQTest::TopologyFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    ASSERT_EQ(reader.ReadDataStream(&result), RQ::Error::No_errors);
    ASSERT_EQ(result.Size(), 1);
    TestModel* const model = static_cast<TestModel*>(RQ::Model::Downcast(result[0]));
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model, original);

    // Next link, holder and entity come back; the previous link is left for the model's
    // rebuild after the read.
    RQ::Wire* const first = model->Test_FirstWireVertex();
    ASSERT_NE(first, nullptr);
    RQ::Wire* const second = first->Inquire_NextWire();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->Inquire_NextWire(), first);
    std::vector<RQ::Entity*> made{model, first, second};
    for (RQ::Wire* wire : {first, second})
    {
      EXPECT_EQ(wire->Inquire_ClassID(), RQ::Wire::Static_ClassID());
      EXPECT_EQ(wire->Inquire_Holder(), model);
      EXPECT_EQ(wire->Inquire_PreviousWire(), nullptr);
      RQ::Vertex* const vertex = RQ::Vertex::Downcast(wire->Inquire_Entity());
      ASSERT_NE(vertex, nullptr);
      made.push_back(vertex);
    }
    EXPECT_NE(made[3], made[4]);

    model->Test_Forget();
    for (RQ::Entity* entity : made)
      entity->Delete();
    original->Test_DeleteAll();
  }
}

TEST(Wire, RecordHoldsExactlyThreeUIDsAfterItsHeader)
{
  varntest::ScratchFolder const folder("rq_topology_wire");
  std::string const path = folder.file("wires.xml");
  TestModel* const original = Make_WireModel();
  RQ::EntityList<RQ::Entity> written;
  written.Append(original);
  ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, true), RQ::Error::No_errors);
  original->Test_DeleteAll();

  // Walk the records with the stream itself: each must end where its fields end.
  RQTest::FileStream in(path, true, false);
  RQ::DataStream& stream = *in.Get();
  RQ::DataStream::Header header;
  ASSERT_EQ(stream.ReadStreamHeader(header), RQ::Error::No_errors);
  struct WireRecord
  {
    unsigned int uid, next, owner, entity;
  };
  std::vector<WireRecord> wires;
  unsigned int modelUID = 0;
  std::vector<unsigned int> vertexUIDs;
  for (int records = 0; records < 10; ++records)
  {
    char name[81] = "";
    unsigned int uid = 0;
    ASSERT_EQ(stream.ReadObjectHeader(name, &uid), RQ::Error::No_errors);
    std::string const kind = name;
    if (kind.empty())
      break;
    if (kind == "Wire")
    {
      WireRecord wire{uid, 0, 0, 0};
      ASSERT_EQ(stream.ReadUID(&wire.next), RQ::Error::No_errors);
      ASSERT_EQ(stream.ReadUID(&wire.owner), RQ::Error::No_errors);
      ASSERT_EQ(stream.ReadUID(&wire.entity), RQ::Error::No_errors);
      wires.push_back(wire);
    }
    else if (kind == "TestModel")
    {
      modelUID = uid;
      unsigned int heads[2];
      ASSERT_EQ(stream.ReadUID(&heads[0]), RQ::Error::No_errors);
      ASSERT_EQ(stream.ReadUID(&heads[1]), RQ::Error::No_errors);
      int supportCount = -1;
      ASSERT_EQ(stream.ReadInt32(&supportCount), RQ::Error::No_errors);
      EXPECT_EQ(supportCount, 0);
    }
    else
    {
      ASSERT_EQ(kind, "TestVertex");
      // The vertex part: the owner's dimension, here the model's.
      unsigned char dimension = 0;
      ASSERT_EQ(stream.ReadUInt8(&dimension), RQ::Error::No_errors);
      EXPECT_EQ(dimension, 4);
      vertexUIDs.push_back(uid);
    }
    EXPECT_EQ(stream.ReadObjectFooter(), RQ::Error::No_errors) << kind << " record " << uid;
  }
  ASSERT_EQ(wires.size(), 2u);
  ASSERT_EQ(vertexUIDs.size(), 2u);
  // Next, owner, entity: each wire names the other, the model and a vertex of its own.
  EXPECT_EQ(wires[0].next, wires[1].uid);
  EXPECT_EQ(wires[1].next, wires[0].uid);
  for (WireRecord const& wire : wires)
  {
    EXPECT_EQ(wire.owner, modelUID);
    EXPECT_TRUE(wire.entity == vertexUIDs[0] || wire.entity == vertexUIDs[1]) << wire.entity;
  }
  EXPECT_NE(wires[0].entity, wires[1].entity);
}

TEST(Wire, RecordCutShortHandsOutNoWire)
{
  varntest::ScratchFolder const folder("rq_topology_wire");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    std::string const path = folder.file(ascii ? "short.xml" : "short.bin");
    {
      // The file ends after the second UID of the record.
      RQTest::FileStream out(path, ascii, true);
      out.Get()->WriteStreamHeader(RQTest::LibraryHeader());
      out.Get()->WriteObjectHeader("Wire", 1);
      out.Get()->WriteUID(1);
      out.Get()->WriteUID(0);
    }
    RQTest::RecordingErrorHandler log;
    RQTest::FileStream in(path, ascii, false);
    RQTest::TopologyFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    EXPECT_NE(reader.ReadDataStream(&result), RQ::Error::No_errors);
    EXPECT_EQ(result.Size(), 0);
    EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
  }
}
