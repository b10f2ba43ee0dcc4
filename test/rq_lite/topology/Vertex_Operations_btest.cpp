// Tests of the vertex operations: gluing, ungluing, merging the two edges of a vertex and
// killing a dangling edge with its tip.
#include <gtest/gtest.h>

#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/SolidTestScene.h"
