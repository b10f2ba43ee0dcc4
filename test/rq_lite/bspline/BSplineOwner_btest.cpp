// B-spline edits seen by the owner: control point and knot assignment with their change
// events and discarded values, a batch of control points as one change, knot transforms and remapping, copying with rebased pieces
// and the refused copy between entity classes, and the integrity check's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineTestTools.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"
#include "rq/curves/Geometry.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/UnsharedAttribute.h"

using namespace RQ;
using RQTest::ControlPoint;
using RQTest::MakeCurve;
using RQTest::MakeSurface;
using RQTest::RecordingErrorHandler;

namespace BSplineOwnerTest
{

// A geometry that only owns a B-spline: its class and description are what the
// B-spline's messages and class check see.
class OwnerGeometry : public Geometry
{
public:
  // This text stands for the owner in the B-spline's messages. The other overrides are stubs that
  // report success or return null, there to make the class instantiable.
  char const* Inquire_Description() const override { return description; }
  Error Inquire_ExtentBox(IntervalVector3D&) const override { return Error::No_errors; }
  Error Check_Integrity(int, Array<EntityError>*) const override { return Error::No_errors; }
  Error Compute_CoordMinimumDistance(Vector3D const&, Interval const*, bool*, IsectProjPoint*) const override
  {
    return Error::No_errors;
  }
  // Public and changeable, so a test can give two owners different names and recognise them in one
  // message.
  char const* description = "Owner Geometry";

protected:
  Error Internal_Transform(EntityTransformer*, TransformMatrix const&) override { return Error::No_errors; }
  Entity* Internal_Copy() const override { return nullptr; }
  Error Scan_SupportEntities(EntitySupportScanner*) const override { return Error::No_errors; }
  Error Map_EntityReferences(UIDMapper const*) override { return Error::No_errors; }
  Error Write_Native(NativeFileWriter*) const override { return Error::No_errors; }
};

// The two owner classes differ in nothing but their class ids, which is the difference the refused
// copy between entity classes turns on.
class CurveOwner : public OwnerGeometry
{
  RQ_DECLARE_CLASSID(CurveOwner)
};
class SurfaceOwner : public OwnerGeometry
{
  RQ_DECLARE_CLASSID(SurfaceOwner)
};
RQ_DEFINE_CLASSID(CurveOwner, RQ::Geometry)
RQ_DEFINE_CLASSID(SurfaceOwner, RQ::Geometry)

// An attribute that counts the change events of its entity and answers with `result`.
class ChangeCounter : public UnsharedAttribute
{
  RQ_DECLARE_CLASSID(ChangeCounter)

public:
  ChangeCounter(AttributeRegistry* registry, Entity* entity) : UnsharedAttribute(registry, entity) {}
  // Handed back from each event. A test sets it to an unusual code to see whether an edit passes
  // the owner's answer on to its caller.
  Error result;
  int changes = 0;
  BSpline const* watched = nullptr; // with it, the control points each event finds
  // One copy of the control points per event, taken while the event is handled; later edits don't
  // alter it.
  std::vector<std::vector<double>> seen;

protected:
  Error Handle_ChangeEvent(ChangeEvent const* event) override
  {
    EXPECT_EQ(event->Inquire_Entity(), Inquire_FirstEntity());
    ++changes;
    // Copies the whole array, so the snapshot shows whether the new points were already stored
    // when the owner was told.
    if (watched)
      seen.emplace_back(watched->controlPoints.Data(), watched->controlPoints.Data() + watched->controlPoints.Size());
    return result;
  }
};
RQ_DEFINE_CLASSID(ChangeCounter, RQ::UnsharedAttribute)
AttributeRegistrySingleton<ChangeCounter, false> counterRegistry;

} // namespace BSplineOwnerTest

using namespace BSplineOwnerTest;

namespace
{

// An owner with a change counter attached.
struct WatchedOwner
{
  // Declared ahead of the counter, whose initialiser takes this address. The destructor deletes
  // the counter in its body, before the geometry it is attached to goes away.
  CurveOwner geometry;
  ChangeCounter* counter;

  explicit WatchedOwner(Error result = Error::No_errors)
    : counter(new (counterRegistry.Value()) ChangeCounter(counterRegistry.Value(), &geometry))
  {
    counter->result = result;
  }
  ~WatchedOwner() { delete counter; }
  int Changes() const { return counter->changes; }
};

std::vector<double> Knots(BSpline const& spline, short dir)
{
  std::vector<double> out;
  // Reads through the inquiry method, so a test compares what callers of the B-spline would get.
  for (int k = 0; k < spline.numKnots[dir]; ++k)
    out.push_back(spline.Inquire_Knot(k, dir));
  return out;
}

} // namespace

TEST(BSplineOwner, ControlPointAssignmentDiscardsTheBoxesAndTellsTheOwner)
{
  // The owner answers with an error on purpose; the assignment below has to return that same code
  // although the point is stored.
  WatchedOwner owner(Error::Unhandled_event);
  BSpline curve(BSpline::OneIndepVar, &owner.geometry);
  // Two planar points with weight 1, (0, 0) and (2, 1). Filling the curve raises no event, as the
  // count of 1 after the assignment shows.
  MakeCurve(curve, 1, {0, 0, 1, 1}, {0, 0, 1, 2, 1, 1}, 3, true, false);
  // Asking for the box and the limits before the edit fills the caches, so an outdated box would
  // show afterwards.
  EXPECT_EQ(curve.Inquire_ExtentBoxPtr()->X(), Interval(0, 2));
  Interval limits;
  curve.BSpline_Inquire_Limits(&limits);

  // A point (3, 4) with weight 2 is stored as (6, 8, 2).
  double const stored[3] = {6, 8, 2};
  EXPECT_EQ(curve.Assign_ControlPoint(1, 0, stored), Error::Unhandled_event);
  EXPECT_EQ(owner.Changes(), 1);
  EXPECT_EQ(ControlPoint(curve, 1, 0), (std::vector<double>{6, 8, 2}));
  // The box is that of the projected points: 6 / 2 = 3 and 8 / 2 = 4, together with the untouched
  // point at the origin.
  EXPECT_EQ(curve.Inquire_ExtentBoxPtr()->X(), Interval(0, 3));
  EXPECT_EQ(curve.Inquire_ExtentBoxPtr()->Y(), Interval(0, 4));

  // The same (1, 2, 3, 4) goes into each layout. Without weights the leading values are kept; with
  // them the last stored value is the fourth component, so three rational values become (1, 2, 4).
  struct Case
  {
    std::uint8_t numCoordinates;
    bool rational;
    std::vector<double> stored;
  } const cases[] = {{2, false, {1, 2}}, {2, true, {1, 4}}, {3, false, {1, 2, 3}}, {3, true, {1, 2, 4}},
                     {4, true, {1, 2, 3, 4}}};
  for (Case const& c : cases)
  {
    BSpline spline(BSpline::OneIndepVar, nullptr);
    // The arguments come in pairs for u and v: points, knots and degrees. Two points of degree 1
    // need four knots; the unused direction gets one point and no knots.
    ASSERT_TRUE(spline.Resize(2, 1, 4, 0, 1, 0, c.numCoordinates, c.rational, false));
    EXPECT_EQ(spline.Assign_ControlPoint4D(0, 0, Vector4D(1, 2, 3, 4)), Error::No_errors);
    EXPECT_EQ(ControlPoint(spline, 0, 0), c.stored) << int(c.numCoordinates);
  }
}

TEST(BSplineOwner, ABatchOfControlPointsIsOneChangeSeenWhole)
{
  // A surface's points written at once and the same points assigned one by one on a twin:
  // the same net, box and values; the owner hears once, after the last point is stored,
  // and the handler's answer is the batch's result.
  std::vector<double> const knotsU = {0, 0, 0, 1, 2, 2, 2}, knotsV = {0, 0, 1, 1};
  // Twenty-four values, from -1 up to 4.75 in steps of 0.25, for 4 by 2 points. The z values start
  // at the third, -0.5, which gives the first box checked below.
  std::vector<double> points;
  for (int k = 0; k < 4 * 2 * 3; ++k)
    points.push_back(0.25 * k - 1.0);
  WatchedOwner owner(Error::Unhandled_event), twinOwner;
  BSpline surface(BSpline::TwoIndepVars, &owner.geometry), twin(BSpline::TwoIndepVars, &twinOwner.geometry);
  MakeSurface(surface, 2, 1, knotsU, knotsV, points, 3, false);
  MakeSurface(twin, 2, 1, knotsU, knotsV, points, 3, false);
  // Set after the surface is filled, so the snapshots begin with the batch.
  owner.counter->watched = &surface;
  // The box, the limits and the pieces exist before the write.
  EXPECT_EQ(surface.Inquire_ExtentBoxPtr()->Z(), Interval(-0.5, 4.75));
  EXPECT_EQ(twin.Inquire_ExtentBoxPtr()->Z(), Interval(-0.5, 4.75));
  Interval limits[2];
  // Limits, box and pieces are asked for now so that the batch meets filled caches. The knots 0,
  // 1, 2 in u give two pieces.
  surface.BSpline_Inquire_Limits(limits);
  EXPECT_EQ(surface.Inquire_NumIntervals(0), 2);
  EXPECT_EQ(twin.Inquire_NumIntervals(0), 2);

  double const moved[3][3] = {{9, -9, 7}, {-8, 8, -6}, {5, 5, 5}};
  // The u and v index of each replaced point, in the order of the rows above.
  int const at[3][2] = {{0, 0}, {2, 1}, {3, 0}};
  // The callback writes straight into the stored array, so it has to place each point by the
  // strides: i * cpStride[0] + j * cpStride[1].
  Error const result = surface.Assign_ControlPoints([&](double* values) {
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 3; ++c)
        values[at[k][0] * surface.cpStride[0] + at[k][1] * surface.cpStride[1] + c] = moved[k][c];
  });
  // The twin gets the same three points through single assignments, hence its three events against
  // one.
  for (int k = 0; k < 3; ++k)
    twin.Assign_ControlPoint(at[k][0], at[k][1], moved[k]);
  EXPECT_EQ(result, Error::Unhandled_event);
  EXPECT_EQ(owner.Changes(), 1);
  EXPECT_EQ(twinOwner.Changes(), 3);
  ASSERT_EQ(owner.counter->seen.size(), 1u);
  // The snapshot from the single event equals the twin's finished net, so the event came after the
  // last of the three points was in place.
  EXPECT_EQ(owner.counter->seen[0], std::vector<double>(twin.controlPoints.Data(), twin.controlPoints.Data() + 24));
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(ControlPoint(surface, i, j), ControlPoint(twin, i, j)) << i << ", " << j;
  // The old box is gone: both rebuild it from the new points, and the pieces with it.
  IntervalVector3D const box = *surface.Inquire_ExtentBoxPtr();
  IntervalVector3D const twinBox = *twin.Inquire_ExtentBoxPtr();
  for (int d = 0; d < 3; ++d)
    EXPECT_EQ(box[d], twinBox[d]) << d;
  // The moved points bring z values of 7, -6 and 5. The untouched ones lie within -0.5 to 4.75, so
  // the range is -6 to 7.
  EXPECT_EQ(box.Z(), Interval(-6, 7));
  EXPECT_EQ(surface.Inquire_NumIntervals(0), 2);
  // The surface is destroyed before its owner, being declared later. Clearing the pointer keeps
  // the counter from holding on to an array that is gone.
  owner.counter->watched = nullptr;
}

TEST(BSplineOwner, KnotAssignmentKeepsThePiecesAndRecomputesTheLimits)
{
  WatchedOwner owner;
  BSpline curve(BSpline::OneIndepVar, &owner.geometry);
  MakeCurve(curve, 1, {0, 0, 1, 2, 2}, {0, 0, 1, 1, 2, 2}, 2, false, false);
  // Piece 1 covers the span from 1 to 2. Its address is kept to show that the knot edits below
  // don't rebuild the pieces.
  BSplineInterval const* piece = curve.Inquire_Interval(1);
  Interval limits;
  curve.BSpline_Inquire_Limits(&limits);
  // Set so that its clearing by the knot edits can be seen at the end.
  curve.Set_C1Flag(0);
  // Between the two calls the knots read 0, 0, 1, 4, 2 and are out of order for a moment; single
  // assignments go through even so. Each one raises its own event.
  EXPECT_EQ(curve.Assign_Knot(3, 0, 4.0), Error::No_errors);
  EXPECT_EQ(curve.Assign_Knot(4, 0, 4.0), Error::No_errors);
  EXPECT_EQ(owner.Changes(), 2);
  EXPECT_EQ(curve.Inquire_Interval(1), piece);
  Interval pieceLimits[2];
  piece->BSplineInterval_Inquire_Limits(pieceLimits);
  // The old piece now ends at 4 without having been rebuilt, so it follows the curve's current
  // knots.
  EXPECT_EQ(pieceLimits[0], Interval(1, 4));
  curve.BSpline_Inquire_Limits(&limits);
  EXPECT_EQ(limits, Interval(0, 4));
  EXPECT_FALSE(curve.Get_C1Flag(0));
}

TEST(BSplineOwner, KnotTransforms)
{
  // Scaling from index 4 by 2 keeps the knots up to value 1 and stretches the distances beyond it:
  // 2 becomes 1 + 2 * 1 = 3 and 3 becomes 1 + 2 * 2 = 5. From index 3 the fixed value is 0, so 1,
  // 2, 3 become 2, 4, 6. The linear transform gives 2 * t + 1.
  struct Case
  {
    std::vector<double> knots;
    int op; // 0 Transform_Knots (2, 1), 1 PartiallyScale (index 4, 2), 2 PartiallyScale (index 3, 2)
    std::vector<double> expected;
  } const cases[] = {{{0, 0, 1, 1}, 0, {1, 1, 3, 3}},
                     {{0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 1, {0, 0, 0, 0, 1, 3, 5, 5, 5, 5}},
                     {{0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 2, {0, 0, 0, 0, 2, 4, 6, 6, 6, 6}}};
  for (Case const& c : cases)
  {
    WatchedOwner owner;
    BSpline curve(BSpline::OneIndepVar, &owner.geometry);
    // The knot count decides the degree here: four knots make a line, the ten-knot vectors a
    // cubic. The cubic has 10 - 3 - 1 = 6 points, thus 12 planar values.
    int const degree = c.knots.size() == 4 ? 1 : 3;
    MakeCurve(curve, degree, c.knots, std::vector<double>(2 * (c.knots.size() - degree - 1), 1.0), 2, false, false);
    Interval limits;
    // Read once before the change so that the limits checked below can't be leftovers from the old
    // knots.
    curve.BSpline_Inquire_Limits(&limits);
    Error const result = c.op == 0 ? curve.Transform_Knots(0, 2.0, 1.0)
                                   : curve.PartiallyScale_KnotIntervals(0, c.op == 1 ? 4 : 3, 2.0);
    EXPECT_EQ(result, Error::No_errors);
    EXPECT_EQ(Knots(curve, 0), c.expected) << "case " << c.op;
    EXPECT_EQ(owner.Changes(), 1);
    curve.BSpline_Inquire_Limits(&limits);
    // The range runs from the knot at index degree to the one at the mirrored index from the end.
    // For the first cubic case these are entries 3 and 6, giving 0 to 5.
    EXPECT_EQ(limits, Interval(c.expected[degree], c.expected[c.expected.size() - 1 - degree]));
  }
}

TEST(BSplineOwner, RemapKnotsOntoATargetAndItsFailure)
{
  WatchedOwner owner;
  BSpline curve(BSpline::OneIndepVar, &owner.geometry);
  // With degree 1 the range is 0 to 4, and the outer knots -1 and 5 lie beyond it. Mapping onto 10
  // to 30 is 10 + 5 * t, applied to them too, which gives 5 and 35.
  MakeCurve(curve, 1, {-1, 0, 1, 4, 5}, std::vector<double>(6, 1.0), 2, false, false);
  EXPECT_EQ(curve.Remap_Knots(0, Interval(10, 30)), Error::No_errors);
  EXPECT_EQ(Knots(curve, 0), (std::vector<double>{5, 10, 15, 30, 35}));
  EXPECT_EQ(owner.Changes(), 1);

  // A single-value range: the knots at it go to the upper end, the others to the middle.
  RecordingErrorHandler handler;
  // Degree 1 with knots 0, 1, 1, 2 has the range 1 to 1, so there is no length to scale by.
  BSpline flat(BSpline::OneIndepVar, &owner.geometry);
  MakeCurve(flat, 1, {0, 1, 1, 2}, std::vector<double>(4, 1.0), 2, false, false);
  EXPECT_EQ(flat.Remap_Knots(0, Interval(2, 4)), Error::Invalid_entity);
  EXPECT_EQ(Knots(flat, 0), (std::vector<double>{3, 4, 4, 3}));
  // The count is still 1: the knots were changed, but the failed remapping raised no event.
  EXPECT_EQ(owner.Changes(), 1);
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  // The limits in the message are those after the knots were moved, 4 to 4, and not the original 1
  // to 1.
  EXPECT_EQ(errors[0], "INTERNAL ERROR:  BSpline::Remap_Knots:  B-Spline limits = [4.0000000000000000, "
                       "4.0000000000000000]\n       :  Desired limits = [2.0000000000000000, 4.0000000000000000]\n");
}

TEST(BSplineOwner, CopiesHoldTheirOwnDataCachesAndRebasedPieces)
{
  CurveOwner first, second;
  BSpline source(BSpline::OneIndepVar, &first);
  MakeCurve(source, 1, {0, 0, 1, 2, 2}, {0, 0, 0, 5, 1, 2, -3, 4, 1}, 3, false, false);
  // This builds the source's pieces and caches the box of the second one, so the copies have
  // something to take over.
  BSplineInterval::ExtentBox const pieceBox = *source.Inquire_Interval(1)->Inquire_ExtentBoxPtr();
  double tolerance = source.Inquire_EquivalentKnotTolerance();

  BSpline copy(source);
  EXPECT_EQ(copy.owner, &first);
  // A different owner object of the same class, so the assignment passes the class check.
  BSpline assigned(BSpline::OneIndepVar, &second);
  // Starts out as a rational Bezier cubic with four points, unlike the source in each of these
  // respects, so whatever the assignment failed to replace would show.
  MakeCurve(assigned, 3, {0, 0, 0, 0, 1, 1, 1, 1}, std::vector<double>(12, 7.0), 3, true, true);
  assigned.Set_C1Flag(0);
  assigned = source;
  for (BSpline const* target : {&copy, &assigned})
  {
    EXPECT_EQ(target->numControlPoints[0], 3);
    EXPECT_FALSE(target->rational);
    EXPECT_FALSE(target->bezierForm);
    EXPECT_NE(target->controlPoints.Data(), source.controlPoints.Data());
    EXPECT_EQ(ControlPoint(*target, 2, 0), (std::vector<double>{-3, 4, 1}));
    EXPECT_EQ(Knots(*target, 0), Knots(source, 0));
    EXPECT_FALSE(target->Get_C1Flag(0));
    EXPECT_EQ(target->Inquire_EquivalentKnotTolerance(), tolerance);
    ASSERT_EQ(target->Inquire_NumIntervals(0), 2);
    for (int k = 0; k < 2; ++k)
    {
      BSplineInterval const* piece = target->Inquire_Interval(k);
      EXPECT_EQ(piece->owner, target);
      // Degree 1 pieces share end points, so piece k starts at point k, three values apart, and
      // its span begins at knot 1 + k. For k = 1 that is the knot with value 1. The pointers must
      // lead into the target's arrays, not the source's.
      EXPECT_EQ(piece->controlPoints, target->controlPoints.Data() + 3 * k);
      EXPECT_EQ(piece->knotStart[0], target->knots[0].Data() + 1 + k);
    }
    // The cached box came with the piece.
    ASSERT_NE(target->Inquire_Interval(1)->extentBox.Inquire_Value(), nullptr);
    EXPECT_EQ(target->Inquire_Interval(1)->Inquire_ExtentBoxPtr()->X(), pieceBox.X());
  }
  // A change to the copy leaves the source alone.
  double const moved[3] = {50, 0, 0};
  // Point 1 of piece 1 is point 2 of the whole curve. The edit through the piece writes into the
  // copy's array.
  copy.Inquire_Interval(1)->Assign_ControlPoint(1, 0, moved);
  EXPECT_EQ(ControlPoint(source, 2, 0), (std::vector<double>{-3, 4, 1}));
  EXPECT_EQ(source.Inquire_Interval(1)->Inquire_ExtentBoxPtr()->X(), pieceBox.X());
}

TEST(BSplineOwner, CopyBetweenEntityClassesIsRefused)
{
  CurveOwner curveOwner;
  SurfaceOwner surfaceOwner;
  // The names are set apart so that the message shows its order: target first, then source.
  curveOwner.description = "Curve Owner";
  surfaceOwner.description = "Surface Owner";
  BSpline curve(BSpline::OneIndepVar, &curveOwner);
  MakeCurve(curve, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, false, false);
  BSpline surface(BSpline::TwoIndepVars, &surfaceOwner);
  MakeSurface(surface, 1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, std::vector<double>(12, 3.0), 3, false);
  RecordingErrorHandler handler;
  // The assignment has no result to test, so the refusal shows in the error handler and in the
  // surface staying as it was.
  surface = curve;
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  BSpline::operator=:  Cannot copy B-spline from different "
                                     "entity class (Surface Owner/Curve Owner)!\n"});
  EXPECT_EQ(surface.numIndepVars, 2);
  EXPECT_EQ(surface.numCoordinates, 3);
  EXPECT_EQ(surface.numControlPoints[1], 2);
  EXPECT_EQ(ControlPoint(surface, 1, 1), (std::vector<double>{3, 3, 3}));
}

TEST(BSplineOwner, IntegrityCheckTexts)
{
  std::string const noIntervals = "BSpline::BSpline_Compute_Intervals_:  B-Spline contains no valid intervals!\n";
  // Ordinary splines need points + degree + 1 knots and more points than the degree: 4 + 3 + 1 is
  // 8, not 7, while 3 + 3 + 1 = 7 fits but has too few points. In Bezier form the knots are piece
  // boundaries, so three knots of degree 3 need 2 * 3 + 1 = 7 points.
  struct Case
  {
    char const* name;
    bool surface;
    bool bezierForm;
    int degree;
    // Interior knots may repeat up to the degree, but just once in Bezier form. In the case
    // without a span, degree 2 puts the range from entry 2 to entry 3 of 0, 0, 1, 1, 2, 2, which
    // is 1 to 1. Surface cases use this list for u.
    std::vector<double> knots;
    int numPoints;
    Error::Value code;
    // Listed in the order reported: the knot vector's or interval computation's own complaint
    // first, then the B-spline's, which names the owner and the direction.
    std::vector<std::string> messages;
  } const cases[] = {
    {"four points, seven knots", false, false, 3, {0, 0, 0, 0, 1, 1, 1}, 4, Error::Invalid_entity,
     {"BSpline::Check_Integrity:  Owner Geometry has invalid number of control points in U (# cp = 4, # knots = "
      "7, deg = 3)!\n"}},
    {"degree as high as the points", false, false, 3, {0, 0, 0, 0, 1, 1, 1}, 3, Error::Invalid_entity,
     {"BSpline::Check_Integrity:  Owner Geometry has invalid number of control points in U (# cp = 3, # knots = "
      "7, deg = 3)!\n"}},
    {"Bezier cubic", false, true, 3, {0, 1, 2}, 7, Error::No_errors, {}},
    {"Bezier degree 0", false, true, 0, {0, 1, 2}, 3, Error::Invalid_entity,
     {"BSpline::Check_Integrity:  Owner Geometry has invalid number of control points in U (# cp = 3, # knots = "
      "3, deg = 0)!\n"}},
    {"Bezier points not a whole number of pieces", false, true, 3, {0, 1, 2}, 6, Error::Invalid_entity,
     {"BSpline::Check_Integrity:  Owner Geometry has invalid number of control points in U (# cp = 6, # knots = "
      "3, deg = 3)!\n"}},
    {"interior knot four times", false, false, 3, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}, 8,
     Error::Invalid_knot_multiplicity,
     {"KnotVector::Check_Integrity:  Interior knot has invalid multiplicity (4 > 3)!\n",
      "BSpline::Check_Integrity:  Owner Geometry has invalid knot multiplicity in U!\n"}},
    {"Bezier knot twice", false, true, 3, {0, 1, 1, 2}, 10, Error::Invalid_knots,
     {"KnotVector::Check_Integrity:  Interior knot has invalid multiplicity (2 > 1)!\n",
      "BSpline::Check_Integrity:  Owner Geometry has invalid knot vector in U!\n"}},
    {"decreasing knots", false, false, 1, {0, 0, 2, 1, 3, 3}, 4, Error::Invalid_knots,
     {"KnotVector::Check_Integrity:  Knot vector is not monotonically non-decreasing!\n",
      "BSpline::Check_Integrity:  Owner Geometry has invalid knot vector in U!\n"}},
    {"no span inside the range", false, false, 2, {0, 0, 1, 1, 2, 2}, 3, Error::Invalid_knots,
     {noIntervals, "BSpline::Check_Integrity:  Owner Geometry has invalid intervals!\n"}},
    {"surface counts in v", true, false, 1, {0, 0, 1, 1}, 2, Error::Invalid_entity,
     {"BSpline::Check_Integrity:  Owner Geometry has invalid number of control points in V (# cp = 2, # knots = "
      "5, deg = 1)!\n"}},
    {"surface knots in v", true, false, 1, {0, 0, 1, 1}, 2, Error::Invalid_knots,
     {"KnotVector::Check_Integrity:  Knot vector does not contain at least 2 unique knots!\n",
      "BSpline::Check_Integrity:  Owner Geometry has invalid knot vector in V!\n"}},
  };
  for (Case const& c : cases)
  {
    CurveOwner owner;
    BSpline spline(c.surface ? BSpline::TwoIndepVars : BSpline::OneIndepVar, &owner);
    int const numKnots = static_cast<int>(c.knots.size());
    if (c.surface)
    {
      // u is valid; v carries the fault named.
      bool const vCounts = std::string(c.name) == "surface counts in v";
      // Two points of degree 1 need four knots, so five break the count rule. The other surface
      // case has the right number.
      int const nKnotsV = vCounts ? 5 : 4;
      ASSERT_TRUE(spline.Resize(2, 2, 4, nKnotsV, 1, 1, 3, false, false));
      for (int k = 0; k < 4; ++k)
        spline.knots[0][k] = c.knots[k];
      // The count case gets rising knots 0 to 4. The other gets the value 1 four times, leaving
      // one distinct knot where two are required.
      for (int k = 0; k < nKnotsV; ++k)
        spline.knots[1][k] = vCounts ? k : 1.0;
    }
    else
    {
      ASSERT_TRUE(spline.Resize(c.numPoints, 1, numKnots, 0, c.degree, 0, 3, false, c.bezierForm));
      for (int k = 0; k < numKnots; ++k)
        spline.knots[0][k] = c.knots[k];
    }
    // Created after the spline is filled, so it gathers the messages of the check and nothing from
    // the setup.
    RecordingErrorHandler handler;
    EXPECT_EQ(spline.Check_Integrity(0, false).ToValue(), c.code) << c.name;
    // For the valid Bezier cubic the list is empty, so the check also has to stay silent there.
    EXPECT_EQ(handler.Texts("error"), c.messages) << c.name;
  }
}
