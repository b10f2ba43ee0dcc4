// The pieces the shell and solid test scenes share: a region added to a test model, a
// shell created in a region with a cached sign (none for SIGN_UNKNOWN), a sheet placed
// by its own creation between two shells, and the distinct sheets of a list of shells in
// first-seen order (the scenes delete them at the end).
#ifndef TEST_RQ_LITE_TOPOLOGY_MODELTESTPARTS_H
#define TEST_RQ_LITE_TOPOLOGY_MODELTESTPARTS_H

#include <gtest/gtest.h>

#include <vector>

#include "rq/object/EntitySet.h"
#include "rq_lite/topology/TopologyTestRealisations.h"

namespace RQTest
{

inline TestRegion* Add_Region(TestModel* model, bool infinite)
{
  TestRegion* const region = new TestRegion(infinite);
  model->Test_AddRegion(region);
  return region;
}

inline TestShell* Create_Shell(RQ::Region* region, RQ::Shell::Sign sign)
{
  TestShell* const shell = new TestShell();
  EXPECT_EQ(shell->Test_Create(region, sign), RQ::Error::No_errors);
  return shell;
}

inline TestSheet* Create_Sheet(TestModel* model, RQ::Shell* front, RQ::Shell* back)
{
  TestSheet* const sheet = new TestSheet();
  EXPECT_EQ(sheet->Test_Create(model, front, back), RQ::Error::No_errors);
  return sheet;
}

// The marker bit is let go of before the caller deletes anything.
inline std::vector<RQ::Entity*> Sheets_OfShells(RQ::EntityList<RQ::Shell> const& shells)
{
  std::vector<RQ::Entity*> found;
  RQ::EntitySet<RQ::Sheet> seen;
  for (int i = 0; i < shells.Size(); i++)
  {
    RQ::EntityList<RQ::Sheet> sheets;
    shells[i]->Inquire_Sheets(&sheets, nullptr);
    for (int k = 0; k < sheets.Size(); k++)
      if (seen.Insert(sheets[k]))
        found.push_back(sheets[k]);
  }
  return found;
}

} // namespace RQTest

#endif
