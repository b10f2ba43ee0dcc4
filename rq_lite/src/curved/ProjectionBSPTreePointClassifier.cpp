// ProjectionBSPTreePointClassifier: the ray vote of Classify_Coord, the per-hit rules
// (Projection_Compute_Classification, Projection_Compute_ClassificationFromSheet) that
// judge on which side of a model's boundary a query point lies, and Classify_Sheets, the
// tree-building loop of the models' and shells' Classify_Coords. The shell normals these
// rules read are in ProjectionBSPTreePointClassifier_ShellNormals.cpp.
#include "rq/curved/ProjectionBSPTreePointClassifier.h"

#include <cmath>

#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/Sphere.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"

using RQ::Error;
using RQ::IsectProjPoint;
using RQ::IsectProjPointEnd;
using RQ::Region;
using RQ::SetClassification;
using RQ::Shell;
using RQ::Vector3D;

namespace
{

constexpr double degreesToRadians = 0.017453292519943295;

// At most this many distinct regions are told apart in one vote.
constexpr int maxVoteRegions = 10;
// Agreeing rays that decide a vote.
constexpr int decidingVotes = 3;

// query - hit of a record whose end1 is the hit and end2 the query.
Vector3D Hit_ToQuery(IsectProjPoint const& hit)
{
  Vector3D v = hit.end2.P;
  v -= hit.end1.P;
  return v;
}

// A uniformly distributed unit direction drawn from the process-wide generator.
Vector3D Random_Direction()
{
  RQ::Vector2D const uv = RQ::Sphere::Compute_Random_Parameter();
  double const u = uv.U() * degreesToRadians;
  double const v = uv.V() * degreesToRadians;
  return Vector3D(std::cos(u) * std::cos(v), std::sin(u) * std::cos(v), std::sin(v));
}

// end := the record's query end, unless it is that very end.
void Start_FromQuery(IsectProjPoint const& hit, IsectProjPointEnd* end)
{
  if (end != &hit.end2)
    *end = hit.end2;
}

// Out for a shell of the infinite region; otherwise In with the shell's region on the end.
SetClassification Classify_IntoShell(Shell const* shell, IsectProjPointEnd* end)
{
  Region const* const region = shell ? shell->Inquire_Region() : nullptr;
  if (!region || region->Inquire_Infinite())
    return RQ::SetClassification_Out;
  end->entity = region;
  return RQ::SetClassification_In;
}

// The regions that rays landed in and their votes.
class RegionVotes
{
public:
  enum Outcome
  {
    Undecided,
    Decided,
    Overflow
  };

  Outcome Vote_Out() { return ++outVotes_ >= decidingVotes ? Decided : Undecided; }

  Outcome Vote_In(Region const* region)
  {
    for (int i = 0; i < count_; i++)
      if (regions_[i] == region)
        return ++votes_[i] >= decidingVotes ? Decided : Undecided;
    if (count_ >= maxVoteRegions)
      return Overflow;
    regions_[count_] = region;
    votes_[count_] = 1;
    count_++;
    return Undecided;
  }

private:
  int outVotes_ = 0;
  int count_ = 0;
  Region const* regions_[maxVoteRegions] = {};
  int votes_[maxVoteRegions] = {};
};

} // namespace

Error ProjectionBSPTreePointClassifier::Classify_Coord(ProjectionBSPTree const* tree, Vector3D const& point,
                                                       Shell const* shell, IsectProjPoint* result,
                                                       SetClassification* classification)
{
  result->Invalidate();
  *classification = RQ::SetClassification_Out;
  RegionVotes votes;
  IsectProjPointEnd answer;
  Error status;
  // The rays take in the boundary within SamePoint_ of the point, behind it too: a ray
  // cast without a range skips hits that near its origin, and a point on the boundary
  // would then be judged by the faces beyond it instead of being On.
  RQ::Interval const fromPoint(-RQ::Tolerance::SamePoint_, RQ::Tolerance::Infinity);
  for (;;)
  {
    Vector3D const direction = Random_Direction();
    Error const cast = tree->Intersect_Ray(point, direction, &fromPoint, result);
    if (cast != Error::No_errors)
    {
      result->Invalidate();
      return cast;
    }
    result->end2.InvalidateS();
    result->end2.P = point;
    if (!result->end1.Valid())
      result->end1.P = point;
    result->Compute_Distance();
    // A failing rule leaves Out, which is this ray's vote.
    Projection_Compute_Classification(tree, result, shell, &answer, classification);
    RegionVotes::Outcome outcome = RegionVotes::Undecided;
    if (*classification == RQ::SetClassification_On)
      outcome = RegionVotes::Decided;
    else if (*classification == RQ::SetClassification_Out)
      outcome = votes.Vote_Out();
    else
      outcome = votes.Vote_In(Region::Downcast(answer.entity));
    if (outcome == RegionVotes::Overflow)
    {
      RQ::ErrorLogger::LogError("INTERNAL ERROR:  ProjectionBSPTreePointClassifier::Classify_Coord:  Overflow in "
                                "number of ambiguous Regions!\n");
      status = Error::Stack_overflow;
      break;
    }
    if (outcome == RegionVotes::Decided)
      break;
  }
  // end1 carries the answer, end2 the last ray's hit.
  result->end2 = result->end1;
  result->end1 = answer;
  return status;
}

Error ProjectionBSPTreePointClassifier::Projection_Compute_Classification(ProjectionBSPTree const* tree,
                                                                          IsectProjPoint const* hit,
                                                                          Shell const* shell, IsectProjPointEnd* end,
                                                                          SetClassification* classification)
{
  Start_FromQuery(*hit, end);
  *classification = RQ::SetClassification_Out;
  if (!hit->end1.Valid())
  {
    // Nothing hit: outside, unless the shell given encloses the outside (or nothing).
    if (!shell)
      return Error::No_errors;
    Shell::Sign sign = Shell::SIGN_UNKNOWN;
    Error const signStatus = shell->Inquire_Sign(&sign);
    if (signStatus != Error::No_errors)
      return signStatus;
    if (sign == Shell::SIGN_POSITIVE)
      return Error::No_errors;
    end->entity = shell->Inquire_Region();
    *classification = RQ::SetClassification_In;
    return Error::No_errors;
  }
  if (hit->distance <= RQ::Tolerance::SamePoint_)
  {
    Vector3D const query = hit->end2.P;
    *end = hit->end1;
    end->P = query;
    *classification = RQ::SetClassification_On;
    return Error::No_errors;
  }
  if (RQ::Sheet::Downcast(hit->end1.entity))
    return Projection_Compute_ClassificationFromSheet(hit, shell, end, classification);
  RQ::EntityList<Shell> shells;
  RQ::Array<Vector3D> normals;
  Error const normalStatus = Projection_Compute_ShellNormals(tree, hit, shell, shells, normals);
  if (normalStatus != Error::No_errors)
    return normalStatus;
  Vector3D const v = Hit_ToQuery(*hit);
  for (int i = 0; i < shells.Size() && i < normals.Size(); i++)
    if (v.DotProduct(normals[i]) >= 0.0)
    {
      *classification = Classify_IntoShell(shells[i], end);
      return Error::No_errors;
    }
  return Error::No_errors;
}

Error ProjectionBSPTreePointClassifier::Projection_Compute_ClassificationFromSheet(IsectProjPoint const* hit,
                                                                                  Shell const* shell,
                                                                                  IsectProjPointEnd* end,
                                                                                  SetClassification* classification)
{
  Start_FromQuery(*hit, end);
  *classification = RQ::SetClassification_Out;
  Shell const* candidates[2] = {shell, nullptr};
  int count = 1;
  if (!shell)
  {
    RQ::Sheet const* const sheet = RQ::Sheet::Downcast(hit->end1.entity);
    if (sheet)
    {
      candidates[0] = sheet->Inquire_Shell(true);
      candidates[1] = sheet->Inquire_Shell(false);
      count = 2;
    }
  }
  Vector3D n(0.0);
  double angle = 0.0;
  Error const normalStatus = Entity_Compute_ShellNormal(*hit, candidates[0], nullptr, n, &angle);
  if (normalStatus != Error::No_errors)
    return normalStatus;
  // A query in the tangent plane counts as on the normal's side.
  Vector3D const v = Hit_ToQuery(*hit);
  Shell const* chosen = nullptr;
  if (v.DotProduct(n) >= 0.0)
    chosen = candidates[0];
  else if (count == 2 && -v.DotProduct(n) >= 0.0)
    chosen = candidates[1];
  if (!chosen)
    return Error::No_errors;
  *classification = Classify_IntoShell(chosen, end);
  return Error::No_errors;
}

Error ProjectionBSPTreePointClassifier::Classify_Sheets(RQ::EntityList<RQ::Sheet> const& sheets, Shell const* shell,
                                                        RQ::Array<Vector3D> const& points,
                                                        RQ::Array<IsectProjPoint>& hits,
                                                        RQ::Array<SetClassification>& classes)
{
  ProjectionBSPTree tree(false, false);
  hits.Resize(points.Size());
  classes.Resize(points.Size());
  for (int i = 0; i < sheets.Size(); i++)
  {
    Error const added = TopologyProjectionBSPTreeWrapper::Add_Entity(&tree, sheets[i]);
    if (added != Error::No_errors)
      return added;
  }
  Error const built = tree.Build_BSPTree(0, 0);
  if (built != Error::No_errors)
    return built;
  Error result;
  for (int j = 0; j < points.Size(); j++)
  {
    Error const classified = Classify_Coord(&tree, points[j], shell, &hits[j], &classes[j]);
    if (classified != Error::No_errors)
      result = classified;
  }
  return result;
}
