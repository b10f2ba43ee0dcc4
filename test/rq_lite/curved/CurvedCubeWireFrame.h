// The wire frame of the unit cube [0, 1]^3 built the way a file importer builds it: a
// curved model, a vertex per corner, and per side an edge made without a curve and then
// given its line with Attach_Curve and an interval. Corner i sits at (i & 1, i >> 1 & 1,
// i >> 2 & 1); side s joins Sides[s][0] to Sides[s][1] (x sides first, then y, then z).
// The x and y sides lie on lines over exactly [0, 1], so the line itself is attached; the
// four z sides lie on lines over [-0.5, 1.5], so the edge gets a trimmed curve over
// [0, 1]. Every edge runs with its line (sense 0).
//
// `stringFor` (optional) gives the string that holds each side's edge; without it the
// edges are stringless wire edges. The lines are bound by their edges alone, so deleting
// the model deletes them too.
#ifndef TEST_RQ_LITE_CURVED_CURVEDCUBEWIREFRAME_H
#define TEST_RQ_LITE_CURVED_CURVEDCUBEWIREFRAME_H

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Line.h"

namespace RQTest
{

struct CurvedCubeWireFrame
{
  static constexpr int Sides[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                       {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  static constexpr int FirstTrimmedSide = 8;

  using StringFor = std::function<RQ::CurvedString*(RQ::CurvedModel* model, int side)>;

  static RQ::Vector3D Corner(int i)
  {
    return RQ::Vector3D(static_cast<double>(i & 1), static_cast<double>((i >> 1) & 1), static_cast<double>((i >> 2) & 1));
  }

  explicit CurvedCubeWireFrame(StringFor const& stringFor = StringFor())
  {
    EXPECT_EQ(RQ::CurvedModel::Op_Create(&model), RQ::Error::No_errors);
    for (int i = 0; i < 8; i++)
      EXPECT_EQ(RQ::CurvedVertex::Op_Create(model, Corner(i), &corners[i]), RQ::Error::No_errors);
    RQ::Interval const side(0.0, 1.0);
    for (int s = 0; s < 12; s++)
    {
      RQ::Vector3D const start = Corner(Sides[s][0]);
      RQ::Vector3D direction = Corner(Sides[s][1]);
      direction -= start;
      RQ::Interval const limits = s < FirstTrimmedSide ? side : RQ::Interval(-0.5, 1.5);
      EXPECT_EQ(RQ::Line::Create(start, direction, limits, &lines[s]), RQ::Error::No_errors);
      RQ::CurvedString* const string = stringFor ? stringFor(model, s) : nullptr;
      EXPECT_EQ(RQ::CurvedEdge::Op_Create(string, corners[Sides[s][0]], corners[Sides[s][1]], nullptr, 0, nullptr,
                                          &edges[s]),
                RQ::Error::No_errors);
      EXPECT_EQ(edges[s]->Attach_Curve(lines[s], 0, &side), RQ::Error::No_errors);
    }
  }
  ~CurvedCubeWireFrame() { EXPECT_EQ(model->Delete(), RQ::Error::No_errors); }
  CurvedCubeWireFrame(CurvedCubeWireFrame const&) = delete;
  CurvedCubeWireFrame& operator=(CurvedCubeWireFrame const&) = delete;

  RQ::CurvedModel* model = nullptr;
  std::array<RQ::CurvedVertex*, 8> corners{};
  std::array<RQ::CurvedEdge*, 12> edges{};
  std::array<RQ::Line*, 12> lines{};
};

} // namespace RQTest

#endif
