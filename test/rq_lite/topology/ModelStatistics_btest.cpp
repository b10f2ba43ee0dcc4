// Tests of ModelStatistics: the counts of the test cube at several levels, the refusal of a
// non-linear independent vertex and of a corrupt element type by every compressed step, an
// empty model, the helpers on element-count arrays, and the full and short reports as golden
// texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rq/cmesh/CMeshElement.h"
#include "rq/topology/ModelStatistics.h"
#include "rq/topology/TopologyStatisticsLevel.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/CubeTestModel.h"
#include "rq_lite/topology/StatisticsTestServices.h"

namespace
{

using RQ::CMeshElement;
using RQ::MeshStatisticsServices;
using RQ::ModelStatistics;

// Each test builds a small model or a bare record on the stack, runs one statistics step and
// compares the public counts, the returned code and the logged texts with fixed values.
// StatisticsTestServices stands in for the mesh queries and must exist before a record is
// computed; tests change its answers through `forms` and `compressed`, both keyed by the owner's
// pointer. A RecordingErrorHandler is created just before the step under test, so its list holds
// the messages of that step. The later tests drop the model and work on plain arrays of element
// counts indexed by element code, or on the finished report texts.
TEST(ModelStatistics, CubeCountsAtEachLevelAndPassesItsRelations)
{
  struct Case
  {
    int level;
    int inSheet;   // faces, edges and vertices by owner: 6/12/8 with bit 4
    int manifold;  // edges and vertices by topological type: 12/8 with bit 2
  };
  // Level 0 asks for the plain counts, 2 and 4 switch on one breakdown each, and 7 includes both.
  // The 0 or 1 in a case multiplies the expected number: faces in a sheet are 6 * 0 at level 2 and
  // 6 * 1 at level 4.
  for (Case const c : {Case{0, 0, 0}, Case{2, 0, 1}, Case{4, 1, 0}, Case{7, 1, 1}})
  {
    SCOPED_TRACE(c.level);
    RQTest::StatisticsTestServices services;
    RQTest::CubeTestModel cube;
    RQTest::RecordingErrorHandler log;
    ModelStatistics record(cube.scene.model);
    EXPECT_EQ(record.Compute_TopologyStatistics(c.level), RQ::Error::No_errors);
    EXPECT_EQ(record.Check_Integrity(), RQ::Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());

    EXPECT_EQ(record.num_vertices_, 8);
    EXPECT_EQ(record.num_edges_, 12);
    EXPECT_EQ(record.num_faces_, 6);
    EXPECT_EQ(record.num_loops_, 6);
    // The one sheet closes off a finite region from the infinite one, and each region has one
    // shell, hence two of both.
    EXPECT_EQ(record.num_regions_, 2);
    EXPECT_EQ(record.num_infinite_regions_, 1);
    EXPECT_EQ(record.num_finite_regions_, 1);
    EXPECT_EQ(record.num_shells_, 2);
    // The four slots must add up to the shell count: 0 + 1 + 1 + 0 = 2.
    EXPECT_EQ(std::vector<int>(record.num_shells_by_sign_, record.num_shells_by_sign_ + 4),
              (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(record.num_sheets_, 1);
    EXPECT_EQ(record.num_strings_, 0);
    EXPECT_EQ(record.num_cells_, 0);
    EXPECT_EQ(record.degree_, 1);
    EXPECT_EQ(record.num_elements_[CMeshElement::Quad4], 6);
    // Super-types live in the same array as the exact types, so the six faces appear under both
    // Quad4 and AnyQuad. Summing the whole array would count them twice.
    EXPECT_EQ(record.num_elements_[CMeshElement::AnyQuad], 6);
    EXPECT_EQ(record.num_general_edges_, 12);

    EXPECT_EQ(record.num_faces_in_sheet_, 6 * c.inSheet);
    EXPECT_EQ(record.num_edges_in_sheet_, 12 * c.inSheet);
    EXPECT_EQ(record.num_vertices_in_sheet_, 8 * c.inSheet);
    // The split by non-linear type is filled together with the counts by owner, not with the
    // topological types: at level 2 it stays 0.
    EXPECT_EQ(record.num_vertices_by_non_linear_type_[0], 8 * c.inSheet);
    EXPECT_EQ(record.num_edges_by_topol_type_[RQ::Edge::TopolType_Manifold], 12 * c.manifold);
    EXPECT_EQ(record.num_vertices_by_topol_type_[RQ::Vertex::TopolType_Manifold], 8 * c.manifold);
    // The model's type is compared just when its bit was asked for; at the other levels the test
    // makes no claim about the field.
    if (c.level & RQ::TopologyStatistics_ModelType)
    {
      EXPECT_EQ(record.topol_type_, RQ::Model::TopolType_Manifold);
    }

    // The heap record of the static entry point is the same record.
    ModelStatistics* made = nullptr;
    EXPECT_EQ(ModelStatistics::Compute_TopologyStatistics(cube.scene.model, c.level, &made), RQ::Error::No_errors);
    // The static entry point hands over a record that the caller must free, so it goes straight
    // into a unique_ptr.
    std::unique_ptr<ModelStatistics> const heap(made);
    EXPECT_TRUE(*heap == record);
    // One changed count must be enough to make the records differ, which shows that the comparison
    // looks at contents and not at the shared model.
    heap->num_edges_ += 1;
    EXPECT_TRUE(*heap != record);
  }
}

// Runs the independent-vertex step of a record (held compressed or not) on its own and
// answers its code; the record's other counts are left to the caller.
template<class Record, class Owner>
RQ::Error IndependentVertexStep(Owner const* owner, bool compressed, Record* step)
{
  *step = Record(owner);
  // The level is set by hand because no Compute call runs here. The assignment above starts from a
  // fresh record, so whatever the caller reads afterwards was counted by this single step.
  step->flags_ = RQ::TopologyStatistics_OwningTopology;
  return compressed ? step->Append_CompressedIndepBoundaryVertexStatistics()
                    : step->Append_IndepBoundaryVertexStatistics();
}

// One corner of the cube is turned into an independent vertex with a non-linear type that the
// steps refuse. Three kinds of record, each in a compressed and an uncompressed variant, must then
// fail alike and name themselves in the message.
TEST(ModelStatistics, EveryRecordRefusesANonLinearIndependentVertexByName)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  RQTest::TestVertex* const corner = cube.cube.vertices[0];
  // With the vertex class itself as owner class, the corner counts as independent instead of
  // belonging to the sheet.
  corner->Test_AssignOwnerClass(RQ::Vertex::Static_ClassID());
  corner->nonLinear = 1;
  struct Case
  {
    char const* record;
    bool compressed;
  };
  // The record name does double duty: it picks the branch below and forms part of the expected
  // message.
  Case const cases[] = {{"Sheet", false}, {"Sheet", true}, {"Region", false},
                        {"Region", true}, {"Model", false}, {"Model", true}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(std::string(c.record) + (c.compressed ? " compressed" : ""));
    RQTest::RecordingErrorHandler log;
    std::string const record = c.record;
    RQ::Error status;
    int independent = 0;
    // Starts at -1 so that a run that never stored its result cannot pass the later comparison
    // with 0.
    int linear = -1;
    // Generic because the three record types are handled by one body. The record is taken by value
    // and is gone after the call, so the results leave through the captured locals.
    auto run = [&](auto const* owner, auto step) {
      status = IndependentVertexStep(owner, c.compressed, &step);
      independent = step.num_indep_vertices_;
      linear = step.num_vertices_by_non_linear_type_[0] + step.num_vertices_by_non_linear_type_[1];
    };
    if (record == "Sheet")
      run(static_cast<RQ::Sheet const*>(cube.sheet), RQ::SheetStatistics());
    else if (record == "Region")
      run(static_cast<RQ::Region const*>(cube.scene.region), RQ::RegionStatistics());
    else
      run(static_cast<RQ::Model const*>(cube.scene.model), ModelStatistics());
    // The refusal comes after the vertex has been added to the independent count but before it
    // reaches a count by non-linear type, so a refused record is left partly filled.
    EXPECT_EQ(status, RQ::Error::Invalid_entity);
    // Counted as independent, but in no non-linear count.
    EXPECT_EQ(independent, 1);
    EXPECT_EQ(linear, 0);
    // Comparing the whole list also proves that a single error is logged. For the compressed sheet
    // it starts with "INTERNAL ERROR:
    // SheetStatistics::Append_CompressedIndepBoundaryVertexStatistics:".
    EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{"INTERNAL ERROR:  " + record + "Statistics::Append_" +
                                                            (c.compressed ? "Compressed" : "") +
                                                            "IndepBoundaryVertexStatistics:  Unknown non-linear "
                                                            "type (1)!\n"}));
  }
  // The corner goes back to being a linear vertex owned by the sheet before the cube is destroyed.
  corner->nonLinear = 0;
  corner->Test_AssignOwnerClass(RQ::Sheet::Static_ClassID());
}

// The same compressed form is registered for a sheet, a region and a string, and the matching step
// of each record has to reject its second element type.
TEST(ModelStatistics, EveryCompressedStepRefusesAnElementTypeOutsideTheTableByName)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  // The cube has no strings, so the string comes from a scene of its own.
  RQTest::TestScene lines;
  RQTest::TestString* const string = lines.String();
  RQ::MeshStatisticsServices::CompressedForm form;
  // The valid code stands first, so a count of 1 shows that work done ahead of the bad code is
  // kept. Elements after a bad code are not covered here.
  form.element_types = {CMeshElement::Tri3, 200};
  // The list holds base-class pointers because the forms are looked up by topology, whatever its
  // kind.
  for (RQ::Topology const* owner : std::vector<RQ::Topology const*>{cube.sheet, cube.scene.region, string})
    services.forms[owner] = form;
  struct Case
  {
    char const* step;
    // The lambdas below capture the models by reference, so a case can be run only while this
    // test's locals are alive.
    std::function<RQ::Error(int*)> run;
  };
  // Each runs its step alone and answers the code; `counted` gets the Tri3 count.
  Case const cases[] = {
    {"SheetStatistics::Append_CompressedSheetStatistics",
     [&](int* counted) {
       RQ::SheetStatistics step(cube.sheet);
       RQ::Error const status = step.Append_CompressedSheetStatistics();
       *counted = step.num_elements_[CMeshElement::Tri3];
       return status;
     }},
    {"RegionStatistics::Append_CompressedRegionStatistics",
     [&](int* counted) {
       RQ::RegionStatistics step(cube.scene.region);
       RQ::Error const status = step.Append_CompressedRegionStatistics();
       *counted = step.num_elements_[CMeshElement::Tri3];
       return status;
     }},
    {"StringStatistics::Append_CompressedStringStatistics",
     [&](int* counted) {
       RQ::StringStatistics step(string);
       RQ::Error const status = step.Append_CompressedStringStatistics();
       *counted = step.num_elements_[CMeshElement::Tri3];
       return status;
     }},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.step);
    // A new handler for each case keeps the messages of the earlier steps out of the comparison.
    RQTest::RecordingErrorHandler log;
    int counted = 0;
    EXPECT_EQ(c.run(&counted), RQ::Error::Invalid_topology);
    // The known element is still counted.
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(log.Texts("error"),
              (std::vector<std::string>{"INTERNAL ERROR:  " + std::string(c.step) + ":  Invalid element type (200)!\n"}));
  }
}

TEST(ModelStatistics, EmptyModelGivesAZeroRecordThatPasses)
{
  RQTest::StatisticsTestServices services;
  // Only even levels are tried, so the lowest bit is never set on a model without regions.
  for (int level : {0, 2, 4, 6})
  {
    SCOPED_TRACE(level);
    RQTest::TestModel* const model = new RQTest::TestModel();
    RQTest::RecordingErrorHandler log;
    ModelStatistics record(model);
    EXPECT_EQ(record.Compute_TopologyStatistics(level), RQ::Error::No_errors);
    ModelStatistics zero(model);
    // Apart from the level it was asked for, the computed record must equal one that was merely
    // constructed.
    zero.flags_ = level;
    EXPECT_TRUE(record == zero);
    // A bare TestModel does not even have an infinite region, so the region count is 0 too, and
    // without elements the degree is 0 rather than 1.
    EXPECT_EQ(record.num_regions_ + record.num_vertices_ + record.num_edges_ + record.degree_, 0);
    EXPECT_TRUE(log.Texts("error").empty());
    model->Delete();
  }
}

TEST(ModelStatistics, OwningTopologyCountsMustSumOnlyWithTheirLevelBit)
{
  // A curved record of a cube's counts without any count by owner: the mesh relations
  // (element types, non-linear vertices) are not tested.
  ModelStatistics record;
  // The curved flag switches off the element checks, which would otherwise fail because no element
  // count is set; the last part of the test clears it to show this.
  record.curved_ = true;
  record.num_faces_ = 6;
  record.num_edges_ = 12;
  record.num_vertices_ = 8;
  RQTest::RecordingErrorHandler log;
  // The counts by owner are all 0 and do not add up to 6, 12 and 8, but without the level bit
  // nobody asked for them and the record passes.
  EXPECT_EQ(record.Check_Integrity(), RQ::Error::No_errors);
  record.flags_ = RQ::TopologyStatistics_OwningTopology;
  // One call reports all three mismatches, faces, edges and vertices in that order, instead of
  // stopping at the first.
  EXPECT_EQ(record.Check_Integrity(), RQ::Error::Invalid_specification);
  std::string const prefix = "INTERNAL ERROR:  ModelStatistics::Check_Integrity:  ";
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{
                                  prefix + "Face owning Topologies do not sum properly!\n",
                                  prefix + "Edge owning Topologies do not sum properly!\n",
                                  prefix + "Vertex owning Topologies do not sum properly!\n",
                                }));
  // The same record as a mesh record also misses its element and non-linear counts.
  record.curved_ = false;
  // Clearing the level as well leaves just the element checks: 0 typed elements against 6 faces
  // and against 12 edges. No vertex message is expected without the level bit.
  record.flags_ = 0;
  // A second handler starts with an empty list, so the three messages from above do not show up in
  // it.
  RQTest::RecordingErrorHandler mesh;
  EXPECT_EQ(record.Check_Integrity(), RQ::Error::Invalid_specification);
  EXPECT_EQ(mesh.Texts("error"), (std::vector<std::string>{
                                   prefix + "Face element types do not sum properly!\n",
                                   prefix + "Edge element types do not sum properly!\n",
                                 }));
}

// Counts of the given codes, with the super-types filled.
std::vector<int> Counts(std::vector<std::pair<int, int>> const& present)
{
  // One slot for each code from 0 to 127; the codes passed in must stay in that range, as the
  // index is not checked. Slots not listed stay 0, super-types included, and a code listed twice
  // keeps its last count.
  std::vector<int> counts(128, 0);
  for (auto const& entry : present)
    counts[entry.first] = entry.second;
  return counts;
}

// Degree and non-linear type follow different rules. With three Tri6 and one Quad4 the degree is
// 1, taken from Quad4 as the last code present, while the type is still Mid-Edge because of the
// Tri6.
TEST(ModelStatistics, DegreeAndNonLinearTypeOfElementCounts)
{
  RQTest::StatisticsTestServices services;
  struct Case
  {
    std::vector<std::pair<int, int>> present;
    int degree;
    MeshStatisticsServices::NonLinearType largest;
    // The answer when the flag is true: Mid-Edge is raised to Mid-Face, and the other types stay
    // as they are.
    MeshStatisticsServices::NonLinearType promoted;
  };
  using N = MeshStatisticsServices;
  std::vector<Case> const cases = {
    {{}, 0, N::NonLinear_None, N::NonLinear_None},
    {{{CMeshElement::Tri3, 4}, {CMeshElement::Quad4, 2}}, 1, N::NonLinear_None, N::NonLinear_None},
    // The last present code decides, not the largest degree.
    {{{CMeshElement::Tri6, 3}, {CMeshElement::Quad4, 1}}, 1, N::NonLinear_MidEdge, N::NonLinear_MidFace},
    {{{CMeshElement::Tri6, 3}}, 2, N::NonLinear_MidEdge, N::NonLinear_MidFace},
    {{{CMeshElement::Quad9, 1}}, 2, N::NonLinear_MidFace, N::NonLinear_MidFace},
    {{{CMeshElement::Edge4, 2}}, 3, N::NonLinear_MidEdge, N::NonLinear_MidFace},
    {{{CMeshElement::Hex27, 1}, {CMeshElement::Tri6, 1}}, 2, N::NonLinear_MidCell, N::NonLinear_MidCell},
    // Counts of zero or less are absent.
    {{{CMeshElement::Tri6, 0}, {CMeshElement::Quad8, -1}, {CMeshElement::Edge2, 1}}, 1, N::NonLinear_None,
     N::NonLinear_None},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
  {
    SCOPED_TRACE(i);
    std::vector<int> const counts = Counts(cases[i].present);
    // The helpers receive a bare pointer without a length, so the array must cover the full range
    // of codes.
    EXPECT_EQ(ModelStatistics::NumCMeshElements_Compute_Degree(counts.data()), cases[i].degree);
    EXPECT_EQ(ModelStatistics::NumCMeshElements_Compute_MaximumMeshVertexNonLinearType(counts.data(), false),
              cases[i].largest);
    EXPECT_EQ(ModelStatistics::NumCMeshElements_Compute_MaximumMeshVertexNonLinearType(counts.data(), true),
              cases[i].promoted);
  }
}

// The helper adds up every order of a shape and writes the sum into the shape's super-type slot of
// the same array: Tri3 and Tri13 give 2 + 3 = 5, Hex20 and Hex8 give 4 + 1 = 5.
TEST(ModelStatistics, SuperTypesCountTheLinearEquivalentsAndOverwrite)
{
  RQTest::StatisticsTestServices services;
  std::vector<int> counts = Counts({{CMeshElement::Edge3, 5},
                                    {CMeshElement::Tri3, 2},
                                    {CMeshElement::Tri13, 3},
                                    {CMeshElement::Quad8, 1},
                                    {CMeshElement::Pyra19, 6},
                                    {CMeshElement::Hex20, 4},
                                    {CMeshElement::Hex8, 1},
                                    {CMeshElement::AnyTet, 99}});
  ModelStatistics::NumCMeshElements_Compute_NumCMeshElementSuperTypes(counts.data());
  EXPECT_EQ(counts[CMeshElement::AnyEdge], 5);
  EXPECT_EQ(counts[CMeshElement::AnyTri], 5);
  EXPECT_EQ(counts[CMeshElement::AnyQuad], 1);
  // The 99 put in beforehand is replaced by 0, since no tetrahedron is present; old super-type
  // values are not added to. This makes it possible to run the helper again on the same array.
  EXPECT_EQ(counts[CMeshElement::AnyTet], 0);
  EXPECT_EQ(counts[CMeshElement::AnyPyra], 6);
  EXPECT_EQ(counts[CMeshElement::AnyPrism], 0);
  EXPECT_EQ(counts[CMeshElement::AnyHex], 5);
  // The sum for Tri3 takes the exact types alone, 2 + 3. Had the AnyTri slot been included, which
  // holds 5 by now, the answer would be 10.
  EXPECT_EQ(ModelStatistics::NumCMeshElements_Compute_NumEquivLinearCMeshElements(counts.data(), CMeshElement::Tri3), 5);
}

TEST(ModelStatistics, NonLinearTypeDescriptions)
{
  using N = MeshStatisticsServices;
  // The keys are plain integers so that 4 and -1, which lie outside the known types, can be listed
  // too; both must give the fallback text.
  std::vector<std::pair<int, std::string>> const cases = {
    {N::NonLinear_None, "None"},
    {N::NonLinear_MidEdge, "Mid-Edge"},
    {N::NonLinear_MidFace, "Mid-Face"},
    {N::NonLinear_MidCell, "Mid-Cell"},
    {4, "UnknownNonLinearType"},
    {-1, "UnknownNonLinearType"},
  };
  for (auto const& c : cases)
    EXPECT_EQ(ModelStatistics::MeshVertexNonLinearType_Inquire_Description(static_cast<N::NonLinearType>(c.first)),
              c.second);
}

TEST(ModelStatistics, FullAndBriefReportsOfTheCube)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  ModelStatistics record(cube.scene.model);
  // Asserted rather than expected, because the long text comparisons below mean nothing for a
  // record that failed.
  ASSERT_EQ(record.Compute_TopologyStatistics(RQ::TopologyStatistics_TopologicalTypes |
                                              RQ::TopologyStatistics_OwningTopology),
            RQ::Error::No_errors);
  // Strings and cells are printed although they are 0, while the breakdowns name just the kinds
  // that occur in the cube. There is no line for the model's topological type, since its level bit
  // was not requested.
  EXPECT_EQ(std::string(record.ToCharString().ConstData()),
            "====> Mesh Model topology statistics <====\n"
            "Degree\t\t\t:           1\n"
            "  Mesh Support\t\t:        none\n"
            "Number of regions\t:           2\n"
            "  Infinite\t\t:           1\n"
            "  Finite\t\t:           1\n"
            "Number of shells\t:           2\n"
            "  Positive\t\t:           1\n"
            "  Negative\t\t:           1\n"
            "Number of sheets\t:           1\n"
            "Number of strings\t:           0\n"
            "Number of cells\t\t:           0\n"
            "Number of faces\t\t:           6\n"
            "  By owning Topology\t:\n"
            "    In Sheet\t\t:           6\n"
            "  By element type\t:\n"
            "    Quad4\t\t:           6\n"
            "  By element super-type\t:\n"
            "    Quad\t\t:           6\n"
            "Number of loops\t\t:           6\n"
            "Number of edges\t\t:          12\n"
            "  By owning Topology\t:\n"
            "    In Sheet\t\t:          12\n"
            "  By topological type\t:\n"
            "    Manifold\t\t:          12\n"
            "  By element type\t:\n"
            "    General\t\t:          12\n"
            "  By element super-type\t:\n"
            "    General\t\t:          12\n"
            "Number of vertices\t:           8\n"
            "  By owning Topology\t:\n"
            "    In Sheet\t\t:           8\n"
            "  By topological type\t:\n"
            "    Manifold\t\t:           8\n"
            "========================================\n");
  // Here the same record is condensed to total, boundary and interior. All six faces are boundary
  // (6/6/0), while the manifold edges and vertices count as interior (12/0/12 and 8/0/8).
  EXPECT_EQ(std::string(record.ToBriefCharString().ConstData()),
            "====> Mesh Model brief topology statistics <====\n"
            "  Degree\t- 1\n"
            "  Mesh Support\t- none\n"
            "\n"
            "  Quantities\t- Total/Boundary/Interior\n"
            "  -----------------------------------------\n"
            "  Num F\t\t- 6/6/0\n"
            "    Num Quad\t- 6\n"
            "  Num E\t\t- 12/0/12\n"
            "  Num V\t\t- 8/0/8\n"
            "========================================\n");

  // The full report goes out at info level, whatever the code.
  RQTest::RecordingErrorHandler log;
  // Level 6 is 2 + 4, the same two breakdowns requested for `record`, so the printed text can be
  // compared with that record's own report.
  EXPECT_EQ(ModelStatistics::Print_TopologyStatistics(cube.scene.model, 6), RQ::Error::No_errors);
  // Stops the test if nothing was logged, since the next line reads the first entry.
  ASSERT_EQ(log.Texts("info").size(), 1u);
  EXPECT_EQ(log.Texts("info")[0], std::string(record.ToCharString().ConstData()));
}

// The lines of a text, each with its line end.
std::vector<std::string> Lines(RQ::CharString const& text)
{
  std::vector<std::string> lines;
  std::string const all = text.ConstData();
  std::size_t start = 0;
  while (start < all.size())
  {
    // Relies on the text ending with a line end, as the reports do. The length includes the '\n'
    // itself, so "a\nb\n" gives "a\n" and "b\n".
    std::size_t const end = all.find('\n', start);
    lines.push_back(all.substr(start, end - start + 1));
    start = end + 1;
  }
  return lines;
}

// The same cube is reported twice, the second time marked as compressed in the services. The type
// comes out as manifold both times, but the compressed report labels it as approximate.
TEST(ModelStatistics, TopologicalTypeLineIsApproximateOnlyForACompressedModel)
{
  for (bool compressed : {false, true})
  {
    SCOPED_TRACE(compressed);
    RQTest::StatisticsTestServices services;
    RQTest::CubeTestModel cube;
    if (compressed)
      services.compressed.insert(cube.scene.model);
    ModelStatistics record(cube.scene.model);
    EXPECT_EQ(record.Compute_TopologyStatistics(RQ::TopologyStatistics_ModelType), RQ::Error::No_errors);
    EXPECT_EQ(record.topol_type_, RQ::Model::TopolType_Manifold);
    std::vector<std::string> const lines = Lines(record.ToCharString());
    // Guards the access to the fourth line, which follows the title, the degree and the mesh
    // support.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], compressed ? "====> Compressed Mesh Model topology statistics <====\n"
                                   : "====> Mesh Model topology statistics <====\n");
    EXPECT_EQ(lines[3], compressed ? "Topological type (appr) :    manifold\n" : "Topological type\t:    manifold\n");
    // A compressed record has no loop count to report.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Number of loops\t\t:           6\n"), compressed ? 0 : 1);
  }
}

// In a compressed model the type is worked out from counts: the plain cube, with two regions and
// two shells, passes as manifold, and one more region with a shell is enough to change the answer.
TEST(ModelStatistics, CompressedModelTypeFollowsFromRegionAndShellCounts)
{
  RQTest::StatisticsTestServices services;
  RQTest::CubeTestModel cube;
  services.compressed.insert(cube.scene.model);
  // A second finite region with a shell: no longer manifold.
  RQTest::TestRegion* const region = cube.scene.Region();
  // The added shell has no faces at all, so it can affect the result only by being counted.
  cube.scene.Shell(region);
  ModelStatistics record(cube.scene.model);
  EXPECT_EQ(record.Compute_TopologyStatistics(RQ::TopologyStatistics_ModelType), RQ::Error::No_errors);
  EXPECT_EQ(record.topol_type_, RQ::Model::TopolType_NonManifold);
  // The infinite region, the cube's own region and the added one.
  EXPECT_EQ(record.num_regions_, 3);
}

} // namespace
