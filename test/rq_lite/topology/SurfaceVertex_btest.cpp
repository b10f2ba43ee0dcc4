// Tests of surface vertices that need no mesh cell: the defaults and the record (read back
// as written, the mesh vertex and parent mapped, a record cut short handing out nothing),
// the single link to a mesh vertex, the refusals of a surface vertex without one, the
// geometry copy, reversal, transform and split, and the calls that need the mesh-layer
// table when none is installed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/object/EntityError.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/SurfaceVertexServices.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/TopologyTestRealisations.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQ::SurfaceVertex;
using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// Reaches the transform slot as the entity transformer does.
struct TransformableSurfaceVertex : SurfaceVertex
{
  static Error Transform(SurfaceVertex* vertex, RQ::TransformMatrix const& matrix)
  {
    // Naming the slot through the derived class satisfies the access rule for protected members.
    // The resulting pointer belongs to the class that declares the slot, so it can be applied to a
    // plain SurfaceVertex without casting the object.
    auto const slot = &TransformableSurfaceVertex::Internal_Transform;
    return (vertex->*slot)(nullptr, matrix);
  }
};

void ExpectVector(Vector3D const& got, Vector3D const& want)
{
  // The tolerance is absolute and applies to each component. It absorbs the rounding of a rotated
  // normal, where the cosine of a right angle comes out near 6e-17 instead of 0.
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(got[k], want[k], 1e-14) << k;
}

void ExpectParameter(Vector2D const& got, Vector2D const& want)
{
  // Compared exactly, since parameters are only stored, copied, written and read here, and the
  // values used have exact binary forms.
  EXPECT_EQ(got[0], want[0]);
  EXPECT_EQ(got[1], want[1]);
}

// Writes the listed entities as the support of a test model and reads them back, in the
// same order (empty when the read went wrong).
std::vector<RQ::Entity*> WriteAndReadBack(std::string const& path, bool ascii, std::vector<RQ::Entity*> const& support)
{
  std::vector<RQ::Entity*> read;
  // The model serves only as a carrier: it is the one entity in the written list, and the entities
  // under test travel as its support.
  RQTest::TestModel* const holder = new RQTest::TestModel();
  for (RQ::Entity* entity : support)
    holder->testSupport.Append(entity);
  RQ::EntityList<RQ::Entity> written(holder);
  Error const wrote = RQ::NativeFileWriter::Write(path.c_str(), &written, ascii);
  // Emptied before the delete, because the entities passed in stay with the caller.
  holder->testSupport.Clear();
  holder->Delete();
  EXPECT_EQ(wrote, Error::No_errors);
  RQTest::FileStream in(path, ascii, false);
  RQTest::TopologyFileReader reader(in.Get());
  RQ::EntityList<RQ::Entity> result;
  EXPECT_EQ(reader.ReadDataStream(&result), Error::No_errors);
  // Exactly one entity, the carrier, is expected at the top level. With any other number the
  // caller gets an empty vector and has to check the size before indexing.
  if (result.Size() != 1)
    return read;
  auto* const model = static_cast<RQTest::TestModel*>(RQ::Model::Downcast(result[0]));
  for (int i = 0; model && i < model->testSupport.Size(); i++)
    read.push_back(model->testSupport[i]);
  if (model)
  {
    // The carrier read back is emptied before it goes, so the returned entities outlive it. From
    // here on the caller has to delete them.
    model->testSupport.Clear();
    model->Delete();
  }
  return read;
}

} // namespace

TEST(SurfaceVertex, NewSurfaceVertexHasTheDefaultsAndItsRecordReadsBackAsWritten)
{
  varntest::ScratchFolder const folder("rq_topology_surfacevertex");
  struct Case
  {
    char const* name;
    bool given;  // made with a parameter and a normal, and the pole flag set
    bool ascii;
  };
  Case const cases[] = {
    {"new, written at once, XML", false, true},
    {"new, written at once, binary", false, false},
    {"given values, binary", true, false},
  };
  Vector2D const uv(0.25, -3.5);
  // A unit vector, since 0.36 + 0.64 = 1.
  Vector3D const normal(0.6, 0.0, -0.8);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SurfaceVertex* made = nullptr;
    if (c.given)
    {
      // This form takes pointers to the values and returns a status, with the new vertex in the
      // last argument. The form without arguments below returns the vertex directly.
      ASSERT_EQ(SurfaceVertex::Op_Create(&uv, &normal, &made), Error::No_errors);
      made->Assign_Pole(true);
    }
    else
      made = SurfaceVertex::Op_Create();
    ASSERT_NE(made, nullptr);
    if (!c.given)
    {
      EXPECT_EQ(made->Inquire_Owner(), nullptr);
      EXPECT_EQ(made->Inquire_MeshParent(), nullptr);
      ExpectParameter(made->Inquire_Parameter(), Vector2D(0, 0));
      // (2, 2, 2) stands for a normal that was never computed. Its length is about 3.46, so it
      // cannot be confused with a unit normal.
      ExpectVector(made->Inquire_Normal(), Vector3D(2, 2, 2));
      EXPECT_FALSE(made->Inquire_Pole());
    }
    // A UID other than the null UID would not map and would be logged.
    RQTest::RecordingErrorHandler log;
    std::vector<RQ::Entity*> const read =
      WriteAndReadBack(folder.file(c.ascii ? "sv.xml" : "sv.bin"), c.ascii, {made});
    // The written vertex goes before the checks, so everything compared below comes from the one
    // read back.
    made->Delete();
    ASSERT_EQ(read.size(), 1u);
    SurfaceVertex* const back = SurfaceVertex::Downcast(read[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Inquire_Owner(), nullptr);
    EXPECT_EQ(back->Inquire_MeshParent(), nullptr);
    ExpectParameter(back->Inquire_Parameter(), c.given ? uv : Vector2D(0, 0));
    ExpectVector(back->Inquire_Normal(), c.given ? normal : Vector3D(2, 2, 2));
    // The pole flag is not written.
    EXPECT_FALSE(back->Inquire_Pole());
    EXPECT_EQ(log.Messages().size(), 0u);
    back->Delete();
  }
}

TEST(SurfaceVertex, RecordNamesTheMeshVertexAndTheParent)
{
  varntest::ScratchFolder const folder("rq_topology_surfacevertex");
  auto* const vertex = new RQTest::TestVertex();
  auto* const parent = new RQTest::TestVertex();
  SurfaceVertex* const made = SurfaceVertex::Op_Create();
  ASSERT_EQ(made->Attach_MeshVertex(vertex), Error::No_errors);
  made->Assign_MeshParent(parent);
  made->Assign_Parameter(Vector2D(1.5, 2.5));
  // The order of this list fixes the indices below: 0 is the mesh vertex, 1 the parent and 2 the
  // surface vertex.
  std::vector<RQ::Entity*> const read = WriteAndReadBack(folder.file("linked.xml"), true, {vertex, parent, made});
  made->Delete();
  vertex->Delete();
  parent->Delete();
  ASSERT_EQ(read.size(), 3u);
  SurfaceVertex* const back = SurfaceVertex::Downcast(read[2]);
  ASSERT_NE(back, nullptr);
  // The links have to lead to the newly read entities. The originals are already deleted, so a
  // link kept from the writing side would not match.
  EXPECT_EQ(back->Inquire_Owner(), read[0]);
  EXPECT_EQ(back->Inquire_MeshVertex(), read[0]);
  EXPECT_EQ(back->Inquire_MeshParent(), read[1]);
  ExpectParameter(back->Inquire_Parameter(), Vector2D(1.5, 2.5));
  for (RQ::Entity* entity : read)
    entity->Delete();
}

TEST(SurfaceVertex, CutRecordHandsOutNothing)
{
  varntest::ScratchFolder const folder("rq_topology_surfacevertex");
  // How much of the record is written before the file ends.
  struct Case
  {
    char const* name;
    // The record holds the mesh vertex UID, the parent UID, the parameter and the normal, in this
    // order. A count of 2 writes both UIDs and 3 adds the parameter. The normal is never written,
    // so even the longest case is cut short.
    int fields;
    bool ascii;
  };
  Case const cases[] = {
    {"header only, XML", 0, true},
    {"one UID, binary", 1, false},
    {"both UIDs, XML", 2, true},
    {"UIDs and parameter, binary", 3, false},
    {"UIDs and parameter, XML", 3, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::string const path = folder.file(c.ascii ? "short.xml" : "short.bin");
    {
      // The inner block ends the life of the output stream before the same path is opened for
      // reading.
      RQTest::FileStream out(path, c.ascii, true);
      out.Get()->WriteStreamHeader(RQTest::LibraryHeader());
      // The object gets UID 1, which is the number looked up at the end of the test.
      out.Get()->WriteObjectHeader("SurfaceVertex", 1);
      for (int field = 0; field < c.fields; field++)
      {
        // Fields 0 and 1 are the two links, both written as the null UID, so the failure comes
        // from the missing data and not from a link that cannot be mapped.
        if (field < 2)
          out.Get()->WriteUID(0);
        else
          out.Get()->WriteVector2(Vector2D(0.5, 0.5));
      }
    }
    RQTest::RecordingErrorHandler log;
    RQTest::FileStream in(path, c.ascii, false);
    RQTest::TopologyFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    // Only the fact of a failure is required. Which error comes back may depend on where the
    // record stops.
    EXPECT_NE(reader.ReadDataStream(&result), Error::No_errors);
    EXPECT_EQ(result.Size(), 0);
    // The half-read vertex must not stay reachable under its UID either, or a later lookup could
    // return an incomplete entity.
    EXPECT_EQ(reader.UID_Inquire_Entity(1), nullptr);
  }
}

TEST(SurfaceVertex, SecondAttachToAMeshVertexIsRefusedAndKeepsTheFirstLink)
{
  auto* const first = new RQTest::TestVertex();
  auto* const second = new RQTest::TestVertex();
  SurfaceVertex* const vertex = SurfaceVertex::Op_Create();
  EXPECT_EQ(vertex->Attach_MeshVertex(first), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  // The link is single: a second attach does not replace it, and both ways of asking still give
  // the first vertex.
  EXPECT_EQ(vertex->Attach_MeshVertex(second), Error::Invalid_entity);
  EXPECT_EQ(vertex->Inquire_Owner(), first);
  EXPECT_EQ(vertex->Inquire_MeshVertex(), first);
  // The message contains the addresses of the two entities, so the expected text has to be put
  // together at run time.
  std::string const expected =
    RQ::CharString::Sprintf(
      "SurfaceVertex::Attach_MeshVertex:  SurfaceVertex %p (Surface Vertex) already attached to Topology %p (Test Vertex)!\n",
      static_cast<void const*>(vertex), static_cast<void const*>(first))
      .ConstData();
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{expected});
  vertex->Delete();
  first->Delete();
  second->Delete();
}

TEST(SurfaceVertex, WithoutAMeshVertexTheQueriesRefuse)
{
  SurfaceVertex* const vertex = SurfaceVertex::Op_Create();
  EXPECT_EQ(vertex->Inquire_MeshVertex(), nullptr);
  RQ::EntityList<RQ::Coedge> coedges;
  // The list starts with one null entry, so size 0 afterwards shows that the query empties it even
  // when there is nothing to report.
  coedges.Append(nullptr);
  vertex->Inquire_Coedges(&coedges);
  EXPECT_EQ(coedges.Size(), 0);
  {
    RQTest::RecordingErrorHandler log;
    // Starts as a valid box from 0 to 1 on each axis. The refusal must not leave these bounds
    // standing: it turns them into minimum 1 and maximum 0, an empty interval.
    RQ::IntervalVector3D box(RQ::Interval(0, 1), RQ::Interval(0, 1), RQ::Interval(0, 1));
    EXPECT_EQ(vertex->Inquire_ExtentBox(box), Error::No_extents);
    for (int axis = 0; axis < 3; axis++)
    {
      EXPECT_EQ(box[axis].Min(), 1.0);
      EXPECT_EQ(box[axis].Max(), 0.0);
    }
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{"SurfaceVertex::Inquire_ExtentBox:  Surface Vertex not attached to a Vertex\n"});
  }
  {
    RQTest::RecordingErrorHandler log;
    RQ::Array<RQ::EntityError> errors;
    // The array is given one entry in advance to show that the check clears it. The missing mesh
    // vertex is reported through the status and the log, not through this array.
    errors.Append(RQ::EntityError());
    EXPECT_EQ(vertex->Check_Integrity(0, &errors), Error::Invalid_topology);
    EXPECT_EQ(errors.Size(), 0);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{"SurfaceVertex::Check_Integrity:  SurfaceVertex is not attached to MeshVertex!\n"});
  }
  {
    RQTest::RecordingErrorHandler log;
    // A known normal is set first, to show that the failed computation leaves the old value in
    // place.
    vertex->Assign_Normal(Vector3D(0, 1, 0));
    EXPECT_EQ(vertex->Compute_Normal(), Error::Invalid_entity);
    ExpectVector(vertex->Inquire_Normal(), Vector3D(0, 1, 0));
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{"SurfaceVertex::Compute_Normal - SurfaceVertex not attached to a Coedge!\n"});
  }
  vertex->Delete();
}

TEST(SurfaceVertex, WithAMeshVertexTheBoxIsTheVertexBoxAndTheCurvedCheckNeedsTheTable)
{
  // The table is shared by the whole process, so the installed one is remembered and put back on
  // the last line. The checks in between are EXPECT ones, which carry on after a failure; an
  // ASSERT would return before the table is restored.
  RQ::SurfaceVertexServices const* const installed = RQ::SurfaceVertexServices::Inquire();
  RQ::SurfaceVertexServices::Install(nullptr);
  auto* const mesh = new RQTest::TestVertex();
  mesh->point = Vector3D(1, 2, 3);
  auto* const parent = new RQTest::TestVertex();
  SurfaceVertex* const vertex = SurfaceVertex::Op_Create();
  vertex->Attach_MeshVertex(mesh);
  RQ::IntervalVector3D box;
  RQ::IntervalVector3D vertexBox;
  // Compares the two statuses as well as the boxes. Each call fills its own box, so the order in
  // which the arguments are evaluated does not matter.
  EXPECT_EQ(vertex->Inquire_ExtentBox(box), mesh->Inquire_ExtentBox(vertexBox));
  for (int axis = 0; axis < 3; axis++)
  {
    EXPECT_EQ(box[axis].Min(), vertexBox[axis].Min());
    EXPECT_EQ(box[axis].Max(), vertexBox[axis].Max());
  }
  // Without a parent there is nothing to check.
  EXPECT_EQ(vertex->Check_Integrity(0, nullptr), Error::No_errors);
  // With a parent set, the same check now needs the table and returns Missing_callback where it
  // returned No_errors before.
  vertex->Assign_MeshParent(parent);
  {
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(vertex->Check_Integrity(0, nullptr), Error::Missing_callback);
    EXPECT_EQ(vertex->Check_MeshParent_Integrity(nullptr), Error::Missing_callback);
    // A merge that cannot move the other's coedges keeps the other alive.
    SurfaceVertex* const other = SurfaceVertex::Op_Create();
    EXPECT_EQ(vertex->Op_Merge(other), Error::Missing_callback);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // arguments at the commas inside the braces.
    EXPECT_EQ(log.Texts("error"),
              (std::vector<std::string>{
                "SurfaceVertex::Check_Integrity:  SurfaceVertex services are not installed!\n",
                "SurfaceVertex::Check_MeshParent_Integrity:  SurfaceVertex services are not installed!\n",
                "SurfaceVertex::Op_Merge:  SurfaceVertex services are not installed!\n"}));
    // The other vertex still answers after the refused merge, and it is still the caller's to
    // delete.
    EXPECT_STREQ(other->Inquire_Description(), "Surface Vertex");
    other->Delete();
  }
  vertex->Delete();
  mesh->Delete();
  parent->Delete();
  RQ::SurfaceVertexServices::Install(installed);
}

TEST(SurfaceVertex, GeometryIsCopiedReversedTransformedAndSplitWithoutTheLink)
{
  auto* const mesh = new RQTest::TestVertex();
  auto* const parent = new RQTest::TestVertex();
  SurfaceVertex* const first = SurfaceVertex::Op_Create();
  // A normal never computed reverses to (-2, -2, -2).
  EXPECT_EQ(first->Reverse_Orientation(), Error::No_errors);
  ExpectVector(first->Inquire_Normal(), Vector3D(-2, -2, -2));

  first->Attach_MeshVertex(mesh);
  first->Assign_MeshParent(parent);
  first->Assign_Parameter(Vector2D(0.5, 4));
  first->Assign_Normal(Vector3D(1, 0, 0));
  first->Assign_Pole(true);
  // Assigning a vertex to itself must keep its link and its values.
  EXPECT_EQ(first->Assign_Geometry(first), Error::No_errors);
  EXPECT_EQ(first->Inquire_Owner(), mesh);
  ExpectVector(first->Inquire_Normal(), Vector3D(1, 0, 0));

  SurfaceVertex* const copy = SurfaceVertex::Op_Create();
  // Both the copy and the split vertex take over the parent, the parameter, the normal and the
  // pole flag. Neither takes the link to the mesh vertex, so their owner is null while the first
  // keeps its own.
  EXPECT_EQ(copy->Assign_Geometry(first), Error::No_errors);
  SurfaceVertex* split = nullptr;
  EXPECT_EQ(first->Op_Split(&split), Error::No_errors);
  for (SurfaceVertex const* other : {static_cast<SurfaceVertex const*>(copy), static_cast<SurfaceVertex const*>(split)})
  {
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->Inquire_Owner(), nullptr);
    EXPECT_EQ(other->Inquire_MeshParent(), parent);
    ExpectParameter(other->Inquire_Parameter(), Vector2D(0.5, 4));
    ExpectVector(other->Inquire_Normal(), Vector3D(1, 0, 0));
    EXPECT_TRUE(other->Inquire_Pole());
  }
  EXPECT_EQ(first->Inquire_Owner(), mesh);

  // A quarter turn about z with a doubling: the normal turns and stays a unit vector; the
  // parameter does not move.
  RQ::TransformMatrix turn = RQ::TransformMatrix::Rotation(90, Vector3D(0, 0, 1), Vector3D(0, 0, 0));
  // The turn takes the normal (1, 0, 0) to (0, 1, 0). The doubling alone would make it (0, 2, 0),
  // so the expected unit length shows that the transform normalises the result.
  turn *= RQ::TransformMatrix::Scale(2, Vector3D(0, 0, 0));
  EXPECT_EQ(TransformableSurfaceVertex::Transform(first, turn), Error::No_errors);
  ExpectVector(first->Inquire_Normal(), Vector3D(0, 1, 0));
  ExpectParameter(first->Inquire_Parameter(), Vector2D(0.5, 4));
  EXPECT_EQ(first->Reverse_Orientation(), Error::No_errors);
  // Reversal only changes the sign, so (0, 1, 0) becomes (0, -1, 0).
  ExpectVector(first->Inquire_Normal(), Vector3D(0, -1, 0));

  // The surface vertices go first, while the mesh vertex and the parent they point to still exist.
  split->Delete();
  copy->Delete();
  first->Delete();
  mesh->Delete();
  parent->Delete();
}
