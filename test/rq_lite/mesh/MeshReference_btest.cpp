// The reference check of the mesh operations (MeshReferenceCampaign.h) at a fixed seed: no
// wrong result with status 0, no lost model, no failure that changes its model and no
// internal message, over the case kinds in turn (finish, finish of mixed windings, split
// by a plane), and the same for the Booleans of pairs of solids (MeshReferenceBooleans.h),
// and that a Boolean repeated with the heap laid out differently gives the same answer.
// bench/MeshOperationsReference_bench runs the same campaigns at any seed and size.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "MeshReferenceBooleans.h"

namespace
{

TEST(MeshReference, FinishOrientAndSplitAgreeWithTheReference)
{
  varn_test::CampaignOptions options;
  options.seed = 20261230;
  options.count = 150;
  MeshReference::Tally const tally = MeshReference::Run_Campaign(options);
  std::string listed;
  for (std::string const& line : tally.failures)
    listed += line + "\n";
  EXPECT_EQ(tally.Failures(), 0) << listed;
  EXPECT_EQ(tally.cases, 150);
  // Refusals are allowed but must stay the exception.
  EXPECT_GE(tally.succeeded, 120) << tally.refused << " refused";
}

TEST(MeshReference, BooleansAgreeWithTheReference)
{
  varn_test::CampaignOptions options;
  options.seed = 20261231;
  options.count = 60;
  MeshReference::BooleanTally const tally = MeshReference::Run_BooleanCampaign(options);
  std::string listed;
  for (std::string const& line : tally.failures)
    listed += line + "\n";
  EXPECT_EQ(tally.Failures(), 0) << listed;
  EXPECT_EQ(tally.cases, 60);
  EXPECT_EQ(tally.notBuilt, 0);
  // Refusals are allowed but must stay the exception.
  EXPECT_GE(tally.agreed, 3 * tally.refused) << tally.refused << " refused";
}

// Cases of the Boolean campaign kept for the faults they found; each runs alone and must
// count no failure.
struct KeptBooleanCase
{
  std::uint64_t seed;
  std::size_t index;
  char const* name;
  char const* found;  // what the Boolean did before it was mended
  int agreed;         // how many of the three operations at least agree (the others may be refused)
};

// Names the case in gtest's messages.
void PrintTo(KeptBooleanCase const& c, std::ostream* out)
{
  *out << c.name << " (seed " << c.seed << ", case " << c.index << ")";
}

class MeshReferenceKeptBoolean : public ::testing::TestWithParam<KeptBooleanCase>
{
};

TEST_P(MeshReferenceKeptBoolean, CountsNoFailure)
{
  KeptBooleanCase const& c = GetParam();
  SCOPED_TRACE(c.found);
  RQ::CMeshServices::Install();
  MeshReference::BooleanTally tally;
  MeshReference::Run_BooleanCase(c.seed, c.index, tally);
  std::string listed;
  for (std::string const& line : tally.failures)
    listed += line + "\n";
  EXPECT_EQ(tally.Failures(), 0) << listed;
  EXPECT_EQ(tally.operations, 3);
  EXPECT_GE(tally.agreed, c.agreed) << tally.refused << " refused";
}

KeptBooleanCase const KeptBooleanCases[] = {
  {1772001, 40, "CoincidentFilletedBlocks",
   "the imprint failed (3074) and left both blocks imprinted, for all three operations", 0},
  {1772001, 29, "CylinderLyingOnABlock",
   "the subtraction answered 0 with a block whose vertex on the contact line kept two surface vertices; then it "
   "was refused (3074) for that", 3},
  {1772001, 222, "SphereInsideABox",
   "the subtraction answered 0 with the box unchanged and the sphere's faces inside it (volume 0.7978 for 0.7539)", 2},
  {1772001, 657, "ConeInsideABlockApexOnAFace",
   "the subtraction answered 0 with the block unchanged and the cone beside it as a second result", 2},
  {1772020, 118, "CylinderLyingAcrossADrilledHole",
   "all three failed (3074) after the trimmer's internal text on faces with multiple classifications: vertices "
   "of the hole's rim within the tolerance of the line of contact made slivers lying face on face", 0},
  {1772020, 558, "CylinderSeamOnABlockFaceNextToAnEdge",
   "all three failed (3074) after the imprint's internal text on a vertex already paired: two vertices of the "
   "cylinder lay within the tolerance of one corner of the block's face", 3},
  {1772120, 746, "TorusCentredOnAFilletedBlockFace",
   "all three failed (3074) after the trimmer's internal text on a coedge it could not locate: two edges of the "
   "block crossed one edge of the torus 4.7e-5 apart, both new vertices were paired with one vertex of the torus, "
   "and the imprint made an edge of no length", 3},
  {1772120, 590, "ConeApexOnAFilletedBlockAgainstAReferenceThatDoesNotAddUp",
   "the intersection (0.0202, as the union and the subtraction imply) was counted a wrong success against "
   "OpenCASCADE's empty common part, whose union and subtraction of the pair imply 0.016 and 0.103", 3},
  {1772130, 441, "TorusCrossingASphereAgainstAReferenceThatNestsIt",
   "the intersection (0.1032) and the subtraction were counted wrong successes against OpenCASCADE's Booleans, "
   "which put the whole torus (0.1246) inside the sphere where 1,257 of the 6,084 corners of its triangles lie "
   "outside the sphere, up to 0.11", 3},
};

INSTANTIATE_TEST_SUITE_P(Kept, MeshReferenceKeptBoolean, ::testing::ValuesIn(KeptBooleanCases),
                         [](::testing::TestParamInfo<KeptBooleanCase> const& info) { return info.param.name; });

// ---- The same answer wherever the heap puts the entities ------------------------------

// What one Boolean answered: its status, its last error text, and each result's volume,
// area and counts.
struct BooleanOutcome
{
  int status = 0;
  std::string last;
  std::vector<MeshReference::Fingerprint> results;

  bool operator==(BooleanOutcome const& other) const
  {
    return status == other.status && last == other.last && results == other.results;
  }
};

std::ostream& operator<<(std::ostream& out, BooleanOutcome const& outcome)
{
  out << "status " << outcome.status;
  if (!outcome.last.empty())
    out << " (" << outcome.last.substr(0, outcome.last.find('\n')) << ")";
  out.precision(17);
  for (MeshReference::Fingerprint const& print : outcome.results)
    out << "; volume " << print.volume << ", area " << print.area << ", " << print.faces << " faces, "
        << print.vertices << " vertices";
  return out;
}

// The Boolean of the pair on freshly built models, at the pair's model size.
BooleanOutcome Run_Boolean(MeshReference::BooleanPair const& pair, RQ::BooleanOp op)
{
  BooleanOutcome outcome;
  double const previousSize = RQ::Tolerance::GetModelSize();
  if (pair.unitSize)
    RQ::Tolerance::SetModelSize(1.0);
  RQTest::RecordingErrorHandler log;
  RQ::EntityReference<RQ::MeshModel> const model(MeshReference::Finished_MeshModel(pair.a));
  RQ::EntityReference<RQ::MeshModel> const tool(MeshReference::Finished_MeshModel(pair.b));
  if (model.Get() && tool.Get())
  {
    RQ::EntityList<RQ::MeshModel> results;
    bool changed = false;
    outcome.status = int(model.Get()->Op_Boolean(tool.Get(), op, pair.tolerance, &results, &changed).ToValue());
    std::vector<std::string> const errors = log.Texts("error");
    if (!errors.empty())
      outcome.last = errors.back();
    std::vector<RQ::EntityReference<RQ::MeshModel>> made;
    for (int i = 0; i < results.Size(); i++)
    {
      outcome.results.push_back(MeshReference::Fingerprint_Of(results[i]));
      made.emplace_back(results[i]);
    }
    for (auto const& result : made)
      if (result.Get() && result.Get() != model.Get() && result.Get() != tool.Get())
        result.Get()->Delete();
  }
  else
    outcome.status = -1;
  if (model.Get())
    model.Get()->Delete();
  if (tool.Get())
    tool.Get()->Delete();
  RQ::Tolerance::SetModelSize(previousSize);
  return outcome;
}

// Blocks of varying sizes held while one run works, so that its entities land elsewhere
// than in the run before.
std::vector<std::unique_ptr<char[]>> Shift_Heap(int run)
{
  std::vector<std::unique_ptr<char[]>> blocks;
  for (int k = 0; k < 40 * run + 3; k++)
    blocks.push_back(std::make_unique<char[]>(static_cast<std::size_t>(8 + (37 * k + 101 * run) % 700)));
  return blocks;
}

struct RepeatedBooleanCase
{
  std::uint64_t seed;
  std::size_t index;
  char const* name;
  char const* found;  // what the runs answered before their order was fixed
};

void PrintTo(RepeatedBooleanCase const& c, std::ostream* out)
{
  *out << c.name << " (seed " << c.seed << ", case " << c.index << ")";
}

class MeshReferenceRepeatedBoolean : public ::testing::TestWithParam<RepeatedBooleanCase>
{
};

TEST_P(MeshReferenceRepeatedBoolean, AnswersTheSameWhereverTheHeapPutsItsEntities)
{
  RepeatedBooleanCase const& c = GetParam();
  SCOPED_TRACE(c.found);
  RQ::CMeshServices::Install();
  MeshReference::BooleanPair const pair = MeshReference::Make_BooleanPair(c.seed, c.index);
  for (RQ::BooleanOp op : {RQ::Union, RQ::Intersection, RQ::Subtraction})
  {
    SCOPED_TRACE(MeshReference::Name(op));
    std::vector<BooleanOutcome> outcomes;
    for (int run = 0; run < 6; run++)
    {
      std::vector<std::unique_ptr<char[]>> const held = Shift_Heap(run);
      outcomes.push_back(Run_Boolean(pair, op));
    }
    for (std::size_t run = 1; run < outcomes.size(); run++)
      EXPECT_EQ(outcomes[run], outcomes[0]) << "run " << run;
  }
}

RepeatedBooleanCase const RepeatedBooleanCases[] = {
  {1772120, 746, "TorusCentredOnAFilletedBlockFace",
   "from one run to the next between one and three of the operations agreed, the others were refused"},
  {20261231, 14, "RandomBoxAndSphereAtTheDefaultSize",
   "the results' volumes differed from run to run, the intersection's (0.0345436) and the subtraction's by up to "
   "1.6e-7"},
};

INSTANTIATE_TEST_SUITE_P(Kept, MeshReferenceRepeatedBoolean, ::testing::ValuesIn(RepeatedBooleanCases),
                         [](::testing::TestParamInfo<RepeatedBooleanCase> const& info) { return info.param.name; });

} // namespace
