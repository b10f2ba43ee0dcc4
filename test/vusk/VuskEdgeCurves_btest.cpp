// Tests of the edge curves kept around the repair of an export, on a curved model built in
// the test: an edge on part of a B-spline whose geometry a repair turned round gets its
// kept copy back over the part it used; the copies for the file carry their numbers and
// kernel ids; copies of edges that a repair deleted, and copies that never join the
// database, are released.
#include <gtest/gtest.h>

#include <string>

#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/object/Database.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/object/EntityList.h"
#include "rq/object/ForeignEntityData.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/object/KeepAlive.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskBSpline.h"
#include "vusk/VuskEdgeCurves.h"
#include "vusk/VuskWalk.h"

namespace
{

using RQ::Error;

// A model in a database with a cubic B-spline over [0, 2] and edges on parts of it, and
// the mapper of an export.
class VuskEdgeCurves : public ::testing::Test
{
protected:
  void SetUp() override
  {
    VUSK::Export_DictionaryRegistry();
    ASSERT_EQ(Error::No_errors, RQ::CurvedModel::Op_Create(&model));
    ASSERT_EQ(Error::No_errors, RQ::BSplineCurve::Create(&curve, 4, 3, false, false, false, 0));
    double const knots[8] = {0, 0, 0, 0, 2, 2, 2, 2};
    double const points[4][4] = {{0, 0, 0, 1}, {1, 1, 0, 1}, {3, 1, 0, 1}, {4, 0, 0, 1}};
    for (int i = 0; i < 8; i++)
      curve->bsplineData.Assign_Knot(i, 0, knots[i]);
    for (int i = 0; i < 4; i++)
      VUSK::CurveSetCP(curve, i, points[i]);
    ASSERT_EQ(Error::No_errors, database->Attach_Entity(model));
  }
  void TearDown() override
  {
    delete mapper;
    EXPECT_EQ(Error::No_errors, database->Delete());
  }

  // An edge on [t0, t1] of the curve between new vertices at its ends.
  RQ::CurvedEdge* Edge(double t0, double t1)
  {
    RQ::Vector3D a, b;
    curve->Evaluate(t0, a);
    curve->Evaluate(t1, b);
    RQ::CurvedVertex *start = nullptr, *end = nullptr;
    RQ::CurvedString* string = nullptr;
    RQ::CurvedEdge* edge = nullptr;
    EXPECT_EQ(Error::No_errors, RQ::CurvedVertex::Op_Create(model, a, &start));
    EXPECT_EQ(Error::No_errors, RQ::CurvedVertex::Op_Create(model, b, &end));
    EXPECT_EQ(Error::No_errors, RQ::CurvedString::Op_Create(model, &string));
    RQ::Interval const interval(t0, t1);
    EXPECT_EQ(Error::No_errors, RQ::CurvedEdge::Op_Create(string, start, end, curve, 0, &interval, &edge));
    return edge;
  }

  // What a repair does to an edge whose curve runs against it: the same curve over the
  // same limits with the other sense.
  static void Turn_Round(RQ::CurvedEdge* edge)
  {
    unsigned char sense = 0;
    RQ::Curve* const edgeCurve = edge->Inquire_Curve(&sense);
    RQ::KeepAlive const hold(edgeCurve);
    RQ::Interval limits;
    ASSERT_EQ(Error::No_errors, edge->Inquire_CurveLimits(limits));
    ASSERT_EQ(Error::No_errors, edge->Detach_Curve());
    ASSERT_EQ(Error::No_errors, edge->Attach_Curve(edgeCurve, sense ? 0 : 1, &limits));
  }

  RQ::Database* database = new RQ::Database();
  RQ::ForeignEntityMapper* mapper = new RQ::ForeignEntityMapper(sizeof(RQ::ForeignEntityData));
  RQ::CurvedModel* model = nullptr;
  RQ::BSplineCurve* curve = nullptr;
};

TEST_F(VuskEdgeCurves, ATurnedEdgeGetsItsKeptCurveBackOverThePartItUsed)
{
  RQ::CurvedEdge* const turned = Edge(0.5, 1.5);
  RQ::CurvedEdge* const kept = Edge(0, 2);
  {
    VUSK::KeptEdgeCurves curves;
    curves.Keep(database, mapper);
    Turn_Round(turned);
    ASSERT_EQ(Error::No_errors, curves.Attach_Exports(database));
    curves.Restore_ReversedCurves(database);
  }
  unsigned char sense = 1;
  RQ::Curve const* const restored = turned->Inquire_Curve(&sense);
  EXPECT_NE(restored, curve);
  EXPECT_EQ(0, sense);
  RQ::Interval limits;
  ASSERT_EQ(Error::No_errors, turned->Inquire_CurveLimits(limits));
  EXPECT_DOUBLE_EQ(0.5, limits.Min());
  EXPECT_DOUBLE_EQ(1.5, limits.Max());
  RQ::Vector3D low, high;
  restored->Evaluate(limits.Min(), low);
  restored->Evaluate(limits.Max(), high);
  EXPECT_LT(low.Distance(turned->Inquire_StartVertex()->Inquire_Point()), 1e-12);
  EXPECT_LT(high.Distance(turned->Inquire_EndVertex()->Inquire_Point()), 1e-12);

  // An edge the repair left alone keeps its curve.
  EXPECT_EQ(kept->Inquire_Curve(&sense), curve);
  EXPECT_EQ(0, sense);
}

TEST_F(VuskEdgeCurves, TheCopiesForTheFileAreNumberedAndCarryTheKernelIdOfTheirEdge)
{
  RQ::CurvedEdge* const single = Edge(0, 1);
  RQ::CurvedEdge* const twice = Edge(1, 2);
  Edge(0.25, 0.75);
  std::uint64_t const key = VUSK::Walk_Key(VUSK::WalkClass::Edge, 5000, 3);
  ASSERT_EQ(Error::No_errors, mapper->ForeignEnt_Associate_NativeEnt(key, single));
  ASSERT_EQ(Error::No_errors, mapper->ForeignEnt_Associate_NativeEnt(VUSK::Walk_Key(VUSK::WalkClass::Edge, 1, 1), twice));
  ASSERT_EQ(Error::No_errors, mapper->ForeignEnt_Associate_NativeEnt(VUSK::Walk_Key(VUSK::WalkClass::Edge, 1, 2), twice));
  {
    VUSK::KeptEdgeCurves curves;
    curves.Keep(database, mapper);
    ASSERT_EQ(Error::No_errors, curves.Attach_Exports(database));
  }
  RQ::EntityList<RQ::Entity> members;
  ASSERT_EQ(Error::No_errors, database->InquireByClassID_Entities(RQ::Curve::Static_ClassID(), members, false));
  ASSERT_EQ(3, members.Size());
  for (int i = 0; i < members.Size(); i++)
  {
    RQ::EntityList<RQ::Attribute> attributes;
    members[i]->InquireByClassID_Attributes(RQ::DictionaryAttribute::Static_ClassID(), &attributes, nullptr);
    // Only the edge with one kernel object has a kernel dictionary.
    ASSERT_EQ(i == 0 ? 2 : 1, attributes.Size()) << i;
    RQ::DictionaryAttribute const* const common = RQ::DictionaryAttribute::Downcast(attributes[0]);
    EXPECT_STREQ("ZR::Common", common->Inquire_SubClass().ConstData());
    EXPECT_STREQ(("edgecurve-" + std::to_string(i + 1)).c_str(), common->Value("name").ConstData());
    EXPECT_STREQ("0", common->Value("visible").ConstData());
    EXPECT_EQ(3, common->Size());
    if (i == 0)
    {
      RQ::DictionaryAttribute const* const kernel = RQ::DictionaryAttribute::Downcast(attributes[1]);
      EXPECT_STREQ("ZR::Kelvane", kernel->Inquire_SubClass().ConstData());
      // The written id keeps the kernel's 32 bits: body 5000 folds into them.
      std::uint32_t const folded = (4u << 28) | (5000u << 20) | 3u;
      EXPECT_EQ(std::to_string(static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(folded)))),
                kernel->Value("orig_kelvaneID").ConstData());
    }
  }
}

TEST_F(VuskEdgeCurves, CopiesThatAreNotUsedAreReleased)
{
  // Kept for an edge that a repair then deletes, and never attached to the database: the
  // copies go with the record (the sanitizer build sees a leak or a second release).
  RQ::CurvedEdge* const gone = Edge(0.5, 1.5);
  Edge(0, 2);
  {
    VUSK::KeptEdgeCurves curves;
    curves.Keep(database, mapper);
    ASSERT_EQ(Error::No_errors, gone->Op_Kill(false));
    curves.Restore_ReversedCurves(database);
  }
  RQ::EntityList<RQ::Entity> members;
  ASSERT_EQ(Error::No_errors, database->InquireByClassID_Entities(RQ::Curve::Static_ClassID(), members, false));
  EXPECT_EQ(0, members.Size());
}

TEST(VuskWalkKeys, MapperKeysKeepClassBodyAndIndexApartWhereKernelIdsFoldThem)
{
  struct Case
  {
    VUSK::WalkClass walkClass;
    int body;
    int index;
    std::uint64_t kernelID;
  } const cases[] = {
    {VUSK::WalkClass::Body, 1, 0, 1u << 20},
    {VUSK::WalkClass::Node, 1, 8, (6u << 28) | (1u << 20) | 8u},
    {VUSK::WalkClass::Face, 4097, 1, (2u << 28) | (1u << 20) | 1u},  // the body's bit 12 shifts out
    {VUSK::WalkClass::Edge, 2048, 2, 0xFFFFFFFFC0000002ull},       // bit 31 set: widened with its sign
    {VUSK::WalkClass::Loop, 1, (1 << 20) + 5, (3u << 28) | (1u << 20) | 5u},  // index runs into the body
  };
  for (Case const& c : cases)
  {
    std::uint64_t const key = VUSK::Walk_Key(c.walkClass, c.body, c.index);
    EXPECT_EQ(c.kernelID, VUSK::KelvaneID_FromKey(key)) << c.body << " " << c.index;
  }
  // Objects whose kernel ids coincide keep apart in the mapper.
  EXPECT_NE(VUSK::Walk_Key(VUSK::WalkClass::Face, 4097, 1), VUSK::Walk_Key(VUSK::WalkClass::Face, 1, 1));
  EXPECT_NE(VUSK::Walk_Key(VUSK::WalkClass::Loop, 1, (1 << 20) + 5), VUSK::Walk_Key(VUSK::WalkClass::Loop, 1, 5));
  EXPECT_NE(VUSK::Walk_Key(VUSK::WalkClass::Node, 1, 1), VUSK::Walk_Key(VUSK::WalkClass::Edge, 1, 1));
}

} // namespace
