// ProjectionBezierPatch: one Bezier patch of a B-spline surface as a projection object
// (projection class identifier 19, "Bezier Patch"), and the core of the patch family
// (ProjectionSurfaceBezierPatch filters its answers onto an approximated surface).
//
// Data: the patch (an RQ::BSplineInterval of a Bezier-form surface B-spline, not owned: it
// must outlive the object, which is why the wrappers keep a B-spline copy with the tree),
// the patch's two axis directions (BezierPatch::Find_Axis, computed once here and handed
// to every ray cast), and a copy of the patch's box taken at construction. The surface
// searched is the B-spline surface that owns the patch, limited to the patch's parameter
// box.
//
// Closest point, limits [lo, hi]: a box at hi or beyond sets the outside flag with no
// attempt counted; otherwise one attempt, then the local iteration of
// RQ::SurfaceProjectPoint from its seed over the patch's box (the seed's four sample
// points are evaluated once, at construction, for the parameter box the patch had then;
// a patch whose box has changed since is sampled again); its point is kept when it
// converged strictly below hi. An iteration that does not converge, or that ends on a
// side of the patch, where a nearer point inside can hide (a sphere's patch seen from a
// point far off its middle), or that ends at a stationary point inside while the hull of
// the patch's control points reaches nearer than that point along the way to the query
// (another dip of a wavy patch can be nearer), is followed by the iterations of the
// patch's quarters, each
// from its own seed (MaxQuarterDepth levels of quarters: one, the quarters of quarters
// costing more than they found in the reference check; a quarter whose control net bounds
// it beyond the best distance known is not iterated). A side of the patch that is one
// point (a cone's apex) is searched as well, from the line out of it that points most
// nearly at the query (see Search_FromPointSides). Then the branch and bound of
// RQ::SurfaceSpanSearch runs over the patch while the bounds of its parts can still beat
// the point found (or hi), so that no dip of the patch that those iterations missed is
// lost (not while a StartsOnly object of the thread lives). When all that finds nothing
// and the seed's iteration ran out of passes strictly inside the patch (a query about at a
// centre of curvature of the patch, where the distance is nearly flat along one direction
// and the steps shrink slowly), the iteration is continued from where it stopped, for up
// to four more runs, and its point kept when it converges strictly inside nearer beyond
// rounding than hi. Nothing found: reset result, outside set; found below lo:
// outside set. End1 names the B-spline surface with (u, v) in s[0] and s[1]. The borders
// and creases of a surface, where the nearest point is no stationary point of a patch,
// are covered by isoparameter segments (ProjectionSurfaceIsoparmBezierSeg).
//
// Rays, limits [lo, hi] on the ray parameter (a length along the unit direction): a ray
// that misses the box (same-point tolerance), leaves it before lo or enters it at hi or
// beyond is not tried; otherwise one attempt and BezierPatchIntersectRay::Intersect
// reports the hit of smallest t with lo <= t < hi: end1 on the patch, end2 the ray point
// with s[0] = t.
//
// Edits are not followed: the patch may be gone after an edit of its surface, so a
// tracking tree takes these objects out when their entity changes or is transformed
// (ProjectionObjectAttribute); the object's own box copy is what the tree unfiles it by.
// Threads: queries change no object; the ray solver is one per thread.
#ifndef RQ_SURFACES_PROJECTIONBEZIERPATCH_H
#define RQ_SURFACES_PROJECTIONBEZIERPATCH_H

#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/SurfaceProjectPoint.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQ
{
class BSplineInterval;
class BSplineSurface;
} // namespace RQ

class ProjectionBezierPatch : public ProjectionObject
{
public:
  static constexpr int MaxQuarterDepth = 1;
  // Samples along a side that is one point, for the direction out of it.
  static constexpr int PointSideSamples = 16;
  static constexpr unsigned char ProjectionClassID = 19;

  // Adds itself to tree when tree is not null.
  ProjectionBezierPatch(ProjectionBSPTree* tree, RQ::BSplineInterval const* patch, RQ::Entity const* entity,
                        RQ::Entity const* subEntity);
  ~ProjectionBezierPatch() override;

  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;

  // While an object of this class lives, the closest-point searches of the calling
  // thread's patches leave out the branch and bound (each patch gives the point of its own
  // iterations alone, as a start): for a search that takes every answer of its trees as a
  // start of a descent of its own and finds the nearest points elsewhere. Objects of one
  // thread are destroyed in the reverse order of their making (they live on the stack).
  class StartsOnly
  {
  public:
    StartsOnly();
    ~StartsOnly();
    StartsOnly(StartsOnly const&) = delete;
    StartsOnly& operator=(StartsOnly const&) = delete;

  private:
    bool previous_;
  };

  RQ::BSplineInterval const* Inquire_Patch() const { return patch_; }
  // The B-spline surface that owns the patch.
  RQ::BSplineSurface const* Inquire_PatchSurface() const;
  RQ::Vector3D const& Inquire_Axis(int k) const { return axis_[k]; }

protected:
  // For the members of the family: the identifier given, not yet in a tree (the member
  // registers after it has set its box).
  ProjectionBezierPatch(unsigned char classID, RQ::BSplineInterval const* patch, RQ::Entity const* entity,
                        RQ::Entity const* subEntity);

  RQ::BSplineInterval const* patch_;
  RQ::Vector3D axis_[2];
  RQ::IntervalVector3D box_;

private:
  // The iterations of the four quarters of `box` (inside the patch's parameter box
  // `patch`), each kept when it converges nearer than the result, and of the quarters of
  // those that again end on an inner side or do not converge, while depth < MaxQuarterDepth.
  // With `lower` (lower bounds of the distance to the four quarters of the whole patch, in
  // the order of RQ::SurfaceSpanSearch::Bound_Quarters), a quarter whose bound cannot beat
  // the result beyond its rounding is not iterated: nothing it gave could be kept.
  static void Search_Quarters(RQ::Surface const* surface, RQ::IntervalVector2D const& patch,
                              RQ::IntervalVector2D const& box, RQ::Vector3D const& point, int depth,
                              double const* lower, RQ::IsectProjPoint* result);

  // For each side of the patch that is one point (a cone's apex, a sphere's pole; its
  // control points coincide): the iteration from the foot of the query on the line out of
  // that point whose direction across the side, sampled at PointSideSamples places along
  // it, points most nearly at the query, kept when it converges inside the patch nearer
  // than the result. The seed's iteration cannot get there: the partials along such a side
  // vanish, and its steps along it are wild.
  static void Search_FromPointSides(RQ::Surface const* surface, RQ::BSplineInterval const* patch,
                                    RQ::IntervalVector2D const& box, RQ::Vector3D const& point,
                                    RQ::IsectProjPoint* result);

  // The patch's parameter box at construction and the seed over it.
  RQ::IntervalVector2D parameterBox_;
  RQ::SurfaceProjectPointSeed seed_;
};

#endif
