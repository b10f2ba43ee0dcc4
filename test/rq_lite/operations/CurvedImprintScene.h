// Scenes for the face-on-face and model imprinting tests: curved models of planar faces
// whose loops are polygons drawn in each plane's (u,v), and a watch on the surface
// intersections that the imprint makes.
//
// PlaneFaceModel: a curved model; each Add_Face puts a face (sense 0) on the given plane
// in a sheet of its own (no shells), with one outer loop over the (u,v) corners (counter-
// clockwise) and, when given, one hole (clockwise): a vertex per corner, an edge per side
// in a string of its own on the chord, and on each coedge the straight (u,v) segment.
// The scene watches its model and deletes it at the end unless an operation already did.
//
// CubeModel: the closed curved cube [0, 1]^3 moved by an offset, built like an importer
// builds it (one string per edge, a sheet per face, faces whose normals point out) and
// finished into a solid with the operations layer's own integrations. The scene deletes
// the model at the end.
//
// SurfaceIntersectionWatch: while it lives, the surface intersection entry of the curve
// projection table counts its calls and watches the curves it makes (entries read null
// once a curve is deleted). The table in force before comes back at the end.
#ifndef TEST_RQ_LITE_OPERATIONS_CURVEDIMPRINTSCENE_H
#define TEST_RQ_LITE_OPERATIONS_CURVEDIMPRINTSCENE_H

#include <gtest/gtest.h>

#include <vector>

#include "rq/base/Array.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/Line.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/topology/Face.h"
#include "rq/topology/Region.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"

namespace RQTest
{

// The plane through `origin` with the normal; u runs along xAxis.
inline RQ::Plane* New_Plane(RQ::Vector3D const& origin, RQ::Vector3D const& normal, RQ::Vector3D const& xAxis)
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(origin, normal, xAxis, &plane), RQ::Error::No_errors);
  return plane;
}

// z = 0 with (u,v) = (x,y), and x = c with (u,v) = (y,z).
inline RQ::Plane* Plane_Z0()
{
  return New_Plane(RQ::Vector3D(0.0, 0.0, 0.0), RQ::Vector3D(0.0, 0.0, 1.0), RQ::Vector3D(1.0, 0.0, 0.0));
}
inline RQ::Plane* Plane_X(double c)
{
  return New_Plane(RQ::Vector3D(c, 0.0, 0.0), RQ::Vector3D(1.0, 0.0, 0.0), RQ::Vector3D(0.0, 1.0, 0.0));
}

// The (u,v) rectangle [u0, u1] x [v0, v1], counter-clockwise.
inline std::vector<RQ::Vector2D> Rectangle(double u0, double v0, double u1, double v1)
{
  return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

class PlaneFaceModel
{
public:
  RQ::CurvedModel* model = nullptr;

  PlaneFaceModel()
  {
    OperationsServices::Install();
    RQ::BSplineServices::Install();
    EXPECT_EQ(RQ::CurvedModel::Op_Create(&model), RQ::Error::No_errors);
    watch_ = model;
  }
  ~PlaneFaceModel()
  {
    if (RQ::CurvedModel* const alive = watch_.Get())
    {
      EXPECT_EQ(alive->Delete(), RQ::Error::No_errors);
    }
  }
  PlaneFaceModel(PlaneFaceModel const&) = delete;
  PlaneFaceModel& operator=(PlaneFaceModel const&) = delete;

  bool Alive() const { return watch_.Get() != nullptr; }

  // A face on the plane over the outer corners (and the hole's, clockwise, when given).
  RQ::CurvedFace* Add_Face(RQ::Surface* plane, std::vector<RQ::Vector2D> const& outer,
                           std::vector<RQ::Vector2D> const& hole = {})
  {
    RQ::CurvedSheet* sheet = nullptr;
    EXPECT_EQ(RQ::CurvedSheet::Op_Create(model, &sheet, nullptr), RQ::Error::No_errors);
    RQ::CurvedFace* face = nullptr;
    EXPECT_EQ(RQ::CurvedFace::Op_Create(sheet, plane, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                        nullptr),
              RQ::Error::No_errors);
    Add_Loop(face, outer, true);
    if (!hole.empty())
      Add_Loop(face, hole, false);
    return face;
  }

  RQ::EntityList<RQ::CurvedFace> Faces() const
  {
    RQ::EntityList<RQ::Face> faces;
    model->Inquire_Faces(&faces, nullptr);
    RQ::EntityList<RQ::CurvedFace> curved;
    for (int i = 0; i < faces.Size(); i++)
      curved.Append(RQ::CurvedFace::Downcast(faces[i]));
    return curved;
  }

private:
  void Add_Loop(RQ::CurvedFace* face, std::vector<RQ::Vector2D> const& corners, bool outer)
  {
    RQ::Surface const* const surface = face->Inquire_Surface(nullptr);
    int const n = static_cast<int>(corners.size());
    std::vector<RQ::CurvedVertex*> vertices;
    for (RQ::Vector2D const& uv : corners)
    {
      RQ::Vector3D point(0.0, 0.0, 0.0);
      EXPECT_EQ(surface->Evaluate(uv, point), RQ::Error::No_errors);
      RQ::CurvedVertex* vertex = nullptr;
      EXPECT_EQ(RQ::CurvedVertex::Op_Create(model, point, &vertex), RQ::Error::No_errors);
      vertices.push_back(vertex);
    }
    RQ::EntityList<RQ::CurvedEdge> edges;
    RQ::Array<unsigned char> senses;
    RQ::EntityList<RQ::SurfaceCurve> none;
    for (int i = 0; i < n; i++)
    {
      edges.Append(Edge(vertices[i], vertices[(i + 1) % n]));
      senses.Append(0);
      none.Append(nullptr);
    }
    RQ::CurvedLoop* loop = nullptr;
    RQ::EntityList<RQ::CurvedCoedge> made;
    ASSERT_EQ(RQ::CurvedLoop::Op_Create(face, outer, &edges, &senses, nullptr, &none, nullptr, nullptr, &loop, &made),
              RQ::Error::No_errors);
    ASSERT_EQ(made.Size(), n);
    for (int i = 0; i < n; i++)
    {
      RQ::PSpaceCurve* segment = nullptr;
      EXPECT_EQ(RQ::PSpaceCurve::Create_Linear(surface, corners[i], corners[(i + 1) % n], &segment),
                RQ::Error::No_errors);
      EXPECT_EQ(made[i]->Attach_SurfaceCurve(segment, 0, nullptr), RQ::Error::No_errors);
    }
  }

  RQ::CurvedEdge* Edge(RQ::CurvedVertex* start, RQ::CurvedVertex* end)
  {
    RQ::CurvedString* string = nullptr;
    EXPECT_EQ(RQ::CurvedString::Op_Create(model, &string), RQ::Error::No_errors);
    RQ::CurvedEdge* edge = nullptr;
    EXPECT_EQ(RQ::CurvedEdge::Op_Create(string, start, end, nullptr, 0, nullptr, &edge), RQ::Error::No_errors);
    RQ::Line* line = nullptr;
    EXPECT_EQ(RQ::Line::Create(start->Inquire_Point(), end->Inquire_Point(), 0.0, &line), RQ::Error::No_errors);
    EXPECT_EQ(edge->Attach_Curve(line, 0, nullptr), RQ::Error::No_errors);
    return edge;
  }

  RQ::EntityReference<RQ::CurvedModel> watch_;
};

class CubeModel
{
public:
  explicit CubeModel(RQ::Vector3D const& offset) : scene_(Points(offset))
  {
    OperationsServices::Install();
    model = scene_.model;
    static constexpr int Corners[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                          {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (auto const& corners : Corners)
    {
      EXPECT_NE(scene_.Face(std::vector<int>(corners, corners + 4)), nullptr);
    }
    RQ::EntityList<RQ::CurvedModel> split;
    bool deleted = false;
    EXPECT_EQ(model->Op_Finish(&split, &deleted), RQ::Error::No_errors);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(split.Size(), 0);
  }
  CubeModel(CubeModel const&) = delete;
  CubeModel& operator=(CubeModel const&) = delete;

  RQ::CurvedModel* model = nullptr;

private:
  static std::vector<RQ::Vector3D> Points(RQ::Vector3D const& offset)
  {
    std::vector<RQ::Vector3D> points;
    for (int i = 0; i < 8; i++)
      points.emplace_back(offset.X() + (i & 1), offset.Y() + ((i >> 1) & 1), offset.Z() + ((i >> 2) & 1));
    return points;
  }

  CurvedPlanarFaceScene scene_;
};

class SurfaceIntersectionWatch
{
public:
  SurfaceIntersectionWatch() : previous_(RQ::CurveProjectionServices::Inquire())
  {
    table_ = *previous_;
    table_.Intersect_Surface = &Record;
    Current() = this;
    RQ::CurveProjectionServices::Install(&table_);
  }
  ~SurfaceIntersectionWatch()
  {
    RQ::CurveProjectionServices::Install(previous_);
    Current() = nullptr;
  }
  SurfaceIntersectionWatch(SurfaceIntersectionWatch const&) = delete;
  SurfaceIntersectionWatch& operator=(SurfaceIntersectionWatch const&) = delete;

  int calls = 0;
  RQ::EntityReferenceList<RQ::IntersectionCurve> curves;

private:
  static SurfaceIntersectionWatch*& Current()
  {
    static SurfaceIntersectionWatch* current = nullptr;
    return current;
  }
  static RQ::Error Record(RQ::Surface const* surface1, RQ::Surface const* surface2, RQ::IntervalVector2D const* limits1,
                          RQ::IntervalVector2D const* limits2, double tolerance,
                          RQ::EntityList<RQ::IntersectionCurve>* made)
  {
    SurfaceIntersectionWatch* const watch = Current();
    RQ::Error const error =
      watch->previous_->Intersect_Surface(surface1, surface2, limits1, limits2, tolerance, made);
    watch->calls++;
    watch->curves.Append_All(*made);
    return error;
  }

  RQ::CurveProjectionServices const* previous_;
  RQ::CurveProjectionServices table_;
};

// The targets of a source in the mapper, and the sources of a target.
inline RQ::EntityList<RQ::Entity> Targets(RQ::EntityMapper const* mapper, RQ::Entity const* source)
{
  RQ::Array<unsigned long> uids;
  mapper->Map_UID(RQ::UIDMapper::Entity_UID(source), &uids);
  RQ::EntityList<RQ::Entity> entities;
  for (int i = 0; i < uids.Size(); i++)
    entities.Append(RQ::Entity::Downcast(RQ::UIDMapper::UID_Entity(uids[i])));
  return entities;
}
inline RQ::EntityList<RQ::Entity> Sources(RQ::EntityMapper const* mapper, RQ::Entity const* target)
{
  RQ::Array<unsigned long> uids;
  mapper->ReverseMap_UID(RQ::UIDMapper::Entity_UID(target), &uids);
  RQ::EntityList<RQ::Entity> entities;
  for (int i = 0; i < uids.Size(); i++)
    entities.Append(RQ::Entity::Downcast(RQ::UIDMapper::UID_Entity(uids[i])));
  return entities;
}

} // namespace RQTest

#endif
