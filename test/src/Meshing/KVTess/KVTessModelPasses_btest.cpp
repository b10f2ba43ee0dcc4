// The kernel tessellator's two passes as the tessellated model makes them: the first pass
// asks for the edges only (a negative length), the second for the final tessellations;
// and a tessellation of edges only, which the gathering refuses with the topology status
// (its edges have no triangle sides and are not degenerate), also when construction
// meets one.
//
// This program stands between the model and the kernel: it defines KV_makeTessBody, which
// the model's static code links to in place of the kernel's, records each call and hands
// it on to the kernel's own through the dynamic linker. Its own program, so that no other
// test runs through it.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "KVTessTestModels.h"
#include "Meshing/KVTess/KVTessBody.h"
#include "Meshing/KVTess/KVTessModel.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "Python/PyDict.h"

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

struct TessCall
{
  kvo body;
  std::array<double, 3> params; // as the caller gave them
  kvo tess;                     // what the kernel made
  int triangles;                // over all faces of what the kernel made
};

std::vector<TessCall> calls;
bool edgesOnly = false; // every call is handed on with a negative length

int triangleCount(kvo tess, kvo body)
{
  int nFace = 0;
  kvo* faces = nullptr;
  if (KV_getBodyTopos(body, nullptr, KV_FACE, &nFace, &faces) != KV_SUCCESS)
    return -1;
  KV_free(faces);
  int total = 0;
  for (int f = 1; f <= nFace; f++)
  {
    int np = 0, nt = 0;
    const double *xyz = nullptr, *uv = nullptr;
    const int *ptype = nullptr, *pindex = nullptr, *tris = nullptr, *tric = nullptr;
    if (KV_getTessFace(tess, f, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric) != KV_SUCCESS)
      return -1;
    total += nt;
  }
  return total;
}

} // namespace

extern "C" int KV_makeTessBody(kvo body, const double* params, kvo* tess)
{
  typedef int (*Tessellator)(kvo, const double*, kvo*);
  static const Tessellator kernel = reinterpret_cast<Tessellator>(dlsym(RTLD_NEXT, "KV_makeTessBody"));
  if (kernel == nullptr)
    return KV_NOTFOUND;
  const double given[3] = {edgesOnly && params[0] > 0 ? -params[0] : params[0], params[1], params[2]};
  const int status = kernel(body, given, tess);
  const int triangles = status == KV_SUCCESS ? triangleCount(*tess, body) : -1;
  calls.push_back({body, {params[0], params[1], params[2]}, *tess, triangles});
  return status;
}

namespace
{

class KVTessModelPasses : public kvtesstest::ModelTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ModelTest::SetUp());
    calls.clear();
    edgesOnly = false;
  }
  void TearDown() override
  {
    edgesOnly = false;
    ModelTest::TearDown();
  }
};

// Default parameters on a model of size 10 (a wing and its wake): body by body, the first
// pass gives the kernel -0.25, 0.01, 15 and gets edges only; then the second pass gives
// 0.25, 0.01, 15, and its tessellations are the model's.
TEST_F(KVTessModelPasses, TheFirstPassAsksForTheEdgesOnly)
{
  const std::vector<KVBody<3>> bodies = {box(0, 0, 0, 5, 10, 1), quad({5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 10, 0})};
  const KVModel<3>& m = model(bodies);
  const KVTessModel tm(m, PyDict());
  ASSERT_EQ(4u, calls.size());
  for (std::size_t k = 0; k < calls.size(); k++)
  {
    const bool first = k < 2;
    SCOPED_TRACE(std::string(first ? "first" : "second") + " pass, body " + std::to_string(k % 2));
    EXPECT_EQ(bodies[k % 2].obj(), calls[k].body);
    EXPECT_NEAR(first ? -0.25 : 0.25, calls[k].params[0], 1e-12);
    EXPECT_NEAR(0.01, calls[k].params[1], 1e-12);
    EXPECT_EQ(15.0, calls[k].params[2]);
    if (first)
    {
      EXPECT_EQ(0, calls[k].triangles);
    }
    else
    {
      EXPECT_GT(calls[k].triangles, 0);
      EXPECT_EQ(tm.tess_[k % 2], calls[k].tess);
    }
  }
  EXPECT_GT(tm.nTriangles_, 0);
}

// The gathering of an edges-only tessellation: the topology status for the box's first
// edge, one message, nothing handed out; the record raises the status.
TEST_F(KVTessModelPasses, AnEdgesOnlyTessellationIsRefusedByTheGathering)
{
  const KVBody<3> body = box(0, 0, 0, 1, 1, 1);
  const double params[3] = {-0.3, 0.01, 15};
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body.obj(), params, &tess));
  ASSERT_EQ(0, calls.back().triangles);

  int nVert = -1, nTri = -1, nBnd = -1;
  double *xyz = nullptr, *uvt = nullptr;
  int *ptype = nullptr, *pindex = nullptr, *tris = nullptr, *tric = nullptr, *offsets = nullptr, *bnd = nullptr;
  testing::internal::CaptureStdout();
  const int status =
    KV_getTessBody(tess, &nVert, &xyz, &uvt, &ptype, &pindex, &nTri, &tris, &tric, &offsets, &nBnd, &bnd);
  EXPECT_EQ(" Kelvane Error: Edge 1: Should be degenerate, but it's not!! (KV_getTessBody)!\n",
            testing::internal::GetCapturedStdout());
  EXPECT_EQ(-22, status); // KV_TOPOERR
  EXPECT_EQ(0, nVert);
  EXPECT_EQ(0, nTri);
  EXPECT_EQ(0, nBnd);
  for (const void* p : {(const void*)xyz, (const void*)uvt, (const void*)ptype, (const void*)pindex,
                        (const void*)tris, (const void*)tric, (const void*)offsets, (const void*)bnd})
    EXPECT_EQ(nullptr, p);

  testing::internal::CaptureStdout();
  try
  {
    KVTessBody record(tess);
    ADD_FAILURE() << "gathered";
  }
  catch (const KelvaneException& e)
  {
    EXPECT_EQ(KV_TOPOERR, e.status());
    EXPECT_NE(std::string::npos, e.message().find("Kelvane: Topology error")) << e.message();
  }
  testing::internal::GetCapturedStdout();
}

// Construction whose final tessellations come back with edges only stops at the
// gathering with the topology status; nothing of the model is built.
TEST_F(KVTessModelPasses, ConstructionMeetingAnEdgesOnlyTessellationRaisesTheTopologyStatus)
{
  const KVModel<3>& m = model({box(0, 0, 0, 1, 1, 1)});
  edgesOnly = true;
  testing::internal::CaptureStdout();
  try
  {
    const KVTessModel tm(m, std::vector<double>{0.3, 0.01, 15});
    ADD_FAILURE() << "built";
  }
  catch (const KelvaneException& e)
  {
    EXPECT_EQ(KV_TOPOERR, e.status());
    EXPECT_NE(std::string::npos, e.message().find("Kelvane: Topology error\n\nGathering the tessellation of body 1"))
      << e.message();
  }
  EXPECT_EQ(" Kelvane Error: Edge 1: Should be degenerate, but it's not!! (KV_getTessBody)!\n",
            testing::internal::GetCapturedStdout());
  ASSERT_EQ(2u, calls.size());
  EXPECT_LT(calls[0].params[0], 0);
  EXPECT_GT(calls[1].params[0], 0);
  EXPECT_EQ(0, calls[1].triangles);
}

} // namespace
