// Tests of SheetStatistics: the non-linear vertex relations (mid-face vertices per element
// type), a corrupt element type, a quadratic sheet and an empty sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/cmesh/CMeshElement.h"
#include "rq/topology/SheetStatistics.h"
#include "rq/topology/TopologyStatisticsLevel.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/CubeTestModel.h"
#include "rq_lite/topology/StatisticsTestServices.h"

namespace
{

using RQ::CMeshElement;
using RQ::SheetStatistics;

// A degree-2 sheet record of four faces of the type (Tri6 unless given) and 12 edges, with
// 6 corner vertices and the given mid-edge and mid-face vertices, whose other counts all
// agree.
SheetStatistics QuadraticSheet(int midEdge, int midFace, CMeshElement::Type type = CMeshElement::Tri6)
{
  SheetStatistics record;
  // The owning-topology bit has to be set because the record carries in-sheet counts. Without it
  // the check reports those counts as not expected.
  record.flags_ = RQ::TopologyStatistics_OwningTopology;
  record.degree_ = 2;
  record.num_faces_ = 4;
  record.num_loops_ = 4;
  // The number of elements equals the number of faces, so the sum over the element types agrees. A
  // test that changes one of them has to keep the sum or expect the message.
  record.num_elements_[type] = 4;
  record.num_edges_ = 12;
  record.num_general_edges_ = 12;
  record.num_edges_in_sheet_ = 12;
  // The index is the non-linear type of the vertex: 0 for corners, 1 for mid-edge and 2 for
  // mid-face vertices.
  record.num_vertices_by_non_linear_type_[0] = 6;
  record.num_vertices_by_non_linear_type_[1] = midEdge;
  record.num_vertices_by_non_linear_type_[2] = midFace;
  // The total follows the arguments, so a wrong mid-edge or mid-face number breaks its own
  // relation and not the vertex sum as well. With 12 and 4 the total is 22.
  record.num_vertices_ = 6 + midEdge + midFace;
  record.num_vertices_in_sheet_ = record.num_vertices_;
  return record;
}

// With degree 2 each of the 12 edges needs a mid-edge vertex and each of the 4 Tri7 faces a
// mid-face vertex. The two relations are checked separately, so one failure does not hide the
// other.
TEST(SheetStatistics, NonLinearVertexCountsMustFitTheDegree)
{
  std::string const edgeText =
    "INTERNAL ERROR:  SheetStatistics::Check_Integrity:  Unexpected number of non-linear Edge Vertices!\n";
  std::string const faceText =
    "INTERNAL ERROR:  SheetStatistics::Check_Integrity:  Unexpected number of non-linear Face Vertices!\n";
  struct Case
  {
    int midEdge;
    int midFace;
    std::vector<std::string> messages;
  };
  // The row with 9 and 8 breaks both relations and expects both messages, edges first. In the last
  // row the record has corner vertices only, which is accepted in spite of degree 2.
  std::vector<Case> const cases = {
    {12, 4, {}},
    {9, 4, {edgeText}},
    {12, 8, {faceText}},
    {9, 8, {edgeText, faceText}},
    // No non-linear vertices at all pass.
    {0, 0, {}},
  };
  for (Case const& c : cases)
  {
    // The trace packs both numbers into one: 12 and 4 show as 1204, 9 and 8 as 908.
    SCOPED_TRACE(c.midEdge * 100 + c.midFace);
    RQTest::RecordingErrorHandler log;
    // Tri7 faces: a centre node each.
    EXPECT_EQ(QuadraticSheet(c.midEdge, c.midFace, CMeshElement::Tri7).Check_Integrity(),
              c.messages.empty() ? RQ::Error::No_errors : RQ::Error::Invalid_specification);
    EXPECT_EQ(log.Texts("error"), c.messages);
  }
}

// Faces with and without centre nodes in one sheet (three Tri6 and one Quad9): the mid-face
// vertices are counted per element type, one for the Quad9. Without element tables (no mesh
// services) every face counts as the complete type of its degree.
TEST(SheetStatistics, MidFaceVerticesAreCountedPerElementType)
{
  std::string const faceText =
    "INTERNAL ERROR:  SheetStatistics::Check_Integrity:  Unexpected number of non-linear Face Vertices!\n";
  struct Case
  {
    bool services;
    int midFace;
    bool passes;
  };
  // With tables only the Quad9 has a centre node, so 1 passes while 2 and 4 fail, and 0 passes as
  // a sheet without mid-face vertices. Without tables the four faces need 4, so the same 1 fails.
  std::vector<Case> const cases = {
    {true, 1, true}, {true, 4, false}, {true, 2, false}, {true, 0, true}, {false, 4, true}, {false, 1, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::string(c.services ? "element tables, " : "no element tables, ") + std::to_string(c.midFace));
    // The services registered before (the program's own, or none) come back afterwards.
    RQ::MeshStatisticsServices const* const registered = &RQ::MeshStatisticsServices::Inquire();
    {
      RQTest::StatisticsTestServices tables;
      // An empty set of services stands for a program without a mesh part. It must outlive the
      // check, so it is declared beside the record and not inside the condition.
      RQ::MeshStatisticsServices const none;
      if (!c.services)
        RQ::MeshStatisticsServices::Assign(&none);
      SheetStatistics record = QuadraticSheet(12, c.midFace);
      // Three and one still add up to the four faces, so the element sum holds and the mid-face
      // relation is the only one under test.
      record.num_elements_[CMeshElement::Tri6] = 3;
      record.num_elements_[CMeshElement::Quad9] = 1;
      RQTest::RecordingErrorHandler log;
      EXPECT_EQ(record.Check_Integrity(), c.passes ? RQ::Error::No_errors : RQ::Error::Invalid_specification);
      EXPECT_EQ(log.Texts("error"), c.passes ? std::vector<std::string>{} : std::vector<std::string>{faceText});
    }
    // This comes after the inner block, when both local service objects have ended, so that the
    // registration does not stay on one of them for the tests that follow.
    RQ::MeshStatisticsServices::Assign(registered);
  }
}

TEST(SheetStatistics, BrokenRelationsAreEachReportedInOrder)
{
  // Owning-topology counts without their level bit, and the face elements short by one.
  SheetStatistics record = QuadraticSheet(12, 4, CMeshElement::Tri7);
  record.flags_ = 0;
  // The sheet has 4 faces but now only 3 elements, which gives the first message. The other three
  // come from counts that are filled in although the cleared flags do not announce them.
  record.num_elements_[CMeshElement::Tri7] = 3;
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(record.Check_Integrity(), RQ::Error::Invalid_specification);
  std::string const prefix = "INTERNAL ERROR:  SheetStatistics::Check_Integrity:  ";
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{
                                  prefix + "Face element types do not sum properly!\n",
                                  prefix + "Edge owning Topologies not expected!\n",
                                  prefix + "Vertex owning Topologies not expected!\n",
                                  prefix + "Vertex non-linear types not expected!\n",
                                }));
}

TEST(SheetStatistics, ElementTypeOutsideTheCountsIsNotCounted)
{
  // The counts have the indices 0 to 127. The codes are the first one past the end, a larger one
  // that still fits in a byte, a negative one and one far outside.
  for (int code : {128, 255, -1, 1000})
  {
    SCOPED_TRACE(code);
    RQTest::StatisticsTestServices services;
    RQTest::CubeTestModel cube;
    // Only one of the six faces gets the bad code, so the test can see that the others are still
    // counted.
    services.faceTypes[cube.cube.faces[2]] = code;
    SheetStatistics record(cube.sheet);
    RQTest::RecordingErrorHandler log;
    // The counting step is called directly, and its failure is reported through the status while
    // the record keeps what was counted.
    EXPECT_EQ(record.Append_SheetStatistics(), RQ::Error::Invalid_topology);
    EXPECT_EQ(log.Texts("error"),
              (std::vector<std::string>{"INTERNAL ERROR:  SheetStatistics::Append_SheetStatistics:  Invalid element type (" +
                                        std::to_string(code) + ")!\n"}));
    // The other five faces count; nothing else was written to.
    EXPECT_EQ(record.num_faces_, 6);
    EXPECT_EQ(record.num_elements_[CMeshElement::Quad4], 5);
    EXPECT_EQ(record.num_elements_[CMeshElement::AnyQuad], 5);
    int others = 0;
    for (int i = 0; i < 128; ++i)
      others += record.num_elements_[i];
    // Each of the five good faces counts twice, once as Quad4 and once under the super-type
    // AnyQuad. A sum of 10 over the whole table therefore leaves no room for a stray count.
    EXPECT_EQ(others, 10);
    EXPECT_EQ(record.num_general_faces_, 0);
    // The vertices are complete, so the bad face did not end the counting early.
    EXPECT_EQ(record.num_vertices_, 8);
  }
}

TEST(SheetStatistics, QuadraticFacesHalveTheSheetEdges)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  for (RQTest::TestFace* face : cube.cube.faces)
    services.faceTypes[face] = CMeshElement::Quad8;
  // The degree comes from the services and not from the element types, so it has to be set along
  // with them.
  services.degrees[cube.sheet] = 2;
  SheetStatistics record(cube.sheet);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(record.Compute_TopologyStatistics(RQ::TopologyStatistics_OwningTopology |
                                              RQ::TopologyStatistics_TopologicalTypes),
            RQ::Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());
  EXPECT_EQ(record.degree_, 2);
  EXPECT_EQ(record.non_linear_type_, RQ::MeshStatisticsServices::NonLinear_MidEdge);
  EXPECT_EQ(record.num_elements_[CMeshElement::Quad8], 6);
  // The cube model has 12 edges. In a degree 2 sheet two of them count as one, which gives 6, and
  // the counts by owner and by type are halved in the same way.
  EXPECT_EQ(record.num_edges_, 6);
  EXPECT_EQ(record.num_edges_in_sheet_, 6);
  EXPECT_EQ(record.num_general_edges_, 6);
  EXPECT_EQ(record.num_edges_by_topol_type_[RQ::Edge::TopolType_Manifold], 6);
  // Vertices are not halved: the 8 corners of the cube remain.
  EXPECT_EQ(record.num_vertices_in_sheet_, 8);

  // The owner reporting another degree breaks the first relation.
  services.degrees[cube.sheet] = 1;
  // The record keeps the degree 2 it was computed with, while the check asks the services again
  // and now gets 1.
  EXPECT_EQ(record.Check_Integrity(), RQ::Error::Invalid_specification);
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{"INTERNAL ERROR:  SheetStatistics::Check_Integrity:  Incorrectly computed degree!\n"}));
}

TEST(SheetStatistics, CompressedSheetCountsItsCompressedFacesEdgesAndVertices)
{
  RQTest::StatisticsTestServices services;
  RQTest::TestScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet();
  std::vector<RQTest::TestVertex*> vertices = {scene.Vertex(), scene.Vertex(), scene.Vertex()};
  // The three vertices cover the types a sheet can have: a corner, one in an edge and one in a
  // face.
  vertices[1]->nonLinear = 1;
  vertices[2]->nonLinear = 2;
  // The form is the smallest one that satisfies the relations: one edge goes with the one mid-edge
  // vertex, and one Tri7 with the one mid-face vertex. The scene itself has no faces or edges for
  // the sheet.
  RQ::MeshStatisticsServices::CompressedForm form;
  form.element_types = {CMeshElement::Tri7};
  form.num_owned_edges = 1;
  for (RQTest::TestVertex* vertex : vertices)
    form.owned_vertices.Append(vertex);
  services.forms[sheet] = form;
  // Storing a form is not enough, as the services keep the compressed sheets in a set of their
  // own.
  services.compressed.insert(sheet);
  services.degrees[sheet] = 2;

  int const level = RQ::TopologyStatistics_OwningTopology | RQ::TopologyStatistics_TopologicalTypes |
                    RQ::TopologyStatistics_Child;
  RQTest::RecordingErrorHandler log;
  SheetStatistics record(sheet);
  EXPECT_EQ(record.Compute_TopologyStatistics(level), RQ::Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());
  EXPECT_TRUE(record.compressed_);
  EXPECT_EQ(record.degree_, 2);
  // Mid-edge and mid-face vertices are both present, and the sheet is named after the higher type.
  EXPECT_EQ(record.non_linear_type_, RQ::MeshStatisticsServices::NonLinear_MidFace);
  EXPECT_EQ(record.num_faces_, 1);
  // A compressed form lists no loops, so the one loop follows from the one face.
  EXPECT_EQ(record.num_loops_, 1);
  EXPECT_EQ(record.num_elements_[CMeshElement::AnyTri], 1);
  EXPECT_EQ(record.num_edges_, 1);
  EXPECT_EQ(record.num_edges_in_sheet_, 1);
  EXPECT_EQ(record.num_general_edges_, 1);
  EXPECT_EQ(record.num_edges_by_topol_type_[RQ::Edge::TopolType_Manifold], 1);
  EXPECT_EQ(record.num_vertices_in_sheet_, 3);
  EXPECT_EQ(std::vector<int>(record.num_vertices_by_non_linear_type_, record.num_vertices_by_non_linear_type_ + 3),
            (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(record.num_vertices_by_topol_type_[RQ::Vertex::TopolType_Manifold], 3);

  // A mid-cell vertex has no place in a sheet.
  vertices[0]->nonLinear = 3;
  SheetStatistics step(sheet);
  // The step is called on its own, so the flags that the full computation would have set are set
  // by hand.
  step.flags_ = level;
  EXPECT_EQ(step.Append_CompressedSheetStatistics(), RQ::Error::Invalid_entity);
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{
              "INTERNAL ERROR:  SheetStatistics::Append_CompressedSheetStatistics:  Unknown non-linear type (3)!\n"}));
  // A compressed record prints no loop count.
  EXPECT_EQ(std::string(record.ToCharString().ConstData()).find("Number of loops"), std::string::npos);
}

TEST(SheetStatistics, EmptySheetGivesAZeroRecordThatPasses)
{
  RQTest::StatisticsTestServices services;
  RQTest::TestScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet();
  // The levels run through the combinations of two flag bits, none, either and both. An empty
  // sheet must give zeros for all of them.
  for (int level : {0, 2, 4, 6})
  {
    SCOPED_TRACE(level);
    RQTest::RecordingErrorHandler log;
    SheetStatistics record(sheet);
    EXPECT_EQ(record.Compute_TopologyStatistics(level), RQ::Error::No_errors);
    SheetStatistics zero(sheet);
    // The computation leaves its level in the record, so the blank record needs the same flags for
    // the two to be equal.
    zero.flags_ = level;
    EXPECT_TRUE(record == zero);
    EXPECT_EQ(record.num_faces_ + record.num_loops_ + record.num_edges_ + record.num_vertices_, 0);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

// A sheet without faces can still have a mesh parent. The computation takes it from the services,
// and both reports print it by its description.
TEST(SheetStatistics, ReportOfAnEmptySheetWithAMeshParent)
{
  RQTest::StatisticsTestServices services;
  RQTest::TestScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet();
  RQTest::TestSheet* const parent = scene.Sheet();
  services.parents[sheet] = parent;
  SheetStatistics record(sheet);
  ASSERT_EQ(record.Compute_TopologyStatistics(RQ::TopologyStatistics_OwningTopology), RQ::Error::No_errors);
  EXPECT_EQ(record.mesh_support_p_, parent);
  // No face, edge or vertex block under a zero count.
  EXPECT_EQ(std::string(record.ToCharString().ConstData()),
            "====> Mesh Sheet topology statistics <====\n"
            "Degree\t\t\t:           0\n"
            "  Mesh Support\t\t:  Test Sheet\n"
            "Number of faces\t\t:           0\n"
            "Number of loops\t\t:           0\n"
            "Number of edges\t\t:           0\n"
            "Number of vertices\t:           0\n"
            "========================================\n");
  // The brief report drops the face line when there are no faces, but keeps the edge and vertex
  // lines with zeros.
  EXPECT_EQ(std::string(record.ToBriefCharString().ConstData()),
            "====> Mesh Sheet brief topology statistics <====\n"
            "  Degree\t- 0\n"
            "  Mesh Support\t- Test Sheet\n"
            "\n"
            "  Quantities\t- Total/Boundary/Interior\n"
            "  -----------------------------------------\n"
            "  Num E\t\t- 0/0/0\n"
            "  Num V\t\t- 0/0/0\n"
            "========================================\n");
}

// The record is filled by hand and never computed or checked, so it can hold a count that no real
// sheet would give. The report must still print it.
TEST(SheetStatistics, ReportOfAQuadraticSheetNamesUnknownElementCodes)
{
  RQTest::StatisticsTestServices services;
  SheetStatistics record = QuadraticSheet(12, 4);
  record.non_linear_type_ = RQ::MeshStatisticsServices::NonLinear_MidEdge;
  // The super-type count is kept apart from the Tri6 count and is not derived from it when
  // printing. Left at 0, it would be missing from both reports.
  record.num_elements_[CMeshElement::AnyTri] = 4;
  // A corrupt count under a code without element.
  record.num_elements_[5] = 1;
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(std::string(record.ToCharString().ConstData()),
            "====> Mesh Sheet topology statistics <====\n"
            "Degree\t\t\t:           2\n"
            "  Non-linear type\t:    Mid-Edge\n"
            "  Mesh Support\t\t:        none\n"
            "Number of faces\t\t:           4\n"
            "  By element type\t:\n"
            "    Tri6\t\t:           4\n"
            "  By element super-type\t:\n"
            "    Tri \t\t:           4\n"
            "Number of loops\t\t:           4\n"
            "Number of edges\t\t:          12\n"
            "  By owning Topology\t:\n"
            "    In Sheet\t\t:          12\n"
            "  By element type\t:\n"
            "    UnknownCMeshElementType\t\t:           1\n"
            "    General\t\t:          12\n"
            "  By element super-type\t:\n"
            "    General\t\t:          12\n"
            "Number of vertices\t:          22\n"
            "  By owning Topology\t:\n"
            "    In Sheet\t\t:          22\n"
            "  By non-linear type\t:\n"
            "    In Face\t\t:           4\n"
            "    In Edge\t\t:          12\n"
            "    At Vertex\t\t:           6\n"
            "========================================\n");
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{"CMeshElement::Type_Inquire_Description:  Unknown element type 5\n"}));
  // The boundary number is the total less the part in the sheet: 12 - 12 = 0 for the edges and 22
  // - 22 = 0 for the vertices. The unknown code does not appear, as only the super-type of the
  // faces is listed.
  EXPECT_EQ(std::string(record.ToBriefCharString().ConstData()),
            "====> Mesh Sheet brief topology statistics <====\n"
            "  Degree\t- 2\n"
            "  Non-linear\t- Mid-Edge\n"
            "  Mesh Support\t- none\n"
            "\n"
            "  Quantities\t- Total/Boundary/Interior\n"
            "  -----------------------------------------\n"
            "  Num F\t\t- 4\n"
            "    Num Tri \t- 4\n"
            "  Num E\t\t- 12/0/12\n"
            "  Num V\t\t- 22/0/22\n"
            "========================================\n");
}

} // namespace
