// Tests of the compressed region's separation and bounding faces: the cells connected
// across shared faces (a covering sheet face is not crossed), moving cells between
// compressed regions (the source deleted when emptied, else its holes filled from the
// back), separating a region into mesh regions of its own that merge with the regions
// their covering sheets name, a failed face cache stopping the separation, the bounding
// sheet made over uncovered faces, and the finishing of a mesh model that holds a
// compressed region of cells of each node layout.
#include "rq/cmesh/CMeshRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "rq/base/Tetrahedron.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshShell.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Array;
using RQ::CMeshCell;
using RQ::CMeshElement;
using RQ::CMeshRegion;
using RQ::EntityList;
using RQ::Error;
using RQ::MeshRegion;
using RQ::MeshSheet;
using RQ::MeshVertex;
using RQ::Vector3D;
using RQTest::RecordingErrorHandler;

namespace
{

typedef std::vector<MeshVertex*> Nodes;

EntityList<RQ::Region> Regions(RQ::Model const* model)
{
  EntityList<RQ::Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  return regions;
}

EntityList<RQ::Sheet> Sheets(RQ::Model const* model)
{
  EntityList<RQ::Sheet> sheets;
  model->Inquire_Sheets(&sheets, nullptr);
  return sheets;
}

Nodes NodesOf(CMeshCell const& cell)
{
  return Nodes(cell.vertices_.get(), cell.vertices_.get() + cell.Inquire_NumVertices());
}

// The first node of every cell, in cell order (each test cell has a corner of its own there).
Nodes FirstNodes(CMeshRegion const* region)
{
  Nodes nodes;
  for (int i = 0; i < region->Inquire_NumCMeshCells(); i++)
    nodes.push_back(region->Inquire_CMeshCell(i).Inquire_Vertex(0));
  return nodes;
}

// The outward faces of a cell as rings of its node vertices, in face-table order.
std::vector<Nodes> CellFaces(CMeshElement::Type type, Nodes const& cell)
{
  RQ::CMeshCellFace const* rows = nullptr;
  int count = 0;
  EXPECT_TRUE(RQ::CMeshCellFace::CMeshCell_Inquire_CMeshCellFaces(type, &rows, &count));
  std::vector<Nodes> faces;
  for (int j = 0; j < count; j++)
  {
    Nodes ring;
    for (int k = 0; k < CMeshElement::Type_Inquire_NumVertices(rows[j].type_); k++)
      ring.push_back(cell[rows[j].vertices_[k]]);
    faces.push_back(ring);
  }
  return faces;
}

// A mesh test model whose vertices are shared by position, with helpers for cells, sheets
// of faces and a compressed form of its finite region.
struct CellScene : RQTest::MeshTestModel
{
  std::map<std::tuple<double, double, double>, MeshVertex*> byPoint;
  MeshRegion* finite = nullptr;

  explicit CellScene(bool withFinite = true) : MeshTestModel(withFinite)
  {
    RQ::CMeshServices::Install();
    if (withFinite)
      finite = MeshRegion::Downcast(Regions(model)[1]);
  }
  MeshVertex* At(Vector3D const& p)
  {
    MeshVertex*& vertex = byPoint[std::make_tuple(p[0], p[1], p[2])];
    if (!vertex)
      vertex = Vertex(p);
    return vertex;
  }
  // The cell of the type over its reference nodes moved by the offset.
  Nodes Cell(CMeshElement::Type type, Vector3D const& offset)
  {
    RQ::CMeshElementBasis const* const basis = RQ::CMeshElementBasisMapper::Singleton().Inquire_Basis(type);
    Nodes nodes;
    for (int i = 0; i < basis->Inquire_NumVertices(); i++)
    {
      Vector3D p;
      basis->VertexIndex_Inquire_Parameter(i, p);
      p += offset;
      nodes.push_back(At(p));
    }
    return nodes;
  }
  Nodes Tet(Vector3D const& offset) { return Cell(CMeshElement::Tet4, offset); }
  // A compressed sheet between the shells made of the faces.
  MeshSheet* CompressedSheet(std::vector<Nodes> const& faces, RQ::MeshShell* front, RQ::MeshShell* back)
  {
    RQ::MeshShell* shells[2] = {front, back};
    MeshSheet* sheet = nullptr;
    EXPECT_EQ(MeshSheet::Op_Create(model, &sheet, shells), Error::No_errors);
    for (Nodes const& ring : faces)
    {
      EntityList<MeshVertex> list;
      for (MeshVertex* v : ring)
        list.Append(v);
      Face(sheet, list);
    }
    EXPECT_EQ(sheet->Compress(), Error::No_errors);
    return sheet;
  }
  // The compressed form of the region holding the cells, appended with vertex-type
  // adjustment.
  static CMeshRegion* Form(MeshRegion* region, std::vector<Nodes> const& cells,
                           CMeshElement::Type type = CMeshElement::Tet4)
  {
    CMeshRegion* const form = CMeshRegion::Create(region);
    for (Nodes const& nodes : cells)
    {
      EntityList<MeshVertex> list;
      for (MeshVertex* v : nodes)
        list.Append(v);
      CMeshCell* stored = nullptr;
      EXPECT_EQ(form->Create_CMeshCell(&list, type, &stored), Error::No_errors);
    }
    return form;
  }
};

// The connected cells as cell indices.
std::vector<int> Connected(CMeshRegion const* region, int start)
{
  std::vector<int> indices;
  Array<CMeshCell*> const cells = region->Inquire_ConnectedCells(&region->Inquire_CMeshCell(start));
  for (int i = 0; i < cells.Size(); i++)
  {
    int index = -1;
    for (int c = 0; c < region->Inquire_NumCMeshCells(); c++)
      if (&region->Inquire_CMeshCell(c) == cells.ConstData()[i])
        index = c;
    indices.push_back(index);
  }
  return indices;
}

} // namespace

// Cells sharing an uncovered face are connected (the given one first); a compressed sheet
// face on the shared face separates them; cells that touch nowhere are connected only to
// themselves.
TEST(CMeshRegionSeparate, ConnectedCellsCrossOnlyUncoveredSharedFaces)
{
  struct Case
  {
    char const* name;
    CMeshElement::Type type;
    Vector3D secondOffset;
    bool coverShared;
    std::vector<int> fromFirst;
    std::vector<int> fromSecond;
  };
  std::vector<Case> const cases = {
    {"two Hex8 sharing an uncovered face", CMeshElement::Hex8, Vector3D(1, 0, 0), false, {0, 1}, {1, 0}},
    {"two Hex8 with a sheet face between", CMeshElement::Hex8, Vector3D(1, 0, 0), true, {0}, {1}},
    {"two disjoint Tet4", CMeshElement::Tet4, Vector3D(5, 0, 0), false, {0}, {1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CellScene scene;
    Nodes const first = scene.Cell(c.type, Vector3D(0, 0, 0));
    Nodes const second = scene.Cell(c.type, c.secondOffset);
    if (c.coverShared)
    {
      // The first cube's face at x = 1 (table row whose nodes all lie there).
      std::vector<Nodes> shared;
      for (Nodes const& ring : CellFaces(c.type, first))
      {
        bool onPlane = true;
        for (MeshVertex* v : ring)
          onPlane = onPlane && v->Inquire_Point()[0] == 1.0;
        if (onPlane)
          shared.push_back(ring);
      }
      ASSERT_EQ(shared.size(), 1u);
      scene.CompressedSheet(shared, scene.outside, scene.inside);
    }
    CMeshRegion* const region = CellScene::Form(scene.finite, {first, second}, c.type);
    EXPECT_EQ(region->Inquire_CMeshFaceCache().error_, Error::No_errors);
    EXPECT_EQ(Connected(region, 0), c.fromFirst);
    EXPECT_EQ(Connected(region, 1), c.fromSecond);
  }
}

// Moving cells copies them in list order; an emptied source is deleted (its mesh region
// loses its form, the node vertices stay), otherwise its holes are filled by unordered
// removal from the back.
TEST(CMeshRegionSeparate, TransferMovesCellsAndFillsHolesFromTheBack)
{
  struct Case
  {
    char const* name;
    std::vector<int> moved;
    std::vector<int> target;
    std::vector<int> sourceLeft;
  };
  std::vector<Case> const cases = {
    {"nothing", {}, {}, {0, 1, 2, 3}},
    {"one from the middle", {1}, {1}, {0, 3, 2}},
    {"first and third", {2, 0}, {2, 0}, {3, 1}},
    {"all", {3, 1, 0, 2}, {3, 1, 0, 2}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CellScene scene;
    std::vector<Nodes> cells;
    for (int k = 0; k < 4; k++)
      cells.push_back(scene.Tet(Vector3D(3 * k, 0, 0)));
    CMeshRegion* const source = CMeshRegion::Create(scene.finite);
    for (Nodes const& nodes : cells)
      ASSERT_GE(source->Append_CMeshCell(CMeshCell(CMeshElement::Tet4, nodes.data()), false), 0);
    CMeshRegion* const target = CMeshRegion::Create(nullptr);
    ASSERT_EQ(target->Append_CMeshCell(CMeshCell(CMeshElement::Tet4, cells[0].data()), false), 0);

    Array<CMeshCell*> moving;
    for (int index : c.moved)
      moving.Append(const_cast<CMeshCell*>(&source->Inquire_CMeshCell(index)));
    EXPECT_EQ(target->Op_Transfer_CMeshCells(source, moving), Error::No_errors);

    Nodes expectedTarget = {cells[0][0]};
    for (int index : c.target)
      expectedTarget.push_back(cells[index][0]);
    EXPECT_EQ(FirstNodes(target), expectedTarget);
    for (int k = 0; k < static_cast<int>(c.target.size()); k++)
      EXPECT_EQ(NodesOf(target->Inquire_CMeshCell(k + 1)), cells[c.target[k]]);
    if (c.sourceLeft.empty())
    {
      EXPECT_EQ(scene.finite->Inquire_CachedCMeshRegion(), nullptr);
      EXPECT_FALSE(scene.finite->Inquire_Compressed(false));
      int vertices = 0;
      scene.model->Inquire_Vertices(nullptr, &vertices);
      EXPECT_EQ(vertices, 16);
    }
    else
    {
      ASSERT_EQ(scene.finite->Inquire_CachedCMeshRegion(), source);
      Nodes expectedSource;
      for (int index : c.sourceLeft)
        expectedSource.push_back(cells[index][0]);
      EXPECT_EQ(FirstNodes(source), expectedSource);
    }
    target->Delete();
  }
}

// Two cells that touch nowhere, each under a compressed sheet of its own: the first goes
// off into a new mesh region, which merges with the region behind its sheet (that region
// dies); the second stays, its sheet naming its own region.
TEST(CMeshRegionSeparate, SeparateSplitsDisjointCellsIntoTheirBoundingRegions)
{
  CellScene scene;
  MeshRegion* other = nullptr;
  ASSERT_EQ(MeshRegion::Op_Create(scene.model, false, &other), Error::No_errors);
  RQ::MeshShell* otherShell = nullptr;
  ASSERT_EQ(RQ::MeshShell::Op_Create(other, RQ::Shell::SIGN_POSITIVE, &otherShell), Error::No_errors);
  Nodes const first = scene.Tet(Vector3D(0, 0, 0));
  Nodes const second = scene.Tet(Vector3D(5, 0, 0));
  MeshSheet* const firstSheet = scene.CompressedSheet(CellFaces(CMeshElement::Tet4, first), scene.outside, otherShell);
  MeshSheet* const secondSheet =
    scene.CompressedSheet(CellFaces(CMeshElement::Tet4, second), scene.outside, scene.inside);
  CMeshRegion* const region = CellScene::Form(scene.finite, {first, second});

  ASSERT_EQ(region->Op_Separate(), Error::No_errors);

  EntityList<RQ::Region> const regions = Regions(scene.model);
  ASSERT_EQ(regions.Size(), 3);
  EXPECT_LT(regions.IndexOf(other), 0);
  ASSERT_EQ(scene.finite->Inquire_CachedCMeshRegion(), region);
  ASSERT_EQ(region->Inquire_NumCMeshCells(), 1);
  EXPECT_EQ(NodesOf(region->Inquire_CMeshCell(0)), second);
  MeshRegion* made = nullptr;
  for (int i = 0; i < regions.Size(); i++)
    if (regions[i] != scene.finite && MeshRegion::Downcast(regions[i])->Inquire_CachedCMeshRegion())
      made = MeshRegion::Downcast(regions[i]);
  ASSERT_NE(made, nullptr);
  CMeshRegion const* const part = made->Inquire_CachedCMeshRegion();
  ASSERT_EQ(part->Inquire_NumCMeshCells(), 1);
  EXPECT_EQ(NodesOf(part->Inquire_CMeshCell(0)), first);

  EntityList<RQ::Sheet> madeSheets;
  made->Inquire_Sheets(&madeSheets, nullptr);
  EXPECT_EQ(madeSheets.Size(), 1);
  EXPECT_GE(madeSheets.IndexOf(firstSheet), 0);
  EntityList<RQ::Sheet> ownSheets;
  scene.finite->Inquire_Sheets(&ownSheets, nullptr);
  EXPECT_EQ(ownSheets.Size(), 1);
  EXPECT_GE(ownSheets.IndexOf(secondSheet), 0);
}

// When the connected cells cannot be found (here: a face cache that failed), separating
// stops with the cache's code instead of splitting off empty regions without end.
TEST(CMeshRegionSeparate, SeparateStopsWhenConnectedCellsCannotBeFound)
{
  CellScene scene;
  Nodes const first = scene.Tet(Vector3D(0, 0, 0));
  // The same corners but the last: the face of corners 0, 1, 2 in the same orientation.
  Nodes sameFace = first;
  sameFace[3] = scene.At(Vector3D(0, 0, -1));
  CMeshRegion* const region = CellScene::Form(scene.finite, {first, sameFace});
  RecordingErrorHandler errors;

  EXPECT_TRUE(region->Inquire_ConnectedCells(&region->Inquire_CMeshCell(0)).IsEmpty());
  EXPECT_EQ(region->Op_Separate(), Error::Invalid_specification);

  EXPECT_EQ(Regions(scene.model).Size(), 2);
  EXPECT_EQ(region->Inquire_NumCMeshCells(), 2);
  EXPECT_EQ(scene.finite->Inquire_CachedCMeshRegion(), region);
}

// The faces no second cell covers get one new mesh sheet whose compressed form holds them
// as Tri3 faces in the cell faces' outward orientation, over one surface vertex per mesh
// vertex; a second call finds them covered and makes nothing. A failed face cache makes
// no sheet and returns its code.
TEST(CMeshRegionSeparate, BoundingFacesCoverUncoveredFacesOnce)
{
  struct Case
  {
    char const* name;
    std::vector<Vector3D> fourthCorner; // per cell beyond the first: its last corner
    Error result;
    int faces;
    int surfaceVertices;
  };
  std::vector<Case> const cases = {
    {"one Tet4", {}, Error::No_errors, 4, 4},
    {"two Tet4 sharing a face", {Vector3D(1, 1, 1)}, Error::No_errors, 6, 5},
    {"two Tet4 listing a face alike", {Vector3D(0, 0, -1)}, Error::Invalid_specification, 0, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CellScene scene;
    std::vector<Nodes> cells = {scene.Tet(Vector3D(0, 0, 0))};
    for (Vector3D const& corner : c.fourthCorner)
    {
      // The corners 1, 2, 3 of the first cell: reversed for the shared face seen from the
      // other side, kept for the same orientation.
      Nodes const& a = cells[0];
      bool const opposite = c.result == Error::No_errors;
      cells.push_back(opposite ? Nodes{a[1], a[2], a[3], scene.At(corner)} : Nodes{a[0], a[1], a[2], scene.At(corner)});
    }
    CMeshRegion* const region = CellScene::Form(scene.finite, cells);
    RecordingErrorHandler errors;

    EXPECT_EQ(region->Create_BoundingFaces(), c.result);
    EntityList<RQ::Sheet> const sheets = Sheets(scene.model);
    if (c.faces == 0)
    {
      EXPECT_EQ(sheets.Size(), 0);
      continue;
    }
    ASSERT_EQ(sheets.Size(), 1);
    MeshSheet const* const sheet = MeshSheet::Downcast(sheets[0]);
    RQ::CMeshSheet const* const form = sheet->Inquire_CachedCMeshSheet();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(sheet->Inquire_Compressed());
    ASSERT_EQ(form->Inquire_NumCMeshSheetFaces(), c.faces);
    std::set<RQ::SurfaceVertex*> surfaceVertices;
    std::set<MeshVertex*> meshVertices;
    for (int f = 0; f < c.faces; f++)
    {
      RQ::CMeshSheetFace const& face = form->Face(f);
      EXPECT_EQ(face.Inquire_Type(), CMeshElement::Tri3);
      Vector3D points[3];
      for (int k = 0; k < 3; k++)
      {
        surfaceVertices.insert(face.Inquire_Vertex(k));
        meshVertices.insert(face.Inquire_MeshVertex(k));
        points[k] = face.Inquire_MeshVertex(k)->Inquire_Point();
      }
      // Outward: the face's corners turn positively seen from the cells' common centre.
      Vector3D inside(0.0);
      for (Nodes const& cell : cells)
        for (MeshVertex* v : cell)
          {
          Vector3D p = v->Inquire_Point();
          p /= 4.0 * cells.size();
          inside += p;
        }
      EXPECT_GT(RQ::Tetrahedron::Compute_Volume(inside, points[0], points[1], points[2]), 0.0) << "face " << f;
    }
    EXPECT_EQ(static_cast<int>(surfaceVertices.size()), c.surfaceVertices);
    EXPECT_EQ(static_cast<int>(meshVertices.size()), c.surfaceVertices);

    EXPECT_EQ(region->Create_BoundingFaces(), Error::No_errors);
    EXPECT_EQ(Sheets(scene.model).Size(), 1);
    EXPECT_EQ(form->Inquire_NumCMeshSheetFaces(), c.faces);
  }
}

// Finishing a model whose compressed region holds one or two disjoint cells of one type,
// one type for each layout of nodes (corners only; edge nodes; face nodes; a centre node):
// the cells get bounding faces and the region is separated. Every model left passes its
// check, each cell ends in a mesh region of its own whose bounding sheet holds the cell's
// faces over exactly the nodes of those faces, and every node of the cell, its centre too,
// lies in the model of that region.
TEST(CMeshRegionSeparate, FinishSeparatesACompressedRegionIntoBoundedRegions)
{
  CMeshElement::Type const types[] = {CMeshElement::Tet4,    CMeshElement::Tet10,   CMeshElement::Tet15,
                                      CMeshElement::Pyra19,  CMeshElement::Prism15, CMeshElement::Prism21,
                                      CMeshElement::Hex26,   CMeshElement::Hex27};
  for (CMeshElement::Type const type : types)
    for (int const count : {1, 2})
    {
      SCOPED_TRACE(std::string(CMeshElement::Type_Inquire_Description(type)) + " x " + std::to_string(count));
      CellScene scene(false);
      MeshRegion* region = nullptr;
      ASSERT_EQ(MeshRegion::Op_Create(scene.model, false, &region), Error::No_errors);
      std::vector<Nodes> cells;
      for (int k = 0; k < count; k++)
        cells.push_back(scene.Cell(type, Vector3D(5.0 * k, 0, 0)));
      CellScene::Form(region, cells, type);

      EntityList<RQ::MeshModel> newModels;
      bool deleted = true;
      Error const finished = scene.model->Op_Finish(0.0, false, false, &newModels, &deleted);
      EXPECT_EQ(finished, Error::No_errors);
      EXPECT_FALSE(deleted);
      if (deleted)
      {
        // The scene deletes a model at the end: an empty one stands in for the lost one.
        ASSERT_EQ(RQ::MeshModel::Op_Create(&scene.model), Error::No_errors);
      }
      std::vector<RQ::MeshModel*> models;
      if (!deleted)
        models.push_back(scene.model);
      for (int i = 0; i < newModels.Size(); i++)
        models.push_back(newModels[i]);

      std::map<MeshVertex*, MeshRegion*> regionOfCell;
      for (RQ::MeshModel* model : models)
      {
        EXPECT_EQ(model->Check_Integrity(0, nullptr), Error::No_errors);
        EntityList<RQ::Region> const regions = Regions(model);
        for (int r = 0; r < regions.Size(); r++)
        {
          MeshRegion* const meshRegion = MeshRegion::Downcast(regions[r]);
          CMeshRegion const* const form = meshRegion->Inquire_CachedCMeshRegion();
          if (!form)
            continue;
          ASSERT_EQ(form->Inquire_NumCMeshCells(), 1);
          Nodes const nodes = NodesOf(form->Inquire_CMeshCell(0));
          regionOfCell[nodes[0]] = meshRegion;
          EntityList<RQ::Vertex> vertices;
          model->Inquire_Vertices(&vertices, nullptr);
          for (MeshVertex* node : nodes)
            EXPECT_GE(vertices.IndexOf(node), 0);
          EntityList<RQ::Sheet> sheets;
          meshRegion->Inquire_Sheets(&sheets, nullptr);
          ASSERT_EQ(sheets.Size(), 1);
          std::vector<Nodes> const cellFaces = CellFaces(type, nodes);
          int faces = 0;
          sheets[0]->Inquire_Faces(nullptr, &faces);
          EXPECT_EQ(faces, static_cast<int>(cellFaces.size()));
          EntityList<RQ::Vertex> bounding;
          sheets[0]->Inquire_Vertices(&bounding, nullptr);
          std::set<RQ::Vertex*> onFaces;
          for (Nodes const& ring : cellFaces)
            onFaces.insert(ring.begin(), ring.end());
          EXPECT_EQ(std::set<RQ::Vertex*>(bounding.Data(), bounding.Data() + bounding.Size()), onFaces);
        }
      }
      std::set<MeshRegion*> distinct;
      for (Nodes const& cell : cells)
      {
        EXPECT_NE(regionOfCell[cell[0]], nullptr);
        distinct.insert(regionOfCell[cell[0]]);
      }
      EXPECT_EQ(static_cast<int>(distinct.size()), count);
      EXPECT_EQ(static_cast<int>(regionOfCell.size()), count);
      for (int i = 0; i < newModels.Size(); i++)
        newModels[i]->Delete();
    }
}

// A face that cannot be made (a cell corner without vertex) is left out and its failure is
// the answer, however many faces are made after it: the model's finish must not take a
// boundary with holes for a covered one.
TEST(CMeshRegionSeparate, BoundingFacesKeepTheFirstFailure)
{
  CellScene scene;
  // Many whole cells, so that the walk very likely ends on a face that is made.
  int const whole = 15;
  std::vector<Nodes> cells = {scene.Tet(Vector3D(0, 0, 0))};
  for (int c = 1; c <= whole; c++)
    cells.push_back(scene.Tet(Vector3D(3.0 * c, 0, 0)));
  cells[0][3] = nullptr;
  CMeshRegion* const region = CMeshRegion::Create(scene.finite);
  for (Nodes const& nodes : cells)
    ASSERT_GE(region->Append_CMeshCell(CMeshCell(CMeshElement::Tet4, nodes.data()), false), 0);
  RecordingErrorHandler errors;

  EXPECT_EQ(region->Create_BoundingFaces(), Error::Invalid_specification);
  EntityList<RQ::Sheet> const sheets = Sheets(scene.model);
  ASSERT_EQ(sheets.Size(), 1);
  RQ::CMeshSheet const* const form = MeshSheet::Downcast(sheets[0])->Inquire_CachedCMeshSheet();
  ASSERT_NE(form, nullptr);
  // The whole cells' faces and the one face of the first cell that has all corners.
  EXPECT_EQ(form->Inquire_NumCMeshSheetFaces(), 4 * whole + 1);
}

// The refusals of the conditional merge and of the merge: no sheet face names a region;
// the named region holds a compressed form of its own; the sheets (none of them the cell's
// own region's) name two other regions; a merge with a region that holds a compressed
// form. Nothing is merged then.
TEST(CMeshRegionSeparate, MergeRefusals)
{
  enum Sheets
  {
    None,
    AllBehindOther,
    HalfBehindOther
  };
  struct Case
  {
    char const* name;
    Sheets sheets;
    bool otherCompressed;
    bool direct; // Op_Merge with the other region instead of Merge_Conditionally
    Error code;
    std::string text;
  };
  std::string const internal = "INTERNAL ERROR:  CMeshRegion::";
  std::vector<Case> const cases = {
    {"no covering sheet", None, false, false, Error::Invalid_topology,
     internal + "Merge_Conditionally:  Cannot determine bounding MeshRegion!\n"},
    {"bounding region compressed", AllBehindOther, true, false, Error::Invalid_topology,
     internal + "Merge_Conditionally:  Bounding MeshRegion already owns a CMeshRegion!\n"},
    {"two bounding regions", HalfBehindOther, false, false, Error::Invalid_topology,
     internal + "Compute_BoundingRegion:  CMeshCells bounded by multiple MeshRegions!\n"},
    {"merging a compressed region", None, true, true, Error::Invalid_specification,
     "CMeshRegion::Op_Merge:  Dying MeshRegion cannot own a CMeshRegion!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CellScene scene;
    MeshRegion* other = nullptr;
    ASSERT_EQ(MeshRegion::Op_Create(scene.model, false, &other), Error::No_errors);
    RQ::MeshShell* otherShell = nullptr;
    ASSERT_EQ(RQ::MeshShell::Op_Create(other, RQ::Shell::SIGN_POSITIVE, &otherShell), Error::No_errors);
    Nodes const cell = scene.Tet(Vector3D(0, 0, 0));
    std::vector<Nodes> const faces = CellFaces(CMeshElement::Tet4, cell);
    if (c.sheets == AllBehindOther)
      scene.CompressedSheet(faces, scene.outside, otherShell);
    if (c.sheets == HalfBehindOther)
    {
      MeshRegion* third = nullptr;
      ASSERT_EQ(MeshRegion::Op_Create(scene.model, false, &third), Error::No_errors);
      RQ::MeshShell* thirdShell = nullptr;
      ASSERT_EQ(RQ::MeshShell::Op_Create(third, RQ::Shell::SIGN_POSITIVE, &thirdShell), Error::No_errors);
      scene.CompressedSheet({faces[0], faces[1]}, scene.outside, otherShell);
      scene.CompressedSheet({faces[2], faces[3]}, scene.outside, thirdShell);
    }
    if (c.otherCompressed)
      CMeshRegion::Create(other);
    CMeshRegion* const region = CellScene::Form(scene.finite, {cell});
    int const regions = Regions(scene.model).Size();
    RecordingErrorHandler errors;

    EXPECT_EQ(c.direct ? region->Op_Merge(other) : region->Merge_Conditionally(), c.code);
    std::vector<std::string> const texts = errors.Texts("error");
    ASSERT_FALSE(texts.empty());
    for (std::string const& text : texts)
      EXPECT_EQ(text, c.text);
    EXPECT_EQ(Regions(scene.model).Size(), regions);
    EXPECT_GE(Regions(scene.model).IndexOf(other), 0);
    EXPECT_EQ(scene.finite->Inquire_CachedCMeshRegion(), region);
    EXPECT_EQ(region->Inquire_NumCMeshCells(), 1);
  }
}

namespace
{

// Two cells of one compressed region that touch only along an edge or at a corner: the
// surface over them would not be manifold there. The finish refuses, says where, and keeps
// the model.
struct TouchingCells
{
  char const* name;
  CMeshElement::Type type;
  bool corner;  // at a corner (else along an edge)
};

void PrintTo(TouchingCells const& c, std::ostream* out)
{
  *out << c.name;
}

class CMeshRegionTouchingCells : public testing::TestWithParam<TouchingCells>
{
};

TEST_P(CMeshRegionTouchingCells, TheFinishRefusesAndKeepsTheModel)
{
  TouchingCells const& c = GetParam();
  CellScene scene(false);
  MeshRegion* region = nullptr;
  ASSERT_EQ(MeshRegion::Op_Create(scene.model, false, &region), Error::No_errors);
  // The reference cell's width along each axis.
  Nodes const first = scene.Cell(c.type, Vector3D(0, 0, 0));
  Vector3D low = first[0]->Inquire_Point(), high = low;
  for (MeshVertex* node : first)
    for (int k = 0; k < 3; k++)
    {
      low[k] = std::min(low[k], node->Inquire_Point()[k]);
      high[k] = std::max(high[k], node->Inquire_Point()[k]);
    }
  Vector3D const w(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
  Vector3D const offset = c.type == CMeshElement::Tet4 ? Vector3D(w[0], 0, 0)
                          : c.corner                  ? w
                                                      : Vector3D(w[0], w[1], 0);
  std::vector<Nodes> const cells = {first, scene.Cell(c.type, offset)};
  CellScene::Form(region, cells, c.type);

  EntityList<RQ::MeshModel> newModels;
  bool deleted = true;
  Error status = Error::No_errors;
  std::vector<std::string> errors;
  {
    RecordingErrorHandler log;
    status = scene.model->Op_Finish(0.0, false, false, &newModels, &deleted);
    errors = log.Texts("error");
  }
  EXPECT_FALSE(deleted);
  if (deleted)
  {
    // The scene deletes a model at the end: an empty one stands in for the lost one.
    ASSERT_EQ(RQ::MeshModel::Op_Create(&scene.model), Error::No_errors);
  }
  EXPECT_EQ(status, Error::Invalid_topology);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().rfind("CMeshRegion::Create_BoundingFaces:  Cells of the compressed region touch only along "
                                "an edge or at a corner",
                                0),
            0u)
    << errors.back();
  EXPECT_EQ(newModels.Size(), 0);
  EXPECT_EQ(region->Inquire_CachedCMeshRegion()->Inquire_NumCMeshCells(), 2);
  for (int i = 0; i < newModels.Size(); i++)
    newModels[i]->Delete();
}

INSTANTIATE_TEST_SUITE_P(Cases, CMeshRegionTouchingCells,
                         testing::Values(TouchingCells{"Hex8Edge", CMeshElement::Hex8, false},
                                         TouchingCells{"Hex20Edge", CMeshElement::Hex20, false},
                                         TouchingCells{"Hex26Edge", CMeshElement::Hex26, false},
                                         TouchingCells{"Hex27Edge", CMeshElement::Hex27, false},
                                         TouchingCells{"Hex27Corner", CMeshElement::Hex27, true},
                                         TouchingCells{"Tet4Corner", CMeshElement::Tet4, true}),
                         [](testing::TestParamInfo<TouchingCells> const& info) {
                           return std::string(info.param.name);
                         });

} // namespace
