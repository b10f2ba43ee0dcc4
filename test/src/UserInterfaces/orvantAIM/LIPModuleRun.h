// What the analysis-run tests of the potential-flow module share: the wing with its wake
// in the box [0,4]^3, saved with its groups ("Inflow" on x = 0, "Outflow" on the other
// outer faces, "Wing" on the wing, "Wake1" on the sheet), its bounds ("Wing" and
// "Sheet") and reference point, opened by the framework stand-in with the module loaded;
// the inputs, outputs and runs through the stand-in, and the module's data-transfer
// entry points on two discretisation records.
#ifndef TEST_USERINTERFACES_ORVANTAIM_LIPMODULERUN_H
#define TEST_USERINTERFACES_ORVANTAIM_LIPMODULERUN_H

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Meshing/Kelvane/KVModel.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"
#include "orvant/orvant.h"
#include "orvant/orvantModule.h"
#include "src/Meshing/TetGen/TetGenTestModels.h"

namespace liprun
{

namespace fs = std::filesystem;
using namespace VARN::Kelvane;

inline const std::string lipDir = LIP_MODULE_DIR;

// The model opened for the analysis directory dir_/run (or the one open() names).
class LIPModuleRun : public tetgentest::WingInBoxTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(WingInBoxTest::SetUp());
    setenv("ORVANT_MODULE_DIR", lipDir.c_str(), 1);
    dir_ = fs::temp_directory_path() / ("liprun_btest_" + std::to_string(getpid()));
    fs::create_directories(dir_ / "run");
    home_ = fs::current_path();
  }
  void TearDown() override
  {
    for (orvantDiscr& d : discrs_)
      if (freeDiscr_ != nullptr) freeDiscr_(&d);
    if (handle_ != nullptr) dlclose(handle_);
    if (problem_ != nullptr) orvant_close(problem_);
    fs::remove_all(dir_);
    WingInBoxTest::TearDown();
  }

  // analysisDir: relative to dir_.
  void open(const std::string& analysisDir = "run")
  {
    std::vector<KVBody<3>> bodies = wingInBox(true, nullptr);
    for (KVFace<3> face : bodies[0].getFaces())
    {
      const std::string group = tetgentest::boxFaceGroup(face, "Inflow", "Outflow", "Wing");
      face.addAttribute("orvantGroup", group);
      if (group == "Wing") face.addAttribute("orvantBound", std::string("Wing"));
    }
    KVFace<3> sheet = bodies[1].getFaces()[0];
    sheet.addAttribute("orvantGroup", std::string("Wake1"));
    sheet.addAttribute("orvantBound", std::string("Sheet"));
    const struct { const char* name; double value; } references[] = {
        {"orvantReferenceX", 1.25}, {"orvantReferenceY", 2.0}, {"orvantReferenceZ", 2.1}};
    for (const auto& r : references) bodies[0].addAttribute(r.name, r.value);
    const std::string file = (dir_ / "wing.kvm").string();
    ASSERT_EQ(0, KV_saveModel(model(bodies).obj(), file.c_str()));
    ASSERT_EQ(0, orvant_open(file.c_str(), "LIP", &problem_));
    ASSERT_EQ(0, orvant_load(problem_, "varnLIPAIM", (dir_ / analysisDir).c_str(), nullptr, nullptr, 0, nullptr,
                             &analysis_));
    handle_ = dlopen((lipDir + "/libvarnLIPAIM.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, handle_);
    discr_ = reinterpret_cast<aimDiscrFn>(dlsym(handle_, "aimDiscr"));
    freeDiscr_ = reinterpret_cast<aimFreeDiscrFn>(dlsym(handle_, "aimFreeDiscr"));
    transfer_ = reinterpret_cast<aimTransferFn>(dlsym(handle_, "aimTransfer"));
    outputs_ = reinterpret_cast<aimOutputsFn>(dlsym(handle_, "aimOutputs"));
    ASSERT_TRUE(discr_ && freeDiscr_ && transfer_ && outputs_);
    ASSERT_EQ(0, orvant_initDiscr(analysis_, &discrs_[0]));
    ASSERT_EQ(0, orvant_initDiscr(analysis_, &discrs_[1]));
    ASSERT_EQ(0, setText("Surface_Mesher", R"({"Name": "Kelvane", "Tess_Params": [0.125, 0.01, 15]})"));
  }

  orvantObject* value(int list, const char* name)
  {
    orvantObject* v = nullptr;
    EXPECT_EQ(0, orvant_childByName(analysis_, ORVANT_VALUE, list, name, &v)) << name;
    return v;
  }
  int setText(const char* name, const char* text) { return orvant_setValue(value(8, name), 1, 1, text); }
  int setReal(const char* name, double x) { return orvant_setValue(value(8, name), 1, 1, &x); }
  int output(const char* name, double& x)
  {
    int type = 0, length = 0, nErr = 0;
    const void* data = nullptr;
    const char* units = nullptr;
    orvantErrs* errs = nullptr;
    const int status = orvant_getValue(value(9, name), &type, &length, &data, &units, &nErr, &errs);
    if (status == 0) x = *static_cast<const double*>(data);
    return status;
  }
  double out(const char* name)
  {
    double x = NAN;
    EXPECT_EQ(0, output(name, x)) << name;
    return x;
  }
  // A run with its standard output and standard error.
  int run(std::string* stdOut = nullptr, std::string* stdErr = nullptr)
  {
    int nErr = 0;
    orvantErrs* errs = nullptr;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = orvant_preAnalysis(analysis_, &nErr, &errs);
    const std::string o = testing::internal::GetCapturedStdout(), e = testing::internal::GetCapturedStderr();
    if (stdOut != nullptr) *stdOut = o;
    if (stdErr != nullptr) *stdErr = e;
    EXPECT_EQ(home_, fs::current_path());
    return status;
  }
  // The framework's body list of the analysis: bodies, then their tessellations.
  std::vector<kvo> bodyList()
  {
    int n = 0;
    kvo* list = nullptr;
    EXPECT_EQ(0, aim_getBodies(discrs_[0].moduleInfo, nullptr, &n, &list));
    return std::vector<kvo>(list, list + 2 * n);
  }
  // The pressure of bound `bound` on record d, into npts values.
  std::vector<double> pressure(orvantDiscr& d, const char* bound, int npts = -1)
  {
    std::string name = bound;
    testing::internal::CaptureStdout();
    const int status = discr_(&name[0], &d);
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, status) << report;
    if (npts < 0) npts = d.elemCount;
    std::vector<double> values(static_cast<size_t>(npts), 7.0);
    EXPECT_EQ(0, transfer_(&d, "Cp", npts, 1, values.data(), nullptr));
    return values;
  }

  fs::path dir_, home_;
  orvantObject* problem_ = nullptr;
  orvantObject* analysis_ = nullptr;
  void* handle_ = nullptr;
  aimDiscrFn discr_ = nullptr;
  aimFreeDiscrFn freeDiscr_ = nullptr;
  aimTransferFn transfer_ = nullptr;
  aimOutputsFn outputs_ = nullptr;
  orvantDiscr discrs_[2]{};
};

// A face of a body with a string attribute of that value, or null.
inline kvo faceWith(kvo body, const char* attribute, const std::string& text)
{
  int n = 0;
  kvo* faces = nullptr;
  EXPECT_EQ(0, KV_getBodyTopos(body, nullptr, KV_FACE, &n, &faces));
  kvo found = nullptr;
  for (int f = 0; f < n && found == nullptr; f++)
  {
    int type = 0, len = 0;
    const int* ints = nullptr;
    const double* reals = nullptr;
    const char* str = nullptr;
    if (KV_attributeRet(faces[f], attribute, &type, &len, &ints, &reals, &str) == 0 && type == KV_ATTRSTRING &&
        text == str)
      found = faces[f];
  }
  KV_free(faces);
  return found;
}

inline std::string stringAttribute(kvo object, const char* name)
{
  int type = 0, len = 0;
  const int* ints = nullptr;
  const double* reals = nullptr;
  const char* str = nullptr;
  if (KV_attributeRet(object, name, &type, &len, &ints, &reals, &str) != 0 || type != KV_ATTRSTRING) return "(none)";
  return str;
}

} // namespace liprun

#endif
