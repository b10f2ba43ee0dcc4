// The context and object wrappers on real kernel objects: ownership, deletion,
// attributes (add, validated reads, queries, printing) and transformed copies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Meshing/Kelvane/KVNode.h"
#include "Meshing/Kelvane/KVObject.h"
#include "Meshing/Kelvane/KVTopologyBase.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "KVWrapTestTools.h"
#include "platform/kelvane/KVTestContext.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;

namespace
{

// A context is open while the kernel answers a call on it.
bool isOpen(kvo context) { return KV_setOutLevel(context, 0) >= 0; }

TEST(KVContext, OnlyTheOwningWrapperClosesItsContext)
{
  // The raw handle is kept outside both scopes so that the context can still be probed after each
  // wrapper has ended.
  kvo handle = nullptr;
  {
    KVContext owner(CreateContext(), 0);
    handle = owner.context();
    EXPECT_FALSE(owner.borrowed());
    {
      // The copy of an owner is itself a borrower. If it owned the context too, the end of the
      // inner scope would close it and owner would then close it a second time.
      KVContext copy(owner);
      EXPECT_TRUE(copy.borrowed());
      const double p[3] = {0, 0, 0};
      kvo node = nullptr;
      ASSERT_EQ(KV_SUCCESS, KV_makeTopology(handle, nullptr, KV_NODE, 0, p, 0, nullptr, nullptr, &node));
      // An object wrapper is built from the kernel object alone and finds the context through it,
      // so it must report the same handle and also count as a borrower.
      KVObject wrapped(node);
      EXPECT_TRUE(wrapped.borrowed());
      EXPECT_EQ(wrapped.context(), handle);
    }
    EXPECT_TRUE(isOpen(handle));
  }
  // owner has ended with the outer scope. The kernel must now answer with a negative status, which
  // isOpen turns into false.
  EXPECT_FALSE(isOpen(handle));
}

// Closing an owned context that the kernel refuses to close reports the status on
// standard error and does not end the program.
TEST(KVContext, FailedCloseIsReportedAndTheProgramCarriesOn)
{
  // The capture has to start before the scope, because the report is written by owner's destructor
  // at the closing brace.
  testing::internal::CaptureStderr();
  {
    KVContext owner(CreateContext(), 0);
    // This closes the context behind owner's back. owner still holds the handle, so its own close
    // is the one that is refused.
    ASSERT_EQ(KV_SUCCESS, KV_close(owner.context()));
  }
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_NE(written.find("VARN ERROR"), std::string::npos) << written;
  EXPECT_NE(written.find("Kelvane Error\nKelvane: Not an object\n\nWhile trying to close the context\n"),
            std::string::npos) << written;
}

// The empty fixture only gives these tests their suite name; box, context and node() are
// inherited.
class KVObjectTest : public kvtest::BoxTest
{
};

TEST_F(KVObjectTest, HandlesAreCheckedAndCleanupLeavesBodies)
{
  EXPECT_KV_RAISES(KVObject{kvo(nullptr)}, KelvaneException, "Kelvane Error\nKelvane: Null object");

  KVContext wrapped(box);
  // The node is made before the cleanup and belongs to no body, so it is what the cleanup has to
  // end.
  const KVObject loose(node(1, 1, 1));
  wrapped.cleanup();
  EXPECT_EQ(wrapped.context(), context);
  EXPECT_TRUE(wrapped.borrowed());
  // The loose node has ended; the body stays.
  EXPECT_KV_RAISES(KVTopologyBase{loose}.getTolerance(), KelvaneException,
                   "Kelvane Error\nKelvane: Empty. A deleted kvo was used in an Kelvane call.");
  int oclass = -1, mtype = 0;
  kvo top = nullptr, prev = nullptr, next = nullptr;
  // The kernel is asked directly here, so the proof that the body survived does not depend on the
  // wrappers under test.
  ASSERT_EQ(KV_SUCCESS, KV_getInfo(box, &oclass, &mtype, &top, &prev, &next));
  EXPECT_EQ(oclass, KV_BODY);
}

TEST_F(KVObjectTest, DeleteEndsTheObjectOnceAndOnlyNullsItsOwnHandle)
{
  // The new variable hides the fixture's node() from its own initializer onwards, hence the
  // this->.
  KVObject node(this->node(1, 2, 3));
  KVObject other(node);
  node.Delete();
  EXPECT_EQ(node.obj(), nullptr);
  EXPECT_NE(other.obj(), nullptr);
  // The first Delete left a null handle, and Delete on a null handle does nothing. Without that
  // rule the second call would pass an ended object to the kernel.
  EXPECT_NO_THROW(node.Delete());
  // The copy still names the ended object: the kernel refuses it.
  EXPECT_KV_RAISES(other.addAttribute("x", 3), KelvaneException,
                   "Kelvane Error\nKelvane: Empty. A deleted kvo was used in an Kelvane call."
                   "\n\nWhile trying to add 'int' attribute : x = 3");
  // A wrapper built from a context alone names no object yet, so Delete has nothing to end and
  // must stay silent.
  KVObject empty{KVContext(box)};
  EXPECT_NO_THROW(empty.Delete());
}

TEST_F(KVObjectTest, AssignmentKeepsTheContextAndRefusesAnother)
{
  KVObject a(box);
  KVObject b(node(0, 0, 0));
  // Both wrappers share one context, so the assignment is accepted. It takes over the handle: a
  // and b then name the same kernel node and no new one is made.
  a = b;
  EXPECT_EQ(a.obj(), b.obj());
  a = a;
  EXPECT_EQ(a.obj(), b.obj());

  // otherContext owns the second context and is declared before c, so c is destroyed first and the
  // context closes after it.
  KVContext otherContext(CreateContext(), 0);
  const double p[3] = {0, 0, 0};
  kvo foreign = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(otherContext.context(), nullptr, KV_NODE, 0, p, 0, nullptr,
                                        nullptr, &foreign));
  KVObject c(foreign);
  // The contexts are compared before the handle is taken over. The next check relies on that
  // order: a must still name b's node after the refusal.
  EXPECT_KV_RAISES(a = c, AssertionException, assertion("context_ == copy.context_"));
  EXPECT_EQ(a.obj(), b.obj());
}

TEST_F(KVObjectTest, AttributesAddReadAndQuery)
{
  KVObject body(box);
  EXPECT_EQ(body.numAttributes(), 0);
  body.addAttribute("i", 7);
  body.addAttribute("r", 1.5);
  body.addAttribute("s", std::string("wing"));
  body.addAttribute("iv", std::vector<int>{1, 2, 3});
  const int raw[2] = {4, 5};
  // A raw pointer carries no length, so this overload takes it as a third argument; vectors and
  // lists bring their own.
  body.addAttribute("ip", raw, 2);
  body.addAttribute("il", {6, 7, 8, 9});
  body.addAttribute("rv", std::vector<double>{0.5, 0.25});
  const double rraw[3] = {1, 2, 3};
  body.addAttribute("rp", rraw, 3);
  body.addAttribute("rl", {2.5});
  EXPECT_EQ(body.numAttributes(), 9);

  int i = 0;
  double r = 0;
  std::string s;
  std::vector<int> iv;
  std::vector<double> rv;
  body.getAttribute("i", i);
  body.getAttribute("r", r);
  body.getAttribute("s", s);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(r, 1.5);
  EXPECT_EQ(s, "wing");
  // The scalar "i" is listed as well: a vector read accepts a single value and gives a vector of
  // one.
  const std::vector<std::pair<const char*, std::vector<int>>> intCases = {
    {"i", {7}}, {"iv", {1, 2, 3}}, {"ip", {4, 5}}, {"il", {6, 7, 8, 9}}};
  for (const auto& c : intCases)
  {
    // iv is reused between the cases, so each read has to replace the old contents. If it
    // appended, "iv" would come back as 7, 1, 2, 3.
    body.getAttribute(c.first, iv);
    EXPECT_EQ(iv, c.second) << c.first;
    EXPECT_EQ(body.getAttributeSize(c.first), (int)c.second.size()) << c.first;
    EXPECT_EQ(body.getAttributeType(c.first), KV_ATTRINT) << c.first;
  }
  const std::vector<std::pair<const char*, std::vector<double>>> realCases = {
    {"r", {1.5}}, {"rv", {0.5, 0.25}}, {"rp", {1, 2, 3}}, {"rl", {2.5}}};
  for (const auto& c : realCases)
  {
    body.getAttribute(c.first, rv);
    EXPECT_EQ(rv, c.second) << c.first;
    EXPECT_EQ(body.getAttributeType(c.first), KV_ATTRREAL) << c.first;
  }
  // The size of a string attribute is its number of characters, 4 for "wing".
  EXPECT_EQ(body.getAttributeSize("s"), 4);

  // By index, in the order of adding.
  std::string name;
  // Indices start at 1. The order of adding was i, r, s, iv, so 3 is "s" and index 4 below is the
  // vector of three integers.
  body.getAttribute(3, name, s);
  EXPECT_EQ(name, "s");
  EXPECT_EQ(s, "wing");
  body.getAttribute(1, name, i);
  EXPECT_EQ(name, "i");
  EXPECT_EQ(body.getAttributeType(2), KV_ATTRREAL);
  EXPECT_EQ(body.getAttributeSize(4), 3);

  EXPECT_TRUE(body.hasAttribute("iv"));
  EXPECT_FALSE(body.hasAttribute("nope"));
  body.delAttribute("iv");
  EXPECT_FALSE(body.hasAttribute("iv"));
  EXPECT_EQ(body.numAttributes(), 8);

  KVObject other(node(0, 0, 0));
  // The node starts without attributes and the copy is made after "iv" was deleted, so its count
  // must be 9 - 1 = 8.
  other.dupAttributes(body);
  other.getAttribute("s", s);
  EXPECT_EQ(s, "wing");
  EXPECT_EQ(other.numAttributes(), 8);
}

TEST_F(KVObjectTest, ReadsCheckTypeAndLength)
{
  KVObject body(box);
  body.addAttribute("Trefftz", {1.0, 2.0});
  body.addAttribute("pair", {1, 2});
  // Twelve values are needed to reach the line break in the message: 0 to 10 fill the first line
  // with eleven values and 11 goes to the next.
  body.addAttribute("twelve", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});

  // These start values are checked again after the refused reads. A read therefore has to validate
  // type and length before it writes to its output.
  int i = 0;
  double r = 0;
  std::string s = "kept";
  std::vector<int> iv = {42};
  EXPECT_KV_RAISES(body.getAttribute("Trefftz", i), KelvaneAttributeException,
                   "Kelvane Error\n\nExpected attribute 'Trefftz' of type 'int' and length 1.\n\n"
                   "Found attribute of type 'real' and length 2 with data:\n\n1.000000, 2.000000");
  // The type is right here and only the length, 2 instead of 1, refuses the scalar read.
  EXPECT_KV_RAISES(body.getAttribute("pair", i), KelvaneAttributeException,
                   "Kelvane Error\n\nExpected attribute 'pair' of type 'int' and length 1.\n\n"
                   "Found attribute of type 'int' and length 2 with data:\n\n1, 2");
  EXPECT_KV_RAISES(body.getAttribute("twelve", r), KelvaneAttributeException,
                   "Kelvane Error\n\nExpected attribute 'twelve' of type 'real' and length 1.\n\n"
                   "Found attribute of type 'int' and length 12 with data:\n\n"
                   "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, \n11");
  // A vector read checks the type but takes any length, so the expected half of the message names
  // no length.
  EXPECT_KV_RAISES(body.getAttribute("Trefftz", iv), KelvaneAttributeException,
                   "Kelvane Error\n\nExpected attribute 'Trefftz' of type 'int'.\n\n"
                   "Found attribute of type 'real' and length 2 with data:\n\n1.000000, 2.000000");
  EXPECT_KV_RAISES(body.getAttribute("nope", s), KelvaneAttributeException,
                   "Kelvane Error\n\nCould not find attribute : nope\n\nExpected array of 'string'");
  std::string name = "kept";
  // The name found at the index appears in the message, yet the caller's name must stay as it was,
  // just like the value.
  EXPECT_KV_RAISES(body.getAttribute(1, name, i), KelvaneAttributeException,
                   "Kelvane Error\n\nExpected attribute index 1 with name 'Trefftz' of type 'int' and "
                   "length 1.\n\nFound attribute of type 'real' and length 2 with data:\n\n1.000000, 2.000000");
  EXPECT_KV_RAISES(body.getAttribute(9, name, r), KelvaneAttributeException,
                   "Kelvane Error\n\nCould not find attribute with index 9\n\nExpected 'real' array of length 1");
  // Nothing was written by the refused reads.
  EXPECT_EQ(i, 0);
  EXPECT_EQ(s, "kept");
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(iv, std::vector<int>{42});

  // The vector that kept 42 through the refusal is now filled by a valid read, which replaces that
  // value with the twelve.
  body.getAttribute("twelve", iv);
  EXPECT_EQ(iv.size(), 12u);

  // The size and type queries report a missing attribute as the kernel's status.
  EXPECT_KV_RAISES(body.getAttributeSize("nope"), KelvaneException,
                   "Kelvane Error\nKelvane: Not found\n\nWhile trying to retrieve size of attribute : nope");
  EXPECT_KV_RAISES(body.getAttributeType("nope"), KelvaneException,
                   "Kelvane Error\nKelvane: Not found\n\nWhile trying to retrieve 'int' attribute : nope");
  EXPECT_KV_RAISES(body.getAttributeSize(9), KelvaneException,
                   "Kelvane Error\nKelvane: Not found\n\nWhile trying to retrieve size buy index : 9");
  EXPECT_KV_RAISES(body.getAttributeType(9), KelvaneException,
                   "Kelvane Error\nKelvane: Not found\n\nWhile trying to retrieve attribute 'type' buy index : 9");
  // Deleting a missing attribute raises, unlike Delete on a wrapper whose handle is already null.
  EXPECT_KV_RAISES(body.delAttribute("nope"), KelvaneException,
                   "Kelvane Error\nKelvane: Not found\n\nWhile trying to delete attribute : nope");
}

TEST_F(KVObjectTest, PrintWritesOneLinePerAttributeAndRefusesOtherTypes)
{
  KVObject body(box);
  testing::internal::CaptureStdout();
  body.printAttributes();
  // Without attributes nothing is written, not even a heading or an empty line.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  body.addAttribute("ids", {1, 2});
  // 1.0 / 3 shows that printing gives six significant digits and 0.5 that it adds no trailing
  // zeros. The exception texts differ: they write 1 as 1.000000.
  body.addAttribute("ref", {0.5, 1.0 / 3});
  body.addAttribute("name", std::string("wing"));
  testing::internal::CaptureStdout();
  body.printAttributes();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "'int' ids : 1, 2\n'double' ref : 0.5, 0.333333\n'string' name : wing\n");

  const double frame[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // The attribute is added by the kernel call itself, with a type that printAttributes has no case
  // for. It comes last, so the other three are visited before it.
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(box, "frame", KV_ATTRCSYS, 9, nullptr, frame, nullptr));
  testing::internal::CaptureStdout();
  bool raised = false;
  try
  {
    body.printAttributes();
  }
  catch (const DeveloperException& e)
  {
    raised = true;
    EXPECT_PRED2(kvwraptest::endsWith, e.message(), "Developer Error!!!\nUnknown attribute type : 12");
  }
  EXPECT_TRUE(raised);
  // Lines are written as the attributes are visited, so the three printable ones are already out
  // when the fourth raises.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "'int' ids : 1, 2\n'double' ref : 0.5, 0.333333\n'string' name : wing\n");
}

// A node at (1, 0, 3) copied with each transformation.
TEST_F(KVObjectTest, ClonesMoveTheCopyOnly)
{
  const KVObject original(node(1, 0, 3));
  struct Case { const char* what; KVObject copy; DLA::VectorS<3, double> expected; };
  // One number scales, a vector shifts, and an angle in degrees with an axis turns by the
  // right-hand rule. The axis length does not matter: (0, 0, 2) takes (1, 0, 3) to (0, 1, 3)
  // without scaling it. About x, (y, z) becomes (-z, y), so (0, 3) gives (-3, 0).
  const Case cases[] = {
    {"plain", original.clone(), {1, 0, 3}},
    {"scale 2", original.clone(2.0), {2, 0, 6}},
    {"shift x", original.clone(DLA::VectorS<3, double>{1, 0, 0}), {2, 0, 3}},
    {"90 about (0, 0, 2)", original.clone(90.0, DLA::VectorS<3, double>{0, 0, 2}), {0, 1, 3}},
    {"-90 about z", original.clone(-90.0, DLA::VectorS<3, double>{0, 0, 1}), {0, -1, 3}},
    {"90 about x", original.clone(90.0, DLA::VectorS<3, double>{1, 0, 0}), {1, -3, 0}},
  };
  for (const Case& c : cases)
  {
    // Even the plain clone must be a new kernel object, not a second handle to the original.
    EXPECT_NE(c.copy.obj(), original.obj()) << c.what;
    const KVNode<3> moved(c.copy);
    for (int d = 0; d < 3; ++d)
      EXPECT_NEAR(moved[d], c.expected[d], 1e-12) << c.what << " " << d;
  }
  // The original is read again from the kernel after all the clones and compared exactly, since no
  // copy may have moved it.
  const KVNode<3> still(original);
  EXPECT_EQ(still[0], 1);
  EXPECT_EQ(still[2], 3);

  // A whole body turns as one: the unit box a quarter turn about z.
  const KVTopologyBase turned(KVObject(box).clone(90.0, DLA::VectorS<3, double>{0, 0, 2}));
  // The box lists the three minima, then the three maxima. The turn takes (x, y) to (-y, x), so x
  // runs over [-1, 0], while y and z stay in [0, 1].
  const std::vector<double> expected = {-1, 0, 0, 0, 1, 1};
  const std::vector<double> bbox = turned.getBoundingBox();
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(bbox[k], expected[k], 1e-6) << k;
}

} // namespace
