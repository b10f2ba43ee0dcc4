// Tests of Kelvane shape operations on real shapes: intersection of a sheet with a box,
// imprinting, face replacement and removal, subtraction and intersection Booleans with
// attributes carried through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "KVTessCheck.h"
#include "KVTestContext.h"
#include "kelvane/kelvane.h"
#include "kelvane/kvOperations.h"

namespace
{

using kvtest::bodiesOf;
using kvtest::bodyTopos;

// The shapes are chosen so that lengths, areas and volumes can be worked out by hand. Since a new
// body has handles of its own, the tests match entities across bodies with KV_isSame or
// KV_indexBodyTopo and not by pointer.
class KVOperations : public kvtest::ContextTest
{
protected:
  // Takes the low corner and then the extents, not the far corner: box(0, -2, -1, 3, 4, 2) spans 0
  // to 3, -2 to 2 and -1 to 1.
  kvo box(double x, double y, double z, double dx, double dy, double dz)
  {
    const double data[6] = {x, y, z, dx, dy, dz};
    kvo b = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, data, &b));
    return b;
  }
  // A face on the plane z = 0 over [x0, x1] x [y0, y1].
  kvo rectangle(double x0, double x1, double y0, double y1)
  {
    // An origin and two directions along x and y, so the surface parameters equal x and y and the
    // limits can be given as coordinates.
    const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    kvo surf = nullptr, face = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_PLANE, nullptr, nullptr, plane, &surf));
    const double limits[4] = {x0, x1, y0, y1};
    EXPECT_EQ(KV_SUCCESS, KV_makeFace(surf, KV_SFORWARD, limits, &face));
    return face;
  }
  // Builds upwards from face to open shell to sheet body, because each step needs the handle made
  // by the one before.
  kvo sheet(double x0, double x1, double y0, double y1)
  {
    kvo face = rectangle(x0, x1, y0, y1), shell = nullptr, body = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_SHELL, KV_OPEN, nullptr, 1, &face, nullptr, &shell));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &shell, nullptr, &body));
    return body;
  }
  // Picks one entry of the mass properties. The tests use 0 for the volume, 1 for the area of
  // faces and sheets or the length of an edge, and 2 for the x of the centre.
  double props(kvo topo, int which)
  {
    double p[14];
    EXPECT_EQ(KV_SUCCESS, KV_getMassProperties(topo, p));
    return p[which];
  }
  int mtype(kvo obj)
  {
    int oc = 0, mt = 0;
    kvo top, prev, next;
    EXPECT_EQ(KV_SUCCESS, KV_getInfo(obj, &oc, &mt, &top, &prev, &next));
    return mt;
  }
  // Gives an empty string both when the attribute is missing and when it is not a string, so the
  // tests tag with non-empty text.
  std::string text(kvo obj, const char* name)
  {
    int atype = 0, len = 0;
    const int* ints;
    const double* reals;
    const char* str = nullptr;
    if (KV_attributeRet(obj, name, &atype, &len, &ints, &reals, &str) != KV_SUCCESS || atype != KV_ATTRSTRING)
      return "";
    return str;
  }
};

TEST_F(KVOperations, SheetCutByBoxIntersectsImprintsAndLosesOrChangesFaces)
{
  // The sheet spans x from -2 to 2 and the box from 0 to 3, reaching past the sheet in y and z.
  // The sheet therefore meets the box surface only along x = 0, in one edge of length 2.
  kvo s = sheet(-2, 2, -1, 1);
  kvo b = box(0, -2, -1, 3, 4, 2);
  int nedge = 0;
  kvo* pairs = nullptr;
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_intersection(s, b, &nedge, &pairs, &model));
  ASSERT_EQ(1, nedge);
  kvo sheetFace = bodyTopos(s, KV_FACE)[0];
  // The pairs array alternates face and edge: entry 2 * i is a face of the first body, entry 2 * i
  // + 1 the edge lying on it.
  EXPECT_EQ(sheetFace, pairs[0]);
  int oc, mt;
  kvo top, prev, next;
  ASSERT_EQ(KV_SUCCESS, KV_getInfo(pairs[1], &oc, &mt, &top, &prev, &next));
  EXPECT_EQ(KV_EDGE, oc);
  EXPECT_NEAR(2.0, props(pairs[1], 1), 1e-9);
  double bbox[6];
  ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(pairs[1], bbox));
  EXPECT_NEAR(0.0, bbox[0], 1e-6);
  EXPECT_NEAR(0.0, bbox[3], 1e-6);
  EXPECT_NEAR(-1.0, bbox[1], 1e-6);
  EXPECT_NEAR(1.0, bbox[4], 1e-6);
  std::vector<kvo> wires = bodiesOf(model);
  ASSERT_EQ(1u, wires.size());
  EXPECT_EQ(KV_WIREBODY, mtype(wires[0]));
  // A positive index means that the body contains the entity, so the edge in the pairs is also
  // part of the wire body in the model.
  EXPECT_GT(KV_indexBodyTopo(wires[0], pairs[1]), 0);

  const char* tag = "kept";
  // Tagged before the imprint so that both halves of the split face have something to inherit.
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(sheetFace, "Tag", KV_ATTRSTRING, 0, nullptr, nullptr, tag));
  kvo cut = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_imprintBody(s, nedge, pairs, &cut));
  EXPECT_EQ(KV_SHEETBODY, mtype(cut));
  std::vector<kvo> faces = bodyTopos(cut, KV_FACE);
  ASSERT_EQ(2u, faces.size());
  // Two squares with four edges each share the cut, so 4 + 4 - 1 = 7. Eight would mean that the
  // halves are not joined.
  EXPECT_EQ(7u, bodyTopos(cut, KV_EDGE).size());
  EXPECT_NEAR(8.0, props(cut, 1), 1e-9);
  for (kvo f : faces) EXPECT_EQ("kept", text(f, "Tag"));
  // the imprinted edge is one of the cut sheet's edges
  bool found = false;
  // KV_isSame answers 0 for a match, as a status does, and not 1.
  for (kvo e : bodyTopos(cut, KV_EDGE)) found = found || KV_isSame(e, pairs[1]) == 0;
  EXPECT_TRUE(found);

  // remove the part inside the box
  kvo inside = props(faces[0], 2) > 0 ? faces[0] : faces[1];
  kvo outside = inside == faces[0] ? faces[1] : faces[0];
  // The array holds pairs of old face and new face; null in the second place removes the old one.
  kvo removal[2] = {inside, nullptr}, trimmed = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_replaceFaces(cut, 1, removal, &trimmed));
  EXPECT_EQ(KV_SHEETBODY, mtype(trimmed));
  ASSERT_EQ(1u, bodyTopos(trimmed, KV_FACE).size());
  // What remains is the 2 by 2 square over x from -2 to 0, with area 4 and centre at x = -1.
  EXPECT_NEAR(4.0, props(trimmed, 1), 1e-9);
  EXPECT_NEAR(-1.0, props(trimmed, 2), 1e-9);

  // replace it by a new face over the same rectangle: sewn back along the cut
  kvo fresh = rectangle(0, 2, -1, 1), swapped = nullptr;
  kvo replacement[2] = {inside, fresh};
  // The earlier removal made a new body and left cut as it was, so the same face can be replaced
  // here. Seven edges again show that the new face shares the cut edge with its neighbour.
  ASSERT_EQ(KV_SUCCESS, KV_replaceFaces(cut, 1, replacement, &swapped));
  EXPECT_EQ(2u, bodyTopos(swapped, KV_FACE).size());
  EXPECT_EQ(7u, bodyTopos(swapped, KV_EDGE).size());
  EXPECT_NEAR(8.0, props(swapped, 1), 1e-9);

  // removing every face leaves nothing to make a body of
  kvo all[4] = {inside, nullptr, outside, nullptr}, none = nullptr;
  EXPECT_EQ(KV_CONSTERR, KV_replaceFaces(cut, 2, all, &none));
  EXPECT_EQ(nullptr, none);
  // A face of another body is not found in cut, which is a different failure from having nothing
  // left to build.
  kvo foreign[2] = {bodyTopos(b, KV_FACE)[0], nullptr};
  EXPECT_EQ(KV_NOTFOUND, KV_replaceFaces(cut, 1, foreign, &none));

  // The caller owns both results of the intersection: the array is freed, the model deleted.
  KV_free(pairs);
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(model));
}

// Each body owns its entities: a body made by imprinting, face replacement, a Boolean,
// sewing or from another body's face or shell lists entities of its own, which start with
// the attributes of the entities they come from, and attributes written on them do not
// reach the body it was made from (the road of the wake plug-ins tags the edges of the
// imprinted sheet).
TEST_F(KVOperations, NewBodiesOwnTheirEntities)
{
  // Entities of these classes are tagged, compared and counted for the input as well as for the
  // result.
  const int classes[5] = {KV_NODE, KV_EDGE, KV_LOOP, KV_FACE, KV_SHELL};
  struct Case
  {
    const char* what;
    std::function<kvo(kvo)> make;  // the new body from the input
  };
  // Yields null for an empty model, which the check after c.make then reports with the name of the
  // case.
  auto onlyBody = [&](kvo model) {
    std::vector<kvo> bodies = bodiesOf(model);
    EXPECT_EQ(1u, bodies.size());
    return bodies.empty() ? nullptr : bodies[0];
  };
  const Case cases[] = {
      {"imprinted sheet",
       [&](kvo in) {
         int nedge = 0;
         kvo *pairs = nullptr, model = nullptr, cut = nullptr;
         EXPECT_EQ(KV_SUCCESS, KV_intersection(in, box(0, -2, -1, 3, 4, 2), &nedge, &pairs, &model));
         EXPECT_EQ(KV_SUCCESS, KV_imprintBody(in, nedge, pairs, &cut));
         KV_free(pairs);
         return cut;
       }},
      {"no face replaced",
       [&](kvo in) {
         kvo same = nullptr;
         // Even with nothing to replace, the call must build a new body and not hand back the
         // input.
         EXPECT_EQ(KV_SUCCESS, KV_replaceFaces(in, 0, nullptr, &same));
         return same;
       }},
      {"sheet inside a box",
       [&](kvo in) {
         kvo model = nullptr;
         // The box reaches from -3 to 3 on each axis and holds the whole sheet, so the Boolean
         // cuts nothing and still has to make new entities.
         EXPECT_EQ(KV_SUCCESS, KV_solidBoolean(in, box(-3, -3, -3, 6, 6, 6), KV_INTERSECTION, &model));
         return onlyBody(model);
       }},
      {"face body of the sheet's face",
       [&](kvo in) {
         kvo face = bodyTopos(in, KV_FACE)[0], body = nullptr;
         EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_FACEBODY, nullptr, 1, &face, nullptr, &body));
         return body;
       }},
      {"sheet body of the sheet's shell",
       [&](kvo in) {
         kvo shell = bodyTopos(in, KV_SHELL)[0], body = nullptr;
         EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &shell, nullptr, &body));
         return body;
       }},
      {"sewn sheet",
       [&](kvo in) {
         kvo face = bodyTopos(in, KV_FACE)[0], model = nullptr;
         EXPECT_EQ(KV_SUCCESS, KV_sewFaces(1, &face, 0, 1, &model));
         return onlyBody(model);
       }},
  };
  for (const Case& c : cases)
  {
    kvo in = sheet(-2, 2, -1, 1);
    // Remembers the handles of the input and tags them before the operation runs, so that the
    // result can inherit the tag.
    std::set<kvo> before;
    for (int oclass : classes)
      for (kvo e : bodyTopos(in, oclass))
      {
        before.insert(e);
        ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(e, "Origin", KV_ATTRSTRING, 0, nullptr, nullptr, "input"));
      }
    kvo out = c.make(in);
    ASSERT_NE(nullptr, out) << c.what;
    int inherited = 0;
    for (int oclass : classes)
      for (kvo e : bodyTopos(out, oclass))
      {
        EXPECT_EQ(0u, before.count(e)) << c.what << ": an entity of the input, class " << oclass;
        kvo top = nullptr, prev, next;
        int oc, mt;
        ASSERT_EQ(KV_SUCCESS, KV_getInfo(e, &oc, &mt, &top, &prev, &next));
        // The topmost object of an entity must be the new body, which shows that it is owned there
        // and not just listed.
        EXPECT_EQ(out, top) << c.what;
        inherited += text(e, "Origin") == "input";
        ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(e, "Tag", KV_ATTRSTRING, 0, nullptr, nullptr, "result"));
      }
    // Not every entity needs an origin: the imprinted sheet has a cut edge at x = 0 that the input
    // lacked. At least one must have inherited the tag.
    EXPECT_GT(inherited, 0) << c.what;
    // The loop above wrote "Tag" on each entity of the result; finding it on the input would mean
    // that the two share attributes.
    for (kvo e : before) EXPECT_EQ("", text(e, "Tag")) << c.what;
    // the input's entities still name the result's own where they came through whole
    kvo firstNode = bodyTopos(in, KV_NODE)[0];
    EXPECT_GT(KV_indexBodyTopo(out, firstNode), 0) << c.what;
    EXPECT_FALSE(bodyTopos(out, KV_EDGE, firstNode).empty()) << c.what;
  }
}

TEST_F(KVOperations, DisjointBodiesHaveNoIntersection)
{
  kvo s = sheet(-2, 2, -1, 1), b = box(5, 5, 5, 1, 1, 1);
  int nedge = -1;
  // The outputs start with leftover values that are not null, and the count at -1, so the checks
  // prove that the call resets them. This pointer is never followed.
  kvo* pairs = reinterpret_cast<kvo*>(&nedge);
  kvo model = b;
  ASSERT_EQ(KV_SUCCESS, KV_intersection(s, b, &nedge, &pairs, &model));
  EXPECT_EQ(0, nedge);
  EXPECT_EQ(nullptr, pairs);
  // an empty model, which the caller deletes as any other
  ASSERT_NE(nullptr, model);
  EXPECT_EQ(KV_MODEL, model->oclass);
  EXPECT_TRUE(bodiesOf(model).empty());
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(model));
  EXPECT_EQ(KV_EMPTY, model->oclass);
  // On an error the model output is cleared as well, so the handle of the deleted model does not
  // linger.
  EXPECT_EQ(KV_NOTBODY, KV_intersection(context, b, &nedge, &pairs, &model));
  EXPECT_EQ(nullptr, model);
}

TEST_F(KVOperations, BoxMinusSmallerBoxKeepsVolumeAndAttributes)
{
  // The small box lies wholly inside the large one, so the subtraction leaves a closed cavity:
  // volume 8 - 1 = 7 and 6 + 6 = 12 faces.
  kvo outer = box(0, 0, 0, 2, 2, 2), inner = box(0.5, 0.5, 0.5, 1, 1, 1);
  std::vector<kvo> edges = bodyTopos(outer, KV_EDGE), innerEdges = bodyTopos(inner, KV_EDGE);
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(edges[3], "Wake", KV_ATTRSTRING, 0, nullptr, nullptr, "outer"));
  // The tool's edges become edges of the cavity, so attributes must come from both inputs. No edge
  // is split, hence exactly one hit for each tag below.
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(innerEdges[0], "Wake", KV_ATTRSTRING, 0, nullptr, nullptr, "inner"));
  const double half = 0.5;
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(bodyTopos(outer, KV_FACE)[1], ".tParam", KV_ATTRREAL, 1, nullptr, &half, nullptr));
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_solidBoolean(outer, inner, KV_SUBTRACTION, &model));
  std::vector<kvo> result = bodiesOf(model);
  ASSERT_EQ(1u, result.size());
  kvo far = result[0];
  EXPECT_EQ(KV_SOLIDBODY, mtype(far));
  EXPECT_NEAR(7.0, props(far, 0), 1e-9);
  EXPECT_EQ(12u, bodyTopos(far, KV_FACE).size());
  int outerTags = 0, innerTags = 0, faceTags = 0;
  for (kvo e : bodyTopos(far, KV_EDGE))
  {
    outerTags += text(e, "Wake") == "outer";
    innerTags += text(e, "Wake") == "inner";
  }
  for (kvo f : bodyTopos(far, KV_FACE))
  {
    int atype = 0, len = 0;
    const int* ints;
    const double* reals;
    const char* str;
    faceTags += KV_attributeRet(f, ".tParam", &atype, &len, &ints, &reals, &str) == KV_SUCCESS;
  }
  EXPECT_EQ(1, outerTags);
  EXPECT_EQ(1, innerTags);
  EXPECT_EQ(1, faceTags);

  // the cavity tessellates with its normals out of the solid: the enclosed volume is 7
  const double params[3] = {0.6, 0.01, 20.0};
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(far, params, &tess));
  kvtest::TessSurface s = kvtest::surfaceOf(far, tess);
  EXPECT_EQ(0, s.badEdges);
  EXPECT_EQ(0, s.sideMisfits);
  // The outer faces give 6 * 4 = 24 and the cavity 6 * 1 = 6. The volume depends on orientation:
  // cavity triangles facing the wrong way would add their 1 and give 9 instead of 7.
  EXPECT_NEAR(24.0 + 6.0, s.area, 1e-9);
  EXPECT_NEAR(7.0, s.volume, 1e-9);

  // a body held elsewhere outlives the model
  kvo copy = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_copyObject(far, nullptr, &copy));
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(model));
  EXPECT_NEAR(7.0, props(copy, 0), 1e-9);
}

TEST_F(KVOperations, SplitEdgesInheritTheirAttributes)
{
  // The slot spans x from 0.5 to 1.5, y from -1 to 1 and runs through the full height, so it
  // removes 1 * 1 * 2 = 2 from the volume of 8.
  kvo outer = box(0, 0, 0, 2, 2, 2), slot = box(0.5, -1, -1, 1, 2, 4);
  kvo marked = nullptr;
  for (kvo e : bodyTopos(outer, KV_EDGE))
  {
    double bb[6];
    ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(e, bb));
    // A length in x above 1.5 picks the edges along x, and upper bounds near 0 in y and z leave
    // the single one on the axis.
    if (bb[3] - bb[0] > 1.5 && bb[4] < 1e-6 && bb[5] < 1e-6) marked = e;  // along x at y = z = 0
  }
  ASSERT_NE(nullptr, marked);
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(marked, "Wake", KV_ATTRSTRING, 0, nullptr, nullptr, "split"));
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_solidBoolean(outer, slot, KV_SUBTRACTION, &model));
  std::vector<kvo> result = bodiesOf(model);
  ASSERT_EQ(1u, result.size());
  EXPECT_NEAR(6.0, props(result[0], 0), 1e-9);
  // Adds up lengths and does not count pieces. The edge of length 2 loses its middle from 0.5 to
  // 1.5, so two halves of 0.5 remain and both must carry the tag.
  double tagged = 0;
  for (kvo e : bodyTopos(result[0], KV_EDGE))
    if (text(e, "Wake") == "split") tagged += props(e, 1);
  EXPECT_NEAR(1.0, tagged, 1e-9);
}

TEST_F(KVOperations, SheetsIntersectedWithABoxKeepTheirOrder)
{
  // The sheets lie in one plane and overlap for x from 1 to 2, yet they must stay two bodies.
  // Inside the box the first keeps 2 * 2 = 4 and the second 2 * 1 = 2, so the areas reveal the
  // order.
  kvo a = sheet(-2, 2, -1, 1), b = sheet(1, 5, -0.5, 0.5);
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(a, "Wake", KV_ATTRSTRING, 0, nullptr, nullptr, "first"));
  kvo pair[2] = {a, b}, sheets = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 2, pair, nullptr, &sheets));
  kvo bx = box(0, -2, -1, 3, 4, 2), model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_solidBoolean(sheets, bx, KV_INTERSECTION, &model));
  std::vector<kvo> result = bodiesOf(model);
  ASSERT_EQ(2u, result.size());
  EXPECT_EQ(KV_SHEETBODY, mtype(result[0]));
  EXPECT_NEAR(4.0, props(result[0], 1), 1e-9);
  // This tag was set on the body itself, so attributes of bodies carry through a Boolean as those
  // of their entities do.
  EXPECT_EQ("first", text(result[0], "Wake"));
  EXPECT_NEAR(2.0, props(result[1], 1), 1e-9);

  // The cubes from 1 to 3 and from 0 to 2 overlap in the unit cube from 1 to 2.
  kvo solid = box(1, 1, 1, 2, 2, 2), common = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_solidBoolean(solid, box(0, 0, 0, 2, 2, 2), KV_INTERSECTION, &common));
  ASSERT_EQ(1u, bodiesOf(common).size());
  EXPECT_NEAR(1.0, props(bodiesOf(common)[0], 0), 1e-9);

  kvo bad = nullptr;
  // A subtraction needs solids on both sides: a sheet is refused as the body to cut and as the
  // tool. An unknown operation gives KV_RANGERR instead, and no refusal writes the output.
  EXPECT_EQ(KV_NOTBODY, KV_solidBoolean(a, bx, KV_SUBTRACTION, &bad));
  EXPECT_EQ(KV_NOTBODY, KV_solidBoolean(bx, a, KV_SUBTRACTION, &bad));
  EXPECT_EQ(KV_RANGERR, KV_solidBoolean(bx, solid, 3, &bad));
  EXPECT_EQ(nullptr, bad);
}

}  // namespace

namespace
{

TEST_F(KVOperations, FloatingEdgeLeavesTheImprintedFaceWhole)
{
  kvo s = sheet(-2, 2, -1, 1);
  // a vertical sheet crossing the first along x = 0 for |y| <= 0.5 only
  const double plane[9] = {0, -0.5, -1, 0, 1, 0, 0, 0, 1};
  kvo surf = nullptr, cutter = nullptr, shell = nullptr, wall = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_PLANE, nullptr, nullptr, plane, &surf));
  // The plane starts at (0, -0.5, -1) with its directions along y and z, so these limits cover y
  // from -0.5 to 0.5 and z from -1 to 1.
  const double limits[4] = {0, 1, 0, 2};
  ASSERT_EQ(KV_SUCCESS, KV_makeFace(surf, KV_SFORWARD, limits, &cutter));
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_SHELL, KV_OPEN, nullptr, 1, &cutter, nullptr, &shell));
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &shell, nullptr, &wall));
  int nedge = 0;
  kvo* pairs = nullptr;
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_intersection(s, wall, &nedge, &pairs, &model));
  ASSERT_EQ(1, nedge);
  // The edge has length 1 and ends inside the face, which reaches to y = -1 and 1. It closes off
  // no region, so the imprint leaves one face with its four edges and drops the edge.
  EXPECT_NEAR(1.0, props(pairs[1], 1), 1e-9);
  kvo imprinted = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_imprintBody(s, nedge, pairs, &imprinted));
  EXPECT_EQ(1u, bodyTopos(imprinted, KV_FACE).size());
  std::vector<kvo> edges = bodyTopos(imprinted, KV_EDGE);
  EXPECT_EQ(4u, edges.size());
  for (kvo e : edges) EXPECT_NE(0, KV_isSame(e, pairs[1]));
  KV_free(pairs);
}

// The far-field road: a plate wing with a wake sheet leaving its upper trailing edge,
// the wing taken out of a box, the wake trimmed to the box, and the wake's end on the
// outflow face found as an intersection edge that imprinting does not keep.
TEST_F(KVOperations, WakeEndOnTheOutflowFaceIsAFloatingIntersectionEdge)
{
  // The plate is 1 by 1 by 0.1, with its trailing edge at x = 1 and its top at z = 0.05, the
  // height of the wake plane below.
  kvo wing = box(0, -0.5, -0.05, 1, 1, 0.1);
  const double plane[9] = {0, 0, 0.05, 1, 0, 0, 0, 1, 0};
  kvo surf = nullptr, face = nullptr, shell = nullptr, wake = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_PLANE, nullptr, nullptr, plane, &surf));
  // The wake runs to x = 10, well beyond the domain, which ends at x = 5. It therefore crosses the
  // outflow face, and that crossing gives the edge this test is after.
  const double limits[4] = {1, 10, -0.5, 0.5};
  ASSERT_EQ(KV_SUCCESS, KV_makeFace(surf, KV_SFORWARD, limits, &face));
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_SHELL, KV_OPEN, nullptr, 1, &face, nullptr, &shell));
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &shell, nullptr, &wake));
  kvo domain = box(-5, -5, -5, 10, 10, 10);
  kvo cut = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_solidBoolean(domain, wing, KV_SUBTRACTION, &cut));
  kvo farField = bodiesOf(cut)[0];
  kvo copy = nullptr, sheets = nullptr, trimmedModel = nullptr;
  // The copy goes into the model to be trimmed, while the full wake is kept for the intersection
  // further down.
  ASSERT_EQ(KV_SUCCESS, KV_copyObject(wake, nullptr, &copy));
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 1, &copy, nullptr, &sheets));
  ASSERT_EQ(KV_SUCCESS, KV_solidBoolean(sheets, domain, KV_INTERSECTION, &trimmedModel));
  ASSERT_EQ(1u, bodiesOf(trimmedModel).size());
  kvo trimmed = bodiesOf(trimmedModel)[0];
  // Trimming leaves x from 1 to 5 at width 1, so the area is 4.
  EXPECT_NEAR(4.0, props(trimmed, 1), 1e-9);

  int nedge = 0;
  kvo* pairs = nullptr;
  kvo model = nullptr;
  // Uses the untrimmed wake, which passes through the outflow face and does not merely end on it.
  ASSERT_EQ(KV_SUCCESS, KV_intersection(farField, wake, &nedge, &pairs, &model));
  ASSERT_GE(nedge, 1);
  kvo imprinted = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_imprintBody(farField, nedge, pairs, &imprinted));
  // The domain holds 10 * 10 * 10 = 1000 and the wing 0.1, leaving 999.9; the imprint must not
  // change that.
  EXPECT_NEAR(999.9, props(imprinted, 0), 1e-6);
  std::vector<kvo> farEdges = bodyTopos(imprinted, KV_EDGE), wakeEdges = bodyTopos(trimmed, KV_EDGE);
  int floating = 0;
  for (int i = 0; i < nedge; i++)
  {
    bool onFarField = false;
    for (kvo e : farEdges) onFarField = onFarField || KV_isSame(e, pairs[2 * i + 1]) == 0;
    // Edges that the imprint kept are part of the far field and are passed over. What is left is
    // looked up among the edges of the trimmed wake.
    if (onFarField) continue;
    for (kvo w : wakeEdges)
      if (KV_isSame(w, pairs[2 * i + 1]) == 0)
      {
        floating++;
        double bb[6];
        ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(w, bb));
        // A lowest x of 5 puts the edge at the outflow end of the wake.
        EXPECT_NEAR(5.0, bb[0], 1e-6);
        // the outflow face it lies on
        ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(pairs[2 * i], bb));
        EXPECT_NEAR(5.0, bb[0], 1e-6);
        // The face in the pair comes from the body before the imprint, yet it must still be found
        // in the imprinted one.
        EXPECT_GT(KV_indexBodyTopo(imprinted, pairs[2 * i]), 0);
        break;
      }
  }
  EXPECT_EQ(1, floating);
  KV_free(pairs);

  // the flow domain tessellates closed with its normals out of it, around the cavity
  const double params[3] = {2.0, 0.05, 30.0};
  kvo tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(imprinted, params, &tess));
  kvtest::TessSurface surface = kvtest::surfaceOf(imprinted, tess);
  EXPECT_EQ(0, surface.badEdges);
  EXPECT_EQ(0, surface.sideMisfits);
  EXPECT_NEAR(999.9, surface.volume, 1e-6);
  kvo sheetTess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(trimmed, params, &sheetTess));
  // The trimmed wake is an open sheet and encloses no volume, so its area and free sides are
  // checked instead.
  kvtest::TessSurface open = kvtest::surfaceOf(trimmed, sheetTess, false);
  EXPECT_NEAR(4.0, open.area, 1e-9);
  EXPECT_EQ(0, open.freeSides);
}

}  // namespace
