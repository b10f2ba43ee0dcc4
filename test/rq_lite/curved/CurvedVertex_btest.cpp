// Tests of the curved vertex: creation as a wire vertex at its point (also through the
// factory), its box, moving and transforming it, the point's record, gluing, the averaged
// point and the tolerance of a vertex without edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedVertex.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::CurvedModel;
using RQ::CurvedVertex;
using RQ::Error;
using RQ::Vector3D;

namespace
{

// Holds one model for the length of a test and deletes it at the end, so vertices linked into the
// model need no deletion of their own. It checks with EXPECT because the ASSERT macros return from
// the function and cannot be used in a constructor or destructor.
struct VertexScene
{
  CurvedModel* model = nullptr;
  VertexScene() { EXPECT_EQ(CurvedModel::Op_Create(&model), Error::No_errors); }
  ~VertexScene() { EXPECT_EQ(model->Delete(), Error::No_errors); }
  // A failed creation is recorded as a test failure but does not stop the test, so a caller that
  // depends on the vertex asserts on it itself.
  CurvedVertex* Vertex(Vector3D const& p) const
  {
    CurvedVertex* vertex = nullptr;
    EXPECT_EQ(CurvedVertex::Op_Create(model, p, &vertex), Error::No_errors);
    return vertex;
  }
};

// Compares each coordinate within four units in the last place, so rounding in the last bits
// passes and a failure shows which axis is off.
void ExpectPoint(Vector3D const& p, Vector3D const& expected)
{
  EXPECT_DOUBLE_EQ(p.X(), expected.X());
  EXPECT_DOUBLE_EQ(p.Y(), expected.Y());
  EXPECT_DOUBLE_EQ(p.Z(), expected.Z());
}

} // namespace

TEST(CurvedVertex, CreatedAsAWireVertexOfTheModelAtItsPoint)
{
  VertexScene scene;
  CurvedVertex* const vertex = scene.Vertex(Vector3D(1.5, -2.0, 0.25));
  ASSERT_NE(vertex, nullptr);
  RQ::EntityList<RQ::Vertex> wires;
  scene.model->Inquire_WireVertices(&wires, nullptr);
  // Asserted rather than expected, because the next line indexes the first element.
  ASSERT_EQ(wires.Size(), 1);
  EXPECT_EQ(wires[0], vertex);
  EXPECT_EQ(vertex->Inquire_Model(), scene.model);
  ExpectPoint(vertex->Inquire_Point(), Vector3D(1.5, -2.0, 0.25));
  EXPECT_STREQ(vertex->Inquire_ClassID().Inquire_Description(), "CurvedVertex");
  EXPECT_STREQ(vertex->Inquire_Description(), "Curved Vertex");
  EXPECT_TRUE(vertex->Is_InClassID(RQ::Vertex::Static_ClassID()));
  // The model is handed over as a plain Object, so the class is checked at run time: a model is
  // not a curved vertex and the result is null.
  EXPECT_EQ(CurvedVertex::Downcast(static_cast<RQ::Object*>(scene.model)), nullptr);
  EXPECT_TRUE(vertex->Is_CurvedTopology());
  // The box has no width at the point.
  RQ::IntervalVector3D box;
  EXPECT_EQ(vertex->Inquire_ExtentBox(box), Error::No_errors);
  for (int axis = 0; axis < 3; axis++)
  {
    // Exact comparison: a box widened by even a small tolerance would fail. It also ties Max to
    // Min, so checking Min against the coordinate is enough.
    EXPECT_EQ(box[axis].Min(), box[axis].Max());
    EXPECT_EQ(box[axis].Min(), (axis == 0 ? 1.5 : axis == 1 ? -2.0 : 0.25));
  }
}

TEST(CurvedVertex, FactoryMakesVerticesAtThePointOfTheOneCopied)
{
  VertexScene scene;
  CurvedVertex* const like = scene.Vertex(Vector3D(4.0, 5.0, 6.0));
  // The factory reached through a vertex must be the one shared instance, not a separate object of
  // the same class.
  RQ::TopologyFactory const* const factory = like->Inquire_Factory();
  ASSERT_EQ(factory, RQ::CurvedTopologyFactory::Instance());
  RQ::Vertex* made = nullptr;
  ASSERT_EQ(factory->Create_Vertex(scene.model, like, &made), Error::No_errors);
  ASSERT_NE(CurvedVertex::Downcast(made), nullptr);
  ExpectPoint(made->Inquire_Point(), Vector3D(4.0, 5.0, 6.0));
  int count = 0;
  scene.model->Inquire_WireVertices(nullptr, &count);
  // The copied vertex and the new one: the factory links what Create_Vertex makes into the given
  // model.
  EXPECT_EQ(count, 2);
  // Starts out pointing at a real vertex, so the null check after the refused call proves that the
  // failure clears the output.
  RQ::Vertex* refused = made;
  EXPECT_EQ(factory->Create_Vertex(nullptr, like, &refused), Error::Invalid_specification);
  EXPECT_EQ(refused, nullptr);
  // An unlinked vertex for the Euler operators, at the origin until they place it.
  RQ::Vertex* const constructed = factory->Construct_Vertex();
  ASSERT_NE(CurvedVertex::Downcast(constructed), nullptr);
  ExpectPoint(constructed->Inquire_Point(), Vector3D(0.0, 0.0, 0.0));
  // This vertex was never linked into the model, so the scene's cleanup does not reach it and the
  // test must delete it itself.
  EXPECT_EQ(constructed->Delete(), Error::No_errors);
}

TEST(CurvedVertex, MovesByAssignmentAndByTransform)
{
  VertexScene scene;
  CurvedVertex* const vertex = scene.Vertex(Vector3D(1.0, 2.0, 3.0));
  EXPECT_EQ(vertex->Assign_Point(Vector3D(-1.0, 0.5, 2.0)), Error::No_errors);
  ExpectPoint(vertex->Inquire_Point(), Vector3D(-1.0, 0.5, 2.0));
  // Topology moves with its model.
  EXPECT_EQ(scene.model->Apply_Transform(RQ::TransformMatrix::Translation(Vector3D(1.0, 1.0, -2.0))),
            Error::No_errors);
  // The translation adds to the assigned point, not the original one: (-1, 0.5, 2) plus (1, 1, -2)
  // gives (0, 1.5, 0).
  ExpectPoint(vertex->Inquire_Point(), Vector3D(0.0, 1.5, 0.0));
  RQ::IntervalVector3D box;
  EXPECT_EQ(vertex->Inquire_ExtentBox(box), Error::No_errors);
  // The box has to follow both moves. One left from creation would give 2.0 here, and one from the
  // assignment 0.5.
  EXPECT_EQ(box[1].Min(), 1.5);
}

TEST(CurvedVertex, PointReadsBack)
{
  varntest::ScratchFolder const folder("rq_curved_vertex");
  // 0.1 and 1/3 have no exact binary form, and 1e-9 and -2e6 are far apart in size, so a text
  // format that drops digits would show up.
  std::vector<Vector3D> const points = {Vector3D(0.1, -7.25, 1e-9), Vector3D(3.0, 1.0 / 3.0, -2e6)};
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    VertexScene scene;
    for (Vector3D const& p : points)
      scene.Vertex(p);
    CurvedModel* read = nullptr;
    RQTest::Write_AndReadBack(scene.model, folder.file(ascii ? "vertices.xml" : "vertices.bin"), ascii, &read);
    ASSERT_NE(read, nullptr);
    RQ::EntityList<RQ::Vertex> before, after;
    scene.model->Inquire_WireVertices(&before, nullptr);
    read->Inquire_WireVertices(&after, nullptr);
    // The loop indexes both lists with one counter, so equal sizes must hold first. It also
    // expects the vertices to come back in the order they were written.
    ASSERT_EQ(after.Size(), before.Size());
    for (int i = 0; i < after.Size(); i++)
    {
      ASSERT_NE(CurvedVertex::Downcast(after[i]), nullptr);
      ExpectPoint(after[i]->Inquire_Point(), before[i]->Inquire_Point());
      EXPECT_EQ(after[i]->Inquire_Model(), read);
      EXPECT_EQ(after[i]->Inquire_OwningTopologyDimension(), before[i]->Inquire_OwningTopologyDimension());
    }
    // The model read back is separate from the scene's own and has to be deleted here, once for
    // each format.
    EXPECT_EQ(read->Delete(), Error::No_errors);
  }
}

// The vertex the operator is called on survives and its argument is removed. The points differ by
// 1e-9 in z, so gluing does not ask for identical coordinates.
TEST(CurvedVertex, GlueKillsTheOtherIsolatedVertex)
{
  VertexScene scene;
  CurvedVertex* const kept = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
  CurvedVertex* const glued = scene.Vertex(Vector3D(0.0, 0.0, 1e-9));
  EXPECT_EQ(kept->Op_Glue(glued), Error::No_errors);
  RQ::EntityList<RQ::Vertex> wires;
  scene.model->Inquire_WireVertices(&wires, nullptr);
  EXPECT_EQ(wires.Size(), 1);
  EXPECT_EQ(wires[0], kept);
}

TEST(CurvedVertex, AveragedPointAndTheToleranceOfABareVertex)
{
  VertexScene scene;
  CurvedVertex* const vertex = scene.Vertex(Vector3D(1.0, 1.0, 1.0));
  // Starts away from the origin, so the check below shows that Compute_Point writes zeros even
  // when it fails. A vertex without edges gives it nothing to average.
  Vector3D p(9.0, 9.0, 9.0);
  EXPECT_EQ(vertex->Compute_Point(p), Error::Invalid_entity);
  ExpectPoint(p, Vector3D(0.0, 0.0, 0.0));
  // Nothing to cover: the smallest tolerance a vertex can have, within its range.
  double tolerance = -1.0;
  EXPECT_EQ(vertex->Inquire_Tolerance(&tolerance), Error::No_errors);
  EXPECT_EQ(tolerance, RQ::Tolerance::LargeSamePoint_);
  // Declared after the failing Compute_Point call, so only the integrity check can add messages to
  // it.
  RQTest::RecordingErrorHandler log;
  RQ::Array<RQ::EntityError> errors;
  // One blank entry is put in beforehand, so a size of 0 afterwards shows that the check empties
  // the list rather than just adding nothing.
  errors.Append(RQ::EntityError());
  EXPECT_EQ(vertex->Check_Integrity(0, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_TRUE(log.Messages().empty());
}
