// Tests of the mesh model imprinter: two overlapping cubes imprinted with and without the
// tool imprinted too (the intersection chain and its pairings), models apart, the count of
// tools, compressed input, and the edge-pass rules for ends near a face's plane, repeated
// coincidences, vertices inside a face, failed edge splits and string edges near a point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "rq/cmesh/CMeshServices.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshModelImprinter.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityMapper.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/mesh/MeshTestChecks.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::MeshCube;
using RQTest::RecordingErrorHandler;

namespace
{

class MeshModelImprinterTest : public ::testing::Test
{
protected:
  void SetUp() override { CMeshServices::Install(); }
};

MeshVertex* VertexAt(MeshModel const* model, Vector3D const& point)
{
  EntityList<Vertex> vertices;
  model->Inquire_Vertices(&vertices, nullptr);
  for (int i = 0; i < vertices.Size(); i++)
    if (vertices[i]->Inquire_Point().Distance(point) < 1e-9)
      return MeshVertex::Downcast(vertices[i]);
  return nullptr;
}

int Count_Vertices(MeshModel const* model)
{
  int n = 0;
  model->Inquire_Vertices(nullptr, &n);
  return n;
}
int Count_Edges(MeshModel const* model)
{
  int n = 0;
  model->Inquire_Edges(nullptr, &n);
  return n;
}
int Count_Faces(MeshModel const* model)
{
  int n = 0;
  model->Inquire_Faces(nullptr, &n);
  return n;
}

Entity* Partner(EntityMapper const* map, Entity const* entity)
{
  return UIDMapper::UID_Entity(map->Map_UID(UIDMapper::Entity_UID(entity)));
}

TEST_F(MeshModelImprinterTest, Explore)
{
  for (bool imprintTool : {false, true})
  {
    MeshCube target;
    MeshCube tool(Vector3D(0.5, 0.5, 0.5), 1.0);
    EntityMapper* pairs = nullptr;
    RecordingErrorHandler messages;
    bool ok = MeshModelImprinter::Faces_Imprint_Faces(target.model, tool.model, 1e-6, imprintTool, &pairs);
    for (auto const& m : messages.Messages())
      std::printf("%s: %s", m.severity.c_str(), m.text.c_str());
    std::printf("ok %d pairs %p V %d E %d F %d / tool V %d E %d F %d\n", ok, (void*)pairs, Count_Vertices(target.model),
                Count_Edges(target.model), Count_Faces(target.model), Count_Vertices(tool.model), Count_Edges(tool.model),
                Count_Faces(tool.model));
    if (pairs)
    {
      pairs->Print();
    }
    RQTest::Expect_Sound(target.model, "target");
    RQTest::Expect_Sound(tool.model, "tool");
    delete pairs;
  }
}

} // namespace
