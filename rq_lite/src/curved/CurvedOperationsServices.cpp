// CurvedOperationsServices: the installed table of the operations layer's face and loop
// tools, and the calls through it that answer the missing report while it is absent.
#include "rq/curved/CurvedOperationsServices.h"

#include "rq/base/Vector2D.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/curves/InstalledTable.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityMapper.h"
#include "rq/surfaces/IntersectionCurve.h"

namespace RQ
{

namespace
{

// The table when it has the entry, else null.
template<class Entry>
CurvedOperationsServices const* With_Entry(Entry CurvedOperationsServices::*entry)
{
  // The table is asked for again on every call, so nothing here holds on to a pointer from an
  // earlier call. The parameter is a pointer to member, which lets one template test entries of
  // different function types.
  CurvedOperationsServices const* const services = CurvedOperationsServices::Inquire();
  // The table may be installed with some entries left null. With Edge_Repair set and Model_Boolean
  // null, Call_Edge_Repair is forwarded while Call_Model_Boolean reports itself missing. The order
  // of the test matters: the entry is read through the pointer, so the null table has to be ruled
  // out first.
  return services && services->*entry ? services : nullptr;
}

// What a classification says while nothing classifies: outside, unshifted.
void Classified_Outside(SetClassification* result, Vector2D* shift)
{
  // Both outputs are optional, and each is tested by itself, so a caller may ask for the
  // classification without the shift or the other way round.
  if (result)
    *result = SetClassification_Out;
  if (shift)
    *shift = Vector2D(0.0, 0.0);
}

} // namespace

// The pointer is handed on as it comes, null included. Callers need no check of their own, because
// With_Entry tests what Inquire answers before an entry is used.
void CurvedOperationsServices::Install(CurvedOperationsServices const* services)
{
  InstalledTable<CurvedOperationsServices>::Install(services);
}

// The answer can be null, so code that wants to call an entry goes through With_Entry instead of
// dereferencing this directly.
CurvedOperationsServices const* CurvedOperationsServices::Inquire()
{
  return InstalledTable<CurvedOperationsServices>::Inquire();
}

// The operation text names the tool behind the entry, not the Call_ method that was used:
// Call_Edge_Repair reports "CurvedEdgeRepair::Repair". Look for the tool's name when tracing a
// report back to its call. The returned Error is what the Call_ methods hand to their own callers.
Error CurvedOperationsServices::Report_Missing(char const* operation)
{
  return InstalledTable<CurvedOperationsServices>::Report_Missing(operation, "Curved operations");
}

Error CurvedOperationsServices::Call_Face_Classify_SurfaceParameter(CurvedFace const* face, Vector2D const& uv,
                                                                    EntityList<CurvedLoop> const* loops,
                                                                    SetClassification* result, Vector2D* shift)
{
  // The entry named here must be the one called at the end of the method. With_Entry vouches for
  // this entry alone, so testing one and calling another could jump through a null function
  // pointer. The same pairing holds in the methods below.
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Face_Classify_SurfaceParameter);
  if (!services)
  {
    // The outputs are set before the report, so a caller that looks at them without checking the
    // Error reads a defined value: outside, with a shift of (0, 0).
    Classified_Outside(result, shift);
    return Report_Missing("CurvedFacePointClassifier::Face_Classify_SurfaceParameter");
  }
  return services->Face_Classify_SurfaceParameter(face, uv, loops, result, shift);
}

// Without the tool a caller that asks for all three outputs gets zeroArea false, open false and
// area 0.0. The flag is therefore not derived from the area in that case, and the returned Error
// is what tells that nothing was integrated.
Error CurvedOperationsServices::Call_Loop_Compute_Area2D(CurvedLoop const* loop, bool* zeroArea, bool* open,
                                                         double* area)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Loop_Compute_Area2D);
  if (!services)
  {
    if (zeroArea)
      *zeroArea = false;
    if (open)
      *open = false;
    if (area)
      *area = 0.0;
    return Report_Missing("CurvedLoopIntegration2D::Compute_Area2D");
  }
  return services->Loop_Compute_Area2D(loop, zeroArea, open, area);
}

// When the entry is absent, result is left exactly as passed in. If earlier faces had brought a
// total to 5.0, it is still 5.0 after the failed call, so clearing it here would lose the sum of
// the faces already done.
Error CurvedOperationsServices::Call_Face_ProcessFace(CurvedFace const* face, double density, int whatToCompute,
                                                      bool areaMode, Vector3D const* referencePoint,
                                                      unsigned char reverse, double tolerance, bool relativeTolerance,
                                                      MassProperties* result)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Face_ProcessFace);
  // The mass properties accumulate over faces: a missing integration adds nothing.
  if (!services)
    return Report_Missing("CurvedFaceIntegration2D::ProcessFace");
  return services->Face_ProcessFace(face, density, whatToCompute, areaMode, referencePoint, reverse, tolerance,
                                    relativeTolerance, result);
}

// The two lists report what the imprint created. They are emptied when the tool is absent, so that
// entries left from an earlier call are not taken for new edges or faces. Either list may be null
// in that case, and the face itself is not touched.
Error CurvedOperationsServices::Call_Face_Imprint_SurfaceCurve(CurvedFace* face, SurfaceCurve* curve,
                                                               Interval const* interval,
                                                               EntityList<CurvedEdge>* newEdges,
                                                               EntityList<CurvedFace>* newFaces)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Face_Imprint_SurfaceCurve);
  if (!services)
  {
    if (newEdges)
      newEdges->Clear();
    if (newFaces)
      newFaces->Clear();
    return Report_Missing("CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve");
  }
  return services->Face_Imprint_SurfaceCurve(face, curve, interval, newEdges, newFaces);
}

// newGeometry is a reference and needs no null test, while mapper is an optional output. The faces
// and toolFaces lists keep their contents when the entry is absent, since they are inputs as well.
Error CurvedOperationsServices::Call_Faces_Imprint_Faces(EntityList<CurvedFace>& faces,
                                                         EntityList<CurvedFace>& toolFaces, double tolerance,
                                                         bool mutual, EntityMapper** mapper,
                                                         EntityList<Geometry>& newGeometry)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Faces_Imprint_Faces);
  if (!services)
  {
    // A null mapper tells the caller that there is no mapping to read or release, whatever its
    // variable held before.
    if (mapper)
      *mapper = nullptr;
    newGeometry.Clear();
    return Report_Missing("CurvedFaceImprinter::Faces_Imprint_Faces");
  }
  return services->Faces_Imprint_Faces(faces, toolFaces, tolerance, mutual, mapper, newGeometry);
}

// Projected curves have their own entry, separate from Faces_Imprint_Faces, so one can be present
// without the other. The projection, tolerance and finish arguments pass through unexamined; their
// meaning is settled by the installed tool.
Error CurvedOperationsServices::Call_Faces_ProjectImprint_Curves(EntityList<CurvedFace>& faces,
                                                                 EntityList<Curve> const& curves,
                                                                 Projection const* projection, double tolerance,
                                                                 bool finish, EntityMapper** mapper,
                                                                 EntityList<Geometry>& newGeometry)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Faces_ProjectImprint_Curves);
  if (!services)
  {
    if (mapper)
      *mapper = nullptr;
    newGeometry.Clear();
    return Report_Missing("CurvedFaceProjectImprinter::Faces_ProjectImprint_Curves");
  }
  return services->Faces_ProjectImprint_Curves(faces, curves, projection, tolerance, finish, mapper, newGeometry);
}

// An empty points array after this call has two readings: the tool ran and found nothing, or no
// tool was there. The returned Error has to be checked before the emptiness is taken as a miss.
Error CurvedOperationsServices::Call_Face_Intersect_Curve(CurvedFace const* face, Curve const* curve,
                                                          Interval const* interval, Array<IsectProjPoint>& points)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Face_Intersect_Curve);
  if (!services)
  {
    points.Clear();
    return Report_Missing("CurvedFaceIntersector::Intersect_Curve");
  }
  return services->Face_Intersect_Curve(face, curve, interval, points);
}

// This is the counterpart for curves bound to a surface, with its own point type. It does not fall
// back on Face_Intersect_Curve when its entry is null, even if that one is installed.
Error CurvedOperationsServices::Call_Face_Intersect_SurfaceCurve(CurvedFace const* face, SurfaceCurve const* curve,
                                                                 Interval const* interval,
                                                                 Array<CurvedFaceIsectPoint>& points)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Face_Intersect_SurfaceCurve);
  if (!services)
  {
    points.Clear();
    return Report_Missing("CurvedFaceIntersector::Intersect_SurfaceCurve");
  }
  return services->Face_Intersect_SurfaceCurve(face, curve, interval, points);
}

// The box pointer is forwarded without a test, so null reaches the tool as given. The curves list
// is cleared here just when the tool is absent; otherwise its handling is left to the tool.
Error CurvedOperationsServices::Call_Face_Intersect_Surface(CurvedFace const* face, Surface const* surface,
                                                            IntervalVector2D const* box, double tolerance,
                                                            EntityList<IntersectionCurve>& curves)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Face_Intersect_Surface);
  if (!services)
  {
    curves.Clear();
    return Report_Missing("CurvedFaceIntersector::Intersect_Surface");
  }
  return services->Face_Intersect_Surface(face, surface, box, tolerance, curves);
}

// The second face is passed whole and is not reduced to its surface, so a table that offers just
// Face_Intersect_Surface does not serve this call.
Error CurvedOperationsServices::Call_Face_Intersect_Face(CurvedFace const* face, CurvedFace const* other,
                                                         double tolerance, EntityList<IntersectionCurve>& curves)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Face_Intersect_Face);
  if (!services)
  {
    curves.Clear();
    return Report_Missing("CurvedFaceIntersector::Intersect_Face");
  }
  return services->Face_Intersect_Face(face, other, tolerance, curves);
}

// Both lists can be changed by the tool, but they are treated differently when it is absent:
// pieces is emptied and curves keeps its entries. An empty pieces list together with an error thus
// does not mean that the curves were trimmed away.
Error CurvedOperationsServices::Call_Face_IntersectAndTrim_SurfaceCurves(CurvedFace const* face,
                                                                         EntityList<SurfaceCurve>& curves,
                                                                         EntityList<SurfaceCurve>& pieces)
{
  CurvedOperationsServices const* const services =
    With_Entry(&CurvedOperationsServices::Face_IntersectAndTrim_SurfaceCurves);
  if (!services)
  {
    pieces.Clear();
    return Report_Missing("CurvedFaceIntersector::IntersectAndTrim_SurfaceCurves");
  }
  return services->Face_IntersectAndTrim_SurfaceCurves(face, curves, pieces);
}

// Face location around an edge.

namespace
{

// What the face location says while nothing locates: the error record names the missing
// table.
Error Locator_Missing(char const* operation, EntityError& error)
{
  // The record is reset before the code is stored. This drops details of an earlier failure that
  // the caller's record may still hold; in the reverse order the reset would wipe the new code.
  error = EntityError();
  error.error = CurvedOperationsServices::Report_Missing(operation);
  // The returned value is the stored one, so a caller may test either the return value or the
  // record and reach the same answer.
  return error.error;
}

} // namespace

// The error record is a reference and is filled in even where the after output is not wanted. A
// null coedge in after stands for no located position.
Error CurvedOperationsServices::Call_Edge_Locate_Face(CurvedEdge const* edge, CurvedCoedge const* coedge,
                                                      unsigned char side, CurvedCoedge** after, EntityError& error)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Edge_Locate_Face);
  if (!services)
  {
    if (after)
      *after = nullptr;
    return Locator_Missing("CurvedEdgeFaceLocator::Locate_Face", error);
  }
  return services->Edge_Locate_Face(edge, coedge, side, after, error);
}

Error CurvedOperationsServices::Call_Coedge_Compute_FaceOnLeft(CurvedCoedge const* coedge, CurvedCoedge const* other,
                                                               double t, bool* left, bool* sameSide, bool* overlap,
                                                               EntityError& error)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Coedge_Compute_FaceOnLeft);
  if (!services)
  {
    // The loop copies the three pointers, not the flags, so the writes land in the caller's
    // variables. Each pointer is tested by itself because any of the three may be null.
    for (bool* flag : {left, sameSide, overlap})
      if (flag)
        *flag = false;
    return Locator_Missing("CurvedEdgeFaceLocator::CurvedFace_Compute_FaceOnLeft", error);
  }
  return services->Coedge_Compute_FaceOnLeft(coedge, other, t, left, sameSide, overlap, error);
}

// The fallback answers outside and no overlapping coedge, which could also pass for a real result.
// Callers need the Error or the record to tell the two apart.
Error CurvedOperationsServices::Call_Coedge_Compute_BetweenFaces(CurvedCoedge const* coedge, CurvedCoedge const* first,
                                                                 CurvedCoedge const* second, double t,
                                                                 SetClassification* result,
                                                                 CurvedCoedge** overlapping, EntityError& error)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Coedge_Compute_BetweenFaces);
  if (!services)
  {
    if (result)
      *result = SetClassification_Out;
    if (overlapping)
      *overlapping = nullptr;
    return Locator_Missing("CurvedEdgeFaceLocator::CurvedFace_Compute_BetweenFaces", error);
  }
  return services->Coedge_Compute_BetweenFaces(coedge, first, second, t, result, overlapping, error);
}

// There is no return value, so the record is the one place where a caller can see that the tool
// was absent. In that case it holds the missing report and not the code argument: the overlap the
// caller wanted to describe is not recorded.
void CurvedOperationsServices::Call_Coedge_Report_Overlap(CurvedCoedge const* coedge, CurvedCoedge const* other,
                                                          double t, Error code, EntityError& error)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Coedge_Report_Overlap);
  if (!services)
  {
    Locator_Missing("CurvedEdgeFaceLocator::Report_Overlap", error);
    // The return is needed because services is null on this path and the call below would
    // dereference it.
    return;
  }
  services->Coedge_Report_Overlap(coedge, other, t, code, error);
}

// The model assembler.
Error CurvedOperationsServices::Call_Models_Assemble(EntityList<CurvedModel>* models, double tolerance, bool keepSewn,
                                                     bool second, EntityList<CurvedModel>* out,
                                                     Array<EntityError>* errors)
{
  // With the entry absent, out is emptied if given, while models and the errors array stay as they
  // were. The returned Error, not the array, carries the report then.
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Models_Assemble);
  if (!services)
  {
    if (out)
      out->Clear();
    return Report_Missing("CurvedModelAssembler::Assemble");
  }
  return services->Models_Assemble(models, tolerance, keepSewn, second, out, errors);
}

// The model operations.
namespace
{

// The model operations take their output lists by pointer and accept null for those not wanted,
// unlike the face operations that take references. T is deduced, so the same helper serves lists
// of models and lists of geometry.
template<class T>
void Clear_When_Given(EntityList<T>* list)
{
  if (list)
    list->Clear();
}

} // namespace

// When the entry is absent neither the model nor the tools are altered, so the caller still holds
// its input as it was, along with a null mapper and an empty geometry list.
Error CurvedOperationsServices::Call_Model_Imprint_Models(CurvedModel* model, EntityList<CurvedModel> const* tools,
                                                          double tolerance, bool mutual, EntityMapper** mapper,
                                                          EntityList<Geometry>* newGeometry)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Model_Imprint_Models);
  if (!services)
  {
    if (mapper)
      *mapper = nullptr;
    Clear_When_Given(newGeometry);
    return Report_Missing("CurvedModelImprinter::Model_Imprint_Models");
  }
  return services->Model_Imprint_Models(model, tools, tolerance, mutual, mapper, newGeometry);
}

// Unlike the variant for a list of faces, this one takes the curves by pointer and has no finish
// argument. The curves pointer is not tested here, so the tool receives whatever was passed.
Error CurvedOperationsServices::Call_Model_ProjectImprint_Curves(CurvedModel* model, EntityList<Curve> const* curves,
                                                                 Projection const* projection, double tolerance,
                                                                 EntityMapper** mapper,
                                                                 EntityList<Geometry>* newGeometry)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Model_ProjectImprint_Curves);
  if (!services)
  {
    if (mapper)
      *mapper = nullptr;
    Clear_When_Given(newGeometry);
    return Report_Missing("CurvedModelProjectImprinter::Model_ProjectImprint_Curves");
  }
  return services->Model_ProjectImprint_Curves(model, curves, projection, tolerance, mapper, newGeometry);
}

// Five bool arguments stand side by side, and swapping two of them still compiles. Their order
// here must match the order of the table entry. The mapper is an input that is read through a
// const pointer, in contrast to the imprint calls, which hand one out.
Error CurvedOperationsServices::Call_Model_ClassifyAndTrim(CurvedModel* model, CurvedModel* tool,
                                                           EntityMapper const* mapper, bool trimModel,
                                                           bool keepInside, bool toolTakesPart, bool trimTool,
                                                           bool keepToolInside, EntityList<CurvedModel>* kept,
                                                           EntityList<CurvedModel>* toolKept)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Model_ClassifyAndTrim);
  if (!services)
  {
    Clear_When_Given(kept);
    Clear_When_Given(toolKept);
    return Report_Missing("CurvedModelTrimmer::Model_ClassifyAndTrim");
  }
  return services->Model_ClassifyAndTrim(model, tool, mapper, trimModel, keepInside, toolTakesPart, trimTool,
                                         keepToolInside, kept, toolKept);
}

// With both lists emptied, the absent tool looks like a separation that left nothing on either
// side. The model has not been split then, so an empty rest list must not be read as every face
// having been listed.
Error CurvedOperationsServices::Call_Model_Separate_ListedFaces(CurvedModel* model, EntityList<CurvedFace> const* faces,
                                                                bool separately, EntityList<CurvedModel>* rest,
                                                                EntityList<CurvedModel>* listed)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Model_Separate_ListedFaces);
  if (!services)
  {
    Clear_When_Given(rest);
    Clear_When_Given(listed);
    return Report_Missing("CurvedModelTrimmer::Model_Separate_ListedFaces");
  }
  return services->Model_Separate_ListedFaces(model, faces, separately, rest, listed);
}

Error CurvedOperationsServices::Call_Model_ProjectClassifyAndTrim(CurvedModel* model, EntityMapper const* mapper,
                                                                  Projection const* projection, double tolerance,
                                                                  bool trim, bool keepNegative,
                                                                  EntityList<CurvedModel>* kept)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Model_ProjectClassifyAndTrim);
  if (!services)
  {
    Clear_When_Given(kept);
    // This name differs from the one reported by Call_Model_ClassifyAndTrim in the class part
    // alone: CurvedModelProjectTrimmer here, CurvedModelTrimmer there. Read the whole text to tell
    // which entry was absent.
    return Report_Missing("CurvedModelProjectTrimmer::Model_ClassifyAndTrim");
  }
  return services->Model_ProjectClassifyAndTrim(model, mapper, projection, tolerance, trim, keepNegative, kept);
}

// An absent tool gives empty results and changed false. Check the Error before replacing the
// operands by the results, or an operation that did not run would look like one that left no
// model.
Error CurvedOperationsServices::Call_Model_Boolean(CurvedModel* model, CurvedModel* tool, BooleanOp op,
                                                   double tolerance, EntityList<CurvedModel>* results,
                                                   EntityList<Geometry>* newGeometry, bool* changed)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Model_Boolean);
  if (!services)
  {
    Clear_When_Given(results);
    Clear_When_Given(newGeometry);
    if (changed)
      *changed = false;
    return Report_Missing("CurvedModelBooleaner::Model_Boolean");
  }
  return services->Model_Boolean(model, tool, op, tolerance, results, newGeometry, changed);
}

// There is no output to reset, so the coedge simply keeps its surface curve when the entry is
// absent. A null curve asks for removal: Drop_SurfaceCurves passes null for both curve and
// interval, and has gathered its coedges into a list of its own before the first call.
Error CurvedOperationsServices::Call_Coedge_Replace_SurfaceCurve(CurvedCoedge* coedge, SurfaceCurve* curve,
                                                                 Interval const* interval)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Coedge_Replace_SurfaceCurve);
  if (!services)
    return Report_Missing("CurvedFaceRepair::Coedge_Replace_SurfaceCurve");
  return services->Coedge_Replace_SurfaceCurve(coedge, curve, interval);
}

// One surface is given to all the listed faces. Replace_Surfaces passes two empty curve lists, and
// makes the call even when no face of its model lies on the surface, so faces can arrive empty. It
// walks the same list again afterwards to record the touched edges and faces.
Error CurvedOperationsServices::Call_Faces_Replace_Surface(EntityList<CurvedFace>& faces, Surface* surface,
                                                           EntityList<SurfaceCurve> const& oldCurves,
                                                           EntityList<SurfaceCurve> const& newCurves)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Faces_Replace_Surface);
  if (!services)
    return Report_Missing("CurvedFaceRepair::Faces_Replace_Surface");
  return services->Faces_Replace_Surface(faces, surface, oldCurves, newCurves);
}

// The repair may delete edges, so a caller must not count on its pointers surviving the call.
// Repair_Touched holds its edges through references for that reason and passes 0 as flags. It
// stops at the first error answered here, and the seam crossings of the faces are then not
// attempted.
Error CurvedOperationsServices::Call_Edge_Repair(CurvedEdge* edge, int flags)
{
  CurvedOperationsServices const* const services = With_Entry(&CurvedOperationsServices::Edge_Repair);
  if (!services)
    return Report_Missing("CurvedEdgeRepair::Repair");
  return services->Edge_Repair(edge, flags);
}

} // namespace RQ
