// The face element record: the key examples at made-up addresses with their rotation and
// reversal, the key of every rotation and reversal of a face, linear keys, validity, the
// rotations, the linear face, construction from edges, and evaluation against maps the
// bases reproduce (the zero normal of parallel partials included).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "MeshChainScene.h"
#include "rq/cmesh/CMeshEdge.h"
#include "rq/cmesh/CMeshElementBasis.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"
#include "rq/cmesh/CMeshFace.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::At;
using RQTest::MeshChainScene;
using RQTest::RecordingErrorHandler;

namespace
{

typedef std::vector<std::string> Texts;
// Node addresses held as plain integers, so that expected and actual slots can be written,
// compared and printed as numbers.
typedef std::vector<std::uintptr_t> Slots;

// Builds a record from a type and its leading node addresses. The addresses are made up, so such a
// record suits operations that move or compare pointers, not ones that read a node's point. Slots
// without an address and dimension_ stay as the constructor left them.
CMeshFace FaceRecord(CMeshElement::Type type, Slots const& addresses)
{
  CMeshFace face;
  face.type_ = type;
  // Sixteen is the node count of Quad16; addresses past that are dropped rather than written
  // beyond it.
  for (std::size_t k = 0; k < addresses.size() && k < 16; ++k)
    face.vertices_[k] = At(addresses[k]);
  return face;
}

// Reads the first count slots back as integers, the inverse of FaceRecord. The caller picks the
// count, so slots that a type does not use stay out of a comparison.
Slots Addresses(CMeshFace const& face, int count)
{
  Slots addresses;
  for (int k = 0; k < count; ++k)
    addresses.push_back(reinterpret_cast<std::uintptr_t>(face.vertices_[k]));
  return addresses;
}

int Count(CMeshElement::Type type)
{
  return CMeshElement::Type_Inquire_NumVertices(type);
}

// The tolerance is absolute and applies to each coordinate by itself, not to the distance between
// the points.
void ExpectNear(Vector3D const& actual, Vector3D const& expected, double tol)
{
  EXPECT_NEAR(actual.X(), expected.X(), tol);
  EXPECT_NEAR(actual.Y(), expected.Y(), tol);
  EXPECT_NEAR(actual.Z(), expected.Z(), tol);
}

// Corners c0.. at the given addresses; mid-edge node k at 10 + k, the centre at 99.
Slots Named(std::vector<std::uintptr_t> const& corners, bool centre)
{
  // The slot order is corners, then mid-edge nodes, then centre. Named({3000, 1000, 2000}, false)
  // gives {3000, 1000, 2000, 10, 11, 12}, where 10 lies between corners 0 and 1, 11 between 1 and
  // 2, and 12 between 2 and 0.
  Slots slots = corners;
  for (std::size_t k = 0; k < corners.size(); ++k)
    slots.push_back(10 + k);
  if (centre)
    slots.push_back(99);
  return slots;
}

} // namespace

// A key starts at the smallest corner and, of the two directions, takes the one whose second
// corner is below its last. Corners 2000 1000 3000 with middles 10 11 12 rotate once to 1000 3000
// 2000 with 11 12 10; as 3000 > 2000 they are then reversed to 1000 2000 3000 with 10 12 11. Tri9
// is passed through as it stands.
TEST(CMeshFace, KeyExamplesGiveTheirRotationAndReversal)
{
  // The rotation counts counter-clockwise turns of the record and comes before the reversal; the
  // two together lead from record to key.
  struct Case
  {
    char const* name;
    CMeshElement::Type type;
    Slots record;
    Slots key;
    int rotation;
    bool reversed;
  };
  // m01 = 10, m12 = 11, m20 (or m23) = 12, m30 = 13; centre 99.
  std::vector<Case> const cases = {
    {"Tri6 3000 1000 2000", CMeshElement::Tri6, Named({3000, 1000, 2000}, false),
     {1000, 2000, 3000, 11, 12, 10}, 1, false},
    {"Tri6 2000 1000 3000", CMeshElement::Tri6, Named({2000, 1000, 3000}, false),
     {1000, 2000, 3000, 10, 12, 11}, 1, true},
    {"Quad9 2000 3000 1000 4000", CMeshElement::Quad9, Named({2000, 3000, 1000, 4000}, true),
     {1000, 3000, 2000, 4000, 11, 10, 13, 12, 99}, 2, true},
    {"Tri3 with the last corner lowest", CMeshElement::Tri3, {3000, 2000, 1000}, {1000, 2000, 3000}, 2, true},
    {"Quad4 with the last corner lowest", CMeshElement::Quad4, {2000, 3000, 4000, 1000},
     {1000, 2000, 3000, 4000}, 3, false},
    {"Tri9 is its own key", CMeshElement::Tri9, {3000, 2000, 1000, 4, 5, 6, 7, 8, 9},
     {3000, 2000, 1000, 4, 5, 6, 7, 8, 9}, 0, false},
  };
  RecordingErrorHandler log;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CMeshFace record = FaceRecord(c.type, c.record);
    // Set to 3 because a key that could not be made carries 2, so the check below shows that the
    // dimension is copied from the record.
    record.dimension_ = 3;
    // Both outputs start at values the case does not expect, so a call that leaves one unwritten
    // fails.
    int rotation = -1;
    bool reversed = !c.reversed;
    CMeshFace const key = record.Create_KeyCMeshFace(&rotation, &reversed, false);
    EXPECT_EQ(key.type_, c.type);
    EXPECT_EQ(key.dimension_, 3);
    EXPECT_EQ(Addresses(key, Count(c.type)), c.key);
    EXPECT_EQ(rotation, c.rotation);
    EXPECT_EQ(reversed, c.reversed);
    EXPECT_TRUE(key.Inquire_ValidKeyCMeshFace(false));
    EXPECT_EQ(CMeshFace::Key_Hash(key), CMeshFace::Key_Hash(FaceRecord(c.type, c.key)));
  }
  EXPECT_TRUE(log.Messages().empty());
  // The hash runs over the corners in order with factor 31: 31 * 1000 + 2000 = 33000, times 31
  // plus 3000 = 1026000. The 7 in the fourth slot lies outside a Tri3 and must not count.
  EXPECT_EQ(CMeshFace::Key_Hash(FaceRecord(CMeshElement::Tri3, {1000, 2000, 3000, 7})),
            ((31u * 1000 + 2000) * 31) + 3000);
}

// The six orders of three corners are all turns or mirrorings of one cycle, but the 24 orders of
// four corners form three different cycles, and the middles are numbered anew for each order. The
// loop therefore checks how each key arises from its own face; equality of keys is checked on a
// single face after it.
TEST(CMeshFace, EveryRotationAndReversalOfAFaceHasTheSameKey)
{
  for (CMeshElement::Type type : {CMeshElement::Tri6, CMeshElement::Tri7, CMeshElement::Quad8, CMeshElement::Quad9})
  {
    SCOPED_TRACE(CMeshElement::Type_Inquire_Description(type));
    bool const tri = type == CMeshElement::Tri6 || type == CMeshElement::Tri7;
    bool const centre = type == CMeshElement::Tri7 || type == CMeshElement::Quad9;
    std::vector<std::uintptr_t> corners = tri ? std::vector<std::uintptr_t>{1000, 2000, 3000}
                                              : std::vector<std::uintptr_t>{1000, 2000, 3000, 4000};
    CMeshFace reference;
    bool first = true;
    // next_permutation reaches every order only from the ascending one, and returns false on
    // wrapping back to it, which ends the loop after 6 or 24 passes.
    std::sort(corners.begin(), corners.end());
    do
    {
      // Every order of the corner addresses, the mid-edge nodes following their edges.
      CMeshFace const face = FaceRecord(type, Named(corners, centre));
      int rotation = 0;
      bool reversed = false;
      CMeshFace const key = face.Create_KeyCMeshFace(&rotation, &reversed, false);
      // The key is the face rotated counter-clockwise `rotation` times, then reversed.
      CMeshFace turned = face;
      for (int r = 0; r < rotation; ++r)
        turned.Rotate_CCW();
      int const n = int(corners.size());
      // Starting from the rotated face covers the unreversed case and keeps the centre node, whose
      // slot the reversal below does not touch.
      Slots expected = Addresses(turned, Count(type));
      if (reversed)
        for (int i = 0; i < n; ++i)
        {
          // Corner 0 stays and the others run backwards, for n = 4 from slots 0, 3, 2, 1. The
          // middles come from slots 7, 6, 5, 4, because the new first edge joins old corners 0 and
          // 3, which is old edge 3.
          expected[i] = Addresses(turned, Count(type))[(n - i) % n];
          expected[n + i] = Addresses(turned, Count(type))[n + (n - 1 - i)];
        }
      EXPECT_EQ(Addresses(key, Count(type)), expected);
      if (first)
        reference = key;
      first = false;
      // The smallest corner comes first.
      EXPECT_EQ(Addresses(key, n)[0], 1000u);
      EXPECT_TRUE(key.Inquire_ValidKeyCMeshFace(false));
    } while (std::next_permutation(corners.begin(), corners.end()));

    // The rotations and reversal of one face all have its key.
    CMeshFace const face = FaceRecord(type, Named(tri ? Slots{2000, 3000, 1000} : Slots{3000, 4000, 1000, 2000}, centre));
    int rotation = 0;
    bool reversed = false;
    CMeshFace const key = face.Create_KeyCMeshFace(&rotation, &reversed, false);
    CMeshFace turned = face;
    // Four clockwise turns bring a quadrilateral back to its start and a triangle one turn past
    // it, so every rotation of either is met. The rotation output differs from turn to turn, so
    // the key's addresses are what is compared.
    for (int r = 0; r < 4; ++r)
    {
      turned.Rotate_CW();
      EXPECT_TRUE(turned.Equivalent(face));
      EXPECT_EQ(Addresses(turned.Create_KeyCMeshFace(&rotation, &reversed, false), Count(type)),
                Addresses(key, Count(type)));
    }
  }
}

// With the linear flag the record is first reduced to its corners and linear type, then keyed.
// Tri6 and Tri3 over the same corners thus share a linear key while their full keys differ in
// type.
TEST(CMeshFace, LinearKeysValidityAndUnsupportedTypes)
{
  RecordingErrorHandler log;
  CMeshFace const tri6 = FaceRecord(CMeshElement::Tri6, Named({3000, 1000, 2000}, false));
  CMeshFace const tri3 = FaceRecord(CMeshElement::Tri3, {3000, 1000, 2000});
  int rotation = 0;
  bool reversed = false;
  CMeshFace const linear6 = tri6.Create_KeyCMeshFace(&rotation, &reversed, true);
  CMeshFace const linear3 = tri3.Create_KeyCMeshFace(&rotation, &reversed, true);
  EXPECT_EQ(linear6.type_, CMeshElement::Tri3);
  EXPECT_EQ(Addresses(linear6, 3), Addresses(linear3, 3));
  EXPECT_EQ(linear3.type_, CMeshElement::Tri3);
  EXPECT_FALSE(tri6.Equivalent(tri3));
  // A Tri9's linear key is its Tri3, unrotated.
  CMeshFace const tri9 = FaceRecord(CMeshElement::Tri9, {3000, 2000, 1000, 4, 5, 6, 7, 8, 9});
  // The corners stay 3000 2000 1000 although 1000 is the smallest: a cubic face is not normalised
  // even after its type has become Tri3.
  CMeshFace const linear9 = tri9.Create_KeyCMeshFace(&rotation, &reversed, true);
  EXPECT_EQ(linear9.type_, CMeshElement::Tri3);
  EXPECT_EQ(Addresses(linear9, 3), (Slots{3000, 2000, 1000}));
  EXPECT_EQ(rotation, 0);

  struct Validity
  {
    CMeshFace face;
    bool linear;
    bool valid;
  };
  // A valid key has its smallest corner first and its second corner below its last. Quad4 1000
  // 3000 2000 4000 passes since 3000 < 4000, whatever the corner opposite the first; Quad9 1000
  // 4000 2000 3000 fails. Tri7 passes with its other nodes unset, so these are not examined. The
  // linear flag also demands a linear type, and Tri9 has no order to meet.
  std::vector<Validity> const validity = {
    {FaceRecord(CMeshElement::Quad4, {1000, 3000, 2000, 4000}), false, true},
    {FaceRecord(CMeshElement::Quad4, {1000, 3000, 2000, 4000}), true, true},
    {FaceRecord(CMeshElement::Quad8, {1000, 3000, 2000, 4000}), true, false},
    {FaceRecord(CMeshElement::Quad9, {1000, 4000, 2000, 3000}), false, false},
    {FaceRecord(CMeshElement::Tri7, {1000, 2000, 3000}), false, true},
    {FaceRecord(CMeshElement::Tri6, {1000, 3000, 2000}), false, false},
    {FaceRecord(CMeshElement::Tri3, {2000, 1000, 3000}), true, false},
    {tri9, false, true},
    {tri9, true, false},
  };
  for (Validity const& v : validity)
    EXPECT_EQ(v.face.Inquire_ValidKeyCMeshFace(v.linear), v.valid)
      << CMeshElement::Type_Inquire_Description(v.face.type_) << " linear " << v.linear;
  // An invalid key of a supported type is an ordinary answer and logs nothing.
  EXPECT_TRUE(log.Messages().empty());

  // The key of an edge record: type none, dimension 2, one message.
  CMeshFace edge = FaceRecord(CMeshElement::Edge2, {2000, 1000});
  // The dimension, rotation and reversal all start away from the values expected below, which
  // shows that a failed key resets them instead of leaving or copying them.
  edge.dimension_ = 3;
  rotation = 5;
  reversed = true;
  CMeshFace const none = edge.Create_KeyCMeshFace(&rotation, &reversed, false);
  EXPECT_EQ(none.type_, CMeshElement::NoType);
  EXPECT_EQ(none.dimension_, 2);
  EXPECT_EQ(rotation, 0);
  EXPECT_FALSE(reversed);
  EXPECT_EQ(log.Texts("error"), Texts{"INTERNAL ERROR:  CMeshFace::Create_KeyCMeshFace:  Edge2 not supported!\n"});
  log.Forget();
  // The linear reduction fails first but keeps the edge type, so the key step fails on it again:
  // two messages in that order.
  edge.Create_KeyCMeshFace(&rotation, &reversed, true);
  EXPECT_EQ(log.Texts("error"), (Texts{"INTERNAL ERROR:  CMeshFace::Assign_Linear:  Edge2 not supported!\n",
                                       "INTERNAL ERROR:  CMeshFace::Create_KeyCMeshFace:  Edge2 not supported!\n"}));
  log.Forget();
  EXPECT_FALSE(edge.Inquire_ValidKeyCMeshFace(false));
  EXPECT_EQ(log.Texts("error"), Texts{"INTERNAL ERROR:  CMeshFace::Inquire_ValidKeyCMeshFace:  Edge2 not supported!\n"});
  // Two records without keys are equivalent after their messages.
  log.Forget();
  // Both keys come back with type none and so compare equal; callers cannot take equivalence as
  // proof that the records are faces.
  EXPECT_TRUE(edge.Equivalent(FaceRecord(CMeshElement::Hex8, {1})));
  EXPECT_EQ(log.Texts("error").size(), 2u);
}

TEST(CMeshFace, RotationsAndTheLinearFace)
{
  RecordingErrorHandler log;
  CMeshFace face = FaceRecord(CMeshElement::Quad9, {1, 2, 3, 4, 11, 12, 13, 14, 99});
  // Each corner and middle moves down one slot, the first wrapping to the end of its own group.
  // Middle 11 stays between nodes 1 and 2, now the last edge, and the centre keeps its slot.
  face.Rotate_CCW();
  EXPECT_EQ(Addresses(face, 9), (Slots{2, 3, 4, 1, 12, 13, 14, 11, 99}));
  face.Rotate_CW();
  // The first clockwise turn undoes the counter-clockwise one; this second turn goes one step
  // beyond the starting order.
  face.Rotate_CW();
  EXPECT_EQ(Addresses(face, 9), (Slots{4, 1, 2, 3, 14, 11, 12, 13, 99}));
  CMeshFace tri = FaceRecord(CMeshElement::Tri3, {1, 2, 3});
  tri.Rotate_CW();
  EXPECT_EQ(Addresses(tri, 3), (Slots{3, 1, 2}));
  EXPECT_TRUE(log.Messages().empty());
  for (char const* operation : {"Rotate_CCW", "Rotate_CW"})
  {
    log.Forget();
    CMeshFace cubic = FaceRecord(CMeshElement::Quad12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    if (std::string(operation) == "Rotate_CCW")
      cubic.Rotate_CCW();
    else
      cubic.Rotate_CW();
    // An unsupported type is reported and left exactly as it was, with no partly moved nodes.
    EXPECT_EQ(Addresses(cubic, 12), (Slots{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(log.Texts("error"),
              Texts{std::string("INTERNAL ERROR:  CMeshFace::") + operation + ":  Quad12 not supported!\n"});
  }

  struct Case
  {
    CMeshElement::Type type;
    CMeshElement::Type linear;
    int kept;
  } const cases[] = {
    {CMeshElement::Tri3, CMeshElement::Tri3, 3},    {CMeshElement::Tri6, CMeshElement::Tri3, 3},
    {CMeshElement::Tri13, CMeshElement::Tri3, 3},   {CMeshElement::Quad4, CMeshElement::Quad4, 4},
    {CMeshElement::Quad9, CMeshElement::Quad4, 4},  {CMeshElement::Quad16, CMeshElement::Quad4, 4},
  };
  log.Forget();
  for (Case const& c : cases)
  {
    // Sixteen addresses fill the largest type here; smaller types use the leading ones.
    CMeshFace source = FaceRecord(c.type, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    source.dimension_ = 3;
    CMeshFace target;
    EXPECT_EQ(&target.Assign_Linear(source), &target);
    EXPECT_EQ(target.type_, c.linear);
    EXPECT_EQ(target.dimension_, 3);
    EXPECT_EQ(Addresses(target, c.kept), Addresses(source, c.kept));
  }
  EXPECT_TRUE(log.Messages().empty());
  CMeshFace target;
  // Unlike a failed key, a failed linear reduction keeps the source's type and nodes besides
  // logging.
  target.Assign_Linear(FaceRecord(CMeshElement::Tet4, {1, 2, 3, 4}));
  EXPECT_EQ(target.type_, CMeshElement::Tet4);
  EXPECT_EQ(Addresses(target, 4), (Slots{1, 2, 3, 4}));
  EXPECT_EQ(log.Texts("error"), Texts{"INTERNAL ERROR:  CMeshFace::Assign_Linear:  Tet4 not supported!\n"});
}

// Edge k supplies corner k from its first end and mid-edge node k from its third slot. The edges
// must therefore follow each other round the face, as they do here.
TEST(CMeshFace, ConstructionFromEdges)
{
  RecordingErrorHandler log;
  // A triangle's edges 1-2, 2-3, 3-1 and a quadrilateral's 1-2, 2-3, 3-4, 4-1, with
  // middles 10, 11, 12, 13.
  Slots const triEnds[3] = {{1, 2, 10}, {2, 3, 11}, {3, 1, 12}};
  Slots const quadEnds[4] = {{1, 2, 10}, {2, 3, 11}, {3, 4, 12}, {4, 1, 13}};
  CMeshEdge triEdges[3], edges[4];
  for (int k = 0; k < 3; ++k)
    triEdges[k] = RQTest::EdgeRecord(CMeshElement::Edge3, triEnds[k]);
  for (int k = 0; k < 4; ++k)
    edges[k] = RQTest::EdgeRecord(CMeshElement::Edge3, quadEnds[k]);
  // The constructor takes interior nodes through a pointer to vertex pointers, hence a named
  // variable whose address can be passed; types without interior nodes get nullptr.
  MeshVertex* const centre = At(99);
  CMeshFace const tri7(CMeshElement::Tri7, triEdges, &centre);
  EXPECT_EQ(tri7.type_, CMeshElement::Tri7);
  EXPECT_EQ(Addresses(tri7, 7), (Slots{1, 2, 3, 10, 11, 12, 99}));
  CMeshFace const quad8(CMeshElement::Quad8, edges, nullptr);
  EXPECT_EQ(Addresses(quad8, 8), (Slots{1, 2, 3, 4, 10, 11, 12, 13}));
  EXPECT_EQ(quad8.type_, CMeshElement::Quad8);
  EXPECT_TRUE(log.Messages().empty());
  // On failure the record keeps the requested type but has null corners, so type_ alone does not
  // show that construction worked.
  CMeshFace const quad4(CMeshElement::Quad4, edges, nullptr);
  EXPECT_EQ(quad4.type_, CMeshElement::Quad4);
  EXPECT_EQ(Addresses(quad4, 4), (Slots{0, 0, 0, 0}));
  EXPECT_EQ(log.Texts("error"), Texts{"INTERNAL ERROR:  CMeshFace::CMeshFace:  Quad4 not supported!\n"});
}

TEST(CMeshFace, EvaluationReproducesTheMapAtTheNodesAndInside)
{
  // P(u, v) = (u + v^2, v, u^2): reproduced at the corners by every face type, and
  // everywhere by the quadratic and cubic types (whose spaces all hold u^2 and v^2).
  auto map = [](double u, double v) { return Vector3D(u + v * v, v, u * u); };
  struct Case
  {
    CMeshElement::Type type;
    bool reproduces;
  } const cases[] = {
    {CMeshElement::Tri3, false},   {CMeshElement::Tri6, true},   {CMeshElement::Tri7, true},
    {CMeshElement::Tri9, true},    {CMeshElement::Tri13, true},  {CMeshElement::Quad4, false},
    {CMeshElement::Quad8, true},   {CMeshElement::Quad9, true},  {CMeshElement::Quad12, true},
    {CMeshElement::Quad16, true},
  };
  RecordingErrorHandler log;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(CMeshElement::Type_Inquire_Description(c.type));
    // Evaluation reads the nodes' points, so this test needs real vertices from a scene instead of
    // made-up addresses.
    MeshChainScene scene;
    CMeshElementBasis const* basis = CMeshElementBasisMapper::Singleton().Inquire_Basis(c.type);
    CMeshFace face;
    face.type_ = c.type;
    for (int k = 0; k < basis->Inquire_NumVertices(); ++k)
    {
      Vector2D uv;
      basis->VertexIndex_Inquire_Parameter(k, uv);
      // Each node is put where the map sends its own parameter, so the face interpolates the map
      // in the basis's node order.
      face.vertices_[k] = scene.Node(map(uv.U(), uv.V()));
    }
    // At a node its own basis function is one and the others zero, so the linear types hit the map
    // here too; they have at most four nodes, all within k < 4.
    for (int k = 0; k < basis->Inquire_NumVertices(); ++k)
    {
      Vector2D uv;
      basis->VertexIndex_Inquire_Parameter(k, uv);
      // Linear types miss the map between their corners.
      if (c.reproduces || k < 4)
        ExpectNear(face.Evaluate(uv), map(uv.U(), uv.V()), 1e-12);
    }
    if (!c.reproduces)
      continue;
    // Each point has u + v below 1, so the same three lie inside both the triangle and the square.
    for (Vector2D const uv : {Vector2D(0.2, 0.3), Vector2D(0.1, 0.6), Vector2D(0.45, 0.05)})
    {
      ExpectNear(face.Evaluate(uv), map(uv.U(), uv.V()), 1e-12);
      Vector3D partials[2];
      face.Evaluate_Partials(uv, partials);
      // The map's exact derivatives; at (0.2, 0.3) they are (1, 0, 0.4) and (0.6, 1, 0).
      Vector3D const du(1, 0, 2 * uv.U()), dv(2 * uv.V(), 1, 0);
      ExpectNear(partials[0], du, 1e-11);
      ExpectNear(partials[1], dv, 1e-11);
      // The product is (-2u, 4uv, 1). Its z component of 1 rules out a zero length in the
      // division, and the order du, then dv, fixes the normal's sign.
      Vector3D normal = du.CrossProduct(dv);
      normal /= normal.Magnitude();
      ExpectNear(face.Evaluate_Normal(uv), normal, 1e-11);
    }
  }
  EXPECT_TRUE(log.Messages().empty());

  // Parallel partials: the zero normal, unscaled.
  MeshChainScene scene;
  // Three corners on the x axis give partials (1, 0, 0) and (2, 0, 0), whose cross product is
  // exactly zero.
  CMeshFace flat;
  flat.type_ = CMeshElement::Tri3;
  flat.vertices_[0] = scene.Node(Vector3D(0, 0, 0));
  flat.vertices_[1] = scene.Node(Vector3D(1, 0, 0));
  flat.vertices_[2] = scene.Node(Vector3D(2, 0, 0));
  // Dividing by the zero length would give NaN, which equals nothing, so the exact comparisons
  // below also catch a missing guard.
  Vector3D const zero = flat.Evaluate_Normal(Vector2D(0.25, 0.25));
  EXPECT_EQ(zero.X(), 0.0);
  EXPECT_EQ(zero.Y(), 0.0);
  EXPECT_EQ(zero.Z(), 0.0);
}
