// The reference check of the mesh operations: seeded random solids made with OpenCASCADE
// (boxes, cylinders, cones, spheres, tori and drilled boxes, at random sizes, places and
// turns), tessellated by it and built into mesh models as a user builds them (one sheet of
// triangles between the outside and the inside, vertices merged where the face
// tessellations meet), then finished, finished after some triangles were wound the other
// way, or finished and split by a plane. Each answer is compared with the same solid:
// the volume and area of the finished model with those of the triangles it was built
// from (to rounding), the volume of a split with OpenCASCADE's common part of the solid
// and the half-space (to the tessellation's error), and the classification of random
// points away from the surface with BRepClass3d_SolidClassifier.
//
// Counted as failures: a wrong result with status 0; a lost model (a finish that deletes
// it); a failure that changes the model it was given; a failure whose message is an
// internal text ("INTERNAL ERROR"). A failure that says why and keeps the model is a
// refusal, counted apart. Each failure is printed with the seed and the index of its
// case. Header only, for the test program and the bench mode; one thread.
#pragma once

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SeededCampaign.h"
#include "rq/base/MassProperties.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshShell.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"
#include "rq/surfaces/Plane.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace MeshReference
{

enum class Operation
{
  Finish,
  Orient,
  Split
};

inline char const* Name(Operation op)
{
  switch (op)
  {
  case Operation::Finish:
    return "finish";
  case Operation::Orient:
    return "orient";
  default:
    return "split";
  }
}

// The totals of a campaign.
struct Tally
{
  int cases = 0;
  int succeeded = 0;
  int refused = 0;       // failed, said why and kept the model
  int wrongSuccess = 0;  // status 0 with a wrong result
  int lostModel = 0;
  int changedOperand = 0;
  int internalMessage = 0;
  std::vector<std::string> failures;  // one line each, with the seed and the index

  int Failures() const { return wrongSuccess + lostModel + changedOperand + internalMessage; }
};

// One random solid, its triangles (each corner a point, wound outwards) and the
// tessellation's deflection.
struct Solid
{
  std::string kind;
  TopoDS_Shape shape;
  std::vector<std::array<gp_Pnt, 3>> triangles;
  double deflection = 0.0;
  double size = 1.0;
};

inline gp_Trsf Random_Placement(std::mt19937_64& random)
{
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  gp_Trsf turn, move;
  gp_Dir const axis(unit(random) + 1e-3, unit(random), unit(random));
  turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), axis), 3.14159 * unit(random));
  move.SetTranslation(gp_Vec(unit(random), unit(random), unit(random)));
  return move * turn;
}

// Tessellates the solid's shape at the deflection given into outward-wound triangles.
inline void Tessellate(Solid& solid, double deflection)
{
  solid.deflection = deflection;
  BRepMesh_IncrementalMesh mesher(solid.shape, solid.deflection, false, 0.5, false);
  solid.triangles.clear();
  for (TopExp_Explorer faces(solid.shape, TopAbs_FACE); faces.More(); faces.Next())
  {
    TopoDS_Face const face = TopoDS::Face(faces.Current());
    TopLoc_Location location;
    Handle(Poly_Triangulation) const mesh = BRep_Tool::Triangulation(face, location);
    if (mesh.IsNull())
      continue;
    bool const reversed = face.Orientation() == TopAbs_REVERSED;
    for (int t = 1; t <= mesh->NbTriangles(); t++)
    {
      int a = 0, b = 0, c = 0;
      mesh->Triangle(t).Get(a, b, c);
      if (reversed)
        std::swap(b, c);
      solid.triangles.push_back({mesh->Node(a).Transformed(location.Transformation()),
                                 mesh->Node(b).Transformed(location.Transformation()),
                                 mesh->Node(c).Transformed(location.Transformation())});
    }
  }
}

inline Solid Random_Solid(std::mt19937_64& random)
{
  std::uniform_real_distribution<double> scale(0.5, 2.0);
  std::uniform_int_distribution<int> pick(0, 5);
  Solid solid;
  double const s = scale(random);
  solid.size = s;
  switch (pick(random))
  {
  case 0:
    solid.kind = "box";
    solid.shape = BRepPrimAPI_MakeBox(s, 0.7 * s, 0.4 * s).Shape();
    break;
  case 1:
    solid.kind = "cylinder";
    solid.shape = BRepPrimAPI_MakeCylinder(0.3 * s, s).Shape();
    break;
  case 2:
    solid.kind = "cone";
    solid.shape = BRepPrimAPI_MakeCone(0.4 * s, 0.1 * s, 0.8 * s).Shape();
    break;
  case 3:
    solid.kind = "sphere";
    solid.shape = BRepPrimAPI_MakeSphere(0.5 * s).Shape();
    break;
  case 4:
    solid.kind = "torus";
    solid.shape = BRepPrimAPI_MakeTorus(0.5 * s, 0.15 * s).Shape();
    break;
  default:
    solid.kind = "drilled box";
    solid.shape = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(s, s, 0.5 * s).Shape(),
                                  BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0.5 * s, 0.5 * s, -s), gp_Dir(0, 0, 1)),
                                                           0.2 * s, 3 * s)
                                    .Shape())
                    .Shape();
    break;
  }
  solid.shape = BRepBuilderAPI_Transform(solid.shape, Random_Placement(random), true).Shape();
  Tessellate(solid, 0.01 * s);
  return solid;
}

// The volume and area of closed triangles (the divergence theorem; outward winding).
inline std::array<double, 2> Triangles_VolumeArea(std::vector<std::array<gp_Pnt, 3>> const& triangles)
{
  double volume = 0.0, area = 0.0;
  for (auto const& t : triangles)
  {
    gp_Vec const a(t[0].XYZ()), b(t[1].XYZ()), c(t[2].XYZ());
    volume += a.Dot(b.Crossed(c)) / 6.0;
    area += 0.5 * gp_Vec(t[0], t[1]).Crossed(gp_Vec(t[0], t[2])).Magnitude();
  }
  return {volume, area};
}

// A mesh model of one sheet between the infinite region's shell (in front) and a finite
// region's (behind), built from the triangles; vertices within 1e-9 of each other are one.
// The triangles whose index `turn` answers true for are wound the other way. Null when a
// step fails.
template <class Turn>
RQ::MeshModel* Build_MeshModel(Solid const& solid, Turn turn)
{
  RQ::MeshModel* model = nullptr;
  if (RQ::MeshModel::Op_Create(&model) != RQ::Error::No_errors || !model)
    return nullptr;
  RQ::EntityList<RQ::Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  RQ::MeshRegion* region = nullptr;
  RQ::MeshShell* shells[2] = {nullptr, nullptr};
  RQ::MeshSheet* sheet = nullptr;
  bool made = RQ::MeshRegion::Op_Create(model, false, &region) == RQ::Error::No_errors &&
              RQ::MeshShell::Op_Create(RQ::MeshRegion::Downcast(regions[0]), RQ::Shell::SIGN_NEGATIVE, &shells[0]) ==
                RQ::Error::No_errors &&
              RQ::MeshShell::Op_Create(region, RQ::Shell::SIGN_POSITIVE, &shells[1]) == RQ::Error::No_errors &&
              RQ::MeshSheet::Op_Create(model, &sheet, shells) == RQ::Error::No_errors;
  std::map<std::array<long long, 3>, RQ::MeshVertex*> vertices;
  auto vertex = [&](gp_Pnt const& p) -> RQ::MeshVertex* {
    std::array<long long, 3> const key = {std::llround(p.X() * 1e9), std::llround(p.Y() * 1e9),
                                          std::llround(p.Z() * 1e9)};
    auto found = vertices.find(key);
    if (found != vertices.end())
      return found->second;
    RQ::MeshVertex* v = nullptr;
    if (RQ::MeshVertex::Op_Create(model, RQ::Vector3D(p.X(), p.Y(), p.Z()), &v) != RQ::Error::No_errors)
      return nullptr;
    vertices[key] = v;
    return v;
  };
  for (std::size_t t = 0; made && t < solid.triangles.size(); t++)
  {
    RQ::EntityList<RQ::MeshVertex> ring;
    for (gp_Pnt const& p : solid.triangles[t])
      ring.Append(vertex(p));
    if (!ring[0] || !ring[1] || !ring[2])
    {
      made = false;
      break;
    }
    // The tessellation's slivers at poles and apexes.
    if (ring[0] == ring[1] || ring[1] == ring[2] || ring[2] == ring[0])
      continue;
    if (turn(t))
    {
      RQ::MeshVertex* const first = ring[1];
      ring[1] = ring[2];
      ring[2] = first;
    }
    RQ::MeshFace* face = nullptr;
    made = RQ::MeshFace::Op_Create(sheet, &ring, nullptr, &face, nullptr) == RQ::Error::No_errors;
  }
  if (!made)
  {
    model->Delete();
    return nullptr;
  }
  return model;
}

inline double Model_Volume(RQ::MeshModel const* model, double* area, RQ::Error* status)
{
  RQ::MassProperties properties;
  *status = model->Compute_MassProperties(1.0, RQ::MassProperties::Volume | RQ::MassProperties::Area, 1e-9, false,
                                          &properties);
  *area = properties.area;
  return properties.volume;
}

inline double Shape_Volume(TopoDS_Shape const& shape)
{
  GProp_GProps properties;
  BRepGProp::VolumeProperties(shape, properties, 1e-7, Standard_True);
  return properties.Mass();
}

// Runs case `index` of the campaign: one solid and one operation.
inline void Run_Case(std::uint64_t seed, std::size_t index, Tally& tally)
{
  std::mt19937_64 random(varn_test::CaseSeed(seed, index));
  Operation const op = static_cast<Operation>(index % 3);
  Solid const solid = Random_Solid(random);
  tally.cases++;
  auto fail = [&](int& counter, std::string const& what) {
    counter++;
    std::ostringstream line;
    line << "seed " << seed << " case " << index << " (" << solid.kind << ", " << Name(op) << "): " << what;
    tally.failures.push_back(line.str());
  };
  std::array<double, 2> const exact = Triangles_VolumeArea(solid.triangles);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double const fraction = op == Operation::Orient ? 0.05 + 0.3 * unit(random) : 0.0;
  std::vector<bool> turned(solid.triangles.size());
  for (std::size_t t = 1; t < turned.size(); t++)
    turned[t] = unit(random) < fraction;
  RQ::MeshModel* const built = Build_MeshModel(solid, [&](std::size_t t) { return bool(turned[t]); });
  if (!built)
  {
    fail(tally.wrongSuccess, "the mesh model could not be built");
    return;
  }
  RQ::EntityReference<RQ::MeshModel> const model(built);
  RQTest::RecordingErrorHandler log;
  auto internal = [&]() {
    for (std::string const& text : log.Texts("error"))
      if (text.find("INTERNAL ERROR") != std::string::npos)
        return text;
    return std::string();
  };
  RQ::EntityList<RQ::MeshModel> split;
  bool deleted = false;
  RQ::Error status = built->Op_Finish(0.0, false, false, &split, &deleted);
  for (int i = 0; i < split.Size(); i++)
    split[i]->Delete();
  if (deleted || !model.Get())
  {
    fail(tally.lostModel, "the finish deleted the model (status " +
                            std::string(status.ToCharString().ConstData()) + ")");
    return;
  }
  if (std::string const text = internal(); !text.empty())
    fail(tally.internalMessage, text);
  if (status != RQ::Error::No_errors)
  {
    tally.refused++;
    model.Get()->Delete();
    return;
  }
  double area = 0.0;
  RQ::Error measured;
  double const volume = Model_Volume(model.Get(), &area, &measured);
  // The model holds the triangles it was built from: their volume and area to rounding.
  double const tolerance = 1e-9 * std::max(1.0, exact[1] * solid.size);
  bool const right = measured == RQ::Error::No_errors && split.Size() == 0 &&
                     std::fabs(volume - exact[0]) <= tolerance && std::fabs(area - exact[1]) <= tolerance &&
                     model.Get()->Check_Integrity(0, nullptr) == RQ::Error::No_errors;
  if (!right)
  {
    std::ostringstream what;
    what << "finish: status 0, volume " << volume << " (triangles " << exact[0] << "), area " << area << " ("
         << exact[1] << "), " << split.Size() << " split off";
    fail(tally.wrongSuccess, what.str());
    model.Get()->Delete();
    return;
  }
  // Points at least three deflections off the surface are classified as OpenCASCADE does.
  RQ::Array<RQ::Vector3D> points;
  std::vector<TopAbs_State> expected;
  std::uniform_real_distribution<double> coordinate(-1.5 - solid.size, 1.5 + solid.size);
  for (int k = 0; k < 60; k++)
  {
    gp_Pnt const p(coordinate(random), coordinate(random), coordinate(random));
    BRepClass3d_SolidClassifier classifier(solid.shape, p, 3 * solid.deflection);
    if (classifier.State() != TopAbs_IN && classifier.State() != TopAbs_OUT)
      continue;
    points.Append(RQ::Vector3D(p.X(), p.Y(), p.Z()));
    expected.push_back(classifier.State());
  }
  RQ::Array<RQ::IsectProjPoint> records;
  RQ::Array<RQ::SetClassification> classes;
  if (model.Get()->Classify_Coords(points, records, classes) != RQ::Error::No_errors || classes.Size() != points.Size())
    fail(tally.wrongSuccess, "the points could not be classified");
  else
    for (int k = 0; k < points.Size(); k++)
      if ((classes[k] == RQ::SetClassification_In) != (expected[k] == TopAbs_IN))
      {
        fail(tally.wrongSuccess, "a point classified the other way");
        break;
      }
  if (op != Operation::Split)
  {
    tally.succeeded++;
    model.Get()->Delete();
    return;
  }
  // A plane through the solid's box, at a random turn.
  gp_Pnt centre(0, 0, 0);
  for (auto const& t : solid.triangles)
    centre.Translate(gp_Vec(t[0].XYZ() / double(solid.triangles.size())));
  gp_Dir const normal(unit(random) - 0.5 + 1e-3, unit(random) - 0.5, unit(random) - 0.5);
  gp_Pnt const through = centre.Translated(gp_Vec(normal) * (0.2 * solid.size * (unit(random) - 0.5)));
  RQ::Plane* plane = nullptr;
  gp_Dir const along = std::fabs(normal.X()) < 0.9 ? normal.Crossed(gp_Dir(1, 0, 0)) : normal.Crossed(gp_Dir(0, 1, 0));
  RQ::Plane::Create(RQ::Vector3D(through.X(), through.Y(), through.Z()),
                    RQ::Vector3D(normal.X(), normal.Y(), normal.Z()), RQ::Vector3D(along.X(), along.Y(), along.Z()),
                    &plane);
  double volumeBefore = 0.0, areaBefore = 0.0;
  volumeBefore = Model_Volume(model.Get(), &areaBefore, &measured);
  RQ::EntityList<RQ::MeshModel> results;
  bool changed = false;
  log.Forget();
  status = model.Get()->Op_Split(plane, 1e-6, &results, &changed);
  if (std::string const text = internal(); !text.empty())
    fail(tally.internalMessage, text);
  // The reference: the solid's part on the negative side of the plane.
  double const far = 10.0 * (solid.size + 3.0);
  gp_Ax2 const frame(through.Translated(gp_Vec(normal) * -far), normal, along);
  TopoDS_Shape const half = BRepPrimAPI_MakeBox(
                              gp_Ax2(frame.Location().Translated(gp_Vec(frame.XDirection()) * -far +
                                                                 gp_Vec(frame.YDirection()) * -far),
                                     normal, along),
                              2 * far, 2 * far, far)
                              .Shape();
  double const reference = Shape_Volume(BRepAlgoAPI_Common(solid.shape, half).Shape());
  if (status == RQ::Error::No_errors)
  {
    double total = 0.0;
    bool measuredAll = true;
    for (int i = 0; i < results.Size(); i++)
    {
      double a = 0.0;
      RQ::Error e;
      total += Model_Volume(results[i], &a, &e);
      measuredAll = measuredAll && e == RQ::Error::No_errors &&
                    results[i]->Check_Integrity(0, nullptr) == RQ::Error::No_errors;
    }
    // The tessellation's error over the area.
    double const allowed = 3.0 * solid.deflection * exact[1] + 1e-9;
    if (!measuredAll || std::fabs(total - reference) > allowed)
    {
      std::ostringstream what;
      what << "split: status 0, volume " << total << " (reference " << reference << ", within " << allowed << ")";
      fail(tally.wrongSuccess, what.str());
    }
    else
      tally.succeeded++;
  }
  else if (!model.Get())
    fail(tally.lostModel, "the split failed and deleted the model");
  else
  {
    double areaAfter = 0.0;
    double const volumeAfter = Model_Volume(model.Get(), &areaAfter, &measured);
    if (volumeAfter != volumeBefore || areaAfter != areaBefore)
      fail(tally.changedOperand, "the split failed and changed the model");
    else
      tally.refused++;
  }
  for (int i = 0; i < results.Size(); i++)
    if (results[i] && results[i] != model.Get())
      results[i]->Delete();
  if (model.Get())
    model.Get()->Delete();
  plane->Delete();
}

inline Tally Run_Campaign(varn_test::CampaignOptions const& options)
{
  RQ::CMeshServices::Install();
  Tally tally;
  for (std::size_t i = options.first; i < options.first + options.count; i++)
    Run_Case(options.seed, i, tally);
  return tally;
}

} // namespace MeshReference
