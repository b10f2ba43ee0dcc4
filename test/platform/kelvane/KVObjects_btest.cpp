// Tests of Kelvane contexts, handles, reference counting, memory and attributes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KVTestContext.h"
#include "kelvane/kelvane.h"

namespace
{

// The tests read the public fields of a handle directly as well as the returned status. That works
// even after deletion, because a deleted record stays readable and reports KV_EMPTY as its class.
class KVObjects : public kvtest::ContextTest
{
protected:
  // Makes a cube with one corner at the origin, so box() spans 0 to 1 on each axis and box(2.0)
  // has volume 8. The data hold the corner first, then the three extents. It uses EXPECT because
  // the ASSERT macros need a function returning void; after a failure the caller still gets
  // whatever body holds, which starts as null.
  kvo box(double size = 1.0)
  {
    const double data[6] = {0, 0, 0, size, size, size};
    kvo body = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, data, &body));
    return body;
  }
};

TEST_F(KVObjects, PublishedHeader)
{
  EXPECT_EQ(KV_MAGIC, context->magicnumber);
  EXPECT_EQ(KV_CONTEXT, context->oclass);
  kvo b = box();
  // The literal number, next to the KV_MAGIC check above, pins the value itself: changing the
  // constant in the header would pass the first check and fail here.
  EXPECT_EQ(98789, b->magicnumber);
  EXPECT_EQ(KV_BODY, b->oclass);
  EXPECT_EQ(KV_SOLIDBODY, b->mtype);
  EXPECT_EQ(context, b->context);
  EXPECT_EQ(nullptr, b->tess);
  EXPECT_EQ(nullptr, b->source);

  kvo ctx = nullptr;
  EXPECT_EQ(KV_SUCCESS, KV_getContext(b, &ctx));
  EXPECT_EQ(context, ctx);
  // A context asked for its context answers with itself, so callers need not treat it as a special
  // case.
  EXPECT_EQ(KV_SUCCESS, KV_getContext(context, &ctx));
  EXPECT_EQ(context, ctx);

  int oclass = 0, mtype = 0;
  // prev and next start as non-null handles, so finding them null afterwards proves that the call
  // wrote them.
  kvo top = nullptr, prev = b, next = b;
  EXPECT_EQ(KV_SUCCESS, KV_getInfo(b, &oclass, &mtype, &top, &prev, &next));
  EXPECT_EQ(KV_BODY, oclass);
  EXPECT_EQ(KV_SOLIDBODY, mtype);
  EXPECT_EQ(nullptr, prev);
  EXPECT_EQ(nullptr, next);
}

TEST_F(KVObjects, BadHandles)
{
  int oclass, mtype;
  EXPECT_EQ(KV_NULLOBJ, KV_getInfo(nullptr, &oclass, &mtype, nullptr, nullptr, nullptr));
  // A zeroed record with the right magic number must still be refused, so the magic number alone
  // does not make a handle valid.
  kvObject fake;
  std::memset(&fake, 0, sizeof(fake));
  fake.magicnumber = KV_MAGIC;
  EXPECT_EQ(KV_NOTOBJ, KV_getInfo(&fake, &oclass, &mtype, nullptr, nullptr, nullptr));
  int num;
  EXPECT_EQ(KV_NOTOBJ, KV_attributeNum(&fake, &num));

  // A deleted handle is told apart from a bad one: it gives KV_EMPTYOBJ, not KV_NOTOBJ. Deleting
  // it a second time is reported as a status too.
  kvo n = node(1, 2, 3);
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(n));
  EXPECT_EQ(KV_EMPTYOBJ, KV_getInfo(n, &oclass, &mtype, nullptr, nullptr, nullptr));
  EXPECT_EQ(KV_EMPTY, n->oclass);
  EXPECT_EQ(KV_EMPTYOBJ, KV_deleteObject(n));
  EXPECT_EQ(KV_EMPTYOBJ, KV_attributeAdd(n, "a", KV_ATTRINT, 1, &oclass, nullptr, nullptr));
}

TEST_F(KVObjects, Revision)
{
  // Both start at -1, below the accepted ranges, so a call that leaves them untouched fails.
  int major = -1, minor = -1;
  const char* text = nullptr;
  KV_revision(&major, &minor, &text);
  EXPECT_GE(major, 1);
  EXPECT_GE(minor, 0);
  ASSERT_NE(nullptr, text);
  EXPECT_NE(std::string::npos, std::string(text).find("OpenCASCADE"));
}

TEST_F(KVObjects, OutLevelReturnsPrevious)
{
  // The return value carries either the level in force before the call or an error status. The
  // first call finds 0 and sets 2, the second finds that 2. Level 7 is out of range, and a body is
  // refused where a context is needed.
  EXPECT_EQ(0, KV_setOutLevel(context, 2));
  EXPECT_EQ(2, KV_setOutLevel(context, 0));
  EXPECT_EQ(KV_RANGERR, KV_setOutLevel(context, 7));
  EXPECT_EQ(KV_NOTOBJ, KV_setOutLevel(box(), 1));
}

TEST_F(KVObjects, Memory)
{
  int* p = static_cast<int*>(KV_alloc(4 * sizeof(int)));
  ASSERT_NE(nullptr, p);
  for (int i = 0; i < 4; i++) p[i] = i + 10;
  // Growing the block from 4 to 100 integers may move it, so the pointer is taken anew. The old
  // contents must come along: p[3] was set to 3 + 10 = 13.
  p = static_cast<int*>(KV_reall(p, 100 * sizeof(int)));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(13, p[3]);
  KV_free(p);
  // Null is accepted by both KV_free and KV_strdup, so callers can pass an optional string or
  // pointer without testing it first.
  KV_free(nullptr);
  char* s = KV_strdup("Kelvane status");
  ASSERT_NE(nullptr, s);
  EXPECT_STREQ("Kelvane status", s);
  KV_free(s);
  EXPECT_EQ(nullptr, KV_strdup(nullptr));
}

// A model made from bodies that the caller keeps holds them too: deleting it leaves
// the bodies usable, and deleting the bodies first leaves the model whole.
TEST_F(KVObjects, ModelSharesBodies)
{
  // The two sizes differ so that a volume tells the bodies apart: 1 for b1 and 8 for b2.
  kvo b1 = box(1.0), b2 = box(2.0);
  kvo bodies[2] = {b1, b2};
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 2, bodies, nullptr, &model));
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(model));
  EXPECT_EQ(KV_EMPTY, model->oclass);
  int n = 0;
  // Passing null for the list asks for the count alone, and then there is no array to free.
  EXPECT_EQ(KV_SUCCESS, KV_getBodyTopos(b1, nullptr, KV_FACE, &n, nullptr));
  EXPECT_EQ(6, n);
  double props[14];
  // Entry 0 of the 14 properties is the volume for a solid, here 2 * 2 * 2 = 8.
  ASSERT_EQ(KV_SUCCESS, KV_getMassProperties(b2, props));
  EXPECT_NEAR(8.0, props[0], 1e-10);

  // The second half takes the opposite order. Deleting the bodies succeeds but merely gives up the
  // caller's hold; the model still holds them, so b1 keeps its class KV_BODY.
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 2, bodies, nullptr, &model));
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(b1));
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(b2));
  EXPECT_EQ(KV_BODY, b1->oclass);
  int nchild = 0;
  kvo* children = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getTopology(model, nullptr, nullptr, nullptr, nullptr, &nchild, &children, nullptr));
  ASSERT_EQ(2, nchild);
  // The model lists the very handles it was given, in the same order, and not copies of them.
  EXPECT_EQ(b1, children[0]);
  EXPECT_EQ(b2, children[1]);
  // With the caller's holds already gone, the model was the last holder, so deleting it empties
  // both bodies as well.
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(model));
  EXPECT_EQ(KV_EMPTY, b1->oclass);
  EXPECT_EQ(KV_EMPTY, b2->oclass);
}

// Entities of a body live as long as the body; the caller never held them.
TEST_F(KVObjects, EntitiesEndWithTheirBody)
{
  kvo b = box();
  int n = 0;
  kvo* faces = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getBodyTopos(b, nullptr, KV_FACE, &n, &faces));
  kvo face = faces[0];
  // The array belongs to the caller, the faces in it do not, so freeing the array leaves the saved
  // face handle valid.
  KV_free(faces);
  // Deleting an entity the caller does not hold reports success and changes nothing: the face
  // keeps its class until its body goes.
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(face));
  EXPECT_EQ(KV_FACE, face->oclass);
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(b));
  EXPECT_EQ(KV_EMPTY, face->oclass);
  double bbox[6];
  EXPECT_EQ(KV_EMPTYOBJ, KV_getBoundingBox(face, bbox));
}

// Cleaning up the context lets go of scaffolding but keeps bodies and what they use.
TEST_F(KVObjects, ContextCleanup)
{
  // This node is used by nothing. The nodes, curve and edge made below use one another but belong
  // to no body, so they count as scaffolding too.
  kvo loose = node(5, 5, 5);
  kvo a = node(0, 0, 0), c = node(1, 0, 0);
  const double line[6] = {0, 0, 0, 1, 0, 0};
  kvo curve = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_LINE, nullptr, nullptr, line, &curve));
  kvo ends[2] = {a, c};
  // The line starts at the origin with a unit direction along x, so parameters 0 and 1 land on the
  // nodes a and c.
  const double range[2] = {0, 1};
  kvo edge = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, range, 2, ends, nullptr, &edge));
  kvo b = box();
  // Deleting the context handle is the cleanup request. The curve and node a must go although the
  // edge used them, because the edge itself goes.
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(context));
  EXPECT_EQ(KV_EMPTY, loose->oclass);
  EXPECT_EQ(KV_EMPTY, edge->oclass);
  EXPECT_EQ(KV_EMPTY, a->oclass);
  EXPECT_EQ(KV_EMPTY, curve->oclass);
  EXPECT_EQ(KV_BODY, b->oclass);
}

TEST_F(KVObjects, Transforms)
{
  // The twelve numbers are three rows of four: the factors of x, y and z, then the shift. This one
  // adds 1 to x.
  const double shift[12] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0};
  kvo xform = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTransform(context, shift, &xform));
  EXPECT_EQ(KV_TRANSFORM, xform->oclass);

  // In shear the first two rows have the dot product 0.5, so they are not at right angles. In flat
  // the rows are at right angles, but the last one is zero and would squash z to nothing. The two
  // faults have separate statuses.
  const double shear[12] = {1, 0.5, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  const double flat[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  kvo bad = nullptr;
  EXPECT_EQ(KV_NOTORTHO, KV_makeTransform(context, shear, &bad));
  EXPECT_EQ(KV_BADSCALE, KV_makeTransform(context, flat, &bad));
  EXPECT_EQ(nullptr, bad);

  kvo b = box(), moved = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_copyObject(b, xform, &moved));
  double bbox[6];
  ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(moved, bbox));
  // A bounding box lists the three minima, then the three maxima. The unit box spans 0 to 1 in x,
  // so the moved one spans 1 to 2.
  EXPECT_NEAR(1.0, bbox[0], 1e-9);
  EXPECT_NEAR(2.0, bbox[3], 1e-9);

  // Quarter turn about z scaled by 2: (x, y, z) -> (-2y, 2x, 2z).
  const double turn[12] = {0, -2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0};
  ASSERT_EQ(KV_SUCCESS, KV_makeTransform(context, turn, &xform));
  ASSERT_EQ(KV_SUCCESS, KV_copyObject(b, xform, &moved));
  ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(moved, bbox));
  // For the unit box, -2y runs from -2 to 0, while 2x and 2z run from 0 to 2, which gives the
  // corners (-2, 0, 0) and (0, 2, 2). The lopsided x range would expose a turn in the wrong
  // direction.
  const double expect[6] = {-2, 0, 0, 0, 2, 2};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(expect[i], bbox[i], 1e-9) << i;
  kvo notTransform = nullptr;
  EXPECT_EQ(KV_NOTXFORM, KV_copyObject(b, b, &notTransform));
}

// Objects of every class copy, with their attributes, and a transform moves the copy of
// anything with a place (a parameter-space curve has none and refuses it).
TEST_F(KVObjects, CopiesOfEveryClass)
{
  const double shift[12] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0};
  kvo xform = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTransform(context, shift, &xform));
  kvo b = box(), model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 1, &b, nullptr, &model));
  // The same ten numbers describe the circle and the sphere; the line in parameter space needs
  // just four, as its point and direction have two coordinates.
  const double circleData[10] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1}, lineData[4] = {0, 0, 1, 0};
  kvo circle = nullptr, sphere = nullptr, line2d = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_CIRCLE, nullptr, nullptr, circleData, &circle));
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_SPHERICAL, nullptr, nullptr, circleData, &sphere));
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_PCURVE, KV_LINE, nullptr, nullptr, lineData, &line2d));
  // The failure messages below print oclass, which tells which entry of this list broke.
  const kvo objects[] = {xform,
                         circle,
                         sphere,
                         line2d,
                         node(0, 0, 1),
                         kvtest::bodyTopos(b, KV_EDGE)[0],
                         kvtest::bodyTopos(b, KV_LOOP)[0],
                         kvtest::bodyTopos(b, KV_FACE)[0],
                         kvtest::bodyTopos(b, KV_SHELL)[0],
                         b,
                         model};
  const int tag = 7;
  for (kvo obj : objects)
  {
    ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(obj, "tag", KV_ATTRINT, 1, &tag, nullptr, nullptr));
    kvo copy = nullptr, moved = nullptr;
    // A null transform asks for a plain copy, which must be a new handle of the same class and
    // member type.
    ASSERT_EQ(KV_SUCCESS, KV_copyObject(obj, nullptr, &copy)) << obj->oclass;
    EXPECT_NE(obj, copy);
    EXPECT_EQ(obj->oclass, copy->oclass);
    EXPECT_EQ(obj->mtype, copy->mtype) << obj->oclass;
    const int* ints = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_attributeRet(copy, "tag", nullptr, nullptr, &ints, nullptr, nullptr)) << obj->oclass;
    EXPECT_EQ(tag, ints[0]);
    // The refusal must also leave the output null. The remaining checks need a bounding box in
    // space, so the loop moves on.
    if (obj->oclass == KV_PCURVE)
    {
      EXPECT_EQ(KV_NOTXFORM, KV_copyObject(obj, xform, &moved));
      EXPECT_EQ(nullptr, moved);
      continue;
    }
    if (obj->oclass == KV_TRANSFORM)
    {
      // the copied transform moves as the original does
      kvo n = node(0, 0, 1);
      ASSERT_EQ(KV_SUCCESS, KV_copyObject(n, copy, &moved));
      double p[3];
      // The node at (0, 0, 1) must arrive at (1, 0, 1): x gains the shift and z stays.
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(moved, nullptr, p));
      EXPECT_NEAR(1.0, p[0], 1e-12);
      EXPECT_NEAR(1.0, p[2], 1e-12);
      continue;
    }
    ASSERT_EQ(KV_SUCCESS, KV_copyObject(obj, xform, &moved)) << obj->oclass;
    EXPECT_EQ(obj->mtype, moved->mtype) << obj->oclass;
    double from[6], to[6];
    ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(obj, from));
    ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(moved, to));
    // Indexes 0 and 3 are the minimum and maximum of x, the entries with i % 3 == 0, so they alone
    // grow by 1.
    for (int i = 0; i < 6; i++) EXPECT_NEAR(from[i] + (i % 3 == 0 ? 1.0 : 0.0), to[i], 1e-9) << obj->oclass << " " << i;
  }
}

// ---- attributes -------------------------------------------------------------------

struct Value
{
  // The type decides which of the members below holds the data; the others stay empty.
  int type;
  // Counts the integers or reals, or the characters of a string without its terminator: "Wing
  // wake" has 9.
  int len;
  std::vector<int> ints;
  std::vector<double> reals;
  std::string str;
};

// Reads an attribute by name and compares it with v. Reals are compared exactly, so a value that
// is rounded while stored fails. A failed ASSERT leaves this helper but not the calling test,
// which goes on.
void expectAttribute(kvo obj, const char* name, const Value& v)
{
  int type = 0, len = 0;
  const int* ints = nullptr;
  const double* reals = nullptr;
  const char* str = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_attributeRet(obj, name, &type, &len, &ints, &reals, &str)) << name;
  EXPECT_EQ(v.type, type) << name;
  // This must stop the helper, because the loop below reads both arrays up to len.
  ASSERT_EQ(v.len, len) << name;
  for (int i = 0; i < len; i++)
  {
    if (v.type == KV_ATTRINT)
    {
      EXPECT_EQ(v.ints[i], ints[i]) << name;
    }
    if (v.type == KV_ATTRREAL || v.type == KV_ATTRCSYS)
    {
      EXPECT_EQ(v.reals[i], reals[i]) << name;
    }
  }
  if (v.type == KV_ATTRSTRING)
  {
    EXPECT_EQ(v.str, std::string(str)) << name;
  }
}

// The order and number of entries matter: the listing test expects "Trefftz" third and seven in
// total. The values sit at edges: the largest 32-bit integer, a sum that is not exactly 0.3, a
// tiny negative real, an empty string and a name with punctuation.
const std::vector<std::pair<std::string, Value>>& sampleAttributes()
{
  static const std::vector<std::pair<std::string, Value>> table = {
      {"count", {KV_ATTRINT, 1, {42}, {}, ""}},
      {"->Floating", {KV_ATTRINT, 3, {1, -7, 2147483647}, {}, ""}},
      {"Trefftz", {KV_ATTRREAL, 2, {}, {1.0, 0.1 + 0.2}, ""}},
      {"tiny", {KV_ATTRREAL, 1, {}, {-3.0e-300}, ""}},
      {"orvantGroup", {KV_ATTRSTRING, 9, {}, {}, "Wing wake"}},
      {"empty", {KV_ATTRSTRING, 0, {}, {}, ""}},
      {"frame", {KV_ATTRCSYS, 9, {}, {0, 0, 1, 1, 0, 0, 0, 1, 0}, ""}},
  };
  return table;
}

// Passes the three data pointers each time and leaves the choice to the type. c_str() is not null
// even for an empty string, so "empty" is stored with length 0 and not refused as missing data.
void addAll(kvo obj)
{
  for (const auto& [name, v] : sampleAttributes())
    ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(obj, name.c_str(), v.type, v.len, v.ints.data(), v.reals.data(),
                                          v.str.c_str()))
        << name;
}

// The count comes first, so a surplus attribute fails too, which the look-up by name would miss.
void expectAll(kvo obj)
{
  int n = 0;
  ASSERT_EQ(KV_SUCCESS, KV_attributeNum(obj, &n));
  EXPECT_EQ(static_cast<int>(sampleAttributes().size()), n);
  for (const auto& [name, v] : sampleAttributes()) expectAttribute(obj, name.c_str(), v);
}

TEST_F(KVObjects, AttributesAddListReplaceDelete)
{
  kvo b = box();
  addAll(b);
  expectAll(b);

  // By index, in the order added.
  for (size_t i = 0; i < sampleAttributes().size(); i++)
  {
    const char* name = nullptr;
    int type = 0, len = 0;
    // Indexes start at 1, hence i + 1. The calls after the loop try 0 and 8, the first values
    // outside 1 to 7.
    ASSERT_EQ(KV_SUCCESS, KV_attributeGet(b, static_cast<int>(i) + 1, &name, &type, &len, nullptr, nullptr, nullptr));
    EXPECT_EQ(sampleAttributes()[i].first, name);
    EXPECT_EQ(sampleAttributes()[i].second.type, type);
  }
  EXPECT_EQ(KV_NOTFOUND, KV_attributeGet(b, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(KV_NOTFOUND, KV_attributeGet(b, 8, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));

  // Replacing keeps the position and changes type and length.
  EXPECT_EQ(KV_SUCCESS, KV_attributeAdd(b, "Trefftz", KV_ATTRSTRING, 0, nullptr, nullptr, "Wing"));
  // The string was added with length 0 but reads back as 4, so the length comes from the text and
  // not from the argument.
  expectAttribute(b, "Trefftz", {KV_ATTRSTRING, 4, {}, {}, "Wing"});
  const char* third = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_attributeGet(b, 3, &third, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_STREQ("Trefftz", third);
  int n = 0;
  KV_attributeNum(b, &n);
  EXPECT_EQ(7, n);

  EXPECT_EQ(KV_SUCCESS, KV_attributeDel(b, "count"));
  EXPECT_EQ(KV_NOTFOUND, KV_attributeDel(b, "count"));
  EXPECT_EQ(KV_NOTFOUND, KV_attributeRet(b, "count", nullptr, nullptr, nullptr, nullptr, nullptr));
  KV_attributeNum(b, &n);
  EXPECT_EQ(6, n);
  // A null name removes whatever attributes are left, here the remaining six.
  EXPECT_EQ(KV_SUCCESS, KV_attributeDel(b, nullptr));
  KV_attributeNum(b, &n);
  EXPECT_EQ(0, n);
}

TEST_F(KVObjects, AttributeErrors)
{
  kvo b = box();
  const int one = 1;
  const double x = 1.0;
  struct Case
  {
    const char* name;
    int type;
    int len;
    const int* ints;
    const double* reals;
    const char* str;
    int status;
  };
  // Each row breaks one rule. A null pointer for the needed data gives KV_NODATA; a length of 0
  // for integers, a frame of one real and an unknown type 4 give KV_ATTRERR even though data are
  // present.
  const Case cases[] = {
      {nullptr, KV_ATTRINT, 1, &one, nullptr, nullptr, KV_NONAME},
      {"", KV_ATTRINT, 1, &one, nullptr, nullptr, KV_NONAME},
      {"a", KV_ATTRINT, 1, nullptr, nullptr, nullptr, KV_NODATA},
      {"a", KV_ATTRINT, 0, &one, nullptr, nullptr, KV_ATTRERR},
      {"a", KV_ATTRREAL, 1, nullptr, nullptr, nullptr, KV_NODATA},
      {"a", KV_ATTRCSYS, 1, nullptr, &x, nullptr, KV_ATTRERR},
      {"a", KV_ATTRSTRING, 0, nullptr, nullptr, nullptr, KV_NODATA},
      {"a", 4, 1, &one, nullptr, nullptr, KV_ATTRERR},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.status, KV_attributeAdd(b, c.name, c.type, c.len, c.ints, c.reals, c.str))
        << (c.name ? c.name : "null") << " type " << c.type;
  // A refused attribute must leave no trace. Starting at -1 shows that the count of 0 was written
  // by the call.
  int n = -1;
  KV_attributeNum(b, &n);
  EXPECT_EQ(0, n);
}

TEST_F(KVObjects, PointerAttributeKeepsAddress)
{
  kvo n = node(0, 0, 0);
  static const char target[] = "anything";
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(n, "ptr", KV_ATTRPTR, 1, nullptr, nullptr, target));
  int type = 0;
  const char* str = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_attributeRet(n, "ptr", &type, nullptr, nullptr, nullptr, &str));
  EXPECT_EQ(KV_ATTRPTR, type);
  // Compares addresses, not text: a stored copy of the characters would fail here.
  EXPECT_EQ(target, str);
}

TEST_F(KVObjects, AttributesDuplicateAndSurviveCopies)
{
  kvo b = box();
  addAll(b);
  int nf = 0;
  kvo* faces = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getBodyTopos(b, nullptr, KV_FACE, &nf, &faces));
  const int tag = 3;
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(faces[2], "BCName", KV_ATTRSTRING, 0, nullptr, nullptr, "Wall"));
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(faces[4], "tag", KV_ATTRINT, 1, &tag, nullptr, nullptr));
  KV_free(faces);

  kvo copy = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_copyObject(b, nullptr, &copy));
  EXPECT_NE(b, copy);
  expectAll(copy);
  ASSERT_EQ(KV_SUCCESS, KV_getBodyTopos(copy, nullptr, KV_FACE, &nf, &faces));
  ASSERT_EQ(6, nf);
  // The copy lists its faces in the order of the original, so indexes 2 and 4 find the tagged
  // faces again. Face 0 had no attributes and must have gained none.
  expectAttribute(faces[2], "BCName", {KV_ATTRSTRING, 4, {}, {}, "Wall"});
  expectAttribute(faces[4], "tag", {KV_ATTRINT, 1, {3}, {}, ""});
  int n = -1;
  KV_attributeNum(faces[0], &n);
  EXPECT_EQ(0, n);

  kvo other = node(0, 0, 0);
  const int keep = 9;
  KV_attributeAdd(other, "count", KV_ATTRINT, 1, &keep, nullptr, nullptr);
  KV_attributeAdd(other, "own", KV_ATTRINT, 1, &keep, nullptr, nullptr);
  // Duplicating adds to what the target has: "own" survives next to the new "BCName".
  ASSERT_EQ(KV_SUCCESS, KV_attributeDup(faces[2], other));
  expectAttribute(other, "BCName", {KV_ATTRSTRING, 4, {}, {}, "Wall"});
  expectAttribute(other, "own", {KV_ATTRINT, 1, {9}, {}, ""});
  KV_free(faces);
}

}  // namespace
