// The reference check of the curved Booleans against OpenCASCADE (see the header): the
// solids, their placements, the import, one operation and its comparison, and the run.
#include "rq_lite/operations/BooleanReferenceCampaign.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Trsf.hxx>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <random>
#include <sstream>

#include "SeededCampaign.h"
#include "kelvane/kelvane.h"
#include "rq/base/Array.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/MassProperties.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/BooleanOp.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Surface.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/Database.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/topology/Face.h"
#include "rq/operations/CurvedFaceImprinter.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/operations/SolidPlacements.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskWalk.h"

using RQ::BooleanOp;
using RQ::CurvedModel;
using RQ::EntityList;
using RQ::EntityReference;
using RQ::Error;

namespace RQTest
{
namespace
{

// A solid as both sides make it: the kernel body and the OpenCASCADE shape.
struct Solid
{
  kvo body = nullptr;
  TopoDS_Shape shape;
  std::string name;
};

std::array<double, 12> Matrix(gp_Trsf const& t)
{
  std::array<double, 12> m{};
  for (int r = 1; r <= 3; r++)
    for (int c = 1; c <= 4; c++)
      m[(r - 1) * 4 + (c - 1)] = t.Value(r, c);
  return m;
}

// Standard output sent to /dev/null for the scope (the walk prints progress lines and the
// notes of its surface conversion).
class QuietStdout
{
public:
  QuietStdout()
  {
    std::fflush(stdout);
    saved_ = dup(1);
    int const null = open("/dev/null", O_WRONLY);
    if (null >= 0)
    {
      dup2(null, 1);
      close(null);
    }
  }
  ~QuietStdout()
  {
    std::fflush(stdout);
    if (saved_ >= 0)
    {
      dup2(saved_, 1);
      close(saved_);
    }
  }
  QuietStdout(QuietStdout const&) = delete;
  QuietStdout& operator=(QuietStdout const&) = delete;

private:
  int saved_ = -1;
};

// The filleted block's file, written once into a folder of its own and removed at exit.
class FilletFile
{
public:
  static FilletFile const& Instance()
  {
    static FilletFile const file;
    return file;
  }
  std::string const& Path() const { return path_; }
  TopoDS_Shape const& Shape() const { return shape_; }
  ~FilletFile()
  {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

private:
  FilletFile()
  {
    folder_ = std::filesystem::temp_directory_path() / ("booleanref-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "filleted.brep").string();
    // The unit box with its four vertical edges and the edges of its top rounded.
    TopoDS_Shape const box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 1, 1, 1).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    for (TopExp_Explorer e(box, TopAbs_EDGE); e.More(); e.Next())
    {
      Bnd_Box bounds;
      BRepBndLib::Add(e.Current(), bounds);
      double x0, y0, z0, x1, y1, z1;
      bounds.Get(x0, y0, z0, x1, y1, z1);
      if (z1 - z0 > 0.5 || z0 > 0.5)
        fillet.Add(0.15, TopoDS::Edge(e.Current()));
    }
    shape_ = fillet.Shape();
    BRepTools::Write(shape_, path_.c_str());
  }

  std::filesystem::path folder_;
  std::string path_;
  TopoDS_Shape shape_;
};

// Solids made in one kernel context and walked, as one kernel model, into a database;
// the models, the database and the context go with the scene, and so do the results
// handed to Keep.
class Scene
{
public:
  Scene()
  {
    KV_open(&context_);
    KV_setOutLevel(context_, 0);
    VUSK::Export_DictionaryRegistry();
  }
  ~Scene()
  {
    EntityList<RQ::Entity> left;
    for (int i = 0; i < kept_.Size(); i++)
      if (CurvedModel* const model = kept_[i])
        if (!model->Inquire_Database())
          left.Append(model);
    RQ::Entity::Delete_Multiple(&left);
    kept_.Clear();
    if (database_)
      database_->Delete();
    delete mapper_;
    KV_close(context_);
  }
  Scene(Scene const&) = delete;
  Scene& operator=(Scene const&) = delete;

  // The solid placements' maker (see SolidPlacements.h): a random solid is one of the five
  // primitives, the drilled block or the filleted block.
  static constexpr int kinds = 7;
  static constexpr bool halfLengthFirst = false;
  static int Any_BlockKind(std::mt19937_64&, int choice) { return choice; }
  Solid Block(int kind, gp_Trsf const& place, double)
  {
    switch (kind)
    {
    case 0:
      return Drilled(place);
    case 1:
      return Filleted(place);
    default:
      return Box(gp_Pnt(0, 0, 0), gp_Vec(1, 1, 1), place);
    }
  }

  Solid Box(gp_Pnt const& low, gp_Vec const& size, gp_Trsf const& place = gp_Trsf())
  {
    double const data[6] = {low.X(), low.Y(), low.Z(), size.X(), size.Y(), size.Z()};
    return Made(KV_BOX, data, BRepPrimAPI_MakeBox(low, size.X(), size.Y(), size.Z()).Shape(), "box", place);
  }
  Solid Cylinder(gp_Pnt const& start, gp_Pnt const& end, double radius, gp_Trsf const& place = gp_Trsf())
  {
    double const data[7] = {start.X(), start.Y(), start.Z(), end.X(), end.Y(), end.Z(), radius};
    return Made(KV_CYLINDER, data,
                BRepPrimAPI_MakeCylinder(gp_Ax2(start, gp_Dir(gp_Vec(start, end))), radius, start.Distance(end))
                  .Shape(),
                "cylinder", place);
  }
  Solid Cone(gp_Pnt const& apex, gp_Pnt const& base, double radius, gp_Trsf const& place = gp_Trsf())
  {
    double const data[7] = {apex.X(), apex.Y(), apex.Z(), base.X(), base.Y(), base.Z(), radius};
    return Made(KV_CONE, data,
                BRepPrimAPI_MakeCone(gp_Ax2(base, gp_Dir(gp_Vec(base, apex))), radius, 0.0, apex.Distance(base))
                  .Shape(),
                "cone", place);
  }
  Solid Sphere(gp_Pnt const& centre, double radius, gp_Trsf const& place = gp_Trsf())
  {
    double const data[4] = {centre.X(), centre.Y(), centre.Z(), radius};
    return Made(KV_SPHERE, data, BRepPrimAPI_MakeSphere(centre, radius).Shape(), "sphere", place);
  }
  Solid Torus(gp_Pnt const& centre, gp_Dir const& axis, double major, double minor, gp_Trsf const& place = gp_Trsf())
  {
    double const data[8] = {centre.X(), centre.Y(), centre.Z(), axis.X(), axis.Y(), axis.Z(), major, minor};
    return Made(KV_TORUS, data, BRepPrimAPI_MakeTorus(gp_Ax2(centre, axis), major, minor).Shape(), "torus", place);
  }
  // The unit box drilled through from top to bottom (radius 0.2 about x = y = 0.5).
  Solid Drilled(gp_Trsf const& place = gp_Trsf())
  {
    Solid const box = Box(gp_Pnt(0, 0, 0), gp_Vec(1, 1, 1));
    Solid const drill = Cylinder(gp_Pnt(0.5, 0.5, -0.5), gp_Pnt(0.5, 0.5, 1.5), 0.2);
    Solid solid;
    solid.name = "drilled block";
    kvo result = nullptr;
    if (box.body && drill.body && KV_solidBoolean(box.body, drill.body, KV_SUBTRACTION, &result) == KV_SUCCESS)
      solid.body = Only_Body(result);
    solid.shape = BRepAlgoAPI_Cut(box.shape, drill.shape).Shape();
    return Placed(solid, place);
  }
  // The unit box with its vertical and top edges rounded (radius 0.15), read from its
  // OpenCASCADE file as a user brings such a model in.
  Solid Filleted(gp_Trsf const& place = gp_Trsf())
  {
    Solid solid;
    solid.name = "filleted block";
    kvo model = nullptr;
    if (KV_loadModel(context_, 0, FilletFile::Instance().Path().c_str(), &model) == KV_SUCCESS)
      solid.body = Only_Body(model);
    solid.shape = FilletFile::Instance().Shape();
    return Placed(solid, place);
  }

  // Walks the bodies into the database; empty on success, else what failed.
  std::string Import(std::vector<Solid> const& solids)
  {
    std::vector<kvo> bodies;
    for (Solid const& solid : solids)
    {
      if (!solid.body || solid.shape.IsNull())
        return "the " + solid.name + " could not be made";
      bodies.push_back(solid.body);
    }
    kvo model = nullptr;
    if (KV_makeTopology(context_, nullptr, KV_MODEL, 0, nullptr, static_cast<int>(bodies.size()), bodies.data(),
                        nullptr, &model) != KV_SUCCESS)
      return "the kernel model could not be made";
    database_ = new RQ::Database();
    Error status = Error::No_errors;
    {
      RecordingErrorHandler const quiet;
      QuietStdout const silent;
      status = VUSK::ParseModel(model, database_, false, &mapper_);
    }
    if (status != Error::No_errors || !mapper_)
      return "the walk answered " + std::to_string(static_cast<int>(status.ToValue()));
    for (std::size_t i = 0; i < solids.size(); i++)
    {
      CurvedModel* const imported = CurvedModel::Downcast(mapper_->ForeignEnt_Inquire_NativeEnt(
        static_cast<unsigned long>(VUSK::Walk_Key(VUSK::WalkClass::Body, static_cast<int>(i) + 1, 0))));
      if (!imported)
        return "the walk made no model of the " + solids[i].name;
      models_.push_back(imported);
    }
    return std::string();
  }

  CurvedModel* Model(std::size_t i) const { return models_[i]; }
  void Keep(EntityList<CurvedModel> const& results) { kept_.Append_All(results); }
  void Keep(CurvedModel* model) { kept_.Append(model); }

private:
  Solid Made(int type, double const* data, TopoDS_Shape const& shape, char const* name, gp_Trsf const& place)
  {
    Solid solid;
    solid.name = name;
    if (KV_makeSolidBody(context_, type, data, &solid.body) != KV_SUCCESS)
      solid.body = nullptr;
    solid.shape = shape;
    return Placed(solid, place);
  }
  // The one body of a kernel model, copied out of it; null when there is not exactly one.
  kvo Only_Body(kvo model)
  {
    int oclass = 0, mtype = 0, n = 0;
    kvo geometry = nullptr;
    kvo* children = nullptr;
    int* senses = nullptr;
    if (KV_getTopology(model, &geometry, &oclass, &mtype, nullptr, &n, &children, &senses) != KV_SUCCESS || n != 1)
      return nullptr;
    kvo copy = nullptr;
    return KV_copyObject(children[0], nullptr, &copy) == KV_SUCCESS ? copy : nullptr;
  }
  Solid Placed(Solid solid, gp_Trsf const& place)
  {
    if (place.Form() == gp_Identity || !solid.body)
      return solid;
    std::array<double, 12> const m = Matrix(place);
    kvo transform = nullptr, moved = nullptr;
    if (KV_makeTransform(context_, m.data(), &transform) != KV_SUCCESS ||
        KV_copyObject(solid.body, transform, &moved) != KV_SUCCESS)
      moved = nullptr;
    solid.body = moved;
    solid.shape = BRepBuilderAPI_Transform(solid.shape, place, true).Shape();
    return solid;
  }

  kvo context_ = nullptr;
  RQ::Database* database_ = nullptr;
  RQ::ForeignEntityMapper* mapper_ = nullptr;
  std::vector<CurvedModel*> models_;
  RQ::EntityReferenceList<CurvedModel> kept_;
};

// ---- The reference ---------------------------------------------------------------------

struct Measure
{
  double volume = 0.0;
  double area = 0.0;
};

Measure Reference_Measure(TopoDS_Shape const& shape)
{
  Measure m;
  GProp_GProps volume, area;
  BRepGProp::VolumeProperties(shape, volume, 1e-9, true);
  BRepGProp::SurfaceProperties(shape, area, 1e-9);
  m.volume = volume.Mass();
  m.area = area.Mass();
  return m;
}

// The measures of the library are taken at the default model size: their integration
// refines each triangle down to DivideByZero_, which at model size 1 makes them some ten
// times as slow, for no accuracy the comparisons need.
class DefaultSizeMeasures
{
public:
  DefaultSizeMeasures() : size_(RQ::Tolerance::GetModelSize()) { RQ::Tolerance::SetModelSize(1000.0); }
  ~DefaultSizeMeasures() { RQ::Tolerance::SetModelSize(size_); }
  DefaultSizeMeasures(DefaultSizeMeasures const&) = delete;
  DefaultSizeMeasures& operator=(DefaultSizeMeasures const&) = delete;

private:
  double size_;
};

// The volume and area of the models (both 0 for none); false when a measure fails.
bool Model_Measure(EntityList<CurvedModel> const& models, Measure* m, Error* why = nullptr)
{
  DefaultSizeMeasures const measures;
  *m = Measure();
  for (int i = 0; i < models.Size(); i++)
  {
    // A volume request integrates the area too, to the tolerance of its own measure.
    RQ::MassProperties properties;
    Error const error = models[i]->Compute_MassProperties(1.0, RQ::MassProperties::Volume | RQ::MassProperties::Area,
                                                          1e-6, false, &properties);
    if (why)
      *why = error;
    if (error != Error::No_errors)
      return false;
    m->volume += properties.volume;
    m->area += properties.area;
  }
  return true;
}

bool Model_Measure(CurvedModel* model, Measure* m)
{
  EntityList<CurvedModel> one;
  one.Append(model);
  return Model_Measure(one, m);
}

char const* Name(BooleanOp op)
{
  return op == RQ::Union ? "union" : op == RQ::Intersection ? "intersection" : "subtraction";
}

// OpenCASCADE's Boolean; a null shape when it fails.
TopoDS_Shape Reference(BooleanOp op, TopoDS_Shape const& a, TopoDS_Shape const& b)
{
  try
  {
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> made;
    if (op == RQ::Union)
      made = std::make_unique<BRepAlgoAPI_Fuse>(a, b);
    else if (op == RQ::Intersection)
      made = std::make_unique<BRepAlgoAPI_Common>(a, b);
    else
      made = std::make_unique<BRepAlgoAPI_Cut>(a, b);
    if (!made->IsDone() || made->HasErrors())
      return TopoDS_Shape();
    return made->Shape();
  }
  catch (Standard_Failure const&)
  {
    return TopoDS_Shape();
  }
}

// What the reference result's own edges allow its area: OpenCASCADE fits the
// intersection curves of a Boolean and records on each edge the tolerance its curve on
// each face was fitted to (up to some 2e-3 between spheres, cylinders and cones, where
// the operands are exact to 1e-7). A face bounded by such an edge is measured along the
// edge's curve on that face, so its area may be off by the tolerance times the edge's
// length: the sum runs over every face and each of its edges (an edge between two faces
// counts for both).
double Reference_EdgeAllowance(TopoDS_Shape const& shape)
{
  double allowance = 0.0;
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
    for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next())
    {
      TopoDS_Edge const& edge = TopoDS::Edge(e.Current());
      if (BRep_Tool::Degenerated(edge))
        continue;
      GProp_GProps length;
      BRepGProp::LinearProperties(edge, length);
      allowance += BRep_Tool::Tolerance(edge) * length.Mass();
    }
  return allowance;
}

// Where a point lies against a shape: 1 inside, 0 outside, -1 within `margin` of its
// boundary (or not decided).
int Reference_Side(TopoDS_Shape const& shape, gp_Pnt const& p, double margin)
{
  BRepClass3d_SolidClassifier classifier(shape, p, margin);
  switch (classifier.State())
  {
  case TopAbs_IN:
    return 1;
  case TopAbs_OUT:
    return 0;
  default:
    return -1;
  }
}

// ---- One operation -----------------------------------------------------------------

// An operand of an operation: the model, its reference shape and its own error (what its
// volume and area differ from the reference's).
struct Operand
{
  CurvedModel* model = nullptr;
  TopoDS_Shape shape;
  Measure error;
  Measure measure;
};

struct OperationReport
{
  enum Kind
  {
    Agreed,
    Disjoint,
    Refused,
    ReferenceFailed,
    WrongSuccess,
    ChangedOperand,
    InternalMessage
  } kind = Agreed;
  int status = 0;
  std::string why;
  double volumeRatio = 0.0;
  double areaRatio = 0.0;
  double volume = 0.0;
  double area = 0.0;
  double referenceVolume = 0.0;
  EntityList<CurvedModel> results;  // on an agreed success
  TopoDS_Shape reference;
};

// What a model was before an operation: its entity counts and volume. The volume is a
// fingerprint compared bit for bit, so a coarse measure serves (the same quadrature of the
// same faces gives the same bits; any moved control point or edge changes them) and costs
// a small part of one to 1e-6 on imported B-spline faces.
struct Snapshot
{
  std::array<int, 9> counts{};
  double volume = 0.0;

  explicit Snapshot(CurvedModel const* model)
  {
    model->Inquire_Regions(nullptr, &counts[0]);
    model->Inquire_Shells(nullptr, &counts[1]);
    model->Inquire_Sheets(nullptr, &counts[2]);
    model->Inquire_Faces(nullptr, &counts[3]);
    model->Inquire_Loops(nullptr, &counts[4]);
    model->Inquire_Coedges(nullptr, &counts[5]);
    model->Inquire_Edges(nullptr, &counts[6]);
    model->Inquire_Vertices(nullptr, &counts[7]);
    model->Inquire_Strings(nullptr, &counts[8]);
    DefaultSizeMeasures const measures;
    RQ::MassProperties properties;
    model->Compute_MassProperties(1.0, RQ::MassProperties::Volume, 1e-3, false, &properties);
    volume = properties.volume;
  }
  // Empty when the model is as it was; otherwise what differs.
  std::string Differs(CurvedModel const* model) const
  {
    if (!model)
      return "deleted";
    Snapshot const now(model);
    if (now.counts != counts)
      return "its entity counts changed";
    if (now.volume != volume)
      return "its volume changed";
    if (model->Check_Integrity(0, nullptr) != Error::No_errors)
      return "it fails its check";
    return std::string();
  }
};

// The reference's answer to "the boundaries do not cross": the solids are disjoint (their
// common part has no volume) or one holds the other (the common part is the smaller), but
// they do not coincide.
bool Reference_NoCrossing(Operand const& a, Operand const& b, double bound)
{
  TopoDS_Shape const common = Reference(RQ::Intersection, a.shape, b.shape);
  if (common.IsNull())
    return false;
  double const v = Reference_Measure(common).volume;
  double const va = Reference_Measure(a.shape).volume, vb = Reference_Measure(b.shape).volume;
  if (v <= bound)
    return true;
  bool const coincide = std::fabs(va - vb) <= bound;
  return !coincide && std::fabs(v - std::min(va, vb)) <= bound;
}

// The box about both operands: points drawn uniformly in it, and the margin (2e-3 of its
// largest side) within which a point counts as on a boundary.
struct OperandsBox
{
  OperandsBox(Operand const& a, Operand const& b)
  {
    Bnd_Box bounds;
    BRepBndLib::Add(a.shape, bounds);
    BRepBndLib::Add(b.shape, bounds);
    bounds.Get(x0, y0, z0, x1, y1, z1);
    margin = 2e-3 * std::max({x1 - x0, y1 - y0, z1 - z0});
  }

  gp_Pnt Point(std::mt19937_64& random) const
  {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    return gp_Pnt(x0 + unit(random) * (x1 - x0), y0 + unit(random) * (y1 - y0), z0 + unit(random) * (z1 - z0));
  }

  double x0, y0, z0, x1, y1, z1;
  double margin;
};

// Whether OpenCASCADE's union, intersection and subtraction of the operands add up:
// V(union) + V(intersection) = V(a) + V(b) and V(subtraction) + V(intersection) = V(a),
// within the bound, and the areas as well, A(union) + A(intersection) = A(a) + A(b) within
// the area bound (each operand's boundary is split between the two: a torus's face of
// the union measured 1.9e-3 short, where ours adds up to the torus's closed form to
// 1e-9); and its result of `op` holds exactly the points of a seeded grid that the
// operation of the operands' own classifications gives (points near a boundary skipped).
bool Reference_Consistent(Operand const& a, Operand const& b, BooleanOp op, TopoDS_Shape const& result,
                          double bound, double areaBound)
{
  OperandsBox const box(a, b);
  double const margin = box.margin;
  std::mt19937_64 random(20261230);
  for (int k = 0; k < 400; k++)
  {
    gp_Pnt const p = box.Point(random);
    int const inA = Reference_Side(a.shape, p, margin), inB = Reference_Side(b.shape, p, margin);
    int const inResult = Reference_Side(result, p, margin);
    if (inA < 0 || inB < 0 || inResult < 0)
      continue;
    bool const expected = op == RQ::Union ? (inA || inB) : op == RQ::Intersection ? (inA && inB) : (inA && !inB);
    if (expected != (inResult == 1))
      return false;
  }
  TopoDS_Shape const fused = Reference(RQ::Union, a.shape, b.shape);
  TopoDS_Shape const common = Reference(RQ::Intersection, a.shape, b.shape);
  TopoDS_Shape const cut = Reference(RQ::Subtraction, a.shape, b.shape);
  if (fused.IsNull() || common.IsNull() || cut.IsNull())
    return false;
  Measure const ma = Reference_Measure(a.shape), mb = Reference_Measure(b.shape);
  Measure const mf = Reference_Measure(fused), mc = Reference_Measure(common);
  double const vs = Reference_Measure(cut).volume;
  return std::fabs(mf.volume + mc.volume - ma.volume - mb.volume) <= bound &&
         std::fabs(vs + mc.volume - ma.volume) <= bound &&
         std::fabs(mf.area + mc.area - ma.area - mb.area) <= areaBound;
}

// The first of `points` that the results, classified together (a point on a result's
// boundary and in no result is not judged), put on the other side than `expected` says
// (1 inside, 0 outside), described against `judge`; empty when none.
std::string Points_Disagree(EntityList<CurvedModel> const& results, RQ::Array<RQ::Vector3D> const& points,
                            std::vector<int> const& expected, char const* judge)
{
  std::vector<int> inside(expected.size(), 0);
  for (int i = 0; i < results.Size(); i++)
  {
    RQ::Array<RQ::IsectProjPoint> hits;
    RQ::Array<RQ::SetClassification> classes;
    if (results[i]->Classify_Coords(points, hits, classes) != Error::No_errors || classes.Size() != points.Size())
      return "its point classification failed";
    for (int k = 0; k < points.Size(); k++)
      if (classes[k] == RQ::SetClassification_In)
        inside[k] = 1;
      else if (classes[k] == RQ::SetClassification_On && inside[k] == 0)
        inside[k] = -1;
  }
  for (std::size_t k = 0; k < expected.size(); k++)
    if (inside[k] >= 0 && inside[k] != expected[k])
    {
      std::ostringstream text;
      RQ::Vector3D const& p = points[static_cast<int>(k)];
      text << "the point (" << p.X() << ", " << p.Y() << ", " << p.Z() << ") is " << (inside[k] ? "inside" : "outside")
           << " the result and " << (expected[k] ? "inside" : "outside") << " " << judge;
      return text.str();
    }
  return std::string();
}

// The result against what the operands' own classifications give, where ours and the
// reference disagree: a dense seeded grid over both operands' box, each point classified
// against both operand shapes (BRepClass3d_SolidClassifier, the primitives' and the
// import's own exact shapes), the expected side taken from the operation, and compared
// with the result's classification and the reference result's (points within 2e-3 of
// the box's size from a boundary skipped), with a grid of 12 x 12 x 12 points over each
// result's box, so that a small piece of ours that the reference lacks (or the reverse)
// is judged too. Answers the first point where the result is on the wrong side (empty
// when none is); `referenceWrong` tells whether the reference result is on the wrong side
// of some point.
std::string Judge_ByOperands(EntityList<CurvedModel> const& results, TopoDS_Shape const& reference,
                             Operand const& a, Operand const& b, BooleanOp op, bool* referenceWrong)
{
  *referenceWrong = false;
  OperandsBox const box(a, b);
  double const margin = box.margin;
  std::mt19937_64 random(20261231);
  std::vector<std::pair<gp_Pnt, double>> drawn;
  for (int k = 0; k < 3000; k++)
    drawn.emplace_back(box.Point(random), margin);
  constexpr int side = 12;
  for (int i = 0; i < results.Size(); i++)
  {
    RQ::IntervalVector3D extent;
    if (results[i]->Inquire_ExtentBox(extent) != Error::No_errors)
      continue;
    // A result's grid skips the points within 2e-3 of its own box's size of a boundary.
    double const near =
      std::min(margin, 2e-3 * std::max({extent[0].Width(), extent[1].Width(), extent[2].Width()}));
    for (int x = 0; x < side; x++)
      for (int y = 0; y < side; y++)
        for (int z = 0; z < side; z++)
          drawn.emplace_back(gp_Pnt(extent[0].Min() + (x + 0.5) / side * extent[0].Width(),
                                    extent[1].Min() + (y + 0.5) / side * extent[1].Width(),
                                    extent[2].Min() + (z + 0.5) / side * extent[2].Width()),
                             near);
  }
  RQ::Array<RQ::Vector3D> points;
  std::vector<int> expected;
  for (auto const& [p, skip] : drawn)
  {
    int const inA = Reference_Side(a.shape, p, skip), inB = Reference_Side(b.shape, p, skip);
    if (inA < 0 || inB < 0)
      continue;
    bool const inside = op == RQ::Union ? (inA || inB) : op == RQ::Intersection ? (inA && inB) : (inA && !inB);
    int const inReference = Reference_Side(reference, p, skip);
    if (inReference >= 0 && inReference != (inside ? 1 : 0))
      *referenceWrong = true;
    points.Append(RQ::Vector3D(p.X(), p.Y(), p.Z()));
    expected.push_back(inside ? 1 : 0);
  }
  return Points_Disagree(results, points, expected, "what the operands give");
}

// The grid side of the samples of each face in the judgement near the faces.
constexpr int NearFaceGrid = 7;

// Points just off every face of the results and of the reference result: the samples of
// a 7 x 7 grid over each face's surface box that lie inside the face, moved along the
// surface's normal to both sides by the operands box's margin.
std::vector<gp_Pnt> Points_NearFaces(EntityList<CurvedModel> const& results, TopoDS_Shape const& reference,
                                     double offset)
{
  std::vector<gp_Pnt> points;
  auto add = [&](gp_Pnt const& p, gp_Vec n) {
    double const length = n.Magnitude();
    if (!(length > 0.0))
      return;
    n *= offset / length;
    points.push_back(p.Translated(n));
    points.push_back(p.Translated(-n));
  };
  for (int r = 0; r < results.Size(); r++)
  {
    EntityList<RQ::Face> faces;
    results[r]->Inquire_Faces(&faces, nullptr);
    for (int f = 0; f < faces.Size(); f++)
    {
      RQ::CurvedFace const* const face = RQ::CurvedFace::Downcast(faces[f]);
      RQ::Surface const* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
      RQ::IntervalVector2D box;
      if (!surface || face->Compute_SurfaceLimits(box) != Error::No_errors)
        continue;
      for (int i = 0; i < NearFaceGrid; i++)
        for (int j = 0; j < NearFaceGrid; j++)
        {
          RQ::Vector2D const uv(box.U().Min() + (i + 0.5) / NearFaceGrid * box.U().Width(),
                                box.V().Min() + (j + 0.5) / NearFaceGrid * box.V().Width());
          RQ::SetClassification where = RQ::SetClassification_Out;
          RQ::Vector3D point, du, dv, normal;
          if (face->Classify_SurfaceParameter(uv, nullptr, &where, nullptr) == Error::No_errors &&
              where == RQ::SetClassification_In &&
              surface->Evaluate_Normal(uv, point, du, dv, normal) == Error::No_errors)
            add(gp_Pnt(point.X(), point.Y(), point.Z()), gp_Vec(normal.X(), normal.Y(), normal.Z()));
        }
    }
  }
  for (TopExp_Explorer e(reference, TopAbs_FACE); e.More(); e.Next())
  {
    TopoDS_Face const face = TopoDS::Face(e.Current());
    BRepAdaptor_Surface const surface(face);
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    for (int i = 0; i < NearFaceGrid; i++)
      for (int j = 0; j < NearFaceGrid; j++)
      {
        double const u = u0 + (i + 0.5) / NearFaceGrid * (u1 - u0), v = v0 + (j + 0.5) / NearFaceGrid * (v1 - v0);
        BRepClass_FaceClassifier const inside(face, gp_Pnt2d(u, v), 1e-9);
        if (inside.State() != TopAbs_IN)
          continue;
        gp_Pnt p;
        gp_Vec du, dv;
        surface.D1(u, v, p, du, dv);
        add(p, du.Crossed(dv));
      }
  }
  return points;
}

// Whether OpenCASCADE's result is on the wrong side of a point just off a face of ours or
// of its own where ours is on the right one (the side taken from the operand shapes, those
// that decide it farther than a quarter of the offset from their boundaries): its Boolean left out or
// kept a piece there (a cone's tip poking out of a torus, a torus bulging 0.011 through a
// block's face, both dropped from its union), and the disagreement is not ours.
bool Reference_WrongNearFaces(EntityList<CurvedModel> const& results, TopoDS_Shape const& reference,
                              Operand const& a, Operand const& b, BooleanOp op)
{
  OperandsBox const box(a, b);
  double const offset = box.margin;
  std::vector<gp_Pnt> const near = Points_NearFaces(results, reference, offset);
  RQ::Array<RQ::Vector3D> points;
  std::vector<int> expected;
  for (gp_Pnt const& p : near)
  {
    int const inReference = Reference_Side(reference, p, 0.25 * offset);
    int const inA = inReference < 0 ? -1 : Reference_Side(a.shape, p, 0.25 * offset);
    if (inA < 0)
      continue;
    // The first operand alone decides a point inside it for a union and outside it
    // otherwise; the second is classified only where it matters.
    bool const decided = op == RQ::Union ? inA == 1 : inA == 0;
    int const inB = decided ? 0 : Reference_Side(b.shape, p, 0.25 * offset);
    if (inB < 0)
      continue;
    bool const inside = op == RQ::Union ? (inA || inB) : op == RQ::Intersection ? (inA && inB) : (inA && !inB);
    if (inReference == (inside ? 1 : 0))
      continue;
    points.Append(RQ::Vector3D(p.X(), p.Y(), p.Z()));
    expected.push_back(inside ? 1 : 0);
  }
  if (points.Size() == 0)
    return false;
  // Ours at the points where the reference is wrong (classified together, as
  // Points_Disagree does): right at one of them shows the fault the reference's.
  std::vector<int> inside(expected.size(), 0);
  for (int i = 0; i < results.Size(); i++)
  {
    RQ::Array<RQ::IsectProjPoint> hits;
    RQ::Array<RQ::SetClassification> classes;
    if (results[i]->Classify_Coords(points, hits, classes) != Error::No_errors || classes.Size() != points.Size())
      return false;
    for (int k = 0; k < points.Size(); k++)
      if (classes[k] == RQ::SetClassification_In)
        inside[static_cast<std::size_t>(k)] = 1;
      else if (classes[k] == RQ::SetClassification_On && inside[static_cast<std::size_t>(k)] == 0)
        inside[static_cast<std::size_t>(k)] = -1;
  }
  for (std::size_t k = 0; k < expected.size(); k++)
    if (inside[k] == expected[k])
      return true;
  return false;
}

std::string Format(char const* what, double ours, double theirs, double bound)
{
  std::ostringstream text;
  text.precision(6);
  text << what << " " << ours << " where the reference has " << theirs << " (bound " << bound << ")";
  return text.str();
}

// The points of a seeded grid over the box of both operands, classified against the
// reference result; those near a boundary are dropped.
std::string Compare_Points(EntityList<CurvedModel> const& results, TopoDS_Shape const& reference, Operand const& a,
                           Operand const& b, std::mt19937_64& random)
{
  OperandsBox const box(a, b);
  double const margin = box.margin;
  RQ::Array<RQ::Vector3D> points;
  std::vector<int> expected;
  for (int k = 0; k < 40; k++)
  {
    gp_Pnt const p = box.Point(random);
    int const side = Reference_Side(reference, p, margin);
    if (side < 0)
      continue;
    points.Append(RQ::Vector3D(p.X(), p.Y(), p.Z()));
    expected.push_back(side);
  }
  std::srand(static_cast<unsigned>(random()));
  return Points_Disagree(results, points, expected, "the reference");
}

OperationReport Run_Operation(Scene& scene, Operand const& a, Operand const& b, BooleanOp op, double tolerance,
                              std::mt19937_64& random)
{
  OperationReport report;
  report.reference = Reference(op, a.shape, b.shape);
  if (report.reference.IsNull())
  {
    report.kind = OperationReport::ReferenceFailed;
    return report;
  }
  Measure const expected = Reference_Measure(report.reference);
  report.referenceVolume = expected.volume;
  double const used = CurvedFaceImprinter::Imprint_Tolerance(tolerance);
  // The operands' own error, the displacement of the result's boundary by twice the
  // imprint tolerance (the volume) or of the intersection curves, no longer than 20 model
  // units, by it (the area), the integrations' own error (1e-6 of the operands) and, for
  // the area, the reference's own error along its fitted edges. The
  // volume also allows for the import's edge repair, which fits imported circles at ten
  // times LargeSamePoint_ (1e-3 at the default model size): a face bounded by such an
  // edge is measured that much off along it, at up to the model's size from the
  // integration's reference point.
  double const edgeFit = 10.0 * RQ::Tolerance::GetLargeSamePoint();
  double const volumeBound = a.error.volume + b.error.volume + (2.0 * used + edgeFit) * expected.area +
                             1e-6 * (a.measure.volume + b.measure.volume);
  double const areaBound = a.error.area + b.error.area + 20.0 * used + 1e-6 * (a.measure.area + b.measure.area) +
                           Reference_EdgeAllowance(report.reference);

  EntityReference<CurvedModel> const first(a.model), second(b.model);
  Snapshot const firstBefore(a.model), secondBefore(b.model);
  EntityList<CurvedModel> results;
  EntityList<RQ::Geometry> geometry;
  bool changed = false;
  Error status = Error::No_errors;
  std::vector<std::string> errors;
  {
    RecordingErrorHandler const log;
    status = a.model->Op_Boolean(b.model, op, tolerance, &results, &geometry, &changed);
    errors = log.Texts("error");
  }
  scene.Keep(results);
  report.status = static_cast<int>(status.ToValue());

  if (status != Error::No_errors)
  {
    std::string const firstDiffers = firstBefore.Differs(first.Get());
    std::string const secondDiffers = secondBefore.Differs(second.Get());
    if (!firstDiffers.empty() || !secondDiffers.empty() || results.Size() != 0 || geometry.Size() != 0)
    {
      report.kind = OperationReport::ChangedOperand;
      report.why = !firstDiffers.empty()    ? "the first operand: " + firstDiffers
                   : !secondDiffers.empty() ? "the second operand: " + secondDiffers
                                            : "results or geometry listed";
      return report;
    }
    std::string const last = errors.empty() ? std::string() : errors.back();
    if (last.rfind("CurvedModelBooleaner::Model_Boolean:", 0) != 0)
    {
      report.kind = OperationReport::InternalMessage;
      report.why = last.empty() ? std::string("no message") : last.substr(0, last.find('\n'));
      return report;
    }
    report.kind = OperationReport::Refused;
    report.why = last.substr(0, last.find('\n'));
    return report;
  }

  if (!changed)
  {
    std::string const firstDiffers = firstBefore.Differs(first.Get());
    std::string const secondDiffers = secondBefore.Differs(second.Get());
    if (!firstDiffers.empty() || !secondDiffers.empty())
    {
      report.kind = OperationReport::ChangedOperand;
      report.why = "no interaction answered and an operand changed";
      return report;
    }
    if (!Reference_NoCrossing(a, b, volumeBound))
    {
      report.kind = OperationReport::WrongSuccess;
      report.why = "no interaction answered where the boundaries cross or coincide";
      return report;
    }
    report.kind = OperationReport::Disjoint;
    return report;
  }

  if (first.Get() || second.Get())
  {
    report.kind = OperationReport::WrongSuccess;
    report.why = "an operand is left after a success";
    return report;
  }
  for (int i = 0; i < results.Size(); i++)
    if (results[i]->Check_Integrity(0, nullptr) != Error::No_errors)
    {
      report.kind = OperationReport::WrongSuccess;
      report.why = "a result fails its check";
      return report;
    }
  Measure ours;
  Error measured = Error::No_errors;
  if (!Model_Measure(results, &ours, &measured))
  {
    report.kind = OperationReport::WrongSuccess;
    report.why = "the result cannot be measured (status " + std::to_string(static_cast<int>(measured.ToValue())) + ")";
    return report;
  }
  report.volume = ours.volume;
  report.area = ours.area;
  report.volumeRatio = std::fabs(ours.volume - expected.volume) / volumeBound;
  report.areaRatio = std::fabs(ours.area - expected.area) / areaBound;
  std::string why;
  if (report.volumeRatio > 1.0)
    why = Format("volume", ours.volume, expected.volume, volumeBound);
  else if (report.areaRatio > 1.0)
    why = Format("area", ours.area, expected.area, areaBound);
  else
    why = Compare_Points(results, report.reference, a, b, random);
  if (!why.empty())
  {
    // A disagreement counts where the result is on the wrong side of a point of the dense
    // grid, and otherwise only where OpenCASCADE's result is on the right side of every
    // such point and its own three results are consistent.
    bool referenceWrong = false;
    std::string const misplaced = Judge_ByOperands(results, report.reference, a, b, op, &referenceWrong);
    if (misplaced.empty() && !referenceWrong)
      referenceWrong = Reference_WrongNearFaces(results, report.reference, a, b, op);
    report.kind = !misplaced.empty() ? OperationReport::WrongSuccess
                  : !referenceWrong && Reference_Consistent(a, b, op, report.reference, volumeBound, areaBound)
                    ? OperationReport::WrongSuccess
                    : OperationReport::ReferenceFailed;
    report.why = misplaced.empty() ? why : why + "; " + misplaced;
    return report;
  }
  report.kind = OperationReport::Agreed;
  report.results = results;
  return report;
}

using SolidPlacements::Any_Solid;
using SolidPlacements::Coinciding;
using SolidPlacements::Draw;
using SolidPlacements::Feature_OnTop;
using SolidPlacements::Shallow_Top;
using SolidPlacements::Touching_Top;

// ---- Cases -----------------------------------------------------------------------------

struct CaseState
{
  BooleanReferenceTally* tally;
  std::ostream* log;
  std::uint64_t seed;
  std::size_t index;
  std::string setting;  // model size and tolerance
  bool onFacesOnly;
};

void Count(CaseState& state, std::string const& placement, BooleanOp op, OperationReport const& report)
{
  BooleanReferenceTally& t = *state.tally;
  t.operations++;
  t.operationsByPlacement[placement]++;
  static char const* const judged[] = {"agreed",        "no interaction",  "refused",         "reference failed",
                                       "wrong success", "changed operand", "internal message"};
  std::ostringstream answer;
  answer << "case " << state.index << " (" << placement << ", " << Name(op) << "): " << judged[report.kind]
         << ", status " << report.status << std::setprecision(17) << ", volume " << report.volume << ", area "
         << report.area;
  t.answers.push_back(answer.str());
  std::string failure;
  switch (report.kind)
  {
  case OperationReport::Agreed:
    t.agreed++;
    t.worstVolumeRatio = std::max(t.worstVolumeRatio, report.volumeRatio);
    t.worstAreaRatio = std::max(t.worstAreaRatio, report.areaRatio);
    return;
  case OperationReport::Disjoint:
    t.disjoint++;
    t.disjointByPlacement[placement]++;
    return;
  case OperationReport::Refused:
    t.refused++;
    t.refusedByStatus[report.status]++;
    t.refusedByPlacement[placement]++;
    return;
  case OperationReport::ReferenceFailed:
    t.referenceFailed++;
    return;
  case OperationReport::WrongSuccess:
    t.wrongSuccess++;
    failure = "wrong success";
    break;
  case OperationReport::ChangedOperand:
    t.changedOperand++;
    failure = "failure " + std::to_string(report.status) + " changed";
    break;
  case OperationReport::InternalMessage:
    t.internalMessage++;
    failure = "failure " + std::to_string(report.status) + " with an internal message";
    break;
  }
  std::ostringstream line;
  line << "seed " << state.seed << " case " << state.index << " (" << state.setting << ", " << placement << ", "
       << Name(op) << "): " << failure << ": " << report.why;
  t.failures.push_back(line.str());
  if (state.log)
    *state.log << line.str() << std::endl;
}

bool Make_Operand(CurvedModel* model, TopoDS_Shape const& shape, Operand* operand)
{
  operand->model = model;
  operand->shape = shape;
  Measure const reference = Reference_Measure(shape);
  if (!Model_Measure(model, &operand->measure))
    return false;
  operand->error.volume = std::fabs(operand->measure.volume - reference.volume);
  operand->error.area = std::fabs(operand->measure.area - reference.area);
  return true;
}

BooleanOp Any_Op(std::mt19937_64& random)
{
  static BooleanOp const ops[] = {RQ::Union, RQ::Intersection, RQ::Subtraction};
  return ops[random() % 3];
}

// One case: a pair (the three operations on copies of both operands) or a chain of
// three solids (the first two combined, their result with the third).
void Run_Case(CaseState& state)
{
  std::mt19937_64 random(varn_test::CaseSeed(state.seed, state.index));
  Draw const draw = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  bool const unitSize = random() % 2 == 0;
  static double const tolerances[] = {1e-6, 1e-5, 1e-4};
  double const tolerance = tolerances[random() % 3];
  double const modelSize = RQ::Tolerance::GetModelSize();
  if (unitSize)
    RQ::Tolerance::SetModelSize(1.0);
  {
    std::ostringstream setting;
    setting << "model size " << RQ::Tolerance::GetModelSize() << ", tolerance " << tolerance;
    state.setting = setting.str();
  }
  state.tally->cases++;
  // The warnings of the measures and the notes of the checks are not printed.
  RecordingErrorHandler const quiet;
  Scene scene;
  std::string placement;
  std::vector<Solid> solids;
  // Kinds 0 to 2 random pairs, 3 to 5 features on a face, 6 touching, 7 shallow cuts, 8
  // coincident or coplanar, 9 chains; the placements on faces only draw 3 to 8.
  int const kind = state.onFacesOnly ? 3 + static_cast<int>(random() % 6) : static_cast<int>(random() % 10);
  bool const chain = kind == 9;
  if (kind < 3 || chain)
  {
    placement = "random";
    solids.push_back(Any_Solid(scene, draw, random, gp_Pnt(0.5, 0.5, 0.5), 1.0));
    solids.push_back(Any_Solid(scene, draw, random, gp_Pnt(draw(0, 1), draw(0, 1), draw(0, 1)), draw(0.4, 1.0)));
    if (chain)
    {
      placement = "chain";
      solids.push_back(Any_Solid(scene, draw, random, gp_Pnt(draw(0, 1), draw(0, 1), draw(0, 1)), draw(0.4, 1.0)));
    }
  }
  else
  {
    int const blockKind = static_cast<int>(random() % 5);
    solids.push_back(blockKind == 0   ? scene.Drilled()
                     : blockKind == 1 ? scene.Filleted()
                                      : scene.Box(gp_Pnt(0, 0, 0), gp_Vec(1, 1, 1)));
    if (kind < 6)
      solids.push_back(Feature_OnTop(scene, draw, random, &placement));
    else if (kind == 6)
      solids.push_back(Touching_Top(scene, draw, random, &placement));
    else if (kind == 7)
      solids.push_back(Shallow_Top(scene, draw, random, &placement));
    else
      solids.push_back(Coinciding(scene, draw, random, blockKind, &placement));
    placement = solids[0].name + ", " + placement;
  }
  if (kind < 3 || chain)
    placement += ": " + solids[0].name + ", " + solids[1].name + (chain ? ", " + solids[2].name : std::string());

  std::string const imported = scene.Import(solids);
  if (!imported.empty())
  {
    state.tally->importFailed++;
    if (state.log)
      *state.log << "seed " << state.seed << " case " << state.index << " (" << state.setting << ", " << placement
                 << "): the solids could not be brought in: " << imported << std::endl;
  }
  else if (!chain)
  {
    // The copies measure as the imported models do.
    Operand imported[2];
    if (!Make_Operand(scene.Model(0), solids[0].shape, &imported[0]) ||
        !Make_Operand(scene.Model(1), solids[1].shape, &imported[1]))
    {
      state.tally->importFailed++;
      if (state.log)
        *state.log << "seed " << state.seed << " case " << state.index << " (" << state.setting << ", "
                   << placement << "): an imported solid cannot be measured" << std::endl;
    }
    else
      for (BooleanOp op : {RQ::Union, RQ::Intersection, RQ::Subtraction})
    {
      CurvedModel* const first = scene.Model(0)->Copy_InDatabase();
      CurvedModel* const second = scene.Model(1)->Copy_InDatabase();
      scene.Keep(first);
      scene.Keep(second);
      if (!first || !second)
      {
        state.tally->importFailed++;
        break;
      }
      Operand a = imported[0], b = imported[1];
      a.model = first;
      b.model = second;
      Count(state, placement, op, Run_Operation(scene, a, b, op, tolerance, random));
    }
  }
  else
  {
    Operand a, b, c;
    BooleanOp const op1 = Any_Op(random), op2 = Any_Op(random);
    if (Make_Operand(scene.Model(0), solids[0].shape, &a) && Make_Operand(scene.Model(1), solids[1].shape, &b) &&
        Make_Operand(scene.Model(2), solids[2].shape, &c))
    {
      OperationReport const step = Run_Operation(scene, a, b, op1, tolerance, random);
      Count(state, placement, op1, step);
      Operand made;
      if (step.kind == OperationReport::Agreed && step.results.Size() == 1 &&
          Make_Operand(step.results[0], step.reference, &made))
        Count(state, placement + " (second step)", op2, Run_Operation(scene, made, c, op2, tolerance, random));
    }
    else
      state.tally->importFailed++;
  }
  RQ::Tolerance::SetModelSize(modelSize);
}

} // namespace

ReferenceVerdict Check_BooleanPair(ReferenceSolid const& first, ReferenceSolid const& second, int op,
                                   double modelSize, double tolerance)
{
  ReferenceVerdict verdict;
  double const previousSize = RQ::Tolerance::GetModelSize();
  RQ::Tolerance::SetModelSize(modelSize);
  {
    RecordingErrorHandler const quiet;
    Scene scene;
    auto make = [&scene](ReferenceSolid const& s) {
      std::vector<double> d = s.data;
      d.resize(8, 0.0);
      gp_Trsf t;
      if (s.place.size() == 12)
        t.SetValues(s.place[0], s.place[1], s.place[2], s.place[3], s.place[4], s.place[5], s.place[6], s.place[7],
                    s.place[8], s.place[9], s.place[10], s.place[11]);
      switch (s.kind)
      {
      case ReferenceSolid::Box:
        return scene.Box(gp_Pnt(d[0], d[1], d[2]), gp_Vec(d[3], d[4], d[5]), t);
      case ReferenceSolid::Cylinder:
        return scene.Cylinder(gp_Pnt(d[0], d[1], d[2]), gp_Pnt(d[3], d[4], d[5]), d[6], t);
      case ReferenceSolid::Cone:
        return scene.Cone(gp_Pnt(d[0], d[1], d[2]), gp_Pnt(d[3], d[4], d[5]), d[6], t);
      case ReferenceSolid::Sphere:
        return scene.Sphere(gp_Pnt(d[0], d[1], d[2]), d[3], t);
      case ReferenceSolid::Torus:
        return scene.Torus(gp_Pnt(d[0], d[1], d[2]), gp_Dir(d[3], d[4], d[5]), d[6], d[7], t);
      case ReferenceSolid::Drilled:
        return scene.Drilled(t);
      default:
        return scene.Filleted(t);
      }
    };
    std::vector<Solid> const solids = {make(first), make(second)};
    std::string const imported = scene.Import(solids);
    Operand a, b;
    if (!imported.empty() || !Make_Operand(scene.Model(0), solids[0].shape, &a) ||
        !Make_Operand(scene.Model(1), solids[1].shape, &b))
    {
      verdict.kind = ReferenceVerdict::NotBroughtIn;
      verdict.why = imported;
    }
    else
    {
      std::mt19937_64 random(20261230);
      BooleanOp const ops[] = {RQ::Union, RQ::Intersection, RQ::Subtraction};
      OperationReport const report = Run_Operation(scene, a, b, ops[op], tolerance, random);
      verdict.kind = static_cast<ReferenceVerdict::Kind>(report.kind);
      verdict.status = report.status;
      verdict.why = report.why;
      verdict.volume = report.volume;
      verdict.referenceVolume = report.referenceVolume;
    }
  }
  RQ::Tolerance::SetModelSize(previousSize);
  return verdict;
}

BooleanReferenceTally Run_BooleanReference(std::uint64_t seed, std::size_t count, std::size_t first, std::ostream* log,
                                           bool onFacesOnly)
{
  BooleanReferenceTally tally;
  for (std::size_t index = first; tally.operations < count; index++)
  {
    CaseState state{&tally, log, seed, index, std::string(), onFacesOnly};
    auto const start = std::chrono::steady_clock::now();
    std::size_t const before = tally.operations;
    Run_Case(state);
    if (log && tally.operations / 500 != before / 500)
      *log << "after " << tally.operations << " operations (case " << index << "): agreed " << tally.agreed
           << ", no interaction " << tally.disjoint << ", refused " << tally.refused << ", wrong successes "
           << tally.wrongSuccess << ", changed operands " << tally.changedOperand << ", internal messages "
           << tally.internalMessage << std::endl;
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (log && seconds > 20.0)
      *log << "case " << index << " took " << seconds << " s" << std::endl;
    if (seconds > tally.slowestSeconds)
    {
      tally.slowestSeconds = seconds;
      tally.slowestCase = index;
    }
  }
  return tally;
}

std::vector<std::unique_ptr<char[]>> HeapLayout(int layout)
{
  std::vector<std::unique_ptr<char[]>> held;
  for (int j = 0; j < 12 * layout; ++j)
    held.push_back(std::make_unique<char[]>(16 * static_cast<std::size_t>(1 + (5 * j + layout) % 9)));
  for (std::size_t j = 0; j < held.size(); j += 3)
    held[j].reset();
  return held;
}

void Print_BooleanReference(BooleanReferenceTally const& t, std::ostream& out)
{
  out << "cases " << t.cases << "\n";
  out << "operations " << t.operations << "\n";
  out << "agreed with the reference " << t.agreed << "\n";
  out << "no interaction (disjoint or nested) " << t.disjoint << "\n";
  for (auto const& [placement, n] : t.disjointByPlacement)
    out << "  no interaction " << placement << " " << n << " of " << t.operationsByPlacement.at(placement) << "\n";
  out << "refused, saying why " << t.refused << "\n";
  for (auto const& [status, n] : t.refusedByStatus)
    out << "  status " << status << " " << n << "\n";
  for (auto const& [placement, n] : t.refusedByPlacement)
    out << "  refused " << placement << " " << n << " of " << t.operationsByPlacement.at(placement) << "\n";
  out << "reference failed (not compared) " << t.referenceFailed << "\n";
  out << "cases not brought in " << t.importFailed << "\n";
  out << "wrong successes " << t.wrongSuccess << "\n";
  out << "failures that changed an operand " << t.changedOperand << "\n";
  out << "failures with an internal message " << t.internalMessage << "\n";
  out << "worst volume difference over its bound " << t.worstVolumeRatio << "\n";
  out << "worst area difference over its bound " << t.worstAreaRatio << "\n";
  out << "slowest case " << t.slowestCase << " seconds " << t.slowestSeconds << "\n";
}

} // namespace RQTest
