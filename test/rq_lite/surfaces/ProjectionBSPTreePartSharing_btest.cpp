// Trees whose B-spline wrappers share what they make from an entity's data alone (the
// Bezier copy, the border and crease lines) with earlier trees of the same data: every
// cell, box and object list, the objects themselves and the answers to a seeded run of
// point projections are the same bit for bit as those of a tree built with sharing off,
// for seeded random surfaces (standard and Bezier form, rational or not, creased or not,
// with extra knots) and curves. A surface or curve that differs in one value gets
// nothing of another's parts.
#include "rq/surfaces/ProjectionBSPTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/BSplineSurfaceProjectionBSPTreeWrapper.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionBSPTreeCell.h"
#include "rq/surfaces/ProjectionBezierPatch.h"
#include "rq/surfaces/ProjectionBezierSeg.h"
#include "rq/surfaces/ProjectionSurfaceIsoparmBezierSeg.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/BSplineSurfaceTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace
{

using RQ::Error;
using RQ::Vector3D;

// Sets the thread's sharing for a scope.
class Sharing
{
public:
  explicit Sharing(bool enabled) : previous_(ProjectionBSPTree::Set_PartSharing(enabled)) {}
  ~Sharing() { ProjectionBSPTree::Set_PartSharing(previous_); }
  Sharing(Sharing const&) = delete;
  Sharing& operator=(Sharing const&) = delete;

private:
  bool previous_;
};

// Everything a tree is and answers, as bit patterns: entities by role (0 none, 1 the
// geometry the tree was built for, 2 + k its k-th temporary entity, -1 another), objects
// by their index in the ring.
class Record
{
public:
  Record(ProjectionBSPTree& tree, RQ::Entity const* geometry, std::vector<Vector3D> const& points)
    : tree_(tree), geometry_(geometry), objects_(tree.Inquire_Objects())
  {
    for (int k = 0; k < objects_.Size(); ++k)
      Add_Object(objects_[k]);
    Add_Cell(tree.Inquire_RootProjectionCell());
    Add_Text(tree.TreeStatistics_ToCharString());
    for (Vector3D const& point : points)
    {
      RQ::IsectProjPoint found;
      Error const error = tree.Compute_CoordMinimumDistance(point, nullptr, nullptr, &found);
      Add(static_cast<long long>(error.ToValue()));
      Add(found.distance);
      for (int i = 0; i < 3; ++i)
        Add(found.end1.P[i]);
      Add(found.end1.s[0]);
      Add(found.end1.s[1]);
      Add(Role(found.end1.entity));
    }
    Add_Text(tree.ProjectionStatistics_ToCharString());
  }

  std::vector<std::uint64_t> const& Bits() const { return bits_; }

private:
  void Add(double value)
  {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits_.push_back(bits);
  }
  void Add(long long value) { bits_.push_back(static_cast<std::uint64_t>(value)); }
  void Add_Text(RQ::CharString const& text)
  {
    for (char const* c = text.ConstData(); *c; ++c)
      Add(static_cast<long long>(*c));
  }
  void Add_Box(RQ::IntervalVector3D const& box)
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      Add(box[axis].Min());
      Add(box[axis].Max());
    }
  }
  long long Role(RQ::Entity const* entity) const
  {
    if (!entity)
      return 0;
    if (entity == geometry_)
      return 1;
    RQ::EntityList<RQ::Entity> const& temporaries = tree_.Inquire_TemporaryEntities();
    for (int k = 0; k < temporaries.Size(); ++k)
      if (temporaries[k] == entity)
        return 2 + k;
    return -1;
  }
  long long Index(ProjectionObject const* object) const
  {
    for (int k = 0; k < objects_.Size(); ++k)
      if (objects_[k] == object)
        return k;
    return -1;
  }
  void Add_Piece(RQ::BSplineInterval const* piece)
  {
    Add(Role(piece->owner->owner));
    Add(static_cast<long long>(piece->controlPoints - piece->owner->controlPoints.Data()));
  }
  void Add_Object(ProjectionObject const* object)
  {
    unsigned char const kind = object->Inquire_ProjectionClassID();
    Add(static_cast<long long>(kind));
    Add_Box(object->Inquire_ObjectBox());
    Add(Role(object->Inquire_Entity()));
    if (kind == ProjectionBezierPatch::ProjectionClassID)
      Add_Piece(static_cast<ProjectionBezierPatch const*>(object)->Inquire_Patch());
    if (kind == ProjectionBezierSeg::ProjectionClassID || kind == ProjectionSurfaceIsoparmBezierSeg::ProjectionClassID)
    {
      auto const* segment = static_cast<ProjectionBezierSeg const*>(object);
      Add_Piece(segment->Inquire_Piece());
      Add(static_cast<long long>(segment->Inquire_StartFlag() * 2 + segment->Inquire_EndFlag()));
    }
    if (kind == ProjectionSurfaceIsoparmBezierSeg::ProjectionClassID)
    {
      auto const* segment = static_cast<ProjectionSurfaceIsoparmBezierSeg const*>(object);
      Add(Role(segment->Inquire_Curve()));
      Add(Role(segment->Inquire_Surface()));
      Add(segment->Inquire_Constant());
      Add(static_cast<long long>(segment->Inquire_Direction()));
      Add(static_cast<long long>(segment->Inquire_Converted()));
      Add(segment->Inquire_Error());
    }
  }
  void Add_Cell(ProjectionBSPTreeCell const* cell)
  {
    if (!cell)
    {
      Add(-1LL);
      return;
    }
    Add(static_cast<long long>(cell->Inquire_Level()));
    Add(static_cast<long long>(cell->Inquire_SplitDirection()));
    Add_Box(cell->Inquire_ExtentBox());
    Add(static_cast<long long>(cell->Inquire_NumObjects()));
    for (unsigned long k = 0; k < cell->Inquire_NumObjects(); ++k)
      Add(Index(cell->Inquire_Object(k)));
    Add_Cell(cell->Inquire_LowCell());
    Add_Cell(cell->Inquire_HighCell());
  }

  ProjectionBSPTree& tree_;
  RQ::Entity const* geometry_;
  RQ::Array<ProjectionObject*> objects_;
  std::vector<std::uint64_t> bits_;
};

// A clamped knot vector of the degree over [0, pieces] with each interior break repeated
// once or (for a crease) degree times.
std::vector<double> Knots(std::mt19937& random, int degree, int pieces)
{
  std::uniform_int_distribution<int> crease(0, 3);
  std::vector<double> knots(static_cast<std::size_t>(degree) + 1, 0.0);
  for (int b = 1; b < pieces; ++b)
    knots.insert(knots.end(), crease(random) == 0 ? degree : 1, b + 0.25 * (b % 2));
  knots.insert(knots.end(), static_cast<std::size_t>(degree) + 1, static_cast<double>(pieces));
  return knots;
}

// Control point values of a grid with random heights (and weights when rational).
std::vector<double> Points(std::mt19937& random, int nu, int nv, bool rational)
{
  std::uniform_real_distribution<double> height(-0.5, 0.5), weight(0.5, 2.0);
  std::vector<double> points;
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i)
    {
      points.insert(points.end(), {i + 0.1 * height(random), j + 0.1 * height(random), height(random)});
      if (rational)
        points.push_back(weight(random));
    }
  return points;
}

std::vector<Vector3D> QueryPoints(std::mt19937& random, double extent)
{
  std::uniform_real_distribution<double> coordinate(-1.0, extent + 1.0), height(-1.5, 1.5);
  std::vector<Vector3D> points;
  for (int k = 0; k < 24; ++k)
    points.emplace_back(coordinate(random), coordinate(random), height(random));
  return points;
}

// A tree of the geometry (a surface with extra knots, or a curve) built and recorded.
template <class Geometry>
struct Built
{
  ProjectionBSPTree tree{false, false};
  std::vector<std::uint64_t> bits;
  std::vector<RQ::Entity const*> temporaries;

  Built(Geometry const* geometry, int extraU, int extraV, std::vector<Vector3D> const& points)
  {
    Error added = Error::No_errors;
    if constexpr (std::is_same_v<Geometry, RQ::BSplineSurface>)
    {
      added = BSplineSurfaceProjectionBSPTreeWrapper::Add_Entity(&tree, geometry, extraU, extraV);
      if (added == Error::No_errors)
        added = tree.Build_BSPTree(0, 0);
    }
    else
      added = GeometryProjectionBSPTreeWrapper::Add_EntityAndBuild(&tree, geometry);
    EXPECT_EQ(added, Error::No_errors);
    bits = Record(tree, geometry, points).Bits();
    for (RQ::Entity const* entity : tree.Inquire_TemporaryEntities())
      temporaries.push_back(entity);
  }
};

// The checks of one geometry: fresh trees with sharing off against the trees of sharing
// on (the first, one of another entity with the same data while the first lives, one
// after a tree of other data) and against a tree of data differing in one value.
template <class Geometry>
void Check_Sharing(Geometry const* geometry, Geometry const* other, Geometry const* nudged, int extraU, int extraV,
                   std::vector<Vector3D> const& points, std::string const& what)
{
  RQTest::Owned<Geometry> twin(static_cast<Geometry*>(geometry->Copy(false)));
  std::vector<std::uint64_t> fresh, freshNudged;
  {
    Sharing off(false);
    fresh = Built<Geometry>(geometry, extraU, extraV, points).bits;
    freshNudged = Built<Geometry>(nudged, extraU, extraV, points).bits;
  }
  Sharing on(true);
  std::vector<RQ::Entity const*> firstTemporaries;
  {
    Built<Geometry> first(geometry, extraU, extraV, points);
    Built<Geometry> second(twin.get(), extraU, extraV, points);
    EXPECT_EQ(first.bits, fresh) << what;
    EXPECT_EQ(second.bits, fresh) << what << ", another entity of the same data";
    // The second tree did take the first one's parts.
    EXPECT_EQ(second.temporaries, first.temporaries) << what;
    firstTemporaries = first.temporaries;
  }
  {
    Built<Geometry> between(other, extraU, extraV, points);
    Built<Geometry> again(geometry, extraU, extraV, points);
    EXPECT_EQ(again.bits, fresh) << what << ", after the first trees and a tree of other data";
  }
  Built<Geometry> changed(nudged, extraU, extraV, points);
  EXPECT_EQ(changed.bits, freshNudged) << what << ", one value changed";
  if (!firstTemporaries.empty())
  {
    EXPECT_NE(changed.temporaries, firstTemporaries) << what;
  }
}

// The geometry with one knot (the first interior one, down) or one control point value
// moved to the next double.
void Nudge(RQ::BSpline& data, std::mt19937& random)
{
  std::uniform_int_distribution<int> which(0, 2);
  int const choice = which(random);
  if (choice == 0 && data.numKnots[0] > 2 * (data.degree[0] + 1))
  {
    int const k = data.degree[0] + 1;
    data.Assign_Knot(k, 0, std::nextafter(data.Inquire_Knot(k, 0), -1e9));
    return;
  }
  std::uniform_int_distribution<int> value(0, static_cast<int>(data.controlPoints.Size()) - 1);
  int const k = value(random);
  double values[8];
  int const point = k / data.numCoordinates;
  int const a = point % data.numControlPoints[0], b = point / data.numControlPoints[0];
  std::memcpy(values, data.controlPoints.Data() + a * data.cpStride[0] + b * data.cpStride[1],
              sizeof(double) * data.numCoordinates);
  values[k % data.numCoordinates] = std::nextafter(values[k % data.numCoordinates], 1e9);
  if (data.numIndepVars == 1)
    data.Assign_ControlPoint(a, 0, values);
  else
    data.Assign_ControlPoint(a, b, values);
}

TEST(ProjectionBSPTreePartSharing, SurfaceTreesAreTheTreesBuiltAfresh)
{
  std::mt19937 random(20261230);
  std::uniform_int_distribution<int> degree(1, 3), pieces(1, 3), extra(0, 2), coin(0, 1);
  for (int c = 0; c < 40; ++c)
  {
    bool const bezier = c % 4 == 0;
    bool const rational = coin(random) == 1;
    int const nc = rational ? 4 : 3;
    int const du = degree(random), dv = degree(random);
    int const pu = pieces(random), pv = pieces(random);
    // Bezier-form cases alternate between the surface serving itself and a pre-split copy.
    int const eu = bezier && c % 8 == 0 ? 0 : extra(random);
    int const ev = bezier && c % 8 == 0 ? 0 : extra(random);
    auto make = [&]() {
      if (bezier)
      {
        std::vector<double> breaks;
        for (int b = 0; b <= pu; ++b)
          breaks.push_back(b);
        std::vector<double> breaksV;
        for (int b = 0; b <= pv; ++b)
          breaksV.push_back(b);
        return RQTest::BezierSurface(du, dv, breaks, breaksV, Points(random, pu * du + 1, pv * dv + 1, rational), nc,
                                     rational);
      }
      std::vector<double> const ku = Knots(random, du, pu), kv = Knots(random, dv, pv);
      int const nu = static_cast<int>(ku.size()) - du - 1, nv = static_cast<int>(kv.size()) - dv - 1;
      return RQTest::StandardSurface(du, dv, ku, kv, Points(random, nu, nv, rational), nc, rational);
    };
    RQTest::Owned<RQ::BSplineSurface> surface = make();
    RQTest::Owned<RQ::BSplineSurface> other = make();
    RQTest::Owned<RQ::BSplineSurface> nudged(static_cast<RQ::BSplineSurface*>(surface->Copy(false)));
    Nudge(nudged->bsplineData, random);
    std::vector<Vector3D> const points = QueryPoints(random, std::max(pu, pv) * 3.0);
    Check_Sharing<RQ::BSplineSurface>(surface.get(), other.get(), nudged.get(), eu, ev, points,
                                      "surface " + std::to_string(c));
  }
}

TEST(ProjectionBSPTreePartSharing, SurfaceTreesWithOtherExtraKnotsTakeNoParts)
{
  std::mt19937 random(7);
  std::vector<double> const ku = Knots(random, 2, 3), kv = Knots(random, 2, 2);
  RQTest::Owned<RQ::BSplineSurface> surface = RQTest::StandardSurface(
    2, 2, ku, kv, Points(random, static_cast<int>(ku.size()) - 3, static_cast<int>(kv.size()) - 3, false), 3, false);
  std::vector<Vector3D> const points = QueryPoints(random, 4.0);
  struct Case
  {
    int extraU, extraV;
  };
  Case const cases[] = {{0, 0}, {1, 0}, {0, 1}, {2, 1}};
  for (Case const& c : cases)
  {
    std::vector<std::uint64_t> fresh;
    {
      Sharing off(false);
      fresh = Built<RQ::BSplineSurface>(surface.get(), c.extraU, c.extraV, points).bits;
    }
    Sharing on(true);
    // Trees of the same data with every other count of extra knots are kept meanwhile.
    for (Case const& earlier : cases)
      Built<RQ::BSplineSurface>(surface.get(), earlier.extraU, earlier.extraV, points);
    EXPECT_EQ(Built<RQ::BSplineSurface>(surface.get(), c.extraU, c.extraV, points).bits, fresh)
      << c.extraU << " " << c.extraV;
  }
}

TEST(ProjectionBSPTreePartSharing, CurveTreesAreTheTreesBuiltAfresh)
{
  std::mt19937 random(1230);
  std::uniform_int_distribution<int> degree(1, 3), pieces(1, 4), coin(0, 1);
  for (int c = 0; c < 40; ++c)
  {
    bool const rational = coin(random) == 1;
    int const nc = rational ? 4 : 3;
    int const d = degree(random), p = pieces(random);
    auto make = [&]() {
      std::vector<double> const knots = Knots(random, d, p);
      int const n = static_cast<int>(knots.size()) - d - 1;
      std::vector<double> points = Points(random, n, 1, rational);
      return RQTest::Owned<RQ::BSplineCurve>(RQTest::NewCurve(d, knots, points, nc, rational, false));
    };
    RQTest::Owned<RQ::BSplineCurve> curve = make();
    RQTest::Owned<RQ::BSplineCurve> other = make();
    ASSERT_TRUE(curve && other);
    RQTest::Owned<RQ::BSplineCurve> nudged(static_cast<RQ::BSplineCurve*>(curve->Copy(false)));
    Nudge(nudged->bsplineData, random);
    std::vector<Vector3D> const points = QueryPoints(random, p * 1.5);
    Check_Sharing<RQ::BSplineCurve>(curve.get(), other.get(), nudged.get(), 0, 0, points,
                                    "curve " + std::to_string(c));
  }
}

} // namespace
