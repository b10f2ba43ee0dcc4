// Checks the mesh tests share: whether an edge joins two vertices (either way round), and
// whether a mesh model is sound after an operation: the abstract checks and the mesh
// checks of the whole model pass with nothing logged at error level, and every coedge has
// a start surface vertex that belongs to the coedge's start vertex.
#ifndef TEST_RQ_LITE_MESH_MESHTESTCHECKS_H
#define TEST_RQ_LITE_MESH_MESHTESTCHECKS_H

#include <gtest/gtest.h>

#include <string>

#include "rq/base/Array.h"
#include "rq/mesh/MeshCoedge.h"
#include "rq/mesh/MeshModel.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Edge.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/Vertex.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace RQTest
{

inline bool Joins(RQ::Edge const* edge, RQ::Vertex const* a, RQ::Vertex const* b)
{
  return (edge->Inquire_StartVertex() == a && edge->Inquire_EndVertex() == b) ||
         (edge->Inquire_StartVertex() == b && edge->Inquire_EndVertex() == a);
}

// `when`, when given, names the step in the failure trace.
inline void Expect_Sound(RQ::MeshModel const* model, std::string const& when = std::string())
{
  SCOPED_TRACE(when);
  RecordingErrorHandler messages;
  EXPECT_EQ(model->Internal_Check_Integrity(), RQ::Error::No_errors);
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(model->Check_Integrity(0, &errors), RQ::Error::No_errors);
  for (std::string const& text : messages.Texts("error"))
    ADD_FAILURE() << text;
  RQ::EntityList<RQ::Coedge> coedges;
  model->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    RQ::SurfaceVertex const* const sv = RQ::MeshCoedge::Downcast(coedges[i])->Inquire_StartSurfaceVertex();
    ASSERT_NE(sv, nullptr) << i;
    EXPECT_EQ(sv->Inquire_MeshVertex(), coedges[i]->Inquire_StartVertex()) << i;
  }
}

} // namespace RQTest

#endif
