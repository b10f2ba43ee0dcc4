// The reference check of the mesh operations (MeshReferenceCampaign.h) at a fixed seed: no
// wrong result with status 0, no lost model, no failure that changes its model and no
// internal message, over the case kinds in turn (finish, finish of mixed windings, split
// by a plane). bench/MeshOperationsReference_bench runs the same campaign at any seed and
// size.
#include <gtest/gtest.h>

#include <string>

#include "MeshReferenceCampaign.h"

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

} // namespace
