// The reference check of the geometry queries: for each query family, seeded random
// inputs of every kind that the family accepts, each answer of the library compared with
// an independent reference (OpenCASCADE, a closed form, or dense sampling with local
// refinement). Families:
//   curve_closest     the nearest point of a line, circle, ellipse, B-spline or Bezier curve
//   surface_closest   the nearest point of a plane, cylinder, cone, sphere, torus,
//                     revolution, extrusion, B-spline or Bezier surface
//   instance_closest  the nearest point of a surface placed by an instance (translation,
//                     rotation, uniform and non-uniform scale, shear), through a tree
//   curve_curve       the crossings of two curves in one plane
//   curve_surface     the crossings of a line or B-spline curve with a surface
//                     (both families ask a share of their cases again over a random part
//                     of a curve's range, an end now and then at a crossing: the crossings
//                     in the range must be found, one at an end kept, none beyond given)
//   surface_surface   the intersection curves of a surface with a plane or a sphere, every
//                     branch and closed loop
//   surface_loops     the closed loops that a small sphere cuts round a point of a sphere,
//                     a B-spline or a Bezier sheet, and a plane off a sphere; no curve may
//                     end inside the surface
//   curve_projection  the normal projection of a B-spline curve close to a plane, cylinder,
//                     sphere, torus, B-spline or Bezier surface, compared at 41 parameters
//                     with the nearest point of the curve's point there (a curve whose
//                     nearest point jumps over a valley of a sheet so far that no point of
//                     the sheet lies within the tolerance of both sides holds no one curve:
//                     an error is then skipped, an answer with status 0 still judged)
//   surface_pairs     the intersection curves of a surface of any kind with a cylinder,
//                     cone, sphere or torus through one of its points
//   surface_pairs_swapped  the same cases with the cylinder, cone, sphere or torus as the
//                     first operand
// The intersection families judge each curve's points and both of its parameter-space
// curves, which must map onto their surfaces at the curve's points.
// A failure is an answer farther than the reference beyond the tolerance, a lost or extra
// crossing or branch, a point off its entity, or an error code where an answer exists.
// Every failure is printed with the family, the seed and the case index (a replay runs that
// index alone) and with its input in full.
#ifndef TEST_RQ_LITE_REFERENCE_QUERIESREFERENCE_H
#define TEST_RQ_LITE_REFERENCE_QUERIESREFERENCE_H

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "SeededCampaign.h"

namespace RQTest
{
namespace QueriesReference
{

struct FamilyResult
{
  std::string family;
  std::size_t cases = 0;     // cases run
  std::size_t skipped = 0;   // cases whose reference is ambiguous (a tangency), not judged
  std::map<std::string, std::size_t> skippedBy;  // the skipped cases by reason, where the family gives one
  std::size_t failures = 0;  // cases that failed
  double worst = 0.0;        // the largest excess over the tolerance, relative to the case's size
  std::vector<std::size_t> failed;   // the indices of the cases that failed
  std::vector<std::string> reports;  // the printouts of the first failures
};

// The family names in the order above.
std::vector<std::string> const& Families();

// Runs cases [first, first + count) of the family at the seed; each failure is written to
// `log` (when given) as it is found. An unknown family throws std::invalid_argument.
FamilyResult Run(std::string const& family, varn_test::CampaignOptions const& options, std::ostream* log);

} // namespace QueriesReference
} // namespace RQTest

#endif
