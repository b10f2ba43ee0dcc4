// Tests of Kelvane model files: the layer's own format round trip with attributes,
// STEP, IGES and BREP written by OpenCASCADE and read back, and load failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "KVTestContext.h"
#include "kelvane/kelvane.h"
#include "src/tools/ScratchFolder.h"

namespace
{

using kvtest::bodiesOf;
using kvtest::bodyTopos;

// A path in this program's temporary folder (removed when the program ends), free.
std::string tempFile(const std::string& name)
{
  // Static, so the first call makes the folder and later calls reuse it; a plain local would end
  // before the returned path is used.
  static const varntest::ScratchFolder folder("kelvane_files_btest");
  std::string path = folder.file(name);
  // KV_saveModel answers KV_EXISTS for a path already taken, so a leftover file has to go first.
  // Usually there is none, and the result of remove is ignored.
  std::remove(path.c_str());
  return path;
}

// The helpers return a value, so they check with EXPECT: ASSERT compiles only in functions
// returning void. After a failure the test goes on with whatever handle came back.
class KVFiles : public kvtest::ContextTest
{
protected:
  // The length of data is not passed on, so it must suit the type: the tests give 6 numbers for a
  // box, 7 for a cylinder, 8 for a torus.
  kvo solid(int type, const std::vector<double>& data)
  {
    kvo b = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeSolidBody(context, type, data.data(), &b));
    return b;
  }

  // The order given here matters, since the tests find bodies again by index. Attributes added to
  // a body after this call are expected in the saved file too.
  kvo model(const std::vector<kvo>& bodies)
  {
    kvo m = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, static_cast<int>(bodies.size()),
                                          bodies.data(), nullptr, &m));
    return m;
  }

  kvo load(const std::string& path)
  {
    kvo m = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_loadModel(context, 0, path.c_str(), &m)) << path;
    return m;
  }

  // A face body of a square plate and a sheet body made of that face's copy.
  std::vector<kvo> thinBodies()
  {
    // Origin (0, 0, 3) and two axes: the plate lies at z = 3, with x from 0 to 2 and y from 0 to 1
    // by the limits below.
    const double plane[9] = {0, 0, 3, 1, 0, 0, 0, 1, 0};
    kvo surface = nullptr;
    KV_makeGeometry(context, KV_SURFACE, KV_PLANE, nullptr, nullptr, plane, &surface);
    const double limits[4] = {0, 2, 0, 1};
    kvo face = nullptr, copy = nullptr, shell = nullptr, faceBody = nullptr, sheet = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeFace(surface, KV_SREVERSE, limits, &face));
    // Copied before the face goes into a body, so the two bodies share no face, and an attribute
    // on the sheet's loop stays off the face body.
    EXPECT_EQ(KV_SUCCESS, KV_copyObject(face, nullptr, &copy));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_FACEBODY, nullptr, 1, &face, nullptr, &faceBody));
    // A sheet body takes shells, not faces, hence the step between; one plate encloses nothing, so
    // the shell is open.
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_SHELL, KV_OPEN, nullptr, 1, &copy, nullptr, &shell));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &shell, nullptr, &sheet));
    return {faceBody, sheet};
  }
};

// Everything is compared by index, so the test also demands that the reader keeps the order of
// bodies and of the entities within them.
TEST_F(KVFiles, NativeRoundTripKeepsTopologyGeometryAndAttributes)
{
  kvo box = solid(KV_BOX, {0.1, 0.2, 0.3, 1, 2, 3});
  // The axis (0.3, 0.4, 0.5) is tilted and has length sqrt(0.5), not 1, which makes this the body
  // that needs the tolerance in the geometry check.
  kvo torus = solid(KV_TORUS, {1, 2, 3, 0.3, 0.4, 0.5, 2, 0.5});
  std::vector<kvo> thin = thinBodies();
  kvo m = model({box, torus, thin[0], thin[1]});

  const int ints[3] = {1, -2, 3};
  const double reals[2] = {0.1, 1.0 / 3.0};
  // Names and values are chosen to upset a reader that splits at blanks or lines: a space, a
  // newline, leading "->" and ".", an empty string. Several sit on entities other than the first,
  // so a shifted index shows.
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(m, "model note", KV_ATTRSTRING, 0, nullptr, nullptr, "two words\nand a line"));
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(box, "orvantGroup", KV_ATTRSTRING, 0, nullptr, nullptr, "Wing"));
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(bodyTopos(box, KV_FACE)[4], "BCName", KV_ATTRSTRING, 0, nullptr, nullptr, "Farfield"));
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(bodyTopos(box, KV_EDGE)[7], "->Floating", KV_ATTRINT, 3, ints, nullptr, nullptr));
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(bodyTopos(torus, KV_NODE)[0], ".tPos", KV_ATTRREAL, 2, nullptr, reals, nullptr));
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(bodyTopos(thin[1], KV_LOOP)[0], "empty", KV_ATTRSTRING, 0, nullptr, nullptr, ""));
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(bodyTopos(box, KV_FACE)[0], "ptr", KV_ATTRPTR, 1, nullptr, nullptr, "x"));
  // An origin and two perpendicular unit directions: 0.36 + 0.64 = 1 and -0.48 + 0.48 = 0.
  const double frame[9] = {1.5, -2.25, 1e-20, 0.6, 0.8, 0, -0.8, 0.6, 0};
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(torus, "frame", KV_ATTRCSYS, 9, nullptr, frame, nullptr));

  std::string path = tempFile("roundtrip.kvm");
  ASSERT_EQ(KV_SUCCESS, KV_saveModel(m, path.c_str()));
  // A second save must refuse to overwrite; the file of the first is what gets loaded next.
  EXPECT_EQ(KV_EXISTS, KV_saveModel(m, path.c_str()));
  kvo back = load(path);
  std::vector<kvo> bodies = bodiesOf(back);
  std::vector<kvo> originals = bodiesOf(m);
  ASSERT_EQ(4u, bodies.size());
  for (size_t b = 0; b < bodies.size(); b++)
  {
    EXPECT_EQ(originals[b]->mtype, bodies[b]->mtype) << b;
    for (int oclass : {KV_NODE, KV_EDGE, KV_LOOP, KV_FACE, KV_SHELL})
    {
      std::vector<kvo> was = bodyTopos(originals[b], oclass), now = bodyTopos(bodies[b], oclass);
      ASSERT_EQ(was.size(), now.size()) << b << " class " << oclass;
      for (size_t i = 0; i < was.size(); i++)
      {
        EXPECT_EQ(was[i]->mtype, now[i]->mtype);
        double r1[4] = {0, 0, 0, 0}, r2[4] = {0, 0, 0, 0};  // each class writes only its own limits
        KV_getTopology(was[i], nullptr, nullptr, nullptr, r1, nullptr, nullptr, nullptr);
        KV_getTopology(now[i], nullptr, nullptr, nullptr, r2, nullptr, nullptr, nullptr);
        // Compared exactly, so the file must hold limits without rounding. Entries a class does
        // not write stay 0 on both sides.
        for (int k = 0; k < 4; k++) EXPECT_EQ(r1[k], r2[k]) << "class " << oclass << " entity " << i;
      }
    }
    // Geometry is kept: B-splines and axis-aligned geometry to the bit, the tilted axes of
    // analytic surfaces up to their re-normalisation in the last bits.
    std::vector<kvo> was = bodyTopos(originals[b], KV_FACE), now = bodyTopos(bodies[b], KV_FACE);
    for (size_t i = 0; i < was.size(); i++)
    {
      double range[4];
      KV_getRange(was[i], range, nullptr);
      // A point at 70% of the u range and 40% of the v range, away from the middle, where symmetry
      // could hide a swap.
      double uv[2] = {0.3 * range[0] + 0.7 * range[1], 0.6 * range[2] + 0.4 * range[3]}, r1[18], r2[18];
      KV_evaluate(was[i], uv, r1);
      KV_evaluate(now[i], uv, r2);
      for (int k = 0; k < 18; k++) EXPECT_NEAR(r1[k], r2[k], 1e-14 * (1 + std::fabs(r1[k])));
    }
  }

  // An ASSERT in here leaves only the lambda; the test itself continues. The text is built from
  // pointer and length, so the length is checked as well.
  auto expectString = [](kvo obj, const char* name, const char* value) {
    int type = 0, len = -1;
    const char* str = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_attributeRet(obj, name, &type, &len, nullptr, nullptr, &str)) << name;
    EXPECT_EQ(KV_ATTRSTRING, type);
    EXPECT_EQ(std::string(value), std::string(str, len));
  };
  expectString(back, "model note", "two words\nand a line");
  expectString(bodies[0], "orvantGroup", "Wing");
  expectString(bodyTopos(bodies[0], KV_FACE)[4], "BCName", "Farfield");
  expectString(bodyTopos(bodies[3], KV_LOOP)[0], "empty", "");
  int type = 0, len = 0;
  const int* gotInts = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_attributeRet(bodyTopos(bodies[0], KV_EDGE)[7], "->Floating", &type, &len, &gotInts, nullptr, nullptr));
  ASSERT_EQ(3, len);
  for (int i = 0; i < 3; i++) EXPECT_EQ(ints[i], gotInts[i]);
  const double* gotReals = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_attributeRet(bodyTopos(bodies[1], KV_NODE)[0], ".tPos", &type, &len, nullptr, &gotReals, nullptr));
  ASSERT_EQ(2, len);
  EXPECT_EQ(reals[0], gotReals[0]);
  EXPECT_EQ(reals[1], gotReals[1]);
  ASSERT_EQ(KV_SUCCESS, KV_attributeRet(bodies[1], "frame", &type, &len, nullptr, &gotReals, nullptr));
  EXPECT_EQ(KV_ATTRCSYS, type);
  ASSERT_EQ(9, len);
  for (int i = 0; i < 9; i++) EXPECT_EQ(frame[i], gotReals[i]);
  // Pointer attributes stay in memory only.
  EXPECT_EQ(KV_NOTFOUND, KV_attributeRet(bodyTopos(bodies[0], KV_FACE)[0], "ptr", &type, &len, nullptr, nullptr, nullptr));
  // Starts at -1 so that 0 proves an answer was written; this face was given no attribute and must
  // not gain one.
  int n = -1;
  KV_attributeNum(bodyTopos(bodies[0], KV_FACE)[1], &n);
  EXPECT_EQ(0, n);
  std::remove(path.c_str());
}

// A body saved alone comes back inside a model. A face is refused by its class, and an unknown
// extension because no writer fits it.
TEST_F(KVFiles, SaveSingleBodyAndRefuseOthers)
{
  kvo box = solid(KV_BOX, {0, 0, 0, 1, 1, 1});
  std::string path = tempFile("single.kvm");
  ASSERT_EQ(KV_SUCCESS, KV_saveModel(box, path.c_str()));
  kvo back = load(path);
  ASSERT_EQ(1u, bodiesOf(back).size());
  EXPECT_EQ(KV_NOTMODEL, KV_saveModel(bodyTopos(box, KV_FACE)[0], tempFile("face.kvm").c_str()));
  EXPECT_EQ(KV_WRITERR, KV_saveModel(box, tempFile("unknown.xyz").c_str()));
  std::remove(path.c_str());
}

// STEP, IGES and BREP files written by OpenCASCADE load with the same topology.
TEST_F(KVFiles, ExchangeFormats)
{
  // The cylinder spans x from 1.5 to 2.5, clear of the unit box.
  kvo box = solid(KV_BOX, {0, 0, 0, 1, 1, 1});
  kvo cylinder = solid(KV_CYLINDER, {2, 0, 0, 2, 0, 1, 0.5});
  kvo m = model({box, cylinder});
  struct Case
  {
    const char* name;
    bool solids;
  };
  for (Case c : {Case{"exchange.step", true}, Case{"exchange.brep", true}, Case{"exchange.igs", false}})
  {
    std::string path = tempFile(c.name);
    ASSERT_EQ(KV_SUCCESS, KV_saveModel(m, path.c_str())) << c.name;
    kvo back = load(path);
    std::vector<kvo> bodies = bodiesOf(back);
    // Summed over all bodies, as the count of bodies is not fixed for IGES. The cylinder adds 3
    // faces, 3 edges (two circles and the seam) and the seam's 2 end nodes.
    int faces = 0, edges = 0, nodes = 0;
    for (kvo b : bodies)
    {
      faces += static_cast<int>(bodyTopos(b, KV_FACE).size());
      edges += static_cast<int>(bodyTopos(b, KV_EDGE).size());
      nodes += static_cast<int>(bodyTopos(b, KV_NODE).size());
    }
    EXPECT_EQ(6 + 3, faces) << c.name;
    if (!c.solids)
    {
      std::remove(path.c_str());
      continue;
    }
    ASSERT_EQ(2u, bodies.size()) << c.name;
    EXPECT_EQ(KV_SOLIDBODY, bodies[0]->mtype);
    EXPECT_EQ(12 + 3, edges) << c.name;
    EXPECT_EQ(8 + 2, nodes) << c.name;
    // The first entry is the volume, 1 for the unit box, which also shows that the box still comes
    // first.
    double props[14];
    ASSERT_EQ(KV_SUCCESS, KV_getMassProperties(bodies[0], props));
    EXPECT_NEAR(1.0, props[0], 1e-9) << c.name;
    std::remove(path.c_str());
  }
}

TEST_F(KVFiles, LoadFailures)
{
  kvo m = nullptr;
  // tempFile only names a path and clears it, so nothing exists there.
  EXPECT_EQ(KV_NOTFOUND, KV_loadModel(context, 0, tempFile("missing.step").c_str(), &m));
  EXPECT_EQ(KV_NONAME, KV_loadModel(context, 0, nullptr, &m));
  std::string garbage = tempFile("garbage.step");
  // The unnamed stream closes at the end of the statement, so the text is on disk before the load.
  std::ofstream(garbage) << "not a step file\n";
  EXPECT_EQ(KV_NOLOAD, KV_loadModel(context, 0, garbage.c_str(), &m));
  std::string odd = tempFile("model.xyz");
  std::ofstream(odd) << "something\n";
  EXPECT_EQ(KV_NOLOAD, KV_loadModel(context, 0, odd.c_str(), &m));

  // A native file cut short is refused, not half read.
  kvo box = solid(KV_BOX, {0, 0, 0, 1, 1, 1});
  std::string full = tempFile("full.kvm");
  ASSERT_EQ(KV_SUCCESS, KV_saveModel(box, full.c_str()));
  std::string bytes;
  {
    std::ifstream in(full, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string cut = tempFile("cut.kvm");
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  EXPECT_EQ(KV_NOLOAD, KV_loadModel(context, 0, cut.c_str(), &m));
  // Null since the start of the test, so this covers each failed load above.
  EXPECT_EQ(nullptr, m);
  for (const std::string& p : {garbage, odd, full, cut}) std::remove(p.c_str());
}

}  // namespace
