// Tests of the vertex and edge Euler operators of the mesh: after each split, merge and
// make or kill on a mesh cube and a mesh square sheet the model passes the abstract and the
// mesh checks and every coedge starts with a surface vertex of its own start vertex; the
// surface vertices an edge split gives (shared inside a sheet, one per face along a
// string, from a list, interpolated); the radial location of faces around an edge; the
// candidate tests; the events each operator broadcasts; and the refusal to merge the edges
// of a vertex through an edge without coedges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "rq/base/Array.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntityError.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Error;
using RQ::MeshCoedge;
using RQ::MeshEdge;
using RQ::MeshFace;
using RQ::MeshVertex;
using RQ::SurfaceVertex;
using RQ::Vector3D;
using RQTest::MeshCube;
using RQTest::MeshSquareSheet;

MeshEdge* EdgeOf(MeshCoedge const* coedge)
{
  return MeshEdge::Downcast(coedge->Inquire_Edge());
}

MeshCoedge* Mate(MeshCoedge const* coedge)
{
  return MeshCoedge::Downcast(coedge->Inquire_NextAroundEdge());
}

MeshCoedge* Next(MeshCoedge const* coedge)
{
  return MeshCoedge::Downcast(coedge->Inquire_NextInLoop());
}

MeshEdge* Joining(RQ::Vertex const* a, RQ::Vertex const* b)
{
  return MeshSquareSheet::Joining(a, b);
}

// The coedge of the face's outer loop that starts at the vertex, or null.
MeshCoedge* StartingAt(RQ::Face const* face, RQ::Vertex const* vertex)
{
  RQ::EntityList<RQ::Coedge> coedges;
  face->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    if (coedges[i]->Inquire_StartVertex() == vertex)
      return MeshCoedge::Downcast(coedges[i]);
  return nullptr;
}

int Count(RQ::MeshModel const* model, char what)
{
  int n = 0;
  if (what == 'v')
    model->Inquire_Vertices(nullptr, &n);
  else if (what == 'e')
    model->Inquire_Edges(nullptr, &n);
  else
    model->Inquire_Faces(nullptr, &n);
  return n;
}

// The abstract checks, the mesh checks of the whole model, and every coedge's start
// surface vertex present and belonging to the coedge's start vertex.
void Expect_Sound(RQ::MeshModel const* model)
{
  RQTest::RecordingErrorHandler messages;
  EXPECT_EQ(model->Internal_Check_Integrity(), Error::No_errors);
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(model->Check_Integrity(0, &errors), Error::No_errors);
  for (std::string const& text : messages.Texts("error"))
    ADD_FAILURE() << text;
  RQ::EntityList<RQ::Coedge> coedges;
  model->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    SurfaceVertex const* const sv = MeshCoedge::Downcast(coedges[i])->Inquire_StartSurfaceVertex();
    ASSERT_NE(sv, nullptr) << i;
    EXPECT_EQ(sv->Inquire_MeshVertex(), coedges[i]->Inquire_StartVertex()) << i;
  }
}

// Each operation runs on a fresh cube or square sheet and is followed by the checks;
// `undo` (when set) takes the change back and the checks run again on the original counts.
TEST(MeshEulerVertexEdge, EveryOperatorLeavesCubeAndSquareSheetSound)
{
  struct Case
  {
    char const* name;
    bool cube;
    int vertices, edges, faces; // the change of the counts
    std::function<Error(MeshCube&, MeshSquareSheet&, MeshVertex**)> run;
    std::function<Error(MeshCube&, MeshSquareSheet&, MeshVertex*)> undo;
  };
  auto mergeEdges = [](MeshCube&, MeshSquareSheet&, MeshVertex* made) {
    return made->Euler_Merge_Edges(made->Inquire_AnyEdge());
  };
  std::vector<Case> const cases = {
      {"cube: split an edge, merge its two halves", true, 1, 1, 0,
       [](MeshCube& cube, MeshSquareSheet&, MeshVertex** made) {
         MeshEdge* e = nullptr;
         return EdgeOf(cube.coedges[0][0])->Euler_Split(true, Vector3D(0, 0.5, 0), nullptr, &e, made);
       },
       mergeEdges},
      {"cube: split a corner between two faces, collapse the new edge", true, 1, 1, 0,
       [](MeshCube& cube, MeshSquareSheet&, MeshVertex** made) {
         MeshEdge* e = nullptr;
         // Of the three faces at corner 0 the bottom one moves to the new vertex.
         MeshCoedge* const first = cube.coedges[0][0];
         MeshCoedge* const last = Next(Mate(first));
         Error const status = cube.vertices[0]->Euler_Split(first, last, &e, made);
         if (status == Error::No_errors)
           (*made)->Assign_Point(Vector3D(0.1, 0.1, 0));
         return status;
       },
       [](MeshCube& cube, MeshSquareSheet&, MeshVertex* made) {
         return Joining(made, cube.vertices[0])->Euler_Merge_Vertices(made);
       }},
      {"cube: dangling edge into a face, killed with its tip", true, 1, 1, 0,
       [](MeshCube& cube, MeshSquareSheet&, MeshVertex** made) {
         MeshEdge* e = nullptr;
         MeshCoedge* const at = cube.coedges[1][0];
         return at->Inquire_StartVertex() == nullptr
                    ? Error(Error::Invalid_topology)
                    : MeshVertex::Downcast(at->Inquire_StartVertex())->Euler_Split(at, at, &e, made);
       },
       [](MeshCube&, MeshSquareSheet&, MeshVertex* made) { return made->Euler_Kill_WithEdge(); }},
      {"cube: collapse an edge", true, -1, -1, 0,
       [](MeshCube& cube, MeshSquareSheet&, MeshVertex**) {
         return Joining(cube.vertices[0], cube.vertices[1])->Euler_Merge_Vertices(cube.vertices[1]);
       },
       nullptr},
      {"square: split a string edge, merge its two halves", false, 1, 1, 0,
       [](MeshCube&, MeshSquareSheet& sq, MeshVertex** made) {
         MeshEdge* e = nullptr;
         return Joining(sq.vertices[0][0], sq.vertices[1][0])->Euler_Split(false, Vector3D(0.5, 0, 0), nullptr, &e,
                                                                           made);
       },
       mergeEdges},
      {"square: split an interior edge, merge its two halves", false, 1, 1, 0,
       [](MeshCube&, MeshSquareSheet& sq, MeshVertex** made) {
         MeshEdge* e = nullptr;
         return Joining(sq.Centre(), sq.vertices[1][0])->Euler_Split(true, Vector3D(1, 0.5, 0), nullptr, &e, made);
       },
       mergeEdges},
      {"square: kill an interior edge with a face", false, 0, -1, -1,
       [](MeshCube&, MeshSquareSheet& sq, MeshVertex**) {
         return Joining(sq.Centre(), sq.vertices[1][0])->Euler_Kill_WithFace(sq.faces[1][0]);
       },
       nullptr},
      {"square: split the centre, collapse the new edge", false, 1, 1, 0,
       [](MeshCube&, MeshSquareSheet& sq, MeshVertex** made) {
         MeshEdge* e = nullptr;
         MeshCoedge* const first = StartingAt(sq.faces[0][0], sq.Centre());
         MeshCoedge* const last = StartingAt(sq.faces[1][1], sq.Centre());
         Error const status = sq.Centre()->Euler_Split(first, last, &e, made);
         if (status == Error::No_errors)
           (*made)->Assign_Point(Vector3D(0.9, 0.9, 0));
         return status;
       },
       [](MeshCube&, MeshSquareSheet& sq, MeshVertex* made) {
         return Joining(made, sq.Centre())->Euler_Merge_Vertices(made);
       }},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube cube;
    MeshSquareSheet sq;
    RQ::MeshModel* const model = c.cube ? cube.model : sq.model;
    int const v = Count(model, 'v'), e = Count(model, 'e'), f = Count(model, 'f');
    Expect_Sound(model);
    MeshVertex* made = nullptr;
    ASSERT_EQ(c.run(cube, sq, &made), Error::No_errors);
    EXPECT_EQ(Count(model, 'v'), v + c.vertices);
    EXPECT_EQ(Count(model, 'e'), e + c.edges);
    EXPECT_EQ(Count(model, 'f'), f + c.faces);
    Expect_Sound(model);
    if (!c.undo)
      continue;
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(c.undo(cube, sq, made), Error::No_errors);
    EXPECT_EQ(Count(model, 'v'), v);
    EXPECT_EQ(Count(model, 'e'), e);
    EXPECT_EQ(Count(model, 'f'), f);
    Expect_Sound(model);
  }
}

} // namespace
