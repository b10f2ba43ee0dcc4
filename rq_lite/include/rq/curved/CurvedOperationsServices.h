// CurvedOperationsServices: the operations layer's face and loop tools that the curved
// topology calls.
//
// Point classification in a face's (u,v) plane, face and loop integration, imprinting on
// faces and the intersection of faces live in the operations layer (rq_operations), which
// sits above this folder and links it, and so does the model assembler, which
// CurvedModel::Assemble forwards to. CurvedFace, CurvedLoop and CurvedSheet reach them
// through this table of plain function pointers, which the operations layer fills and
// installs from a unit of its own while the program starts (see
// rq/operations/OperationsServices.h). Each entry takes the arguments of the tool it names,
// in that tool's order; list and array outputs are references here, as the tools take
// them.
//
// Contract: until a table is installed, or for an entry left null, the Call_ functions log
// "<operation>:  Curved operations services are not installed!\n" as an error and return
// 3 (Missing_callback) with their outputs emptied (lists and arrays), null (the mapper),
// outside (classifications), (0, 0) (shifts), 0 and false (the loop area and its flags);
// accumulated mass properties are left as they are. Nothing is computed. Install keeps the
// pointer, not a copy: the table must outlive every call (a static object of the
// operations layer). Threads: Install stores and Inquire loads the pointer atomically; the
// table is only read.
#ifndef RQ_CURVED_CURVEDOPERATIONSSERVICES_H
#define RQ_CURVED_CURVEDOPERATIONSSERVICES_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/SetClassification.h"
#include "rq/curved/BooleanOp.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class Curve;
class CurvedCoedge;
class CurvedEdge;
class CurvedFace;
class CurvedFaceIsectPoint;
class CurvedLoop;
class CurvedModel;
class CurvedSheet;
class EntityError;
class EntityMapper;
class Geometry;
class IntersectionCurve;
class Interval;
class IntervalVector2D;
class IsectProjPoint;
class Projection;
class Surface;
class SurfaceCurve;
class Vector2D;
class Vector3D;
struct MassProperties;

struct CurvedOperationsServices
{
  // CurvedFacePointClassifier::Face_Classify_SurfaceParameter: where (u,v) lies against
  // the listed loops of the face (all its loops when null), with the period shift at which
  // a periodic face contains it (shift may be null).
  Error (*Face_Classify_SurfaceParameter)(CurvedFace const* face, Vector2D const& uv,
                                          EntityList<CurvedLoop> const* loops, SetClassification* result,
                                          Vector2D* shift) = nullptr;
  // CurvedLoopIntegration2D::Compute_Area2D: the loop's signed (u,v) area seen from the
  // face's side, whether it is approximately zero and whether the loop is not closed.
  Error (*Loop_Compute_Area2D)(CurvedLoop const* loop, bool* zeroArea, bool* open, double* area) = nullptr;
  // CurvedFaceIntegration2D::ProcessFace: adds the face's mass properties to `result`.
  Error (*Face_ProcessFace)(CurvedFace const* face, double density, int whatToCompute, bool areaMode,
                            Vector3D const* referencePoint, unsigned char reverse, double tolerance,
                            bool relativeTolerance, MassProperties* result) = nullptr;
  // CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve: cuts the face along the curve
  // (over the interval when given); the new edges and faces are listed.
  Error (*Face_Imprint_SurfaceCurve)(CurvedFace* face, SurfaceCurve* curve, Interval const* interval,
                                     EntityList<CurvedEdge>* newEdges, EntityList<CurvedFace>* newFaces) = nullptr;
  // CurvedFaceImprinter::Faces_Imprint_Faces: imprints the two face lists on each other;
  // the mapper (owned by the caller) and the new geometry are handed out.
  Error (*Faces_Imprint_Faces)(EntityList<CurvedFace>& faces, EntityList<CurvedFace>& toolFaces, double tolerance,
                               bool mutual, EntityMapper** mapper, EntityList<Geometry>& newGeometry) = nullptr;
  // CurvedFaceProjectImprinter::Faces_ProjectImprint_Curves: projects the curves onto the
  // faces and imprints them.
  Error (*Faces_ProjectImprint_Curves)(EntityList<CurvedFace>& faces, EntityList<Curve> const& curves,
                                       Projection const* projection, double tolerance, bool finish,
                                       EntityMapper** mapper, EntityList<Geometry>& newGeometry) = nullptr;
  // CurvedFaceIntersector: the intersections of the face with a curve, a surface curve, a
  // surface or another face, kept inside the face; the trimming of surface curves to it.
  Error (*Face_Intersect_Curve)(CurvedFace const* face, Curve const* curve, Interval const* interval,
                                Array<IsectProjPoint>& points) = nullptr;
  Error (*Face_Intersect_SurfaceCurve)(CurvedFace const* face, SurfaceCurve const* curve, Interval const* interval,
                                       Array<CurvedFaceIsectPoint>& points) = nullptr;
  Error (*Face_Intersect_Surface)(CurvedFace const* face, Surface const* surface, IntervalVector2D const* box,
                                  double tolerance, EntityList<IntersectionCurve>& curves) = nullptr;
  Error (*Face_Intersect_Face)(CurvedFace const* face, CurvedFace const* other, double tolerance,
                               EntityList<IntersectionCurve>& curves) = nullptr;
  Error (*Face_IntersectAndTrim_SurfaceCurves)(CurvedFace const* face, EntityList<SurfaceCurve>& curves,
                                               EntityList<SurfaceCurve>& pieces) = nullptr;

  // Face location around an edge (CurvedEdgeFaceLocator).
  // Locate_Face: the coedge of `edge` after which `coedge` belongs in the edge's radial
  // ring (`side` is not consulted); the error record is cleared and filled on failure.
  Error (*Edge_Locate_Face)(CurvedEdge const* edge, CurvedCoedge const* coedge, unsigned char side,
                            CurvedCoedge** after, EntityError& error) = nullptr;
  // CurvedFace_Compute_FaceOnLeft: whether the face of `coedge` lies left of the face of
  // `other`, on the same side, or overlaps it, at parameter t of the edge of `other`.
  Error (*Coedge_Compute_FaceOnLeft)(CurvedCoedge const* coedge, CurvedCoedge const* other, double t, bool* left,
                                     bool* sameSide, bool* overlap, EntityError& error) = nullptr;
  // CurvedFace_Compute_BetweenFaces: the face of `coedge` against the radially consecutive
  // faces of `first` and `second` (In between, On overlapping, Out not between).
  Error (*Coedge_Compute_BetweenFaces)(CurvedCoedge const* coedge, CurvedCoedge const* first,
                                       CurvedCoedge const* second, double t, SetClassification* result,
                                       CurvedCoedge** overlapping, EntityError& error) = nullptr;
  // Report_Overlap: fills the error record for two overlapping faces and logs a warning.
  void (*Coedge_Report_Overlap)(CurvedCoedge const* coedge, CurvedCoedge const* other, double t, Error code,
                                EntityError& error) = nullptr;

  // CurvedModelAssembler::Assemble: sews the models into the first and finishes it; the
  // resulting models are listed in `out` (CurvedModel::Assemble forwards to it).
  Error (*Models_Assemble)(EntityList<CurvedModel>* models, double tolerance, bool keepSewn, bool second,
                           EntityList<CurvedModel>* out, Array<EntityError>* errors) = nullptr;

  // The model operations that CurvedModel forwards to (the model imprinters, trimmers and
  // Booleaner of the operations layer), with the tools' own arguments in their order.
  // CurvedModelImprinter::Model_Imprint_Models: the tool models' faces imprinted on the model.
  Error (*Model_Imprint_Models)(CurvedModel* model, EntityList<CurvedModel> const* tools, double tolerance,
                                bool mutual, EntityMapper** mapper, EntityList<Geometry>* newGeometry) = nullptr;
  // CurvedModelProjectImprinter::Model_ProjectImprint_Curves: the curves projected onto the
  // model's faces and imprinted.
  Error (*Model_ProjectImprint_Curves)(CurvedModel* model, EntityList<Curve> const* curves,
                                       Projection const* projection, double tolerance, EntityMapper** mapper,
                                       EntityList<Geometry>* newGeometry) = nullptr;
  // CurvedModelTrimmer::Model_ClassifyAndTrim: the imprinted model (and tool) classified by
  // the mapper's pairs and trimmed; the kept models are listed.
  Error (*Model_ClassifyAndTrim)(CurvedModel* model, CurvedModel* tool, EntityMapper const* mapper, bool trimModel,
                                 bool keepInside, bool toolTakesPart, bool trimTool, bool keepToolInside,
                                 EntityList<CurvedModel>* kept, EntityList<CurvedModel>* toolKept) = nullptr;
  // CurvedModelTrimmer::Model_Separate_ListedFaces: the model split into the models of the
  // rest and those of the listed faces.
  Error (*Model_Separate_ListedFaces)(CurvedModel* model, EntityList<CurvedFace> const* faces, bool separately,
                                      EntityList<CurvedModel>* rest, EntityList<CurvedModel>* listed) = nullptr;
  // CurvedModelProjectTrimmer::Model_ClassifyAndTrim: the model after a projected imprint
  // classified by the sides of the projected curves and trimmed.
  Error (*Model_ProjectClassifyAndTrim)(CurvedModel* model, EntityMapper const* mapper, Projection const* projection,
                                        double tolerance, bool trim, bool keepNegative,
                                        EntityList<CurvedModel>* kept) = nullptr;
  // CurvedModelBooleaner::Model_Boolean: the Boolean of the two models (both consumed).
  Error (*Model_Boolean)(CurvedModel* model, CurvedModel* tool, BooleanOp op, double tolerance,
                         EntityList<CurvedModel>* results, EntityList<Geometry>* newGeometry,
                         bool* changed) = nullptr;
  // The repairs that CurvedModel::Replace_Geometry re-binds and repairs with.
  // CurvedFaceRepair::Coedge_Replace_SurfaceCurve: the coedge's surface curve replaced by
  // `curve` (null: taken off) over `interval` (may be null), its edge adjusted.
  Error (*Coedge_Replace_SurfaceCurve)(CurvedCoedge* coedge, SurfaceCurve* curve, Interval const* interval) = nullptr;
  // CurvedFaceRepair::Faces_Replace_Surface: `surface` put on every face with the old
  // sense, each coedge's surface curve replaced by its entry of newCurves at its position
  // in oldCurves (taken off when not listed).
  Error (*Faces_Replace_Surface)(EntityList<CurvedFace>& faces, Surface* surface,
                                 EntityList<SurfaceCurve> const& oldCurves,
                                 EntityList<SurfaceCurve> const& newCurves) = nullptr;
  // CurvedEdgeRepair::Repair: the edge's geometry repaired under `flags`.
  Error (*Edge_Repair)(CurvedEdge* edge, int flags) = nullptr;

  // Makes `services` the table in use (null uninstalls).
  static void Install(CurvedOperationsServices const* services);
  // The table in use, or null.
  static CurvedOperationsServices const* Inquire();
  // Logs the error "<operation>:  Curved operations services are not installed!\n" and
  // returns Missing_callback.
  static Error Report_Missing(char const* operation);

  // The entries called through the table in use, or the missing report (see above).
  static Error Call_Face_Classify_SurfaceParameter(CurvedFace const* face, Vector2D const& uv,
                                                   EntityList<CurvedLoop> const* loops, SetClassification* result,
                                                   Vector2D* shift);
  static Error Call_Loop_Compute_Area2D(CurvedLoop const* loop, bool* zeroArea, bool* open, double* area);
  static Error Call_Face_ProcessFace(CurvedFace const* face, double density, int whatToCompute, bool areaMode,
                                     Vector3D const* referencePoint, unsigned char reverse, double tolerance,
                                     bool relativeTolerance, MassProperties* result);
  static Error Call_Face_Imprint_SurfaceCurve(CurvedFace* face, SurfaceCurve* curve, Interval const* interval,
                                              EntityList<CurvedEdge>* newEdges, EntityList<CurvedFace>* newFaces);
  static Error Call_Faces_Imprint_Faces(EntityList<CurvedFace>& faces, EntityList<CurvedFace>& toolFaces,
                                        double tolerance, bool mutual, EntityMapper** mapper,
                                        EntityList<Geometry>& newGeometry);
  static Error Call_Faces_ProjectImprint_Curves(EntityList<CurvedFace>& faces, EntityList<Curve> const& curves,
                                                Projection const* projection, double tolerance, bool finish,
                                                EntityMapper** mapper, EntityList<Geometry>& newGeometry);
  static Error Call_Face_Intersect_Curve(CurvedFace const* face, Curve const* curve, Interval const* interval,
                                         Array<IsectProjPoint>& points);
  static Error Call_Face_Intersect_SurfaceCurve(CurvedFace const* face, SurfaceCurve const* curve,
                                                Interval const* interval, Array<CurvedFaceIsectPoint>& points);
  static Error Call_Face_Intersect_Surface(CurvedFace const* face, Surface const* surface,
                                           IntervalVector2D const* box, double tolerance,
                                           EntityList<IntersectionCurve>& curves);
  static Error Call_Face_Intersect_Face(CurvedFace const* face, CurvedFace const* other, double tolerance,
                                        EntityList<IntersectionCurve>& curves);
  static Error Call_Face_IntersectAndTrim_SurfaceCurves(CurvedFace const* face, EntityList<SurfaceCurve>& curves,
                                                        EntityList<SurfaceCurve>& pieces);

  // Face location around an edge. While it is missing: the outputs are null, false and
  // outside, and the error record holds Missing_callback; Report_Overlap only logs the
  // missing report.
  static Error Call_Edge_Locate_Face(CurvedEdge const* edge, CurvedCoedge const* coedge, unsigned char side,
                                     CurvedCoedge** after, EntityError& error);
  static Error Call_Coedge_Compute_FaceOnLeft(CurvedCoedge const* coedge, CurvedCoedge const* other, double t,
                                              bool* left, bool* sameSide, bool* overlap, EntityError& error);
  static Error Call_Coedge_Compute_BetweenFaces(CurvedCoedge const* coedge, CurvedCoedge const* first,
                                                CurvedCoedge const* second, double t, SetClassification* result,
                                                CurvedCoedge** overlapping, EntityError& error);
  static void Call_Coedge_Report_Overlap(CurvedCoedge const* coedge, CurvedCoedge const* other, double t, Error code,
                                         EntityError& error);

  // Missing: `out` emptied (when given), `errors` left as they are.
  static Error Call_Models_Assemble(EntityList<CurvedModel>* models, double tolerance, bool keepSewn, bool second,
                                    EntityList<CurvedModel>* out, Array<EntityError>* errors);
  // The model operations. Missing: the output lists emptied, the mapper null and the
  // changed flag false.
  static Error Call_Model_Imprint_Models(CurvedModel* model, EntityList<CurvedModel> const* tools, double tolerance,
                                         bool mutual, EntityMapper** mapper, EntityList<Geometry>* newGeometry);
  static Error Call_Model_ProjectImprint_Curves(CurvedModel* model, EntityList<Curve> const* curves,
                                                Projection const* projection, double tolerance,
                                                EntityMapper** mapper, EntityList<Geometry>* newGeometry);
  static Error Call_Model_ClassifyAndTrim(CurvedModel* model, CurvedModel* tool, EntityMapper const* mapper,
                                          bool trimModel, bool keepInside, bool toolTakesPart, bool trimTool,
                                          bool keepToolInside, EntityList<CurvedModel>* kept,
                                          EntityList<CurvedModel>* toolKept);
  static Error Call_Model_Separate_ListedFaces(CurvedModel* model, EntityList<CurvedFace> const* faces,
                                               bool separately, EntityList<CurvedModel>* rest,
                                               EntityList<CurvedModel>* listed);
  static Error Call_Model_ProjectClassifyAndTrim(CurvedModel* model, EntityMapper const* mapper,
                                                 Projection const* projection, double tolerance, bool trim,
                                                 bool keepNegative, EntityList<CurvedModel>* kept);
  static Error Call_Model_Boolean(CurvedModel* model, CurvedModel* tool, BooleanOp op, double tolerance,
                                  EntityList<CurvedModel>* results, EntityList<Geometry>* newGeometry,
                                  bool* changed);
  // The repairs. Missing: nothing is changed.
  static Error Call_Coedge_Replace_SurfaceCurve(CurvedCoedge* coedge, SurfaceCurve* curve, Interval const* interval);
  static Error Call_Faces_Replace_Surface(EntityList<CurvedFace>& faces, Surface* surface,
                                          EntityList<SurfaceCurve> const& oldCurves,
                                          EntityList<SurfaceCurve> const& newCurves);
  static Error Call_Edge_Repair(CurvedEdge* edge, int flags);
};

} // namespace RQ

#endif
