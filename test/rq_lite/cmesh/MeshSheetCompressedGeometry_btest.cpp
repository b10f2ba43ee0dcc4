// Tests of the geometry and editing of compressed mesh sheets: the integration of one
// compressed element (its flat sub-triangles and boundary segments), the box, area and
// degree answered by a sheet's compressed form, the mass properties of a compressed sheet
// against those of its mesh faces, surface-vertex normals and reversal of a compressed
// sheet (worked in expanded form, the sheet left compressed), and the Euler operators
// dropping the cached form of the uncompressed sheets they edit.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <functional>
#include <vector>

#include "rq/base/MassProperties.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/mesh/MeshFaceIntegration2D.h"
#include "rq/topology/Coedge.h"
#include "rq_lite/cmesh/CompressedSheetScene.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::CMeshElement;
using RQ::CMeshServices;
using RQ::CMeshSheetFace;
using RQ::EntityList;
using RQ::Error;
using RQ::MassProperties;
using RQ::MeshSheet;
using RQ::SurfaceVertex;
using RQ::Vector3D;

constexpr double kTight = 1e-12;
double const kRoot2 = std::sqrt(2.0);

void Expect_Near(Vector3D const& got, Vector3D const& want, double tolerance = kTight)
{
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(got[k], want[k], tolerance) << "coordinate " << k;
}

// Every field of two mass-property records agrees.
void Expect_SameProperties(MassProperties const& got, MassProperties const& want)
{
  EXPECT_NEAR(got.volume, want.volume, 1e-12);
  EXPECT_NEAR(got.area, want.area, 1e-12);
  EXPECT_NEAR(got.length, want.length, 1e-12);
  EXPECT_NEAR(got.mass, want.mass, 1e-12);
  Expect_Near(got.centroid, want.centroid, 1e-12);
  double const g[6] = {got.Ixx, got.Iyy, got.Izz, got.Ixy, got.Iyz, got.Izx};
  double const w[6] = {want.Ixx, want.Iyy, want.Izz, want.Ixy, want.Iyz, want.Izx};
  for (int k = 0; k < 6; k++)
    EXPECT_NEAR(g[k], w[k], 1e-12) << "inertia term " << k;
}

// ---- One element integrated on its own ----

struct ElementCase
{
  char const* name;
  CMeshElement::Type type;
  std::vector<Vector3D> points; // node order of the type
  int corners;                  // the first `corners` nodes are corners, the rest mid-edge
  double area;
  double length;
};

// Flat elements in z = 0 (counter-clockwise seen from +z unless named otherwise).
std::vector<ElementCase> const kElements = {
  {"Tri3", CMeshElement::Tri3, {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0)}, 3, 0.5, 2 + kRoot2},
  {"Tri3 clockwise, area unsigned",
   CMeshElement::Tri3,
   {Vector3D(0, 0, 0), Vector3D(0, 1, 0), Vector3D(1, 0, 0)},
   3,
   0.5,
   2 + kRoot2},
  {"Quad4",
   CMeshElement::Quad4,
   {Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(2, 1, 0), Vector3D(0, 1, 0)},
   4,
   2.0,
   6.0},
  {"Tri6 (six boundary segments)",
   CMeshElement::Tri6,
   {Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(0, 2, 0), Vector3D(1, 0, 0), Vector3D(1, 1, 0),
    Vector3D(0, 1, 0)},
   3,
   2.0,
   4 + 2 * kRoot2},
};

struct ElementScene : RQTest::CompressedSheetScene
{
  ElementScene() { CMeshServices::Install(); }

  CMeshSheetFace Element(ElementCase const& c)
  {
    std::vector<SurfaceVertex*> nodes;
    for (size_t k = 0; k < c.points.size(); k++)
      nodes.push_back(Node(c.points[k], static_cast<int>(k) >= c.corners));
    return Record(c.type, nodes);
  }
};

TEST(MeshFaceIntegration2D, CompressedElementAddsItsSubTrianglesAndBoundary)
{
  for (ElementCase const& c : kElements)
  {
    SCOPED_TRACE(c.name);
    ElementScene scene;
    CMeshSheetFace const element = scene.Element(c);
    // Surface mode: a lamina of density 2 with its boundary's length.
    MassProperties lamina;
    EXPECT_EQ(MeshFaceIntegration2D::ProcessCMeshSheetFace(&element, 2.0,
                                                           MassProperties::Area | MassProperties::Length |
                                                             MassProperties::Mass,
                                                           true, nullptr, 0, &lamina),
              Error::No_errors);
    EXPECT_NEAR(lamina.area, c.area, kTight);
    EXPECT_NEAR(lamina.length, c.length, kTight);
    EXPECT_NEAR(lamina.mass, 2.0 * c.area, kTight);
    Vector3D mean(0, 0, 0);
    for (int k = 0; k < c.corners; k++)
      mean += c.points[k];
    mean *= 1.0 / c.corners;
    Expect_Near(lamina.centroid, mean);
    // Volume mode against an apex one below the plane: area / 3, the flag turning the sign;
    // the area is the unsigned one and no length is added.
    Vector3D const apex(0.3, 0.2, -1.0);
    double const sign = c.points[1].Y() == 1.0 && c.type == CMeshElement::Tri3 ? -1.0 : 1.0;
    for (unsigned char flip : {0, 1})
    {
      MassProperties solid;
      EXPECT_EQ(MeshFaceIntegration2D::ProcessCMeshSheetFace(
                  &element, 1.0, MassProperties::Volume | MassProperties::Area | MassProperties::Length, false, &apex,
                  flip, &solid),
                Error::No_errors);
      EXPECT_NEAR(solid.volume, (flip ? -sign : sign) * c.area / 3.0, kTight) << "flag " << int(flip);
      EXPECT_NEAR(solid.area, c.area, kTight);
      EXPECT_EQ(solid.length, 0.0);
    }
  }
}

TEST(MeshFaceIntegration2D, CompressedElementAddsIntoTheRecord)
{
  ElementScene scene;
  CMeshSheetFace const square = scene.Element(kElements[2]);
  MassProperties properties;
  properties.area = 7.0;
  properties.length = 1.0;
  ASSERT_EQ(MeshFaceIntegration2D::ProcessCMeshSheetFace(&square, 1.0, MassProperties::Area | MassProperties::Length,
                                                         true, nullptr, 0, &properties),
            Error::No_errors);
  EXPECT_NEAR(properties.area, 9.0, kTight);
  EXPECT_NEAR(properties.length, 7.0, kTight);
  // A record of no element type adds nothing.
  CMeshSheetFace const none;
  ASSERT_EQ(MeshFaceIntegration2D::ProcessCMeshSheetFace(&none, 1.0, MassProperties::Area | MassProperties::Length,
                                                         true, nullptr, 0, &properties),
            Error::No_errors);
  EXPECT_NEAR(properties.area, 9.0, kTight);
  EXPECT_NEAR(properties.length, 7.0, kTight);
}

// ---- A mesh sheet whose compressed form is made by hand ----

// A mesh sheet without faces whose registered compressed form holds the records given:
// the sheet is compressed, so every measure comes from the form. The form is deleted
// before the model (it deletes its surface vertices, which the scene therefore does not
// keep).
struct FormScene : RQTest::CompressedSheetScene
{
  MeshSheet* sheet = nullptr;
  RQTest::LooseCMeshSheet* form = nullptr;

  FormScene()
  {
    CMeshServices::Install();
    sheet = OpenSheet();
    form = new RQTest::LooseCMeshSheet(sheet);
    EXPECT_EQ(sheet->Inquire_CachedCMeshSheet(), form);
    EXPECT_TRUE(sheet->Inquire_Compressed());
  }
  ~FormScene() override
  {
    if (sheet->Inquire_CachedCMeshSheet() == form)
      form->Delete();
  }
  SurfaceVertex* Loose(Vector3D const& point, bool midEdge = false) { return Node(point, midEdge, false); }
  void Append(CMeshElement::Type type, std::vector<SurfaceVertex*> const& nodes)
  {
    EXPECT_GE(form->Append_CMeshSheetFace(Record(type, nodes), false), 0);
  }
};

TEST(MeshSheetCompressedGeometry, EmptyCompressedSheetHasNoExtents)
{
  FormScene scene;
  RQ::EntityExtentBox const extent = scene.sheet->Compute_ExtentBox();
  EXPECT_EQ(extent.error, Error::No_extents);
  EXPECT_FALSE(extent.box.Valid());
  EXPECT_EQ(scene.sheet->Compute_Area(), 0.0);
  MassProperties properties;
  properties.area = 5.0;
  EXPECT_EQ(scene.sheet->Compute_MassProperties(1.0, MassProperties::Area, 0.0, false, &properties, true, nullptr, 0),
            Error::No_errors);
  EXPECT_EQ(properties.area, 0.0);
}

TEST(MeshSheetCompressedGeometry, CompressedFormAnswersBoxAreaAndDegree)
{
  FormScene scene;
  // A quadratic triangle with straight sides (legs 2) and a linear one beside it.
  SurfaceVertex* const a = scene.Loose(Vector3D(0, 0, 0));
  SurfaceVertex* const b = scene.Loose(Vector3D(2, 0, 0));
  SurfaceVertex* const c = scene.Loose(Vector3D(0, 2, 0));
  SurfaceVertex* const ab = scene.Loose(Vector3D(1, 0, 0), true);
  SurfaceVertex* const bc = scene.Loose(Vector3D(1, 1, 0), true);
  SurfaceVertex* const ca = scene.Loose(Vector3D(0, 1, 0), true);
  SurfaceVertex* const d = scene.Loose(Vector3D(3, 1, 4));
  scene.Append(CMeshElement::Tri6, {a, b, c, ab, bc, ca});
  scene.Append(CMeshElement::Tri3, {b, d, c});
  EXPECT_EQ(scene.sheet->Inquire_Degree(), 2);
  RQ::EntityExtentBox const extent = scene.sheet->Compute_ExtentBox();
  EXPECT_EQ(extent.error, Error::No_errors);
  double const lower[3] = {0, 0, 0}, upper[3] = {3, 2, 4};
  for (int k = 0; k < 3; k++)
  {
    EXPECT_NEAR(extent.box[k].Min(), lower[k], kTight);
    EXPECT_NEAR(extent.box[k].Max(), upper[k], kTight);
  }
  double const second = 0.5 * (Vector3D(1, 1, 4).CrossProduct(Vector3D(-2, 2, 0))).Magnitude();
  EXPECT_NEAR(scene.sheet->Compute_Area(), 2.0 + second, kTight);
  // The perimeter of a compressed sheet is the sum of its elements' perimeters.
  MassProperties properties;
  ASSERT_EQ(scene.sheet->Compute_MassProperties(1.0, MassProperties::Area | MassProperties::Length, 0.0, false,
                                                &properties, true, nullptr, 0),
            Error::No_errors);
  EXPECT_NEAR(properties.area, 2.0 + second, kTight);
  double const sides = (4 + 2 * kRoot2) + (Vector3D(1, 1, 4).Magnitude() + Vector3D(-3, 1, -4).Magnitude() + 2 * kRoot2);
  EXPECT_NEAR(properties.length, sides, kTight);
}

// ---- Sheets compressed from their mesh faces ----

// The unit cube's sheet (outward faces), each square cut into two triangles when asked.
struct CubeScene : RQTest::MeshCube
{
  explicit CubeScene(bool triangles)
  {
    CMeshServices::Install();
    if (triangles)
    {
      EXPECT_EQ(sheet->Triangulate_Faces(), Error::No_errors);
    }
  }
  MassProperties Properties(bool surfaceMode, unsigned char flip) const
  {
    Vector3D const apex(0.3, 0.2, 0.1);
    MassProperties properties;
    int const what = surfaceMode ? MassProperties::Area | MassProperties::Length | MassProperties::Mass
                                 : MassProperties::Volume | MassProperties::Area | MassProperties::Mass;
    EXPECT_EQ(sheet->Compute_MassProperties(1.5, what, 0.0, false, &properties, surfaceMode, &apex, flip),
              Error::No_errors);
    return properties;
  }
  // The surface vertices of the sheet (from its compressed form when compressed).
  EntityList<SurfaceVertex> SurfaceVertices() const
  {
    EntityList<SurfaceVertex> list;
    sheet->Inquire_SurfaceVertices(&list);
    return list;
  }
};

TEST(MeshSheetCompressedGeometry, CompressedTri3SheetKeepsTheMassPropertiesOfItsFaces)
{
  CubeScene scene(true);
  struct Mode
  {
    bool surface;
    unsigned char flip;
  };
  Mode const modes[] = {{true, 0}, {false, 0}, {false, 1}};
  std::vector<MassProperties> faces;
  for (Mode const& m : modes)
    faces.push_back(scene.Properties(m.surface, m.flip));
  double const area = scene.sheet->Compute_Area();
  ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
  ASSERT_TRUE(scene.sheet->Inquire_Compressed());
  EXPECT_EQ(scene.sheet->Inquire_FirstFace(), nullptr);
  EXPECT_NEAR(scene.sheet->Compute_Area(), area, kTight);
  EXPECT_NEAR(area, 6.0, kTight);
  for (size_t i = 0; i < faces.size(); i++)
  {
    SCOPED_TRACE(modes[i].surface ? "laminar" : (modes[i].flip ? "volume, flag set" : "volume"));
    Expect_SameProperties(scene.Properties(modes[i].surface, modes[i].flip), faces[i]);
  }
  // Twelve triangles with sides 1, 1 and the square's diagonal.
  EXPECT_NEAR(faces[0].length, 12 * (2 + kRoot2), 1e-12);
  EXPECT_NEAR(faces[1].volume, 1.0, 1e-12);
  EXPECT_NEAR(faces[2].volume, -1.0, 1e-12);
  EXPECT_EQ(scene.sheet->Inquire_Degree(), 1);
}

// Outward unit normals of the cube at its corners: each corner's fan has three faces.
void Expect_CornerNormals(EntityList<SurfaceVertex> const& surfaceVertices, double sign)
{
  ASSERT_EQ(surfaceVertices.Size(), 8);
  for (int i = 0; i < surfaceVertices.Size(); i++)
  {
    Vector3D const point = surfaceVertices[i]->Inquire_MeshVertex()->Inquire_Point();
    Vector3D outward(2 * point.X() - 1, 2 * point.Y() - 1, 2 * point.Z() - 1);
    outward *= sign / std::sqrt(3.0);
    Expect_Near(surfaceVertices[i]->Inquire_Normal(), outward, 1e-12);
  }
}

TEST(MeshSheetCompressedGeometry, NormalsOfACompressedSheetLeaveItCompressed)
{
  CubeScene scene(false);
  for (int i = 0; i < scene.SurfaceVertices().Size(); i++)
    scene.SurfaceVertices()[i]->Assign_Normal(Vector3D(2, 2, 2));
  ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
  ASSERT_TRUE(scene.sheet->Inquire_Compressed());
  EXPECT_EQ(scene.sheet->Compute_SurfaceVertexNormals(), Error::No_errors);
  EXPECT_TRUE(scene.sheet->Inquire_Compressed());
  EXPECT_NE(scene.sheet->Inquire_CachedCMeshSheet(), nullptr);
  EXPECT_EQ(scene.sheet->Inquire_FirstFace(), nullptr);
  Expect_CornerNormals(scene.SurfaceVertices(), 1.0);
}

TEST(MeshSheetCompressedGeometry, ReversingACompressedSheetTurnsNormalsAndElements)
{
  CubeScene scene(false);
  ASSERT_EQ(scene.sheet->Compute_SurfaceVertexNormals(), Error::No_errors);
  ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
  ASSERT_NEAR(scene.Properties(false, 0).volume, 1.0, 1e-12);
  EXPECT_EQ(scene.sheet->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_TRUE(scene.sheet->Inquire_Compressed());
  Expect_CornerNormals(scene.SurfaceVertices(), -1.0);
  // The elements turned with the normals: the compressed sheet now bounds the cube from
  // inside, and so do its faces once expanded.
  EXPECT_NEAR(scene.Properties(false, 0).volume, -1.0, 1e-12);
  ASSERT_EQ(scene.sheet->Expand(), Error::No_errors);
  EXPECT_NEAR(scene.Properties(false, 0).volume, -1.0, 1e-12);
  Expect_CornerNormals(scene.SurfaceVertices(), -1.0);
}

// A sheet bounded by strings, compressed with them: an edit made in expanded form leaves
// the sheet and every one of its strings compressed again.
TEST(MeshSheetCompressedGeometry, EditsInExpandedFormLeaveTheSheetAndItsStringsCompressed)
{
  struct Edit
  {
    char const* name;
    double normalZ;
    std::function<Error(MeshSheet*)> run;
  };
  Edit const edits[] = {
    {"normals", 1.0, [](MeshSheet* sheet) { return sheet->Compute_SurfaceVertexNormals(); }},
    {"reversal", -1.0, [](MeshSheet* sheet) { return sheet->Op_Reverse_Orientation(); }},
  };
  for (Edit const& edit : edits)
  {
    SCOPED_TRACE(edit.name);
    CMeshServices::Install();
    RQTest::MeshSquareSheet scene;
    ASSERT_EQ(scene.sheet->Compute_SurfaceVertexNormals(), Error::No_errors);
    ASSERT_EQ(scene.model->Compress(), Error::No_errors);
    ASSERT_TRUE(scene.sheet->Inquire_Compressed());
    for (RQ::MeshString* string : scene.strings)
      ASSERT_TRUE(string->Inquire_Compressed());
    EXPECT_EQ(edit.run(scene.sheet), Error::No_errors);
    EXPECT_TRUE(scene.sheet->Inquire_Compressed());
    for (RQ::MeshString* string : scene.strings)
      EXPECT_TRUE(string->Inquire_Compressed());
    EntityList<SurfaceVertex> surfaceVertices;
    scene.sheet->Inquire_SurfaceVertices(&surfaceVertices);
    EXPECT_EQ(surfaceVertices.Size(), 9);
    for (int i = 0; i < surfaceVertices.Size(); i++)
      Expect_Near(surfaceVertices[i]->Inquire_Normal(), Vector3D(0, 0, edit.normalZ));
    EXPECT_NEAR(scene.sheet->Compute_Area(), 4.0, kTight);
  }
}

// The first coedge of face `f` of the sheet (faces in the sheet's order), and the first
// coedge of the sheet whose diagonal may be swapped.
RQ::MeshCoedge* FaceCoedge(MeshSheet const* sheet, int f)
{
  EntityList<RQ::Face> faces;
  sheet->Inquire_Faces(&faces, nullptr);
  return f < faces.Size() ? RQ::MeshCoedge::Downcast(RQ::MeshFace::Downcast(faces[f])->Inquire_AnyCoedge()) : nullptr;
}

RQ::MeshCoedge* SwappableCoedge(MeshSheet const* sheet)
{
  EntityList<RQ::Face> faces;
  sheet->Inquire_Faces(&faces, nullptr);
  for (int f = 0; f < faces.Size(); f++)
  {
    EntityList<RQ::Coedge> coedges;
    faces[f]->Inquire_Coedges(&coedges, nullptr);
    for (int c = 0; c < coedges.Size(); c++)
    {
      RQ::MeshCoedge* const coedge = RQ::MeshCoedge::Downcast(coedges[c]);
      RQ::Coedge* const mate = coedge->Inquire_NextAroundEdge();
      // A diagonal of one square: both triangles lie in one plane.
      if (mate && RQ::MeshFace::Downcast(faces[f])->Inquire_Coplanar(RQ::MeshFace::Downcast(mate->Inquire_Face())) &&
          coedge->MeshOp_Inquire_Swappable())
        return coedge;
    }
  }
  return nullptr;
}

// An uncompressed cube sheet that still caches the compressed form of an earlier
// compression (its faces made again by the expansion); each edit must drop that form, a
// query must not.
TEST(MeshSheetCompressedGeometry, EulerEditsDropTheCachedFormOfAnUncompressedSheet)
{
  struct Edit
  {
    char const* name;
    bool triangles;
    bool drops;
    std::function<Error(MeshSheet*)> run;
  };
  Edit const edits[] = {
    {"area, mass properties and degree (queries)", false, false,
     [](MeshSheet* sheet) {
       sheet->Compute_Area();
       sheet->Inquire_Degree();
       MassProperties properties;
       return sheet->Compute_MassProperties(1.0, MassProperties::Area, 0.0, false, &properties, true, nullptr, 0);
     }},
    {"edge split", false, true,
     [](MeshSheet* sheet) {
       RQ::MeshEdge* edge = nullptr;
       RQ::MeshVertex* vertex = nullptr;
       RQ::MeshCoedge* const coedge = FaceCoedge(sheet, 0);
       Vector3D middle = coedge->Inquire_Edge()->Inquire_StartVertex()->Inquire_Point();
       middle += coedge->Inquire_Edge()->Inquire_EndVertex()->Inquire_Point();
       middle *= 0.5;
       return RQ::MeshEdge::Downcast(coedge->Inquire_Edge())->Euler_Split(true, middle, nullptr, &edge, &vertex);
     }},
    {"face cut by a diagonal", false, true,
     [](MeshSheet* sheet) {
       RQ::MeshEdge* edge = nullptr;
       RQ::MeshFace* face = nullptr;
       RQ::MeshCoedge* const coedge = FaceCoedge(sheet, 1);
       RQ::MeshCoedge* const opposite =
         RQ::MeshCoedge::Downcast(coedge->Inquire_NextInLoop()->Inquire_NextInLoop());
       return RQ::MeshLoop::Downcast(coedge->Inquire_Loop())->Euler_Make_EdgeAndFace(coedge, opposite, &edge, &face);
     }},
    {"face reversal", false, true,
     [](MeshSheet* sheet) { return RQ::MeshFace::Downcast(FaceCoedge(sheet, 2)->Inquire_Face())->Op_Reverse_Orientation(); }},
    {"dangling edge into a face", false, true,
     [](MeshSheet* sheet) {
       RQ::MeshEdge* edge = nullptr;
       RQ::MeshVertex* vertex = nullptr;
       RQ::MeshCoedge* const coedge = FaceCoedge(sheet, 3);
       Vector3D tip = coedge->Inquire_StartVertex()->Inquire_Point();
       tip += coedge->Inquire_EndVertex()->Inquire_Point();
       tip *= 0.5;
       return RQ::MeshLoop::Downcast(coedge->Inquire_Loop())
         ->Euler_Make_EdgeAndVertex(coedge, tip, nullptr, &edge, &vertex);
     }},
    {"diagonal killed with its face", true, true,
     [](MeshSheet* sheet) -> Error {
       RQ::MeshCoedge* const coedge = SwappableCoedge(sheet);
       if (!coedge)
         return Error::Invalid_entity;
       return coedge->Inquire_Edge()->Euler_Kill_WithFace(coedge->Inquire_NextAroundEdge()->Inquire_Face());
     }},
    {"diagonal swap", true, true,
     [](MeshSheet* sheet) -> Error {
       RQ::MeshCoedge* const coedge = SwappableCoedge(sheet);
       return coedge ? coedge->MeshOp_Swap_Diag(false) : Error::Invalid_entity;
     }},
  };
  for (Edit const& edit : edits)
  {
    SCOPED_TRACE(edit.name);
    CubeScene scene(edit.triangles);
    ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
    ASSERT_EQ(scene.sheet->Expand(), Error::No_errors);
    ASSERT_FALSE(scene.sheet->Inquire_Compressed());
    ASSERT_NE(scene.sheet->Inquire_CachedCMeshSheet(), nullptr);
    // The edits' own information and debug messages are not looked at here.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(edit.run(scene.sheet), Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
    EXPECT_EQ(scene.sheet->Inquire_CachedCMeshSheet() == nullptr, edit.drops);
    EXPECT_FALSE(scene.sheet->Inquire_Compressed());
  }
}

} // namespace

namespace
{

// Half the magnitude of (b - a) x (c - a).
double TriangleArea(Vector3D const& a, Vector3D b, Vector3D c)
{
  b -= a;
  c -= a;
  return 0.5 * b.CrossProduct(c).Magnitude();
}

// A curved quadratic triangle and a non-planar quadrilateral, their nodes moved off the
// plane z = 0 by seeded random amounts, in one compressed sheet: its area is the sum of
// the elements' flat pieces (the Tri6's corner triangles and middle one, the Quad4's
// triangles on the diagonal from node 1 to node 3) before and after the sheet is expanded
// into mesh faces, and again once compressed anew.
TEST(MeshSheetCompressedGeometry, BothFormsOfACurvedSheetHaveOneArea)
{
  std::mt19937 random(161);
  std::uniform_real_distribution<double> lift(-0.4, 0.4);
  for (int trial = 0; trial < 20; trial++)
  {
    SCOPED_TRACE(trial);
    FormScene scene;
    std::vector<Vector3D> tri = {Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(0, 2, 0),
                                 Vector3D(1, 0, 0), Vector3D(1, 1, 0), Vector3D(0, 1, 0)};
    std::vector<Vector3D> quad = {Vector3D(3, 0, 0), Vector3D(5, 0, 0), Vector3D(5, 2, 0), Vector3D(3, 2, 0)};
    for (Vector3D& p : tri)
      p[2] = lift(random);
    for (Vector3D& p : quad)
      p[2] = lift(random);
    std::vector<SurfaceVertex*> triNodes, quadNodes;
    for (size_t k = 0; k < tri.size(); k++)
      triNodes.push_back(scene.Loose(tri[k], k >= 3));
    for (Vector3D const& p : quad)
      quadNodes.push_back(scene.Loose(p));
    scene.Append(CMeshElement::Tri6, triNodes);
    scene.Append(CMeshElement::Quad4, quadNodes);
    double const want = TriangleArea(tri[0], tri[3], tri[5]) + TriangleArea(tri[5], tri[3], tri[4]) +
                        TriangleArea(tri[5], tri[4], tri[2]) + TriangleArea(tri[1], tri[4], tri[3]) +
                        TriangleArea(quad[0], quad[1], quad[3]) + TriangleArea(quad[3], quad[1], quad[2]);
    EXPECT_NEAR(scene.sheet->Compute_Area(), want, kTight);
    ASSERT_EQ(scene.sheet->Expand(), Error::No_errors);
    ASSERT_FALSE(scene.sheet->Inquire_Compressed());
    EXPECT_NE(scene.sheet->Inquire_FirstFace(), nullptr);
    EXPECT_NEAR(scene.sheet->Compute_Area(), want, kTight);
    ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
    ASSERT_TRUE(scene.sheet->Inquire_Compressed());
    EXPECT_NEAR(scene.sheet->Compute_Area(), want, kTight);
  }
}

} // namespace
