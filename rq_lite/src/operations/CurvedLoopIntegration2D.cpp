// CurvedLoopIntegration2D: the signed (u,v) area of a curved loop from the areas its
// coedges' parameter-space curves sweep about the centre of the loop's box, with the gaps
// between neighbouring curves closed by straight segments.
#include "rq/operations/CurvedLoopIntegration2D.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Mutex.h"
#include "rq/base/MutexLocker.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/PeriodicCurvedFaceWrapper.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Event.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Loop.h"

using namespace RQ;

namespace
{

// The tolerance of the swept areas.
constexpr double AreaTolerance = 0.001;

// The (u,v) point of the coedge's curve at its start (atStart) or its end.
Error Coedge_EndParameter(CurvedCoedge const* coedge, Surface const* surface, bool atStart, Vector2D& uv)
{
  unsigned char sense = 0;
  SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
  if (!curve)
    return Error::Missing_geometry;
  Interval limits;
  Error const error = coedge->Inquire_SurfaceCurveLimits(limits);
  if (error != Error::No_errors)
    return error;
  // Sense 0 runs from Min to Max and any other sense from Max to Min. With sense 1 and atStart
  // true the comparison is false, so the start is taken at Max.
  bool const low = atStart == (sense == 0);
  return curve->Evaluate_SurfaceParameter(surface, low ? limits.Min() : limits.Max(), uv);
}

// The signed area of the triangle (c, e, s) about the normal's side of the plane.
double Gap_Area(CurvedCoedge const* previous, CurvedCoedge const* coedge, Surface const* surface,
                Vector2D const& centre, double normalZ)
{
  Vector2D e;
  Vector2D s;
  // An end that cannot be evaluated makes the gap count as zero; the error is not passed on and
  // the sum continues.
  if (Coedge_EndParameter(previous, surface, false, e) != Error::No_errors ||
      Coedge_EndParameter(coedge, surface, true, s) != Error::No_errors)
    return 0.0;
  // With centre (0,0), e (1,0) and s (1,1) the cross product is 1 and the area 0.5, or -0.5 when
  // normalZ is -1. Where e and s coincide it is 0, so curves that meet exactly add nothing.
  double const cross = (e[0] - centre[0]) * (s[1] - centre[1]) - (e[1] - centre[1]) * (s[0] - centre[0]);
  return 0.5 * cross * normalZ;
}

void Append_Serial(std::vector<std::uint64_t>& words, Entity const* entity)
{
  // A null entity still takes up a word, so the words after it keep their positions.
  words.push_back(entity ? entity->Inquire_Serial() : 0);
}

void Append_Value(std::vector<std::uint64_t>& words, double value)
{
  std::uint64_t bits = 0;
  // The bits are compared, not the number: 0.0 and -0.0 count as different, which costs no more
  // than a new measurement.
  std::memcpy(&bits, &value, sizeof bits);
  words.push_back(bits);
}

// What the area of a loop is measured on, as words (see the header); empty for a loop
// without face. The other loops of the face count only on a periodic surface, where their
// seam crossings are looked for.
std::vector<std::uint64_t> Loop_AreaInputs(CurvedLoop const* loop)
{
  // Curves and surface enter by serial, not by shape, so equal words alone do not settle a match;
  // Recall_Area also asks for the same generation.
  std::vector<std::uint64_t> words;
  CurvedFace const* const face = loop->Inquire_Face();
  if (!face)
    return words;
  // Five words for the loop, face, surface, sense and loop count, one for the loop's entry in the
  // list and ten per curved coedge: 5 + 1 + 80 = 86.
  words.reserve(96); // room for a loop of eight coedges
  Append_Serial(words, loop);
  Append_Serial(words, face);
  unsigned char sense = 0;
  Surface const* const surface = face->Inquire_Surface(&sense);
  Append_Serial(words, surface);
  words.push_back(sense);
  EntityList<Loop> loops(loop);
  if (surface && (surface->Inquire_Periodic(0, nullptr) || surface->Inquire_Periodic(1, nullptr)))
    face->Inquire_Loops(&loops, nullptr);
  words.push_back(static_cast<std::uint64_t>(loops.Size()));
  for (Loop const* each : loops)
  {
    Append_Serial(words, each);
    EntityList<Coedge> coedges;
    each->Inquire_Coedges(&coedges, nullptr);
    for (Coedge const* coedge : coedges)
    {
      Append_Serial(words, coedge);
      Append_Serial(words, coedge->Inquire_Edge());
      Append_Serial(words, coedge->Inquire_StartVertex());
      Append_Serial(words, coedge->Inquire_EndVertex());
      words.push_back(coedge->Inquire_Orientation());
      CurvedCoedge const* const curved = CurvedCoedge::Downcast(coedge);
      if (!curved)
        continue;
      // The call fills sense, so the serial has to be appended before sense is pushed. The face's
      // own sense, held in the same variable, is already in the words.
      Append_Serial(words, curved->Inquire_SurfaceCurve(&sense));
      words.push_back(sense);
      Interval limits;
      // The outcome of the inquiry is a word too, and the limits follow it whether or not it
      // succeeded.
      words.push_back(static_cast<std::uint64_t>(curved->Inquire_SurfaceCurveLimits(limits).ToValue()));
      Append_Value(words, limits.Min());
      Append_Value(words, limits.Max());
    }
  }
  return words;
}

// An area measured without error, with what it was measured on.
struct AreaRecord
{
  std::vector<std::uint64_t> inputs;
  bool zeroArea = false;
  bool noArea = false;
  double area = 0.0;
};

// The kept areas, all of one event generation.
struct AreaTable
{
  Mutex mutex;
  std::uint64_t generation = 0;
  std::unordered_map<std::uint64_t, AreaRecord> records;
};

AreaTable& Kept_Areas()
{
  // Never destroyed: loops may still be measured by the destructors of other statics.
  static AreaTable* const table = new AreaTable;
  return *table;
}

bool Recall_Area(CurvedLoop const* loop, std::vector<std::uint64_t> const& inputs, bool* zeroArea, bool* noArea,
                 double* area)
{
  AreaTable& table = Kept_Areas();
  MutexLocker const lock(&table.mutex);
  // A table of another generation is only passed over here; Keep_Area empties it at the next
  // store. On a miss the outputs stay untouched.
  if (table.generation != Event::Inquire_Generation())
    return false;
  auto const found = table.records.find(loop->Inquire_Serial());
  // The serial only finds the record. The full word lists must agree, so a loop whose coedges,
  // senses or limits have changed is measured again.
  if (found == table.records.end() || found->second.inputs != inputs)
    return false;
  *zeroArea = found->second.zeroArea;
  *noArea = found->second.noArea;
  *area = found->second.area;
  return true;
}

void Keep_Area(CurvedLoop const* loop, std::vector<std::uint64_t> inputs, bool zeroArea, bool noArea, double area)
{
  AreaTable& table = Kept_Areas();
  MutexLocker const lock(&table.mutex);
  std::uint64_t const generation = Event::Inquire_Generation();
  if (table.generation != generation)
  {
    table.records.clear();
    table.generation = generation;
  }
  // Creates the loop's record or overwrites its earlier one, so a loop has at most one record.
  AreaRecord& record = table.records[loop->Inquire_Serial()];
  record.inputs = std::move(inputs);
  record.zeroArea = zeroArea;
  record.noArea = noArea;
  record.area = area;
}

Error Measure_Area2D(CurvedLoop const* loop, bool* zeroArea, bool* noArea, double* area)
{
  *zeroArea = false;
  *noArea = false;
  *area = 0.0;
  CurvedFace const* const face = loop->Inquire_Face();
  if (!face)
    return Error::Missing_geometry;

  // The search covers the whole face, so a jump in another of its loops also ends the measurement.
  // That is why Loop_AreaInputs includes those loops on a periodic surface.
  EntityList<CurvedCoedge> jumps;
  Error error = PeriodicCurvedFaceWrapper::CurvedFace_Inquire_PeriodicDiscontinuities(face, &jumps, nullptr, nullptr);
  if (error != Error::No_errors)
    return error;
  if (jumps.Size() > 0)
  {
    ErrorLogger::LogError(CharString("CurvedLoopIntegration2D::Compute_Area2D:  CurvedLoop crosses seam and is not oriented!\n"));
    return Error::Loop_crosses_seam;
  }

  EntityList<Coedge> coedges;
  error = ComplexTopologyInquirer::Loop_Inquire_AreaEnclosingCoedges(loop, &coedges);
  if (error != Error::No_errors)
    return error;
  // This is a success with area 0 and zeroArea still false, so a caller has to look at noArea
  // separately.
  if (coedges.Size() == 0)
  {
    *noArea = true;
    return Error::No_errors;
  }

  unsigned char faceSense = 0;
  Surface const* const surface = face->Inquire_Surface(&faceSense);
  if (!surface)
    return Error::Missing_geometry;
  // The same sign goes into the swept areas, through the normal, and into the gap triangles; the
  // two must agree for the sum to hold.
  double const normalZ = faceSense == 1 ? -1.0 : 1.0;
  Vector3D const normal(0.0, 0.0, normalZ);
  IntervalVector2D box;
  error = loop->Compute_SurfaceLimits(box);
  if (error != Error::No_errors)
    return error;
  // Sweeps and gaps must share this one point. For a square from (0,0) to (2,2) it is (1,1): each
  // side sweeps a triangle of size 1, and the four add up to 4.
  Vector2D const centre = box.Midpoint();
  Vector3D const origin(centre[0], centre[1], 0.0);

  // The first failing coedge is still added to the sum before the loop condition stops the pass,
  // so the area that comes with an error is partial.
  Error recorded = Error::No_errors;
  // Starting from the last coedge makes the first pass close the joint between last and first. A
  // single coedge is its own predecessor, and its end is joined to its start.
  CurvedCoedge const* previous = static_cast<CurvedCoedge const*>(coedges[coedges.Size() - 1]);
  for (int i = 0; i < coedges.Size() && recorded == Error::No_errors; i++)
  {
    CurvedCoedge const* const coedge = static_cast<CurvedCoedge const*>(coedges[i]);
    unsigned char sense = 0;
    SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
    if (!curve)
      return Error::Missing_geometry;
    Interval limits;
    recorded = coedge->Inquire_SurfaceCurveLimits(limits);
    BSplineCurve const* const bspline = curve->Inquire_PSpaceBSplineCurve(surface);
    double swept = 0.0;
    // A curve without a parameter-space B-spline on this surface has nothing to sweep and is
    // answered with an error.
    Error const areaError = bspline ? bspline->Compute_EnclosedArea(&limits, origin, normal, AreaTolerance, &swept)
                                    : Error(Error::Surfacecurve_not_onsurf);
    if (areaError != Error::No_errors)
      recorded = areaError;
    *area += sense != 0 ? -swept : swept;
    *area += Gap_Area(previous, coedge, surface, centre, normalZ);
    previous = coedge;
  }

  // A length tolerance is squared to compare with an area, so the limit is 100 times Convergence
  // squared.
  double const nearZero = 10.0 * Tolerance::Convergence;
  *zeroArea = std::fabs(*area) < nearZero * nearZero;
  return recorded;
}

} // namespace

Error CurvedLoopIntegration2D::Compute_Area2D(CurvedLoop const* loop, bool* zeroArea, bool* noArea, double* area)
{
  std::vector<std::uint64_t> inputs = Loop_AreaInputs(loop);
  // A loop without a face has no words and bypasses the table, leaving Measure_Area2D to report
  // the error. A hit can answer No_errors because only error-free results are stored.
  if (!inputs.empty() && Recall_Area(loop, inputs, zeroArea, noArea, area))
    return Error::No_errors;
  Error const error = Measure_Area2D(loop, zeroArea, noArea, area);
  // Failures are not kept, so a loop that crosses a seam is examined and logged again on each
  // call.
  if (error == Error::No_errors && !inputs.empty())
    Keep_Area(loop, std::move(inputs), *zeroArea, *noArea, *area);
  return error;
}
