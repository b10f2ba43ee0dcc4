// The potential-flow module's data-transfer entry points on discretisation records of
// the framework stand-in: bounds of box faces made into points and triangles, locating,
// interpolating and integrating on them with the reverse forms, and the transfer's
// names and statuses.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kelvane/kvOperations.h"
#include "orvant/orvant.h"
#include "orvant/orvantModule.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"

namespace
{

namespace fs = std::filesystem;

const std::string lipDir = LIP_MODULE_DIR;

// Half the length of the cross product of two edge vectors. For (0,0,0), (1,0,0), (0,1,0) the
// product is (0,0,1) and the area 0.5. It gives the tests a value that does not come from the
// module.
double triangleArea(const double* a, const double* b, const double* c)
{
  double u[3], v[3];
  for (int i = 0; i < 3; i++)
  {
    u[i] = b[i] - a[i];
    v[i] = c[i] - a[i];
  }
  const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// Boxes in one model file (corner and extents each), opened by the stand-in with the
// module loaded; the data-transfer entry points come from the library it loaded.
class LIPDataTransfer : public ::testing::Test
{
protected:
  // Sets up what the tests use, in an order that matters: the boxes are written to a file, the
  // framework opens it and loads the module, the record is initialised from the analysis, and then
  // the entry points and the bodies are fetched. Marks and tessellations come afterwards, from the
  // test itself.
  void openBoxes(const std::vector<std::vector<double>>& boxes)
  {
    setenv("ORVANT_MODULE_DIR", lipDir.c_str(), 1);
    dir_ = fs::temp_directory_path() / ("lipdiscr_btest_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    const std::string file = (dir_ / "boxes.kvm").string();
    kvo context = nullptr;
    ASSERT_EQ(0, KV_open(&context));
    std::vector<kvo> bodies;
    for (const auto& box : boxes)
    {
      kvo body = nullptr;
      ASSERT_EQ(0, KV_makeSolidBody(context, KV_BOX, box.data(), &body));
      bodies.push_back(body);
    }
    kvo model = nullptr;
    ASSERT_EQ(0, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, static_cast<int>(bodies.size()),
                                 bodies.data(), nullptr, &model));
    ASSERT_EQ(0, KV_saveModel(model, file.c_str()));
    // The bodies made above are finished with once they are in the file; from here on the tests
    // work on the bodies the framework reads back.
    KV_close(context);
    ASSERT_EQ(0, orvant_open(file.c_str(), "LIP", &problem_));
    ASSERT_EQ(0, orvant_load(problem_, "varnLIPAIM", dir_.c_str(), nullptr, nullptr, 0, nullptr, &analysis_));
    ASSERT_EQ(0, orvant_initDiscr(analysis_, &discr_));
    // RTLD_NOLOAD returns a handle only if the library is already in the process. The functions
    // found below therefore share their state with the instance the framework loaded, and a module
    // that was not loaded shows up as a null handle. The handle holds a reference that TearDown
    // gives back.
    handle_ = dlopen((lipDir + "/libvarnLIPAIM.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, handle_);
    discrFn_ = reinterpret_cast<aimDiscrFn>(dlsym(handle_, "aimDiscr"));
    freeFn_ = reinterpret_cast<aimFreeDiscrFn>(dlsym(handle_, "aimFreeDiscr"));
    transferFn_ = reinterpret_cast<aimTransferFn>(dlsym(handle_, "aimTransfer"));
    locateFn_ = reinterpret_cast<aimLocateElementFn>(dlsym(handle_, "aimLocateElement"));
    interpFn_ = reinterpret_cast<aimInterpolationFn>(dlsym(handle_, "aimInterpolation"));
    interpBarFn_ = reinterpret_cast<aimInterpolateBarFn>(dlsym(handle_, "aimInterpolateBar"));
    integFn_ = reinterpret_cast<aimIntegrationFn>(dlsym(handle_, "aimIntegration"));
    integBarFn_ = reinterpret_cast<aimIntegrateBarFn>(dlsym(handle_, "aimIntegrateBar"));
    ASSERT_TRUE(discrFn_ && freeFn_ && transferFn_ && locateFn_ && interpFn_ && interpBarFn_ && integFn_ &&
                integBarFn_);
    ASSERT_EQ(0, aim_getBodies(discr_.moduleInfo, nullptr, &nBody_, &bodies_));
  }
  // The record is freed first, because the function that does it lives in the library and must be
  // called before the library can be unloaded. The null tests cover an openBoxes that stopped
  // early.
  void TearDown() override
  {
    if (freeFn_ != nullptr) freeFn_(&discr_);
    if (handle_ != nullptr) dlclose(handle_);
    if (problem_ != nullptr) orvant_close(problem_);
    fs::remove_all(dir_);
  }
  // Body and face both count from 1, as in the element records. The list is the caller's to free,
  // but the face in it belongs to the body, so it is read out before the list goes and stays
  // usable.
  kvo face(int body, int f)
  {
    int n = 0;
    kvo* faces = nullptr;
    EXPECT_EQ(0, KV_getBodyTopos(bodies_[body - 1], nullptr, KV_FACE, &n, &faces));
    kvo found = faces[f - 1];
    KV_free(faces);
    return found;
  }
  int faceCount(int body)
  {
    int n = 0;
    kvo* faces = nullptr;
    EXPECT_EQ(0, KV_getBodyTopos(bodies_[body - 1], nullptr, KV_FACE, &n, &faces));
    KV_free(faces);
    return n;
  }
  // The attribute goes on the framework's copy of the face, and has to be there before discr() is
  // called with that bound.
  void mark(int body, int f, const char* bound)
  {
    ASSERT_EQ(0, KV_attributeAdd(face(body, f), "orvantBound", KV_ATTRSTRING, 0, nullptr, nullptr, bound));
  }
  // Tessellates every body and hands the tessellations to the framework.
  void tessellate()
  {
    const double params[3] = {0.4, 0.01, 15.0};
    for (int k = 0; k < nBody_; k++)
    {
      kvo tess = nullptr;
      ASSERT_EQ(0, KV_makeTessBody(bodies_[k], params, &tess));
      ASSERT_EQ(0, aim_setTess(discr_.moduleInfo, tess));
    }
  }
  // The framework's list holds the nBody_ bodies first and their tessellations after them: with
  // two bodies, the tessellation of body 2 is entry 2 + 2 - 1 = 3. Usable once tessellate() has
  // filled those entries.
  kvo tess(int body) { return bodies_[nBody_ + body - 1]; }
  // The entry point takes a char* that is not const, so it gets a copy it may write to.
  int discr(const char* bound)
  {
    std::string text = bound;
    return discrFn_(&text[0], &discr_);
  }

  fs::path dir_;
  orvantObject* problem_ = nullptr;
  orvantObject* analysis_ = nullptr;
  orvantDiscr discr_{};
  void* handle_ = nullptr;
  int nBody_ = 0;
  kvo* bodies_ = nullptr;
  aimDiscrFn discrFn_ = nullptr;
  aimFreeDiscrFn freeFn_ = nullptr;
  aimTransferFn transferFn_ = nullptr;
  aimLocateElementFn locateFn_ = nullptr;
  aimInterpolationFn interpFn_ = nullptr;
  aimInterpolateBarFn interpBarFn_ = nullptr;
  aimIntegrationFn integFn_ = nullptr;
  aimIntegrateBarFn integBarFn_ = nullptr;
};

// The instance index and moduleInfo are left out because they outlive a freed record, as the first
// test checks.
void expectEmpty(const orvantDiscr& d)
{
  EXPECT_EQ(0, d.pointCount);
  EXPECT_EQ(0, d.elemCount);
  EXPECT_EQ(0, d.dataPointCount);
  EXPECT_EQ(0, d.elemKindCount);
  EXPECT_EQ(nullptr, d.pointMap);
  EXPECT_EQ(nullptr, d.elemTable);
  EXPECT_EQ(nullptr, d.elemKindTable);
  EXPECT_EQ(nullptr, d.dataPointXyz);
  EXPECT_EQ(nullptr, d.dataPointElem);
  EXPECT_EQ(nullptr, d.moduleStore);
}

// Two boxes, every face of both in one bound: elements body by body, face by face and
// triangle by triangle; one point per global vertex of each body, the second body's
// after the first's; every corner refers to the point of its global vertex.
TEST_F(LIPDataTransfer, BoundOfTwoBodiesNumbersElementsAndSharedPoints)
{
  openBoxes({{0, 0, 0, 1, 1, 1}, {3, 0, 0, 2, 1, 1}});
  ASSERT_EQ(2, nBody_);
  for (int b = 1; b <= 2; b++)
    for (int f = 1; f <= faceCount(b); f++) mark(b, f, "Skin");
  tessellate();
  // The output is captured to show that a bound with matching faces is handled without a message.
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, discr("Skin"));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());

  // e counts elements from 0 across both bodies, while the numbers stored in the record start at
  // 1. points is the number of points of the bodies already done, and localTotal counts the points
  // face by face, with shared ones repeated.
  int e = 0, points = 0, localTotal = 0;
  double area[2] = {0, 0};
  for (int b = 1; b <= 2; b++)
  {
    kvo owner = nullptr;
    int state = 0, nGlobal = 0;
    ASSERT_EQ(0, KV_statusTessBody(tess(b), &owner, &state, &nGlobal));
    // Collects the distinct global vertices that the corners reach. Its size is compared with
    // nGlobal below, so a vertex that no element refers to would be noticed.
    std::set<int> globals;
    for (int f = 1; f <= faceCount(b); f++)
    {
      int nLocal = 0, nTri = 0;
      const double *xyz = nullptr, *uv = nullptr;
      const int *ptype = nullptr, *pindex = nullptr, *tris = nullptr, *tric = nullptr;
      ASSERT_EQ(0, KV_getTessFace(tess(b), f, &nLocal, &xyz, &uv, &ptype, &pindex, &nTri, &tris, &tric));
      localTotal += nLocal;
      for (int r = 1; r <= nTri; r++)
      {
        // Fatal, because the next line indexes the table with e.
        ASSERT_LT(e, discr_.elemCount);
        const DiscrElemRecord& el = discr_.elemTable[e];
        EXPECT_EQ(b, el.body);
        EXPECT_EQ(1, el.kind);
        EXPECT_EQ(f, el.face);
        EXPECT_EQ(r, el.faceTri);
        // There is one data point per element, and it has the element's number.
        EXPECT_EQ(e + 1, el.dataRefs[0]);
        EXPECT_EQ(e + 1, discr_.dataPointElem[e]);
        for (int c = 0; c < 3; c++)
        {
          // The kernel's triangle list holds three vertex numbers per triangle, local to the face
          // and counted from 1. nodeRefs holds two numbers per corner: the point of the record
          // first, then this local number. Corner 2 of a triangle thus has its point at entry 2
          // and its local number at entry 3.
          const int v = tris[3 * (r - 1) + c];
          EXPECT_EQ(v, el.nodeRefs[2 * c + 1]);
          int g = 0;
          ASSERT_EQ(0, KV_localToGlobal(tess(b), f, v, &g));
          const int p = el.nodeRefs[2 * c];
          ASSERT_GE(p, 1);
          ASSERT_LE(p, discr_.pointCount);
          // pointMap holds a pair per point, the body and then the global vertex. Point 1 is in
          // entries 0 and 1, point 2 in entries 2 and 3.
          EXPECT_EQ(b, discr_.pointMap[2 * (p - 1)]);
          EXPECT_EQ(g, discr_.pointMap[2 * (p - 1) + 1]);
          globals.insert(g);
          for (int x = 0; x < 3; x++) // the centroid is the data position
            EXPECT_NEAR(discr_.dataPointXyz[3 * e + x],
                        (xyz[3 * (tris[3 * (r - 1)] - 1) + x] + xyz[3 * (tris[3 * (r - 1) + 1] - 1) + x] +
                         xyz[3 * (tris[3 * (r - 1) + 2] - 1) + x]) / 3, 1e-12);
        }
        double result = 0;
        // With null data the integral is that of 1 over the element, which is its area.
        ASSERT_EQ(0, integFn_(&discr_, "Pressure", e + 1, 1, nullptr, &result));
        EXPECT_NEAR(triangleArea(&xyz[3 * (tris[3 * (r - 1)] - 1)], &xyz[3 * (tris[3 * (r - 1) + 1] - 1)],
                                 &xyz[3 * (tris[3 * (r - 1) + 2] - 1)]), result, 1e-12);
        area[b - 1] += result;
        e++;
      }
    }
    EXPECT_EQ(nGlobal, static_cast<int>(globals.size()));
    // The second body's points follow the first body's.
    for (int p = points; p < points + nGlobal; p++) EXPECT_EQ(b, discr_.pointMap[2 * p]) << p;
    points += nGlobal;
  }
  EXPECT_EQ(e, discr_.elemCount);
  EXPECT_EQ(e, discr_.dataPointCount);
  EXPECT_EQ(points, discr_.pointCount);
  // A corner of a box is counted once in each of the three faces that meet there, but is a single
  // point of the record.
  EXPECT_LT(points, localTotal); // faces that meet share their edge's points
  // The surface of the unit cube is 6; that of the 2 by 1 by 1 box is 2 * (2 + 2 + 1) = 10.
  EXPECT_NEAR(6.0, area[0], 1e-10);
  EXPECT_NEAR(10.0, area[1], 1e-10);

  ASSERT_EQ(1, discr_.elemKindCount);
  const DiscrElemKind& kind = discr_.elemKindTable[0];
  EXPECT_EQ(3, kind.nodeCount);
  EXPECT_EQ(1, kind.dataCount);
  EXPECT_EQ(1, kind.matchCount);
  EXPECT_EQ(1, kind.triCount);
  // The reference triangle has its corners at (0,0), (1,0) and (0,1), so its centroid, where data
  // and matching points lie, is at (1/3, 1/3).
  const double corners[6] = {0, 0, 1, 0, 0, 1};
  for (int i = 0; i < 6; i++) EXPECT_EQ(corners[i], kind.nodeCoords[i]);
  for (int i = 0; i < 2; i++)
  {
    EXPECT_DOUBLE_EQ(1.0 / 3.0, kind.dataCoords[i]);
    EXPECT_DOUBLE_EQ(1.0 / 3.0, kind.matchCoords[i]);
  }
  for (int i = 0; i < 3; i++) EXPECT_EQ(i + 1, kind.triNodes[i]);
  EXPECT_EQ(0, discr_.plotTriCount);
  EXPECT_EQ(nullptr, discr_.plotTriTable);

  // A second discretisation of the same record gives the same result.
  std::vector<int> map(discr_.pointMap, discr_.pointMap + 2 * discr_.pointCount);
  const int elements = discr_.elemCount;
  ASSERT_EQ(0, discr("Skin"));
  EXPECT_EQ(elements, discr_.elemCount);
  EXPECT_EQ(map, std::vector<int>(discr_.pointMap, discr_.pointMap + 2 * discr_.pointCount));
  // A call refused before it starts leaves the record as it was.
  orvantDiscr copy = discr_;
  // The copy shares its arrays with discr_. A refused call that freed them first would leave
  // discr_ with dangling pointers, so the index has to be checked before anything is released.
  // Just instance 0 exists here.
  copy.instanceIndex = 5;
  EXPECT_EQ(ORVANT_BADINDEX, discrFn_(const_cast<char*>("Skin"), &copy));
  EXPECT_EQ(discr_.pointMap, copy.pointMap);
  EXPECT_EQ(elements, copy.elemCount);
  const int instance = discr_.instanceIndex;
  void* info = discr_.moduleInfo;
  EXPECT_EQ(0, freeFn_(&discr_));
  expectEmpty(discr_);
  EXPECT_EQ(instance, discr_.instanceIndex);
  EXPECT_EQ(info, discr_.moduleInfo);
  // Freeing an empty record must succeed too: TearDown frees this one yet again.
  EXPECT_EQ(0, freeFn_(&discr_));
}

// One face of the second body only: its elements sum to the face's area, and only body
// 2 is listed; a bound that differs in letter case or no face carries is empty.
TEST_F(LIPDataTransfer, BoundOfOnePlanarFaceAndBoundsThatMatchNothing)
{
  // The second box has three different extents, so its sides have areas 6, 10 and 15 and a mix-up
  // between them cannot go unnoticed.
  openBoxes({{0, 0, 0, 1, 1, 1}, {3, 0, 0, 2, 3, 5}});
  mark(2, 1, "Wing");
  tessellate();
  ASSERT_EQ(0, discr("Wing"));
  ASSERT_GT(discr_.elemCount, 0);
  double area = 0;
  for (int e = 1; e <= discr_.elemCount; e++)
  {
    EXPECT_EQ(2, discr_.elemTable[e - 1].body);
    EXPECT_EQ(1, discr_.elemTable[e - 1].face);
    double a = 0;
    ASSERT_EQ(0, integFn_(&discr_, "x", e, 1, nullptr, &a));
    area += a;
  }
  // The marked face is a side of the box, a rectangle flat along one axis: its area is
  // the product of its corners' two other extents.
  int nNode = 0;
  kvo* list = nullptr;
  // Giving the face as the reference limits the list to the nodes of that face, four for a
  // rectangle.
  ASSERT_EQ(0, KV_getBodyTopos(bodies_[1], face(2, 1), KV_NODE, &nNode, &list));
  const std::vector<kvo> nodes(list, list + nNode);
  KV_free(list);
  ASSERT_EQ(4u, nodes.size());
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (kvo node : nodes)
  {
    kvo geom = nullptr, *children = nullptr;
    int oclass = 0, mtype = 0, nchild = 0, *senses = nullptr;
    double xyz[4] = {0, 0, 0, 0};
    ASSERT_EQ(0, KV_getTopology(node, &geom, &oclass, &mtype, xyz, &nchild, &children, &senses));
    for (int d = 0; d < 3; d++)
    {
      lo[d] = std::min(lo[d], xyz[d]);
      hi[d] = std::max(hi[d], xyz[d]);
    }
  }
  // The direction without extent is left out of the product: for a side at constant x, that gives
  // 3 * 5 = 15. Comparing with exactly 0 works because the corners of such a side have the same
  // coordinate, and the check on flat guards the assumption.
  double expected = 1;
  int flat = 0;
  for (int d = 0; d < 3; d++)
  {
    if (hi[d] - lo[d] == 0)
      flat++;
    else
      expected *= hi[d] - lo[d];
  }
  ASSERT_EQ(1, flat);
  EXPECT_NEAR(expected, area, 1e-10);

  // The record still holds the elements of "Wing" when the first of these calls is made. Finding
  // no face counts as success, but the earlier contents must be gone.
  for (const char* bound : {"wing", "Tail"})
  {
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, discr(bound));
    EXPECT_EQ(std::string(" varnLIPAIM/aimDiscr: No Faces match ") + bound + "!\n",
              testing::internal::GetCapturedStdout());
    expectEmpty(discr_);
  }
}

TEST_F(LIPDataTransfer, DiscretisationStatuses)
{
  openBoxes({{0, 0, 0, 1, 1, 1}});
  mark(1, 2, "Wing");
  // No tessellation yet, and the mesh cannot be made without boundary conditions: the
  // failure is caught.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ORVANT_EXCEPTION, discr("Wing"));
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, report.find("Boundary conditions must be specified")) << report;
  expectEmpty(discr_);
  // A null bound name is answered with a status and does not reach the search for faces.
  EXPECT_EQ(ORVANT_NOTFOUND, discrFn_(nullptr, &discr_));
  orvantDiscr fromProblem{};
  // The problem is not an analysis, so there is no module instance to initialise a record from and
  // moduleInfo keeps its null.
  EXPECT_EQ(ORVANT_BADOBJECT, orvant_initDiscr(problem_, &fromProblem));
  EXPECT_EQ(nullptr, fromProblem.moduleInfo);
  // The single instance has index 0, so 1 and -1 are the nearest values outside the range on
  // either side.
  orvantDiscr other = discr_;
  other.instanceIndex = 1;
  EXPECT_EQ(ORVANT_BADINDEX, discrFn_(const_cast<char*>("Wing"), &other));
  other.instanceIndex = -1;
  EXPECT_EQ(ORVANT_BADINDEX, discrFn_(const_cast<char*>("Wing"), &other));
}

// A corner whose coordinates cannot be read stops the integration with the kernel's
// status.
TEST_F(LIPDataTransfer, IntegrationReportsAnUnreadableCorner)
{
  openBoxes({{0, 0, 0, 1, 1, 1}});
  mark(1, 1, "Wing");
  tessellate();
  ASSERT_EQ(0, discr("Wing"));
  // Entry 2 of nodeRefs is the point of the element's second corner. Its global vertex is then
  // replaced by a number far beyond the vertices of this coarse tessellation.
  const int p = discr_.elemTable[0].nodeRefs[2];
  discr_.pointMap[2 * (p - 1) + 1] = 100000;
  int ptype = 0, pindex = 0;
  double xyz[3];
  // The kernel itself is asked which status it gives for such a vertex, so the test does not
  // depend on a particular code.
  const int expected = KV_getGlobal(tess(1), 100000, &ptype, &pindex, xyz);
  ASSERT_NE(0, expected);
  for (bool reverse : {false, true})
  {
    double value = 1.0, bar = 1.0;
    std::vector<double> data(static_cast<size_t>(discr_.pointCount), 1.0);
    testing::internal::CaptureStdout();
    const int status = reverse ? integBarFn_(&discr_, "paramd", 1, 1, &bar, data.data())
                               : integFn_(&discr_, "paramd", 1, 1, data.data(), &value);
    EXPECT_EQ(expected, status);
    const std::string name = reverse ? "aimIntegrateBar" : "aimIntegration";
    // The message gives the point counted from 0, hence p - 1.
    EXPECT_EQ(" varnLIPAIM/" + name + ": 0 KV_getGlobal " + std::to_string(p - 1) + " = " +
                  std::to_string(expected) + "!\n",
              testing::internal::GetCapturedStdout());
    // The forward form would write value and the reverse form data; neither may be touched when
    // the call fails.
    EXPECT_EQ(1.0, value);
    EXPECT_EQ(std::vector<double>(data.size(), 1.0), data);
  }
}

// The reverse forms against differences of the forward forms (exact for these linear
// maps), for point data and element data of rank 2; entries off the element keep
// their values.
TEST_F(LIPDataTransfer, ReverseFormsAgreeWithDifferencesOfTheForwardForms)
{
  openBoxes({{0, 0, 0, 1, 2, 3}});
  mark(1, 3, "Wing");
  mark(1, 4, "Wing");
  tessellate();
  ASSERT_EQ(0, discr("Wing"));
  const int rank = 2;
  // The third weight is 1 - 0.2 - 0.45 = 0.35. The three differ and none is 0, so each corner
  // contributes and swapped corners would show.
  const double bary[2] = {0.2, 0.45};
  const double bar[2] = {0.7, -1.3};
  for (const char* name : {"paramd", "ParamD", "Pressure"})
  {
    // The name decides where the data live: "paramd" in either spelling means values at the
    // points, another name values at the elements. The array is sized accordingly, with rank
    // values side by side per item.
    const bool points = std::string(name) != "Pressure";
    const int items = points ? discr_.pointCount : discr_.dataPointCount;
    // The first and the last valid element number.
    for (int e : {1, discr_.elemCount})
    {
      std::vector<double> data(static_cast<size_t>(rank * items));
      for (size_t j = 0; j < data.size(); j++) data[j] = std::sin(1.0 + static_cast<double>(j));
      for (bool integral : {false, true})
      {
        auto forward = [&](std::vector<double>& d, double* out) {
          return integral ? integFn_(&discr_, name, e, rank, d.data(), out)
                          : interpFn_(&discr_, name, e, const_cast<double*>(bary), rank, d.data(), out);
        };
        // Started at 0.5 and not at 0, so that a reverse form that overwrites instead of adding is
        // caught. Entries off the element have a difference of 0 and must still hold 0.5.
        std::vector<double> sens(data.size(), 0.5);
        double barCopy[2] = {bar[0], bar[1]};
        const int status = integral ? integBarFn_(&discr_, name, e, rank, barCopy, sens.data())
                                    : interpBarFn_(&discr_, name, e, const_cast<double*>(bary), rank, barCopy,
                                                   sens.data());
        ASSERT_EQ(0, status);
        double base[2];
        ASSERT_EQ(0, forward(data, base));
        // The maps are linear, so the step brings no truncation error and can be large. Rounding
        // then stays around 1e-13, far below the tolerance of 1e-9.
        const double h = 1e-3;
        for (size_t j = 0; j < data.size(); j++)
        {
          std::vector<double> moved = data;
          moved[j] += h;
          double out[2];
          ASSERT_EQ(0, forward(moved, out));
          const double fd = (bar[0] * (out[0] - base[0]) + bar[1] * (out[1] - base[1])) / h;
          EXPECT_NEAR(fd, sens[j] - 0.5, 1e-9) << name << " " << e << " " << integral << " " << j;
        }
      }
    }
  }
}

// Hand-made discretisation of four points and three triangles for locating and
// interpolating (neither reads the bodies).
struct HandMade
{
  // Six numbers per element, a point and an unused 0 for each corner. Element 1 has the points 2,
  // 4, 3, and elements 2 and 3 both have 1, 2, 3, so that a position inside them has two
  // candidates.
  std::vector<int> nodeRefs{2, 0, 4, 0, 3, 0, 1, 0, 2, 0, 3, 0, 1, 0, 2, 0, 3, 0};
  std::vector<int> dataRefs{1, 2, 3};
  std::vector<DiscrElemRecord> elems;
  // The record points into the vectors above, which own the memory. It must therefore not be given
  // to freeFn_, and a copy of the struct would still refer to the original.
  orvantDiscr discr{};
  HandMade()
  {
    elems.resize(3);
    for (int e = 0; e < 3; e++)
    {
      elems[e].nodeRefs = &nodeRefs[6 * e];
      elems[e].dataRefs = &dataRefs[e];
    }
    discr.elemCount = 3;
    discr.pointCount = 4;
    discr.dataPointCount = 3;
    discr.elemTable = elems.data();
  }
};

TEST_F(LIPDataTransfer, LocateTakesTheFirstHoldingElementOrTheNearestOutside)
{
  openBoxes({{0, 0, 0, 1, 1, 1}});
  HandMade m;
  // Two parameters per point: the corners (0,0), (1,0), (0,1), (1,1) of a unit square, which
  // elements 1 and 2 split along the diagonal from point 2 to point 3.
  double params[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  // In element 1 the weights work out as v = 1 - x and u = x + y - 1, so (0.9, 0.8) gives u = 0.7
  // and v = 0.1. For (2, 1.5) the smallest of the three weights is -1 there, against -2.5 in
  // element 2. An outside target keeps its weights below 0 or above 1; they are not clipped.
  const struct { double x, y; int element; double u, v; } cases[] = {
      {0.5, 0.5, 1, 0.0, 0.5},   // on the edge shared by elements 1 and 2
      {0.2, 0.3, 2, 0.2, 0.3},   // in elements 2 and 3
      {0.9, 0.8, 1, 0.7, 0.1},   // in element 1 only
      {2.0, 1.5, 1, 2.5, -1.0},   // outside: element 1 is nearest
      {-1.0, 0.25, 2, -1.0, 0.25}};
  for (const auto& c : cases)
  {
    // Started at values no case expects, so that weights left unwritten would fail the comparison.
    double target[2] = {c.x, c.y}, bary[2] = {9, 9};
    int e = 0;
    ASSERT_EQ(0, locateFn_(&m.discr, params, target, &e, bary)) << c.x << " " << c.y;
    EXPECT_EQ(c.element, e) << c.x << " " << c.y;
    EXPECT_NEAR(c.u, bary[0], 1e-12) << c.x << " " << c.y;
    EXPECT_NEAR(c.v, bary[1], 1e-12) << c.x << " " << c.y;
  }
  double target[2] = {0, 0}, bary[2];
  int e = 0;
  EXPECT_EQ(ORVANT_NULLINFO, locateFn_(nullptr, params, target, &e, bary));
  // Without elements there is not even a nearest one to return.
  m.discr.elemCount = 0;
  EXPECT_EQ(ORVANT_NOTFOUND, locateFn_(&m.discr, params, target, &e, bary));
}

TEST_F(LIPDataTransfer, InterpolationOfPointAndElementData)
{
  openBoxes({{0, 0, 0, 1, 1, 1}});
  HandMade m;
  double points[8] = {1, 10, 2, 20, 3, 30, 4, 40}; // rank 2 per point
  double elements[6] = {-1, -10, -2, -20, -3, -30};
  // Element 2 has the points 1, 2, 3 with the weights 1 - u - v, u and v. At (0.25, 0.5) the first
  // component is 0.25 * 1 + 0.25 * 2 + 0.5 * 3 = 2.25, and the second is ten times that.
  const struct { double u, v; double paramd[2]; } cases[] = {
      {0, 0, {1, 10}}, {1, 0, {2, 20}}, {0, 1, {3, 30}}, {0.25, 0.5, {2.25, 22.5}}};
  for (const auto& c : cases)
  {
    double bary[2] = {c.u, c.v}, out[2] = {0, 0};
    ASSERT_EQ(0, interpFn_(&m.discr, "PARAMD", 2, bary, 2, points, out));
    EXPECT_DOUBLE_EQ(c.paramd[0], out[0]);
    EXPECT_DOUBLE_EQ(c.paramd[1], out[1]);
    ASSERT_EQ(0, interpFn_(&m.discr, "Cp", 2, bary, 2, elements, out));
    // Element data are constant over the element, so the weights play no part and each case gives
    // the entry of element 2.
    EXPECT_EQ(-2, out[0]);
    EXPECT_EQ(-20, out[1]);
  }
  double bary[2] = {0, 0}, out[2] = {7, 7};
  // One below and one above the valid numbers 1 to 3. out and points serve as the results of the
  // forward and reverse forms, and are checked after the loop to be unchanged.
  for (int e : {0, 4})
  {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ORVANT_BADINDEX, interpFn_(&m.discr, "paramd", e, bary, 2, points, out));
    EXPECT_EQ(" varnLIPAIM/Interpolation: eIndex = " + std::to_string(e) + " [1-3]!\n",
              testing::internal::GetCapturedStdout());
    testing::internal::CaptureStdout();
    EXPECT_EQ(ORVANT_BADINDEX, interpBarFn_(&m.discr, "paramd", e, bary, 2, out, points));
    EXPECT_EQ(" varnLIPAIM/InterpolateBar: eIndex = " + std::to_string(e) + " [1-3]!\n",
              testing::internal::GetCapturedStdout());
    testing::internal::CaptureStdout();
    EXPECT_EQ(ORVANT_BADINDEX, integFn_(&m.discr, "paramd", e, 2, points, out));
    EXPECT_EQ(" varnLIPAIM/aimIntegration: eIndex = " + std::to_string(e) + " [1-3]!\n",
              testing::internal::GetCapturedStdout());
    testing::internal::CaptureStdout();
    EXPECT_EQ(ORVANT_BADINDEX, integBarFn_(&m.discr, "paramd", e, 2, out, points));
    EXPECT_EQ(" varnLIPAIM/aimIntegrateBar: eIndex = " + std::to_string(e) + " [1-3]!\n",
              testing::internal::GetCapturedStdout());
  }
  EXPECT_EQ(7, out[0]);
  EXPECT_EQ(1, points[0]);
}

// The transfer's names and statuses; with no solver in the instance's slot, a status
// in place of the pressure.
TEST_F(LIPDataTransfer, TransferNamesAndTheMissingSolver)
{
  openBoxes({{0, 0, 0, 1, 1, 1}});
  // Filled with a value that the last check looks for, to show that a call ending in a status
  // writes no result.
  double out[4] = {5, 5, 5, 5};
  // These names pass the name check whatever their letter case, and the call then stops because no
  // analysis has been run and instance 0 has no solver.
  for (const char* name : {"pressure", "P", "p", "cP", "COEFFICIENTOFPRESSURE", "CoefficientOfPressure"})
  {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ORVANT_EXCEPTION, transferFn_(&discr_, name, 4, 1, out, nullptr)) << name;
    EXPECT_EQ(" varnLIPAIM/aimTransfer: No solver for instance 0!\n", testing::internal::GetCapturedStdout());
  }
  // The whole name has to match: a trailing blank or an extra letter after an accepted name is
  // refused.
  for (const char* name : {"Pressure ", "Cpx", ""})
  {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ORVANT_NOTFOUND, transferFn_(&discr_, name, 4, 1, out, nullptr));
    EXPECT_EQ(std::string("Unrecognized data transfer variable - ") + name + "\n",
              testing::internal::GetCapturedStdout());
  }
  EXPECT_EQ(ORVANT_NOTFOUND, transferFn_(&discr_, nullptr, 4, 1, out, nullptr));
  orvantDiscr other = discr_;
  // The name is a valid one, so the status comes from the index.
  other.instanceIndex = 3;
  EXPECT_EQ(ORVANT_BADINDEX, transferFn_(&other, "Cp", 4, 1, out, nullptr));
  EXPECT_EQ(5, out[0]);
}

} // namespace
