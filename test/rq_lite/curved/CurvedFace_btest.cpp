// Tests of the curved face: creation in a sheet, binding to its surface and the events of
// binding, the limits and boxes of a face without loops, the sense under transforms, the
// entry points into the operations layer, the integrity check, the record and the copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ChangeEvent.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/curved/CurvedWireTestScene.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::CurvedSheet;
using RQ::Error;
using RQ::Vector3D;

namespace
{

// The x direction is picked away from the normal: for (0, 0, 1) the first component is 0, under
// 0.5, so (1, 0, 0) serves; for (1, 0, 0) it would lie along the normal, so (0, 1, 0) is taken. If
// creation fails the test is marked failed and null may come back.
RQ::Plane* New_Plane(Vector3D const& origin = Vector3D(0, 0, 0), Vector3D const& normal = Vector3D(0, 0, 1))
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(origin, normal, std::abs(normal[0]) < 0.5 ? Vector3D(1, 0, 0) : Vector3D(0, 1, 0),
                              &plane),
            Error::No_errors);
  return plane;
}

// A curved model with one sheet, in which a test makes faces (deleted with the scene).
struct SheetScene
{
  CurvedModel* model = nullptr;
  CurvedSheet* sheet = nullptr;

  // EXPECT is used here because the ASSERT macros return from the function, which a constructor
  // does not allow. A failure is recorded and the test runs on.
  SheetScene()
  {
    EXPECT_EQ(CurvedModel::Op_Create(&model), Error::No_errors);
    EXPECT_EQ(CurvedSheet::Op_Create(model, &sheet, nullptr), Error::No_errors);
  }
  ~SheetScene() { EXPECT_EQ(model->Delete(), Error::No_errors); }
  // Two scenes holding one model would delete it twice, hence no copying.
  SheetScene(SheetScene const&) = delete;
  SheetScene& operator=(SheetScene const&) = delete;

  // Makes a face without edges, and so without loops. The surface may be null, which gives a face
  // with a sense but no geometry; several tests build on that.
  CurvedFace* Face(RQ::Surface* surface, unsigned char sense) const
  {
    CurvedFace* face = nullptr;
    EXPECT_EQ(CurvedFace::Op_Create(sheet, surface, sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                    nullptr),
              Error::No_errors);
    return face;
  }
};

// Boxes compared axis by axis.
template<class Box>
void Expect_SameBox(Box const& box, Box const& expected, int axes)
{
  // Equality is exact, with no tolerance, so it suits values that are handed through rather than
  // computed anew.
  for (int axis = 0; axis < axes; axis++)
    EXPECT_EQ(box[axis], expected[axis]) << "axis " << axis;
}

} // namespace

TEST(CurvedFace, CreationWithoutEdgesGivesAFaceOnItsSurfaceWithoutLoops)
{
  SheetScene const scene;
  RQ::Plane* const plane = New_Plane();
  RQ::EntityList<RQ::CurvedCoedge> coedges;
  // A stale entry put in beforehand: the size of 0 expected below shows that creation empties the
  // list even when there are no edges to make coedges from.
  coedges.Append(nullptr);
  CurvedFace* face = nullptr;
  ASSERT_EQ(CurvedFace::Op_Create(scene.sheet, plane, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                  &coedges),
            Error::No_errors);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(coedges.Size(), 0);
  // Starts at the opposite of the expected 1, so the check fails if the call leaves the variable
  // alone.
  unsigned char sense = 0;
  EXPECT_EQ(face->Inquire_Surface(&sense), plane);
  EXPECT_EQ(sense, 1);
  EXPECT_EQ(face->Inquire_FirstLoop(), nullptr);
  EXPECT_EQ(face->Inquire_Sheet(), scene.sheet);
  EXPECT_EQ(scene.sheet->Inquire_FirstFace(), face);
  EXPECT_TRUE(face->Is_CurvedTopology());
  EXPECT_STREQ(face->Inquire_Description(), "Curved Face");
  EXPECT_STREQ(CurvedFace::Static_ClassID().Inquire_Description(), "CurvedFace");
  EXPECT_TRUE(face->Is_InClassID(RQ::Face::Static_ClassID()));
  EXPECT_EQ(face->Inquire_Factory(), RQ::CurvedTopologyFactory::Instance());
  EXPECT_EQ(CurvedFace::Downcast(static_cast<RQ::Object*>(scene.sheet)), nullptr);
  // The factory makes unlinked curved faces for the Euler operators.
  RQ::Face* const made = RQ::CurvedTopologyFactory::Instance()->Construct_Face();
  ASSERT_NE(CurvedFace::Downcast(made), nullptr);
  EXPECT_EQ(CurvedFace::Downcast(made)->Inquire_Surface(nullptr), nullptr);
  // This face belongs to no sheet, so deleting the scene's model would not reach it.
  EXPECT_EQ(made->Delete(), Error::No_errors);
}

// One face is led through a chain of bindings. After each step the test checks the face's own
// answer, the number of change events so far and the list of faces kept by both planes, so the two
// ends of the reference are compared.
TEST(CurvedFace, BindingMovesTheReferenceSetsTheSenseAndAnnouncesTheChange)
{
  SheetScene const scene;
  RQ::Plane* const first = New_Plane();
  RQ::Plane* const second = New_Plane(Vector3D(0, 0, 1));
  // The test holds both planes, so that letting one go does not delete it.
  RQ::BindingEntityReference<RQ::Plane> const holdFirst(first);
  RQ::BindingEntityReference<RQ::Plane> const holdSecond(second);
  CurvedFace* const face = scene.Face(first, 0);
  int changes = 0;
  // The probe is attached after the face was made, so the binding done by creation is not counted
  // and the first step brings the count to 1.
  RQTest::ProbeAttribute::Create(face)->onChange = [&changes](RQ::ChangeEvent const*) { ++changes; };

  RQ::EntityList<CurvedFace> faces;
  ASSERT_EQ(CurvedFace::Surface_Inquire_Faces(first, &faces), Error::No_errors);
  EXPECT_EQ(faces.Size(), 1);

  // The state expected after the act. The field changes is the running total since the probe was
  // attached, not the number of events of this step.
  struct Step
  {
    char const* what;
    std::function<Error()> act;
    RQ::Surface const* surface;
    unsigned char sense;
    int changes;
  };
  // The rows build on one another and cannot be reordered. Op_Detach_Geometry drops the surface
  // without an event and keeps the sense: the count stays 2 and the sense 1. Detach_Surface sets
  // the sense to 0 and announces the change even when no surface is left, so the second detaching
  // still takes the count from 4 to 5.
  Step const steps[] = {
    {"same surface, new sense", [&] { return face->Attach_Surface(first, 1); }, first, 1, 1},
    {"another surface", [&] { return face->Attach_Surface(second, 1); }, second, 1, 2},
    {"released for the kill", [&] { return face->Op_Detach_Geometry(); }, nullptr, 1, 2},
    {"bound again", [&] { return face->Attach_Surface(first, 1); }, first, 1, 3},
    {"detached", [&] { return face->Detach_Surface(); }, nullptr, 0, 4},
    {"detached again", [&] { return face->Detach_Surface(); }, nullptr, 0, 5},
  };
  for (Step const& step : steps)
  {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(step.act(), Error::No_errors);
    // Neither 0 nor 1, so a sense that is not written shows up.
    unsigned char sense = 9;
    EXPECT_EQ(face->Inquire_Surface(&sense), step.surface);
    EXPECT_EQ(sense, step.sense);
    EXPECT_EQ(changes, step.changes);
    // Both planes are asked so that a reference left behind is noticed: after "another surface"
    // the first plane must list 0 faces and the second 1. Where the expected surface is null, both
    // must list 0.
    for (RQ::Plane const* plane : {first, second})
    {
      // The list is reused between calls, so the expected sizes also show that the call replaces
      // the contents instead of adding to them.
      ASSERT_EQ(CurvedFace::Surface_Inquire_Faces(plane, &faces), Error::No_errors);
      EXPECT_EQ(faces.Size(), plane == step.surface ? 1 : 0);
    }
  }
}

TEST(CurvedFace, WithoutLoopsTheLimitsAndBoxAreTheSurfacesAndWithoutSurfaceMissing)
{
  SheetScene const scene;
  RQ::Plane* const plane = New_Plane(Vector3D(1, 2, 3));
  CurvedFace* const onPlane = scene.Face(plane, 0);
  RQ::IntervalVector2D limits;
  RQ::IntervalVector2D expected;
  // The expected values come from the plane itself, so the test holds whatever limits a plane
  // reports.
  ASSERT_EQ(plane->Inquire_Limits(expected), Error::No_errors);
  EXPECT_EQ(onPlane->Compute_SurfaceLimits(limits), Error::No_errors);
  Expect_SameBox(limits, expected, 2);
  RQ::IntervalVector3D box;
  RQ::IntervalVector3D expectedBox;
  ASSERT_EQ(plane->Inquire_ExtentBox(expectedBox), Error::No_errors);
  EXPECT_EQ(onPlane->Inquire_ExtentBox(box), Error::No_errors);
  Expect_SameBox(box, expectedBox, 3);

  CurvedFace* const bare = scene.Face(nullptr, 0);
  EXPECT_EQ(bare->Compute_SurfaceLimits(limits), Error::Missing_geometry);
  EXPECT_EQ(bare->Inquire_ExtentBox(box), Error::Missing_geometry);
  // The variable still held the plane's box from above; the failing call must overwrite it with
  // the invalid box, not leave the old one standing.
  Expect_SameBox(box, RQ::IntervalVector3D::Invalid(), 3);
}

// The sense follows the determinant of the matrix: it is kept at 1 where the determinant is
// positive, and flipped to 0 where it is negative or zero.
TEST(CurvedFace, AMirrorOrDegenerateTransformFlipsTheSenseAndARotationDoesNot)
{
  struct Case
  {
    char const* what;
    RQ::TransformMatrix matrix;
    unsigned char sense;
  };
  RQ::TransformMatrix mirror = RQ::TransformMatrix::Identity();
  // Entry 10 is the third one on the diagonal, so z changes sign and the determinant is -1.
  mirror[10] = -1.0;
  RQ::TransformMatrix flat = RQ::TransformMatrix::Identity();
  // The x axis is scaled to 0, which makes the determinant 0. This case pins down that zero counts
  // with the mirrors.
  flat[0] = 0.0;
  std::vector<Case> cases;
  cases.push_back({"rotation", RQ::TransformMatrix::Rotation(30.0, Vector3D(0, 0, 1), Vector3D(0, 0, 0)), 1});
  cases.push_back({"mirror", mirror, 0});
  cases.push_back({"degenerate", flat, 0});
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    // A new scene for each matrix, so that every case starts from sense 1 and no flip carries over
    // into the next.
    SheetScene const scene;
    // A face is moved with its model; without a surface it carries no geometry that could
    // refuse the matrix.
    CurvedFace* const face = scene.Face(nullptr, 1);
    EXPECT_EQ(scene.model->Apply_Transform(c.matrix), Error::No_errors);
    unsigned char sense = 9;
    face->Inquire_Surface(&sense);
    EXPECT_EQ(sense, c.sense);
  }
}

TEST(CurvedFace, ReversingALooplessFaceFlipsTheSenseBothWays)
{
  SheetScene const scene;
  CurvedFace* const face = scene.Face(nullptr, 0);
  // The face starts at 0, so the first reversal must give 1 and the second 0 again. No surface or
  // loop is needed for the sense to turn.
  for (unsigned char expected : {1, 0})
  {
    EXPECT_EQ(face->Op_Reverse_Orientation(), Error::No_errors);
    unsigned char sense = 9;
    face->Inquire_Surface(&sense);
    EXPECT_EQ(sense, expected);
  }
}

// With no services table installed, the calls must still set their outputs to a defined state
// before they return the error. That is why each output below starts with a value that differs
// from the expected one.
TEST(CurvedFace, TheToolEntryPointsAnswerTheMissingReportUntilTheOperationsLayerIsInstalled)
{
  SheetScene const scene;
  CurvedFace* const face = scene.Face(New_Plane(), 0);
  // Made after the face, so the texts compared below come from the calls under test.
  RQTest::RecordingErrorHandler log;

  RQ::SetClassification where = RQ::SetClassification_In;
  RQ::Vector2D shift(2.0, 2.0);
  EXPECT_EQ(face->Classify_SurfaceParameter(RQ::Vector2D(0, 0), nullptr, &where, &shift), Error::Missing_callback);
  EXPECT_EQ(where, RQ::SetClassification_Out);
  EXPECT_EQ(shift[0], 0.0);
  // The area is handed out, 0, also on error.
  double area = 1.0;
  EXPECT_EQ(face->Compute_Area(1e-3, true, &area), Error::Missing_callback);
  EXPECT_EQ(area, 0.0);
  RQ::Array<RQ::IsectProjPoint> points;
  // An entry that the failing call has to clear away.
  points.Append(RQ::IsectProjPoint());
  EXPECT_EQ(face->Intersect_Curve(nullptr, nullptr, &points), Error::Missing_callback);
  EXPECT_EQ(points.Size(), 0);
  RQ::EntityList<RQ::IntersectionCurve> curves;
  EXPECT_EQ(face->Intersect_Face(face, 1e-3, &curves), Error::Missing_callback);
  // The whole list is compared, so the order counts and each of the four calls must report exactly
  // once. The texts name the tool behind the entry point, not the method of the face.
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{
              "CurvedFacePointClassifier::Face_Classify_SurfaceParameter:  Curved operations services are not installed!\n",
              "CurvedFaceIntegration2D::ProcessFace:  Curved operations services are not installed!\n",
              "CurvedFaceIntersector::Intersect_Curve:  Curved operations services are not installed!\n",
              "CurvedFaceIntersector::Intersect_Face:  Curved operations services are not installed!\n"}));

  // A tool taking lists by reference refuses a missing list, calling nothing.
  log.Forget();
  // The pointer is given its own address merely as a value that is not null; the test never
  // follows it. Null afterwards proves that the refused call reset it.
  RQ::EntityMapper* mapper = reinterpret_cast<RQ::EntityMapper*>(&mapper);
  RQ::EntityList<RQ::Geometry> geometry;
  EXPECT_EQ(CurvedFace::Faces_Imprint_Faces(nullptr, nullptr, 1e-3, false, &mapper, &geometry),
            Error::Invalid_specification);
  EXPECT_EQ(mapper, nullptr);
  EXPECT_EQ(face->Intersect_SurfaceCurve(nullptr, nullptr, nullptr), Error::Invalid_specification);
  // The refusal is told by the return value alone, without a message. This needs the Forget above,
  // since four errors were logged before.
  EXPECT_TRUE(log.Messages().empty());
}

TEST(CurvedFace, CheckIntegrityNeedsASurface)
{
  SheetScene const scene;
  RQTest::RecordingErrorHandler log;
  RQ::Array<RQ::EntityError> errors;
  // A stale entry again. The missing surface is reported through the return value and the log,
  // while the list comes back empty.
  errors.Append(RQ::EntityError());
  EXPECT_EQ(scene.Face(nullptr, 0)->Check_Integrity(3, &errors), Error::Missing_geometry);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"CurvedFace does not have support Surface!!\n"});
  log.Forget();
  // The error list is optional: null is accepted here.
  EXPECT_EQ(scene.Face(New_Plane(), 0)->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());
}

// Both record formats carry the same two faces, which differ in surface and in sense, so a swapped
// or defaulted field would show in one of them.
TEST(CurvedFace, RecordReadsBackTheSurfaceAndSense)
{
  varntest::ScratchFolder const folder("rq_curved_face");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    SheetScene const scene;
    RQ::Plane* const plane = New_Plane(Vector3D(0, 0, 2));
    // The plane lies at z = 2 so that the one read back can be told from a plane at the origin.
    scene.Face(plane, 1);
    scene.Face(nullptr, 0);
    CurvedModel* read = nullptr;
    RQTest::Write_AndReadBack(scene.model, folder.file(ascii ? "face.xml" : "face.bin"), ascii, &read, 2);
    ASSERT_NE(read, nullptr);
    RQ::EntityList<RQ::Face> faces;
    // The checks rely on the faces being listed in the order in which they were made: the one on
    // the plane first, the bare one second.
    read->Inquire_Faces(&faces, nullptr);
    ASSERT_EQ(faces.Size(), 2);
    CurvedFace const* const first = CurvedFace::Downcast(faces[0]);
    CurvedFace const* const second = CurvedFace::Downcast(faces[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(CurvedSheet::Downcast(first->Inquire_Sheet()), nullptr);
    EXPECT_EQ(second->Inquire_Sheet(), first->Inquire_Sheet());
    unsigned char sense = 0;
    RQ::Plane const* const readPlane = RQ::Plane::Downcast(first->Inquire_Surface(&sense));
    ASSERT_NE(readPlane, nullptr);
    EXPECT_EQ(sense, 1);
    EXPECT_EQ(readPlane->Inquire_Frame().Origin()[2], 2.0);
    // The variable still holds 1 from the first face, so the 0 checked next must have been written
    // although there is no surface to return.
    EXPECT_EQ(second->Inquire_Surface(&sense), nullptr);
    EXPECT_EQ(sense, 0);
    // The model read back is separate from the scene's and is not deleted with it.
    EXPECT_EQ(read->Delete(), Error::No_errors);
  }
}

// Copying the model doubles the topology but shares the geometry: the copied face lies in another
// sheet and is another object, yet points at the very same plane.
TEST(CurvedFace, ACopyOfTheModelHasItsOwnFacesOnTheSameSurfaceWithTheSense)
{
  SheetScene const scene;
  RQ::Plane* const plane = New_Plane();
  scene.Face(plane, 1);
  CurvedModel* const copy = static_cast<CurvedModel*>(scene.model->Copy(true));
  ASSERT_NE(copy, nullptr);
  RQ::EntityList<RQ::Face> faces;
  copy->Inquire_Faces(&faces, nullptr);
  ASSERT_EQ(faces.Size(), 1);
  CurvedFace const* const copied = CurvedFace::Downcast(faces[0]);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, scene.sheet->Inquire_FirstFace());
  EXPECT_NE(copied->Inquire_Sheet(), scene.sheet);
  EXPECT_EQ(copied->Inquire_Sheet()->Inquire_FirstFace(), copied);
  unsigned char sense = 0;
  EXPECT_EQ(copied->Inquire_Surface(&sense), plane);
  EXPECT_EQ(sense, 1);
  RQ::EntityList<CurvedFace> onPlane;
  ASSERT_EQ(CurvedFace::Surface_Inquire_Faces(plane, &onPlane), Error::No_errors);
  // The original and the copy are both registered with the shared plane.
  EXPECT_EQ(onPlane.Size(), 2);
  // The scene deletes just its own model, so the copy is deleted here.
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

namespace
{

// The unit square in z = 0 with edges AB, BC, CD, DA in one wire scene.
struct SquareEdges
{
  RQTest::CurvedWireScene scene;
  std::vector<RQ::CurvedVertex*> v;
  std::vector<RQ::CurvedEdge*> e;

  // Edge i runs from corner i to corner i + 1, and the modulus closes the ring: edge 3 runs from
  // corner 3 back to corner 0.
  SquareEdges()
  {
    for (Vector3D const& p : {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)})
      v.push_back(scene.Vertex(p));
    for (int i = 0; i < 4; i++)
      e.push_back(RQTest::CurvedWireScene::Segment(v[i], v[(i + 1) % 4]));
  }
  // Makes a further sheet in the scene's model at every call, so a test should keep the pointer it
  // gets.
  CurvedSheet* Sheet() const
  {
    CurvedSheet* sheet = nullptr;
    EXPECT_EQ(CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
    return sheet;
  }
};

} // namespace

// The same four edges are given once in ring order and once out of order. The second case checks
// that a creation failing half way leaves no trace in the sheet, on the plane or in the outputs.
TEST(CurvedFace, CreationWithEdgesMakesTheOuterLoopOrRemovesTheFace)
{
  struct Case
  {
    char const* what;
    std::vector<int> order;
    Error result;
  };
  // The numbers are indices into the edges of the square. In {0, 2, 1, 3} edge 0 ends at (1, 0, 0)
  // while edge 2 starts at (1, 1, 0), so the chain breaks at the second edge.
  for (Case const& c : {Case{"chained", {0, 1, 2, 3}, Error::No_errors},
                        Case{"not chained", {0, 2, 1, 3}, Error::Invalid_topology}})
  {
    SCOPED_TRACE(c.what);
    SquareEdges const square;
    CurvedSheet* const sheet = square.Sheet();
    RQ::Plane* const plane = New_Plane();
    // Without this hold, removing the failed face could delete the plane along with it, and the
    // plane is still asked for its faces afterwards.
    RQ::BindingEntityReference<RQ::Plane> const hold(plane);
    RQ::EntityList<RQ::CurvedEdge> edges;
    RQ::Array<unsigned char> senses;
    RQ::EntityList<RQ::SurfaceCurve> curves;
    // The three lists run in parallel, one entry for each edge. A null surface curve stands for an
    // edge that has none, so the list keeps its length.
    for (int i : c.order)
    {
      edges.Append(square.e[i]);
      senses.Append(0);
      curves.Append(nullptr);
    }
    RQ::EntityList<RQ::CurvedCoedge> coedges;
    coedges.Append(nullptr);
    // Set to its own address, a value that is not null, so that the null expected in the failing
    // case must have been written by the call.
    CurvedFace* face = reinterpret_cast<CurvedFace*>(&face);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(CurvedFace::Op_Create(sheet, plane, 0, &edges, &senses, nullptr, &curves, nullptr, nullptr, &face,
                                    &coedges),
              c.result);
    // The stale coedge entry must be gone as well, which is why the size is 0 here and 4, not 5,
    // in the good case.
    if (c.result != Error::No_errors)
    {
      EXPECT_EQ(face, nullptr);
      EXPECT_EQ(coedges.Size(), 0);
      EXPECT_EQ(sheet->Inquire_FirstFace(), nullptr);
      RQ::EntityList<CurvedFace> onPlane;
      ASSERT_EQ(CurvedFace::Surface_Inquire_Faces(plane, &onPlane), Error::No_errors);
      EXPECT_EQ(onPlane.Size(), 0);
      EXPECT_EQ(log.Texts("error").size(), 2u);
      continue;
    }
    ASSERT_NE(face, nullptr);
    RQ::CurvedLoop* const loop = RQ::CurvedLoop::Downcast(face->Inquire_FirstLoop());
    ASSERT_NE(loop, nullptr);
    // The loops of a face form a ring, so a single loop is its own successor.
    EXPECT_EQ(loop->Inquire_NextInFace(), loop);
    ASSERT_EQ(coedges.Size(), 4);
    // The coedges are handed out in the order of the edges given, not in one chosen by the loop.
    for (int i = 0; i < 4; i++)
    {
      EXPECT_EQ(coedges[i]->Inquire_Edge(), square.e[i]);
      EXPECT_EQ(coedges[i]->Inquire_Loop(), loop);
    }
    EXPECT_EQ(loop->Inquire_FirstCoedge(), coedges[0]);
  }
}

TEST(CurvedFace, CurvesAndSurfaceCurvesAreListedOnceInLoopOrder)
{
  RQTest::CurvedWireScene const scene;
  RQ::CurvedVertex* const east = scene.Vertex(Vector3D(1, 0, 0));
  RQ::CurvedVertex* const west = scene.Vertex(Vector3D(-1, 0, 0));
  // One circle split into two edges: the face lists it once.
  RQ::Circle* const circle = RQTest::CurvedWireScene::UnitCircle();
  // The circle's parameter runs in degrees: 0 to 180 leads from (1, 0, 0) over the upper half to
  // (-1, 0, 0), and 180 to 360 leads back, so the two edges close a loop.
  RQ::Interval const upper(0.0, 180.0);
  RQ::Interval const lower(180.0, 360.0);
  RQ::EntityList<RQ::CurvedEdge> edges;
  edges.Append(RQTest::CurvedWireScene::Edge(nullptr, east, west, circle, 0, &upper));
  edges.Append(RQTest::CurvedWireScene::Edge(nullptr, west, east, circle, 0, &lower));
  CurvedSheet* sheet = nullptr;
  ASSERT_EQ(CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
  RQ::Plane* const plane = New_Plane();
  RQ::BSplineServices::Install();
  RQ::PSpaceCurve* segment = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create_Linear(plane, RQ::Vector2D(1, 0), RQ::Vector2D(-1, 0), &segment),
            Error::No_errors);
  // The same surface curve named twice (it does not fit the arcs; the lists do not care).
  RQ::EntityList<RQ::SurfaceCurve> curves;
  curves.Append(segment);
  curves.Append(segment);
  RQ::Array<unsigned char> senses;
  senses.Append(0);
  senses.Append(0);
  RQ::Array<unsigned char> curveSenses;
  // The segment runs from u = 1 to u = -1. The first use takes it forwards, from east to west, and
  // the second backwards, so that the two uses also join in the plane's parameters.
  curveSenses.Append(0);
  curveSenses.Append(1);
  CurvedFace* face = nullptr;
  ASSERT_EQ(CurvedFace::Op_Create(sheet, plane, 0, &edges, &senses, nullptr, &curves, nullptr, &curveSenses, &face,
                                  nullptr),
            Error::No_errors);
  // Starts with a null entry; the size of 1 shows that the list is cleared before it is filled,
  // besides holding the shared circle once.
  RQ::EntityList<RQ::Curve> listed(static_cast<RQ::Curve*>(nullptr));
  face->Inquire_Curves(&listed);
  ASSERT_EQ(listed.Size(), 1);
  EXPECT_EQ(listed[0], circle);
  RQ::EntityList<RQ::SurfaceCurve> surfaceCurves(static_cast<RQ::SurfaceCurve*>(nullptr));
  face->Inquire_SurfaceCurves(&surfaceCurves);
  ASSERT_EQ(surfaceCurves.Size(), 1);
  EXPECT_EQ(surfaceCurves[0], segment);
  // A face without loops lists nothing.
  CurvedFace* bare = nullptr;
  ASSERT_EQ(CurvedFace::Op_Create(sheet, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &bare,
                                  nullptr),
            Error::No_errors);
  // The list still holds the circle from the call above and must come back empty, even though
  // there is no loop to walk.
  bare->Inquire_Curves(&listed);
  EXPECT_EQ(listed.Size(), 0);
}

TEST(CurvedFace, ASingularLoopCannotBeClassified)
{
  SquareEdges const square;
  CurvedFace* const face = RQTest::CurvedPlanarFaceScene::Bare_Face(square.Sheet(), New_Plane());
  RQ::CurvedLoop* singular = nullptr;
  // A singular loop is made from one vertex and has no edge, so there is no coedge whose start
  // could be classified.
  ASSERT_EQ(RQ::CurvedLoop::Op_CreateSingular(face, square.v[0], &singular), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  RQ::SetClassification where = RQ::SetClassification_In;
  RQ::Vector2D shift(1.0, 1.0);
  EXPECT_EQ(face->Classify_Loop_Parametrically(singular, nullptr, &where, &shift), Error::Singular_loop);
  EXPECT_EQ(where, RQ::SetClassification_Out);
  EXPECT_EQ(shift[0], 0.0);
  EXPECT_EQ(shift[1], 0.0);
  where = RQ::SetClassification_In;
  // The result is set back to inside just before, because the first call has already left it at
  // outside.
  EXPECT_EQ(face->Classify_Loop(singular, nullptr, &where), Error::Singular_loop);
  EXPECT_EQ(where, RQ::SetClassification_Out);
  // Both texts name Classify_Loop_Parametrically, although the second call was Classify_Loop: that
  // one passes its work on.
  EXPECT_EQ(log.Texts("error"),
            (std::vector<std::string>{"CurvedFace::Classify_Loop_Parametrically:  Cannot classify singular Loops!\n",
                                      "CurvedFace::Classify_Loop_Parametrically:  Cannot classify singular Loops!\n"}));
}

TEST(CurvedFace, ALoopIsClassifiedByTheStartOfItsFirstCoedge)
{
  // The point classifier of the operations layer stood in for: it records the point and
  // the loops and answers inside.
  static RQ::Vector2D seenPoint;
  static RQ::EntityList<RQ::CurvedLoop> const* seenLoops = nullptr;
  static RQ::CurvedOperationsServices table{};
  // A table entry is a plain function pointer, and a lambda converts to one only if it captures
  // nothing. What it records therefore has to live in static variables.
  table.Face_Classify_SurfaceParameter = [](CurvedFace const*, RQ::Vector2D const& uv,
                                            RQ::EntityList<RQ::CurvedLoop> const* loops, RQ::SetClassification* result,
                                            RQ::Vector2D* shift) -> Error {
    seenPoint = uv;
    seenLoops = loops;
    *result = RQ::SetClassification_In;
    // The shift is optional: the call through Classify_Loop below passes none.
    if (shift)
      *shift = RQ::Vector2D(1.0, 0.0);
    return Error::No_errors;
  };
  // The square lies away from the origin of space, so space coordinates passed on by mistake as
  // (u,v) would not give the (0, 0) expected below.
  RQTest::CurvedPlanarFaceScene scene({Vector3D(2, 3, 0), Vector3D(3, 3, 0), Vector3D(3, 4, 0), Vector3D(2, 4, 0)});
  CurvedFace* const face = scene.Face({1, 2, 3, 0});
  RQ::CurvedLoop const* const loop = RQ::CurvedLoop::Downcast(face->Inquire_FirstLoop());
  ASSERT_NE(loop, nullptr);

  RQ::CurvedOperationsServices::Install(&table);
  // Left empty on purpose: what matters is its address, which must reach the classifier unchanged.
  RQ::EntityList<RQ::CurvedLoop> against;
  RQ::SetClassification where = RQ::SetClassification_Out;
  RQ::Vector2D shift(0.0, 0.0);
  EXPECT_EQ(face->Classify_Loop_Parametrically(loop, &against, &where, &shift), Error::No_errors);
  EXPECT_EQ(where, RQ::SetClassification_In);
  EXPECT_EQ(shift[0], 1.0);
  // The plane's origin is the first corner: the loop starts at (0, 0).
  EXPECT_NEAR(seenPoint[0], 0.0, 1e-12);
  EXPECT_NEAR(seenPoint[1], 0.0, 1e-12);
  EXPECT_EQ(seenLoops, &against);
  // The Face slot takes the same road without a shift.
  where = RQ::SetClassification_Out;
  EXPECT_EQ(face->Classify_Loop(loop, nullptr, &where), Error::No_errors);
  EXPECT_EQ(where, RQ::SetClassification_In);
  EXPECT_EQ(seenLoops, nullptr);
  RQ::CurvedOperationsServices::Install(nullptr);

  // Without surface curves the start point is unknown.
  RQ::CurvedCoedge* const first = loop->Inquire_FirstCoedge();
  ASSERT_EQ(first->Detach_SurfaceCurve(), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  // No services are installed at this point, yet the answer is the missing geometry and not the
  // missing callback. The start point is thus worked out before the operations layer is asked. The
  // result and shift still held inside and 1 from above, so both must be reset.
  EXPECT_EQ(face->Classify_Loop_Parametrically(loop, nullptr, &where, &shift), Error::Missing_geometry);
  EXPECT_EQ(where, RQ::SetClassification_Out);
  EXPECT_EQ(shift[0], 0.0);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                  "CurvedFace::Classify_Loop_Parametrically:  Cannot compute point for Loop "
                                  "classification!\n"});
}

TEST(CurvedFace, ReversingAFaceReversesItsLoopAndFlipsItsSense)
{
  RQTest::CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  CurvedFace* const face = scene.Face({0, 1, 2, 3});
  RQ::CurvedLoop const* const loop = RQ::CurvedLoop::Downcast(face->Inquire_FirstLoop());
  ASSERT_NE(loop, nullptr);
  // Both ends are read before the reversal, because afterwards the first coedge may be another one
  // or run the other way.
  RQ::CurvedVertex* const start = loop->Inquire_FirstCoedge()->Inquire_StartVertex();
  RQ::CurvedVertex* const next = loop->Inquire_FirstCoedge()->Inquire_EndVertex();
  ASSERT_EQ(face->Op_Reverse_Orientation(), Error::No_errors);
  unsigned char sense = 0;
  face->Inquire_Surface(&sense);
  EXPECT_EQ(sense, 1);
  // The ring runs the other way round: the coedge ending at the old start came from its
  // old successor.
  RQ::CurvedCoedge const* const into = loop->Inquire_FirstCoedge();
  bool found = false;
  RQ::CurvedCoedge const* coedge = into;
  // The search goes round the ring, since the test does not fix which coedge comes first after the
  // reversal. If the first one ran from A to B, one from B to A must now exist. The bound of 4,
  // the number of coedges, ends the loop even if none matches.
  for (int i = 0; i < 4 && !found; i++, coedge = coedge->Inquire_NextInLoop())
    found = coedge->Inquire_StartVertex() == next && coedge->Inquire_EndVertex() == start;
  EXPECT_TRUE(found);
}

// The hole lies inside the square, so the union of both loops would also give 0 to 2. The first
// half alone cannot tell the two rules apart; the second half does, by making the inner loop the
// first.
TEST(CurvedFace, WithSeveralLoopsTheLimitsAndBoxAreTheFirstLoopsAlone)
{
  // The square [0, 2]^2 in z = 0 with the hole [0.5, 1.5]^2, run clockwise.
  RQTest::CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(2, 2, 0), Vector3D(0, 2, 0),
                                       Vector3D(0.5, 0.5, 0), Vector3D(1.5, 0.5, 0), Vector3D(1.5, 1.5, 0),
                                       Vector3D(0.5, 1.5, 0)});
  CurvedFace* const face = scene.Face({0, 1, 2, 3});
  // The corners run (0.5, 0.5), (0.5, 1.5), (1.5, 1.5), (1.5, 0.5), against the sense of the outer
  // loop.
  ASSERT_NE(scene.Add_Loop(face, {4, 7, 6, 5}, false), nullptr);
  int loops = 0;
  // Null for the list asks for the count alone.
  face->Inquire_Loops(nullptr, &loops);
  ASSERT_EQ(loops, 2);
  RQ::IntervalVector2D limits;
  ASSERT_EQ(face->Compute_SurfaceLimits(limits), Error::No_errors);
  for (int axis = 0; axis < 2; axis++)
  {
    EXPECT_NEAR(limits[axis].Min(), 0.0, 1e-9);
    EXPECT_NEAR(limits[axis].Max(), 2.0, 1e-9);
  }
  RQ::IntervalVector3D box;
  ASSERT_EQ(face->Inquire_ExtentBox(box), Error::No_errors);
  // The box in space is compared in x and y, with a wider tolerance than the limits in (u,v).
  for (int axis = 0; axis < 2; axis++)
  {
    EXPECT_NEAR(box[axis].Min(), 0.0, 1e-6);
    EXPECT_NEAR(box[axis].Max(), 2.0, 1e-6);
  }
  // The inner loop leads once the outer one is taken out first.
  RQ::Loop* const outer = face->Inquire_FirstLoop();
  RQ::Loop* const inner = outer->Inquire_NextInFace();
  // The transfer within the same face changes the order of its loops: the inner one moves to the
  // front.
  ASSERT_EQ(face->Op_Transfer_Loop(inner, true), Error::No_errors);
  ASSERT_EQ(face->Inquire_FirstLoop(), inner);
  // The outer loop still belongs to the face. A union would stay at 0 to 2, so 0.5 to 1.5 proves
  // that the first loop alone is used.
  ASSERT_EQ(face->Compute_SurfaceLimits(limits), Error::No_errors);
  for (int axis = 0; axis < 2; axis++)
  {
    EXPECT_NEAR(limits[axis].Min(), 0.5, 1e-9);
    EXPECT_NEAR(limits[axis].Max(), 1.5, 1e-9);
  }
}

TEST(CurvedFace, ASurfaceWithAKinkOnlyWarnsInTheIntegrityCheck)
{
  // A bilinear surface folded by 45 degrees along v = 1: u from 0 to 1, v from 0 to 2.
  RQ::BSplineServices::Install();
  RQ::BSplineSurface* folded = nullptr;
  // Two by three control points of degree 1 in both directions, with three coordinates each. The
  // knots number points plus degree plus one: 4 in u and 5 in v.
  ASSERT_EQ(RQ::BSplineSurface::Create(&folded, 2, 3, 1, 1, false, false, 3), Error::No_errors);
  for (int i = 0; i < 4; i++)
    ASSERT_EQ(folded->bsplineData.Assign_Knot(i, 0, i < 2 ? 0.0 : 1.0), Error::No_errors);
  // The inner knot at 1 makes two spans in v. At degree 1 the surface is merely continuous there,
  // so the direction may jump.
  double const knotsV[5] = {0.0, 0.0, 1.0, 2.0, 2.0};
  for (int i = 0; i < 5; i++)
    ASSERT_EQ(folded->bsplineData.Assign_Knot(i, 1, knotsV[i]), Error::No_errors);
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 2; i++)
    {
      // The rows lie at y = 0 and y = 1 in the plane z = 0, and the third at y = 1.707, z = 0.707.
      // Both strips are one unit wide, so across the fold the derivative in v keeps its length and
      // changes its direction.
      double const point[3] = {static_cast<double>(i), j == 2 ? 1.0 + std::sqrt(0.5) : static_cast<double>(j),
                               j == 2 ? std::sqrt(0.5) : 0.0};
      ASSERT_EQ(folded->bsplineData.Assign_ControlPoint(i, j, point), Error::No_errors);
    }
  RQTest::RecordingErrorHandler log;
  // The premise of the test: checked by itself, the surface fails with an error. The face below
  // must turn the same finding into a warning and still pass.
  ASSERT_EQ(folded->Check_Integrity(0, nullptr), Error::Surface_not_c1);
  SheetScene const scene;
  CurvedFace* const face = scene.Face(folded, 0);
  // Drops what the surface's own check may have logged, so the warnings compared below are those
  // of the face's check.
  log.Forget();
  EXPECT_EQ(face->Check_Integrity(0, nullptr), Error::No_errors);
  // The abstract face's check first notes the missing loop.
  EXPECT_EQ(log.Texts("warning"), (std::vector<std::string>{"fl_p_ NULL!\n",
                                                             "CurvedFace has support Surface with C1 discontinuties!!\n"}));
}

TEST(CurvedFace, OnlyFacesAreListedAmongTheSurfacesReferences)
{
  // The plane of a scene face also carries the four (u,v) segments of its coedges.
  RQTest::CurvedPlanarFaceScene scene({Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)});
  CurvedFace* const face = scene.Face({0, 1, 2, 3});
  RQ::Surface const* const plane = face->Inquire_Surface(nullptr);
  RQ::EntityList<CurvedFace> faces;
  ASSERT_EQ(CurvedFace::Surface_Inquire_Faces(plane, &faces), Error::No_errors);
  ASSERT_EQ(faces.Size(), 1);
  EXPECT_EQ(faces[0], face);
  // A null surface is no error; the list, which still held the face, comes back empty.
  ASSERT_EQ(CurvedFace::Surface_Inquire_Faces(nullptr, &faces), Error::No_errors);
  EXPECT_EQ(faces.Size(), 0);
}

// The file is cut at the start of a line inside a chosen record. Reading must fail and hand out
// nothing, while the records completed before the cut can still be fetched by their UID.
TEST(CurvedFace, ARecordCutShortHandsOutNothing)
{
  // Cut inside the face's record after its Face part (before the surface and sense), or
  // inside the sheet's record after its box.
  struct Case
  {
    char const* record;
    int lines;
  };
  varntest::ScratchFolder const folder("rq_curved_face");
  for (Case const& c : {Case{"<CurvedFace", 4}, Case{"<CurvedSheet", 4}})
  {
    SCOPED_TRACE(c.record);
    SheetScene const scene;
    scene.Face(New_Plane(), 1);
    std::string const path = folder.file("face.xml");
    RQ::EntityList<RQ::Entity> written(scene.model);
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, true), Error::No_errors);
    std::string const text = RQTest::File_Contents(path);
    std::size_t cut = text.find(c.record);
    ASSERT_NE(cut, std::string::npos);
    // Each round moves to the start of the next line, so four rounds keep the line of the tag and
    // the three after it.
    for (int line = 0; line < c.lines; line++)
      cut = text.find('\n', cut) + 1;
    std::string const shortPath = folder.file("short.xml");
    {
      // The inner scope closes the stream, which writes out its buffer before the file is opened
      // for reading.
      std::ofstream out(shortPath);
      out << text.substr(0, cut);
    }
    RQTest::FileStream in(shortPath, true, false);
    RQTest::CurvedFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    RQTest::RecordingErrorHandler log;
    EXPECT_NE(reader.ReadDataStream(&result), Error::No_errors);
    EXPECT_EQ(result.Size(), 0);
    // The records read before the cut are the test's to delete; the cut one made nothing.
    int records = 0;
    // Counts the UIDs up to the cut, the one of the broken record included. When nothing more is
    // found, the position is the largest possible value and the loop ends.
    for (std::size_t at = text.find(" UID=\""); at < cut; at = text.find(" UID=\"", at + 1))
      records++;
    for (int uid = 1; uid <= records; uid++)
    {
      RQ::Entity* const entity = reader.UID_Inquire_Entity(static_cast<unsigned long>(uid));
      // The UIDs are taken to run from 1 in file order. With three records begun, 1 and 2 must
      // exist and 3, the one cut short, must not.
      EXPECT_EQ(entity != nullptr, uid < records) << uid;
      if (entity)
        entity->Delete();
    }
  }
}

TEST(CurvedFace, ARecordNamingNoSurfaceIsRefusedByTheMapping)
{
  varntest::ScratchFolder const folder("rq_curved_face");
  std::string const path = folder.file("face.xml");
  {
    SheetScene const scene;
    scene.Face(New_Plane(), 1);
    RQ::EntityList<RQ::Entity> written(scene.model);
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, true), Error::No_errors);
  }
  // The face names the shell where its surface's UID stands (the line after its sheet,
  // its next face and its loop).
  std::string text = RQTest::File_Contents(path);
  std::size_t const shell = text.find("<CurvedShell UID=\"");
  ASSERT_NE(shell, std::string::npos);
  // The tag searched for is 18 characters long, so the UID starts there and ends before the next
  // quote.
  std::string const shellUID = text.substr(shell + 18, text.find('"', shell + 18) - shell - 18);
  std::size_t at = text.find("<CurvedFace");
  ASSERT_NE(at, std::string::npos);
  for (int line = 0; line < 4; line++)
    at = text.find('\n', at) + 1;
  // The text between the line breaks is replaced and the break itself stays, so the record keeps
  // its number of lines.
  text.replace(at, text.find('\n', at) - at, shellUID);
  std::string const crafted = folder.file("crafted.xml");
  {
    std::ofstream out(crafted);
    out << text;
  }
  RQTest::FileStream in(crafted, true, false);
  RQTest::CurvedFileReader reader(in.Get());
  RQ::EntityList<RQ::Entity> result;
  RQTest::RecordingErrorHandler log;
  // The UID names an entity that does exist in the file, so the lookup finds something and the
  // mapping has to refuse it for its class.
  EXPECT_EQ(reader.ReadDataStream(&result), Error::Invalid_entitymap);
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_FALSE(errors.empty());
  // Searching backwards from position 0 can match just at the start, so this tests for the prefix.
  // The rest of the text varies with the entity.
  EXPECT_EQ(errors[0].rfind("UIDMapper::Map_Entity:  Unexpected class for mapped Entity ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("(Curved Shell) - expecting Surface!\n"), std::string::npos) << errors[0];
  // What was read is the test's: the model first (it takes nothing apart before its
  // rebuild), then the rest.
  std::vector<RQ::Entity*> read;
  // Walks the UIDs from 1 up to the first that gives nothing. They are gathered before any is
  // deleted, since the order of deletion matters.
  for (unsigned long uid = 1; RQ::Entity* const entity = reader.UID_Inquire_Entity(uid); uid++)
    read.push_back(entity);
  // Moves the models to the front and keeps the others in the order in which they were read.
  std::stable_partition(read.begin(), read.end(), [](RQ::Entity* e) { return CurvedModel::Downcast(e) != nullptr; });
  for (RQ::Entity* entity : read)
    entity->Delete();
}
