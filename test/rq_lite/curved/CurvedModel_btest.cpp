// Tests of the curved model: a new model and its run-time type, its record, the finishing
// of a list of models, the integrity check, the geometry inquiries of an empty model and
// the argument checks of the imprint-and-trim entry.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedRegion.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedShell.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Vertex.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::CurvedModel;
using RQ::CurvedRegion;
using RQ::CurvedShell;
using RQ::Error;

namespace
{

// Builds the model that the tests below start from. A gtest ASSERT returns without a value and so
// cannot stand in a function that returns a pointer; a failed creation is therefore reported with
// EXPECT and the model is still returned. The caller owns the model and ends it with Delete,
// unless a finish deletes it first.
CurvedModel* New_Model()
{
  CurvedModel* model = nullptr;
  EXPECT_EQ(CurvedModel::Op_Create(&model), Error::No_errors);
  return model;
}

} // namespace

TEST(CurvedModel, NewModelHasOneInfiniteHeadRegionAndNothingElse)
{
  CurvedModel* const model = New_Model();
  ASSERT_NE(model, nullptr);
  RQ::EntityList<RQ::Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  // The size is asserted before regions[0] is read, because an index into an empty list would take
  // down the whole run instead of failing this one test.
  ASSERT_EQ(regions.Size(), 1);
  EXPECT_NE(CurvedRegion::Downcast(regions[0]), nullptr);
  EXPECT_TRUE(regions[0]->Inquire_Infinite());
  EXPECT_EQ(regions[0]->Inquire_Model(), model);
  EXPECT_EQ(regions[0]->Inquire_FirstShell(), nullptr);
  // The counts start at -1, a value no inquiry can give, so a count that is left unwritten cannot
  // pass for the expected zero.
  int sheets = -1, strings = -1, vertices = -1;
  model->Inquire_Sheets(nullptr, &sheets);
  model->Inquire_Strings(nullptr, &strings);
  model->Inquire_Vertices(nullptr, &vertices);
  EXPECT_EQ(sheets, 0);
  EXPECT_EQ(strings, 0);
  EXPECT_EQ(vertices, 0);
  EXPECT_TRUE(model->Is_CurvedTopology());
  EXPECT_EQ(model->Inquire_Factory(), RQ::CurvedTopologyFactory::Instance());
  EXPECT_EQ(regions[0]->Inquire_Factory(), RQ::CurvedTopologyFactory::Instance());
  EXPECT_EQ(model->Delete(), Error::No_errors);
}

TEST(CurvedModel, RunTimeTypesOfTheModelRegionAndShell)
{
  CurvedModel* const model = New_Model();
  CurvedRegion* region = nullptr;
  // The second argument is the infinite flag: false makes a finite region beside the head region,
  // as the record test below confirms through Inquire_Infinite.
  ASSERT_EQ(CurvedRegion::Op_Create(model, false, &region), Error::No_errors);
  CurvedShell* shell = nullptr;
  ASSERT_EQ(CurvedShell::Op_Create(region, RQ::Shell::SIGN_POSITIVE, &shell), Error::No_errors);
  // One row per class, holding the class name, the readable description and the ID of the plain
  // class it derives from. Name and description differ by a space: the class ID answers
  // "CurvedModel" while the entity answers "Curved Model", and the second form is what appears in
  // error messages.
  struct Case
  {
    RQ::Entity const* entity;
    char const* name;
    char const* description;
    RQ::ClassID const* base;
  };
  for (Case const& c : {Case{model, "CurvedModel", "Curved Model", &RQ::Model::Static_ClassID()},
                        Case{region, "CurvedRegion", "Curved Region", &RQ::Region::Static_ClassID()},
                        Case{shell, "CurvedShell", "Curved Shell", &RQ::Shell::Static_ClassID()}})
  {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.entity->Inquire_ClassID().Inquire_Description(), c.name);
    // The parent must be exactly the plain class, so a class slipped in between would fail here,
    // while Is_InClassID below also accepts more distant ancestors such as Topology.
    EXPECT_TRUE(c.entity->Inquire_ClassID().Inquire_ParentClassID() == *c.base);
    EXPECT_STREQ(c.entity->Inquire_Description(), c.description);
    EXPECT_TRUE(c.entity->Is_InClassID(*c.base));
    EXPECT_TRUE(c.entity->Is_InClassID(RQ::Topology::Static_ClassID()));
    // The rows hold Entity pointers, and Is_CurvedTopology is asked through Topology. The static
    // cast is valid because the model, the region and the shell all derive from it.
    EXPECT_TRUE(static_cast<RQ::Topology const*>(c.entity)->Is_CurvedTopology());
  }
  // Each class answers only for itself among the curved classes.
  EXPECT_EQ(CurvedModel::Downcast(region), nullptr);
  EXPECT_EQ(CurvedRegion::Downcast(shell), nullptr);
  // The casts to Object pick the overload that takes the general base, in its plain and its const
  // form. A null pointer has to come back as null and not be asked for its class.
  EXPECT_EQ(CurvedShell::Downcast(static_cast<RQ::Object*>(model)), nullptr);
  EXPECT_EQ(CurvedModel::Downcast(static_cast<RQ::Object const*>(model)), model);
  EXPECT_EQ(CurvedShell::Downcast(static_cast<RQ::Object*>(nullptr)), nullptr);
  EXPECT_FALSE(shell->Is_InClassID(RQ::Region::Static_ClassID()));
  EXPECT_EQ(model->Delete(), Error::No_errors);
}

TEST(CurvedModel, RecordReadsBackRegionsAndShells)
{
  varntest::ScratchFolder const folder("rq_curved_model");
  // Both record forms go through the same checks, so a member that is written or read in one form
  // alone shows up under its trace name.
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    CurvedModel* const model = New_Model();
    CurvedRegion* finite = nullptr;
    ASSERT_EQ(CurvedRegion::Op_Create(model, false, &finite), Error::No_errors);
    CurvedShell* outer = nullptr;
    CurvedShell* inner = nullptr;
    ASSERT_EQ(CurvedShell::Op_Create(finite, RQ::Shell::SIGN_POSITIVE, &outer), Error::No_errors);
    // A positive shell is made first and a negative one second. The differing signs let the check
    // after reading tell the two shells apart and see their order.
    ASSERT_EQ(CurvedShell::Op_Create(finite, RQ::Shell::SIGN_NEGATIVE, &inner), Error::No_errors);
    CurvedModel* read = nullptr;
    RQTest::Write_AndReadBack(model, folder.file(ascii ? "model.xml" : "model.bin"), ascii, &read);
    // The source model is deleted before the copy that was read is examined, so everything reached
    // from here on has to belong to the model read back.
    EXPECT_EQ(model->Delete(), Error::No_errors);
    ASSERT_NE(read, nullptr);
    RQ::EntityList<RQ::Region> regions;
    read->Inquire_Regions(&regions, nullptr);
    ASSERT_EQ(regions.Size(), 2);
    ASSERT_NE(CurvedRegion::Downcast(regions[0]), nullptr);
    ASSERT_NE(CurvedRegion::Downcast(regions[1]), nullptr);
    EXPECT_TRUE(regions[0]->Inquire_Infinite());
    EXPECT_FALSE(regions[1]->Inquire_Infinite());
    EXPECT_EQ(regions[1]->Inquire_Model(), read);
    // The regions of a model form a ring: with two of them, the first leads to the second and the
    // second leads back to the first, so a walk has to stop when it meets its start again.
    EXPECT_EQ(regions[0]->Inquire_NextInModel(), regions[1]);
    EXPECT_EQ(regions[1]->Inquire_NextInModel(), regions[0]);
    RQ::EntityList<RQ::Shell> shells;
    regions[1]->Inquire_Shells(&shells, nullptr);
    ASSERT_EQ(shells.Size(), 2);
    std::vector<RQ::Shell::Sign> signs;
    for (int i = 0; i < shells.Size(); i++)
    {
      EXPECT_NE(CurvedShell::Downcast(shells[i]), nullptr);
      EXPECT_EQ(shells[i]->Inquire_Region(), regions[1]);
      // Starting from SIGN_UNKNOWN makes an inquiry that leaves its output alone visible in the
      // comparison of signs below.
      RQ::Shell::Sign sign = RQ::Shell::SIGN_UNKNOWN;
      EXPECT_EQ(shells[i]->Inquire_Sign(&sign), Error::No_errors);
      signs.push_back(sign);
    }
    // Comparing the whole vector checks the order as well as the values: positive then negative,
    // as the shells were created.
    EXPECT_EQ(signs, (std::vector<RQ::Shell::Sign>{RQ::Shell::SIGN_POSITIVE, RQ::Shell::SIGN_NEGATIVE}));
    EXPECT_EQ(read->Delete(), Error::No_errors);
  }
}

TEST(CurvedModel, CutRecordHandsOutNothing)
{
  varntest::ScratchFolder const folder("rq_curved_model");
  CurvedModel* const model = New_Model();
  std::string const path = folder.file("model.bin");
  // The writer takes a list of entities, so the single model is wrapped in one. The last argument
  // asks for the binary form, which can be cut at any byte.
  RQ::EntityList<RQ::Entity> written(model);
  ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, false), Error::No_errors);
  EXPECT_EQ(model->Delete(), Error::No_errors);
  std::string const bytes = RQTest::File_Contents(path);
  // Cut inside the model's record (after its header and part of the box).
  std::string const cut = folder.file("cut.bin");
  {
    // Binary mode keeps the bytes as they were read. The inner scope matters too: the stream is
    // flushed and closed at its end, before the reader opens the same path. Half the size is
    // rounded down, so 101 bytes would leave 50.
    std::ofstream out(cut, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
  }
  RQTest::FileStream in(cut, false, false);
  RQTest::CurvedFileReader reader(in.Get());
  RQ::EntityList<RQ::Entity> result;
  RQTest::RecordingErrorHandler log;
  // Any error will do, since which one is met first depends on where the cut falls. What counts is
  // that the result list stays empty, so that no partly read model reaches the caller.
  EXPECT_NE(reader.ReadDataStream(&result), Error::No_errors);
  EXPECT_EQ(result.Size(), 0);
}

TEST(CurvedModel, CheckIntegrityEmptiesTheErrorListAndReportsTheLastFailure)
{
  RQTest::RecordingErrorHandler log;
  CurvedModel* const model = New_Model();
  RQ::Array<RQ::EntityError> errors;
  // A stale entry is put in first; without it, a check that leaves the list alone would also end
  // with size 0.
  errors.Append(RQ::EntityError());
  EXPECT_EQ(model->Check_Integrity(3, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  // A finite region whose only shell is negative: the shell's check fails, and so does the
  // model's, with all parts still checked.
  CurvedRegion* finite = nullptr;
  ASSERT_EQ(CurvedRegion::Op_Create(model, false, &finite), Error::No_errors);
  CurvedShell* shell = nullptr;
  ASSERT_EQ(CurvedShell::Op_Create(finite, RQ::Shell::SIGN_NEGATIVE, &shell), Error::No_errors);
  errors.Append(RQ::EntityError());
  // The failure is told by the return code alone: the list is emptied again although the check
  // fails, so a caller cannot take an empty list as proof of a sound model.
  EXPECT_EQ(model->Check_Integrity(0, &errors), Error::Invalid_topology);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_EQ(model->Delete(), Error::No_errors);
}

TEST(CurvedModel, GeometryInquiriesOfANewModelAreEmpty)
{
  CurvedModel* const model = New_Model();
  // Lists that hold something are emptied.
  RQ::EntityList<RQ::Surface> surfaces(static_cast<RQ::Surface*>(nullptr));
  RQ::EntityList<RQ::Curve> curves(static_cast<RQ::Curve*>(nullptr));
  RQ::EntityList<RQ::SurfaceCurve> surfaceCurves;
  // A null entry is enough to give the list a size of 1, so that the inquiry has something to
  // remove.
  surfaceCurves.Append(nullptr);
  model->Inquire_Surfaces(&surfaces);
  model->Inquire_Curves(&curves);
  model->Inquire_SurfaceCurves(&surfaceCurves);
  EXPECT_EQ(surfaces.Size(), 0);
  EXPECT_EQ(curves.Size(), 0);
  EXPECT_EQ(surfaceCurves.Size(), 0);
  EXPECT_EQ(model->Delete(), Error::No_errors);
}

TEST(CurvedModel, FinishingAListDeletesTheEmptyModels)
{
  RQ::EntityList<CurvedModel> none;
  EXPECT_EQ(RQ::CurvedModels_Op_Finish(none), Error::No_errors);
  EXPECT_EQ(none.Size(), 0);
  // Empty models are deleted by their finish and leave the list (the sanitizers see any
  // model deleted twice or left behind).
  RQ::EntityList<CurvedModel> models;
  // The list holds the sole pointers to these three models. After the finish there is nothing left
  // to delete here, and a further Delete would hit freed memory.
  models.Append(New_Model());
  models.Append(New_Model());
  models.Append(New_Model());
  EXPECT_EQ(RQ::CurvedModels_Op_Finish(models), Error::No_errors);
  EXPECT_EQ(models.Size(), 0);
  // One model on its own, without the flag: finished, not deleted.
  CurvedModel* const model = New_Model();
  // The list goes in holding the model and comes back empty, yet the model lives on. An empty list
  // after this call therefore does not mean that the model is gone, and the test still has to
  // delete it.
  RQ::EntityList<CurvedModel> made(model);
  EXPECT_EQ(model->Op_Finish(&made, nullptr), Error::No_errors);
  EXPECT_EQ(made.Size(), 0);
  EXPECT_EQ(model->Delete(), Error::No_errors);
}

TEST(CurvedModel, ImprintAndTrimChecksItsTools)
{
  CurvedModel* const model = New_Model();
  CurvedModel* const tool = New_Model();
  RQ::EntityList<RQ::Region> regions;
  tool->Inquire_Regions(&regions, nullptr);
  // Each output goes in with one entry and the flag goes in true, so the checks after the call
  // prove that they are reset even when the arguments are refused.
  RQ::EntityList<CurvedModel> kept(model);
  RQ::EntityList<CurvedModel> second(model);
  RQ::EntityList<RQ::Geometry> geometry(static_cast<RQ::Geometry*>(nullptr));
  bool changed = true;

  // No tool at all.
  RQ::EntityList<RQ::Entity> tools;
  EXPECT_EQ(model->ImprintAndTrim(&tools, true, true, true, false, false, 0.0, &kept, &second, &geometry, &changed),
            Error::Invalid_specification);
  EXPECT_EQ(kept.Size(), 0);
  EXPECT_EQ(second.Size(), 0);
  EXPECT_EQ(geometry.Size(), 0);
  EXPECT_FALSE(changed);

  // A tool that is neither a surface nor a curved model: named in the message.
  tools.Append(tool);
  // A valid tool comes first and the wrong one second, so the check has to look past the first
  // entry. The region belongs to the tool model and is deleted with it.
  tools.Append(regions[0]);
  RQTest::RecordingErrorHandler log;
  changed = true;
  kept.Append(model);
  EXPECT_EQ(model->ImprintAndTrim(&tools, true, true, true, false, false, 0.0, &kept, &second, &geometry, &changed),
            Error::Invalid_entity);
  // The text in brackets is the entity's Inquire_Description, "Curved Region" with a space, and
  // not its class name. Comparing the whole vector also demands that exactly one error is
  // reported.
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"CurvedModel::ImprintAndTrim:  Invalid tool Entity (Curved Region)\n"});
  EXPECT_EQ(kept.Size(), 0);
  EXPECT_FALSE(changed);
  // Both models are untouched.
  int count = 0;
  // A count of 1 is the infinite head region every new model has, so the refused call has added
  // and removed no region.
  tool->Inquire_Regions(nullptr, &count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(model->Delete(), Error::No_errors);
  EXPECT_EQ(tool->Delete(), Error::No_errors);
}

TEST(CurvedModel, CopyIsACurvedModelWithItsOwnRegionsShellsAndVertices)
{
  CurvedModel* const model = New_Model();
  CurvedRegion* finite = nullptr;
  ASSERT_EQ(CurvedRegion::Op_Create(model, false, &finite), Error::No_errors);
  CurvedShell* shell = nullptr;
  ASSERT_EQ(CurvedShell::Op_Create(finite, RQ::Shell::SIGN_POSITIVE, &shell), Error::No_errors);
  RQ::CurvedVertex* vertex = nullptr;
  ASSERT_EQ(RQ::CurvedVertex::Op_Create(model, RQ::Vector3D(1.0, 2.0, 3.0), &vertex), Error::No_errors);
  // Copy answers with a more general type, so the result is cast down. A copy that had become a
  // plain model would give null and stop the test here.
  CurvedModel* const copy = CurvedModel::Downcast(model->Copy(false));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, model);
  RQ::EntityList<RQ::Region> regions;
  copy->Inquire_Regions(&regions, nullptr);
  ASSERT_EQ(regions.Size(), 2);
  EXPECT_TRUE(regions[0]->Inquire_Infinite());
  EXPECT_FALSE(regions[1]->Inquire_Infinite());
  EXPECT_NE(regions[1], finite);
  ASSERT_NE(CurvedRegion::Downcast(regions[1]), nullptr);
  EXPECT_EQ(regions[1]->Inquire_Model(), copy);
  RQ::Shell* const copiedShell = regions[1]->Inquire_FirstShell();
  ASSERT_NE(CurvedShell::Downcast(copiedShell), nullptr);
  EXPECT_NE(copiedShell, shell);
  EXPECT_EQ(copiedShell->Inquire_Region(), regions[1]);
  RQ::Shell::Sign sign = RQ::Shell::SIGN_UNKNOWN;
  EXPECT_EQ(copiedShell->Inquire_Sign(&sign), Error::No_errors);
  EXPECT_EQ(sign, RQ::Shell::SIGN_POSITIVE);
  RQ::EntityList<RQ::Vertex> vertices;
  // The vertex was created directly in the model and no edge uses it, so it is found through the
  // wire vertices.
  copy->Inquire_WireVertices(&vertices, nullptr);
  ASSERT_EQ(vertices.Size(), 1);
  EXPECT_NE(vertices[0], vertex);
  EXPECT_EQ(vertices[0]->Inquire_Model(), copy);
  EXPECT_EQ(vertices[0]->Inquire_Point().Y(), 2.0);
  // The original goes first and the copy after it. If the two shared a region, shell or vertex,
  // the second deletion would meet an entity already freed.
  EXPECT_EQ(model->Delete(), Error::No_errors);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

TEST(CurvedModel, APlaneWithoutLoopGivesOneSheetWithOneFaceAndNoEdges)
{
  RQ::Plane* plane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(RQ::Vector3D(0, 0, 1), RQ::Vector3D(0, 0, 1), RQ::Vector3D(1, 0, 0), &plane),
            Error::No_errors);
  // The pointers start with their own addresses, as values that are not null and are not used as
  // objects. A null or unchanged output can then be told apart from one the call has set.
  CurvedModel* model = reinterpret_cast<CurvedModel*>(&model);
  RQ::CurvedFace* face = reinterpret_cast<RQ::CurvedFace*>(&face);
  ASSERT_EQ(CurvedModel::Create_FromSurface(plane, false, &model, &face), Error::No_errors);
  ASSERT_NE(model, nullptr);
  ASSERT_NE(face, nullptr);
  RQ::EntityList<RQ::Sheet> sheets;
  model->Inquire_Sheets(&sheets, nullptr);
  ASSERT_EQ(sheets.Size(), 1);
  EXPECT_NE(RQ::CurvedSheet::Downcast(sheets[0]), nullptr);
  EXPECT_EQ(face->Inquire_Sheet(), sheets[0]);
  EXPECT_EQ(sheets[0]->Inquire_FirstFace(), face);
  // The faces of a sheet form a ring, so a lone face is its own successor.
  EXPECT_EQ(face->Inquire_NextInSheet(), face);
  // The 9 is a filler that differs from the expected sense 0, so an output left unwritten fails
  // the check.
  unsigned char sense = 9;
  EXPECT_EQ(face->Inquire_Surface(&sense), plane);
  EXPECT_EQ(sense, 0);
  EXPECT_EQ(face->Inquire_FirstLoop(), nullptr);
  int count = -1;
  model->Inquire_Edges(nullptr, &count);
  EXPECT_EQ(count, 0);
  model->Inquire_Vertices(nullptr, &count);
  EXPECT_EQ(count, 0);
  RQ::EntityList<RQ::Surface> surfaces;
  model->Inquire_Surfaces(&surfaces);
  EXPECT_EQ(surfaces.Size(), 1);
  // The pointers are compared, not the geometry: the model uses the very plane it was given and
  // makes no copy of it.
  EXPECT_EQ(surfaces[0], plane);
  // The face alone binds the plane: deleting the model takes it along.
  EXPECT_EQ(model->Delete(), Error::No_errors);

  // The face is optional.
  ASSERT_EQ(RQ::Plane::Create(RQ::Vector3D(0, 0, 0), RQ::Vector3D(0, 0, 1), RQ::Vector3D(1, 0, 0), &plane),
            Error::No_errors);
  ASSERT_EQ(CurvedModel::Create_FromSurface(plane, false, &model, nullptr), Error::No_errors);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Delete(), Error::No_errors);
}

TEST(CurvedModel, GeometryInquiriesListWhatTheFacesEdgesAndCoedgesBindOnce)
{
  // Two unit squares sharing one edge, each on its own plane.
  RQTest::CurvedPlanarFaceScene scene({RQ::Vector3D(0, 0, 0), RQ::Vector3D(1, 0, 0), RQ::Vector3D(1, 1, 0),
                                       RQ::Vector3D(0, 1, 0), RQ::Vector3D(0, -1, 0), RQ::Vector3D(1, -1, 0)});
  // The indices refer to the six scene points. Both faces use points 0 and 1, the first from 0 to
  // 1 and the second from 1 to 0, so the shared edge is run through in opposite directions.
  RQ::CurvedFace* const first = scene.Face({0, 1, 2, 3});
  RQ::CurvedFace* const second = scene.Face({1, 0, 4, 5});
  RQ::EntityList<RQ::Surface> surfaces;
  scene.model->Inquire_Surfaces(&surfaces);
  ASSERT_EQ(surfaces.Size(), 2);
  EXPECT_EQ(surfaces[0], first->Inquire_Surface(nullptr));
  EXPECT_EQ(surfaces[1], second->Inquire_Surface(nullptr));
  RQ::EntityList<RQ::Curve> curves;
  scene.model->Inquire_Curves(&curves);
  // Each square has four edges and one is shared, so there are 4 + 4 - 1 = 7 curves. The shared
  // edge's curve is listed once.
  EXPECT_EQ(curves.Size(), 7);
  RQ::EntityList<RQ::SurfaceCurve> surfaceCurves;
  scene.model->Inquire_SurfaceCurves(&surfaceCurves);
  // Surface curves belong to the coedges, and the shared edge has one coedge on each face. Nothing
  // is saved there: 4 + 4 = 8.
  EXPECT_EQ(surfaceCurves.Size(), 8);
  RQ::EntityList<RQ::SurfaceCurve> ofFace;
  first->Inquire_SurfaceCurves(&ofFace);
  ASSERT_EQ(ofFace.Size(), 4);
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(surfaceCurves.IndexOf(ofFace[i]), i);
}

namespace
{

// The face integration of the operations layer stood in for while installed: every face
// adds one unit of volume and area (a positive shell), and the calls are counted.
struct CountingIntegration
{
  // The counter is a static inside a function because the table's entry is a lambda without
  // captures: it has no access to an instance and can reach static state alone.
  static int& Calls()
  {
    static int calls = 0;
    return calls;
  }
  CountingIntegration()
  {
    // The table is static because installing keeps its address and does not copy it, so the table
    // has to outlive the constructor.
    static RQ::CurvedOperationsServices table{};
    table.Face_ProcessFace = [](RQ::CurvedFace const*, double, int, bool, RQ::Vector3D const*, unsigned char, double,
                                bool, RQ::MassProperties* result) -> Error {
      ++Calls();
      // The entry adds to the result and does not set it, as the accumulated properties require:
      // two calls on one record would give a volume of 2.0.
      result->volume += 1.0;
      result->area += 1.0;
      return Error::No_errors;
    };
    Calls() = 0;
    RQ::CurvedOperationsServices::Install(&table);
  }
  // Taking the table out again matters for tests that expect no integration, such as the one below
  // where the finish has to fail with Missing_callback.
  ~CountingIntegration() { RQ::CurvedOperationsServices::Install(nullptr); }
};

RQ::Surface* Whole_Torus()
{
  RQ::Torus* torus = nullptr;
  EXPECT_EQ(RQ::Torus::Create(RQ::Frame(), 3.0, 1.0, &torus), Error::No_errors);
  return torus;
}

RQ::Surface* Sphere()
{
  RQ::Sphere* sphere = nullptr;
  EXPECT_EQ(RQ::Sphere::Create(RQ::Frame(), 2.0, &sphere), Error::No_errors);
  return sphere;
}

} // namespace

TEST(CurvedModel, AWholeSurfaceLoopIsFinishedOnlyWhenTheSurfaceClosesOnItself)
{
  struct Case
  {
    char const* what;
    std::function<RQ::Surface*()> make;
    // The number of edges follows from how the surface closes. The plane has four open sides. The
    // quarter torus has two end circles and one seam, which makes 3. The sphere has one seam from
    // pole to pole, and the whole torus has two seams that cross.
    int edges;
    bool finished;
  };
  std::vector<Case> const cases = {
    {"plane",
     [] {
       RQ::Plane* plane = nullptr;
       EXPECT_EQ(RQ::Plane::Create(RQ::Vector3D(0, 0, 0), RQ::Vector3D(0, 0, 1), RQ::Vector3D(1, 0, 0), &plane),
                 Error::No_errors);
       return plane;
     },
     4, false},
    {"torus closed in v only",
     [] {
       RQ::Torus* torus = nullptr;
       EXPECT_EQ(RQ::Torus::Create(RQ::Frame(), 3.0, 1.0, &torus), Error::No_errors);
       EXPECT_EQ(torus->Relimit(RQ::IntervalVector2D(0.0, 90.0, 0.0, 360.0)), Error::No_errors);
       return torus;
     },
     3, false},
    {"sphere", &Sphere, 1, true},
    {"whole torus", &Whole_Torus, 2, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::Surface* const surface = c.make();
    CurvedModel* model = nullptr;
    RQ::CurvedFace* face = nullptr;
    RQTest::RecordingErrorHandler log;
    // Declared inside the loop, so the call count starts at zero for each surface and the table is
    // out again before the next one is made.
    CountingIntegration const integration;
    ASSERT_EQ(CurvedModel::Create_FromSurface(surface, true, &model, &face), Error::No_errors);
    EXPECT_TRUE(log.Messages().empty());
    // Only the finish integrates the faces (for the shells' signs).
    EXPECT_EQ(CountingIntegration::Calls() > 0, c.finished);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Inquire_Surface(nullptr), surface);
    ASSERT_NE(face->Inquire_FirstLoop(), nullptr);
    int count = 0;
    model->Inquire_Sheets(nullptr, &count);
    EXPECT_EQ(count, 1);
    model->Inquire_Faces(nullptr, &count);
    EXPECT_EQ(count, 1);
    model->Inquire_Edges(nullptr, &count);
    EXPECT_EQ(count, c.edges);
    EXPECT_EQ(model->Delete(), Error::No_errors);
  }
}

TEST(CurvedModel, AFailureAfterTheFaceLeavesNoModel)
{
  {
    // No surface, no whole-surface loop.
    CurvedModel* model = reinterpret_cast<CurvedModel*>(&model);
    RQ::CurvedFace* face = reinterpret_cast<RQ::CurvedFace*>(&face);
    EXPECT_EQ(CurvedModel::Create_FromSurface(nullptr, true, &model, &face), Error::Missing_geometry);
    EXPECT_EQ(model, nullptr);
    EXPECT_EQ(face, nullptr);
  }
  // Without the face integration the finish cannot sign the shell: it deletes the model.
  RQTest::RecordingErrorHandler log;
  CurvedModel* model = reinterpret_cast<CurvedModel*>(&model);
  RQ::CurvedFace* face = reinterpret_cast<RQ::CurvedFace*>(&face);
  // The sphere closes on itself, so the finish is attempted. This test installs no table, which
  // turns the shell's sign into a Missing_callback error, and both outputs come back null although
  // the face had already been made.
  EXPECT_EQ(CurvedModel::Create_FromSurface(Sphere(), true, &model, &face), Error::Missing_callback);
  EXPECT_EQ(model, nullptr);
  EXPECT_EQ(face, nullptr);
  std::vector<std::string> const errors = log.Texts("error");
  // The assertion guards the next line, since back() on an empty vector is undefined. The deletion
  // message is expected last, after whatever the failing steps have reported.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "Model::Op_Finish:  Deleting Curved Model with errors!\n");
}
