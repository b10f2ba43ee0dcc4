// Damaged native files of every model kind, kept beside the test in damaged/: each is a
// small model with one change (a link to an entity of the wrong class or family, a ring
// that points back at itself, a missing link, a record that nothing owns, a compressed
// form whose mesh parent is gone, a vertex of a compressed region defined twice, a mesh
// parent read that is another container). Each must be refused with its message, and what
// the read left must delete one entity at a time in record order and in reverse, with
// nothing left over.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq_lite/cmesh/NativeFileKinds.h"

namespace
{

struct DamagedFile
{
  char const* name;
  RQ::Error status;
  // The start of a message the read logs.
  char const* message;
};

} // namespace

TEST(NativeFileDamaged, EachFileIsRefusedAndWhatItLeftDeletesInEitherOrder)
{
  DamagedFile const files[] = {
    // A compressed form whose model names a mesh parent that no record defines.
    {"cmeshsheet_cleanup", RQ::Error::Unresolved_entitymap, "UIDMapper::Map_Entity:  Mapping UID 999 to NULL!"},
    {"cmeshregion_cleanup", RQ::Error::Unresolved_entitymap, "UIDMapper::Map_Entity:  Mapping UID 999 to NULL!"},
    // A sheet whose compressed form is another sheet's (which names that sheet).
    {"meshsheet_form_of_other_sheet_delete_uaf", RQ::Error::Invalid_topology,
     "MeshModel::Update_PostNativeRead:  CMeshSheet of Mesh Sheet "},
    // A compressed region that names no mesh region, or whose cell names a vertex of
    // another model.
    {"cmeshregion_no_meshregion_check_silent", RQ::Error::Invalid_topology,
     "MeshModel::Update_PostNativeRead:  CMeshRegion of Mesh Region "},
    {"cmeshregion_vertex_of_other_model_read", RQ::Error::Invalid_topology,
     "MeshModel::Update_PostNativeRead:  CMeshRegion of Mesh Region "},
    // A compressed region's vertex defined twice: the read stops with the region's cells
    // naming vertices that are deleted on their own.
    {"cmeshregion_vertex_copied_delete_uaf", RQ::Error::Parsing_error,
     "NativeFileReader::Read_Entity:  UID #16 of MeshVertex is defined twice!"},
    // A compressed sheet's node that is another sheet's surface vertex.
    {"cmeshsheet_shared_node_delete_uaf", RQ::Error::Invalid_topology,
     "MeshModel::Update_PostNativeRead:  CMeshSheet of "},
    // Links to an entity of the wrong class, or of the other family.
    {"edge_coedge_wrongclass_read", RQ::Error::Invalid_entitymap, "Topology::Map_EntityReferences:  Record #15 ("},
    {"loop_coedge_minus1_read_downcast", RQ::Error::Invalid_entitymap,
     "Topology::Map_EntityReferences:  Record #27 ("},
    {"mesh_loop_renamed_curved_check_ub", RQ::Error::Invalid_entitymap, "Topology::Map_EntityReferences:  Record #"},
    {"mesh_edge_coedge_wrongclass_check_segv", RQ::Error::Invalid_entitymap,
     "Topology::Map_EntityReferences:  Record #12 (Mesh Edge): field coedge links to #16 (Mesh Edge)!"},
    {"edge_coedge_sheet_read_segv", RQ::Error::Invalid_entitymap,
     "Topology::Map_EntityReferences:  Record #7 (Curved Edge): field coedge links to #3 (Curved Sheet)!"},
    {"edge_coedge_shell_read_segv", RQ::Error::Invalid_entitymap,
     "Topology::Map_EntityReferences:  Record #7 (Curved Edge): field coedge links to #2 (Curved Shell)!"},
    {"edge_coedge_other_edge_read_hang", RQ::Error::Invalid_entitymap,
     "Topology::Map_EntityReferences:  Record #7 (Curved Edge): field coedge links to #11 (Curved Edge)!"},
    // A p-curve whose B-spline record is one of model space.
    {"pcurve_bspline_of_model_space_read", RQ::Error::Invalid_entitymap,
     "PSpaceCurve::Map_EntityReferences:  Record #23 (Parameter Space Curve): field B-spline curve links to #25 "
     "(Bezier Curve)!"},
    // Rings that point back at themselves, a coedge link that is gone, an edge without
    // coedge: the model's rebuild refuses them.
    {"coedge_self_ring_read_oom", RQ::Error::Invalid_topology, "Model::Update_PostNativeRead:  "},
    {"mesh_coedge_self_ring_read_oom", RQ::Error::Invalid_topology, "Model::Update_PostNativeRead:  "},
    {"coedge_self_check_hang", RQ::Error::Invalid_topology, "Model::Update_PostNativeRead:  "},
    {"edge_coedge0_delete_crash", RQ::Error::Invalid_topology, "Model::Update_PostNativeRead:  "},
    // Records that no model reaches.
    {"region_shell0_read_oom", RQ::Error::Parsing_error, "NativeFileReader::ReadDataStream:  Entity #"},
    {"curved_orphan_vertex_leaked", RQ::Error::Parsing_error,
     "NativeFileReader::ReadDataStream:  Entity #25 (Curved Vertex) belongs to nothing that was read!"},
    {"mesh_orphan_vertex_leaked", RQ::Error::Parsing_error,
     "NativeFileReader::ReadDataStream:  Entity #35 (Mesh Vertex) belongs to nothing that was read!"},
    // A mesh parent that is the container's own model or a vertex of its own.
    {"meshregion_parent_model_delete_uaf", RQ::Error::Invalid_entitymap,
     "Topology::Map_EntityReferences:  Record #13 (Mesh Region): field mesh parent links to #32 (Mesh Model)!"},
    {"meshsheet_parent_vertex_accepted", RQ::Error::Invalid_entitymap,
     "Topology::Map_EntityReferences:  Record #3 (Mesh Sheet): field mesh parent links to #16 (Mesh Vertex)!"},
    // A mesh container whose mesh parent is another container read, in a record that
    // then fails: the parent, refused while the container binds it, must not outlive it.
    {"meshmodel_parent_region_failed_read_leak", RQ::Error::Parsing_error,
     "XMLDataStream::ReadObjectFooter:  Cannot find object footer!"},
    {"meshregion_parent_sheet_failed_read_leak", RQ::Error::Parsing_error,
     "XMLDataStream::ReadObjectFooter:  Cannot find object footer!"},
  };
  for (DamagedFile const& file : files)
  {
    SCOPED_TRACE(file.name);
    std::string const bytes = RQTest::File_Contents(std::string(DAMAGED_FILES_DIR) + "/" + file.name + ".a.vusk");
    ASSERT_FALSE(bytes.empty());
    for (bool reverse : {false, true})
    {
      RQTest::ReadOutcome const outcome = RQTest::Read_AndDelete(bytes, true, reverse);
      EXPECT_EQ(outcome.status, file.status) << RQTest::All(outcome.errors);
      bool logged = false;
      for (std::string const& text : outcome.errors)
        logged = logged || text.rfind(file.message, 0) == 0;
      EXPECT_TRUE(logged) << RQTest::All(outcome.errors);
      EXPECT_EQ(outcome.left, 0);
    }
  }
}

// Every curve and surface of the files (the curved cube and the seam whose limits were
// set to [0, 0]) refuses a parameter that is not finite with 2051 at each evaluation
// entry, and evaluates the rest of its range without running away (a periodic B-spline
// surface at NaN used to wrap the pair for ever).
TEST(NativeFileDamaged, EveryCurveAndSurfaceRefusesANonFiniteParameter)
{
  RQ::CMeshServices::Install();
  std::string const seam = RQTest::File_Contents(std::string(DAMAGED_FILES_DIR) + "/seam_zero_limits_eval_stack_overflow.a.vusk");
  ASSERT_FALSE(seam.empty());
  varntest::ScratchFolder const folder("rq_native_damaged_evaluate");
  int curves = 0;
  int surfaces = 0;
  for (std::string const& bytes : {RQTest::Written(RQTest::ModelKind::Curved).xml, seam})
  {
    std::string const path = folder.file("model.xml");
    {
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      file << bytes;
    }
    RQTest::RecordingErrorHandler log;
    RQTest::FileStream in(path, true, false);
    RQTest::AnyKindFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    reader.ReadDataStream(&result);
    RQ::EntityList<RQ::Entity> made;
    reader.Inquire_ReadEntities(&made);
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    for (int i = 0; i < made.Size(); i++)
    {
      RQ::Vector3D p, d1, d2, su, sv, suu, suv, svv;
      if (RQ::Curve const* const curve = RQ::Curve::Downcast(made[i]))
      {
        SCOPED_TRACE(curve->Inquire_Description());
        curves++;
        for (double t : {nan, inf, -inf})
        {
          EXPECT_EQ(curve->Evaluate(t, p), RQ::Error::Parameter_outofrange);
          EXPECT_EQ(curve->Evaluate_Derivative(t, p, d1), RQ::Error::Parameter_outofrange);
          EXPECT_EQ(curve->Evaluate_2ndDerivative(t, p, d1, d2), RQ::Error::Parameter_outofrange);
        }
        RQ::Interval limits;
        if (curve->Inquire_Limits(limits) == RQ::Error::No_errors)
          for (double t : {limits.Min(), 0.5 * (limits.Min() + limits.Max()), limits.Max()})
            curve->Evaluate_2ndDerivative(t, p, d1, d2);
      }
      if (RQ::Surface const* const surface = RQ::Surface::Downcast(made[i]))
      {
        SCOPED_TRACE(surface->Inquire_Description());
        surfaces++;
        for (RQ::Vector2D const& uv : {RQ::Vector2D(nan, 0.0), RQ::Vector2D(0.0, nan), RQ::Vector2D(inf, 0.0)})
        {
          EXPECT_EQ(surface->Evaluate(uv, p), RQ::Error::Parameter_outofrange);
          EXPECT_EQ(surface->Evaluate_Partials(uv, p, su, sv), RQ::Error::Parameter_outofrange);
          EXPECT_EQ(surface->Evaluate_2ndPartials(uv, p, su, sv, suu, suv, svv), RQ::Error::Parameter_outofrange);
        }
      }
    }
    // Whatever the read gave, its entities go.
    std::vector<RQ::EntityReference<RQ::Entity>> handles;
    for (int i = 0; i < made.Size(); i++)
      handles.emplace_back(made[i]);
    for (int pass = 0; pass < 2; pass++)
      for (RQ::EntityReference<RQ::Entity>& handle : handles)
        if (RQ::Entity* const entity = handle.Get())
          if (pass == 1 || RQ::Model::Downcast(entity))
          {
            handle = nullptr;
            entity->Delete();
          }
  }
  EXPECT_GT(curves, 10);
  EXPECT_GT(surfaces, 2);
}
