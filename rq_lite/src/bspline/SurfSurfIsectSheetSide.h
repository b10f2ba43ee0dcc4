// The side of a general sheet (a B-spline surface with no implicit form) as the second
// operand of the Bezier surface/surface intersection: its signed distance, by the foot of
// the point on the sheet, so that the hunt looks for closed loops inside boxes of surface 1
// as it does by the side of a sphere or a cylinder.
//
// Threads: one thread at a time (the search keeps its storage and its focus between calls).
#ifndef RQ_SRC_BSPLINE_SURFSURFISECTSHEETSIDE_H
#define RQ_SRC_BSPLINE_SURFSURFISECTSHEETSIDE_H

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"

namespace RQ
{
class Surface;
}

class SurfSurfIsectSheetSide
{
public:
  // The sheet over its searched limits, sampled for the feet's starting points (at least
  // 16 samples a side and 4 per knot interval, at most 48). Valid() is false when a sample
  // cannot be evaluated or the limits are empty.
  SurfSurfIsectSheetSide(RQ::Surface const* sheet, RQ::IntervalVector2D const& limits);

  bool Valid() const { return valid_; }

  // The foot of P on the sheet within its limits: Newton's iteration on the squared
  // distance (each step kept inside the limits, and halved while it leads farther) from
  // each starting sample (StartingSamples), settled at a step of 1e-12 of the samples'
  // spacing or one too short to change the squared distance, the nearest foot taken, and
  // again from across and along each crease of the sheet (a knot line where its partials
  // jump) within a sample step of it, and at the point where two such creases cross. The
  // signed distance is the normal's component of P less the foot (the normal of the
  // sheet's parameters, unit); false where an evaluation fails or the normal vanishes.
  bool Foot(RQ::Vector3D const& P, RQ::Vector2D* st, double* distance, RQ::Vector3D* normal) const;

  // The signed distance of P, 0 where the foot cannot be found (on neither side).
  double Distance(RQ::Vector3D const& P) const;

  // Whether the foot of P lies on a crease of the sheet (a foot found along a crease lies
  // on its line), where the distance over a surface through P has a kink.
  bool FootOnCrease(RQ::Vector3D const& P) const;

  // Whether the sheet has creases inside its limits.
  bool Creased() const { return !creases_[0].empty() || !creases_[1].empty(); }
  // The creases inside the limits in u (0) or v (1): the parameters of their knot lines.
  std::vector<double> const& Creases(int direction) const { return creases_[direction]; }
  // Whether the sheet's parameters st lie on a crease within `tolerance` (the first found, u
  // before v: its direction and parameter).
  bool CreaseAt(RQ::Vector2D const& st, double tolerance, unsigned char* direction, double* crease) const
  {
    for (unsigned char d = 0; d < 2; ++d)
      for (double const c : creases_[d])
        if (std::fabs(st[d] - c) <= tolerance)
        {
          *direction = d;
          *crease = c;
          return true;
        }
    return false;
  }

  // Finds once the samples that can start the foot of any point within `radius` of
  // `centre`: until the next call, the feet of such points (a line of a box's grid in the
  // hunt) start from the samples a search of their own would take, found among these
  // alone. A ball more than a quarter of the samples' spacing in radius is not focused on
  // (it would hold about as many samples as a search).
  void Focus(RQ::Vector3D const& centre, double radius) const;

  // The gradient and Hessian over surface 1's (u, v) of the signed distance at S, the point
  // of surface 1 with partials Su, Sv and second partials Suu, Suv, Svv: the gradient is
  // the normal at the foot, and the distance's Hessian in space takes the sheet's
  // curvature there (through its first and second fundamental forms). False where the
  // foot cannot be found or the point lies at a centre of the sheet's curvature.
  bool Derivatives(RQ::Vector3D const& S, RQ::Vector3D const& Su, RQ::Vector3D const& Sv, RQ::Vector3D const& Suu,
                   RQ::Vector3D const& Suv, RQ::Vector3D const& Svv, double* fu, double* fv, double* huu,
                   double* huv, double* hvv) const;

private:
  RQ::Surface const* sheet_;
  RQ::IntervalVector2D limits_;
  int nu_ = 0, nv_ = 0;
  std::vector<RQ::Vector2D> parameters_;
  std::vector<RQ::Vector3D> points_;
  // The largest distance between neighbouring samples.
  double spacing_ = 0.0;
  bool valid_ = false;
  // Blocks of neighbouring samples, each in a sphere, for the search of the nearest.
  struct Block
  {
    int i0 = 0, j0 = 0, i1 = 0, j1 = 0;
    RQ::Vector3D centre;
    double radius = 0.0;
  };
  std::vector<Block> blocks_;
  // The blocks' least distances and the dips found (kept between searches for their
  // storage).
  mutable std::vector<double> bounds_;
  mutable std::vector<std::pair<double, std::size_t>> dips_;

  mutable std::vector<std::size_t> starts_;
  // The ball of Focus, and the samples in it that can be the nearest sample of one of its
  // points or one of its dips.
  struct Focused
  {
    bool known = false;
    RQ::Vector3D centre;
    double radius = 0.0;
    std::vector<std::size_t> nearest, dips;
  };
  mutable Focused focus_;
  // A point of the sheet with its partials and second partials.
  struct SheetPoint
  {
    RQ::Vector2D st;
    RQ::Vector3D T, Ts, Tt, Tss, Tst, Ttt;
  };
  // The sheet's creases inside the limits (knot lines where its partials jump), in u and v.
  std::vector<double> creases_[2];

  std::size_t Index(int i, int j) const { return static_cast<std::size_t>(j * (nu_ + 1) + i); }
  // The samples the foot of P is sought from: the nearest, then the others within two
  // spacings of its distance that lie no farther than their four neighbours (the dips of
  // the distance that may hold the foot), nearest first, at most four in all.
  void StartingSamples(RQ::Vector3D const& P, std::vector<std::size_t>* starts) const;
  // The distance of the sample nearest P, and the sample (bounds_ gets each block's least
  // distance from P).
  double NearestSample(RQ::Vector3D const& P, std::size_t* nearest) const;
  // Calls visit(i, j) for each sample of the blocks that the last NearestSample found within
  // `reach` of its point.
  template <typename Visit>
  void ForSamplesWithin(double reach, Visit&& visit) const
  {
    for (std::size_t b = 0; b < blocks_.size(); ++b)
    {
      if (bounds_[b] > reach)
        continue;
      Block const& block = blocks_[b];
      for (int j = block.j0; j <= block.j1; ++j)
        for (int i = block.i0; i <= block.i1; ++i)
          visit(i, j);
    }
  }
  // Whether sample (i, j), whose squared distance from P is `squared`, is no farther from
  // P than its four neighbours are, less `slack`.
  bool Dip(RQ::Vector3D const& P, int i, int j, double squared, double slack) const;
  bool Evaluate(RQ::Vector2D const& st, SheetPoint* point) const;
  // Newton's iteration from *foot (evaluated) to a foot of P (see Foot), *foot evaluated
  // there, along the line of parameter `fixed` (0 or 1) only where that is given; *squared
  // gets its squared distance. False where an evaluation fails.
  bool Descend(RQ::Vector3D const& P, SheetPoint* foot, double* squared, int fixed = -1) const;
  // The foot of P (see Foot), evaluated.
  bool Nearest(RQ::Vector3D const& P, SheetPoint* nearest) const;
  // The unit normal at a foot; false where it vanishes.
  bool Normal(SheetPoint const& foot, RQ::Vector3D* normal) const;
};

#endif
