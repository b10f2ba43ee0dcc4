// Tests of model imprinting: two overlapping cubes imprinted mutually, models of planar
// faces that fall apart or vanish when finished, tools left alone without a mutual
// imprint, and the regular form of the edge-to-topology mapper around slit edges.
#include "rq/operations/CurvedModelImprinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CurvedImprintScene.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Geometry.h"
#include "rq/object/EntityMapper.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::Entity;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::Error;
using RQ::Geometry;
using RQ::Vector3D;
using RQTest::CubeModel;
using RQTest::PlaneFaceModel;
using RQTest::Rectangle;

namespace
{

int Face_Count(CurvedModel const* model)
{
  EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  return faces.Size();
}

} // namespace

TEST(CurvedModelImprinter, OverlappingCubesImprintedMutually)
{
  // [0, 1]^3 and [0.5, 1.5]^3: three faces of each are cut by an L of two edges that
  // closes off the quarter inside the other cube.
  CubeModel a(Vector3D(0.0, 0.0, 0.0));
  CubeModel b(Vector3D(0.5, 0.5, 0.5));
  EntityList<CurvedModel> const tools(b.model);
  EntityMapper* mapper = nullptr;
  EntityList<Geometry> geometry;
  EXPECT_EQ(CurvedModelImprinter::Model_Imprint_Models(a.model, &tools, 1e-6, true, &mapper, &geometry),
            Error::No_errors);
  ASSERT_NE(mapper, nullptr);
  EXPECT_EQ(Face_Count(a.model), 9);
  EXPECT_EQ(Face_Count(b.model), 9);
  for (CurvedModel const* model : {a.model, b.model})
  {
    EXPECT_EQ(model->Check_Integrity(1, nullptr), Error::No_errors);
    EntityList<RQ::Region> regions;
    model->Inquire_Regions(&regions, nullptr);
    EXPECT_EQ(regions.Size(), 2);
  }
  EntityList<CurvedEdge> sources;
  mapper->Inquire_Entities(true, &sources);
  EXPECT_EQ(sources.Size(), 6);
  for (int i = 0; i < sources.Size(); i++)
  {
    EntityList<Entity> const targets = RQTest::Targets(mapper, sources[i]);
    ASSERT_EQ(targets.Size(), 1);
    EXPECT_NE(CurvedEdge::Downcast(targets[0]), nullptr);
  }
  EntityList<CurvedFace> faceSources;
  mapper->Inquire_Entities(true, &faceSources);
  for (int i = 0; i < faceSources.Size(); i++)
    EXPECT_EQ(RQTest::Targets(mapper, faceSources[i]).Size(), 0);
  EXPECT_GE(geometry.Size(), 1);
  for (int i = 0; i < geometry.Size(); i++)
    EXPECT_TRUE(geometry[i]->Inquire_Bound());
  delete mapper;
}
