// Checks of curved models made by the export: every edge runs between its vertices, and
// the faces of a convex solid face outwards.
#ifndef TEST_VUSK_VUSKMODELCHECKS_H
#define TEST_VUSK_VUSKMODELCHECKS_H

#include <gtest/gtest.h>

#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/topology/Vertex.h"

namespace vusktest
{

// Every edge runs between its vertices: the ends of its attached curve's limits lie on
// its start and end vertices (by its sense).
inline void Expect_EdgesRunBetweenTheirVertices(std::vector<RQ::CurvedEdge*> const& edges)
{
  for (RQ::CurvedEdge const* edge : edges)
  {
    unsigned char sense = 0;
    RQ::Curve const* const curve = edge->Inquire_Curve(&sense);
    ASSERT_NE(curve, nullptr);
    RQ::Interval limits;
    ASSERT_EQ(RQ::Error::No_errors, edge->Inquire_CurveLimits(limits));
    RQ::Vector3D low, high;
    curve->Evaluate(limits.Min(), low);
    curve->Evaluate(limits.Max(), high);
    RQ::Vector3D const start = edge->Inquire_StartVertex()->Inquire_Point();
    RQ::Vector3D const end = edge->Inquire_EndVertex()->Inquire_Point();
    EXPECT_LT(start.Distance(sense == 0 ? low : high), 1e-6) << "edge at " << limits.Min() << " " << limits.Max();
    EXPECT_LT(end.Distance(sense == 0 ? high : low), 1e-6) << "edge at " << limits.Min() << " " << limits.Max();
  }
}

// Every face of a convex solid around `centre` faces outwards: its normal (turned for
// sense 1) at the middle of its surface's parameter box points away from the centre (the
// surfaces of the export span their faces).
inline void Expect_FacesPointOutwards(std::vector<RQ::CurvedFace*> const& faces, RQ::Vector3D const& centre)
{
  for (RQ::CurvedFace const* face : faces)
  {
    unsigned char sense = 0;
    RQ::Surface const* const surface = face->Inquire_Surface(&sense);
    ASSERT_NE(surface, nullptr);
    RQ::IntervalVector2D box;
    ASSERT_EQ(RQ::Error::No_errors, surface->Inquire_Limits(box));
    RQ::Vector3D point, du, dv, normal;
    ASSERT_EQ(RQ::Error::No_errors,
              surface->Evaluate_Normal(RQ::Vector2D(box.U().Midpoint(), box.V().Midpoint()), point, du, dv, normal));
    RQ::Vector3D away = point;
    away -= centre;
    double const outwards = normal.DotProduct(away) * (sense == 0 ? 1 : -1);
    EXPECT_GT(outwards, 0) << "face at " << point[0] << " " << point[1] << " " << point[2];
  }
}

} // namespace vusktest

#endif
