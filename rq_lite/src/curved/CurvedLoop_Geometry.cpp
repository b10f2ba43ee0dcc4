// CurvedLoop: the geometry of a loop on its face's surface: its (u,v) box, its orientation
// in (u,v), its extent in space, and the integrity check built on them.
#include "rq/curved/CurvedLoop.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curves/PeriodicSurfaceWrapper.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

// ---- orientation ----------------------------------------------------------------------------

Error CurvedLoop::Compute_Orientation(bool* counterClockwise, bool* zeroArea, bool* open) const
{
  *counterClockwise = false;
  *zeroArea = false;
  *open = false;
  // The sign of the area alone gives the direction, so an area of exactly 0.0 reads as not
  // counter-clockwise. The answer means something only once zeroArea and open are known to be
  // false, which is the order Check_IntegrityAmong tests them in.
  double area = 0.0;
  Error const error = CurvedOperationsServices::Call_Loop_Compute_Area2D(this, zeroArea, open, &area);
  *counterClockwise = area > 0.0;
  return error;
}

// ---- boxes ----------------------------------------------------------------------------------

Error CurvedLoop::Compute_SurfaceLimits(IntervalVector2D& box) const
{
  // Set before the first return, so a singular loop hands back an invalid box together with its
  // error.
  box = IntervalVector2D::Invalid();
  if (Inquire_Singular())
    return Error::Singular_loop;
  // A failing coedge does not stop the walk: the last error is kept and returned at the end, along
  // with the box of the coedges that did yield one.
  Error remembered;
  bool empty = true;
  CurvedCoedge const* const first = Inquire_FirstCoedge();
  // The walk ends either back at the first coedge or at a null next one, so a chain that does not
  // close ends too.
  for (CurvedCoedge const* coedge = first; coedge;)
  {
    IntervalVector2D coedgeBox = IntervalVector2D::Invalid();
    Error const error = coedge->Compute_SurfaceLimits(coedgeBox);
    if (error != Error::No_errors)
      remembered = error;
    if (coedgeBox.Valid())
    {
      if (empty)
        box = coedgeBox;
      else
        box.Unite(coedgeBox);
      empty = false;
    }
    coedge = coedge->Inquire_NextInLoop();
    if (coedge == first)
      break;
  }
  // Without a single valid coedge box there is nothing to clip, and the box goes back invalid.
  if (empty)
    return remembered;

  CurvedFace const* const face = Inquire_Face();
  Surface const* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  if (!surface)
    return Error::Missing_geometry;
  IntervalVector2D limits;
  Error const error = surface->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return error;
  // Kept for the error message, because the clipping overwrites the box.
  IntervalVector2D const unclipped = box;
  for (unsigned char dir = 0; dir < 2; dir++)
  {
    // A loop may run across the seam of a periodic direction, so its range there can rightly pass
    // the surface limits and is left alone.
    if (surface->Inquire_Periodic(dir, nullptr))
      continue;
    // With limits 0 to 10, a range of -0.5 to 4 becomes 0 to 4. A range of 11 to 12 becomes 11 to
    // 10, whose minimum exceeds its maximum; the validity test below catches such a loop lying
    // wholly outside.
    box[dir] = Interval(std::max(box[dir].Min(), limits[dir].Min()), std::min(box[dir].Max(), limits[dir].Max()));
  }
  if (!box.U().Valid() || !box.V().Valid())
  {
    ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  CurvedLoop::Compute_SurfaceLimits:  CurvedLoop limits do "
                                              "not overlap Surface limits!\n\tCurvedLoop limits = %s\n\tSurface limits = "
                                              "%s\n",
                                              unclipped.ToCharString().ConstData(), limits.ToCharString().ConstData()));
    return Error::Parameter_outofrange;
  }
  return remembered;
}

EntityExtentBox CurvedLoop::Compute_ExtentBox(CurvedLoop const* loop)
{
  EntityExtentBox result;
  // Compute_SurfaceLimits refuses singular loops, so they are handled first: the extent is the
  // point of their one vertex.
  if (loop->Inquire_Singular())
  {
    EntityList<Vertex> vertices;
    loop->Loop::Inquire_Vertices(&vertices, nullptr);
    if (vertices.Size() != 1)
    {
      result.error = Error::Invalid_topology;
      return result;
    }
    result.box = IntervalVector3D(vertices[0]->Inquire_Point());
    return result;
  }
  CurvedFace const* const face = loop->Inquire_Face();
  Surface const* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
  if (!surface)
  {
    result.error = Error::Missing_geometry;
    return result;
  }
  IntervalVector2D box;
  Error const limited = loop->Compute_SurfaceLimits(box);
  // On failure the box of the whole surface stands in for that of the loop, and the error still
  // tells the caller that it is not the loop's own.
  if (limited != Error::No_errors)
  {
    surface->Inquire_ExtentBox(result.box);
    result.error = limited;
    return result;
  }
  // Compute_SurfaceLimits leaves periodic directions unclipped, so the box goes through this step
  // before it is compared with the limits and used to cut a patch.
  result.error = PeriodicSurfaceWrapper::Surface_Truncate_Limits(surface, box);
  if (result.error != Error::No_errors)
    return result;
  IntervalVector2D limits;
  result.error = surface->Inquire_Limits(limits);
  if (result.error != Error::No_errors)
    return result;
  // A loop spanning the full range needs no patch. The comparison is exact, so a box that differs
  // slightly takes the longer way below.
  if (box.U() == limits.U() && box.V() == limits.V())
  {
    result.error = surface->Inquire_ExtentBox(result.box);
    return result;
  }
  // The patch covers the whole (u,v) rectangle of the loop, so the resulting box can be larger
  // than the loop itself.
  BSplineSurface* patch = nullptr;
  bool approximate = false;
  double deviation = 0.0;
  result.error = surface->Create_BSpline(&box, 0.0, &patch, &approximate, &deviation);
  if (result.error == Error::No_errors && patch)
    result.error = patch->Inquire_ExtentBox(result.box);
  // The patch is temporary and owned here; it is deleted even when a call above failed after
  // making it.
  if (patch)
    patch->Delete();
  return result;
}

Error CurvedLoop::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityExtentBox const computed = Compute_ExtentBox(this);
  // Copied on failure too, so the caller also receives the whole-surface box.
  box = computed.box;
  return computed.error;
}

// ---- integrity ------------------------------------------------------------------------------

Error CurvedLoop::Check_Integrity(int, Array<EntityError>* errors) const
{
  // The list is only emptied, never filled: the outcome is in the return value alone.
  if (errors)
    errors->Clear();
  return Check_IntegrityAmong(nullptr);
}

Error CurvedLoop::Check_IntegrityAmong(EntityList<CurvedLoop> const* others) const
{
  // Each coedge is checked even after a failure, and the last error wins. The loop's own tests run
  // only when all its coedges passed.
  Error coedgeError;
  EntityList<CurvedCoedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    Error const error = coedges[i]->Check_Integrity(0, nullptr);
    if (error != Error::No_errors)
      coedgeError = error;
  }
  if (coedgeError != Error::No_errors)
    return coedgeError;

  TopolType type = TopolType_Inner;
  Error error = Inquire_TopologicalType(&type);
  if (error != Error::No_errors)
    return error;
  if (type != TopolType_Singular)
  {
    bool counterClockwise = false;
    bool zeroArea = false;
    bool open = false;
    error = Compute_Orientation(&counterClockwise, &zeroArea, &open);
    if (error != Error::No_errors)
      return error;
    // An open loop only earns a warning, and the area and orientation tests are skipped. An outer
    // one passes here, while an inner one must still lie inside the face.
    if (open)
    {
      ErrorLogger::LogWarning(CharString("Loop is not closed!\n"));
      if (type == TopolType_Outer)
        return Error::No_errors;
    }
    else
    {
      if (zeroArea)
      {
        ErrorLogger::LogError(CharString("Loop has approximately zero area!\n"));
        return Error::Zero_area_loop;
      }
      // An outer loop must run counter-clockwise and any other clockwise. An inner loop of area
      // -2.0 gives false on both sides and passes; with +2.0 it gives true against false and is
      // rejected.
      if (counterClockwise != (type == TopolType_Outer))
      {
        ErrorLogger::LogError(CharString("Loop orientation incorrect!\n"));
        return Error::Invalid_topology;
      }
      if (type == TopolType_Outer)
        return Error::No_errors;
    }
  }

  // The loop's place in its face: among the face's loops and inside the others (those the
  // face's check hands in are its loops already).
  CurvedFace const* const face = Inquire_Face();
  EntityList<Loop> loops;
  if (face && !others)
    face->Inquire_Loops(&loops, nullptr);
  Error result;
  if (!others)
  {
    // A loop without a face leaves the list empty, so it is reported as not found too. When found,
    // it is taken out so that it is not classified against itself.
    int const index = loops.IndexOf(const_cast<CurvedLoop*>(this));
    if (index < 0)
    {
      ErrorLogger::LogError(CharString("Cannot find this Loop in owning Face!\n"));
      // Recorded rather than returned, so that the classification below still runs when there is a
      // face.
      result = Error::Invalid_topology;
    }
    else
      loops.RemoveUnordered(index);
  }
  // A singular loop has no coedge whose start the face could classify (it refuses such
  // loops): only its membership is checked.
  if (!face || type == TopolType_Singular)
    return result;
  SetClassification classification = SetClassification_Out;
  Vector2D shift(0.0, 0.0);
  error = face->Classify_Loop_Parametrically(this, others ? others : &loops.Downcast_Const<CurvedLoop>(),
                                             &classification, &shift);
  // A failed classification and a loop found outside both end as Invalid_topology; the original
  // error code is not passed on.
  if (error != Error::No_errors || classification != SetClassification_In)
  {
    ErrorLogger::LogError(CharString("Interior CurvedLoop not in CurvedFace interior!\n"));
    return Error::Invalid_topology;
  }
  // The loop counts as inside only after being moved by this shift. In a direction of period 10, a
  // loop lying one period away from the face's range is rejected here although its shape fits.
  if (shift.U() != 0.0 || shift.V() != 0.0)
  {
    ErrorLogger::LogError(CharString("Interior CurvedLoop in wrong period of periodic Surface!\n"));
    return Error::Invalid_topology;
  }
  return result;
}

} // namespace RQ
