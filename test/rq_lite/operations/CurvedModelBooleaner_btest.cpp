// Tests of the Booleans of curved models: the whole chain of imprint, trimming, merge,
// glue and finish on closed boxes, the operands left alone when they do not interact, a
// sheet whose cut ends inside a face of the other model (nothing to glue to), and the
// failure path, which leaves both operands as they were, with a trimming stand-in that
// runs the real trimmer and then takes the run where the real geometry does not go
// (nothing kept, an extra split-off piece, a broken pairing of the imprinted edges).
#include "rq/operations/CurvedModelBooleaner.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/MassProperties.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curves/Geometry.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/operations/CurvedModelTrimmer.h"
#include "rq/topology/Face.h"
#include "rq_lite/curved/CurvedCubeSolid.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/operations/CurvedModelSnapshot.h"

using RQ::BooleanOp;
using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::Entity;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::EntityReference;
using RQ::EntityReferenceList;
using RQ::Error;
using RQ::Geometry;
using RQ::Vector3D;
using RQTest::CurvedCubeSolid;
using RQTest::CurvedModelSnapshot;
using RQTest::RecordingErrorHandler;

namespace
{

constexpr double Tolerance = 1e-6;

// An axis-aligned box [low, high], as a membership test for points well off its faces.
struct Box
{
  Vector3D low, high;
  bool Contains(Vector3D const& p) const
  {
    for (int k = 0; k < 3; k++)
      if (p[k] < low[k] || p[k] > high[k])
        return false;
    return true;
  }
};

using Solid = std::function<bool(Vector3D const&)>;

// The point set the operation should give of two boxes.
Solid Expected(BooleanOp op, Box const& a, Box const& b)
{
  switch (op)
  {
  case RQ::Union:
    return [a, b](Vector3D const& p) { return a.Contains(p) || b.Contains(p); };
  case RQ::Intersection:
    return [a, b](Vector3D const& p) { return a.Contains(p) && b.Contains(p); };
  default:
    return [a, b](Vector3D const& p) { return a.Contains(p) && !b.Contains(p); };
  }
}

double Volume(EntityList<CurvedModel> const& models)
{
  double volume = 0.0;
  for (int i = 0; i < models.Size(); i++)
  {
    RQ::MassProperties properties;
    EXPECT_EQ(models[i]->Compute_MassProperties(1.0, RQ::MassProperties::Volume, Tolerance, false, &properties),
              Error::No_errors);
    volume += properties.volume;
  }
  return volume;
}

// Every face of the model leaves the solid on its front side: a point just inside the
// face, a little in front of it, lies outside the expected set and a little behind it
// inside. The point sits off the middle of the outer loop's first coedge, into the face.
void Expect_FacesPointOut(CurvedModel const* model, Solid const& solid)
{
  EntityList<RQ::Face> faces;
  model->Inquire_Faces(&faces, nullptr);
  EXPECT_GT(faces.Size(), 0);
  for (int f = 0; f < faces.Size(); f++)
  {
    CurvedCoedge const* const coedge = CurvedCoedge::Downcast(faces[f]->Inquire_FirstLoop()->Inquire_FirstCoedge());
    ASSERT_NE(coedge, nullptr);
    RQ::Interval limits;
    ASSERT_EQ(coedge->Inquire_Edge()->Inquire_CurveLimits(limits), Error::No_errors);
    RQ::Frame frame;
    ASSERT_EQ(coedge->Compute_Frame((limits.Min() + limits.Max()) * 0.5, &frame), Error::No_errors);
    Vector3D inFace = frame.YAxis();
    inFace *= 0.05;
    inFace += frame.Origin();
    Vector3D front = frame.ZAxis(), back = frame.ZAxis();
    front *= 0.01;
    front += inFace;
    back *= -0.01;
    back += inFace;
    EXPECT_FALSE(solid(front)) << "face " << f << " in front at " << front[0] << " " << front[1] << " " << front[2];
    EXPECT_TRUE(solid(back)) << "face " << f << " behind at " << back[0] << " " << back[1] << " " << back[2];
  }
}

// Every listed geometry still exists and something binds it.
void Expect_AllInUse(EntityList<Geometry> const& geometry)
{
  for (int i = 0; i < geometry.Size(); i++)
  {
    ASSERT_NE(geometry[i], nullptr);
    EXPECT_TRUE(geometry[i]->Inquire_Bound()) << i;
  }
}

void Expect_ClosedAndSound(CurvedModel const* model)
{
  EXPECT_EQ(model->Check_Integrity(0, nullptr), Error::No_errors);
  RQ::Model::TopolType type = RQ::Model::TopolType_Wire;
  EXPECT_EQ(model->Inquire_TopologicalType(&type), Error::No_errors);
  EXPECT_EQ(type, RQ::Model::TopolType_Manifold);
}

// Two boxes given by their low corners and edge lengths, and the result of their Boolean;
// the results that still exist at the end are deleted with the scene (the boxes' own
// scenes delete what is left of the operands).
class BoxPair
{
public:
  BoxPair(Vector3D const& lowA, Vector3D const& sizeA, Vector3D const& lowB, Vector3D const& sizeB)
    : first(lowA, sizeA), second(lowB, sizeB), boxA{lowA, Sum(lowA, sizeA)}, boxB{lowB, Sum(lowB, sizeB)}
  {
    firstAlive = first.model;
    secondAlive = second.model;
  }
  // Both operands hold what they held when the pair was made, and pass their check.
  void Expect_OperandsAsBefore() const
  {
    ASSERT_NE(firstAlive.Get(), nullptr);
    ASSERT_NE(secondAlive.Get(), nullptr);
    firstBefore.Expect_Unchanged(firstAlive);
    secondBefore.Expect_Unchanged(secondAlive);
  }
  ~BoxPair()
  {
    for (int i = 0; i < kept.Size(); i++)
      if (kept[i] && kept[i] != firstAlive.Get() && kept[i] != secondAlive.Get())
        kept[i]->Delete();
  }
  BoxPair(BoxPair const&) = delete;
  BoxPair& operator=(BoxPair const&) = delete;

  Error Run(BooleanOp op, bool throughModel = false)
  {
    Error const status = throughModel
                           ? first.model->Op_Boolean(second.model, op, Tolerance, &results, &geometry, &changed)
                           : CurvedModelBooleaner::Model_Boolean(first.model, second.model, op, Tolerance, &results,
                                                                 &geometry, &changed);
    kept.Append_All(results);
    return status;
  }

  CurvedCubeSolid first;
  CurvedCubeSolid second;
  CurvedModelSnapshot const firstBefore{first.model};
  CurvedModelSnapshot const secondBefore{second.model};
  Box boxA, boxB;
  EntityReference<CurvedModel> firstAlive, secondAlive;
  EntityList<CurvedModel> results;
  EntityList<Geometry> geometry;
  bool changed = false;
  EntityReferenceList<CurvedModel> kept; // the results, for the clean-up

private:
  static Vector3D Sum(Vector3D a, Vector3D const& b)
  {
    a += b;
    return a;
  }
};

Vector3D const Unit(1.0, 1.0, 1.0);
Vector3D const Origin(0.0, 0.0, 0.0);
Vector3D const Half(0.5, 0.5, 0.5);

// The unit cube against a second box: the corner cube [0.5, 1.5]^3, or a bar poking
// through the face x = 1 (its cut there is a closed curve inside the face, which leaves a
// hole in the cube's face).
struct BoxCase
{
  char const* name;
  BooleanOp op;
  Vector3D low, size; // the second box
  double volume;
  int faces;
};

void PrintTo(BoxCase const& c, std::ostream* out)
{
  *out << c.name;
}

Vector3D const PokeLow(0.5, 0.25, 0.25);
Vector3D const PokeSize(1.0, 0.5, 0.5);

class CurvedModelBooleanOfBoxes : public ::testing::TestWithParam<BoxCase>
{
};

TEST_P(CurvedModelBooleanOfBoxes, GivesOneClosedModelOfTheExpectedSolid)
{
  BoxCase const c = GetParam();
  BoxPair pair(Origin, Unit, c.low, c.size);
  ASSERT_EQ(pair.Run(c.op), Error::No_errors);
  EXPECT_TRUE(pair.changed);
  ASSERT_EQ(pair.results.Size(), 1);
  CurvedModel const* const result = pair.results[0];
  Expect_ClosedAndSound(result);
  EXPECT_NEAR(Volume(pair.results), c.volume, 1e-9);
  EntityList<RQ::Face> faces;
  result->Inquire_Faces(&faces, nullptr);
  EXPECT_EQ(faces.Size(), c.faces);
  Expect_FacesPointOut(result, Expected(c.op, pair.boxA, pair.boxB));
  // Both operands are consumed: the result is made of their copies.
  EXPECT_EQ(pair.firstAlive.Get(), nullptr);
  EXPECT_EQ(pair.secondAlive.Get(), nullptr);
  // The intersection curves that the result's edges use are listed; nothing listed is gone.
  EXPECT_GT(pair.geometry.Size(), 0);
  Expect_AllInUse(pair.geometry);
}

INSTANTIATE_TEST_SUITE_P(
  Operations, CurvedModelBooleanOfBoxes,
  ::testing::Values(BoxCase{"CornerUnion", RQ::Union, Half, Unit, 1.875, 12},
                    BoxCase{"CornerIntersection", RQ::Intersection, Half, Unit, 0.125, 6},
                    BoxCase{"CornerSubtraction", RQ::Subtraction, Half, Unit, 0.875, 9},
                    BoxCase{"PokeUnion", RQ::Union, PokeLow, PokeSize, 1.125, 11},
                    BoxCase{"PokeIntersection", RQ::Intersection, PokeLow, PokeSize, 0.125, 6},
                    BoxCase{"PokeSubtraction", RQ::Subtraction, PokeLow, PokeSize, 0.875, 11}),
  [](::testing::TestParamInfo<BoxCase> const& info) { return std::string(info.param.name); });

TEST(CurvedModelBoolean, ThroughTheModelGivesTheSameResult)
{
  BoxPair pair(Origin, Unit, Half, Unit);
  ASSERT_EQ(pair.Run(RQ::Subtraction, true), Error::No_errors);
  EXPECT_TRUE(pair.changed);
  ASSERT_EQ(pair.results.Size(), 1);
  Expect_ClosedAndSound(pair.results[0]);
  EXPECT_NEAR(Volume(pair.results), 0.875, 1e-9);
  Expect_FacesPointOut(pair.results[0], Expected(RQ::Subtraction, pair.boxA, pair.boxB));
}

// A bar cut through its middle by a wider box falls apart into two pieces, each a
// closed model of its own.
TEST(CurvedModelBoolean, SubtractionThatCutsABarInTwoGivesTwoModels)
{
  BoxPair pair(Origin, Vector3D(3.0, 1.0, 1.0), Vector3D(1.0, -1.0, -1.0), Vector3D(1.0, 3.0, 3.0));
  ASSERT_EQ(pair.Run(RQ::Subtraction), Error::No_errors);
  ASSERT_EQ(pair.results.Size(), 2);
  for (int i = 0; i < pair.results.Size(); i++)
  {
    Expect_ClosedAndSound(pair.results[i]);
    EntityList<CurvedModel> one;
    one.Append(pair.results[i]);
    EXPECT_NEAR(Volume(one), 1.0, 1e-9);
    Expect_FacesPointOut(pair.results[i], Expected(RQ::Subtraction, pair.boxA, pair.boxB));
  }
}

// Operands that do not touch, apart or one inside the other, are left as they are,
// whatever the operation value (3 names none and is never looked at).
struct ApartCase
{
  char const* name;
  Vector3D low, size; // the second box
  int op;
  double volume; // of both boxes together
};

void PrintTo(ApartCase const& c, std::ostream* out)
{
  *out << c.name;
}

class CurvedModelBooleanOfDisjointCubes : public ::testing::TestWithParam<ApartCase>
{
};

TEST_P(CurvedModelBooleanOfDisjointCubes, LeavesBothInPlace)
{
  ApartCase const c = GetParam();
  BoxPair pair(Origin, Unit, c.low, c.size);
  ASSERT_EQ(pair.Run(static_cast<BooleanOp>(c.op)), Error::No_errors);
  EXPECT_FALSE(pair.changed);
  EXPECT_EQ(pair.results.Size(), 0);
  EXPECT_EQ(pair.geometry.Size(), 0);
  ASSERT_NE(pair.firstAlive.Get(), nullptr);
  ASSERT_NE(pair.secondAlive.Get(), nullptr);
  EntityList<CurvedModel> both;
  both.Append(pair.first.model);
  both.Append(pair.second.model);
  EXPECT_NEAR(Volume(both), c.volume, 1e-9);
  EntityList<RQ::Face> faces;
  pair.first.model->Inquire_Faces(&faces, nullptr);
  EXPECT_EQ(faces.Size(), 6);
  pair.second.model->Inquire_Faces(&faces, nullptr);
  EXPECT_EQ(faces.Size(), 6);
}

Vector3D const Apart(2.0, 0.0, 0.0);
Vector3D const Inner(0.25, 0.25, 0.25);

INSTANTIATE_TEST_SUITE_P(Operations, CurvedModelBooleanOfDisjointCubes,
                         ::testing::Values(ApartCase{"ApartUnion", Apart, Unit, 0, 2.0},
                                           ApartCase{"ApartIntersection", Apart, Unit, 1, 2.0},
                                           ApartCase{"ApartSubtraction", Apart, Unit, 2, 2.0},
                                           ApartCase{"ApartUnknownOperation", Apart, Unit, 3, 2.0},
                                           ApartCase{"NestedSubtraction", Inner, Half, 2, 1.125}),
                         [](::testing::TestParamInfo<ApartCase> const& info) { return std::string(info.param.name); });

TEST(CurvedModelBoolean, UnknownOperationOnInteractingOperandsLeavesBothAsTheyWere)
{
  BoxPair pair(Origin, Unit, Half, Unit);
  EXPECT_EQ(pair.Run(static_cast<BooleanOp>(3)), Error::Invalid_specification);
  EXPECT_TRUE(pair.changed);
  EXPECT_EQ(pair.results.Size(), 0);
  pair.Expect_OperandsAsBefore();
  // The imprint's curves went with the working copies: the list names none of them.
  EXPECT_EQ(pair.geometry.Size(), 0);
}

// A missing operand, or one model as both, is refused before anything is touched.
TEST(CurvedModelBoolean, NoSecondOperandOrTheSameModelTwiceIsRefused)
{
  CurvedCubeSolid cube;
  CurvedModelSnapshot const before(cube.model);
  for (CurvedModel* const tool : {static_cast<CurvedModel*>(nullptr), cube.model})
  {
    EntityList<CurvedModel> results(cube.model);
    EntityList<Geometry> geometry;
    bool changed = true;
    EXPECT_EQ(CurvedModelBooleaner::Model_Boolean(cube.model, tool, RQ::Union, Tolerance, &results, &geometry,
                                                  &changed),
              Error::Invalid_specification);
    EXPECT_EQ(results.Size(), 0);
    EXPECT_FALSE(changed);
  }
  before.Expect_Unchanged(cube.model);
}

// The texts with every address written as "%p".
std::vector<std::string> WithoutAddresses(std::vector<std::string> const& texts)
{
  std::vector<std::string> out;
  for (std::string const& text : texts)
    out.push_back(std::regex_replace(text, std::regex("0x[0-9a-f]+|\\(nil\\)"), "%p"));
  return out;
}

// A square sheet in the plane z = 0.5 that runs from outside the cube through its face
// x = 1 and ends inside it: the cut on that face ends inside the face, a slit whose face
// becomes the partner of the sheet's imprinted edge, so the glue finds no edge to join.
TEST(CurvedModelBoolean, CutEndingInsideAFaceOfTheSecondFailsAndLeavesBothAsTheyWere)
{
  RQTest::CurvedPlanarFaceScene sheet({Vector3D(0.5, 0.25, 0.5), Vector3D(1.5, 0.25, 0.5), Vector3D(1.5, 0.75, 0.5),
                                       Vector3D(0.5, 0.75, 0.5)});
  ASSERT_NE(sheet.Face({0, 1, 2, 3}), nullptr);
  EntityList<CurvedModel> split;
  bool deleted = false;
  ASSERT_EQ(sheet.model->Op_Finish(&split, &deleted), Error::No_errors);
  ASSERT_EQ(split.Size(), 0);
  CurvedCubeSolid cube;
  EntityReference<CurvedModel> const sheetAlive(sheet.model), cubeAlive(cube.model);
  CurvedModelSnapshot const sheetBefore(sheet.model), cubeBefore(cube.model);
  EntityList<CurvedModel> results;
  EntityList<Geometry> geometry;
  bool changed = false;
  RecordingErrorHandler const log;
  EXPECT_EQ(CurvedModelBooleaner::Model_Boolean(sheet.model, cube.model, RQ::Union, Tolerance, &results, &geometry,
                                                &changed),
            Error::Invalid_topology);
  EXPECT_TRUE(changed);
  EXPECT_EQ(results.Size(), 0);
  sheetBefore.Expect_Unchanged(sheetAlive);
  cubeBefore.Expect_Unchanged(cubeAlive);
  EXPECT_EQ(geometry.Size(), 0);
  EXPECT_EQ(WithoutAddresses(log.Texts("error")),
            (std::vector<std::string>{
              "EntityMapper::Map_Entity:  Unexpected mapped Entity %p (Curved Face) - expecting CurvedEdge!\n",
              "INTERNAL ERROR:  Model_Glue_Edges:  Cannot find curved Topology paired with CurvedEdge %p!\n",
              "CurvedModelBooleaner::Model_Boolean:  The intersection of the operands could not be imprinted, trimmed "
              "and glued (status 3074): their faces meet where the Boolean cannot split them (along a seam, through a "
              "pole or an apex, along an edge of the other operand, in a cut shallower than the surface fits, or where "
              "a cut ends inside a face)!\n"}));
}

// ---- The trimming stand-in ----

// What the stand-in does after the real trimming.
enum class AfterTrim
{
  KeepNothingOfModel, // deletes every kept model of the first operand
  Unpair,             // splits a face off, then leaves every imprinted edge without partner
  PairWithFace,       // splits a face off, then pairs every imprinted edge with a face
  ReverseToolEdges,   // turns every paired edge of the second operand round
};

// While it lives, the curved operations table's trimming entry runs the real trimmer and
// then does what the case asks; every model it hands back is watched in `pieces`.
class TrimmingStandIn
{
public:
  explicit TrimmingStandIn(AfterTrim after) : previous_(RQ::CurvedOperationsServices::Inquire())
  {
    table_ = *previous_;
    table_.Model_ClassifyAndTrim = &Trim;
    after_ = after;
    current_ = this;
    RQ::CurvedOperationsServices::Install(&table_);
  }
  ~TrimmingStandIn()
  {
    RQ::CurvedOperationsServices::Install(previous_);
    current_ = nullptr;
  }
  TrimmingStandIn(TrimmingStandIn const&) = delete;
  TrimmingStandIn& operator=(TrimmingStandIn const&) = delete;

  EntityReferenceList<CurvedModel> pieces;
  EntityReferenceList<CurvedModel> toolPieces;
  CurvedEdge* firstSource = nullptr;
  CurvedFace* pairedFace = nullptr;

private:
  static Error Trim(CurvedModel* model, CurvedModel* tool, EntityMapper const* mapper, bool trimModel,
                    bool keepInside, bool toolTakesPart, bool trimTool, bool keepToolInside,
                    EntityList<CurvedModel>* kept, EntityList<CurvedModel>* toolKept)
  {
    Error const status = CurvedModelTrimmer::Model_ClassifyAndTrim(
      model, tool, mapper, trimModel, keepInside, toolTakesPart, trimTool, keepToolInside, kept, toolKept);
    EXPECT_EQ(status, Error::No_errors);
    TrimmingStandIn& self = *current_;
    if (after_ == AfterTrim::KeepNothingOfModel)
    {
      for (int i = 0; i < kept->Size(); i++)
        EXPECT_EQ((*kept)[i]->Delete(), Error::No_errors);
      kept->Clear();
    }
    else if (after_ == AfterTrim::ReverseToolEdges)
    {
      EntityList<CurvedEdge> targets;
      mapper->Inquire_Entities(false, &targets);
      EXPECT_FALSE(targets.IsEmpty());
      for (int i = 0; i < targets.Size(); i++)
        EXPECT_EQ(targets[i]->Op_Reverse_Orientation(), Error::No_errors);
    }
    else
      Split_AndBreakPairs(self, mapper, kept);
    self.pieces.Append_All(*kept);
    self.toolPieces.Append_All(*toolKept);
    return status;
  }

  // Separates the face of the first kept model that holds no imprinted edge into a model
  // of its own, listed with the kept models, then breaks the pairs of the imprinted edges.
  static void Split_AndBreakPairs(TrimmingStandIn& self, EntityMapper const* mapper, EntityList<CurvedModel>* kept)
  {
    ASSERT_FALSE(kept->IsEmpty());
    EntityList<CurvedEdge> sources;
    mapper->Inquire_Entities(true, &sources);
    ASSERT_FALSE(sources.IsEmpty());
    EntityList<RQ::Face> faces;
    (*kept)[0]->Inquire_Faces(&faces, nullptr);
    EntityList<CurvedFace> lone;
    for (int f = 0; f < faces.Size() && lone.IsEmpty(); f++)
    {
      EntityList<RQ::Edge> edges;
      faces[f]->Inquire_Edges(&edges, nullptr);
      bool imprinted = false;
      for (int e = 0; e < edges.Size(); e++)
        imprinted = imprinted || mapper->Entity_Inquire_Attribute(edges[e], true) != nullptr ||
                    mapper->Entity_Inquire_Attribute(edges[e], false) != nullptr;
      if (!imprinted)
        lone.Append(CurvedFace::Downcast(faces[f]));
    }
    ASSERT_EQ(lone.Size(), 1);
    EntityList<CurvedModel> rest, listed;
    ASSERT_EQ(CurvedModelTrimmer::Model_Separate_ListedFaces((*kept)[0], &lone, false, &rest, &listed),
              Error::No_errors);
    ASSERT_EQ(listed.Size(), 1);
    kept->Clear();
    for (int i = 0; i < rest.Size(); i++)
      kept->Append(rest[i]);
    kept->Append(listed[0]);

    EntityMapper* const pairs = const_cast<EntityMapper*>(mapper);
    mapper->Inquire_Entities(true, &sources);
    self.firstSource = sources[0];
    self.pairedFace = lone[0];
    for (int i = 0; i < sources.Size(); i++)
    {
      if (after_ == AfterTrim::PairWithFace)
      {
        EXPECT_TRUE(pairs->Add_Mapping(sources[i], lone[0], false));
        continue;
      }
      Entity* const partner = RQ::UIDMapper::UID_Entity(pairs->Map_UID(RQ::UIDMapper::Entity_UID(sources[i])));
      if (partner)
      {
        EXPECT_TRUE(pairs->Remove_Mapping(sources[i], partner));
      }
    }
  }

  static inline AfterTrim after_ = AfterTrim::Unpair;
  static inline TrimmingStandIn* current_ = nullptr;
  RQ::CurvedOperationsServices table_{};
  RQ::CurvedOperationsServices const* previous_;
};

TEST(CurvedModelBoolean, TrimmingThatKeepsNothingOfTheFirstGivesNoResult)
{
  BoxPair pair(Origin, Unit, Half, Unit);
  TrimmingStandIn const standIn(AfterTrim::KeepNothingOfModel);
  ASSERT_EQ(pair.Run(RQ::Union), Error::No_errors);
  EXPECT_TRUE(pair.changed);
  EXPECT_EQ(pair.results.Size(), 0);
  EXPECT_EQ(pair.firstAlive.Get(), nullptr);
  // The second operand's kept part is neither merged nor listed: it stays as trimmed.
  ASSERT_EQ(standIn.toolPieces.Size(), 1);
  CurvedModel* const piece = standIn.toolPieces[0];
  ASSERT_NE(piece, nullptr);
  EntityList<RQ::Face> faces;
  piece->Inquire_Faces(&faces, nullptr);
  EXPECT_EQ(faces.Size(), 6); // the outside of the first: three whole faces, three with a corner cut away
  if (piece != pair.secondAlive.Get())
  {
    EXPECT_EQ(piece->Delete(), Error::No_errors);
  }
}

// Edges paired across the two operands that run against each other are glued end to
// start: the result is the same union.
TEST(CurvedModelBoolean, PairedEdgesRunningAgainstEachOtherAreGluedTheOtherWayRound)
{
  BoxPair pair(Origin, Unit, Half, Unit);
  TrimmingStandIn const standIn(AfterTrim::ReverseToolEdges);
  ASSERT_EQ(pair.Run(RQ::Union), Error::No_errors);
  ASSERT_EQ(pair.results.Size(), 1);
  Expect_ClosedAndSound(pair.results[0]);
  EXPECT_NEAR(Volume(pair.results), 1.875, 1e-9);
  EntityList<RQ::Edge> edges;
  pair.results[0]->Inquire_Edges(&edges, nullptr);
  EXPECT_EQ(edges.Size(), 30); // 12 of each box (three of them cut short) and the 6 glued seams
  Expect_FacesPointOut(pair.results[0], Expected(RQ::Union, pair.boxA, pair.boxB));
}

struct BrokenPairCase
{
  AfterTrim after;
  std::vector<std::string> messages; // "%p" stands for the first imprinted edge, "%f" for the face
};

void PrintTo(BrokenPairCase const& c, std::ostream* out)
{
  *out << (c.after == AfterTrim::Unpair ? "no partner" : "a face as partner");
}

class CurvedModelBooleanGlue : public ::testing::TestWithParam<BrokenPairCase>
{
};

std::string Address(void const* p)
{
  return RQ::CharString::Sprintf("%p", p).ConstData();
}

TEST_P(CurvedModelBooleanGlue, ImprintedEdgeWithoutPartnerEdgeFailsDeletesEveryPieceAndLeavesTheOperands)
{
  BrokenPairCase const c = GetParam();
  BoxPair pair(Origin, Unit, Half, Unit);
  TrimmingStandIn standIn(c.after);
  RecordingErrorHandler const log;
  EXPECT_EQ(pair.Run(RQ::Union), Error::Invalid_topology);
  EXPECT_TRUE(pair.changed);
  EXPECT_EQ(pair.results.Size(), 0);
  pair.Expect_OperandsAsBefore();
  // The piece split off after the trimming went with the working copies.
  ASSERT_GE(standIn.pieces.Size(), 2);
  EXPECT_EQ(standIn.pieces.Existing().Size(), 0);
  EXPECT_EQ(standIn.toolPieces.Existing().Size(), 0);
  EXPECT_EQ(pair.geometry.Size(), 0);
  std::vector<std::string> expected;
  for (std::string text : c.messages)
  {
    for (auto [key, value] : {std::make_pair(std::string("%p"), Address(standIn.firstSource)),
                              std::make_pair(std::string("%f"), Address(standIn.pairedFace))})
      for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
        text.replace(at, key.size(), value);
    expected.push_back(text);
  }
  std::vector<std::string> glueErrors;
  for (std::string const& text : log.Texts("error"))
    if (text.find("Model_Glue_Edges") != std::string::npos || text.find("EntityMapper::Map_Entity") != std::string::npos)
      glueErrors.push_back(text);
  EXPECT_EQ(glueErrors, expected);
}

INSTANTIATE_TEST_SUITE_P(
  Pairs, CurvedModelBooleanGlue,
  ::testing::Values(
    BrokenPairCase{AfterTrim::Unpair,
                   {"INTERNAL ERROR:  Model_Glue_Edges:  Cannot find curved Topology paired with CurvedEdge %p!\n"}},
    BrokenPairCase{AfterTrim::PairWithFace,
                   {"EntityMapper::Map_Entity:  Unexpected mapped Entity %f (Curved Face) - expecting CurvedEdge!\n",
                    "INTERNAL ERROR:  Model_Glue_Edges:  Cannot find curved Topology paired with CurvedEdge %p!\n"}}));

} // namespace
