// Mesh test models that operations may consume: axis-aligned boxes built into models that
// the test does not delete by itself. Add_Box puts a closed box with outward faces into a
// model (a new finite region behind its sheet, the infinite region in front); its faces
// follow MeshCube's rings, so face 0 is the bottom (z low), 1 the top, 2 the front (y low),
// 3 the back, 4 the left (x low) and 5 the right. Add_OpenSheet puts an open sheet of faces
// into a model. ModelKeeper deletes the models it watches that still exist when it goes, so a
// test never deletes a model an operation already deleted.
#ifndef TEST_RQ_LITE_MESH_MESHBOXTESTMODELS_H
#define TEST_RQ_LITE_MESH_MESHBOXTESTMODELS_H

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MeshCubeTestModel.h"
#include "rq/base/MassProperties.h"
#include "rq/object/EntityReference.h"

namespace RQTest
{

struct MeshBox
{
  RQ::MeshSheet* sheet = nullptr;
  RQ::MeshVertex* vertices[8] = {};
  RQ::MeshFace* faces[6] = {};
};

inline RQ::MeshModel* New_MeshModel()
{
  RQ::MeshModel* model = nullptr;
  EXPECT_EQ(RQ::MeshModel::Op_Create(&model), RQ::Error::No_errors);
  return model;
}

inline RQ::MeshRegion* InfiniteRegion(RQ::MeshModel const* model)
{
  RQ::EntityList<RQ::Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  return RQ::MeshRegion::Downcast(regions[0]);
}

// The box [lo, hi] as a closed shell of six quadrilaterals in `model`.
inline MeshBox Add_Box(RQ::MeshModel* model, RQ::Vector3D const& lo, RQ::Vector3D const& hi)
{
  MeshBox box;
  RQ::MeshRegion* region = nullptr;
  EXPECT_EQ(RQ::MeshRegion::Op_Create(model, false, &region), RQ::Error::No_errors);
  RQ::MeshShell* shells[2] = {};
  EXPECT_EQ(RQ::MeshShell::Op_Create(InfiniteRegion(model), RQ::Shell::SIGN_NEGATIVE, &shells[0]),
            RQ::Error::No_errors);
  EXPECT_EQ(RQ::MeshShell::Op_Create(region, RQ::Shell::SIGN_POSITIVE, &shells[1]), RQ::Error::No_errors);
  EXPECT_EQ(RQ::MeshSheet::Op_Create(model, &box.sheet, shells), RQ::Error::No_errors);
  for (int k = 0; k < 8; k++)
  {
    RQ::Vector3D const unit = MeshCube::Corner(k);
    RQ::Vector3D const point(lo[0] + unit[0] * (hi[0] - lo[0]), lo[1] + unit[1] * (hi[1] - lo[1]),
                             lo[2] + unit[2] * (hi[2] - lo[2]));
    EXPECT_EQ(RQ::MeshVertex::Op_Create(model, point, &box.vertices[k]), RQ::Error::No_errors);
  }
  for (int f = 0; f < 6; f++)
  {
    RQ::EntityList<RQ::MeshVertex> ring;
    for (int i = 0; i < 4; i++)
      ring.Append(box.vertices[MeshCube::Rings[f][i]]);
    EXPECT_EQ(RQ::MeshFace::Op_Create(box.sheet, &ring, nullptr, &box.faces[f], nullptr), RQ::Error::No_errors);
  }
  EXPECT_EQ(box.sheet->Compute_SurfaceVertexNormals(), RQ::Error::No_errors);
  return box;
}

// One open sheet (the infinite region's shell on both sides) with a face through each
// ring of point indices.
struct MeshOpenSheet
{
  RQ::MeshSheet* sheet = nullptr;
  std::vector<RQ::MeshVertex*> vertices;
  std::vector<RQ::MeshFace*> faces;
};

inline MeshOpenSheet Add_OpenSheet(RQ::MeshModel* model, std::vector<RQ::Vector3D> const& points,
                                   std::vector<std::vector<int>> const& rings)
{
  MeshOpenSheet open;
  RQ::MeshShell* shell = nullptr;
  EXPECT_EQ(RQ::MeshShell::Op_Create(InfiniteRegion(model), RQ::Shell::SIGN_NEGATIVE, &shell), RQ::Error::No_errors);
  RQ::MeshShell* shells[2] = {shell, shell};
  EXPECT_EQ(RQ::MeshSheet::Op_Create(model, &open.sheet, shells), RQ::Error::No_errors);
  for (RQ::Vector3D const& point : points)
  {
    RQ::MeshVertex* vertex = nullptr;
    EXPECT_EQ(RQ::MeshVertex::Op_Create(model, point, &vertex), RQ::Error::No_errors);
    open.vertices.push_back(vertex);
  }
  for (std::vector<int> const& indices : rings)
  {
    RQ::EntityList<RQ::MeshVertex> ring;
    for (int k : indices)
      ring.Append(open.vertices[k]);
    RQ::MeshFace* face = nullptr;
    EXPECT_EQ(RQ::MeshFace::Op_Create(open.sheet, &ring, nullptr, &face, nullptr), RQ::Error::No_errors);
    open.faces.push_back(face);
  }
  EXPECT_EQ(open.sheet->Compute_SurfaceVertexNormals(), RQ::Error::No_errors);
  return open;
}

// The edge between two vertices (either way round), null when none.
inline RQ::MeshEdge* EdgeBetween(RQ::Vertex const* a, RQ::Vertex const* b)
{
  RQ::EntityList<RQ::Edge> edges;
  RQ::Array<unsigned char> senses;
  a->Inquire_OrientedEdges(&edges, &senses, nullptr);
  for (int i = 0; i < edges.Size(); i++)
    if ((edges[i]->Inquire_StartVertex() == a && edges[i]->Inquire_EndVertex() == b) ||
        (edges[i]->Inquire_StartVertex() == b && edges[i]->Inquire_EndVertex() == a))
      return RQ::MeshEdge::Downcast(edges[i]);
  return nullptr;
}

inline RQ::MeshModel* New_Box(RQ::Vector3D const& lo, RQ::Vector3D const& hi)
{
  RQ::MeshModel* model = New_MeshModel();
  Add_Box(model, lo, hi);
  return model;
}

inline int FaceCount(RQ::Model const* model)
{
  int count = 0;
  model->Inquire_Faces(nullptr, &count);
  return count;
}

inline double Volume(RQ::Model const* model)
{
  RQ::MassProperties properties;
  EXPECT_EQ(model->Compute_MassProperties(1.0, RQ::MassProperties::Volume, 0.0, false, &properties),
            RQ::Error::No_errors);
  return properties.volume;
}

class ModelKeeper
{
public:
  ModelKeeper() = default;
  ModelKeeper(ModelKeeper const&) = delete;
  ModelKeeper& operator=(ModelKeeper const&) = delete;
  ~ModelKeeper()
  {
    for (auto& watched : watched_)
      if (RQ::MeshModel* const model = watched->Get())
        model->Delete();
  }
  RQ::MeshModel* Keep(RQ::MeshModel* model)
  {
    watched_.push_back(std::make_unique<RQ::EntityReference<RQ::MeshModel>>(model));
    return model;
  }
  void Keep(RQ::EntityList<RQ::MeshModel> const& models)
  {
    for (int i = 0; i < models.Size(); i++)
      Keep(models[i]);
  }

private:
  std::vector<std::unique_ptr<RQ::EntityReference<RQ::MeshModel>>> watched_;
};

} // namespace RQTest

#endif
