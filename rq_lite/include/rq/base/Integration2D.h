// Integration2D: adaptive integration of a function over a region of a 2-D parameter box
// bounded by parametric curve pieces. For one boundary piece it integrates over the curved
// triangle whose apex is the box centre and whose base is the piece, subdividing into four
// triangles with a six-point rule; areas are signed, so a region bounded by closed loops
// is the sum of the calls for every piece of every loop, and a piece run backwards gives
// the negated value.
//
// Use: derive, implement Evaluate (the integrand at a parameter point, filling the point
// record, which a subclass may extend; give the record size to the constructor) and
// AdditionalIntegration (called for every accepted sub-triangle, for further quantities;
// its result is not used). Every evaluated point is kept in a cache for the integrator's
// life, so shared vertices, edge midpoints and the centre cost one Evaluate each, also
// across calls; a point whose evaluation failed stays cached.
//
// Rule: a triangle's estimate is its area (curved: the hexagon p0 p3 p1 p4 p2 p5's) times
// the mean of f at its three side midpoints, exact for quadratic integrands on a straight
// triangle; a curved boundary is followed to third order. A triangle's error is taken as
// the change of its four parts' sum from its own estimate; in relative mode a triangle
// with a curved side is also split while the boundary's points at a quarter and three
// quarters of the side lie off the quadratic through its ends and middle by more than the
// target allows (their distance times the chord and the largest |f| along the side): a
// side that bends both ways has parts whose estimates agree with the whole's by chance.
// Such a bend that does not settle (a kink inside the piece) is split to the deepest
// level but does not count as missed.
//
// Accuracy and limits: the target is |estimate| x tolerance in relative mode or the
// triangle's share of the tolerance in absolute mode, never below the rounding of its
// rule (50 units of the last place of its integral of |f|); the deepest level is -log2 of
// a relative tolerance limited to 4 ... 20, and 20 in absolute mode. The work limit: a
// triangle whose change is below 1e-12 of the whole piece's integral of |f| is not split
// further, converged or not (the target along a curved boundary falls faster than the
// error: triangles there would otherwise be split to the deepest level and the passes run
// out). The call returns Not_converging when the changes of the triangles taken beyond
// their targets (at the work limit or the deepest level) together exceed the tolerance
// (absolute mode) or the tolerance times the sum of the |estimate|s (relative mode). So
// an answer of status 0 is within the tolerance plus the rounding, however small the
// integral; a closed curve in one piece (a disc) reaches about 1.6e-9 of its integral
// within the work limit (some 65,000 passes), and a tighter tolerance answers 2054.
// Polygons with integrands up to quadratic are exact in one pass. Assign_Floor sets a
// floor of the caller's in place of the work limit (the face integration shapes its
// triangles to DivideByZero_ of (u,v) measure, and refines their insides with a rule of
// its own to the tolerance asked). Past 1000000 passes the warning
// "Integration2D::Integrate:  Exceeded maximum iterations (max = 1000000)!\n" is logged once
// per call (Not_converging); a full stack of 500 logs the error "Integration2D::Integrate:
// Stack overflow (size = 500)!\n" once per call (Stack_overflow); the result is then
// complete but less accurate. A failing Evaluate ends the call at once with its code and
// the output left 0. The statistics are reset by every call.
//
// Ownership: the box is referred to, not copied, and must outlive the integrator; the
// integrator owns its point records, cache and stack while it lives; the first of them
// (the first record blocks and a cache of the first size) pass to the thread's next
// integrator, zero-filled and empty again. One thread per integrator.
#ifndef RQ_BASE_INTEGRATION2D_H
#define RQ_BASE_INTEGRATION2D_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/Integration1D.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/PointHashData.h"
#include "rq/base/PointHashKey.h"
#include "rq/base/Vector2D.h"

namespace RQ
{

// A point record: its parameters and the integrand value. A subclass's record starts
// with it; records are zero-filled before Evaluate, so their fields must be trivial.
struct Integration2DPoint
{
  Vector2D parameters;
  double value;
};

// A boundary piece: the parameters of the boundary at a curve parameter.
class Integration2DBoundary
{
public:
  virtual ~Integration2DBoundary();
  virtual void Evaluate(double t, Vector2D& uv) const = 0;
};

// A triangle of the subdivision: corners p0, p1, p2 and edge midpoints p3 (on p0-p1), p4
// (on p1-p2), p5 (on p2-p0); when curved, the edge p0-p1 follows the boundary over the
// curve parameters t0, tmid, t1.
struct Integration2DInterval
{
  Integration2DPoint* corners[3] = {nullptr, nullptr, nullptr};
  Integration2DPoint* midpoints[3] = {nullptr, nullptr, nullptr};
  double estimate = 0.0;
  double tolerance = 0.0; // 0 in relative mode
  double curveParameters[3] = {0.0, 0.0, 0.0};
  bool curved = false;
  int level = 0;
};

class Integration2D
{
public:
  // The counters, as those of Integration1D.
  using Statistics = Integration1D::Statistics;

  Integration2D(IntervalVector2D const& box, int pointRecordSize);
  virtual ~Integration2D();
  Integration2D(Integration2D const&) = delete;
  Integration2D& operator=(Integration2D const&) = delete;

  // The integrand at uv into the zero-filled record (parameters already set).
  virtual Error Evaluate(Vector2D const& uv, Integration2DPoint* point) = 0;
  // Called for each accepted sub-triangle with its corners, its edge midpoints, whether
  // its first edge is curved, and its estimate.
  virtual Error AdditionalIntegration(Integration2DPoint* p0, Integration2DPoint* p1, Integration2DPoint* p2,
                                      Integration2DPoint* p3, Integration2DPoint* p4, Integration2DPoint* p5,
                                      bool curved, double estimate) = 0;

  // Integrates over the triangle between the centre and the boundary piece from curve
  // parameter range[0] to range[1]. *result is 0 on entry and receives the integral when
  // the loop ends. Returns No_errors, Stack_overflow, Not_converging or the first failure
  // of Evaluate.
  Error Integrate(Integration2DBoundary const& boundary, double const* range, double tolerance, bool relative,
                  double* result);

  // The cached record of the point uv, evaluated first when new. Returns Evaluate's code,
  // or No_errors for a cached point.
  Error Parameter_Inquire_Point(Vector2D const& uv, Integration2DPoint** point);
  // The estimate over a triangle (see Rule above; curved: over the hexagon p0 p3 p1 p4
  // p2 p5).
  // The triangle's area (curved: the hexagon's).
  static double Triangle_Area(Integration2DPoint const* p0, Integration2DPoint const* p1, Integration2DPoint const* p2,
                              Integration2DPoint const* p3, Integration2DPoint const* p4, Integration2DPoint const* p5,
                              bool curved);
  static double Triangle_Integrate_6PointRule(Integration2DPoint const* p0, Integration2DPoint const* p1,
                                              Integration2DPoint const* p2, Integration2DPoint const* p3,
                                              Integration2DPoint const* p4, Integration2DPoint const* p5,
                                              bool curved);

  // The steps of Integrate; they return the first failure of Evaluate.
  Error InitTopInterval();
  Error SplitTopInterval();

  // A change below which a triangle is taken as converged whatever its own size and the
  // tolerance, in place of the work limit (none by default): for a caller that needs its
  // triangles no finer than that.
  void Assign_Floor(double floor) { floor_ = floor; }

  Statistics const& Inquire_Statistics() const { return stats_; }
  unsigned Inquire_MaximumLevel() const { return maxLevel_; }
  // The number of point records made so far.
  int Inquire_PointCount() const { return cacheCount_; }

  CharString Statistics_ToCharString() const;
  static void Print_Stats_Global();

  static Statistics globalStats_;

private:
  static constexpr int stackSize_ = 500;

  IntervalVector2D const* box_;
  Vector2D centre_;
  Integration2DBoundary const* boundary_ = nullptr;
  double const* range_ = nullptr;
  double tolerance_ = 0.0;
  bool relative_ = false;
  unsigned maxLevel_ = 0;
  double sum_ = 0.0;
  double floor_ = 0.0;
  Array<Integration2DInterval> stack_;
  int head_ = -1;
  PointHashData keyData_;
  // The point records, carved from zero-filled blocks that double in size; owned by this
  // integrator alone, so they take no lock.
  struct RecordBlocks
  {
    std::vector<std::unique_ptr<double[]>> blocks;
    std::vector<std::size_t> sizes; // the doubles of each block
    std::size_t used = 0;           // the blocks records are carved from so far
    double* next = nullptr;
    std::size_t left = 0; // records left in the last block used
  };
  std::size_t recordWords_; // the size of a record in doubles
  RecordBlocks records_;
  // The cache: the cells of a point's key to its record, an open-addressed table (linear
  // probing, a power-of-two size at most half full); an empty slot has no record.
  struct CacheSlot
  {
    std::int64_t u, v;
    Integration2DPoint* record;
  };
  std::vector<CacheSlot> cache_;
  int cacheCount_ = 0;
  // The slots filled while the table has its first size, so that leaving it empty again
  // clears those alone.
  std::vector<std::uint32_t> filled_;
  // The storage the thread's previous integrator left (see Kept_Storage): taken when no
  // other integrator of the thread holds it, and left, emptied, for the next one.
  struct KeptStorage;
  bool holdsKept_ = false;
  static KeptStorage& Kept_Storage();
  void Leave_Storage();
  // Scratch of the current pass: the four sub-triangle estimates, the two new curve
  // parameters and the nine new points.
  double subEstimates_[4] = {0.0, 0.0, 0.0, 0.0};
  double newParameters_[2] = {0.0, 0.0};
  Integration2DPoint* q_[10] = {};
  Statistics stats_;

  Error BoundaryPoint(double t, Integration2DPoint** point);
  Integration2DPoint* New_Record();
  // The index of the slot of the cells (u, v): theirs, or the empty one where they go.
  std::size_t Cache_Slot(std::int64_t u, std::int64_t v) const;
  // Grows the cache when one more entry would fill it beyond half.
  void Cache_Reserve()
  {
    if (2 * (static_cast<std::size_t>(cacheCount_) + 1) > cache_.size())
      Cache_Grow();
  }
  void Cache_Grow();
  Error MidPoint(Integration2DPoint const* a, Integration2DPoint const* b, Integration2DPoint** point);
};

} // namespace RQ

#endif
