// Tests of StringStatistics: a quadratic edge chain, an empty string and the reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/cmesh/CMeshElement.h"
#include "rq/topology/StringStatistics.h"
#include "rq/topology/TopologyStatisticsLevel.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/StatisticsTestServices.h"
#include "rq_lite/topology/TopologyTestScene.h"

namespace
{

using RQ::CMeshElement;
using RQ::StringStatistics;

// Ten mesh edges join eleven vertices in one open string. Because the chain's element type is
// Edge3, each element spans two mesh edges, so the record must show 10 / 2 = 5 edges while still
// counting all 11 vertices.
TEST(StringStatistics, QuadraticChainCountsOneElementPerTwoMeshEdges)
{
  // The statistics put their mesh queries to whichever instance is registered, so this object has
  // to exist before the record is computed and stay alive until the computation ends.
  RQTest::StatisticsTestServices services;
  RQTest::TestScene scene;
  RQTest::TestString* const string = scene.String();
  std::vector<RQTest::TestVertex*> vertices;
  // Indices 0, 2, 4, 6, 8 and 10 get kind 0 and the five odd ones get kind 1, which gives the 6
  // and 5 expected at the end.
  for (int i = 0; i <= 10; ++i)
  {
    vertices.push_back(scene.Vertex());
    // Every second vertex is the middle of an Edge3.
    vertices.back()->nonLinear = i % 2;
  }
  RQTest::TestEdge* first = nullptr;
  for (int i = 0; i < 10; ++i)
  {
    RQTest::TestEdge* const edge = scene.Edge(vertices[i], vertices[i + 1], string);
    // The element type is looked up by the first edge of the chain, so that edge has to be
    // remembered. Under another key the lookup would miss and the answer would be Edge2.
    first = first ? first : edge;
  }
  // The chain's ends are independent vertices, as an open string's are.
  vertices.front()->Test_AssignOwnerClass(RQ::Vertex::Static_ClassID());
  vertices.back()->Test_AssignOwnerClass(RQ::Vertex::Static_ClassID());
  services.edgeTypes[first] = CMeshElement::Edge3;
  // The degree is a separate answer from the element type. Without this entry the services would
  // report degree 1 for a chain of quadratic elements.
  services.degrees[string] = 2;

  RQTest::RecordingErrorHandler log;
  StringStatistics record(string);
  EXPECT_EQ(record.Compute_TopologyStatistics(RQ::TopologyStatistics_OwningTopology |
                                              RQ::TopologyStatistics_TopologicalTypes),
            RQ::Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());
  EXPECT_EQ(record.degree_, 2);
  EXPECT_EQ(record.num_edges_, 5);
  EXPECT_EQ(record.num_elements_[CMeshElement::Edge3], 5);
  // The AnyEdge slot carries the same five elements that are counted under Edge3.
  EXPECT_EQ(record.num_elements_[CMeshElement::AnyEdge], 5);
  EXPECT_EQ(record.num_general_edges_, 0);
  EXPECT_EQ(record.num_edges_by_topol_type_[RQ::Edge::TopolType_Wire], 5);
  EXPECT_EQ(record.num_vertices_, 11);
  EXPECT_EQ(record.num_indep_vertices_, 2);
  // Eleven vertices less the two ends that were given the Vertex owner class.
  EXPECT_EQ(record.num_vertices_in_string_, 9);
  EXPECT_EQ(record.num_vertices_by_non_linear_type_[0], 6);
  EXPECT_EQ(record.num_vertices_by_non_linear_type_[1], 5);
}

// With no element type for the chain, each of the two mesh edges is counted as a general edge. The
// vertex of kind 2 is refused, yet the computation goes on to the integrity check, so two errors
// are logged.
TEST(StringStatistics, ChainWithoutElementCountsGeneralEdgesAndAMidFaceVertexIsRefused)
{
  // The base constructor registers this object, and the virtual call then reaches the override
  // below. The other queries keep the base answers.
  struct NoChain : RQTest::StatisticsTestServices
  {
    bool Edge_Inquire_ElementType(RQ::Edge const*, int*) const override { return false; }
  } services;
  RQTest::TestScene scene;
  RQTest::TestString* const string = scene.String();
  RQTest::TestVertex* const a = scene.Vertex();
  RQTest::TestVertex* const b = scene.Vertex();
  RQTest::TestVertex* const c = scene.Vertex();
  scene.Edge(a, b, string);
  scene.Edge(b, c, string);
  // Kinds 0 and 1 are counted for a string and 2 is not, so only two of the three vertices end up
  // in a non-linear count.
  b->nonLinear = 2;

  RQTest::RecordingErrorHandler log;
  StringStatistics record(string);
  // The full computation reports Invalid_specification, not the Invalid_entity that the gathering
  // step returns when it is called directly.
  EXPECT_EQ(record.Compute_TopologyStatistics(RQ::TopologyStatistics_OwningTopology), RQ::Error::Invalid_specification);
  EXPECT_EQ(record.num_general_edges_, 2);
  // The degree stays 0 here although the services would answer 1 for this string.
  EXPECT_EQ(record.degree_, 0);
  // The refused vertex is in no non-linear count, which then falls one short.
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{
              "INTERNAL ERROR:  StringStatistics::Append_StringStatistics:  Unknown non-linear type (2)!\n",
              "INTERNAL ERROR:  StringStatistics::Check_Integrity:  Vertex non-linear types do not sum properly!\n"}));
  // The gathering step alone answers 2088.
  StringStatistics step(string);
  // Calling the step directly bypasses Compute_TopologyStatistics, which takes the level as its
  // argument, so the flags are set by hand.
  step.flags_ = RQ::TopologyStatistics_OwningTopology;
  EXPECT_EQ(step.Append_StringStatistics(), RQ::Error::Invalid_entity);
}

// The scene gives this string no edges; its numbers come from the compressed form, one Edge3 with
// three vertices. One of the two listed boundary vertices is owned by the string instead of being
// independent and must be refused.
TEST(StringStatistics, CompressedStringBoundaryVerticesMustBeIndependent)
{
  RQTest::StatisticsTestServices services;
  RQTest::TestScene scene;
  RQTest::TestString* const string = scene.String();
  RQTest::TestVertex* const end = scene.Vertex();
  RQTest::TestVertex* const inner = scene.Vertex();
  RQTest::TestVertex* const middle = scene.Vertex();
  // The owner class decides the outcome: end counts as independent, middle as in the string, and
  // inner, listed as boundary but owned by a String, in neither. That makes 1 + 1 = 2 owners for 3
  // vertices.
  end->Test_AssignOwnerClass(RQ::Vertex::Static_ClassID());
  inner->Test_AssignOwnerClass(RQ::String::Static_ClassID());
  middle->Test_AssignOwnerClass(RQ::String::Static_ClassID());
  middle->nonLinear = 1;
  RQ::MeshStatisticsServices::CompressedForm form;
  form.element_types = {CMeshElement::Edge3};
  form.owned_vertices.Append(middle);
  form.boundary_vertices.Append(end);
  form.boundary_vertices.Append(inner);
  services.forms[string] = form;
  // The set and the map are independent of each other: this entry makes the services call the
  // string compressed, while the entry in forms supplies its content.
  services.compressed.insert(string);
  services.degrees[string] = 2;

  int const level = RQ::TopologyStatistics_OwningTopology | RQ::TopologyStatistics_TopologicalTypes;
  RQTest::RecordingErrorHandler log;
  StringStatistics record(string);
  // The refused boundary vertex leaves the owner counts one short.
  EXPECT_EQ(record.Compute_TopologyStatistics(level), RQ::Error::Invalid_specification);
  EXPECT_TRUE(record.compressed_);
  EXPECT_EQ(record.degree_, 2);
  EXPECT_EQ(record.num_edges_, 1);
  EXPECT_EQ(record.num_elements_[CMeshElement::Edge3], 1);
  // In this record the one edge and all three vertices are counted in slot 4 of their
  // topological-type tables.
  EXPECT_EQ(record.num_edges_by_topol_type_[4], 1);
  EXPECT_EQ(record.num_vertices_, 3);
  EXPECT_EQ(record.num_indep_vertices_, 1);
  EXPECT_EQ(record.num_vertices_in_string_, 1);
  EXPECT_EQ(record.num_vertices_by_topol_type_[4], 3);
  std::vector<std::string> const errors = log.Texts("error");
  // An assertion, because the lines below index both messages.
  ASSERT_EQ(errors.size(), 2u);
  // The message names the vertex by description and address; the address is not compared.
  std::string const head = "INTERNAL ERROR:  StringStatistics::Append_CompressedIndepBoundaryVertexStatistics:  "
                           "Expected Test Vertex ";
  std::string const tail = " to be global boundary!\n";
  EXPECT_EQ(errors[0].substr(0, head.size()), head);
  EXPECT_EQ(errors[0].substr(errors[0].size() - tail.size()), tail);
  EXPECT_EQ(errors[1], "INTERNAL ERROR:  StringStatistics::Check_Integrity:  Vertex owning Topologies do not sum properly!\n");

  StringStatistics step(string);
  step.flags_ = level;
  EXPECT_EQ(step.Append_CompressedIndepBoundaryVertexStatistics(), RQ::Error::Invalid_entity);
}

// A string without edges must compute without error at each tried level and equal a record that
// was never computed and only had its flags set.
TEST(StringStatistics, EmptyStringGivesAZeroRecordThatPasses)
{
  RQTest::StatisticsTestServices services;
  RQTest::TestScene scene;
  RQTest::TestString* const string = scene.String();
  for (int level : {0, 2, 4, 6})
  {
    SCOPED_TRACE(level);
    RQTest::RecordingErrorHandler log;
    StringStatistics record(string);
    EXPECT_EQ(record.Compute_TopologyStatistics(level), RQ::Error::No_errors);
    StringStatistics zero(string);
    zero.flags_ = level;
    EXPECT_TRUE(record == zero);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

// A string record of 7 edges and 8 vertices, 3 of them independent.
StringStatistics SevenEdges(bool curved)
{
  // The reports are tested on figures set by hand, so neither a scene nor mesh services are
  // needed. The vertex numbers agree with each other: 3 independent + 5 in the string = 8.
  StringStatistics record;
  record.flags_ = RQ::TopologyStatistics_OwningTopology;
  record.curved_ = curved;
  // The curved record has degree 0, and its brief report prints no degree or mesh support line.
  record.degree_ = curved ? 0 : 1;
  record.num_edges_ = 7;
  record.num_vertices_ = 8;
  record.num_indep_vertices_ = 3;
  record.num_vertices_in_string_ = 5;
  return record;
}

TEST(StringStatistics, BriefReportSplitsTheVerticesIntoBoundaryAndInterior)
{
  // In the vertex row, 8/3/5 are the total, the independent vertices and those in the string; the
  // edge row has a total only. Building a std::string copies the characters while the temporary
  // report still lives and makes the comparison one of text, not of pointers.
  EXPECT_EQ(std::string(SevenEdges(false).ToBriefCharString().ConstData()),
            "====> Mesh String brief topology statistics <====\n"
            "  Degree\t- 1\n"
            "  Mesh Support\t- none\n"
            "\n"
            "  Quantities\t- Total/Boundary/Interior\n"
            "  -----------------------------------------\n"
            "  Num E\t\t- 7\n"
            "  Num V\t\t- 8/3/5\n"
            "========================================\n");
}

TEST(StringStatistics, CurvedFullReportHasNoMeshLines)
{
  // The section by owning topology appears in the full report, while the brief one folds the same
  // 5 and 3 into its vertex row.
  EXPECT_EQ(std::string(SevenEdges(true).ToCharString().ConstData()),
            "====> Curved-surface String topology statistics <====\n"
            "Number of edges\t\t:           7\n"
            "Number of vertices\t:           8\n"
            "  By owning Topology\t:\n"
            "    In String\t\t:           5\n"
            "    Indep Vertex\t:           3\n"
            "========================================\n");
  EXPECT_EQ(std::string(SevenEdges(true).ToBriefCharString().ConstData()),
            "====> Curved-surface String brief topology statistics <====\n"
            "\n"
            "  Quantities\t- Total/Boundary/Interior\n"
            "  -----------------------------------------\n"
            "  Num E\t\t- 7\n"
            "  Num V\t\t- 8/3/5\n"
            "========================================\n");
}

} // namespace
