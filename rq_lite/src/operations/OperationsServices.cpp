// OperationsServices: the operations layer's entries of the curve repair table, and their
// installation, by itself at start-up and on request.
#include "rq/operations/OperationsServices.h"

#include "rq/bspline/BSplineServices.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/operations/CurveRepair.h"
#include "rq/operations/SurfaceCurveRepair.h"
#include "rq/surfaces/CurveRepairServices.h"
#include "rq/operations/CurvedFacePointClassifier.h"
#include "rq/operations/CurvedLoopIntegration2D.h"
#include "rq/operations/CurvedFaceIntegration2D.h"
#include "rq/operations/CurvedEdgeFaceLocator.h"
#include "rq/operations/CurvedModelAssembler.h"
#include "rq/operations/CurvedFaceIntersector.h"
#include "rq/operations/CurvedFaceSurfaceCurveImprinter.h"
#include "rq/operations/CurvedFaceImprinter.h"
#include "rq/operations/CurvedModelImprinter.h"
#include "rq/operations/CurvedModelTrimmer.h"
#include "rq/operations/CurvedFaceProjectImprinter.h"
#include "rq/operations/CurvedModelProjectImprinter.h"
#include "rq/operations/CurvedModelProjectTrimmer.h"
#include "rq/operations/CurvedModelBooleaner.h"
#include "rq/operations/CurvedFaceRepair.h"
#include "rq/operations/CurvedEdgeRepair.h"

namespace
{

RQ::CurveRepairServices Make_CurveRepairServices()
{
  RQ::CurveRepairServices s;
  s.Repair = &CurveRepair::Repair;
  s.BSplineCurves_Create_BSplineCurve = &CurveRepair::BSplineCurves_Create_BSplineCurve;
  s.IsoparameterCurve_Inquire_SeamCurve = &SurfaceCurveRepair::IsoparameterCurve_Inquire_SeamCurve;
  return s;
}

// The face imprinter reads its face lists; the table hands them over as plain references.
RQ::Error Faces_Imprint_Faces(RQ::EntityList<RQ::CurvedFace>& faces, RQ::EntityList<RQ::CurvedFace>& toolFaces,
                              double tolerance, bool mutual, RQ::EntityMapper** mapper,
                              RQ::EntityList<RQ::Geometry>& newGeometry)
{
  return CurvedFaceImprinter::Faces_Imprint_Faces(faces, toolFaces, tolerance, mutual, mapper, newGeometry);
}

RQ::CurveRepairServices const& CurveRepairTable()
{
  static RQ::CurveRepairServices const table = Make_CurveRepairServices();
  return table;
}

// The face, loop and model tools that the curved topology calls; every entry is filled.
RQ::CurvedOperationsServices Make_CurvedOperationsServices()
{
  RQ::CurvedOperationsServices s;
  s.Face_Classify_SurfaceParameter = &CurvedFacePointClassifier::Face_Classify_SurfaceParameter;
  s.Loop_Compute_Area2D = &CurvedLoopIntegration2D::Compute_Area2D;
  s.Face_ProcessFace = &CurvedFaceIntegration2D::ProcessFace;
  // Face location around an edge.
  s.Edge_Locate_Face = &CurvedEdgeFaceLocator::Locate_Face;
  s.Coedge_Compute_FaceOnLeft = &CurvedEdgeFaceLocator::CurvedFace_Compute_FaceOnLeft;
  s.Coedge_Compute_BetweenFaces = &CurvedEdgeFaceLocator::CurvedFace_Compute_BetweenFaces;
  s.Coedge_Report_Overlap = &CurvedEdgeFaceLocator::Report_Overlap;

  // The model assembler.
  s.Models_Assemble = &CurvedModelAssembler::Assemble;

  // The face intersector.
  s.Face_Intersect_Curve = &CurvedFaceIntersector::Intersect_Curve;
  s.Face_Intersect_SurfaceCurve = &CurvedFaceIntersector::Intersect_SurfaceCurve;
  s.Face_Intersect_Surface = &CurvedFaceIntersector::Intersect_Surface;
  s.Face_Intersect_Face = &CurvedFaceIntersector::Intersect_Face;
  s.Face_IntersectAndTrim_SurfaceCurves = &CurvedFaceIntersector::IntersectAndTrim_SurfaceCurves;
  // Surface-curve imprinting.
  s.Face_Imprint_SurfaceCurve = &CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve;
  // Face-on-face and model imprinting.
  s.Faces_Imprint_Faces = &Faces_Imprint_Faces;
  s.Model_Imprint_Models = &CurvedModelImprinter::Model_Imprint_Models;
  // Model trimming.
  s.Model_ClassifyAndTrim = &CurvedModelTrimmer::Model_ClassifyAndTrim;
  s.Model_Separate_ListedFaces = &CurvedModelTrimmer::Model_Separate_ListedFaces;
  // Projected imprinting and trimming.
  s.Faces_ProjectImprint_Curves = &CurvedFaceProjectImprinter::Faces_ProjectImprint_Curves;
  s.Model_ProjectImprint_Curves = &CurvedModelProjectImprinter::Model_ProjectImprint_Curves;
  s.Model_ProjectClassifyAndTrim = &CurvedModelProjectTrimmer::Model_ClassifyAndTrim;
  // The Boolean of curved models.
  s.Model_Boolean = &CurvedModelBooleaner::Model_Boolean;
  // The repairs that geometry replacement re-binds and repairs with.
  s.Coedge_Replace_SurfaceCurve = &CurvedFaceRepair::Coedge_Replace_SurfaceCurve;
  s.Faces_Replace_Surface = &CurvedFaceRepair::Faces_Replace_Surface;
  s.Edge_Repair = &CurvedEdgeRepair::Repair;
  return s;
}

RQ::CurvedOperationsServices const& CurvedOperationsTable()
{
  static RQ::CurvedOperationsServices const table = Make_CurvedOperationsServices();
  return table;
}

// Installs the tables while the program starts (the table's pointer is constant-initialised
// to null before any dynamic initialisation, so the order of units does not matter).
struct StartupInstaller
{
  StartupInstaller() { OperationsServices::Install(); }
};
StartupInstaller const startupInstaller;

} // namespace

// The repairs convert analytic curves through the B-spline layer's tables, so installing
// this layer installs those too: a program that repairs curves before it has made any
// B-spline still gets its conversions.
void OperationsServices::Install()
{
  RQ::BSplineServices::Install();
  RQ::CurveRepairServices::Install(&CurveRepairTable());
  RQ::CurvedOperationsServices::Install(&CurvedOperationsTable());
}

extern "C" void RQ_OperationsServices_Keep()
{
}
