// The loop and face integrations of the operations layer stood in for, for the tests that
// check whole models: while an object of this kind lives, CurvedOperationsServices holds
// a loop integration that samples each coedge in (u,v) and sums the signed area of the
// polygon (seen from the face's side: negated for a face of sense 1), and a face
// integration that adds one unit of area and of volume per face, negated when asked to
// reverse the face. Enough to orient loops and to sign shells, not to measure anything.
#ifndef TEST_RQ_LITE_CURVED_CURVEDINTEGRATIONSTANDIN_H
#define TEST_RQ_LITE_CURVED_CURVEDINTEGRATIONSTANDIN_H

#include <cmath>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/MassProperties.h"
#include "rq/base/Vector2D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedOperationsServices.h"

namespace RQTest
{

class CurvedIntegrationStandIn
{
public:
  CurvedIntegrationStandIn() : previous_(RQ::CurvedOperationsServices::Inquire())
  {
    table_.Loop_Compute_Area2D = &Loop_Area;
    table_.Face_ProcessFace = &Face_Unit;
    RQ::CurvedOperationsServices::Install(&table_);
  }
  ~CurvedIntegrationStandIn() { RQ::CurvedOperationsServices::Install(previous_); }
  CurvedIntegrationStandIn(CurvedIntegrationStandIn const&) = delete;
  CurvedIntegrationStandIn& operator=(CurvedIntegrationStandIn const&) = delete;

private:
  static constexpr int Samples = 16;

  static RQ::Error Loop_Area(RQ::CurvedLoop const* loop, bool* zeroArea, bool* open, double* area)
  {
    *zeroArea = false;
    *open = false;
    *area = 0.0;
    RQ::EntityList<RQ::CurvedCoedge> coedges;
    loop->Inquire_Coedges(&coedges, nullptr);
    std::vector<RQ::Vector2D> polygon;
    for (int i = 0; i < coedges.Size(); i++)
    {
      RQ::CurvedCoedge const* const coedge = coedges[i];
      RQ::CurvedEdge const* const edge = coedge->Inquire_Edge();
      unsigned char edgeSense = 0;
      edge->Inquire_Curve(&edgeSense);
      RQ::Interval limits;
      RQ::Error error = edge->Inquire_CurveLimits(limits);
      if (error != RQ::Error::No_errors)
        return error;
      bool const fromLow = (coedge->Inquire_Orientation() == 0) == (edgeSense == 0);
      for (int k = 0; k < Samples; k++)
      {
        double const s = static_cast<double>(k) / Samples;
        double const t = fromLow ? limits.Min() + s * (limits.Max() - limits.Min())
                                 : limits.Max() - s * (limits.Max() - limits.Min());
        RQ::Vector2D uv;
        error = coedge->Evaluate_SurfaceParameter(t, uv);
        if (error != RQ::Error::No_errors)
          return error;
        polygon.push_back(uv);
      }
    }
    double twice = 0.0;
    for (size_t i = 0; i < polygon.size(); i++)
    {
      RQ::Vector2D const& a = polygon[i];
      RQ::Vector2D const& b = polygon[(i + 1) % polygon.size()];
      twice += a[0] * b[1] - b[0] * a[1];
    }
    unsigned char sense = 0;
    loop->Inquire_Face()->Inquire_Surface(&sense);
    *area = (sense == 0 ? 0.5 : -0.5) * twice;
    *zeroArea = std::fabs(*area) < 1e-12;
    return RQ::Error::No_errors;
  }

  static RQ::Error Face_Unit(RQ::CurvedFace const*, double, int, bool, RQ::Vector3D const*, unsigned char reverse,
                             double, bool, RQ::MassProperties* result)
  {
    double const sign = reverse ? -1.0 : 1.0;
    result->area += 1.0;
    result->volume += sign;
    return RQ::Error::No_errors;
  }

  RQ::CurvedOperationsServices table_{};
  RQ::CurvedOperationsServices const* previous_;
};

} // namespace RQTest

#endif
