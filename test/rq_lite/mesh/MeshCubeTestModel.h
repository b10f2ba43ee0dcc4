// A mesh test model: a unit cube built from rings of vertices through the mesh cells'
// creation operations, in one sheet between the outside shell (the infinite region's,
// negative, in front of the sheet) and the inside shell (a finite region's, positive,
// behind it), with outward faces. Face f runs through the vertices Rings[f], so coedge i
// of face f should start at vertex Rings[f][i]. The model is deleted with the helper,
// which tears down whatever a test left in it. Mesh tests of every kind build on it.
// MeshFileReader knows the records of a mesh model; Write_AndReadBack writes a model to a
// file of the test's scratch folder and reads it back.
#ifndef TEST_RQ_LITE_MESH_MESHCUBETESTMODEL_H
#define TEST_RQ_LITE_MESH_MESHCUBETESTMODEL_H

#include <gtest/gtest.h>

#include <string>

#include "rq/base/Vector3D.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshShell.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityList.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/Shell.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/Wire.h"
#include "rq_lite/object/NativeFileTools.h"

namespace RQTest
{

// The finite region of a mesh test model (the model's second region); null for an open
// one.
inline RQ::MeshRegion* FiniteRegion(RQ::MeshModel const* model)
{
  RQ::EntityList<RQ::Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  return regions.Size() > 1 ? RQ::MeshRegion::Downcast(regions[1]) : nullptr;
}

// An empty mesh model with the outside shell in its infinite region and a finite region
// whose shell is the inside; an open model (`finite` false) has the outside only.
struct MeshTestModel
{
  RQ::MeshModel* model = nullptr;
  RQ::MeshShell* outside = nullptr;
  RQ::MeshShell* inside = nullptr;

  explicit MeshTestModel(bool finite = true)
  {
    EXPECT_EQ(RQ::MeshModel::Op_Create(&model), RQ::Error::No_errors);
    RQ::EntityList<RQ::Region> regions;
    model->Inquire_Regions(&regions, nullptr);
    RQ::MeshRegion* const infinite = RQ::MeshRegion::Downcast(regions[0]);
    RQ::MeshRegion* region = nullptr;
    if (finite)
    {
      EXPECT_EQ(RQ::MeshRegion::Op_Create(model, false, &region), RQ::Error::No_errors);
    }
    EXPECT_EQ(RQ::MeshShell::Op_Create(infinite, RQ::Shell::SIGN_NEGATIVE, &outside), RQ::Error::No_errors);
    if (finite)
    {
      EXPECT_EQ(RQ::MeshShell::Op_Create(region, RQ::Shell::SIGN_POSITIVE, &inside), RQ::Error::No_errors);
    }
  }
  virtual ~MeshTestModel() { model->Delete(); }
  MeshTestModel(MeshTestModel const&) = delete;
  MeshTestModel& operator=(MeshTestModel const&) = delete;

  // A new sheet between the outside (front) and the inside (back).
  RQ::MeshSheet* Sheet()
  {
    RQ::MeshShell* shells[2] = {outside, inside};
    RQ::MeshSheet* sheet = nullptr;
    EXPECT_EQ(RQ::MeshSheet::Op_Create(model, &sheet, shells), RQ::Error::No_errors);
    return sheet;
  }
  // A new sheet with the outside on both sides.
  RQ::MeshSheet* OpenSheet()
  {
    RQ::MeshShell* shells[2] = {outside, outside};
    RQ::MeshSheet* sheet = nullptr;
    EXPECT_EQ(RQ::MeshSheet::Op_Create(model, &sheet, shells), RQ::Error::No_errors);
    return sheet;
  }
  RQ::MeshVertex* Vertex(RQ::Vector3D const& point)
  {
    RQ::MeshVertex* vertex = nullptr;
    EXPECT_EQ(RQ::MeshVertex::Op_Create(model, point, &vertex), RQ::Error::No_errors);
    return vertex;
  }
  // A face of the sheet through the vertices, its new coedges in `coedges` when given.
  RQ::MeshFace* Face(RQ::MeshSheet* sheet, RQ::EntityList<RQ::MeshVertex> ring,
                     RQ::EntityList<RQ::MeshCoedge>* coedges = nullptr)
  {
    RQ::MeshFace* face = nullptr;
    EXPECT_EQ(RQ::MeshFace::Op_Create(sheet, &ring, nullptr, &face, coedges), RQ::Error::No_errors);
    return face;
  }
};

struct MeshCube : MeshTestModel
{
  // Corner k sits at (k & 1, (k >> 1) & 1, (k >> 2) & 1) with the bits of 0, 1, 3, 2, 4,
  // 5, 7, 6: the bottom square 0-1-2-3 and the top square 4-5-6-7 above it.
  static constexpr int Rings[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                      {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
  static RQ::Vector3D Corner(int k)
  {
    static constexpr double xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    return RQ::Vector3D(xyz[k][0], xyz[k][1], xyz[k][2]);
  }

  RQ::MeshSheet* sheet = nullptr;
  RQ::MeshVertex* vertices[8] = {};
  RQ::MeshFace* faces[6] = {};
  RQ::EntityList<RQ::MeshCoedge> coedges[6];

  // The cube [0, 1]^3, or the cube of edge `size` whose corner 0 is `origin`.
  MeshCube() : MeshCube(RQ::Vector3D(0.0, 0.0, 0.0), 1.0) {}
  MeshCube(RQ::Vector3D const& origin, double size)
  {
    sheet = Sheet();
    for (int k = 0; k < 8; k++)
    {
      RQ::Vector3D corner = Corner(k);
      corner *= size;
      corner += origin;
      vertices[k] = Vertex(corner);
    }
    for (int f = 0; f < 6; f++)
      faces[f] = Face(sheet, Ring(f), &coedges[f]);
  }

  RQ::EntityList<RQ::MeshVertex> Ring(int f) const
  {
    RQ::EntityList<RQ::MeshVertex> ring;
    for (int i = 0; i < 4; i++)
      ring.Append(vertices[Rings[f][i]]);
    return ring;
  }
};

class MeshFileReader : public RQ::NativeFileReader
{
public:
  explicit MeshFileReader(RQ::DataStream* stream) : NativeFileReader(stream, nullptr)
  {
    Register_EntityReader("Wire", &RQ::Wire::Read_Native);
    Register_EntityReader("FacePlane", &RQ::FacePlane::Read_Native);
    Register_EntityReader("SurfaceVertex", &RQ::SurfaceVertex::Read_Native);
    Register_EntityReader("MeshModel", &RQ::MeshModel::Read_Native);
    Register_EntityReader("MeshRegion", &RQ::MeshRegion::Read_Native);
    Register_EntityReader("MeshShell", &RQ::MeshShell::Read_Native);
    Register_EntityReader("MeshSheet", &RQ::MeshSheet::Read_Native);
    Register_EntityReader("MeshString", &RQ::MeshString::Read_Native);
    Register_EntityReader("MeshVertex", &RQ::MeshVertex::Read_Native);
    Register_EntityReader("MeshEdge", &RQ::MeshEdge::Read_Native);
    Register_EntityReader("MeshCoedge", &RQ::MeshCoedge::Read_Native);
    Register_EntityReader("MeshLoop", &RQ::MeshLoop::Read_Native);
    Register_EntityReader("MeshFace", &RQ::MeshFace::Read_Native);
  }

protected:
  RQ::Error Prepare_Read() override { return RQ::Error::No_errors; }
  RQ::Error Complete_Read() override { return RQ::Error::No_errors; }
};

// Writes the model to `path` and reads the file back into `read` (null when either step
// failed, which the failed check reports); the read model is the test's to delete.
inline void Write_AndReadBack(RQ::MeshModel const* model, std::string const& path, bool ascii, RQ::MeshModel** read)
{
  *read = nullptr;
  RQ::EntityList<RQ::Entity> written(model);
  ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, ascii), RQ::Error::No_errors);
  FileStream in(path, ascii, false);
  MeshFileReader reader(in.Get());
  RQ::EntityList<RQ::Entity> result;
  ASSERT_EQ(reader.ReadDataStream(&result), RQ::Error::No_errors);
  for (int i = 0; i < result.Size() && !*read; i++)
    *read = RQ::MeshModel::Downcast(result[i]);
  ASSERT_NE(*read, nullptr);
}

} // namespace RQTest

#endif
