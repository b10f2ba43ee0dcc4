// PolygonStaticTriangulator: the Polygon that collects triangles as vertex indices. Each
// vertex datum is taken as an unsigned 32-bit index (the datum pointer's value), and every
// triangle appends its three indices (previous, tip, next) to the output array, which the
// caller owns and which must outlive the triangulation. One thread at a time.
#ifndef RQ_SURFACES_POLYGONSTATICTRIANGULATOR_H
#define RQ_SURFACES_POLYGONSTATICTRIANGULATOR_H

#include "rq/surfaces/Polygon.h"

namespace RQ
{

class PolygonStaticTriangulator : public Polygon
{
public:
  explicit PolygonStaticTriangulator(Array<unsigned int>* output) : output_(output) {}
  ~PolygonStaticTriangulator() override;

  // Appends the three indices; true.
  bool Save_Triangle(void const** previous, void const* tip, void const* next) override;

private:
  Array<unsigned int>* output_;
};

} // namespace RQ

#endif
