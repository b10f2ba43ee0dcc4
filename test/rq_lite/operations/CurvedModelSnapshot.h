// What a curved model is, taken before an operation that must leave it alone: the number
// of its entities of each class (regions, shells, sheets, faces, loops, coedges, edges,
// vertices, strings) and its volume; Expect_Unchanged checks that the model still holds
// exactly that and passes its integrity check.
#ifndef TEST_RQ_LITE_OPERATIONS_CURVEDMODELSNAPSHOT_H
#define TEST_RQ_LITE_OPERATIONS_CURVEDMODELSNAPSHOT_H

#include <gtest/gtest.h>

#include <array>

#include "rq/base/MassProperties.h"
#include "rq/curved/CurvedModel.h"

namespace RQTest
{

struct CurvedModelSnapshot
{
  static constexpr char const* Classes[9] = {"regions", "shells", "sheets",   "faces",  "loops",
                                             "coedges", "edges",  "vertices", "strings"};

  // The counts in the order of Classes.
  static std::array<int, 9> Counts(RQ::CurvedModel const* model)
  {
    std::array<int, 9> n{};
    model->Inquire_Regions(nullptr, &n[0]);
    model->Inquire_Shells(nullptr, &n[1]);
    model->Inquire_Sheets(nullptr, &n[2]);
    model->Inquire_Faces(nullptr, &n[3]);
    model->Inquire_Loops(nullptr, &n[4]);
    model->Inquire_Coedges(nullptr, &n[5]);
    model->Inquire_Edges(nullptr, &n[6]);
    model->Inquire_Vertices(nullptr, &n[7]);
    model->Inquire_Strings(nullptr, &n[8]);
    return n;
  }

  // The volume the model encloses, to the relative tolerance given.
  static double Volume(RQ::CurvedModel const* model, double tolerance)
  {
    RQ::MassProperties properties;
    EXPECT_EQ(model->Compute_MassProperties(1.0, RQ::MassProperties::Volume, tolerance, false, &properties),
              RQ::Error::No_errors);
    return properties.volume;
  }

  explicit CurvedModelSnapshot(RQ::CurvedModel const* model, double tolerance = 1e-9)
    : counts(Counts(model)), volume(Volume(model, tolerance)), tolerance_(tolerance)
  {
  }

  void Expect_Unchanged(RQ::CurvedModel const* model) const
  {
    ASSERT_NE(model, nullptr);
    std::array<int, 9> const now = Counts(model);
    for (int i = 0; i < 9; i++)
      EXPECT_EQ(now[i], counts[i]) << Classes[i];
    EXPECT_EQ(Volume(model, tolerance_), volume);
    EXPECT_EQ(model->Check_Integrity(0, nullptr), RQ::Error::No_errors);
  }

  std::array<int, 9> counts;
  double volume;

private:
  double tolerance_;
};

} // namespace RQTest

#endif
