// The curve repair table.
#include "rq/surfaces/CurveRepairServices.h"
