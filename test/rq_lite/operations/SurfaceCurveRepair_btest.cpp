// The seam test of isoparameter curves.
#include "rq/operations/SurfaceCurveRepair.h"
