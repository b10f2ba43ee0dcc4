// Helper of the compressed-sheet tests: a mesh model whose nodes are new mesh vertices with
// surface vertices attached, from which compressed-sheet records are built directly, and
// a compressed sheet without mesh sheet that exposes its transform step. Surface vertices
// made here are deleted with the scene (after the sheets the test deletes itself).
#ifndef TEST_RQ_LITE_CMESH_COMPRESSEDSHEETSCENE_H
#define TEST_RQ_LITE_CMESH_COMPRESSEDSHEETSCENE_H

#include <vector>

#include "rq/cmesh/CMeshSheet.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"

namespace RQTest
{

// A compressed sheet (without mesh sheet unless given one) whose transform step and file
// record tests can call.
class LooseCMeshSheet : public RQ::CMeshSheet
{
public:
  explicit LooseCMeshSheet(RQ::MeshSheet const* meshSheet = nullptr) : CMeshSheet(meshSheet) {}
  using RQ::CMeshSheet::Internal_Transform;
  using RQ::CMeshSheet::Write_Native;
};

struct CompressedSheetScene : MeshTestModel
{
  std::vector<RQ::SurfaceVertex*> owned;

  ~CompressedSheetScene()
  {
    for (RQ::SurfaceVertex* node : owned)
      node->Delete();
  }

  // A new node at the point: a mesh vertex (mid-edge when asked) with a surface vertex.
  RQ::SurfaceVertex* Node(RQ::Vector3D const& point, bool midEdge = false, bool keep = true)
  {
    RQ::MeshVertex* const vertex = Vertex(point);
    if (midEdge)
    {
      EXPECT_EQ(vertex->Assign_NonLinearType(RQ::MeshVertex::NonLinear_Edge), RQ::Error::No_errors);
    }
    RQ::SurfaceVertex* const node = RQ::SurfaceVertex::Op_Create();
    EXPECT_EQ(node->Attach_MeshVertex(vertex), RQ::Error::No_errors);
    if (keep)
      owned.push_back(node);
    return node;
  }
  // A record of the type over the nodes.
  static RQ::CMeshSheetFace Record(RQ::CMeshElement::Type type, std::vector<RQ::SurfaceVertex*> const& nodes)
  {
    return RQ::CMeshSheetFace(type, nodes.data());
  }
};

} // namespace RQTest

#endif
