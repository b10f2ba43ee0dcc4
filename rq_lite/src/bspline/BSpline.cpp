// BSpline data: construction, sizing, element access, index conversions and block moves.
#include "rq/bspline/BSpline.h"

namespace RQ
{

BSpline::BSpline(NumIndepVars numIndepVarsIn, Geometry* ownerIn)
  : numControlPoints{0, 0}, numKnots{0, 0}, degree{0, 0}, cpStride{0, 0},
    numIndepVars(numIndepVarsIn), numCoordinates(0), rational(false), bezierForm(false),
    owner(ownerIn)
{
}

BSpline::~BSpline() = default;

} // namespace RQ
