// Tests of the table through which the curved faces, loops and sheets reach the face and
// loop tools of the operations layer: the missing report and the emptied outputs while
// no table (or no entry) is installed, and the arguments passed through an installed
// entry unchanged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/MassProperties.h"
#include "rq/base/Vector2D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/EntityError.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurvedOperationsServices;
using RQ::Error;

namespace
{

// Installs a table for the test's lifetime and takes it out again.
struct InstalledServices
{
  // The table's address is kept, not a copy, so the table has to outlive this object. The
  // destructor installs null and does not bring back an earlier table, so these objects are not
  // meant to be nested.
  explicit InstalledServices(CurvedOperationsServices const* table) { CurvedOperationsServices::Install(table); }
  ~InstalledServices() { CurvedOperationsServices::Install(nullptr); }
};

// Outputs holding something, so that a missing entry visibly empties them.
struct Outputs
{
  // Fills each list with one entry and the scalars with values that differ from their reset state.
  // A check for "empty" or "false" afterwards can then succeed only if the call has written the
  // output.
  Outputs()
  {
    RQ::Plane* plane = nullptr;
    EXPECT_EQ(RQ::Plane::Create(RQ::Vector3D(0, 0, 0), RQ::Vector3D(0, 0, 1), RQ::Vector3D(1, 0, 0), &plane),
              Error::No_errors);
    held = plane;
    edges.Append(nullptr);
    faces.Append(nullptr);
    geometry.Append(plane);
    points.Append(RQ::IsectProjPoint());
    facePoints.Append(RQ::CurvedFaceIsectPoint());
    curves.Append(nullptr);
    pieces.Append(nullptr);
    models.Append(nullptr);
    secondModels.Append(nullptr);
    // The area is the exception among the outputs: it has to keep this 7.0, because the
    // integration adds to what it is given.
    properties.area = 7.0;
    // The pointer's own address serves as a value other than null. It is compared but not
    // followed.
    mapper = reinterpret_cast<RQ::EntityMapper*>(&mapper);
  }
  // The plane was created for this object, and emptying the geometry list does not delete it, so
  // it is deleted here through the pointer kept aside.
  ~Outputs() { held->Delete(); }

  RQ::Entity* held = nullptr;
  RQ::EntityList<RQ::CurvedEdge> edges;
  RQ::EntityList<RQ::CurvedFace> faces;
  RQ::EntityList<RQ::Geometry> geometry;
  RQ::Array<RQ::IsectProjPoint> points;
  RQ::Array<RQ::CurvedFaceIsectPoint> facePoints;
  RQ::EntityList<RQ::IntersectionCurve> curves;
  RQ::EntityList<RQ::SurfaceCurve> pieces;
  RQ::EntityList<RQ::CurvedModel> models;
  RQ::EntityList<RQ::CurvedModel> secondModels;
  bool changed = true;
  RQ::MassProperties properties;
  RQ::EntityMapper* mapper = nullptr;
  RQ::SetClassification classification = RQ::SetClassification_In;
  RQ::Vector2D shift{3.0, 4.0};
  bool zeroArea = true;
  bool open = true;
  double area = 5.0;
  // The face location's outputs.
  RQ::CurvedCoedge* coedge = reinterpret_cast<RQ::CurvedCoedge*>(&coedge);
  // The record starts with another error code and a filler entity, so Expect_MissingRecord can
  // tell a rewritten record from an untouched one. Taking the address of coedge is enough here;
  // nothing reads through it.
  RQ::EntityError error{Error::Invalid_topology, reinterpret_cast<RQ::Entity*>(&coedge)};
  bool left = true, sameSide = true, overlap = true;
};

// What the face location leaves in its error record while it is missing.
void Expect_MissingRecord(RQ::EntityError const& error)
{
  EXPECT_EQ(error.error, Error::Missing_callback);
  EXPECT_EQ(error.entity, nullptr);
  EXPECT_EQ(error.relatedEntities.Size(), 0);
}

// One call through the table: the operation named in its missing report, the call and the
// check that the outputs were reset as the contract says.
struct Case
{
  char const* operation;
  std::function<Error(Outputs&)> call;
  std::function<void(Outputs const&)> reset;
};

// Each row names the tool and operation expected in the report, which is not the name of the Call_
// method: Call_Faces_Imprint_Faces, for example, reports CurvedFaceImprinter::Faces_Imprint_Faces.
// A new entry in the table needs a row here, or its missing report goes untested.
std::vector<Case> Cases()
{
  return {
    {"CurvedFacePointClassifier::Face_Classify_SurfaceParameter",
     [](Outputs& o) {
       // The face is null here, as are most objects in the rows below, so the missing path has to
       // answer without looking into its inputs.
       return CurvedOperationsServices::Call_Face_Classify_SurfaceParameter(nullptr, RQ::Vector2D(0.5, 0.5), nullptr,
                                                                           &o.classification, &o.shift);
     },
     [](Outputs const& o) {
       // The reset value of a classification is Out, with a zero shift. A caller that overlooks
       // the error therefore does not take the point to be inside the face.
       EXPECT_EQ(o.classification, RQ::SetClassification_Out);
       EXPECT_EQ(o.shift[0], 0.0);
       EXPECT_EQ(o.shift[1], 0.0);
     }},
    {"CurvedLoopIntegration2D::Compute_Area2D",
     [](Outputs& o) { return CurvedOperationsServices::Call_Loop_Compute_Area2D(nullptr, &o.zeroArea, &o.open, &o.area); },
     [](Outputs const& o) {
       EXPECT_FALSE(o.zeroArea);
       EXPECT_FALSE(o.open);
       EXPECT_EQ(o.area, 0.0);
     }},
    {"CurvedFaceIntegration2D::ProcessFace",
     [](Outputs& o) {
       return CurvedOperationsServices::Call_Face_ProcessFace(nullptr, 1.0, 2, true, nullptr, 0, 1e-3, false,
                                                              &o.properties);
     },
     // Accumulated properties stay as they are.
     [](Outputs const& o) { EXPECT_EQ(o.properties.area, 7.0); }},
    {"CurvedFaceSurfaceCurveImprinter::Imprint_SurfaceCurve",
     [](Outputs& o) {
       return CurvedOperationsServices::Call_Face_Imprint_SurfaceCurve(nullptr, nullptr, nullptr, &o.edges, &o.faces);
     },
     [](Outputs const& o) {
       EXPECT_EQ(o.edges.Size(), 0);
       EXPECT_EQ(o.faces.Size(), 0);
     }},
    {"CurvedFaceImprinter::Faces_Imprint_Faces",
     [](Outputs& o) {
       // The list of faces serves as both inputs and is not expected to be emptied; the mapper and
       // the geometry are the outputs checked here. In the surface curve row above, the same list
       // is an output.
       return CurvedOperationsServices::Call_Faces_Imprint_Faces(o.faces, o.faces, 1e-3, true, &o.mapper, o.geometry);
     },
     [](Outputs const& o) {
       EXPECT_EQ(o.mapper, nullptr);
       EXPECT_EQ(o.geometry.Size(), 0);
     }},
    {"CurvedFaceProjectImprinter::Faces_ProjectImprint_Curves",
     [](Outputs& o) {
       // An empty list stands in for the curves, because this parameter is a reference and cannot
       // be null.
       RQ::EntityList<RQ::Curve> none;
       return CurvedOperationsServices::Call_Faces_ProjectImprint_Curves(o.faces, none, nullptr, 1e-3, false,
                                                                         &o.mapper, o.geometry);
     },
     [](Outputs const& o) {
       EXPECT_EQ(o.mapper, nullptr);
       EXPECT_EQ(o.geometry.Size(), 0);
     }},
    {"CurvedFaceIntersector::Intersect_Curve",
     [](Outputs& o) { return CurvedOperationsServices::Call_Face_Intersect_Curve(nullptr, nullptr, nullptr, o.points); },
     [](Outputs const& o) { EXPECT_EQ(o.points.Size(), 0); }},
    {"CurvedFaceIntersector::Intersect_SurfaceCurve",
     [](Outputs& o) {
       return CurvedOperationsServices::Call_Face_Intersect_SurfaceCurve(nullptr, nullptr, nullptr, o.facePoints);
     },
     [](Outputs const& o) { EXPECT_EQ(o.facePoints.Size(), 0); }},
    {"CurvedFaceIntersector::Intersect_Surface",
     [](Outputs& o) {
       return CurvedOperationsServices::Call_Face_Intersect_Surface(nullptr, nullptr, nullptr, 1e-3, o.curves);
     },
     [](Outputs const& o) { EXPECT_EQ(o.curves.Size(), 0); }},
    {"CurvedFaceIntersector::Intersect_Face",
     [](Outputs& o) { return CurvedOperationsServices::Call_Face_Intersect_Face(nullptr, nullptr, 1e-3, o.curves); },
     [](Outputs const& o) { EXPECT_EQ(o.curves.Size(), 0); }},
    {"CurvedFaceIntersector::IntersectAndTrim_SurfaceCurves",
     [](Outputs& o) {
       // The input list is local and empty, while the output list holds one entry, so the check on
       // the pieces sees the output being emptied and not the input being passed on.
       RQ::EntityList<RQ::SurfaceCurve> in;
       return CurvedOperationsServices::Call_Face_IntersectAndTrim_SurfaceCurves(nullptr, in, o.pieces);
     },
     [](Outputs const& o) { EXPECT_EQ(o.pieces.Size(), 0); }},
    {"CurvedEdgeFaceLocator::Locate_Face",
     [](Outputs& o) { return CurvedOperationsServices::Call_Edge_Locate_Face(nullptr, nullptr, 0, &o.coedge, o.error); },
     [](Outputs const& o) {
       // The locator calls report in two ways: the error is returned and also written to the
       // record, and the two have to agree.
       EXPECT_EQ(o.coedge, nullptr);
       Expect_MissingRecord(o.error);
     }},
    {"CurvedEdgeFaceLocator::CurvedFace_Compute_FaceOnLeft",
     [](Outputs& o) {
       return CurvedOperationsServices::Call_Coedge_Compute_FaceOnLeft(nullptr, nullptr, 0.5, &o.left, &o.sameSide,
                                                                       &o.overlap, o.error);
     },
     [](Outputs const& o) {
       EXPECT_FALSE(o.left);
       EXPECT_FALSE(o.sameSide);
       EXPECT_FALSE(o.overlap);
       Expect_MissingRecord(o.error);
     }},
    {"CurvedEdgeFaceLocator::CurvedFace_Compute_BetweenFaces",
     [](Outputs& o) {
       return CurvedOperationsServices::Call_Coedge_Compute_BetweenFaces(nullptr, nullptr, nullptr, 0.5,
                                                                         &o.classification, &o.coedge, o.error);
     },
     [](Outputs const& o) {
       EXPECT_EQ(o.classification, RQ::SetClassification_Out);
       EXPECT_EQ(o.coedge, nullptr);
       Expect_MissingRecord(o.error);
     }},
    {"CurvedEdgeFaceLocator::Report_Overlap",
     [](Outputs& o) {
       // The outcome of this call lies in its error record, so the lambda returns the code found
       // there to fit the common form. Overlapping_faces is handed in, yet the record has to end
       // with Missing_callback: the missing table takes precedence over the overlap to be
       // reported.
       CurvedOperationsServices::Call_Coedge_Report_Overlap(nullptr, nullptr, 0.5, Error::Overlapping_faces, o.error);
       return o.error.error;
     },
     [](Outputs const& o) { Expect_MissingRecord(o.error); }},
    {"CurvedModelAssembler::Assemble",
     [](Outputs& o) {
       return CurvedOperationsServices::Call_Models_Assemble(nullptr, 1e-3, false, false, &o.models, nullptr);
     },
     [](Outputs const& o) { EXPECT_EQ(o.models.Size(), 0); }},
    {"CurvedModelImprinter::Model_Imprint_Models",
     [](Outputs& o) {
       // The models are the tools in this call and therefore an input. They are an output in the
       // assembling, trimming and Boolean rows, where their size is checked.
       return CurvedOperationsServices::Call_Model_Imprint_Models(nullptr, &o.models, 1e-3, true, &o.mapper,
                                                                  &o.geometry);
     },
     [](Outputs const& o) {
       EXPECT_EQ(o.mapper, nullptr);
       EXPECT_EQ(o.geometry.Size(), 0);
     }},
    {"CurvedModelProjectImprinter::Model_ProjectImprint_Curves",
     [](Outputs& o) {
       return CurvedOperationsServices::Call_Model_ProjectImprint_Curves(nullptr, nullptr, nullptr, 1e-3, &o.mapper,
                                                                         &o.geometry);
     },
     [](Outputs const& o) {
       EXPECT_EQ(o.mapper, nullptr);
       EXPECT_EQ(o.geometry.Size(), 0);
     }},
    {"CurvedModelTrimmer::Model_ClassifyAndTrim",
     [](Outputs& o) {
       return CurvedOperationsServices::Call_Model_ClassifyAndTrim(nullptr, nullptr, nullptr, true, false, true, true,
                                                                   false, &o.models, &o.secondModels);
     },
     [](Outputs const& o) {
       EXPECT_EQ(o.models.Size(), 0);
       EXPECT_EQ(o.secondModels.Size(), 0);
     }},
    {"CurvedModelTrimmer::Model_Separate_ListedFaces",
     [](Outputs& o) {
       // The faces are an input here, so only the two lists of models are expected to be emptied.
       return CurvedOperationsServices::Call_Model_Separate_ListedFaces(nullptr, &o.faces, false, &o.models,
                                                                        &o.secondModels);
     },
     [](Outputs const& o) {
       EXPECT_EQ(o.models.Size(), 0);
       EXPECT_EQ(o.secondModels.Size(), 0);
     }},
    {"CurvedModelProjectTrimmer::Model_ClassifyAndTrim",
     [](Outputs& o) {
       // The expected operation ends like the one of Model_ClassifyAndTrim above and differs in
       // its class, CurvedModelProjectTrimmer. A mix-up of the two reports would show in the exact
       // text comparison.
       return CurvedOperationsServices::Call_Model_ProjectClassifyAndTrim(nullptr, nullptr, nullptr, 1e-3, true, false,
                                                                          &o.models);
     },
     [](Outputs const& o) { EXPECT_EQ(o.models.Size(), 0); }},
    {"CurvedModelBooleaner::Model_Boolean",
     [](Outputs& o) {
       return CurvedOperationsServices::Call_Model_Boolean(nullptr, nullptr, RQ::Union, 1e-3, &o.models, &o.geometry,
                                                           &o.changed);
     },
     [](Outputs const& o) {
       EXPECT_EQ(o.models.Size(), 0);
       EXPECT_EQ(o.geometry.Size(), 0);
       // The flag started as true and has to be false now: a Boolean that did not run must not
       // claim to have changed anything.
       EXPECT_FALSE(o.changed);
     }},
  };
}

// Runs one case with a fresh log and fresh outputs, so nothing carries over from the case before.
// The log is compared as a whole: exactly one error, made of the operation, a colon, two spaces
// and the fixed text. A second message, or none, fails the case.
void Expect_Missing(Case const& c)
{
  SCOPED_TRACE(c.operation);
  RQTest::RecordingErrorHandler log;
  Outputs outputs;
  EXPECT_EQ(c.call(outputs), Error::Missing_callback);
  c.reset(outputs);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{std::string(c.operation) + ":  Curved operations services are not installed!\n"});
}

} // namespace

TEST(CurvedOperationsServices, WithoutATableEveryCallReportsItsOperationAndResetsItsOutputs)
{
  // The test depends on starting without a table, so a table left installed by another test in the
  // same program stops it here instead of producing a failure for each case.
  ASSERT_EQ(CurvedOperationsServices::Inquire(), nullptr);
  for (Case const& c : Cases())
    Expect_Missing(c);
}

TEST(CurvedOperationsServices, AnEntryLeftNullIsMissingInAnInstalledTable)
{
  // The empty braces set each entry to null. The table is static, so its address stays valid for
  // as long as it is installed.
  static CurvedOperationsServices const empty{};
  InstalledServices const installed(&empty);
  // The same address comes back, so the table is used in place and not copied.
  EXPECT_EQ(CurvedOperationsServices::Inquire(), &empty);
  for (Case const& c : Cases())
    Expect_Missing(c);
}

TEST(CurvedOperationsServices, AnInstalledEntryGetsTheArgumentsInOrderAndAnswersForTheCall)
{
  // The entries record what they were given.
  struct Seen
  {
    RQ::CurvedFace const* face = nullptr;
    double u = 0.0, v = 0.0;
    RQ::EntityList<RQ::CurvedLoop> const* loops = nullptr;
    double density = 0.0, tolerance = 0.0;
    int what = 0;
    bool areaMode = false, relative = false;
    unsigned char reverse = 0;
  };
  static Seen seen;
  static CurvedOperationsServices table{};
  table.Face_Classify_SurfaceParameter = [](RQ::CurvedFace const* face, RQ::Vector2D const& uv,
                                            RQ::EntityList<RQ::CurvedLoop> const* loops, RQ::SetClassification* result,
                                            RQ::Vector2D* shift) -> Error {
    seen.face = face;
    seen.u = uv[0];
    seen.v = uv[1];
    seen.loops = loops;
    *result = RQ::SetClassification_On;
    *shift = RQ::Vector2D(1.0, 0.0);
    // The entry returns an error on purpose. A fixed No_errors, or the missing report, could then
    // not be mistaken for the entry's own answer.
    return Error::Singular_loop;
  };
  table.Face_ProcessFace = [](RQ::CurvedFace const* face, double density, int what, bool areaMode, RQ::Vector3D const*,
                              unsigned char reverse, double tolerance, bool relative,
                              RQ::MassProperties* result) -> Error {
    seen.face = face;
    seen.density = density;
    seen.what = what;
    seen.areaMode = areaMode;
    seen.reverse = reverse;
    seen.tolerance = tolerance;
    seen.relative = relative;
    // Adding to the area, not setting it, lets the check below see that the caller's record itself
    // was passed through: 1.0 + 2.5 = 3.5.
    result->area += 2.5;
    return Error::No_errors;
  };
  InstalledServices const installed(&table);
  RQTest::RecordingErrorHandler log;

  // Any address other than null will do for the face, since the entries store the pointer and do
  // not follow it. Using the record's address avoids building a real face.
  auto const* const face = reinterpret_cast<RQ::CurvedFace const*>(&seen);
  RQ::EntityList<RQ::CurvedLoop> loops;
  RQ::SetClassification result = RQ::SetClassification_Out;
  RQ::Vector2D shift(0.0, 0.0);
  EXPECT_EQ(CurvedOperationsServices::Call_Face_Classify_SurfaceParameter(face, RQ::Vector2D(0.25, 0.75), &loops,
                                                                         &result, &shift),
            Error::Singular_loop);
  EXPECT_EQ(seen.face, face);
  // Values such as 0.25, 0.75 and 0.125 are exact in binary, so they can be compared for equality
  // without a tolerance.
  EXPECT_EQ(seen.u, 0.25);
  EXPECT_EQ(seen.v, 0.75);
  EXPECT_EQ(seen.loops, &loops);
  EXPECT_EQ(result, RQ::SetClassification_On);
  EXPECT_EQ(shift[0], 1.0);

  RQ::MassProperties properties;
  properties.area = 1.0;
  EXPECT_EQ(CurvedOperationsServices::Call_Face_ProcessFace(face, 3.0, 2, true, nullptr, 1, 0.125, true, &properties),
            Error::No_errors);
  EXPECT_EQ(properties.area, 3.5);
  // The numbers and flags differ enough between neighbouring parameters, such as density 3.0
  // against tolerance 0.125, that two swapped arguments would be noticed.
  EXPECT_EQ(seen.density, 3.0);
  EXPECT_EQ(seen.what, 2);
  EXPECT_TRUE(seen.areaMode);
  EXPECT_EQ(seen.reverse, 1);
  EXPECT_EQ(seen.tolerance, 0.125);
  EXPECT_TRUE(seen.relative);
  // The log covers both calls, including the one that returned Singular_loop: an error from an
  // entry is handed on without a message from the table.
  EXPECT_TRUE(log.Messages().empty());

  // Uninstalling brings the missing report back.
  CurvedOperationsServices::Install(nullptr);
  EXPECT_EQ(CurvedOperationsServices::Call_Face_ProcessFace(face, 3.0, 2, true, nullptr, 1, 0.125, true, &properties),
            Error::Missing_callback);
  // The area is still 3.5. Had the old entry run again it would be 6.0, and a reset would have
  // made it 0.
  EXPECT_EQ(properties.area, 3.5);
}
