// The model size and the tolerances derived from it.
#include "rq/base/Tolerance.h"

#include "rq/base/IntervalVector3D.h"

namespace RQ
{

// Each tolerance is the model size over its own ratio, so all grow and shrink together with it.
void Tolerance::SetModelSize(double size)
{
  ModelSize_ = size;
  LargeSamePoint_ = size / LargeSamePoint_Ratio_;
  SamePoint_ = size / SamePoint_Ratio_;
  DivideByZero_ = size / DivideByZero_Ratio_;
  DefaultCurveFit_ = size / DefaultCurveFit_Ratio_;
  DefaultSurfaceFit_ = size / DefaultSurfaceFit_Ratio_;
}

void Tolerance::GetModelSizeExtentBox(IntervalVector3D& box)
{
  // The box is centred on the origin: size 1000 spans -1000 to 1000 on each axis.
  Interval const axis(-ModelSize_, ModelSize_);
  box = IntervalVector3D(axis, axis, axis);
}

} // namespace RQ
