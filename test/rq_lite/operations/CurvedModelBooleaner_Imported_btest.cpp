// Booleans of curved models brought in the way the export brings them in: solids of the
// geometry kernel walked and repaired into a database (every face a B-spline). A seeded
// random table of a box with a cylinder (union, intersection, subtraction) and of a box
// with a rotated box, at tolerances 1e-6 and 1e-5 at the default model size, against
// OpenCASCADE's Boolean of the same solids; the Booleans of boxes whose faces overlap on
// one plane and of a cylinder lying on a box, which fail, say why and leave both operands
// as they were; the same cylinder sunk a little into the box, which is cut; and a box
// minus a cylinder with few of the process-wide set markers left.
#include <gtest/gtest.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "kelvane/kelvane.h"
#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/BooleanOp.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/Surface.h"
#include "rq/object/Database.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/object/EntitySetMarker.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/topology/Face.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/operations/CurvedModelSnapshot.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskWalk.h"

using RQ::BooleanOp;
using RQ::CurvedModel;
using RQ::EntityList;
using RQ::EntityReference;
using RQ::Error;
using RQTest::CurvedModelSnapshot;

namespace
{

// The relative tolerance of the volumes measured here: the face integration meets it on
// imported B-spline cylinders, whose knot lines keep its error estimate above 1e-8.
constexpr double kImportedVolumeTolerance = 1e-7;

// A solid as both sides build it: the kernel body and the OpenCASCADE shape.
struct Solid
{
  kvo body = nullptr;
  TopoDS_Shape shape;
};

// The 3 x 4 matrix of a transform, row by row, as the kernel takes it.
std::array<double, 12> Matrix(gp_Trsf const& t)
{
  std::array<double, 12> m{};
  for (int r = 1; r <= 3; r++)
    for (int c = 1; c <= 4; c++)
      m[(r - 1) * 4 + (c - 1)] = t.Value(r, c);
  return m;
}

// Two solids made in a fresh kernel context and walked, as one kernel model, into a
// database; the two curved models, the database and the context go with the scene, and
// so do the result models handed to Keep.
class ImportedPair
{
public:
  ImportedPair()
  {
    EXPECT_EQ(KV_SUCCESS, KV_open(&context_));
    KV_setOutLevel(context_, 0);
    VUSK::Export_DictionaryRegistry();
  }
  ~ImportedPair()
  {
    RQ::EntityList<RQ::Entity> left;
    for (int i = 0; i < kept_.Size(); i++)
      if (CurvedModel* const model = kept_[i])
        if (!model->Inquire_Database())
          left.Append(model);
    RQ::Entity::Delete_Multiple(&left);
    kept_.Clear();
    if (database_)
    {
      EXPECT_EQ(database_->Delete(), Error::No_errors);
    }
    delete mapper_;
    EXPECT_EQ(KV_SUCCESS, KV_close(context_));
  }
  ImportedPair(ImportedPair const&) = delete;
  ImportedPair& operator=(ImportedPair const&) = delete;

  Solid Box(gp_Pnt const& low, gp_Vec const& size, gp_Trsf const& place = gp_Trsf())
  {
    Solid solid;
    double const data[6] = {low.X(), low.Y(), low.Z(), size.X(), size.Y(), size.Z()};
    EXPECT_EQ(KV_SUCCESS, KV_makeSolidBody(context_, KV_BOX, data, &solid.body));
    solid.shape = BRepPrimAPI_MakeBox(low, size.X(), size.Y(), size.Z()).Shape();
    return Placed(solid, place);
  }
  Solid Cylinder(gp_Pnt const& start, gp_Vec const& axis, double radius)
  {
    Solid solid;
    double const data[7] = {start.X(), start.Y(), start.Z(), start.X() + axis.X(), start.Y() + axis.Y(),
                            start.Z() + axis.Z(), radius};
    EXPECT_EQ(KV_SUCCESS, KV_makeSolidBody(context_, KV_CYLINDER, data, &solid.body));
    solid.shape = BRepPrimAPI_MakeCylinder(gp_Ax2(start, gp_Dir(axis)), radius, axis.Magnitude()).Shape();
    return solid;
  }

  // Walks both bodies into the database; false when the walk fails.
  bool Import(Solid const& a, Solid const& b)
  {
    kvo bodies[2] = {a.body, b.body};
    kvo model = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context_, nullptr, KV_MODEL, 0, nullptr, 2, bodies, nullptr, &model));
    database_ = new RQ::Database();
    Error status = Error::No_errors;
    {
      // The walk's progress lines and the printed notes of its surface conversion.
      RQTest::RecordingErrorHandler const quiet;
      testing::internal::CaptureStdout();
      status = VUSK::ParseModel(model, database_, false, &mapper_);
      testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(status, Error::No_errors);
    for (int i = 0; i < 2; i++)
      models_[i] = CurvedModel::Downcast(mapper_->ForeignEnt_Inquire_NativeEnt(
        static_cast<unsigned long>(VUSK::Walk_Key(VUSK::WalkClass::Body, i + 1, 0))));
    return status == Error::No_errors && models_[0] && models_[1];
  }

  CurvedModel* Model(int i) const { return models_[i]; }
  RQ::Database const* Database() const { return database_; }
  void Keep(EntityList<CurvedModel> const& results) { kept_.Append_All(results); }

private:
  Solid Placed(Solid solid, gp_Trsf const& place)
  {
    if (place.Form() == gp_Identity)
      return solid;
    std::array<double, 12> const m = Matrix(place);
    kvo transform = nullptr, moved = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTransform(context_, m.data(), &transform));
    EXPECT_EQ(KV_SUCCESS, KV_copyObject(solid.body, transform, &moved));
    solid.body = moved;
    solid.shape = BRepBuilderAPI_Transform(solid.shape, place, true).Shape();
    return solid;
  }

  kvo context_ = nullptr;
  RQ::Database* database_ = nullptr;
  RQ::ForeignEntityMapper* mapper_ = nullptr;
  CurvedModel* models_[2] = {nullptr, nullptr};
  RQ::EntityReferenceList<CurvedModel> kept_;
};

TopoDS_Shape Reference(BooleanOp op, TopoDS_Shape const& a, TopoDS_Shape const& b)
{
  switch (op)
  {
  case RQ::Union:
    return BRepAlgoAPI_Fuse(a, b).Shape();
  case RQ::Intersection:
    return BRepAlgoAPI_Common(a, b).Shape();
  default:
    return BRepAlgoAPI_Cut(a, b).Shape();
  }
}

// The volume by BRepGProp's adaptive integration to 1e-10 relative (its default rule is
// off by some 3e-6 on a union with a cylinder, more than the bounds compared here).
double Volume(TopoDS_Shape const& shape)
{
  GProp_GProps properties;
  BRepGProp::VolumeProperties(shape, properties, 1e-10, true);
  return properties.Mass();
}

// Every face of the model lies on a B-spline surface.
bool All_BSplineFaces(CurvedModel const* model)
{
  EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  for (int i = 0; i < faces.Size(); i++)
  {
    RQ::CurvedFace const* const face = RQ::CurvedFace::Downcast(faces[i]);
    if (!face || !RQ::BSplineSurface::Downcast(face->Inquire_Surface(nullptr)))
      return false;
  }
  return faces.Size() > 0;
}

enum class Pair
{
  BoxCylinder,
  BoxRotatedBox,
};

struct BooleanCase
{
  Pair pair;
  BooleanOp op;
  double tolerance;
  unsigned seed;
};

char const* Name(BooleanOp op)
{
  return op == RQ::Union ? "Union" : op == RQ::Intersection ? "Intersection" : "Subtraction";
}

void PrintTo(BooleanCase const& c, std::ostream* out)
{
  *out << (c.pair == Pair::BoxCylinder ? "box/cylinder " : "box/rotated box ") << Name(c.op) << " at "
       << c.tolerance << " seed " << c.seed;
}

// The second solid of a case, drawn from the seed: a cylinder standing in the unit box
// near its face x = 1 and poking out of its bottom (a cap inside the box), or a bar
// through the face x = 1 turned about an axis through its centre.
Solid Second(ImportedPair& scene, BooleanCase const& c)
{
  std::mt19937 random(c.seed);
  auto draw = [&random](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  if (c.pair == Pair::BoxCylinder)
  {
    double const radius = draw(0.15, 0.3);
    gp_Pnt const start(draw(0.75, 0.95), draw(0.35, 0.65), draw(-0.6, -0.2));
    return scene.Cylinder(start, gp_Vec(0.0, 0.0, draw(0.8, 1.2)), radius);
  }
  gp_Pnt const low(draw(0.5, 0.7), draw(0.2, 0.3), draw(0.2, 0.3));
  gp_Vec const size(1.0, draw(0.4, 0.5), draw(0.4, 0.5));
  gp_Pnt const centre(low.X() + size.X() / 2, low.Y() + size.Y() / 2, low.Z() + size.Z() / 2);
  gp_Dir const axis(draw(-1.0, 1.0), draw(-1.0, 1.0), draw(0.5, 1.0));
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(centre, axis), draw(0.2, 0.6));
  return scene.Box(low, size, turn);
}

class ImportedBoolean : public ::testing::TestWithParam<BooleanCase>
{
};

TEST_P(ImportedBoolean, AgreesWithTheReferenceAndEveryResultPassesItsCheck)
{
  BooleanCase const c = GetParam();
  ASSERT_EQ(RQ::Tolerance::SamePoint_, 1e-6);  // the default model size
  ImportedPair scene;
  Solid const box = scene.Box(gp_Pnt(0, 0, 0), gp_Vec(1, 1, 1));
  Solid const other = Second(scene, c);
  ASSERT_TRUE(scene.Import(box, other));
  ASSERT_TRUE(All_BSplineFaces(scene.Model(0)));
  ASSERT_TRUE(All_BSplineFaces(scene.Model(1)));

  // The import's own error: its B-spline cylinder encloses a little less than the exact
  // one (about 2e-4 of its volume); the boxes come in exact.
  double const importError =
    std::fabs(CurvedModelSnapshot::Volume(scene.Model(0), kImportedVolumeTolerance) - Volume(box.shape)) +
    std::fabs(CurvedModelSnapshot::Volume(scene.Model(1), kImportedVolumeTolerance) - Volume(other.shape));
  ASSERT_LT(importError, 5e-5);

  EntityList<CurvedModel> results;
  EntityList<RQ::Geometry> geometry;
  bool changed = false;
  EntityReference<CurvedModel> const first(scene.Model(0)), second(scene.Model(1));
  RQTest::RecordingErrorHandler const log;  // the checks' notes on closed string edges
  Error const status = scene.Model(0)->Op_Boolean(scene.Model(1), c.op, c.tolerance, &results, &geometry, &changed);
  scene.Keep(results);
  ASSERT_EQ(status, Error::No_errors) << ::testing::PrintToString(log.Texts("error"));
  EXPECT_TRUE(changed);
  ASSERT_GE(results.Size(), 1);
  // Both operands are consumed; the merged result stays in their database.
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_EQ(second.Get(), nullptr);
  EXPECT_EQ(results[results.Size() - 1]->Inquire_Database(), scene.Database());
  double volume = 0.0;
  for (int i = 0; i < results.Size(); i++)
  {
    EXPECT_EQ(results[i]->Check_Integrity(0, nullptr), Error::No_errors)
      << "result " << i << ::testing::PrintToString(log.Texts("error"));
    volume += CurvedModelSnapshot::Volume(results[i], kImportedVolumeTolerance);
  }
  // The Boolean adds no more than 1e-6 to the operands' own error.
  EXPECT_NEAR(volume, Volume(Reference(c.op, box.shape, other.shape)), importError + 1e-6);
}

std::vector<BooleanCase> Cases()
{
  std::vector<BooleanCase> cases;
  unsigned seed = 20261229;
  for (Pair pair : {Pair::BoxCylinder, Pair::BoxRotatedBox})
    for (double tolerance : {1e-6, 1e-5})
      for (BooleanOp op : {RQ::Union, RQ::Intersection, RQ::Subtraction})
        cases.push_back({pair, op, tolerance, seed++});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ImportedBoolean, ::testing::ValuesIn(Cases()),
                         [](::testing::TestParamInfo<BooleanCase> const& info) {
                           BooleanCase const& c = info.param;
                           return std::string(c.pair == Pair::BoxCylinder ? "BoxCylinder" : "BoxRotatedBox") +
                                  Name(c.op) + (c.tolerance < 5e-6 ? "At1em6" : "At1em5");
                         });

// The unit box against a second box whose faces overlap some of the first's on one
// plane: shifted along x (four faces on shared planes), or below it, touching it only
// along part of the plane z = 0.
struct OverlapCase
{
  char const* name;
  gp_Pnt low;
  gp_Vec size;
  BooleanOp op;
};

void PrintTo(OverlapCase const& c, std::ostream* out)
{
  *out << c.name;
}

// Whether a face of the model is printed as `address`.
bool Holds_Face(CurvedModel const* model, std::string const& address)
{
  EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  for (int i = 0; i < faces.Size(); i++)
    if (address == RQ::CharString::Sprintf("%p", static_cast<void const*>(faces[i])).ConstData())
      return true;
  return false;
}

// Runs a Boolean of the scene's two models that must fail with 2062, leaving both
// operands as they were and nothing listed; the error texts logged on the way.
std::vector<std::string> Expect_RefusedAsBefore(ImportedPair& scene, BooleanOp op)
{
  EntityReference<CurvedModel> const first(scene.Model(0)), second(scene.Model(1));
  CurvedModelSnapshot const firstBefore(first, kImportedVolumeTolerance);
  CurvedModelSnapshot const secondBefore(second, kImportedVolumeTolerance);
  EntityList<CurvedModel> results;
  EntityList<RQ::Geometry> geometry;
  bool changed = false;
  RQTest::RecordingErrorHandler const log;
  EXPECT_EQ(first.Get()->Op_Boolean(second, op, 1e-6, &results, &geometry, &changed), Error::Overlapping_surfaces);
  scene.Keep(results);
  EXPECT_EQ(results.Size(), 0);
  EXPECT_EQ(geometry.Size(), 0);
  firstBefore.Expect_Unchanged(first);
  secondBefore.Expect_Unchanged(second);
  return log.Texts("error");
}

class ImportedCoplanarBoolean : public ::testing::TestWithParam<OverlapCase>
{
};

TEST_P(ImportedCoplanarBoolean, FailsSaysWhyAndLeavesBothOperandsAsTheyWere)
{
  OverlapCase const c = GetParam();
  ImportedPair scene;
  ASSERT_TRUE(scene.Import(scene.Box(gp_Pnt(0, 0, 0), gp_Vec(1, 1, 1)), scene.Box(c.low, c.size)));
  CurvedModel const* const first = scene.Model(0);
  CurvedModel const* const second = scene.Model(1);
  std::vector<std::string> const errors = Expect_RefusedAsBefore(scene, c.op);
  ASSERT_FALSE(errors.empty());
  // The last message names a face of the first operand, then one of the second.
  std::smatch named;
  ASSERT_TRUE(std::regex_match(errors.back(), named,
                               std::regex("CurvedModelBooleaner::Model_Boolean:  CurvedFace (\\S+) overlaps CurvedFace "
                                          "(\\S+) on one surface: Booleans of coplanar overlapping faces are not "
                                          "supported!\n")))
    << errors.back();
  EXPECT_TRUE(Holds_Face(first, named[1].str())) << named[1].str();
  EXPECT_TRUE(Holds_Face(second, named[2].str())) << named[2].str();
}

std::vector<OverlapCase> OverlapCases()
{
  std::vector<OverlapCase> cases;
  gp_Pnt const shifted(0.5, 0, 0), below(0.5, 0.5, -1);
  gp_Vec const unit(1, 1, 1);
  cases.push_back({"ShiftedUnion", shifted, unit, RQ::Union});
  cases.push_back({"ShiftedIntersection", shifted, unit, RQ::Intersection});
  cases.push_back({"ShiftedSubtraction", shifted, unit, RQ::Subtraction});
  cases.push_back({"TouchingUnion", below, unit, RQ::Union});
  cases.push_back({"TouchingIntersection", below, unit, RQ::Intersection});
  cases.push_back({"TouchingSubtraction", below, unit, RQ::Subtraction});
  // Overlaps narrower than the spacing of a sample grid over either face: a strip along
  // one side of the faces on four shared planes, and a small box standing on the top face
  // between the rows and columns of such a grid.
  gp_Pnt const sliver(0.95, 0, 0), standing(0.18, 0.18, 1);
  gp_Vec const small(0.08, 0.08, 0.5);
  cases.push_back({"SliverUnion", sliver, unit, RQ::Union});
  cases.push_back({"SliverSubtraction", sliver, unit, RQ::Subtraction});
  cases.push_back({"StandingUnion", standing, small, RQ::Union});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ImportedCoplanarBoolean, ::testing::ValuesIn(OverlapCases()),
                         [](::testing::TestParamInfo<OverlapCase> const& info) {
                           return std::string(info.param.name);
                         });

// A cylinder lying on the unit box's top face touches it along a line without crossing
// it: the imprint pairs the line's edges, but their sides cannot tell inside from outside.
// Every operation fails, says why and leaves both operands as they were (the Boolean
// would otherwise hand back both solids whole, whatever the operation).
TEST(ImportedTangentBoolean, FailsSaysWhyAndLeavesBothOperandsAsTheyWere)
{
  for (BooleanOp op : {RQ::Union, RQ::Intersection, RQ::Subtraction})
  {
    SCOPED_TRACE(Name(op));
    ImportedPair scene;
    double const radius = 0.2;
    ASSERT_TRUE(scene.Import(scene.Box(gp_Pnt(0, 0, 0), gp_Vec(1, 1, 1)),
                             scene.Cylinder(gp_Pnt(0.2, 0.5, 1 + radius), gp_Vec(0.6, 0, 0), radius)));
    std::vector<std::string> const errors = Expect_RefusedAsBefore(scene, op);
    ASSERT_FALSE(errors.empty());
    EXPECT_TRUE(std::regex_match(errors.back(),
                                 std::regex("CurvedModelBooleaner::Model_Boolean:  The operands touch without crossing "
                                            "along CurvedEdge \\S+: Booleans of tangent faces are not supported!\n")))
      << errors.back();
  }
}

// The same cylinder sunk 0.05 into the box crosses its top face: the Booleans agree with
// the reference.
TEST(ImportedTangentBoolean, ACylinderSunkIntoTheFaceIsCut)
{
  for (BooleanOp op : {RQ::Union, RQ::Intersection, RQ::Subtraction})
  {
    SCOPED_TRACE(Name(op));
    ImportedPair scene;
    double const radius = 0.2;
    Solid const box = scene.Box(gp_Pnt(0, 0, 0), gp_Vec(1, 1, 1));
    Solid const bar = scene.Cylinder(gp_Pnt(0.2, 0.5, 0.95 + radius), gp_Vec(0.6, 0, 0), radius);
    ASSERT_TRUE(scene.Import(box, bar));
    EntityList<CurvedModel> results;
    EntityList<RQ::Geometry> geometry;
    bool changed = false;
    ASSERT_EQ(scene.Model(0)->Op_Boolean(scene.Model(1), op, 1e-6, &results, &geometry, &changed),
              Error::No_errors);
    scene.Keep(results);
    double volume = 0.0;
    for (int i = 0; i < results.Size(); i++)
    {
      EXPECT_EQ(results[i]->Check_Integrity(0, nullptr), Error::No_errors);
      volume += CurvedModelSnapshot::Volume(results[i], kImportedVolumeTolerance);
    }
    EXPECT_NEAR(volume, Volume(Reference(op, box.shape, bar.shape)), 5e-5);
  }
}

// All but `free` of the 63 process-wide set markers held, as the sets of other threads
// hold them, until the holder goes.
class HeldSetMarkers
{
public:
  explicit HeldSetMarkers(int free)
  {
    // The reserve that finds none left logs it.
    RQTest::RecordingErrorHandler const exhausted;
    while (unsigned long long const marker = RQ::EntitySetMarker::Reserve())
      held_.push_back(marker);
    for (int i = 0; i < free && !held_.empty(); i++)
    {
      RQ::EntitySetMarker::Release(held_.back());
      held_.pop_back();
    }
  }
  ~HeldSetMarkers()
  {
    for (unsigned long long const marker : held_)
      RQ::EntitySetMarker::Release(marker);
  }
  HeldSetMarkers(HeldSetMarkers const&) = delete;
  HeldSetMarkers& operator=(HeldSetMarkers const&) = delete;

private:
  std::vector<unsigned long long> held_;
};

struct MarkerCase
{
  int free;      // set markers left to the Boolean
  bool succeeds; // the Boolean answers 0 with the reference's volume
};

void PrintTo(MarkerCase const& c, std::ostream* out)
{
  *out << c.free << " markers free";
}

class ImportedBooleanSetMarkers : public ::testing::TestWithParam<MarkerCase>
{
};

// A box minus a cylinder through its top face with few set markers left: five are all it
// takes; with fewer it fails at once with 2 and the message that names the cause, no set
// goes unmarked, and both operands are left as they were.
TEST_P(ImportedBooleanSetMarkers, FiveAreHeldAndWithFewerItFailsNamingTheCause)
{
  MarkerCase const c = GetParam();
  ImportedPair scene;
  Solid const box = scene.Box(gp_Pnt(0, 0, 0), gp_Vec(1, 1, 1));
  Solid const bar = scene.Cylinder(gp_Pnt(0.5, 0.5, 0.5), gp_Vec(0, 0, 1), 0.25);
  ASSERT_TRUE(scene.Import(box, bar));
  CurvedModelSnapshot const firstBefore(scene.Model(0), kImportedVolumeTolerance);
  CurvedModelSnapshot const secondBefore(scene.Model(1), kImportedVolumeTolerance);
  EntityReference<CurvedModel> const first(scene.Model(0)), second(scene.Model(1));
  EntityList<CurvedModel> results;
  EntityList<RQ::Geometry> geometry;
  bool changed = false;
  Error status;
  std::vector<std::string> errors;
  {
    HeldSetMarkers const held(c.free);
    RQTest::RecordingErrorHandler const log;
    status = scene.Model(0)->Op_Boolean(scene.Model(1), RQ::Subtraction, 1e-6, &results, &geometry, &changed);
    errors = log.Texts("error");
  }
  scene.Keep(results);
  if (c.succeeds)
  {
    ASSERT_EQ(status, Error::No_errors) << ::testing::PrintToString(errors);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    double volume = 0.0;
    for (int i = 0; i < results.Size(); i++)
      volume += CurvedModelSnapshot::Volume(results[i], kImportedVolumeTolerance);
    EXPECT_NEAR(volume, Volume(Reference(RQ::Subtraction, box.shape, bar.shape)), 5e-5);
    return;
  }
  EXPECT_EQ(status, Error::Insufficient_memory);
  EXPECT_EQ(errors, std::vector<std::string>{"CurvedModelBooleaner::Model_Boolean:  Fewer than the 5 EntitySet "
                                             "markers a Boolean needs are free: the sets of other threads hold "
                                             "the others!\n"});
  EXPECT_EQ(results.Size(), 0);
  firstBefore.Expect_Unchanged(first.Get());
  secondBefore.Expect_Unchanged(second.Get());
}

INSTANTIATE_TEST_SUITE_P(FreeMarkers, ImportedBooleanSetMarkers,
                         ::testing::Values(MarkerCase{63, true}, MarkerCase{5, true}, MarkerCase{4, false},
                                           MarkerCase{3, false}, MarkerCase{0, false}));

} // namespace

// The mass properties of imported solids (every face a B-spline): each request kind
// answers success with the volume and area of the kernel's solids to within the import's
// own error, and the full request agrees with the volume alone and the area alone. (The
// full request answered 2054 at every tolerance: pieces across the cylinder's knot lines,
// where the surface's derivatives jump, still changed at the split limit although all of
// them together changed the sum by far less than the tolerance.)
TEST(ImportedMassProperties, EveryRequestKindConvergesOnBSplineFaces)
{
  ImportedPair scene;
  Solid const box = scene.Box(gp_Pnt(0, 0, 0), gp_Vec(1, 1, 1));
  Solid const cylinder = scene.Cylinder(gp_Pnt(3, 0.5, -0.4), gp_Vec(0, 0, 1.1), 0.25);
  ASSERT_TRUE(scene.Import(box, cylinder));
  Solid const solids[2] = {box, cylinder};
  for (int i = 0; i < 2; i++)
  {
    ASSERT_TRUE(All_BSplineFaces(scene.Model(i)));
    GProp_GProps volume, surface;
    BRepGProp::VolumeProperties(solids[i].shape, volume);
    BRepGProp::SurfaceProperties(solids[i].shape, surface);
    for (double tolerance : {1e-6, 1e-7})
    {
      SCOPED_TRACE(::testing::Message() << "solid " << i << " at " << tolerance);
      RQ::MassProperties full, alone, area;
      EXPECT_EQ(scene.Model(i)->Compute_MassProperties(
                  1.0, RQ::MassProperties::Volume | RQ::MassProperties::Area | RQ::MassProperties::Inertia,
                  tolerance, false, &full),
                Error::No_errors);
      EXPECT_EQ(scene.Model(i)->Compute_MassProperties(1.0, RQ::MassProperties::Volume, tolerance, false, &alone),
                Error::No_errors);
      EXPECT_EQ(scene.Model(i)->Compute_MassProperties(1.0, RQ::MassProperties::Area, tolerance, false, &area),
                Error::No_errors);
      EXPECT_NEAR(full.volume, volume.Mass(), 3e-4 * volume.Mass());
      EXPECT_NEAR(full.area, surface.Mass(), 3e-4 * surface.Mass());
      EXPECT_NEAR(alone.volume, full.volume, 10.0 * tolerance * full.volume);
      EXPECT_NEAR(area.area, full.area, 10.0 * tolerance * full.area);
    }
  }
}
