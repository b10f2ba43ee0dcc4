// Tests of the curved sheet: creation on the infinite region's shell, the distinct
// surfaces of its faces, the mass properties handed to the face integration, the
// integrity check over its faces, the record and the copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rq/base/Interval.h"
#include "rq/base/MassProperties.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedShell.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/surfaces/Plane.h"
#include "rq/topology/Region.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::CurvedSheet;
using RQ::Error;
using RQ::Vector3D;

namespace
{

// The plane is horizontal at z = height with its normal up and u along x. Nothing here deletes it:
// the tests bind each plane to faces of a single scene, whose model takes it along when it goes.
RQ::Plane* New_Plane(double height)
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0, 0, height), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  return plane;
}

// A model with one sheet of faces on the given surfaces (null for a face without one).
struct FacesScene
{
  CurvedModel* model = nullptr;
  CurvedSheet* sheet = nullptr;
  std::vector<CurvedFace*> faces;

  // The faces get no loops, and a null surface must still give a face without an error. They go
  // into `faces` in the order of `surfaces`, so index i means the same in both.
  explicit FacesScene(std::vector<RQ::Surface*> const& surfaces)
  {
    EXPECT_EQ(CurvedModel::Op_Create(&model), Error::No_errors);
    EXPECT_EQ(CurvedSheet::Op_Create(model, &sheet, nullptr), Error::No_errors);
    for (RQ::Surface* surface : surfaces)
    {
      CurvedFace* face = nullptr;
      EXPECT_EQ(CurvedFace::Op_Create(sheet, surface, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &face,
                                      nullptr),
                Error::No_errors);
      faces.push_back(face);
    }
  }
  // The scene owns its model, so a test must not delete `model` itself. Models made from it, by
  // copying or reading back, are left to the test.
  ~FacesScene() { EXPECT_EQ(model->Delete(), Error::No_errors); }
  FacesScene(FacesScene const&) = delete;
  FacesScene& operator=(FacesScene const&) = delete;
};

// The face integration of the operations layer stood in for: each face adds one unit of
// area and the tolerance it was given is recorded.
struct IntegrationStandIn
{
  static std::vector<double>& Tolerances()
  {
    static std::vector<double> tolerances;
    return tolerances;
  }
  // The tolerance and the unit of area are recorded before the surface is looked at. A face
  // without a surface thus answers Missing_geometry and still counts, which lets a test see that
  // it was visited.
  static Error ProcessFace(CurvedFace const* face, double, int, bool, Vector3D const*, unsigned char, double tolerance,
                           bool, RQ::MassProperties* result)
  {
    Tolerances().push_back(tolerance);
    result->area += 1.0;
    return face->Inquire_Surface(nullptr) ? Error::No_errors : Error::Missing_geometry;
  }

  IntegrationStandIn()
  {
    static RQ::CurvedOperationsServices table{};
    table.Face_ProcessFace = &ProcessFace;
    RQ::CurvedOperationsServices::Install(&table);
    Tolerances().clear();
  }
  ~IntegrationStandIn() { RQ::CurvedOperationsServices::Install(nullptr); }
};

} // namespace

TEST(CurvedSheet, CreationWithoutShellsPutsBothSidesOnTheInfiniteRegionsNewShell)
{
  CurvedModel* model = nullptr;
  ASSERT_EQ(CurvedModel::Op_Create(&model), Error::No_errors);
  RQ::EntityList<RQ::Region> regions;
  // A new model has one region and that region no shell yet, so the shell found below can only
  // have come from making the sheet. The count starts at -1 so that the 0 must really have been
  // written.
  model->Inquire_Regions(&regions, nullptr);
  ASSERT_EQ(regions.Size(), 1);
  int shells = -1;
  regions[0]->Inquire_Shells(nullptr, &shells);
  EXPECT_EQ(shells, 0);
  CurvedSheet* sheet = nullptr;
  ASSERT_EQ(CurvedSheet::Op_Create(model, &sheet, nullptr), Error::No_errors);
  ASSERT_NE(sheet, nullptr);
  RQ::Shell* const front = sheet->Inquire_Shell(true);
  EXPECT_NE(RQ::CurvedShell::Downcast(front), nullptr);
  // Both sides of the sheet lie in the same region, so front and back answer the very same shell
  // and not two equal ones.
  EXPECT_EQ(sheet->Inquire_Shell(false), front);
  EXPECT_EQ(front->Inquire_Region(), regions[0]);
  EXPECT_STREQ(sheet->Inquire_Description(), "Curved Sheet");
  EXPECT_STREQ(CurvedSheet::Static_ClassID().Inquire_Description(), "CurvedSheet");
  EXPECT_TRUE(sheet->Is_CurvedTopology());
  EXPECT_EQ(sheet->Inquire_Factory(), RQ::CurvedTopologyFactory::Instance());
  // A second sheet finds the shell there.
  CurvedSheet* second = nullptr;
  ASSERT_EQ(CurvedSheet::Op_Create(model, &second, nullptr), Error::No_errors);
  EXPECT_EQ(second->Inquire_Shell(true), front);
  // The count is still 1 after two sheets: the second one was put on the existing shell instead of
  // getting a shell of its own.
  regions[0]->Inquire_Shells(nullptr, &shells);
  EXPECT_EQ(shells, 1);
  EXPECT_EQ(model->Delete(), Error::No_errors);
}

TEST(CurvedSheet, SurfacesAreListedOnceInFaceOrderWithoutNulls)
{
  RQ::Plane* const low = New_Plane(0.0);
  RQ::Plane* const high = New_Plane(1.0);
  // The higher plane comes first and again last, with a face without a surface between. The
  // expected answer {high, low} therefore shows order of first use, a repeat dropped and the null
  // skipped, and not an order by height.
  FacesScene const scene({high, nullptr, low, high});
  RQ::EntityList<RQ::Surface> surfaces;
  // A leftover entry in the list must be gone afterwards: were the surfaces appended to it, the
  // size would be 3 and not 2.
  surfaces.Append(nullptr);
  scene.sheet->Inquire_Surfaces(&surfaces);
  ASSERT_EQ(surfaces.Size(), 2);
  EXPECT_EQ(surfaces[0], high);
  EXPECT_EQ(surfaces[1], low);
}

TEST(CurvedSheet, AnAbsoluteToleranceIsSharedByTheFacesAndARelativeOneHandedToEach)
{
  FacesScene const scene({New_Plane(0.0), New_Plane(1.0)});
  struct Case
  {
    bool relative;
    double perFace;
  };
  // With two faces an absolute 0.01 is split into 0.01 / 2 = 0.005 for each, while a relative 0.01
  // reaches both unchanged. The exact comparison below holds because halving a double loses
  // nothing.
  for (Case const c : {Case{false, 0.005}, Case{true, 0.01}})
  {
    SCOPED_TRACE(c.relative ? "relative" : "absolute");
    // Made anew in each round, so the tolerances of the absolute case are cleared before the
    // relative one is recorded.
    IntegrationStandIn const standIn;
    double area = -1.0;
    EXPECT_EQ(scene.sheet->Compute_Area(0.01, c.relative, &area), Error::No_errors);
    EXPECT_EQ(area, 2.0);
    EXPECT_EQ(IntegrationStandIn::Tolerances(), (std::vector<double>{c.perFace, c.perFace}));
  }
}

TEST(CurvedSheet, AFailingFaceDoesNotStopTheSumAndASheetWithoutFacesHasNoArea)
{
  // The face without a surface stands in the middle, so the third recorded tolerance proves that
  // the sum went on after the failure.
  FacesScene const scene({New_Plane(0.0), nullptr, New_Plane(1.0)});
  {
    IntegrationStandIn const standIn;
    double area = -1.0;
    EXPECT_EQ(scene.sheet->Compute_Area(0.03, false, &area), Error::Missing_geometry);
    EXPECT_EQ(area, 3.0);
    EXPECT_EQ(IntegrationStandIn::Tolerances().size(), 3u);
  }
  // Without the integration installed the area is 0 and the missing report answers.
  RQTest::RecordingErrorHandler log;
  double area = -1.0;
  EXPECT_EQ(scene.sheet->Compute_Area(0.03, false, &area), Error::Missing_callback);
  EXPECT_EQ(area, 0.0);
  // One report for each of the three faces: the missing callback is met face by face and does not
  // end the loop at the first.
  EXPECT_EQ(log.Texts("error").size(), 3u);

  FacesScene const empty({});
  // The integration is still not installed here, yet no error comes back, because without faces
  // nothing asks for it.
  EXPECT_EQ(empty.sheet->Compute_Area(0.03, false, &area), Error::No_errors);
  EXPECT_EQ(area, 0.0);
}

TEST(CurvedSheet, CheckIntegrityChecksEveryFaceAndAnswersTheLastFailure)
{
  RQTest::RecordingErrorHandler log;
  RQ::Array<RQ::EntityError> errors;
  // A stale entry is put in so that the size of 0 below shows the list being emptied. The missing
  // surfaces are reported through the error handler and add nothing to this list.
  errors.Append(RQ::EntityError());
  FacesScene const scene({nullptr, New_Plane(0.0), nullptr});
  EXPECT_EQ(scene.sheet->Check_Integrity(2, &errors), Error::Missing_geometry);
  EXPECT_EQ(errors.Size(), 0);
  // Two equal messages, one for the first face and one for the third, show that the check went on
  // past the first failure and over the good face between.
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{"CurvedFace does not have support Surface!!\n",
                                                          "CurvedFace does not have support Surface!!\n"}));
  FacesScene const fine({New_Plane(0.0)});
  EXPECT_EQ(fine.sheet->Check_Integrity(0, nullptr), Error::No_errors);
  FacesScene const empty({});
  EXPECT_EQ(empty.sheet->Check_Integrity(0, nullptr), Error::No_errors);
}

TEST(CurvedSheet, RecordAndCopyKeepTheFacesInTheirSheet)
{
  varntest::ScratchFolder const folder("rq_curved_sheet");
  FacesScene const scene({New_Plane(0.0), New_Plane(1.0)});
  CurvedModel* read = nullptr;
  RQTest::Write_AndReadBack(scene.model, folder.file("sheet.xml"), true, &read, 3);
  ASSERT_NE(read, nullptr);
  CurvedModel* const copy = static_cast<CurvedModel*>(scene.model->Copy(true));
  for (CurvedModel const* model : {read, copy})
  {
    SCOPED_TRACE(model == read ? "read" : "copied");
    RQ::EntityList<RQ::Sheet> sheets;
    model->Inquire_Sheets(&sheets, nullptr);
    ASSERT_EQ(sheets.Size(), 1);
    CurvedSheet const* const sheet = CurvedSheet::Downcast(sheets[0]);
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet, scene.sheet);
    EXPECT_NE(sheet->Inquire_Shell(true), nullptr);
    RQ::EntityList<RQ::Face> faces;
    sheet->Inquire_Faces(&faces, nullptr);
    ASSERT_EQ(faces.Size(), 2);
    for (int i = 0; i < 2; i++)
    {
      EXPECT_EQ(faces[i]->Inquire_Sheet(), sheet);
      RQ::Plane const* const plane = RQ::Plane::Downcast(CurvedFace::Downcast(faces[i])->Inquire_Surface(nullptr));
      ASSERT_NE(plane, nullptr);
      // The planes were made at heights 0 and 1, so the height doubles as the face's index:
      // equality shows that each face kept its own surface and that the order survived.
      EXPECT_EQ(plane->Inquire_Frame().Origin()[2], static_cast<double>(i));
    }
  }
  // The scene deletes only its own model; the one read back and the copy are separate and have to
  // be deleted here.
  EXPECT_EQ(read->Delete(), Error::No_errors);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

namespace
{

// Corner points of the reshaping scenes: the unit square ABCD in z = 0, its neighbour
// across AB in z = 0 (y from -1 to 0, corners 4 and 5), the wall standing on AB (y = 0, z
// from 0 to 1, corners 6 and 7), and the square after the neighbour (corners 8 and 9).
std::vector<Vector3D> const Corners = {Vector3D(0, 0, 0),  Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0),
                                       Vector3D(0, -1, 0), Vector3D(1, -1, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 1),
                                       Vector3D(0, -2, 0), Vector3D(1, -2, 0)};
// Counter-clockwise seen from above, so the normal is +z. AB is run from 0 to 1; the faces joined
// to it below run it from 1 to 0, as neighbours with matching orientation must.
std::vector<int> const Square = {0, 1, 2, 3};
std::vector<int> const Neighbour = {1, 0, 4, 5};
// From corner 1 the X axis is (-1, 0, 0) and the last corner lies at (0, 0, 1), so the normal is
// their cross product (0, 1, 0). Against the square's (0, 0, 1) this makes a fold of 90 degrees.
std::vector<int> const Wall = {1, 0, 6, 7};
std::vector<int> const Beyond = {5, 4, 8, 9};

// The largest bending angle at an edge, as the sheet operations see it.
double Bending(RQ::CurvedEdge const* edge)
{
  // The edge must already be used by a face, because its first coedge is used without a check. The
  // angles are in degrees, and later tests feed this value back as a threshold.
  RQ::Interval angles;
  EXPECT_EQ(edge->Inquire_FirstCoedge()->Compute_BendingAngles(angles), Error::No_errors);
  return angles.Max();
}

int Faces_In(RQ::Sheet const* sheet)
{
  int count = 0;
  sheet->Inquire_Faces(nullptr, &count);
  return count;
}

int Sheets_In(CurvedModel const* model)
{
  int count = 0;
  model->Inquire_Sheets(nullptr, &count);
  return count;
}

} // namespace

TEST(CurvedSheet, TheBendingAnglesOfTheScenesAreThoseOfTheirPlanes)
{
  RQTest::CurvedPlanarFaceScene flat(Corners);
  flat.Face(Square);
  flat.Face(Neighbour);
  EXPECT_NEAR(Bending(flat.Edge(0, 1)), 0.0, 1e-9);
  RQTest::CurvedPlanarFaceScene folded(Corners);
  folded.Face(Square);
  folded.Face(Wall);
  EXPECT_NEAR(Bending(folded.Edge(0, 1)), 90.0, 1e-9);
}

TEST(CurvedSheet, InteriorStringEdgesAreChosenByTheirLargestBendingAngle)
{
  // One sheet of the square, its flat neighbour across AB and a wall on CD; both joints
  // stay in their strings (creases).
  std::vector<Vector3D> points = Corners;
  // Corners already holds indices 0 to 9, so these two become 10, above corner 2, and 11, above
  // corner 3. The face {3, 2, 10, 11} runs CD against the square and has the normal (0, -1, 0),
  // again 90 degrees from +z.
  points.push_back(Vector3D(1, 1, 1));
  points.push_back(Vector3D(0, 1, 1));
  RQTest::CurvedPlanarFaceScene scene(points);
  CurvedSheet* sheet = nullptr;
  ASSERT_EQ(CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
  scene.Face(sheet, Square);
  scene.Face(sheet, Neighbour);
  scene.Face(sheet, {3, 2, 10, 11});
  RQ::CurvedEdge* const flat = scene.Edge(0, 1);
  RQ::CurvedEdge* const folded = scene.Edge(2, 3);
  struct Case
  {
    RQ::Interval angles;
    std::vector<RQ::CurvedEdge*> edges;
  };
  // The flat joint bends by 0 and the folded one by 90. So [0, 0] takes only the first, which also
  // shows that the ends of the range count, [45, 180] only the second, [0, 180] both and [100,
  // 180] neither.
  for (Case const& c : {Case{RQ::Interval(0.0, 0.0), {flat}}, Case{RQ::Interval(45.0, 180.0), {folded}},
                        Case{RQ::Interval(0.0, 180.0), {flat, folded}}, Case{RQ::Interval(100.0, 180.0), {}}})
  {
    SCOPED_TRACE(c.angles.ToCharString().ConstData());
    RQ::EntityList<RQ::CurvedEdge> edges;
    EXPECT_EQ(sheet->Inquire_InteriorStringEdgesByAngle(c.angles, edges), Error::No_errors);
    std::vector<RQ::CurvedEdge*> found;
    for (int i = 0; i < edges.Size(); i++)
      found.push_back(edges[i]);
    // Both sides are sorted by address because the order in which the edges are listed is not part
    // of what is tested.
    std::sort(found.begin(), found.end());
    std::vector<RQ::CurvedEdge*> expected = c.edges;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
  }
}

TEST(CurvedSheet, SeparationAtSharpEdgesSplitsAFoldOnlyWhenItIsSharpEnough)
{
  struct Case
  {
    char const* what;
    double angle; // negative: the fold's own bending angle
    bool separates;
  };
  // The fold bends by 90 degrees, so 30 cuts it and 120 does not. The third case shows that the
  // limit is inclusive: an edge bending by exactly the given angle is separated.
  for (Case const& c : {Case{"30 degrees", 30.0, true}, Case{"120 degrees", 120.0, false},
                        Case{"the fold's own angle", -1.0, true}})
  {
    SCOPED_TRACE(c.what);
    RQTest::CurvedPlanarFaceScene scene(Corners);
    CurvedSheet* sheet = nullptr;
    ASSERT_EQ(CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
    CurvedFace* const square = scene.Face(sheet, Square);
    CurvedFace* const wall = scene.Face(sheet, Wall);
    // The fold becomes an edge inside the sheet, in no string.
    RQ::EntityList<RQ::Edge> fold;
    fold.Append(scene.Edge(0, 1));
    ASSERT_EQ(sheet->Op_Transfer_Edges(fold), Error::No_errors);
    ASSERT_EQ(scene.Edge(0, 1)->Inquire_String(), nullptr);
    // The computed angle is used and not a literal 90.0, since a rounding difference in the last
    // digit would turn the test of equality into one of slightly more or less.
    double const angle = c.angle < 0.0 ? Bending(scene.Edge(0, 1)) : c.angle;

    RQ::EntityList<CurvedSheet> made;
    made.Append(nullptr);
    // The flag starts as the opposite of what is expected, so a call that never writes it fails
    // the test. The null put into `made` above does the same for the list.
    bool separated = !c.separates;
    EXPECT_EQ(sheet->Separate_AtSharpEdges(angle, false, &made, &separated), Error::No_errors);
    EXPECT_EQ(separated, c.separates);
    if (!c.separates)
    {
      EXPECT_EQ(made.Size(), 0);
      EXPECT_EQ(Faces_In(sheet), 2);
      EXPECT_EQ(scene.Edge(0, 1)->Inquire_String(), nullptr);
      continue;
    }
    ASSERT_EQ(made.Size(), 1);
    ASSERT_NE(made[0], nullptr);
    EXPECT_NE(made[0], sheet);
    EXPECT_EQ(Faces_In(sheet), 1);
    EXPECT_EQ(Faces_In(made[0]), 1);
    EXPECT_NE(square->Inquire_Sheet(), wall->Inquire_Sheet());
    // Which of the two faces stays in the old sheet is left open; only that one of them does, and
    // that the other moved to the new one.
    EXPECT_TRUE(square->Inquire_Sheet() == sheet || wall->Inquire_Sheet() == sheet);
    // Once the sheet is cut, the fold is a border of two sheets and no longer an edge inside one,
    // so it has to be in a string again.
    EXPECT_NE(scene.Edge(0, 1)->Inquire_String(), nullptr);
    EXPECT_EQ(Sheets_In(scene.model), 2);
  }
}

TEST(CurvedSheet, MergingAtCommonEdgesJoinsSheetsOnlyAcrossSmoothEnoughEdges)
{
  struct Case
  {
    char const* what;
    double angle; // negative: the fold's own bending angle
    int merges;
  };
  // Here the comparison runs the other way from separation: the fold of 90 degrees merges at 120
  // and not at 30. The limit itself is included again, so an edge at exactly that angle is both
  // sharp enough to cut and smooth enough to join.
  for (Case const& c : {Case{"30 degrees", 30.0, 0}, Case{"120 degrees", 120.0, 1},
                        Case{"the fold's own angle", -1.0, 1}})
  {
    SCOPED_TRACE(c.what);
    RQTest::CurvedPlanarFaceScene scene(Corners);
    CurvedFace* const square = scene.Face(Square);
    CurvedFace* const wall = scene.Face(Wall);
    double const angle = c.angle < 0.0 ? Bending(scene.Edge(0, 1)) : c.angle;
    RQ::EntityList<CurvedSheet> sheets;
    sheets.Append(CurvedSheet::Downcast(square->Inquire_Sheet()));
    sheets.Append(CurvedSheet::Downcast(wall->Inquire_Sheet()));
    int count = -1;
    bool changed = c.merges == 0;
    EXPECT_EQ(CurvedSheet::Merge_AtCommonEdges(sheets, angle, false, &count, &changed), Error::No_errors);
    EXPECT_EQ(count, c.merges);
    EXPECT_EQ(changed, c.merges > 0);
    EXPECT_EQ(Sheets_In(scene.model), 2 - c.merges);
    // The list names only the sheets that are left.
    ASSERT_EQ(sheets.Size(), 2 - c.merges);
    // The sheet listed first survives and takes over the other's faces, so the square keeps its
    // sheet while the wall changes to it.
    EXPECT_EQ(sheets[0], square->Inquire_Sheet());
    if (c.merges == 0)
    {
      EXPECT_EQ(sheets[1], wall->Inquire_Sheet());
      EXPECT_NE(scene.Edge(0, 1)->Inquire_String(), nullptr);
      continue;
    }
    EXPECT_EQ(wall->Inquire_Sheet(), square->Inquire_Sheet());
    EXPECT_EQ(scene.Edge(0, 1)->Inquire_String(), nullptr);
  }
}

TEST(CurvedSheet, ThreeSmoothSheetsInARowMergeTwiceIntoTheFirstAndLeaveNoDeadEntry)
{
  RQTest::CurvedPlanarFaceScene scene(Corners);
  std::vector<CurvedFace*> faces = {scene.Face(Square), scene.Face(Neighbour), scene.Face(Beyond)};
  RQ::EntityList<CurvedSheet> sheets;
  for (CurvedFace* face : faces)
    sheets.Append(CurvedSheet::Downcast(face->Inquire_Sheet()));
  // Kept before the call, because merging takes the sheets it absorbs out of the list.
  CurvedSheet* const first = sheets[0];
  int count = 0;
  // The joints AB and 4-5 are both flat, so a limit of 1 degree accepts them. The second merge has
  // to work with the outcome of the first, as the middle sheet is gone by then. The last argument
  // may be null when the flag is not wanted.
  EXPECT_EQ(CurvedSheet::Merge_AtCommonEdges(sheets, 1.0, false, &count, nullptr), Error::No_errors);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(sheets.Size(), 1);
  EXPECT_EQ(sheets[0], first);
  EXPECT_EQ(Faces_In(first), 3);
  EXPECT_EQ(Sheets_In(scene.model), 1);
  for (CurvedFace* face : faces)
    EXPECT_EQ(face->Inquire_Sheet(), first);
  // The joints are edges inside the sheet now.
  EXPECT_EQ(scene.Edge(0, 1)->Inquire_String(), nullptr);
  EXPECT_EQ(scene.Edge(4, 5)->Inquire_String(), nullptr);
}

TEST(CurvedSheet, MergingCanFirstDissolveSmoothCreasesInsideASheet)
{
  for (bool dissolve : {false, true})
  {
    SCOPED_TRACE(dissolve ? "dissolving" : "keeping");
    RQTest::CurvedPlanarFaceScene scene(Corners);
    CurvedSheet* sheet = nullptr;
    ASSERT_EQ(CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
    scene.Face(sheet, Square);
    scene.Face(sheet, Neighbour);
    RQ::EntityList<CurvedSheet> sheets;
    sheets.Append(sheet);
    int count = -1;
    bool changed = !dissolve;
    // Both faces are in the one listed sheet, so there is nothing to merge and the count stays 0
    // in both rounds. The flag still turns true when the flat crease on AB is dissolved: it
    // reports any change, not only merges.
    EXPECT_EQ(CurvedSheet::Merge_AtCommonEdges(sheets, 10.0, dissolve, &count, &changed), Error::No_errors);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(changed, dissolve);
    EXPECT_EQ(scene.Edge(0, 1)->Inquire_String() == nullptr, dissolve);
    EXPECT_EQ(sheets.Size(), 1);
  }
}

TEST(CurvedSheet, ASharpEdgeThatDividesNothingStaysACreaseOnlyWhenStringsAreKept)
{
  // Four triangles fanned around O, the last two lifted out of z = 0 unevenly, so that one
  // spoke bends more than the others; cut there, the fan stays connected round the others.
  std::vector<Vector3D> const points = {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0), Vector3D(-1, 0.5, 0),
                                        Vector3D(0, -1, 1)};
  for (bool keep : {true, false})
  {
    SCOPED_TRACE(keep ? "keeping strings" : "removing strings");
    RQTest::CurvedPlanarFaceScene scene(points);
    CurvedSheet* sheet = nullptr;
    ASSERT_EQ(CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
    for (std::vector<int> const& corners : {std::vector<int>{0, 1, 2}, std::vector<int>{0, 2, 3},
                                            std::vector<int>{0, 3, 4}, std::vector<int>{0, 4, 1}})
      ASSERT_NE(scene.Face(sheet, corners), nullptr);
    RQ::EntityList<RQ::Edge> spokes;
    std::vector<double> bending;
    // Spokes and angles are filled side by side, so the position of the largest angle is also that
    // of its edge. The face normals (0, 0, 1) twice, (0.5, 1, 1) and (0, 1, 1) give about 45, 0,
    // 48.2 and 19.5 degrees for spokes 1 to 4.
    for (int ring = 1; ring <= 4; ring++)
    {
      spokes.Append(scene.Edge(0, ring));
      bending.push_back(Bending(scene.Edge(0, ring)));
    }
    ASSERT_EQ(sheet->Op_Transfer_Edges(spokes), Error::No_errors);
    std::vector<double> sorted = bending;
    std::sort(sorted.begin(), sorted.end());
    // The limit used below lies midway between the two largest angles, about 46.6, and picks out
    // one spoke only if these are clearly apart; here the gap is about 3.2 degrees.
    ASSERT_GT(sorted[3], sorted[2] + 1.0);
    RQ::Edge* const sharpest = spokes[static_cast<int>(std::max_element(bending.begin(), bending.end()) -
                                                       bending.begin())];

    RQ::EntityList<CurvedSheet> made;
    bool separated = !keep;
    EXPECT_EQ(sheet->Separate_AtSharpEdges(0.5 * (sorted[2] + sorted[3]), keep, &made, &separated), Error::No_errors);
    // No sheet is split off in either round, since the two faces at the cut spoke remain joined
    // through the other three. With strings kept the flag is still true, because the spoke has
    // become a crease.
    EXPECT_EQ(separated, keep);
    EXPECT_EQ(made.Size(), 0);
    EXPECT_EQ(Faces_In(sheet), 4);
    EXPECT_EQ(sharpest->Inquire_String() != nullptr, keep);
    for (int i = 0; i < spokes.Size(); i++)
    {
      if (spokes[i] != sharpest)
      {
        EXPECT_EQ(spokes[i]->Inquire_String(), nullptr);
      }
    }
  }
}

TEST(CurvedSheet, ABendingAngleThatCannotBeComputedIsAnsweredButStopsNothing)
{
  // The wall loses its surface, so the angle at its joint with the square is unknown.
  struct Case
  {
    char const* what;
    bool merging;
    bool keep;
  };
  for (Case const& c : {Case{"separating", false, false}, Case{"separating, keeping strings", false, true},
                        Case{"merging", true, false}})
  {
    SCOPED_TRACE(c.what);
    RQTest::CurvedPlanarFaceScene scene(Corners);
    CurvedSheet* sheet = nullptr;
    if (c.merging)
    {
      scene.Face(Square);
      // The surface is taken away only after the face is built, because making its loop needs the
      // plane for the (u,v) segments.
      ASSERT_EQ(scene.Face(Wall)->Detach_Surface(), Error::No_errors);
      RQ::EntityList<CurvedSheet> sheets;
      RQ::EntityList<RQ::Sheet> all;
      scene.model->Inquire_Sheets(&all, nullptr);
      for (int i = 0; i < all.Size(); i++)
        sheets.Append(CurvedSheet::Downcast(all[i]));
      int count = -1;
      bool changed = true;
      // The limit of 120 would merge a fold of 90 degrees, so it is the unknown angle alone that
      // keeps the sheets apart. The error is answered, while count, flag and list are still filled
      // in for the caller.
      EXPECT_EQ(CurvedSheet::Merge_AtCommonEdges(sheets, 120.0, true, &count, &changed), Error::Missing_geometry);
      EXPECT_EQ(count, 0);
      EXPECT_FALSE(changed);
      EXPECT_EQ(sheets.Size(), 2);
      EXPECT_EQ(Sheets_In(scene.model), 2);
      continue;
    }
    ASSERT_EQ(CurvedSheet::Op_Create(scene.model, &sheet, nullptr), Error::No_errors);
    scene.Face(sheet, Square);
    ASSERT_EQ(scene.Face(sheet, Wall)->Detach_Surface(), Error::No_errors);
    RQ::EntityList<RQ::Edge> fold;
    fold.Append(scene.Edge(0, 1));
    ASSERT_EQ(sheet->Op_Transfer_Edges(fold), Error::No_errors);
    RQ::EntityList<CurvedSheet> made;
    bool separated = !c.keep;
    // The limit of 30 would cut the fold if its angle were known. With the surface gone the edge
    // is not taken as sharp, and the sheet keeps both faces.
    EXPECT_EQ(sheet->Separate_AtSharpEdges(30.0, c.keep, &made, &separated), Error::Missing_geometry);
    // The separation ran over no edge: it split nothing off.
    EXPECT_EQ(made.Size(), 0);
    // The flag follows `keep` here and not the number of new sheets: with strings kept it is true
    // although `made` is empty, so a caller who wants to know about new sheets has to look at the
    // list.
    EXPECT_EQ(separated, c.keep);
    EXPECT_EQ(Faces_In(sheet), 2);
  }
}
