// Entities and projection objects for the projection-tree tests.
//
// TestSpot is an entity that is nothing but an axis-aligned box (a point when the box is
// degenerate). Assign_Box changes it and broadcasts a ChangeEvent; Split_Into broadcasts a
// SplitEvent naming a second spot as the new piece.
//
// TestBoxObject is a projection kind over a spot (its "geometry", the entity its results
// name before the tree replaces them): its distance to a point is the distance to the
// spot's box, and a ray hits it where it first lies in the box. Its own box is the spot's
// grown by a margin, so that the box distance may be smaller than the true distance. The
// identifier, the margin and whether it follows edits are chosen per object; it counts its
// evaluations and one attempt per evaluation. Reshape changes its own box without refiling
// it (the fault of an object whose box grew after it was filed).
//
// TestTemporaryEntity is a ProjectionTemporaryEntity whose geometry is its own box.
#ifndef TEST_RQ_LITE_SURFACES_PROJECTIONTESTOBJECTS_H
#define TEST_RQ_LITE_SURFACES_PROJECTIONTESTOBJECTS_H

#include <vector>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/Entity.h"
#include "rq/surfaces/ProjectionObject.h"
#include "rq/surfaces/ProjectionTemporaryEntity.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace RQTest
{

class TestSpot : public RQ::Entity
{
  RQ_DECLARE_CLASSID(TestSpot)

public:
  static Owned<TestSpot> Make(RQ::IntervalVector3D const& box);
  static Owned<TestSpot> Make(RQ::Vector3D const& point) { return Make(RQ::IntervalVector3D(point)); }

  RQ::IntervalVector3D const& Inquire_Box() const { return box_; }
  // Sets the box and broadcasts a change; the broadcast's result.
  RQ::Error Assign_Box(RQ::IntervalVector3D const& box);
  // Broadcasts a split of this spot with the piece as new entity; the broadcast's result.
  RQ::Error Split_Into(TestSpot* piece);

  char const* Inquire_Description() const override { return "Test Spot"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override;
  RQ::Error Check_Integrity(int level, RQ::Array<RQ::EntityError>* errors) const override
  {
    return Entity::Check_Integrity(level, errors);
  }

protected:
  explicit TestSpot(RQ::IntervalVector3D const& box) : box_(box) {}
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override { return RQ::Error::No_errors; }
  Entity* Internal_Copy() const override { return new TestSpot(box_); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override { return RQ::Error::No_errors; }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }

private:
  RQ::IntervalVector3D box_;
};

// The options of a test object.
struct BoxKind
{
  unsigned char classID = 200;
  double margin = 0.0;
  bool follows = false;
};

class TestBoxObject : public ProjectionObject
{
public:
  // An object over the spot, standing for entity and sub-entity (either may be null);
  // added to the tree when one is given (the tree owns it then).
  TestBoxObject(ProjectionBSPTree* tree, TestSpot const* spot, RQ::Entity const* entity,
                RQ::Entity const* subEntity, BoxKind kind = BoxKind());

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;
  // The spot's box grown by the margin.
  RQ::Error Compute_Geometry() override;
  RQ::Error Owner_Change() override;
  RQ::Error Owner_Split(RQ::Entity* newPiece) override;
  bool Inquire_FollowsEdits() const override { return kind_.follows; }

  TestSpot const* Inquire_Spot() const { return spot_; }
  // Replaces the object's own box without telling the tree.
  void Reshape(RQ::IntervalVector3D const& box) { box_ = box; }

  mutable int evaluations = 0;

private:
  TestSpot const* spot_;
  BoxKind kind_;
  RQ::IntervalVector3D box_;
};

class TestTemporaryEntity : public ProjectionTemporaryEntity
{
public:
  // A temporary entity with the box, added to the tree when one is given.
  TestTemporaryEntity(ProjectionBSPTree* tree, RQ::IntervalVector3D const& box);

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;

  // The protected entity operations, for the tests.
  RQ::Entity* Test_InternalCopy() const { return Internal_Copy(); }
  RQ::Error Test_InternalTransform(RQ::TransformMatrix const& matrix) { return Internal_Transform(nullptr, matrix); }
  RQ::Error Test_ScanSupport() const { return Scan_SupportEntities(nullptr); }
  RQ::Error Test_MapReferences() { return Map_EntityReferences(nullptr); }
  RQ::Error Test_WriteNative() const { return Write_Native(nullptr); }

private:
  RQ::IntervalVector3D geometry_;
};

// The closest point of a box to a point and its distance; the first ray parameter in
// [lo, hi] at which the ray lies in the box (false when none).
double BoxClosestPoint(RQ::IntervalVector3D const& box, RQ::Vector3D const& point, RQ::Vector3D& closest);
bool BoxRayParameter(RQ::IntervalVector3D const& box, RQ::Vector3D const& origin, RQ::Vector3D const& direction,
                     RQ::Interval const& range, double& t);

// The box [x0, x1] x [y0, y1] x [z0, z1], and the cube of half-width h about c.
inline RQ::IntervalVector3D Box(double x0, double x1, double y0, double y1, double z0, double z1)
{
  return RQ::IntervalVector3D(RQ::Interval(x0, x1), RQ::Interval(y0, y1), RQ::Interval(z0, z1));
}
inline RQ::IntervalVector3D Cube(RQ::Vector3D const& c, double h)
{
  return Box(c.X() - h, c.X() + h, c.Y() - h, c.Y() + h, c.Z() - h, c.Z() + h);
}

// The spots of one test (deleted with it, after the trees declared later); objects belong
// to their trees.
struct SpotScene
{
  std::vector<Owned<TestSpot>> spots;

  TestSpot* Spot(RQ::IntervalVector3D const& box)
  {
    spots.push_back(TestSpot::Make(box));
    return spots.back().get();
  }
  // An object over a new spot that stands for that spot (or for no entity).
  TestBoxObject* Object(ProjectionBSPTree* tree, RQ::IntervalVector3D const& box, bool standsForSpot = true,
                        BoxKind kind = BoxKind())
  {
    TestSpot* const spot = Spot(box);
    return new TestBoxObject(tree, spot, standsForSpot ? spot : nullptr, nullptr, kind);
  }
};

} // namespace RQTest

#endif
