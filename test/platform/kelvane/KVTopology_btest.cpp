// Tests of Kelvane topology on real shapes: body entity lists, the topology tree,
// adjacency, indices, sameness, measurements and construction of topology.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "KVTessCheck.h"
#include "KVTestContext.h"
#include "kelvane/kelvane.h"
#include "kelvane/kvOperations.h"

namespace
{

using kvtest::bodyTopos;

// A copied snapshot of one KV_getTopology answer. The count of edges in a loop is senses.size(),
// not children.size(): a loop that lies on a surface lists its edges first and then one p-curve
// for each of them.
struct Topology
{
  kvo geom = nullptr;
  int oclass = 0, mtype = 0;
  // Room for the longest answer, a face's u range followed by its v range. An edge fills the first
  // two, a node the first three, and what a class does not fill stays zero.
  double limits[4] = {0, 0, 0, 0};
  std::vector<kvo> children;
  std::vector<int> senses;
};

// Reads one entity into a Topology, so that the tests can index and compare plain vectors. A
// failed call is reported with EXPECT, because gtest's ASSERT macros cannot be used in a function
// that returns a value; the caller then goes on with whatever was filled in.
Topology topology(kvo obj)
{
  Topology t;
  int n = 0;
  kvo* kids = nullptr;
  int* senses = nullptr;
  EXPECT_EQ(KV_SUCCESS, KV_getTopology(obj, &t.geom, &t.oclass, &t.mtype, t.limits, &n, &kids, &senses));
  // The count returned for a loop is its number of edges. With a surface present the array is
  // twice as long, so a box loop with n = 4 has 8 entries: edges at 0 to 3 and their p-curves at 4
  // to 7.
  int stored = (t.oclass == KV_LOOP && t.geom != nullptr) ? 2 * n : n;
  t.children.assign(kids, kids + stored);
  // The senses number n even when the children number 2n. A null array leaves the vector empty, so
  // indexing it is valid only for entities that report senses.
  if (senses) t.senses.assign(senses, senses + n);
  return t;
}

// Adds straight edges to the unit box fixture, for the tests that build their topology from nodes
// upwards.
class KVTopology : public kvtest::BoxTest
{
protected:
  // Makes the straight edge that runs from node a to node b, so a loop that walks from a to b uses
  // it with sense 1. The two nodes must lie at different points, since their difference is the
  // direction of the line.
  kvo lineEdge(kvo a, kvo b)
  {
    double pa[3], pb[3];
    KV_evaluate(a, nullptr, pa);
    KV_evaluate(b, nullptr, pb);
    const double line[6] = {pa[0], pa[1], pa[2], pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    kvo curve = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_LINE, nullptr, nullptr, line, &curve));
    // The edge's limits come from projecting both points back onto the curve, so they fit however
    // the line is parameterised; assuming 0 to 1 would hold only if the direction kept its length.
    double t[2], closest[3];
    KV_invEvaluate(curve, pa, &t[0], closest);
    KV_invEvaluate(curve, pb, &t[1], closest);
    kvo ends[2] = {a, b};
    kvo edge = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, t, 2, ends, nullptr, &edge));
    return edge;
  }
};

// The counts satisfy Euler's formula for a simple solid, 8 - 12 + 6 = 2, and there is one loop to
// a face because no face has a hole.
TEST_F(KVTopology, UnitBoxCounts)
{
  struct Count
  {
    int oclass;
    int n;
  };
  for (Count c : {Count{KV_NODE, 8}, Count{KV_EDGE, 12}, Count{KV_LOOP, 6}, Count{KV_FACE, 6}, Count{KV_SHELL, 1}})
  {
    // Starts at a value no count can have, so a call that succeeds without writing n still fails
    // the comparison. The null list asks for the count alone.
    int n = -1;
    EXPECT_EQ(KV_SUCCESS, KV_getBodyTopos(box, nullptr, c.oclass, &n, nullptr));
    EXPECT_EQ(c.n, n) << "class " << c.oclass;
  }
  int n;
  // A body is not an entity inside a body, so its class is refused; in the next call the class is
  // fine but the object asked is a face.
  EXPECT_EQ(KV_NOTTOPO, KV_getBodyTopos(box, nullptr, KV_BODY, &n, nullptr));
  EXPECT_EQ(KV_NOTBODY, KV_getBodyTopos(bodyTopos(box, KV_FACE)[0], nullptr, KV_EDGE, &n, nullptr));
}

// The properties are read as volume, surface area, the three coordinates of the centroid and then
// the inertia terms.
TEST_F(KVTopology, UnitBoxMeasures)
{
  double props[14];
  ASSERT_EQ(KV_SUCCESS, KV_getMassProperties(box, props));
  EXPECT_NEAR(1.0, props[0], 1e-12);
  // Six faces of area 1.
  EXPECT_NEAR(6.0, props[1], 1e-12);
  for (int i = 2; i < 5; i++) EXPECT_NEAR(0.5, props[i], 1e-12);
  // With mass 1 this is (1 + 1) / 12 = 1/6. The next term is a product of inertia, which vanishes
  // by the symmetry of the cube.
  EXPECT_NEAR(1.0 / 6.0, props[5], 1e-12);  // Ixx of a unit cube about its centre
  EXPECT_NEAR(0.0, props[6], 1e-12);

  double bbox[6];
  ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(box, bbox));
  const double expect[6] = {0, 0, 0, 1, 1, 1};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(expect[i], bbox[i], 1e-9) << i;

  for (kvo face : bodyTopos(box, KV_FACE))
  {
    double area = 0;
    ASSERT_EQ(KV_SUCCESS, KV_getArea(face, nullptr, &area));
    EXPECT_NEAR(1.0, area, 1e-12);
  }
  for (kvo edge : bodyTopos(box, KV_EDGE))
  {
    Topology t = topology(edge);
    double len = 0;
    // The length is measured between the edge's own limits, so the check does not depend on how
    // the line is parameterised.
    ASSERT_EQ(KV_SUCCESS, KV_arcLength(edge, t.limits[0], t.limits[1], &len));
    EXPECT_NEAR(1.0, len, 1e-12);
  }
  double tol = -1;
  ASSERT_EQ(KV_SUCCESS, KV_getTolerance(box, &tol));
  EXPECT_GT(tol, 0.0);
  EXPECT_LT(tol, 1e-6);
}

// The tree from body to nodes names exactly the entities of the body lists.
TEST_F(KVTopology, TreeMatchesBodyLists)
{
  Topology body = topology(box);
  EXPECT_EQ(KV_BODY, body.oclass);
  EXPECT_EQ(KV_SOLIDBODY, body.mtype);
  ASSERT_EQ(1u, body.children.size());
  EXPECT_EQ(1, body.senses[0]);
  Topology shell = topology(body.children[0]);
  EXPECT_EQ(KV_SHELL, shell.oclass);
  EXPECT_EQ(KV_CLOSED, shell.mtype);
  ASSERT_EQ(6u, shell.children.size());

  // Sets of handles, because the walk meets shared entities repeatedly: 6 faces with 4 edges each
  // give 24 visits to 12 edges. If the tree handed out separate copies for each face, the sets
  // would outgrow the body lists.
  std::set<kvo> faces, loops, edges, nodes;
  for (kvo f : shell.children)
  {
    faces.insert(f);
    Topology face = topology(f);
    EXPECT_EQ(KV_FACE, face.oclass);
    EXPECT_TRUE(face.mtype == KV_SFORWARD || face.mtype == KV_SREVERSE);
    ASSERT_NE(nullptr, face.geom);
    EXPECT_EQ(KV_SURFACE, face.geom->oclass);
    EXPECT_EQ(KV_PLANE, face.geom->mtype);
    ASSERT_EQ(1u, face.children.size());
    EXPECT_EQ(1, face.senses[0]);
    loops.insert(face.children[0]);
    Topology loop = topology(face.children[0]);
    EXPECT_EQ(KV_CLOSED, loop.mtype);
    // The loop reports the face's own surface, which is why it has 8 children for 4 senses below.
    EXPECT_EQ(face.geom, loop.geom);
    ASSERT_EQ(4u, loop.senses.size());
    ASSERT_EQ(8u, loop.children.size());
    // Consecutive edges meet, and each p-curve runs along its edge.
    for (int i = 0; i < 4; i++)
    {
      kvo e = loop.children[i];
      edges.insert(e);
      Topology edge = topology(e);
      EXPECT_EQ(KV_TWONODE, edge.mtype);
      ASSERT_EQ(2u, edge.children.size());
      nodes.insert(edge.children.begin(), edge.children.end());
      // The modulo pairs the last edge with the first, so closure of the loop is tested too.
      kvo next = loop.children[(i + 1) % 4];
      Topology nextEdge = topology(next);
      // An edge used with a positive sense is walked from child 0 to child 1, and with a negative
      // sense the other way. With senses 1 and -1, for instance, child 1 of the first edge has to
      // be child 1 of the next.
      kvo end = loop.senses[i] > 0 ? edge.children[1] : edge.children[0];
      kvo start = loop.senses[(i + 1) % 4] > 0 ? nextEdge.children[0] : nextEdge.children[1];
      // Compares handles, not coordinates: neighbouring edges must share the node itself.
      EXPECT_EQ(end, start);

      kvo pcurve = loop.children[4 + i];
      ASSERT_NE(nullptr, pcurve);
      EXPECT_EQ(KV_PCURVE, pcurve->oclass);
      // An edge and its p-curve use the same parameter, so one value of tm goes to both. The
      // p-curve gives (u, v), the face maps that to space, and the result has to be the edge's
      // point.
      double tm = 0.5 * (edge.limits[0] + edge.limits[1]);
      // Each evaluation writes the position first and derivatives after it, so the buffers are
      // larger than a point, and uv can be passed on as the face's parameters.
      double uv[6], onEdge[9], onFace[18];
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(pcurve, &tm, uv));
      KV_evaluate(e, &tm, onEdge);
      KV_evaluate(f, uv, onFace);
      for (int k = 0; k < 3; k++) EXPECT_NEAR(onEdge[k], onFace[k], 1e-12);
    }
  }
  // Drops the list order, since the tree walk and the body lists need not meet the entities in the
  // same sequence.
  auto asSet = [&](int oclass) {
    std::vector<kvo> v = bodyTopos(box, oclass);
    return std::set<kvo>(v.begin(), v.end());
  };
  EXPECT_EQ(asSet(KV_FACE), faces);
  EXPECT_EQ(asSet(KV_LOOP), loops);
  EXPECT_EQ(asSet(KV_EDGE), edges);
  EXPECT_EQ(asSet(KV_NODE), nodes);
}

// Limits are written for the classes that have them and only as many as the class has:
// a node its point, an edge its range, a face its parameter box; the reals past them,
// and all of them for a loop, a shell, a body or a model, stay as the caller left them.
TEST_F(KVTopology, LimitsFillOnlyWhatTheClassHas)
{
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 1, &box, nullptr, &model));
  // what each class has, read through other calls: a node's point, the ranges of an edge
  // and a face
  auto point = [](kvo n) {
    std::vector<double> p(3);
    EXPECT_EQ(KV_SUCCESS, KV_evaluate(n, nullptr, p.data()));
    return p;
  };
  // n is the number of reals the class has, 2 for an edge and 4 for a face; the vector must be
  // that long before the call writes into it.
  auto range = [](kvo t, int n) {
    std::vector<double> r(n);
    int periodic = 0;
    EXPECT_EQ(KV_SUCCESS, KV_getRange(t, r.data(), &periodic));
    return r;
  };
  // The length of values is the number of reals the class should write; an empty vector means that
  // limits must stay untouched.
  struct Case
  {
    kvo obj;
    std::vector<double> values;
  };
  kvo n = bodyTopos(box, KV_NODE)[0], e = bodyTopos(box, KV_EDGE)[0], f = bodyTopos(box, KV_FACE)[0];
  const Case cases[] = {
      {n, point(n)},
      {e, range(e, 2)},
      {f, range(f, 4)},
      {bodyTopos(box, KV_LOOP)[0], {}},
      {bodyTopos(box, KV_SHELL)[0], {}},
      {box, {}},
      {model, {}},
  };
  // Lies far outside the coordinates and parameters of a unit box. It is compared exactly, since
  // an entry nobody writes keeps its bits.
  const double untouched = -777.0;
  for (const Case& c : cases)
  {
    // Twice the longest answer, so a write past a face's four reals lands inside the array and is
    // noticed.
    double limits[8];
    std::fill(limits, limits + 8, untouched);
    int oclass = 0, nchild = 0;
    kvo geom = nullptr, *kids = nullptr;
    int* senses = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_getTopology(c.obj, &geom, &oclass, nullptr, limits, &nchild, &kids, &senses));
    const int written = static_cast<int>(c.values.size());
    for (int i = 0; i < written; i++) EXPECT_NEAR(c.values[i], limits[i], 1e-12) << "class " << oclass << " " << i;
    // Picks up where the written values end: a node is checked from entry 3, an edge from 2, a
    // face from 4, and a loop, shell, body or model from 0.
    for (int i = written; i < 8; i++) EXPECT_EQ(untouched, limits[i]) << "class " << oclass << " " << i;
  }
}

TEST_F(KVTopology, IndicesFollowListOrder)
{
  for (int oclass : {KV_NODE, KV_EDGE, KV_LOOP, KV_FACE, KV_SHELL})
  {
    std::vector<kvo> list = bodyTopos(box, oclass);
    // Body indices count from 1, so the entity at list position 0 has index 1.
    for (size_t i = 0; i < list.size(); i++) EXPECT_EQ(static_cast<int>(i) + 1, KV_indexBodyTopo(box, list[i]));
  }
  const double data[6] = {5, 5, 5, 1, 1, 1};
  kvo other = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, data, &other));
  // A valid edge that belongs to another body is reported as not found, while a first argument
  // that is not a body gets a different error.
  EXPECT_EQ(KV_NOTFOUND, KV_indexBodyTopo(box, bodyTopos(other, KV_EDGE)[0]));
  EXPECT_EQ(KV_NOTBODY, KV_indexBodyTopo(bodyTopos(box, KV_FACE)[0], other));
}

// The reference works in both directions: with an edge given, asking for faces goes up to those
// that contain it and asking for nodes goes down to its ends.
TEST_F(KVTopology, Adjacency)
{
  for (kvo edge : bodyTopos(box, KV_EDGE))
  {
    std::vector<kvo> faces = bodyTopos(box, KV_FACE, edge);
    // In a closed solid each edge of the box separates exactly two faces.
    ASSERT_EQ(2u, faces.size());
    // The filtered list keeps the order of the body's full list.
    EXPECT_LT(KV_indexBodyTopo(box, faces[0]), KV_indexBodyTopo(box, faces[1]));
    EXPECT_EQ(2u, bodyTopos(box, KV_NODE, edge).size());
    // Asking for the reference's own class returns the reference itself.
    EXPECT_EQ(std::vector<kvo>{edge}, bodyTopos(box, KV_EDGE, edge));
  }
  for (kvo node : bodyTopos(box, KV_NODE))
  {
    // Three edges and three faces meet at each corner of a box.
    EXPECT_EQ(3u, bodyTopos(box, KV_EDGE, node).size());
    EXPECT_EQ(3u, bodyTopos(box, KV_FACE, node).size());
  }
  for (kvo face : bodyTopos(box, KV_FACE))
  {
    EXPECT_EQ(4u, bodyTopos(box, KV_EDGE, face).size());
    EXPECT_EQ(1u, bodyTopos(box, KV_LOOP, face).size());
    EXPECT_EQ(1u, bodyTopos(box, KV_SHELL, face).size());
  }
}

// The edge two faces share is one entity, whichever face it is reached from; an edge
// of an independent box at the same place is the same geometrically.
TEST_F(KVTopology, SharedEdgeIsSame)
{
  // Face 0 is compared with the five others. Each of its 4 edges is shared with one neighbour and
  // the opposite face shares none, so 4 matches are expected.
  std::vector<kvo> faces = bodyTopos(box, KV_FACE);
  std::vector<kvo> edges0 = bodyTopos(box, KV_EDGE, faces[0]);
  int matches = 0;
  for (size_t j = 1; j < faces.size(); j++)
    for (kvo a : edges0)
      for (kvo b : bodyTopos(box, KV_EDGE, faces[j]))
        if (KV_isSame(a, b) == KV_SUCCESS)
        {
          // Sameness is a geometric test, so within one body it is backed here by equality of the
          // handles.
          EXPECT_EQ(a, b);
          matches++;
        }
  EXPECT_EQ(4, matches);

  const double data[6] = {0, 0, 0, 1, 1, 1};
  kvo twin = nullptr;
  // The twin has the same size and place but its own entities, so matches with it can come from
  // geometry alone.
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, data, &twin));
  std::vector<kvo> mine = bodyTopos(box, KV_EDGE), theirs = bodyTopos(twin, KV_EDGE);
  for (kvo a : mine)
  {
    int same = 0;
    for (kvo b : theirs)
    {
      int status = KV_isSame(a, b);
      // A difference is a positive status and an error a negative one, so this tells an edge that
      // does not match from a comparison that failed.
      EXPECT_GE(status, 0);
      if (status == KV_SUCCESS) same++;
    }
    EXPECT_EQ(1, same);
  }
  // These are the twin's faces; the box's own are still in faces. Of the 36 pairs, 6 should match,
  // one for each side.
  std::vector<kvo> myFaces = bodyTopos(twin, KV_FACE);
  int sameFaces = 0;
  for (kvo a : faces)
    for (kvo b : myFaces) sameFaces += (KV_isSame(a, b) == KV_SUCCESS);
  EXPECT_EQ(6, sameFaces);
  // Entities of different classes simply differ, which is no error, whereas a null object is one.
  EXPECT_EQ(1, KV_isSame(faces[0], mine[0]));
  EXPECT_EQ(KV_NULLOBJ, KV_isSame(nullptr, mine[0]));
}

// Face normals times the face orientation point out of the box.
TEST_F(KVTopology, FaceOrientationGivesOutwardNormals)
{
  for (kvo face : bodyTopos(box, KV_FACE))
  {
    Topology t = topology(face);
    // The middle of the parameter box, which for a whole side of the box is an interior point.
    double uv[2] = {0.5 * (t.limits[0] + t.limits[1]), 0.5 * (t.limits[2] + t.limits[3])};
    double r[18];
    ASSERT_EQ(KV_SUCCESS, KV_evaluate(face, uv, r));
    // The cross product of the u derivative, r[3] to r[5], with the v derivative, r[6] to r[8]. It
    // is not normalised, so only its sign against the outward direction is used.
    double n[3] = {r[4] * r[8] - r[5] * r[7], r[5] * r[6] - r[3] * r[8], r[3] * r[7] - r[4] * r[6]};
    double out = 0;
    // The orientation serves as a factor of +1 or -1. r - 0.5 points from the box's centre to the
    // face: at (1, 0.5, 0.5) it is (0.5, 0, 0), so an outward normal along +x gives a positive
    // sum.
    for (int k = 0; k < 3; k++) out += t.mtype * n[k] * (r[k] - 0.5);
    EXPECT_GT(out, 0.0);
  }
}

// A unit square made from nodes, edges and a loop becomes a face body.
TEST_F(KVTopology, BuildSquareFaceBody)
{
  // The corners run anticlockwise seen from +z, and the modulo below makes the last edge return to
  // the first node.
  kvo n[4] = {node(0, 0, 0), node(1, 0, 0), node(1, 1, 0), node(0, 1, 0)};
  kvo e[4];
  for (int i = 0; i < 4; i++) e[i] = lineEdge(n[i], n[(i + 1) % 4]);
  const int senses[4] = {1, 1, 1, 1};
  kvo loop = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_LOOP, KV_CLOSED, nullptr, 4, e, senses, &loop));
  // An origin and two in-plane directions, x and y. The normal is therefore +z, and (u, v) on this
  // plane equals (x, y).
  const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  kvo surface = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_PLANE, nullptr, nullptr, plane, &surface));
  const int loopSense = 1;
  kvo face = nullptr;
  ASSERT_EQ(KV_SUCCESS,
            KV_makeTopology(context, surface, KV_FACE, KV_SFORWARD, nullptr, 1, &loop, &loopSense, &face));
  Topology ft = topology(face);
  EXPECT_EQ(surface, ft.geom);
  ASSERT_EQ(1u, ft.children.size());
  // The face refers to the caller's loop itself, not to a copy.
  EXPECT_EQ(loop, ft.children[0]);
  double area = 0;
  ASSERT_EQ(KV_SUCCESS, KV_getArea(face, nullptr, &area));
  EXPECT_NEAR(1.0, area, 1e-12);

  kvo body = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_FACEBODY, nullptr, 1, &face, nullptr, &body));
  EXPECT_EQ(KV_FACEBODY, body->mtype);
  // The body lists the caller's own entities.
  std::vector<kvo> edges = bodyTopos(body, KV_EDGE);
  ASSERT_EQ(4u, edges.size());
  // Handles are compared as sets, so the order in which the body lists the edges does not matter.
  EXPECT_EQ(std::set<kvo>(e, e + 4), std::set<kvo>(edges.begin(), edges.end()));
  EXPECT_EQ(std::vector<kvo>{face}, bodyTopos(body, KV_FACE));
  // Indices start at 1, so a result of at least 1 means the node was found in the body.
  for (kvo node : n) EXPECT_GE(KV_indexBodyTopo(body, node), 1);

  // Since (u, v) is (x, y) here, (0.25, 0.75) is within the unit square and u = 1.5 is beyond its
  // right side.
  double uv[2] = {0.25, 0.75};
  EXPECT_EQ(KV_SUCCESS, KV_inFace(face, uv));
  uv[0] = 1.5;
  EXPECT_EQ(KV_OUTSIDE, KV_inFace(face, uv));

  kvo sheetShell = nullptr, sheet = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_SHELL, KV_OPEN, nullptr, 1, &face, nullptr, &sheetShell));
  // A single square encloses no volume, so its open shell is refused as a solid. The same shell is
  // accepted as a sheet in the next call, so the refusal leaves it usable.
  EXPECT_EQ(KV_TOPOERR, KV_makeTopology(context, nullptr, KV_BODY, KV_SOLIDBODY, nullptr, 1, &sheetShell, nullptr, &sheet));
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &sheetShell, nullptr, &sheet));
  EXPECT_EQ(KV_SHEETBODY, sheet->mtype);

  kvo wire = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_WIREBODY, nullptr, 1, &loop, nullptr, &wire));
  double props[14];
  ASSERT_EQ(KV_SUCCESS, KV_getMassProperties(wire, props));
  // For a wire body this entry is the length, here four sides of 1.
  EXPECT_NEAR(4.0, props[1], 1e-12);
}

// A face on a plane from a loop running clockwise about the plane's normal bounds the
// square inside the loop, not the plane outside it, in either orientation asked for; the
// face keeps that orientation, and its loop then runs anticlockwise about the normal.
TEST_F(KVTopology, FaceFromAClockwiseLoopBoundsTheRegionInsideIt)
{
  const double plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};  // normal +z
  kvo surface = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_PLANE, nullptr, nullptr, plane, &surface));
  // Nodes, edges and loop are made anew for each orientation, because building the face turns the
  // loop it is given: the same loop handle reads anticlockwise afterwards.
  for (int type : {KV_SFORWARD, KV_SREVERSE})
  {
    SCOPED_TRACE(type);
    // The corners go up the y axis first, which is clockwise seen from +z and encloses a signed
    // area of -1.
    kvo n[4] = {node(0, 0, 0), node(0, 1, 0), node(1, 1, 0), node(1, 0, 0)};
    kvo e[4];
    for (int i = 0; i < 4; i++) e[i] = lineEdge(n[i], n[(i + 1) % 4]);
    const int senses[4] = {1, 1, 1, 1};
    kvo loop = nullptr, face = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_LOOP, KV_CLOSED, nullptr, 4, e, senses, &loop));
    // The face has one loop, so it takes just the first entry of the senses.
    ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, surface, KV_FACE, type, nullptr, 1, &loop, senses, &face));

    double area = 0, props[14], bbox[6];
    ASSERT_EQ(KV_SUCCESS, KV_getArea(face, nullptr, &area));
    // An area of 1 already rules out the unbounded region; the centroid, box and point tests below
    // then place the region on the square itself.
    EXPECT_NEAR(1.0, area, 1e-12);
    ASSERT_EQ(KV_SUCCESS, KV_getMassProperties(face, props));
    EXPECT_NEAR(1.0, props[1], 1e-12);
    EXPECT_NEAR(0.5, props[2], 1e-12);
    EXPECT_NEAR(0.5, props[3], 1e-12);
    EXPECT_NEAR(0.0, props[4], 1e-12);
    ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(face, bbox));
    const double expect[6] = {0, 0, 0, 1, 1, 0};
    for (int i = 0; i < 6; i++) EXPECT_NEAR(expect[i], bbox[i], 1e-6) << i;
    // One point inside and one beyond each of two opposite sides, all in the (x, y) coordinates of
    // the plane.
    double in[2] = {0.25, 0.75}, out1[2] = {1.5, 0.5}, out2[2] = {-0.5, 0.5};
    EXPECT_EQ(KV_SUCCESS, KV_inFace(face, in));
    EXPECT_EQ(KV_OUTSIDE, KV_inFace(face, out1));
    EXPECT_EQ(KV_OUTSIDE, KV_inFace(face, out2));

    Topology ft = topology(face);
    EXPECT_EQ(type, ft.mtype);
    int oc = 0, mt = 0;
    kvo g;
    // The last three outputs are not used, so they share one variable.
    ASSERT_EQ(KV_SUCCESS, KV_getInfo(face, &oc, &mt, &g, &g, &g));
    EXPECT_EQ(type, mt);
    ASSERT_EQ(1u, ft.children.size());
    EXPECT_EQ(loop, ft.children[0]);
    // the loop's edges, each from its start node in its sense, enclose +1 about +z
    Topology lt = topology(loop);
    ASSERT_EQ(4u, lt.senses.size());
    // Signed area by the shoelace sum, half of a × b for each edge. Anticlockwise, (1,0) to (1,1)
    // and (1,1) to (0,1) give 0.5 each and the two sides at the origin give 0, in total +1. The
    // loop as first built would sum to -1.
    double shoelace = 0;
    for (size_t i = 0; i < 4; i++)
    {
      Topology et = topology(lt.children[i]);
      ASSERT_EQ(2u, et.children.size());
      double a[3], b[3];
      // The sense decides which child is the start. Reading the children in stored order would
      // give a wrong sign for edges used in reverse.
      KV_evaluate(et.children[lt.senses[i] > 0 ? 0 : 1], nullptr, a);
      KV_evaluate(et.children[lt.senses[i] > 0 ? 1 : 0], nullptr, b);
      shoelace += 0.5 * (a[0] * b[1] - a[1] * b[0]);
    }
    EXPECT_NEAR(1.0, shoelace, 1e-12);

    // its face body tessellates into the square, the triangles facing along the face's
    // normal (type times +z)
    kvo body = nullptr, tess = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_FACEBODY, nullptr, 1, &face, nullptr, &body));
    const double params[3] = {0.3, 0.01, 20.0};
    ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body, params, &tess));
    int np = 0, nt = 0;
    const double *xyz, *uv;
    const int *ptype, *pindex, *tris, *tric;
    ASSERT_EQ(KV_SUCCESS, KV_getTessFace(tess, 1, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
    // Without any triangles the sums below would be empty, so this stops the test first.
    ASSERT_GT(nt, 0);
    double zArea = 0, absArea = 0;
    for (int t = 0; t < nt; t++)
    {
      // Triangle corners are vertex numbers that start at 1, and each vertex takes three reals, so
      // vertex 1 starts at xyz and vertex 2 at xyz + 3.
      const double *p0 = xyz + 3 * (tris[3 * t] - 1), *p1 = xyz + 3 * (tris[3 * t + 1] - 1),
                   *p2 = xyz + 3 * (tris[3 * t + 2] - 1);
      // The z part of the triangle's vector area, positive when its corners run anticlockwise seen
      // from +z.
      double z = 0.5 * ((p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0]));
      zArea += z;
      absArea += std::fabs(z);
    }
    // The signed sum shows the facing and the absolute sum the coverage. A triangle turned the
    // wrong way would leave the absolute sum at 1 but pull the signed one towards zero, so both
    // are needed to show that the triangles agree.
    EXPECT_NEAR(type * 1.0, zArea, 1e-9);
    EXPECT_NEAR(1.0, absArea, 1e-9);
  }
}

// A band on a cylinder from a loop running clockwise in (u, v) across the seam: the face
// bounds the band, and the seam's two uses keep their sides: each parameter-space curve
// that the turned loop reports goes with the side of the edge that the face gives.
TEST_F(KVTopology, BandFromAClockwiseLoopKeepsTheSidesOfItsSeam)
{
  const double pi = std::acos(-1.0);
  const double cyl[10] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1};  // axis z, u from the x axis
  kvo surface = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_CYLINDRICAL, nullptr, nullptr, cyl, &surface));
  // Passes no reference geometry and no integer data, so it serves the kinds of geometry described
  // by reals alone.
  auto geometry = [&](int oclass, int mtype, std::vector<double> data) {
    kvo g = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, oclass, mtype, nullptr, nullptr, data.data(), &g));
    return g;
  };
  // The number of nodes given becomes the child count, so it has to suit the type: one for the
  // full circles, two for the seam.
  auto edge = [&](kvo curve, int mtype, double t0, double t1, std::vector<kvo> nodes) {
    const double range[2] = {t0, t1};
    kvo e = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, curve, KV_EDGE, mtype, range, static_cast<int>(nodes.size()),
                                          nodes.data(), nullptr, &e));
    return e;
  };
  // Both nodes lie at u = 0, where the circles start and end and where the seam runs.
  kvo a = node(1, 0, 0), b = node(1, 0, 1);
  kvo bottom = edge(geometry(KV_CURVE, KV_CIRCLE, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1}), KV_ONENODE, 0, 2 * pi, {a});
  kvo top = edge(geometry(KV_CURVE, KV_CIRCLE, {0, 0, 1, 1, 0, 0, 0, 1, 0, 1}), KV_ONENODE, 0, 2 * pi, {b});
  // The line starts at node a and has direction z, so its parameter is the height and the range 0
  // to 1 spans the band.
  kvo seam = edge(geometry(KV_CURVE, KV_LINE, {1, 0, 0, 0, 0, 1}), KV_TWONODE, 0, 1, {a, b});
  // up the seam at u = 0, round the top, down the seam at u = 2 pi, back round the bottom
  kvo kids[8] = {seam, top, seam, bottom,
                 geometry(KV_PCURVE, KV_LINE, {0, 0, 0, 1}), geometry(KV_PCURVE, KV_LINE, {0, 1, 1, 0}),
                 geometry(KV_PCURVE, KV_LINE, {2 * pi, 0, 0, 1}), geometry(KV_PCURVE, KV_LINE, {0, 0, 1, 0})};
  // The seam is used twice, up with sense 1 and down with sense -1. The bottom p-curve is (t, 0)
  // for t from 0 to 2 pi, so sense -1 walks it from u = 2 pi back to 0. The whole path is
  // clockwise in (u, v).
  const int senses[4] = {1, 1, -1, -1};
  kvo loop = nullptr, face = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, surface, KV_LOOP, KV_CLOSED, nullptr, 4, kids, senses, &loop));
  const int outer = 1;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, surface, KV_FACE, KV_SFORWARD, nullptr, 1, &loop, &outer, &face));
  EXPECT_EQ(KV_SFORWARD, topology(face).mtype);
  double area = 0;
  ASSERT_EQ(KV_SUCCESS, KV_getArea(face, nullptr, &area));
  // Circumference 2 pi times height 1.
  EXPECT_NEAR(2 * pi, area, 1e-9);
  double mid[2] = {pi, 0.5};
  EXPECT_EQ(KV_SUCCESS, KV_inFace(face, mid));

  Topology lt = topology(loop);
  ASSERT_EQ(4u, lt.senses.size());
  ASSERT_EQ(8u, lt.children.size());
  int seamUses = 0;
  for (size_t i = 0; i < 4; i++)
  {
    // Both uses of the seam have the same handle, so they are told apart by their senses.
    if (lt.children[i] != seam) continue;
    seamUses++;
    for (double t : {0.25, 0.75})
    {
      double onFace[2], onCurve[6];
      // On a seam the sense selects the side, u = 0 or u = 2 pi. Had turning the loop exchanged
      // the p-curves without their senses, the two u values compared here would differ by 2 pi.
      ASSERT_EQ(KV_SUCCESS, KV_getEdgeUV(face, seam, lt.senses[i], t, onFace));
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(lt.children[4 + i], &t, onCurve));
      EXPECT_NEAR(onCurve[0], onFace[0], 1e-12);
      EXPECT_NEAR(onCurve[1], onFace[1], 1e-12);
    }
  }
  // Makes sure the loop above really compared both sides; with no seam found, it would have
  // checked nothing.
  EXPECT_EQ(2, seamUses);

  kvo body = nullptr, tess = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_FACEBODY, nullptr, 1, &face, nullptr, &body));
  const double params[3] = {0.2, 0.005, 15.0};
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(body, params, &tess));
  kvtest::FaceFacing facing = kvtest::facingOf(tess, 1, 2);
  EXPECT_EQ(0, facing.inward);
  // Flat triangles between points on a cylinder cover slightly less than the curved area, so the
  // margin is 2 percent, about 0.126.
  EXPECT_NEAR(2 * pi, facing.area, 0.02 * 2 * pi);
}

TEST_F(KVTopology, ConstructionErrors)
{
  kvo a = node(0, 0, 0), b = node(1, 0, 0), c = node(1, 1, 0), far = node(5, 5, 5);
  kvo ab = lineEdge(a, b), bc = lineEdge(b, c);
  kvo out = nullptr;
  // The first edge ends at (1, 0, 0) and the second starts at (1, 1, 0), so they do not connect.
  kvo gap[2] = {ab, lineEdge(c, far)};
  const int senses[2] = {1, 1};
  EXPECT_EQ(KV_NOTCNX, KV_makeTopology(context, nullptr, KV_LOOP, KV_OPEN, nullptr, 2, gap, senses, &out));
  // These two edges do connect, at b, but the chain ends at c and not at a. It is refused as a
  // closed loop and accepted as an open one.
  kvo open[2] = {ab, bc};
  EXPECT_EQ(KV_NOTCNX, KV_makeTopology(context, nullptr, KV_LOOP, KV_CLOSED, nullptr, 2, open, senses, &out));
  EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_LOOP, KV_OPEN, nullptr, 2, open, senses, &out));

  // The curve and limits of a valid edge are reused, so that each of the calls below has its own
  // single reason to fail.
  Topology edge = topology(ab);
  kvo curve = edge.geom;
  kvo ends[2] = {a, b};
  // A two-node edge given one node.
  EXPECT_EQ(KV_TOPOERR, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, edge.limits, 1, ends, nullptr, &out));
  EXPECT_EQ(KV_TOPOERR, KV_makeTopology(context, curve, KV_EDGE, 3, edge.limits, 2, ends, nullptr, &out));
  // The second child is an edge where a node is required.
  kvo wrong[2] = {a, ab};
  EXPECT_EQ(KV_TOPOERR, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, edge.limits, 2, wrong, nullptr, &out));
  // Both children are nodes, but far does not lie where the curve ends.
  kvo offCurve[2] = {a, far};
  EXPECT_EQ(KV_TOPOERR, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, edge.limits, 2, offCurve, nullptr, &out));
  // A node needs its point, so missing reals are an error of their own.
  EXPECT_EQ(KV_NODATA, KV_makeTopology(context, nullptr, KV_NODE, 0, nullptr, 0, nullptr, nullptr, &out));
  kvo notBody = a;
  EXPECT_EQ(KV_NOTBODY, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 1, &notBody, nullptr, &out));
  EXPECT_EQ(KV_NOTTOPO, KV_makeTopology(context, nullptr, 12, 0, nullptr, 0, nullptr, nullptr, &out));

  kvo other = nullptr, foreign = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_open(&other));
  // The same point as b, so the edge below would fit geometrically and can fail only because its
  // nodes belong to two contexts.
  const double p[3] = {1, 0, 0};
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(other, nullptr, KV_NODE, 0, p, 0, nullptr, nullptr, &foreign));
  kvo mixed[2] = {a, foreign};
  EXPECT_EQ(KV_MIXCNX, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, edge.limits, 2, mixed, nullptr, &out));
  EXPECT_EQ(KV_SUCCESS, KV_close(other));
  // Closing a context ends the life of its objects, so the handle no longer counts as one.
  EXPECT_EQ(KV_NOTOBJ, KV_deleteObject(foreign));
}

TEST_F(KVTopology, SolidPrimitives)
{
  struct Case
  {
    int type;
    std::vector<double> data;
    double volume;
    int faces;
  };
  const double pi = std::acos(-1.0);
  // The expected volumes are those of a sphere of radius 2, a cylinder and a cone of height 3 and
  // radius 1, and a torus of radii 3 and 1, which is 2 pi² R r². A cylinder has its side and two
  // caps, a cone its side and one base, and the sphere and torus are single faces.
  const Case cases[] = {
      {KV_SPHERE, {0, 0, 0, 2}, 4.0 / 3.0 * pi * 8, 1},
      {KV_CYLINDER, {0, 0, 0, 0, 0, 3, 1}, pi * 3, 3},
      {KV_CONE, {0, 0, 3, 0, 0, 0, 1}, pi * 3 / 3.0, 2},
      {KV_TORUS, {0, 0, 0, 0, 0, 1, 3, 1}, 2 * pi * pi * 3, 1},
  };
  for (const Case& c : cases)
  {
    kvo body = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, c.type, c.data.data(), &body)) << c.type;
    double props[14];
    ASSERT_EQ(KV_SUCCESS, KV_getMassProperties(body, props));
    // The tolerance is relative, since the volumes range from about 3 to about 59.
    EXPECT_NEAR(c.volume, props[0], 1e-6 * c.volume) << c.type;
    EXPECT_EQ(c.faces, static_cast<int>(bodyTopos(body, KV_FACE).size())) << c.type;
  }
  // The size along y is negative. The call after it passes a type that is not a primitive.
  const double bad[6] = {0, 0, 0, 1, -1, 1};
  kvo body = nullptr;
  EXPECT_EQ(KV_RANGERR, KV_makeSolidBody(context, KV_BOX, bad, &body));
  EXPECT_EQ(KV_RANGERR, KV_makeSolidBody(context, 9, bad, &body));
}

// A sphere's edges include degenerate ones at the poles and a one-node seam.
TEST_F(KVTopology, DegenerateAndSeamEdges)
{
  const double data[4] = {0, 0, 0, 1};
  kvo sphere = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_SPHERE, data, &sphere));
  int degenerate = 0;
  for (kvo e : bodyTopos(sphere, KV_EDGE))
  {
    Topology t = topology(e);
    // An edge that has shrunk to a point has no curve, and its single node is the pole.
    if (t.mtype == KV_DEGENERATE)
    {
      degenerate++;
      EXPECT_EQ(nullptr, t.geom);
      EXPECT_EQ(1u, t.children.size());
    }
  }
  EXPECT_EQ(2, degenerate);
  kvo face = bodyTopos(sphere, KV_FACE)[0];
  Topology loop = topology(topology(face).children[0]);
  std::vector<kvo> seam;
  // Finds each edge that the loop uses twice. The bound is the number of senses because the second
  // half of children holds p-curves.
  for (size_t i = 0; i < loop.senses.size(); i++)
    for (size_t j = i + 1; j < loop.senses.size(); j++)
      if (loop.children[i] == loop.children[j])
      {
        seam.push_back(loop.children[i]);
        // A seam is walked once each way, so its two senses are opposite.
        EXPECT_EQ(-loop.senses[i], loop.senses[j]);
      }
  ASSERT_EQ(1u, seam.size());
  Topology s = topology(seam[0]);
  double t = 0.5 * (s.limits[0] + s.limits[1]);
  double plus[2], minus[2];
  // On a seam, sense 0 does not say which side is meant, so it is refused; 1 and -1 each name one.
  EXPECT_EQ(KV_TOPOERR, KV_getEdgeUV(face, seam[0], 0, t, plus));
  ASSERT_EQ(KV_SUCCESS, KV_getEdgeUV(face, seam[0], 1, t, plus));
  ASSERT_EQ(KV_SUCCESS, KV_getEdgeUV(face, seam[0], -1, t, minus));
  // The two sides are the same points in space, a full turn apart in u and equal in v.
  EXPECT_NEAR(2 * std::acos(-1.0), std::fabs(plus[0] - minus[0]), 1e-9);
  EXPECT_NEAR(plus[1], minus[1], 1e-12);
}

// An end face as the blade build makes it: a closed section curve on a surface of
// revolution, split into two edges, bounded by a loop that carries its curves in the
// surface's parameter space.
TEST_F(KVTopology, LoopOnSurfaceWithParameterCurves)
{
  // A straight piece of degree 1: the reals are four knots followed by two control points, (0, 1,
  // 0) and (0, 3, 0).
  const int traceInts[4] = {0, 1, 2, 4};
  const double traceReals[10] = {0, 0, 1, 1, 0, 1, 0, 0, 3, 0};
  kvo trace = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_BSPLINE, nullptr, traceInts, traceReals, &trace));
  // The axis passes through the origin along x. Turning the trace about it sweeps the flat ring in
  // the plane x = 0 between radii 1 and 3.
  const double axis[6] = {0, 0, 0, 1, 0, 0};
  kvo endSurface = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_REVOLUTION, trace, nullptr, axis, &endSurface));

  // A closed section in the plane x = 0, away from the axis.
  std::vector<double> pts;
  const double pi = std::acos(-1.0);
  // Sixteen points on a circle of radius 0.5 about (0, 0, 2). Their distance from the axis stays
  // between 1.5 and 2.5, well within the ring. The first point is not repeated at the end.
  for (int i = 0; i < 16; i++) pts.insert(pts.end(), {0, 0.5 * std::cos(2 * pi * i / 16), 2 + 0.5 * std::sin(2 * pi * i / 16)});
  const int sizes[2] = {16, 1};
  kvo section = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_approximate(context, 0, 0.0, sizes, pts.data(), &section));
  double range[2];
  ASSERT_EQ(KV_SUCCESS, KV_getRange(section, range, nullptr));
  const double tm = 0.5 * (range[0] + range[1]);

  double r[9];
  KV_evaluate(section, &range[0], r);
  kvo a = node(r[0], r[1], r[2]);
  KV_evaluate(section, &tm, r);
  kvo b = node(r[0], r[1], r[2]);
  // The two ranges meet at tm, and the second edge ends at node a again because the section is
  // closed. Hence the nodes are a, b for the first edge and b, a for the second.
  const double first[2] = {range[0], tm}, second[2] = {tm, range[1]};
  kvo ab[2] = {a, b}, ba[2] = {b, a};
  kvo e1 = nullptr, e2 = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, section, KV_EDGE, KV_TWONODE, first, 2, ab, nullptr, &e1));
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, section, KV_EDGE, KV_TWONODE, second, 2, ba, nullptr, &e2));
  kvo pcurve = nullptr;
  // Expresses the section in the (u, v) of the end surface, with the section's own parameter.
  ASSERT_EQ(KV_SUCCESS, KV_otherCurve(endSurface, section, 0.0, &pcurve));

  // Both edges are pieces of one section, so they share one p-curve, and each edge's range picks
  // out its part. The slots are still needed, since a loop on a surface takes one p-curve for each
  // edge.
  kvo children[4] = {e1, e2, pcurve, pcurve};
  const int senses[2] = {1, 1};
  kvo loop = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, endSurface, KV_LOOP, KV_CLOSED, nullptr, 2, children, senses, &loop));
  Topology lt = topology(loop);
  EXPECT_EQ(endSurface, lt.geom);
  ASSERT_EQ(4u, lt.children.size());
  EXPECT_EQ(pcurve, lt.children[2]);

  kvo face = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, endSurface, KV_FACE, KV_SFORWARD, nullptr, 1, &loop, senses, &face));
  double area = 0;
  ASSERT_EQ(KV_SUCCESS, KV_getArea(face, nullptr, &area));
  // The area of a circle of radius 0.5. The margin is wide because the section is a curve fitted
  // to sixteen points.
  EXPECT_NEAR(pi * 0.25, area, 1e-3);

  // The edges' parameters on the face follow the section.
  for (double t : {0.1, 0.3, 0.45})
  {
    double uv[2], onFace[18], onEdge[9];
    ASSERT_EQ(KV_SUCCESS, KV_getEdgeUV(face, e1, 1, t, uv));
    KV_evaluate(face, uv, onFace);
    KV_evaluate(e1, &t, onEdge);
    // Looser than for the box, where lines and planes are exact; here the section and its p-curve
    // are spline approximations.
    for (int k = 0; k < 3; k++) EXPECT_NEAR(onEdge[k], onFace[k], 1e-6);
  }
}

// A full circle gives a closed edge with one node on the circle's x axis.
TEST_F(KVTopology, OneNodeCircleEdge)
{
  // Centre (1, 1, 1), x axis along +y, y axis along +z and radius 2.
  const double circleData[10] = {1, 1, 1, 0, 1, 0, 0, 0, 1, 2};
  kvo circle = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_CIRCLE, nullptr, nullptr, circleData, &circle));
  double range[2];
  int periodic = 0;
  ASSERT_EQ(KV_SUCCESS, KV_getRange(circle, range, &periodic));
  // The centre plus the radius along the circle's x axis, 1 + 2 = 3 in y. This is where the circle
  // starts and ends, so one node serves as both ends.
  kvo n = node(1, 3, 1);
  kvo edge = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, circle, KV_EDGE, KV_ONENODE, range, 1, &n, nullptr, &edge));
  Topology t = topology(edge);
  EXPECT_EQ(KV_ONENODE, t.mtype);
  ASSERT_EQ(1u, t.children.size());
  EXPECT_EQ(n, t.children[0]);
  EXPECT_EQ(circle, t.geom);
  double er[2];
  ASSERT_EQ(KV_SUCCESS, KV_getRange(edge, er, &periodic));
  // An edge that covers the whole circle remains periodic, as its curve is.
  EXPECT_EQ(1, periodic);
  const int sense = 1;
  kvo loop = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_LOOP, KV_CLOSED, nullptr, 1, &edge, &sense, &loop));
  double area = 0;
  ASSERT_EQ(KV_SUCCESS, KV_getArea(loop, nullptr, &area));
  // The loop has no surface, yet its area is that of the disc it bounds, pi times 2 squared.
  EXPECT_NEAR(4 * std::acos(-1.0), area, 1e-9);
}

}  // namespace
