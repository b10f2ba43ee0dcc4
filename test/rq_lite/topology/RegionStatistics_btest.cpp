// Tests of RegionStatistics: a region on its own and inside its model, shell signs, a
// compressed region's own counts and the mid-edge relation that only compressed regions
// test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/cmesh/CMeshElement.h"
#include "rq/topology/ModelStatistics.h"
#include "rq/topology/RegionStatistics.h"
#include "rq/topology/TopologyStatisticsLevel.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/CubeTestModel.h"
#include "rq_lite/topology/StatisticsTestServices.h"

namespace
{

using RQ::CMeshElement;
using RQ::RegionStatistics;

// Asks for the counts by owner, such as faces in a sheet or in a region. The tests combine it with
// further level bits.
int const owners = RQ::TopologyStatistics_OwningTopology;

TEST(RegionStatistics, OnItsOwnARegionCountsItsSheetsAndInsideItsModelOnlyItsShells)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  RQTest::RecordingErrorHandler log;

  // The region is bounded by one cube, so a full count gives one shell, one sheet, 6 faces, 12
  // edges and 8 vertices. The faces all lie in the sheet, hence 6 for that owner too.
  RegionStatistics alone(cube.scene.region);
  EXPECT_EQ(alone.Compute_TopologyStatistics(owners), RQ::Error::No_errors);
  EXPECT_FALSE(alone.infinite_);
  EXPECT_EQ(alone.num_shells_, 1);
  EXPECT_EQ(alone.num_shells_by_sign_[RQ::Shell::SIGN_POSITIVE], 1);
  EXPECT_EQ(alone.num_sheets_, 1);
  EXPECT_EQ(alone.num_faces_, 6);
  EXPECT_EQ(alone.num_faces_in_sheet_, 6);
  EXPECT_EQ(alone.num_edges_, 12);
  EXPECT_EQ(alone.num_vertices_, 8);

  // With the child bit the region leaves out its sheets and what they hold. A sheet can bound a
  // region on either side, so adding up the regions of a model would otherwise count it twice.
  RegionStatistics child(cube.scene.region);
  EXPECT_EQ(child.Compute_TopologyStatistics(owners | RQ::TopologyStatistics_Child), RQ::Error::No_errors);
  // The expected record is filled in by hand: the level, one shell, one positive sign. Everything
  // else stays at its starting value, so the comparison also shows that no sheet, face, edge or
  // vertex was counted.
  RegionStatistics shellsOnly(cube.scene.region);
  shellsOnly.flags_ = owners | RQ::TopologyStatistics_Child;
  shellsOnly.num_shells_ = 1;
  shellsOnly.num_shells_by_sign_[RQ::Shell::SIGN_POSITIVE] = 1;
  EXPECT_TRUE(child == shellsOnly);
  EXPECT_TRUE(log.Texts("error").empty());
}

TEST(RegionStatistics, ShellWhoseSignWasNeverComputedCountsAsUnknown)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  // The new shell gets no sign, unlike the one bounded by the cube. The sign counts must still add
  // up to the two shells, one positive and one unknown.
  cube.scene.Shell(cube.scene.region);
  RegionStatistics record(cube.scene.region);
  record.Compute_TopologyStatistics(0);
  EXPECT_EQ(record.num_shells_, 2);
  EXPECT_EQ(std::vector<int>(record.num_shells_by_sign_, record.num_shells_by_sign_ + 4),
            (std::vector<int>{1, 1, 0, 0}));
}

TEST(RegionStatistics, ShellSignOutsideTheFourIsRefused)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  // The value 7 lies beyond the four sign counters and must not be used as an index into them.
  cube.scene.inside->Test_AssignSign(static_cast<RQ::Shell::Sign>(7));
  RQTest::RecordingErrorHandler log;
  RegionStatistics record(cube.scene.region);
  // The shell is in no sign count, so the shells then do not sum either.
  EXPECT_EQ(record.Compute_TopologyStatistics(0), RQ::Error::Invalid_specification);
  // The order of the texts matters: the sign is refused during counting, and the integrity check
  // at the end then finds one shell against a sign total of zero.
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{
              "INTERNAL ERROR:  RegionStatistics::Compute_TopologyStatistics:  Unknown Shell sign!\n",
              "INTERNAL ERROR:  RegionStatistics::Check_Integrity:  Shells do not sum properly!\n"}));
  // The valid sign is put back before the scene is torn down at the end of the scope.
  cube.scene.inside->Test_AssignSign(RQ::Shell::SIGN_POSITIVE);
}

TEST(RegionStatistics, CompressedRegionCountsItsCellsAndInteriorEntities)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  RQ::Region const* const region = cube.scene.region;
  // The mesh answers are supplied by the services object, keyed by region: that it is compressed,
  // its degree, and the form with its cells and interior entities.
  services.compressed.insert(region);
  services.degrees[region] = 2;
  RQ::MeshStatisticsServices::CompressedForm form;
  form.element_types = {CMeshElement::Tet10, CMeshElement::Tet10, CMeshElement::Tet10};
  form.num_owned_faces = 4;
  form.num_owned_edges = 5;
  services.forms[region] = form;

  // The child bit keeps the sheets of the cube out, so the record shows what the compressed form
  // alone gives: 4 faces, and not 4 + 6 = 10.
  int const level = owners | RQ::TopologyStatistics_TopologicalTypes | RQ::TopologyStatistics_Child;
  RQTest::RecordingErrorHandler log;
  RegionStatistics record(region);
  EXPECT_EQ(record.Compute_TopologyStatistics(level), RQ::Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());
  EXPECT_TRUE(record.compressed_);
  EXPECT_EQ(record.degree_, 2);
  EXPECT_EQ(record.non_linear_type_, RQ::MeshStatisticsServices::NonLinear_MidEdge);
  EXPECT_EQ(record.num_cells_, 3);
  // The three Tet10 cells are also summed under their super-type, so this count must equal the
  // number of cells.
  EXPECT_EQ(record.num_elements_[CMeshElement::AnyTet], 3);
  EXPECT_EQ(record.num_faces_, 4);
  EXPECT_EQ(record.num_faces_in_region_, 4);
  EXPECT_EQ(record.num_general_faces_, 4);
  EXPECT_EQ(record.num_edges_, 5);
  EXPECT_EQ(record.num_edges_in_region_, 5);
  // Edges in the interior of the region are classed as non-manifold, so all 5 land in this one
  // slot.
  EXPECT_EQ(record.num_edges_by_topol_type_[RQ::Edge::TopolType_NonManifold], 5);
  EXPECT_EQ(record.num_general_edges_, 5);

  // Without bit 4 no interior count by owner, but the interior edges stay general edges.
  RegionStatistics plain(region);
  EXPECT_EQ(plain.Compute_TopologyStatistics(RQ::TopologyStatistics_Child), RQ::Error::No_errors);
  // Counts are not negative, so a sum of zero means that each of the three is zero.
  EXPECT_EQ(plain.num_faces_in_region_ + plain.num_edges_in_region_ + plain.num_vertices_in_region_, 0);
  EXPECT_EQ(plain.num_general_edges_, 5);
  EXPECT_EQ(plain.num_edges_by_topol_type_[RQ::Edge::TopolType_NonManifold], 0);

  // Mid-edge vertices that do not fit the edges break the relation only when compressed.
  std::string const text =
    "INTERNAL ERROR:  RegionStatistics::Check_Integrity:  Unexpected number of non-linear Edge Vertices!\n";
  for (bool compressed : {true, false})
  {
    SCOPED_TRACE(compressed);
    // Starts from a record that passed and adds 3 vertices to the total and to the breakdowns by
    // owner, non-linear type and topological type alike. Those sums therefore still agree, and
    // what remains to fail is the relation between 3 mid-edge vertices and 5 edges.
    RegionStatistics broken = record;
    broken.compressed_ = compressed;
    broken.num_vertices_ = 3;
    broken.num_vertices_in_region_ = 3;
    broken.num_vertices_by_non_linear_type_[1] = 3;
    broken.num_vertices_by_topol_type_[4] = 3;
    RQTest::RecordingErrorHandler checked;
    // The same numbers pass once the compressed mark is off, which pins the relation to that mark.
    EXPECT_EQ(broken.Check_Integrity(), compressed ? RQ::Error::Invalid_specification : RQ::Error::No_errors);
    EXPECT_EQ(checked.Texts("error"), compressed ? std::vector<std::string>{text} : std::vector<std::string>{});
  }
}

TEST(RegionStatistics, CompressedOnlyThroughItsSheetsCountsNothingOfItsOwn)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  // The region is marked compressed but no form is registered for it, so it has no cells or
  // interior entities to offer.
  services.compressed.insert(cube.scene.region);
  RegionStatistics record(cube.scene.region);
  // Calls the step for compressed regions directly instead of the full computation, so the faces
  // of the cube cannot enter the counts.
  EXPECT_EQ(record.Append_CompressedRegionStatistics(), RQ::Error::No_errors);
  EXPECT_EQ(record.num_cells_ + record.num_faces_ + record.num_edges_ + record.num_vertices_, 0);
}

TEST(RegionStatistics, EmptyRegionGivesAZeroRecordThatPasses)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  // A second region of the scene, without shells; the cube belongs to the other one.
  RQTest::TestRegion* const region = cube.scene.Region();
  // The levels are no bits, each of two bits alone, and both together (2 | 4 = 6).
  for (int level : {0, 2, 4, 6})
  {
    SCOPED_TRACE(level);
    RQTest::RecordingErrorHandler log;
    RegionStatistics record(region);
    EXPECT_EQ(record.Compute_TopologyStatistics(level), RQ::Error::No_errors);
    RegionStatistics zero(region);
    // The level is stored in the record even when nothing is counted, so the zero record needs it
    // to compare equal.
    zero.flags_ = level;
    EXPECT_TRUE(record == zero);
    EXPECT_TRUE(log.Texts("error").empty());
  }
}

TEST(RegionStatistics, CurvedRegionAsksNothingOfTheMeshAndPrintsNoMeshLines)
{
  RQTest::StatisticsTestServices services;
  RQTest::TestScene scene;
  RQTest::TestCurvedRegion* const region = new RQTest::TestCurvedRegion();
  scene.model->Test_AddRegion(region);
  // Mesh answers that a curved region must not take.
  services.compressed.insert(region);
  // These answers would show if they were used: compressed_ would be true and mesh_support_p_
  // would point to the model. The checks below expect false and null.
  services.parents[region] = scene.model;
  RegionStatistics record(region);
  EXPECT_EQ(record.Compute_TopologyStatistics(owners), RQ::Error::No_errors);
  EXPECT_TRUE(record.curved_);
  EXPECT_FALSE(record.compressed_);
  EXPECT_EQ(record.mesh_support_p_, nullptr);
  EXPECT_EQ(record.degree_, 0);
  // The text has no lines for degree, mesh support or cells, which the report of a mesh region
  // does print, and the zero counts are still listed.
  EXPECT_EQ(std::string(record.ToCharString().ConstData()),
            "====> Curved-surface Region topology statistics <====\n"
            "Type\t\t\t:  finite\n"
            "Number of shells\t:           0\n"
            "Number of sheets\t:           0\n"
            "Number of faces\t\t:           0\n"
            "Number of loops\t\t:           0\n"
            "Number of edges\t\t:           0\n"
            "Number of vertices\t:           0\n"
            "========================================\n");
}

TEST(RegionStatistics, FullReportOfAFiniteRegion)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  RegionStatistics record(cube.scene.region);
  // The report prints what was computed, so a failed computation ends the test here. Level 0 lacks
  // the child bit, hence the sheet, its faces, edges and vertices are included.
  ASSERT_EQ(record.Compute_TopologyStatistics(0), RQ::Error::No_errors);
  // The text is compared exactly, tabs and padding included, so a change of layout in ToCharString
  // has to be made here too. Breakdowns list just the kinds that occur: Positive is the one sign
  // shown. The numbers follow from the cube: 6 four-sided faces with one loop each, and 6 * 4 / 2
  // = 12 edges, since two faces share an edge.
  EXPECT_EQ(std::string(record.ToCharString().ConstData()),
            "====> Mesh Region topology statistics <====\n"
            "Degree\t\t\t:           1\n"
            "  Mesh Support\t\t:        none\n"
            "Type\t\t\t:  finite\n"
            "Number of shells\t:           1\n"
            "  Positive\t\t:           1\n"
            "Number of sheets\t:           1\n"
            "Number of cells\t\t:           0\n"
            "Number of faces\t\t:           6\n"
            "  By element type\t:\n"
            "    Quad4\t\t:           6\n"
            "  By element super-type\t:\n"
            "    Quad\t\t:           6\n"
            "Number of loops\t\t:           6\n"
            "Number of edges\t\t:          12\n"
            "  By element type\t:\n"
            "    General\t\t:          12\n"
            "  By element super-type\t:\n"
            "    General\t\t:          12\n"
            "Number of vertices\t:           8\n"
            "========================================\n");
}

} // namespace
