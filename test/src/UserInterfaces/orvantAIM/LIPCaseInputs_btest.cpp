// The case of a module instance from the framework's bodies and the module's inputs, on
// records of the framework stand-in: reference values, boundary conditions, control
// surfaces of wire bodies, the tags written on the bodies, and the failures.
#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Meshing/Kelvane/KVContext.h"
#include "Meshing/Kelvane/KVLoop.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Meshing/Kelvane/KVPlane.h"
#include "Python/Parameter.h"
#include "Python/PyDict.h"
#include "UserInterfaces/orvantAIM/LIPCaseInputs.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"
#include "orvant/orvant.h"
#include "platform/kelvane/KVTestContext.h"
#include "tools/VARNException.h"
#include "LIPModuleRun.h"

namespace
{

namespace fs = std::filesystem;
using namespace VARN;
using namespace VARN::Kelvane;

const std::string lipDir = LIP_MODULE_DIR;
using liprun::stringAttribute;

// The callback handed to ParameterDict does nothing with the dictionary, so the contents are
// checked by the expectations of the tests and not here.
PyDict sub(const PyDict& d, const std::string& key)
{
  return d.get(ParameterDict(key, NoDefault, [](PyDict) {}, ""));
}
double real(const PyDict& d, const std::string& key)
{
  return d.get(ParameterNumeric<double>(key, NoDefault, NoLimit, NoLimit, ""));
}
std::string text(const PyDict& d, const std::string& key) { return d.get(ParameterString(key, NoDefault, "")); }
std::vector<double> reals(const PyDict& d, const std::string& key)
{
  return d.get(ParameterNumericList<double>(key, NoDefault, NoLimit, ""));
}

// Bodies made by each case in a context of its own, saved and opened by the stand-in
// with the module loaded; the case is made from the framework's copies.
class LIPCaseInputs : public kvtest::ContextTest
{
public:
  // The base class comes first because it provides the context that ctx_ wraps. The module
  // directory is put in the environment before open() loads the module, and the 1 replaces a value
  // that is already set. The process id in the directory name keeps test processes that run at the
  // same time out of each other's files.
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ContextTest::SetUp());
    ctx_ = std::make_unique<KVContext>(context);
    setenv("ORVANT_MODULE_DIR", lipDir.c_str(), 1);
    dir_ = fs::temp_directory_path() / ("lipcase_btest_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  // The order matters. The problem is closed while its files still exist, and the models go before
  // the context they were built in. Both are released by hand because members are destroyed with
  // the fixture, which happens after ContextTest::TearDown has run.
  void TearDown() override
  {
    // Null when open() did not get as far as orvant_open, or when the test has closed the problem
    // itself.
    if (problem_ != nullptr) orvant_close(problem_);
    fs::remove_all(dir_);
    models_.clear();
    ctx_.reset();
    ContextTest::TearDown();
  }

  KVBody<3> box(double x0, double y0, double z0) const { return ctx_->makeSolidBody(KV_BOX, {x0, y0, z0, 1, 1, 1}); }
  // The edge runs from a to b, so the order of the arguments decides the direction that the hinge
  // expectations are checked against.
  KVBody<3> wire(const KVNode<3>::CartCoord& a, const KVNode<3>::CartCoord& b) const
  {
    return KVBody<3>(KVLoop<3>(*ctx_, {(KVEdge<3>(KVNode<3>(*ctx_, a), KVNode<3>(*ctx_, b)), 1)}, KV_OPEN));
  }
  // A sheet body of one planar square face in z = 0.
  KVBody<3> sheet() const
  {
    // The fourth edge is built from a to d but used with sense -1, so the loop is walked a, b, c,
    // d and back to a. With sense 1 its ends would not join up.
    const KVNode<3> a(*ctx_, {0, 0, 0}), b(*ctx_, {1, 0, 0}), c(*ctx_, {1, 1, 0}), d(*ctx_, {0, 1, 0});
    const KVLoop<3> loop(*ctx_, {(KVEdge<3>(a, b), 1), (KVEdge<3>(b, c), 1), (KVEdge<3>(c, d), 1), (KVEdge<3>(a, d), -1)},
                         KV_CLOSED);
    // A body made straight from a plane and a loop is a face body. Its face is therefore taken out
    // and put into a shell and a body of type KV_SHEETBODY, the type for which the test below
    // expects a "Wake" tag.
    const KVBody<3> faceBody(KVPlane<3>(*ctx_, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}), (loop, 1), KV_SFORWARD);
    kvo face = faceBody.getFaces()[0].obj(), shell = nullptr, body = nullptr;
    EXPECT_EQ(0, KV_makeTopology(context, nullptr, KV_SHELL, KV_OPEN, nullptr, 1, &face, nullptr, &shell));
    EXPECT_EQ(0, KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &shell, nullptr, &body));
    return KVBody<3>(KVObject(body));
  }
  // Name f goes to face f in the order of getFaces. An empty name leaves its face without a group,
  // and so does a list shorter than the number of faces; surplus names are ignored.
  static void groupFaces(KVBody<3>& body, const std::vector<std::string>& groups)
  {
    std::vector<KVFace<3>> faces = body.getFaces();
    for (size_t f = 0; f < faces.size() && f < groups.size(); f++)
      if (!groups[f].empty()) faces[f].addAttribute("orvantGroup", groups[f]);
  }

  // Saves the bodies, opens them with the module's inputs "Boundary_Condition" (null for
  // no value) and the defaults otherwise, and makes the case.
  LIPCase make(const std::vector<KVBody<3>>& bodies, const char* bc)
  {
    open(bodies, bc);
    return lipCaseFromInputs(0, info_, nBody_, handles_);
  }
  // The bodies go through a file, so the case sees the framework's copies and not the test's own
  // objects. The number in the file name is the count of models so far, which gives repeated calls
  // within one test separate files. The discretisation record serves just to obtain the moduleInfo
  // that aim_getBodies and lipCaseFromInputs take.
  void open(const std::vector<KVBody<3>>& bodies, const char* bc)
  {
    models_.push_back(std::make_unique<KVModel<3>>(bodies));
    const std::string file = (dir_ / ("case" + std::to_string(models_.size()) + ".kvm")).string();
    ASSERT_EQ(0, KV_saveModel(models_.back()->obj(), file.c_str()));
    ASSERT_EQ(0, orvant_open(file.c_str(), "LIP", &problem_));
    orvantObject* analysis = nullptr;
    ASSERT_EQ(0, orvant_load(problem_, "varnLIPAIM", dir_.c_str(), nullptr, nullptr, 0, nullptr, &analysis));
    orvantObject* value = nullptr;
    ASSERT_EQ(0, orvant_childByName(analysis, ORVANT_VALUE, ORVANT_ANALYSISIN, "Boundary_Condition", &value));
    ASSERT_EQ(0, orvant_setValue(value, 1, 1, bc));
    orvantDiscr discr{};
    ASSERT_EQ(0, orvant_initDiscr(analysis, &discr));
    info_ = discr.moduleInfo;
    ASSERT_EQ(0, aim_getBodies(info_, nullptr, &nBody_, &handles_));
  }
  // The message of the exception the case raises, "" when it raises none.
  template <class E>
  std::string failure(const std::vector<KVBody<3>>& bodies, const char* bc)
  {
    // Only an exception of type E is turned into text; one of another type leaves this method and
    // fails the test. An empty result cannot pass for a match, since the expected messages are not
    // empty.
    open(bodies, bc);
    try
    {
      lipCaseFromInputs(0, info_, nBody_, handles_);
    }
    catch (const E& e)
    {
      return e.message();
    }
    return "";
  }
  // Both indices count from 0 here. The face belongs to the framework's copy of the body, which is
  // where the module writes its tags.
  kvo face(int body, int f) const { return KVBody<3>(KVObject(handles_[body])).getFaces()[static_cast<size_t>(f)].obj(); }

  std::unique_ptr<KVContext> ctx_;
  std::vector<std::unique_ptr<KVModel<3>>> models_;
  fs::path dir_;
  orvantObject* problem_ = nullptr;
  void* info_ = nullptr;
  int nBody_ = 0;
  kvo* handles_ = nullptr;
};

// Presence is all that counts: the type and the value are fetched because the call needs somewhere
// to put them, and are then dropped.
bool hasAttribute(kvo object, const char* name)
{
  int type = 0, len = 0;
  const int* ints = nullptr;
  const double* rs = nullptr;
  const char* str = nullptr;
  return KV_attributeRet(object, name, &type, &len, &ints, &rs, &str) == 0;
}

} // namespace

// Reference values, later bodies overriding earlier ones attribute by attribute; the
// user's conditions with "bcType", the far-field conditions in place of the user's; the
// mesher choices of the inputs' defaults; a wire body's control surface, and the tags.
TEST_F(LIPCaseInputs, ReferencesConditionsControlSurfacesAndTags)
{
  // The area is given twice, 2 and then 5, so the later body must win. The chord is on the first
  // body alone and must survive the second, and no body gives a span, which leaves the default of
  // 1.
  KVBody<3> first = box(0, 0, 0), second = box(3, 0, 0);
  groupFaces(first, {"Inflow", "Outflow", "Wing", "Wing", "Wing", "Wing"});
  first.addAttribute("orvantReferenceArea", 2.0);
  first.addAttribute("orvantReferenceChord", 0.5);
  second.addAttribute("orvantReferenceArea", 5.0);
  second.addAttribute("orvantGroup", std::string("Second"));
  // The flap is built from y = 2 down to y = 1, against the direction expected of its hinge, so a
  // hinge copied from the edge would come out with both signs wrong. The aileron's nodes have the
  // same y, so that rule does not decide there, and its hinge is expected along the edge as built.
  KVBody<3> flap = wire({1, 2, 0}, {0, 1, 0}), aileron = wire({0, 0, 0}, {0, 0, 1});
  flap.addAttribute("orvantGroup", std::string("Flap"));
  flap.addAttribute("deflect", 5.0);
  aileron.addAttribute("orvantGroup", std::string("Aileron"));
  // Here the deflection sits on the edge and for the flap on the body. Either place is accepted,
  // but not both on one wire, as the failure cases show.
  aileron.getEdges()[0].addAttribute("deflect", 7.0);
  KVBody<3> wake = sheet();
  // The sheet's face carries a far-field group name on purpose: it must get the name but not the
  // far-field mark, which is for faces of solids.
  groupFaces(wake, {"Inflow"});
  wake.addAttribute("orvantGroup", std::string("Wake1"));

  // The position in this list is the index used below: 0 and 2 are the boxes, 1 and 3 the wires, 4
  // the sheet.
  const LIPCase c = make({first, flap, second, aileron, wake},
                         R"({"Wing": {"bcType": "Wall"}, "Inflow": {"BCType": "Neumann", "gradqn": 1},
                             "Aileron": {"BCType": "ControlSurface", "deflect": 3}})");
  EXPECT_EQ(5.0, real(c.caseDict, "Sref"));
  EXPECT_EQ(0.5, real(c.caseDict, "Cref"));
  EXPECT_EQ(1.0, real(c.caseDict, "Bref"));
  for (const char* key : {"Xref", "Yref", "Zref"}) EXPECT_EQ(0.0, real(c.caseDict, key)) << key;
  EXPECT_EQ("Kelvane", text(sub(c.caseDict, "SurfaceMesher"), "Name"));
  EXPECT_EQ((std::vector<double>{0.025, 0.001, 15.0}), reals(sub(c.caseDict, "SurfaceMesher"), "Tess_Params"));
  EXPECT_EQ("TetGen", text(sub(c.caseDict, "VolumeMesher"), "Name"));

  const PyDict bc = sub(c.caseDict, "BCDict");
  // The comparison includes the order: the user's keys as written, then the entries that were
  // added. "Inflow" keeps its place although its content is replaced, and the body groups "Second"
  // and "Wake1" bring no entry.
  EXPECT_EQ((std::vector<std::string>{"Wing", "Inflow", "Aileron", "Outflow", "Flap"}), bc.stringKeys());
  // A single key shows that "bcType" was renamed and not copied beside the new spelling.
  EXPECT_EQ((std::vector<std::string>{"BCType"}), sub(bc, "Wing").stringKeys());
  EXPECT_EQ("Wall", text(sub(bc, "Wing"), "BCType"));
  EXPECT_EQ("Dirichlet", text(sub(bc, "Inflow"), "BCType"));
  EXPECT_EQ(0.0, real(sub(bc, "Inflow"), "q"));
  // The user's Neumann entry is replaced as a whole; a merge would have left its gradqn beside the
  // Dirichlet value.
  EXPECT_FALSE(sub(bc, "Inflow").has_key("gradqn"));
  EXPECT_EQ("Neumann", text(sub(bc, "Outflow"), "BCType"));
  EXPECT_EQ(0.0, real(sub(bc, "Outflow"), "gradqn"));
  // The flap's hinge runs from its node of smaller y to the other, as a unit vector.
  const PyDict flapBC = sub(bc, "Flap");
  EXPECT_EQ("ControlSurface", text(flapBC, "BCType"));
  const std::vector<double> hinge = reals(flapBC, "hinge");
  ASSERT_EQ(3u, hinge.size());
  // From (0,1,0) to (1,2,0) is (1,1,0), of length sqrt(2), so both components are 1/sqrt(2), about
  // 0.7071.
  EXPECT_NEAR(std::sqrt(0.5), hinge[0], 1e-15);
  EXPECT_NEAR(std::sqrt(0.5), hinge[1], 1e-15);
  EXPECT_EQ(0.0, hinge[2]);
  EXPECT_EQ(5.0, real(flapBC, "deflect"));
  // The user's deflection of the aileron stands; its hinge comes from the wire.
  EXPECT_EQ(3.0, real(sub(bc, "Aileron"), "deflect"));
  EXPECT_EQ((std::vector<double>{0, 0, 1}), reals(sub(bc, "Aileron"), "hinge"));

  // The bodies to mesh, in list order, without the wires; their tags.
  ASSERT_EQ(3u, c.meshed.size());
  EXPECT_EQ(handles_[0], c.meshed[0].obj());
  EXPECT_EQ(handles_[2], c.meshed[1].obj());
  EXPECT_EQ(handles_[4], c.meshed[2].obj());
  // A face is named after its own group alone: the face of body 2 has none, although its body is
  // grouped "Second" and is itself named so below.
  const struct { int body, face; const char* bcName; bool farfield; const char* wake; } tags[] = {
      {0, 0, "Inflow", true, "(none)"}, {0, 1, "Outflow", true, "(none)"}, {0, 2, "Wing", false, "(none)"},
      {2, 0, "(none)", false, "(none)"}, {4, 0, "Inflow", false, "Inflow"}};
  for (const auto& t : tags)
  {
    const kvo f = face(t.body, t.face);
    EXPECT_EQ(t.bcName, stringAttribute(f, "BCName")) << t.body << " " << t.face;
    EXPECT_EQ(t.farfield, hasAttribute(f, "AFLRfarfield")) << t.body << " " << t.face;
    EXPECT_EQ(t.wake, stringAttribute(f, "Wake")) << t.body << " " << t.face;
  }
  EXPECT_EQ("Second", stringAttribute(handles_[2], "BCName"));
  EXPECT_EQ("(none)", stringAttribute(handles_[2], "Wake"));
  EXPECT_EQ("Wake1", stringAttribute(handles_[4], "BCName"));
  EXPECT_EQ("Wake1", stringAttribute(handles_[4], "Wake"));
  // A wire is not meshed and gets no name, even though it has a group.
  EXPECT_FALSE(hasAttribute(handles_[1], "BCName"));
}

// Each failure raises its exception with the module's text.
TEST_F(LIPCaseInputs, FailuresNameWhatIsWrong)
{
  // A valid condition for the later cases, so that they get past the check of the conditions and
  // fail on their bodies.
  const char* wall = R"({"Wing": {"BCType": "Wall"}})";
  const struct
  {
    const char* what;
    // A function, so that the bodies of a case are made when its turn comes, in the context of the
    // running fixture.
    std::function<std::vector<KVBody<3>>(LIPCaseInputs&)> bodies;
    const char* bc;
    const char* message;
  } cases[] = {
      {"no conditions", [](LIPCaseInputs& t) { return std::vector<KVBody<3>>{t.box(0, 0, 0)}; }, nullptr,
       "Boundary conditions must be specified\n"},
      {"an entry that is no dictionary", [](LIPCaseInputs& t) { return std::vector<KVBody<3>>{t.box(0, 0, 0)}; },
       R"({"Wing": {"BCType": "Wall"}, "Tip": [1, 2]})",
       "Boundary_Condition must be a dictionary of dictionaries.\n\nkey 'Tip' contains : [1, 2]"},
      {"a reference that is no real",
       [](LIPCaseInputs& t) {
         KVBody<3> b = t.box(0, 0, 0);
         // The literal is an int, so the attribute is not stored as a real. The body is the second
         // in the list, and the message counts from 1.
         b.addAttribute("orvantReferenceX", 2);
         return std::vector<KVBody<3>>{t.box(3, 0, 0), b};
       },
       wall, " varnLIPAIM: Attribute 'orvantReferenceX' of body 2 must hold a real!\n"},
      {"a wire of two edges",
       [](LIPCaseInputs& t) {
         const KVNode<3> a(*t.ctx_, {0, 0, 0}), b(*t.ctx_, {0, 1, 0}), c(*t.ctx_, {0, 2, 0});
         KVBody<3> w(KVLoop<3>(*t.ctx_, {(KVEdge<3>(a, b), 1), (KVEdge<3>(b, c), 1)}, KV_OPEN));
         w.addAttribute("orvantGroup", std::string("Flap"));
         return std::vector<KVBody<3>>{t.box(0, 0, 0), w};
       },
       wall, "WIREBODY with 'orvantGruop'=Flap should only contain a single edge! Found 2 edges.\n"},
      {"deflect on the wire and its edge",
       [](LIPCaseInputs& t) {
         KVBody<3> w = t.wire({0, 0, 0}, {0, 1, 0});
         w.addAttribute("orvantGroup", std::string("Flap"));
         w.addAttribute("deflect", 1.0);
         w.getEdges()[0].addAttribute("deflect", 2.0);
         return std::vector<KVBody<3>>{t.box(0, 0, 0), w};
       },
       wall, "Wirebody with 'orvantGruop'=Flap has 'deflect' attribute both on the body and edge!\n"},
      {"only wires",
       [](LIPCaseInputs& t) {
         // The same kind of wire is accepted in the test above; it fails here because nothing is
         // left once wires are set aside.
         KVBody<3> w = t.wire({0, 0, 0}, {0, 1, 0});
         w.addAttribute("orvantGroup", std::string("Flap"));
         w.addAttribute("deflect", 1.0);
         return std::vector<KVBody<3>>{w};
       },
       wall, " varnLIPAIM: No body to mesh: instance = 0!\n"},
  };
  for (const auto& c : cases)
  {
    // The whole message is compared, including its line ends.
    EXPECT_EQ(c.message, failure<RuntimeException>(c.bodies(*this), c.bc)) << c.what;
    // The next case overwrites problem_, so this one is closed first. Setting it to null keeps
    // TearDown from closing the last one a second time.
    orvant_close(problem_);
    problem_ = nullptr;
  }
}
