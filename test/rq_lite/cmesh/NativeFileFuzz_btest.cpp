// The fuzz of the native files of every model kind: seeded mutants of the curved, mesh and
// compressed-mesh files (with an attribute, a group and an instance; XML and binary; bytes
// changed, cut, copied or dropped; records dropped, copied, swapped, renamed, renumbered,
// an integer moved by one, a reference set to a record of another class). Each mutant is
// refused, or read into entities whose integrity check passes (or finds only what a
// changed value may give by design); what a refusal left deletes in record order and in
// reverse; nothing is left, and no sanitizer reports. The size keeps the program within
// about a minute in Release; a sanitized build runs a tenth of it.
// bench/NativeFileFuzz_bench runs the same campaign at any seed and count.
#include <gtest/gtest.h>

#include "SeededCampaign.h"
#include "rq_lite/cmesh/NativeFileKinds.h"

namespace
{

#if defined(VARN_SANITIZED)
std::size_t const MutantsPerKind = 150;
#else
std::size_t const MutantsPerKind = 1500;
#endif

class NativeFileFuzz : public testing::TestWithParam<RQTest::ModelKind>
{
};

} // namespace

TEST_P(NativeFileFuzz, EveryMutantIsRefusedOrSoundAndDeletesCleanly)
{
  std::uint64_t const seed = 176;
  RQTest::FuzzCounts counts;
  for (std::size_t i = 0; i < MutantsPerKind; i++)
    RQTest::Run_FuzzCase(GetParam(), varn_test::CaseSeed(seed + static_cast<std::uint64_t>(GetParam()), i), i, &counts);
  for (std::string const& fault : counts.faults)
    ADD_FAILURE() << fault;
  // Some mutants change nothing that matters, most are refused.
  EXPECT_GT(counts.read, 0u);
  EXPECT_GT(counts.refused, counts.mutants / 4);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, NativeFileFuzz,
                         testing::Values(RQTest::ModelKind::Curved, RQTest::ModelKind::Mesh,
                                         RQTest::ModelKind::CompressedMesh),
                         [](testing::TestParamInfo<RQTest::ModelKind> const& info) {
                           return std::string(info.param == RQTest::ModelKind::Curved ? "Curved"
                                              : info.param == RQTest::ModelKind::Mesh ? "Mesh"
                                                                                      : "CompressedMesh");
                         });

// A byte of a p-curve's control point changed in the curved XML file, a 0 read as 7e16
// (mutant 5446 at seed 20270913): the file reads, and the check finds the p-curve 8 off its
// curve, as it should for a value that was changed; the finding was counted as a fault.
TEST(NativeFileFuzz, APCurveWhoseControlPointMovedIsReadAndFoundOffItsCurve)
{
  std::uint64_t const seed = 20270913;
  std::size_t const index = 5446;
  RQTest::ModelKind const kind = RQTest::ModelKind::Curved;
  RQTest::FuzzCounts counts;
  RQTest::Run_FuzzCase(kind, varn_test::CaseSeed(seed + static_cast<std::uint64_t>(kind), index), index, &counts);
  for (std::string const& fault : counts.faults)
    ADD_FAILURE() << fault;
  EXPECT_EQ(counts.read, 1u);
  EXPECT_EQ(counts.acceptedFindings, 1u);
}

TEST(NativeFileFuzz, EveryKindWrittenReadsBackWhole)
{
  for (RQTest::ModelKind kind : {RQTest::ModelKind::Curved, RQTest::ModelKind::Mesh, RQTest::ModelKind::CompressedMesh})
    for (bool ascii : {true, false})
    {
      SCOPED_TRACE(testing::Message() << RQTest::Name(kind) << (ascii ? " XML" : " binary"));
      RQTest::WrittenKind const& files = RQTest::Written(kind);
      RQTest::ReadOutcome const outcome = RQTest::Read_AndDelete(ascii ? files.xml : files.binary, ascii, false);
      EXPECT_EQ(outcome.status, RQ::Error::No_errors) << RQTest::All(outcome.errors);
      EXPECT_EQ(outcome.failedChecks, std::vector<std::string>{});
      EXPECT_EQ(outcome.left, 0);
    }
}
