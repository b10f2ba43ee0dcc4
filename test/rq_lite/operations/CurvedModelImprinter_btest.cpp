// Tests of model imprinting.
#include "rq/operations/CurvedModelImprinter.h"

#include <gtest/gtest.h>

#include "CurvedImprintScene.h"
