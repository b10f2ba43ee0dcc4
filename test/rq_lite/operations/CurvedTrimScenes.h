// Scenes for the model trimmer's tests: closed box columns built of planar faces whose
// sides are cut by hand at the middle level, as an imprint would have cut them, and the
// keeper that deletes every model a test has made or been handed.
//
// A column over [x0, x1] x [y0, y1] has the z levels z0 < z1 < z2: a bottom face at z0, a
// top face at z2, four lower side faces between z0 and z1 and four upper ones between z1
// and z2. The four ring edges at z1 are the cut. Its corner k*4 + c (counted from the
// column's first point) lies on level k at the square corner c: (x0, y0), (x1, y0),
// (x1, y1), (x0, y1). Faces are built through CurvedPlanarFaceScene, each in a sheet of its
// own; their normals point out of the column, or into it for a column that bounds a void.
//
// ModelKeeper watches models with entity references and deletes those that still exist
// when it goes, so that a test may hand it every model a trim lists or leaves behind.
#ifndef TEST_RQ_LITE_OPERATIONS_CURVEDTRIMSCENES_H
#define TEST_RQ_LITE_OPERATIONS_CURVEDTRIMSCENES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"

namespace RQTest
{

class ModelKeeper
{
public:
  ModelKeeper() = default;
  ModelKeeper(ModelKeeper const&) = delete;
  ModelKeeper& operator=(ModelKeeper const&) = delete;
  ~ModelKeeper()
  {
    // A model kept twice reads null once the first entry has deleted it.
    for (int i = 0; i < watched_.Size(); i++)
    {
      if (RQ::CurvedModel* const model = watched_[i])
      {
        EXPECT_EQ(model->Delete(), RQ::Error::No_errors);
      }
    }
  }
  void Keep(RQ::CurvedModel* model)
  {
    if (model)
      watched_.Append(model);
  }
  void Keep(RQ::EntityList<RQ::CurvedModel> const& models) { watched_.Append_All(models); }

private:
  RQ::EntityReferenceList<RQ::CurvedModel> watched_;
};

// Hands the scene's model to the keeper; the planar scene gets an empty model of its own
// to delete instead.
inline RQ::CurvedModel* Take_Model(CurvedPlanarFaceScene& scene, ModelKeeper& keeper)
{
  RQ::CurvedModel* const model = scene.model;
  keeper.Keep(model);
  EXPECT_EQ(RQ::CurvedModel::Op_Create(&scene.model), RQ::Error::No_errors);
  return model;
}

struct ColumnBox
{
  double x0, x1, y0, y1, z0, z1, z2;
  bool bounding_void; // normals into the box
};

// The faces of one column, by level.
struct ColumnFaces
{
  std::vector<RQ::CurvedFace*> lower; // bottom, then the four lower sides
  std::vector<RQ::CurvedFace*> upper; // top, then the four upper sides
  std::vector<RQ::CurvedEdge*> ring;  // the cut at the middle level
  int firstPoint = 0;

  std::vector<RQ::CurvedFace*> All() const
  {
    std::vector<RQ::CurvedFace*> all(lower);
    all.insert(all.end(), upper.begin(), upper.end());
    return all;
  }
};

// Columns in one model. The model is handed to a ModelKeeper once built (Take_Model), since
// trimming may delete or split it.
class ColumnScene
{
public:
  // With `slit`, the first column's top face holds a slit edge from its corner 8 to the
  // middle of the face (point 12 * boxes), run out and back in the face's one loop.
  explicit ColumnScene(std::vector<ColumnBox> const& boxes, bool slit = false)
    : scene_(Points(boxes, slit)), slit_(slit ? static_cast<int>(boxes.size()) * 12 : -1)
  {
    for (size_t b = 0; b < boxes.size(); b++)
      columns.push_back(Column(static_cast<int>(b) * 12, boxes[b].bounding_void));
  }
  ColumnScene(ColumnScene const&) = delete;
  ColumnScene& operator=(ColumnScene const&) = delete;

  std::vector<ColumnFaces> columns;

  RQ::CurvedModel* Model() const { return scene_.model; }
  RQ::CurvedEdge* Edge(int a, int b) { return scene_.Edge(a, b); }
  RQTest::CurvedPlanarFaceScene& Planar() { return scene_; }

  RQ::CurvedModel* Take_Model(ModelKeeper& keeper) { return RQTest::Take_Model(scene_, keeper); }

  // Finishes the model and expects it to stay one model.
  void Finish()
  {
    RQ::EntityList<RQ::CurvedModel> split;
    bool deleted = false;
    ASSERT_EQ(scene_.model->Op_Finish(&split, &deleted), RQ::Error::No_errors);
    ASSERT_FALSE(deleted);
    ASSERT_EQ(split.Size(), 0);
  }

private:
  static std::vector<RQ::Vector3D> Points(std::vector<ColumnBox> const& boxes, bool slit)
  {
    std::vector<RQ::Vector3D> points;
    for (ColumnBox const& b : boxes)
      for (double z : {b.z0, b.z1, b.z2})
      {
        points.push_back(RQ::Vector3D(b.x0, b.y0, z));
        points.push_back(RQ::Vector3D(b.x1, b.y0, z));
        points.push_back(RQ::Vector3D(b.x1, b.y1, z));
        points.push_back(RQ::Vector3D(b.x0, b.y1, z));
      }
    if (slit)
      points.push_back(RQ::Vector3D(0.5 * (boxes[0].x0 + boxes[0].x1), 0.5 * (boxes[0].y0 + boxes[0].y1), boxes[0].z2));
    return points;
  }

  RQ::CurvedFace* Face(std::vector<int> corners, bool inward)
  {
    if (inward)
      std::reverse(corners.begin(), corners.end());
    RQ::CurvedFace* const face = scene_.Face(corners);
    EXPECT_NE(face, nullptr);
    return face;
  }

  ColumnFaces Column(int p, bool inward)
  {
    ColumnFaces faces;
    faces.firstPoint = p;
    faces.lower.push_back(Face({p + 0, p + 3, p + 2, p + 1}, inward));
    if (p == 0 && slit_ >= 0)
      faces.upper.push_back(Face({p + 8, p + 9, p + 10, p + 11, p + 8, slit_}, inward));
    else
      faces.upper.push_back(Face({p + 8, p + 9, p + 10, p + 11}, inward));
    for (int k = 0; k < 2; k++)
      for (int c = 0; c < 4; c++)
      {
        int const a = p + 4 * k + c;
        int const b = p + 4 * k + (c + 1) % 4;
        (k == 0 ? faces.lower : faces.upper).push_back(Face({a, b, b + 4, a + 4}, inward));
      }
    for (int c = 0; c < 4; c++)
      faces.ring.push_back(scene_.Edge(p + 4 + c, p + 4 + (c + 1) % 4));
    return faces;
  }

  RQTest::CurvedPlanarFaceScene scene_;
  int slit_;
};

// The closed cube [0, 1]^3 moved by the offset, finished into a solid (faces in sheets of
// their own, normals out) and handed to the keeper.
inline RQ::CurvedModel* Cube(ModelKeeper& keeper, RQ::Vector3D const& offset)
{
  std::vector<RQ::Vector3D> points;
  for (int i = 0; i < 8; i++)
    points.emplace_back(offset.X() + (i & 1), offset.Y() + ((i >> 1) & 1), offset.Z() + ((i >> 2) & 1));
  CurvedPlanarFaceScene scene(points);
  static constexpr int Corners[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (auto const& corners : Corners)
  {
    EXPECT_NE(scene.Face(std::vector<int>(corners, corners + 4)), nullptr);
  }
  RQ::EntityList<RQ::CurvedModel> split;
  bool deleted = false;
  EXPECT_EQ(scene.model->Op_Finish(&split, &deleted), RQ::Error::No_errors);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(split.Size(), 0);
  return Take_Model(scene, keeper);
}

// The faces of a model as a set.
inline std::set<RQ::CurvedFace*> Model_FaceSet(RQ::CurvedModel const* model)
{
  RQ::EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  std::set<RQ::CurvedFace*> set;
  for (int i = 0; i < faces.Size(); i++)
    set.insert(RQ::CurvedFace::Downcast(faces[i]));
  return set;
}

inline std::set<RQ::CurvedFace*> FaceSet(RQ::EntityList<RQ::CurvedFace> const& faces)
{
  std::set<RQ::CurvedFace*> set;
  for (int i = 0; i < faces.Size(); i++)
    set.insert(faces[i]);
  return set;
}

inline std::set<RQ::CurvedFace*> FaceSet(std::vector<RQ::CurvedFace*> const& faces)
{
  return std::set<RQ::CurvedFace*>(faces.begin(), faces.end());
}

inline std::set<RQ::CurvedFace*> Union(std::set<RQ::CurvedFace*> a, std::set<RQ::CurvedFace*> const& b)
{
  a.insert(b.begin(), b.end());
  return a;
}

// A tool model holding one face on the plane through `origin` with `normal`, with the face
// sense given; kept by the keeper.
inline RQ::CurvedFace* ToolFace(ModelKeeper& keeper, RQ::Vector3D const& origin, RQ::Vector3D const& normal,
                                unsigned char sense, RQ::CurvedModel** tool = nullptr)
{
  RQ::CurvedModel* model = nullptr;
  EXPECT_EQ(RQ::CurvedModel::Op_Create(&model), RQ::Error::No_errors);
  keeper.Keep(model);
  RQ::Vector3D x = normal.Perpendicular();
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(origin, normal, x, &plane), RQ::Error::No_errors);
  RQ::CurvedSheet* sheet = nullptr;
  EXPECT_EQ(RQ::CurvedSheet::Op_Create(model, &sheet, nullptr), RQ::Error::No_errors);
  RQ::CurvedFace* face = nullptr;
  EXPECT_EQ(RQ::CurvedFace::Op_Create(sheet, plane, sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                      nullptr),
            RQ::Error::No_errors);
  if (tool)
    *tool = model;
  return face;
}

} // namespace RQTest

#endif
