// ProjectionInstance: the subordinate tree over a group's entities, the mapping of queries
// into the group's frame and of their answers back.
#include "rq/curved/ProjectionInstance.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/Surface.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/EntityList.h"
#include "rq/object/Group.h"
#include "rq/object/Instance.h"
#include "rq/surfaces/BSplineSurfaceCacher.h"
#include "rq/surfaces/ProjectionBezierPatch.h"

namespace
{

// Relative agreement asked of the column lengths (and of the column products, against the
// squared length) before a matrix counts as a similarity.
constexpr double SimilarityTolerance = 1e-12;
// A refinement in the parent frame ends once a step moves the point less than this,
// relative to the size of its coordinates.
constexpr double RefineTolerance = 1e-9;

// The scale factor of a similarity (rotation or mirror, uniform scale, translation): the
// three columns of the 3x3 block have the same length and are mutually perpendicular,
// within the tolerance, and there is no perspective row. False for anything else, and for
// a block that collapses everything to a point.
bool Similarity_Scale(RQ::TransformMatrix const& m, double* scale)
{
  if (m.Inquire_Perspective())
    return false;
  RQ::Vector3D const columns[3] = {RQ::Vector3D(m[0], m[1], m[2]), RQ::Vector3D(m[4], m[5], m[6]),
                                   RQ::Vector3D(m[8], m[9], m[10])};
  double lengths[3];
  for (int c = 0; c < 3; c++)
    lengths[c] = columns[c].Magnitude();
  double const s = (lengths[0] + lengths[1] + lengths[2]) / 3.0;
  if (!(s > 0.0) || !std::isfinite(s))
    return false;
  for (int c = 0; c < 3; c++)
  {
    if (std::fabs(lengths[c] - s) > SimilarityTolerance * s)
      return false;
    if (std::fabs(columns[c].DotProduct(columns[(c + 1) % 3])) > SimilarityTolerance * s * s)
      return false;
  }
  *scale = s;
  return true;
}

// Both ends of a local answer mapped back to the parent frame, the distance measured there.
void Map_Back(RQ::TransformMatrix const& transform, RQ::IsectProjPoint& answer)
{
  transform.Transform_Point3D(answer.end1.P);
  transform.Transform_Point3D(answer.end2.P);
  answer.Compute_Distance();
}

// The linear part A of an affine transform as its three columns, with the bounds of its
// stretch that the search below needs: sigmaMin, the smallest singular value, and
// lipschitz, the square of the largest (the extreme eigenvalues of A^T A in closed form),
// each moved outwards against rounding.
class AffineMetric
{
public:
  explicit AffineMetric(RQ::TransformMatrix const& transform)
  {
    for (int c = 0; c < 3; c++)
    {
      columns_[c] = RQ::Vector3D(c == 0 ? 1.0 : 0.0, c == 1 ? 1.0 : 0.0, c == 2 ? 1.0 : 0.0);
      transform.Transform_Vector3D(columns_[c]);
    }
    double M[3][3];
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        M[i][j] = columns_[i].DotProduct(columns_[j]);
    double smallest = 0.0, largest = 0.0;
    Extreme_Eigenvalues(M, &smallest, &largest);
    // The smallest eigenvalue carries a rounding error of about the largest times the
    // precision: the bound keeps clear of it.
    smallest -= 1e-12 * largest;
    sigmaMin_ = smallest > 0.0 ? std::sqrt(smallest) * (1.0 - 1e-9) : 0.0;
    lipschitz_ = largest * (1.0 + 1e-9);
  }
  double SigmaMin() const { return sigmaMin_; }
  double Lipschitz() const { return lipschitz_; }
  // A^T A v: the gradient of half the squared parent distance for the local offset v.
  RQ::Vector3D Metric(RQ::Vector3D const& v) const
  {
    RQ::Vector3D const Av = RQ::Vector3D::Combine(RQ::Vector3D::Combine(columns_[0], v.X(), columns_[1], v.Y()), 1.0,
                                                  columns_[2], v.Z());
    return RQ::Vector3D(columns_[0].DotProduct(Av), columns_[1].DotProduct(Av), columns_[2].DotProduct(Av));
  }

private:
  // The smallest and largest eigenvalues of a symmetric 3 x 3 matrix (the trigonometric
  // solution of its characteristic cubic).
  static void Extreme_Eigenvalues(double const (&M)[3][3], double* smallest, double* largest)
  {
    double const off = M[0][1] * M[0][1] + M[0][2] * M[0][2] + M[1][2] * M[1][2];
    double const q = (M[0][0] + M[1][1] + M[2][2]) / 3.0;
    double const p2 = (M[0][0] - q) * (M[0][0] - q) + (M[1][1] - q) * (M[1][1] - q) + (M[2][2] - q) * (M[2][2] - q) +
                      2.0 * off;
    if (!(p2 > 0.0))
    {
      *smallest = *largest = q;
      return;
    }
    double const p = std::sqrt(p2 / 6.0);
    double B[3][3];
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        B[i][j] = (M[i][j] - (i == j ? q : 0.0)) / p;
    double const r = 0.5 * (B[0][0] * (B[1][1] * B[2][2] - B[1][2] * B[2][1]) -
                            B[0][1] * (B[1][0] * B[2][2] - B[1][2] * B[2][0]) +
                            B[0][2] * (B[1][0] * B[2][1] - B[1][1] * B[2][0]));
    double const phi = std::acos(std::max(-1.0, std::min(1.0, r))) / 3.0;
    *largest = q + 2.0 * p * std::cos(phi);
    *smallest = q + 2.0 * p * std::cos(phi + 2.0943951023931957) /* 2 pi / 3 */;
  }

  RQ::Vector3D columns_[3];
  double sigmaMin_ = 0.0;
  double lipschitz_ = 0.0;
};

// The squared parent-frame distance of a local point from the parent query point.
double Parent_SquaredDistance(RQ::TransformMatrix const& transform, RQ::Vector3D local, RQ::Vector3D const& point)
{
  transform.Transform_Point3D(local);
  return local.SquaredDistance(point);
}

// One object's local nearest point, its entity named as the tree's search names it; false
// when the object gives none.
bool Ask_Object(ProjectionBSPTree const& tree, ProjectionObject const* object, RQ::Vector3D const& localPoint,
                RQ::IsectProjPoint* answer, RQ::Error* error)
{
  bool stop = false;
  *error = object->Compute_CoordMinimumDistance(tree.Private_ObjectStatistics(object->Inquire_ProjectionClassID()),
                                                localPoint, nullptr, &stop, answer);
  if (*error != RQ::Error::No_errors || !answer->end1.entity)
    return false;
  if (object->Inquire_Entity())
  {
    answer->end1.entity = object->Inquire_Entity();
    answer->end1.subEntity = object->Inquire_SubEntity();
  }
  return true;
}

// The descent of half the squared parent distance over the group, from a point of the
// group (an object's local nearest point) to the nearest point in the parent frame. Every
// move is a query of the whole subordinate tree, kept only when it lowers the distance:
// the tree's nearest point is the projection onto the whole group, so a move may pass
// from one object to the next (from a border of a patch into it).
class ParentFrameDescent
{
public:
  ParentFrameDescent(ProjectionBSPTree& tree, RQ::TransformMatrix const& transform, AffineMetric const& metric,
                     RQ::Vector3D const& point, RQ::Vector3D const& localPoint, RQ::IsectProjPoint const& start)
    : tree_(tree), transform_(transform), metric_(metric), point_(point), localPoint_(localPoint), answer_(start),
      x_(start.end1.P), f_(Parent_SquaredDistance(transform, x_, point)), g_(Gradient(x_))
  {
  }

  // Projected gradient steps: the safe step 1 / lipschitz never raises the distance (the
  // projection being the nearest point of the group), a Barzilai-Borwein step is tried
  // first; after each step, the minimum of the distance over the plane of the last two
  // moves (through the point reached; exact on a flat piece), projected onto the group.
  // Stops when a move is shorter than the tolerance or no step lowers the distance.
  RQ::Error Run()
  {
    double const safe = 1.0 / metric_.Lipschitz();
    double step = safe;
    RQ::Error error = RQ::Error::No_errors;
    for (int pass = 0; pass < MaxPasses; pass++)
    {
      RQ::Vector3D const g = g_;
      if (!Move(RQ::Vector3D::Combine(x_, 1.0, g, -step), &error))
      {
        if (error != RQ::Error::No_errors || step <= safe)
          return error;
        step = safe;
        continue;
      }
      if (Short(move_))
        return error;
      double const sy = move_.DotProduct(RQ::Vector3D::Combine(g_, 1.0, g, -1.0));
      step = sy > 0.0 ? std::max(safe, move_.SquaredMagnitude() / sy) : safe;
      Move(Subspace_Minimum(), &error);
      if (error != RQ::Error::No_errors)
        return error;
    }
    return error;
  }
  RQ::IsectProjPoint const& Answer() const { return answer_; }
  double Squared() const { return f_; }

private:
  static constexpr int MaxPasses = 100;

  RQ::Vector3D Gradient(RQ::Vector3D const& x) const
  {
    return metric_.Metric(RQ::Vector3D::Combine(x, 1.0, localPoint_, -1.0));
  }
  bool Short(RQ::Vector3D const& s) const { return s.Magnitude() <= RefineTolerance * (1.0 + x_.Magnitude()); }
  // To the group's nearest point of the query when that lowers the distance.
  bool Move(RQ::Vector3D const& query, RQ::Error* error)
  {
    RQ::IsectProjPoint moved;
    *error = tree_.Compute_CoordMinimumDistance(query, nullptr, nullptr, &moved);
    if (*error != RQ::Error::No_errors || !moved.Valid())
      return false;
    double const f = Parent_SquaredDistance(transform_, moved.end1.P, point_);
    if (!(f < f_))
      return false;
    previousMove_ = move_;
    move_ = RQ::Vector3D::Combine(moved.end1.P, 1.0, x_, -1.0);
    answer_ = moved;
    x_ = moved.end1.P;
    f_ = f;
    g_ = Gradient(x_);
    return true;
  }
  // The minimum of the distance over x + a s + b p (s the last move, p the one before),
  // or over the line x + a s when the two are nearly parallel.
  RQ::Vector3D Subspace_Minimum() const
  {
    RQ::Vector3D const& s = move_;
    RQ::Vector3D const& p = previousMove_;
    RQ::Vector3D const Ms = metric_.Metric(s), Mp = metric_.Metric(p);
    double const ss = s.DotProduct(Ms), sp = s.DotProduct(Mp), pp = p.DotProduct(Mp);
    double const gs = g_.DotProduct(s), gp = g_.DotProduct(p);
    double const det = ss * pp - sp * sp;
    if (det > 1e-10 * ss * pp)
      return RQ::Vector3D::Combine(RQ::Vector3D::Combine(x_, 1.0, s, (-gs * pp + gp * sp) / det), 1.0, p,
                                   (-gp * ss + gs * sp) / det);
    return ss > 0.0 ? RQ::Vector3D::Combine(x_, 1.0, s, -gs / ss) : x_;
  }

  ProjectionBSPTree& tree_;
  RQ::TransformMatrix const& transform_;
  AffineMetric const& metric_;
  RQ::Vector3D const point_;
  RQ::Vector3D const localPoint_;
  RQ::IsectProjPoint answer_;
  RQ::Vector3D x_;
  double f_;
  RQ::Vector3D g_;
  RQ::Vector3D move_{0.0, 0.0, 0.0};
  RQ::Vector3D previousMove_{0.0, 0.0, 0.0};
};

// The nearest point of the tree's objects in the parent frame, nearer than hi, for an
// affine transform that is no similarity. Seeds, each refined (ParentFrameDescent) while
// the stretch bound (sigmaMin times its local distance) can still beat the best parent
// distance: first the tree's own local nearest point, then every object's local nearest
// point in order of the object's local box distance (an object that gives none, a patch
// whose nearest point lies on its border, is reached from the border's seed). The result
// stays reset when nothing beats hi; its ends are left in the local frame.
RQ::Error Search_InParentFrame(ProjectionBSPTree& tree, RQ::TransformMatrix const& transform,
                               RQ::TransformMatrix const& inverse, std::vector<RQ::BSplineSurface*> const& placed,
                               RQ::Vector3D const& point, RQ::Vector3D const& localPoint, double hi,
                               RQ::IsectProjPoint* result)
{
  // The tree's answers are starts of the descents, and the dips of the member surfaces
  // that the local ranking cannot see are found on their placed forms (whose search keeps
  // its branch and bound): the patches give their iterations' points alone.
  ProjectionBezierPatch::StartsOnly const starts;
  AffineMetric const metric(transform);
  double best = hi;
  // Refines one seed, kept when it ends nearer than the best.
  auto refine = [&](RQ::IsectProjPoint answer) -> RQ::Error {
    if (!(metric.SigmaMin() * answer.distance < best))
      return RQ::Error::No_errors;
    ParentFrameDescent descent(tree, transform, metric, point, localPoint, answer);
    RQ::Error const error = descent.Run();
    if (error == RQ::Error::No_errors && std::sqrt(descent.Squared()) < best)
    {
      best = std::sqrt(descent.Squared());
      answer = descent.Answer();
      // The refined point answered a moved query: the query is the caller's again.
      answer.end2.P = localPoint;
      answer.Compute_Distance();
      *result = answer;
    }
    return error;
  };

  RQ::IsectProjPoint seed;
  RQ::Error error = tree.Compute_CoordMinimumDistance(localPoint, nullptr, nullptr, &seed);
  if (error == RQ::Error::No_errors && seed.Valid())
    error = refine(seed);
  if (error != RQ::Error::No_errors)
    return error;

  // The placed forms of the member surfaces: their nearest points in the parent frame,
  // taken back into the group's frame, are the seeds of the dips that the local ranking
  // cannot see.
  for (RQ::BSplineSurface const* form : placed)
  {
    RQ::IsectProjPoint nearest;
    if (form->Compute_CoordMinimumDistance(point, nullptr, nullptr, &nearest) != RQ::Error::No_errors ||
        !nearest.Valid() || !(nearest.distance < best))
      continue;
    RQ::Vector3D local = nearest.end1.P;
    inverse.Transform_Point3D(local);
    error = tree.Compute_CoordMinimumDistance(local, nullptr, nullptr, &seed);
    if (error == RQ::Error::No_errors && seed.Valid())
      error = refine(seed);
    if (error != RQ::Error::No_errors)
      return error;
  }

  // Only objects within best / sigmaMin of the local point can win: those whose boxes meet
  // the cube of that half size (every object while nothing bounds the distance).
  RQ::Array<ProjectionObject*> objects;
  double const reach = best / metric.SigmaMin();
  if (reach < RQ::Tolerance::Infinity)
  {
    RQ::Interval const along[3] = {RQ::Interval(localPoint.X() - reach, localPoint.X() + reach),
                                   RQ::Interval(localPoint.Y() - reach, localPoint.Y() + reach),
                                   RQ::Interval(localPoint.Z() - reach, localPoint.Z() + reach)};
    error = tree.Intersect_Box(RQ::IntervalVector3D(along[0], along[1], along[2]), objects);
    if (error != RQ::Error::No_errors)
      return error;
  }
  else
    objects = tree.Inquire_Objects();
  std::vector<std::pair<double, ProjectionObject const*>> order;
  for (int i = 0; i < objects.Size(); i++)
    order.emplace_back(objects[i]->Inquire_ObjectBox().Compute_CoordMinimumDistance(localPoint), objects[i]);
  std::stable_sort(order.begin(), order.end(),
                   [](auto const& a, auto const& b) { return a.first < b.first; });
  for (auto const& [boxDistance, object] : order)
  {
    if (!(metric.SigmaMin() * boxDistance < best))
      break;
    if (Ask_Object(tree, object, localPoint, &seed, &error))
      error = refine(seed);
    if (error != RQ::Error::No_errors)
      return error;
  }
  return RQ::Error::No_errors;
}

} // namespace

ProjectionInstance::ProjectionInstance(ProjectionBSPTree* tree, RQ::Group const* group)
  : ProjectionObject(ProjectionClassID, nullptr, nullptr, &box_), group_(group),
    subordinate_(tree->Inquire_AttributeRegistry() != nullptr, false),
    box_(RQ::IntervalVector3D::Invalid()), inverse_(RQ::TransformMatrix::Identity())
{
  RQ::EntityList<RQ::Entity> entities;
  group_->Inquire_Entities(&entities);
  for (int i = 0; i < entities.Size(); i++)
  {
    status_ = TopologyProjectionBSPTreeWrapper::Add_Entity(&subordinate_, entities[i]);
    if (status_ != RQ::Error::No_errors)
      return;
  }
  status_ = subordinate_.Build_BSPTree(0, 0);
  if (status_ != RQ::Error::No_errors)
    return;

  if (group_->Inquire_Instance())
    transform_ = static_cast<RQ::Instance const*>(group_)->Inquire_Transform();
  if (transform_)
    inverse_ = transform_->Inverse(nullptr);
  double scale = 1.0;
  if (transform_ && !transform_->Inquire_Perspective() && !Similarity_Scale(*transform_, &scale))
    Place_Forms(entities);

  box_ = subordinate_.Inquire_ExtentBox();
  if (transform_ && box_.Valid())
    box_.Apply_Transform(*transform_);
  // From here on the parent tree owns the object, whatever filing it gave: the status
  // stays 0 so that no maker deletes an object that the tree holds.
  Register(tree);
}

// The inverse goes first (with its cache), then the subordinate tree with its objects and
// the geometry it made: the members are destroyed in that order.
ProjectionInstance::~ProjectionInstance()
{
  for (RQ::BSplineSurface* form : placed_)
    form->Delete();
}

// A member surface whose form cannot be had or placed has no placed form: its dips are
// searched from the other seeds alone.
void ProjectionInstance::Place_Forms(RQ::EntityList<RQ::Entity> const& entities)
{
  for (int i = 0; i < entities.Size(); i++)
  {
    RQ::Surface const* const surface = RQ::Surface::Downcast(entities[i]);
    if (!surface)
      continue;
    RQ::BSplineSurface const* form = nullptr;
    bool reparameterized = false;
    double error = 0.0;
    if (BSplineSurfaceCacher::Inquire_CachedBSpline(surface, 0.0, true, &form, &reparameterized, &error) !=
          RQ::Error::No_errors ||
        !form)
      continue;
    RQ::BSplineSurface* const copy = RQ::BSplineSurface::Downcast(form->Copy(false));
    if (!copy)
      continue;
    if (copy->Apply_Transform(*transform_) != RQ::Error::No_errors)
    {
      copy->Delete();
      continue;
    }
    placed_.push_back(copy);
  }
}

ProjectionBSPTree* ProjectionInstance::Inquire_SubordinateProjectionBSPTree() const
{
  return &subordinate_;
}

RQ::Error ProjectionInstance::Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                                            RQ::Vector3D const& direction, RQ::Interval const* range,
                                            RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  RQ::Interval inBox;
  if (!box_.Intersect_Ray(origin, direction, RQ::Tolerance::SamePoint_, inBox))
    return RQ::Error::No_errors;
  if (range && (inBox.Max() < range->Min() || range->Max() <= inBox.Min()))
    return RQ::Error::No_errors;
  stats->numAttempts++;

  RQ::Vector3D localOrigin = origin, localDirection = direction;
  double h = 1.0;
  RQ::Interval localRange;
  if (range)
    localRange = *range;
  if (transform_)
  {
    inverse_.Transform_Point3D(localOrigin);
    inverse_.Transform_Vector3D(localDirection);
    h = localDirection.Magnitude();
    if (!(h > 0.0))
      return RQ::Error::No_errors;
    localDirection *= 1.0 / h;
    if (range)
      localRange = RQ::Interval(h * range->Min(), h * range->Max());
  }

  RQ::IsectProjPoint local;
  RQ::Error const error = subordinate_.Intersect_Ray(localOrigin, localDirection, range ? &localRange : nullptr, &local);
  if (error != RQ::Error::No_errors)
    return error;
  if (local.Valid())
  {
    if (transform_)
    {
      Map_Back(*transform_, local);
      local.end2.s[0] /= h;
    }
    local.end1.groups.Append(const_cast<RQ::Group*>(group_));
  }
  *result = local;
  return RQ::Error::No_errors;
}

RQ::Error ProjectionInstance::Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats,
                                                           RQ::Vector3D const& point, RQ::Interval const* range,
                                                           bool* outside, RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  if (outside)
    *outside = false;
  stats->numAttempts++;

  if (!transform_)
  {
    RQ::Error const error = subordinate_.Compute_CoordMinimumDistance(point, range, outside, result);
    if (result->Valid())
      result->end1.groups.Append(const_cast<RQ::Group*>(group_));
    return error;
  }

  // Distances in the group's frame are those of the parent divided by the scale of a
  // similarity, so its limits can be handed down; any other transform bends distances,
  // and the subordinate tree is asked without limits, its answer filtered after mapping.
  RQ::Vector3D localPoint = point;
  inverse_.Transform_Point3D(localPoint);
  double scale = 1.0;
  bool const similar = Similarity_Scale(*transform_, &scale);
  RQ::Interval localRange;
  RQ::Interval const* handedDown = nullptr;
  if (range && similar)
  {
    localRange = RQ::Interval(range->Min() / scale, range->Max() / scale);
    handedDown = &localRange;
  }
  bool localOutside = false;
  // A stretch or shear moves the nearest point: ranked in the group's frame, the nearest
  // there need not be the nearest here, so the objects are searched by parent distance.
  bool const affine = !transform_->Inquire_Perspective();
  RQ::Error const error =
      similar || !affine
          ? subordinate_.Compute_CoordMinimumDistance(localPoint, handedDown, &localOutside, result)
          : Search_InParentFrame(subordinate_, *transform_, inverse_, placed_, point, localPoint,
                                 range ? range->Max() : RQ::Tolerance::Infinity, result);
  if (!result->Valid())
  {
    if (range)
    {
      // Nothing within the limits (asked without them, nothing at all): reported as such.
      if (outside)
        *outside = true;
      return handedDown ? error : RQ::Error::No_errors;
    }
    return error;
  }

  Map_Back(*transform_, *result);
  if (range)
  {
    // The parent search takes whatever is handed up as nearer than its bound.
    if (result->distance >= range->Max())
    {
      result->Invalidate();
      if (outside)
        *outside = true;
      return error;
    }
    if (outside)
      *outside = result->distance < range->Min();
  }
  result->end1.groups.Append(const_cast<RQ::Group*>(group_));
  return error;
}
