// Tests of the curved sheet: creation on the infinite region's shell, the distinct
// surfaces of its faces, the mass properties handed to the face integration, the
// integrity check over its faces, the record and the copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/MassProperties.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedShell.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/surfaces/Plane.h"
#include "rq/topology/Region.h"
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
  regions[0]->Inquire_Shells(nullptr, &shells);
  EXPECT_EQ(shells, 1);
  EXPECT_EQ(model->Delete(), Error::No_errors);
}

TEST(CurvedSheet, SurfacesAreListedOnceInFaceOrderWithoutNulls)
{
  RQ::Plane* const low = New_Plane(0.0);
  RQ::Plane* const high = New_Plane(1.0);
  FacesScene const scene({high, nullptr, low, high});
  RQ::EntityList<RQ::Surface> surfaces;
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
  for (Case const c : {Case{false, 0.005}, Case{true, 0.01}})
  {
    SCOPED_TRACE(c.relative ? "relative" : "absolute");
    IntegrationStandIn const standIn;
    double area = -1.0;
    EXPECT_EQ(scene.sheet->Compute_Area(0.01, c.relative, &area), Error::No_errors);
    EXPECT_EQ(area, 2.0);
    EXPECT_EQ(IntegrationStandIn::Tolerances(), (std::vector<double>{c.perFace, c.perFace}));
  }
}

TEST(CurvedSheet, AFailingFaceDoesNotStopTheSumAndASheetWithoutFacesHasNoArea)
{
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
  EXPECT_EQ(log.Texts("error").size(), 3u);

  FacesScene const empty({});
  EXPECT_EQ(empty.sheet->Compute_Area(0.03, false, &area), Error::No_errors);
  EXPECT_EQ(area, 0.0);
}

TEST(CurvedSheet, CheckIntegrityChecksEveryFaceAndAnswersTheLastFailure)
{
  RQTest::RecordingErrorHandler log;
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError());
  FacesScene const scene({nullptr, New_Plane(0.0), nullptr});
  EXPECT_EQ(scene.sheet->Check_Integrity(2, &errors), Error::Missing_geometry);
  EXPECT_EQ(errors.Size(), 0);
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
      EXPECT_EQ(plane->Inquire_Frame().Origin()[2], static_cast<double>(i));
    }
  }
  EXPECT_EQ(read->Delete(), Error::No_errors);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}
