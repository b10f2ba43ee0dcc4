// Groups of every topology: built from a filled builder with one element map per
// record, refused at the first element whose record is missing or incomplete with that
// item's text, answering their topology and basis queries; copies and clones deep in
// the element maps and sharing the DOF array; the DOF view re-pointed; the dump; a group
// of finished maps taken over, refused for a map of another DOF count or no basis.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "FieldAssociativityTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// A grid group of its grid's dimension is a cell group; one a dimension lower a trace
// group, on the connectivity base.
template<int D>
using Coordinates = DLA::VectorS<D, double>;
// These are checked at compile time, so a wrong trait stops the build. A line in a TopoD1 grid has
// the grid's own dimension, so it is a cell group with NullBase.
static_assert(std::is_same<XFieldGroupLineTraits<PhysD2, TopoD1>::BaseType, NullBase>::value, "line cells");
static_assert(std::is_same<XFieldGroupAreaTraits<PhysD3, TopoD2, Quad>::BaseType, NullBase>::value, "surface cells");
static_assert(std::is_same<XFieldGroupSpacetimeTraits<PhysD4, TopoD4, Pentatope>::T, Coordinates<4>>::value, "4-D nodes");
// A node is one dimension below a line grid, so its base carries connectivity. The coordinate
// length follows the physical dimension, here 1.
static_assert(std::is_same<XFieldGroupNodeTraits<PhysD1, TopoD1>::BaseType,
                           ElementConnectivityBase<Coordinates<1>>>::value, "line-grid traces");
// The same line traits as in the first check, but in a TopoD2 grid: the grid's dimension alone
// turns the line from a cell into a trace.
static_assert(std::is_same<XFieldGroupLineTraits<PhysD3, TopoD2>::BaseType,
                           ElementConnectivityBase<Coordinates<3>>>::value, "surface-grid traces");
static_assert(std::is_same<XFieldGroupVolumeTraits<PhysD4, TopoD4, Tet>::BaseType,
                           ElementConnectivityBase<Coordinates<4>>>::value, "space-time-grid traces");
static_assert(std::is_same<FieldGroupVolumeTraits<Hex, double>::BaseType, NullBase>::value, "solution cells");

// Filled by brace lists in member order, so reordering the fields would silently swap the three
// int values.
struct Expected
{
  // A reference is enough, because the objects typeid yields live until the program ends.
  const std::type_info& topology;
  int nTrace;
  int nBasis;
  int order;
  BasisFunctionCategory category;
};

// Builds a group of three overlapping elements and checks what it answers and holds.
template<class Traits>
void checkBuilt(const typename FieldAssociativity<Traits>::BasisType* basis, const Expected& expected)
{
  typedef typename Traits::TopologyType Topology;
  const std::string where = expected.topology.name();
  // The builder starts with no elements. After fill it has one record for each row of globals,
  // which the count of 3 below confirms.
  BuilderOf<Topology> builder(basis, 0);
  const std::vector<std::vector<int>> globals = numbering(3, basis->nBasis(), 2);
  fill<Topology>(builder, globals);
  const FieldAssociativity<Traits> group(builder);
  // The plain queries go through the base, as a caller that knows only the value and base types
  // would make them. The basis and the maps are read through the typed group.
  const FieldAssociativityBase<typename Traits::T, typename Traits::BaseType>& root = group;

  EXPECT_EQ(root.nElem(), 3) << where;
  // Building attaches no DOF array: the view stays null with count 0 until setDOF is called.
  EXPECT_EQ(root.nDOF(), 0) << where;
  EXPECT_EQ(root.DOF(), nullptr) << where;
  EXPECT_EQ(group.basis(), basis) << where;
  EXPECT_TRUE(root.topoTypeID() == expected.topology) << where;
  EXPECT_EQ(root.nTrace(), expected.nTrace) << where;
  EXPECT_EQ(root.nBasis(), expected.nBasis) << where;
  EXPECT_EQ(root.order(), expected.order) << where;
  EXPECT_EQ(root.basisCategory(), expected.category) << where;
  for (int e = 0; e < 3; e++)
  {
    typename Traits::ElementAssociativityType map;
    // Assigning the builder's record to a default-constructed map finishes it independently of the
    // group, which gives the dump below something to be compared with.
    map = builder.getAssociativity(e);
    EXPECT_EQ(dumpOf(group.associativity(e)), dumpOf(map)) << where << " element " << e;
    // The ranks 10, 11 and 12 differ from the element indices, so a group that stored the index as
    // the rank would fail here.
    EXPECT_EQ(group.associativity(e).rank(), 10 + e) << where;
    std::vector<int> mapping(basis->nBasis());
    group.associativity(e).getGlobalMapping(mapping.data(), basis->nBasis());
    EXPECT_EQ(mapping, globals[e]) << where << " element " << e;
  }
  // Index 3 is one past the last element, the smallest index the upper bound must refuse.
  EXPECT_VARN_TEXT(group.associativity(3), AssertionException, assertionText("(elem >= 0) && (elem < nElem_)"));

  // No element: an empty group.
  const FieldAssociativity<Traits> empty(BuilderOf<Topology>(basis, 0));
  EXPECT_EQ(empty.nElem(), 0) << where;
  // The basis alone answers this query, so it holds even where there is no element to ask.
  EXPECT_EQ(empty.nBasis(), expected.nBasis) << where;
}

template<class T>
using TetGroup = FieldAssociativity<FieldGroupVolumeTraits<Tet, T>>;
typedef FieldAssociativity<FieldGroupAreaTraits<Triangle, double>> TriangleGroup;

// A group of n elements of the linear tetrahedron, element e on DOFs e to e + 3.
template<class T = double>
TetGroup<T> tetGroup(int n)
{
  BuilderOf<Tet> builder(BasisFunctionVolumeBase<Tet>::LagrangeP1, 0);
  fill<Tet>(builder, numbering(n, 4, 1));
  return TetGroup<T>(builder);
}

// Building a group of three elements: element 0 complete, element 1 as leave leaves it,
// element 2 never handed out.
template<class Topology, class Leave>
std::function<void()> refusal(const BasisOf<Topology>* basis, Leave leave)
{
  // Both captures are by value, so the returned function does not depend on this call's arguments.
  // Nothing is built, and so nothing thrown, until it is called.
  return [basis, leave] {
    BuilderOf<Topology> builder(basis, 3);
    RecordOf<Topology>& first = builder.setAssociativity(0);
    first.setRank(0);
    first.setGlobalMapping(numbers(basis->nBasis(), 0));
    // Element 2 stays untouched throughout. A constructor that checked every hand-out before any
    // record would therefore report element 2 instead of the item missing from element 1.
    leave(builder);
    // The constructor is the step expected to throw; the group itself is not used.
    const FieldAssociativity<FieldGroupTraitsBase<Topology, double, NullBase>> group(builder);
  };
}

// A grid-trace-like group: a base beyond the DOF map, which the class that adds it copies.
template<class T>
class TraceBase : public FieldAssociativityBase<T, TraceBase<T>> {};
// TraceBase passes itself as the base type, so a group with these traits derives from TraceBase,
// which in turn derives from the common base.
struct TraceTraits : FieldGroupTraitsBase<Line, DLA::VectorS<2, double>, TraceBase<DLA::VectorS<2, double>>> {};

} // namespace

TEST(FieldAssociativity, EveryTopologyBuildsFromAFilledBuilder)
{
  const BasisFunctionCategory legendre = BasisFunctionCategory_Legendre, lagrange = BasisFunctionCategory_Lagrange;
  const BasisFunctionCategory hierarchical = BasisFunctionCategory_Hierarchical;
  // The numbers are traces, basis functions and order. A node counts one trace and one function at
  // order 0.
  checkBuilt<NodeGroupTraits>(BasisFunctionNodeBase::singleton(), {typeid(Node), 1, 1, 0, legendre});
  checkBuilt<XFieldGroupLineTraits<PhysD2, TopoD1>>(BasisFunctionLineBase::LagrangeP3, {typeid(Line), 2, 4, 3, lagrange});
  // Three nodes, two DOFs on each of three edges and one in the cell make 10. The four-component
  // value type does not change that count.
  checkBuilt<FieldGroupAreaTraits<Triangle, DLA::VectorS<4, double>>>(BasisFunctionAreaBase<Triangle>::HierarchicalP3,
                                                                       {typeid(Triangle), 3, 10, 3, hierarchical});
  checkBuilt<XFieldGroupAreaTraits<PhysD3, TopoD2, Quad>>(BasisFunctionAreaBase<Quad>::LagrangeP2,
                                                          {typeid(Quad), 4, 9, 2, lagrange});
  checkBuilt<FieldGroupVolumeTraits<Tet, DLA::MatrixSymS<3, double>>>(BasisFunctionVolumeBase<Tet>::LagrangeP2,
                                                                       {typeid(Tet), 4, 10, 2, lagrange});
  // Order 1 in each of three directions gives 2 * 2 * 2 = 8 functions.
  checkBuilt<XFieldGroupVolumeTraits<PhysD3, TopoD3, Hex>>(BasisFunctionVolumeBase<Hex>::LegendreP1,
                                                           {typeid(Hex), 6, 8, 1, legendre});
  // Five nodes and one DOF on each of the ten edges make 15.
  checkBuilt<XFieldGroupSpacetimeTraits<PhysD4, TopoD4, Pentatope>>(BasisFunctionSpacetimeBase<Pentatope>::LagrangeP2,
                                                                    {typeid(Pentatope), 5, 15, 2, lagrange});
}

TEST(FieldAssociativity, RefusedAtTheFirstIncompleteElementWithItsFirstMissingItem)
{
  struct Case
  {
    std::string what;
    std::function<void()> build;
    std::string text;
  };
  // The lambda is generic because each topology has its own builder type. It sets a complete
  // mapping, so the rank is the only thing missing.
  auto noRank = [](auto& builder) { builder.setAssociativity(1).setGlobalMapping(numbers(builder.nBasis(), 0)); };
  // The first two cases separate a record that was never handed out from one handed out but left
  // empty. For the empty one the rank is reported, so the rank is checked before the mappings.
  const std::vector<Case> cases = {
    {"element 1 never handed out", refusal<Triangle>(BasisFunctionAreaBase<Triangle>::LagrangeP2, [](auto&) {}),
     assertionText("isSetassoc_[elem]", "elem = 1, nElem_ = 3")},
    {"element 1 handed out, nothing set", refusal<Quad>(BasisFunctionAreaBase<Quad>::LagrangeP2, [](auto& b) { b.setAssociativity(1); }),
     assertionText("isSetRank_")},
    {"no rank", refusal<Hex>(BasisFunctionVolumeBase<Hex>::LagrangeP2, noRank), assertionText("isSetRank_")},
    {"node record without its DOF", refusal<Node>(BasisFunctionNodeBase::singleton(), [](auto& b) { b.setAssociativity(1).setRank(1); }),
     assertionText("isSetNodeGlobalMapping_")},
    {"line without its interior", refusal<Line>(BasisFunctionLineBase::LagrangeP3, [](auto& b) {
       // Order 3 has four DOFs on a line: the two ends set here and two interior ones, which are
       // tracked under the edge flag.
       auto& r = b.setAssociativity(1);
       r.setRank(1);
       r.setNodeGlobalMapping(std::vector<int>{0, 1});
     }), assertionText("isSetEdgeGlobalMapping_[n]")},
    {"triangle without its nodes", refusal<Triangle>(BasisFunctionAreaBase<Triangle>::LagrangeP3, [](auto& b) {
       // The six edge DOFs start at 3 and the cell has DOF 9, so only the places of nodes 0 to 2
       // stay open. Later items being set must not hide the missing nodes.
       auto& r = b.setAssociativity(1);
       r.setRank(1);
       r.setEdgeGlobalMapping(numbers(6, 3));
       r.setCellGlobalMapping(numbers(1, 9));
     }), assertionText("isSetNodeGlobalMapping_[n]")},
    {"quad without its cell", refusal<Quad>(BasisFunctionAreaBase<Quad>::LagrangeP2, [](auto& b) {
       // Four nodes and four edges give 8 of the 9 DOFs; the missing one belongs to the cell.
       auto& r = b.setAssociativity(1);
       r.setRank(1);
       r.setNodeGlobalMapping(numbers(4, 0));
       r.setEdgeGlobalMapping(numbers(4, 4));
     }), assertionText("isSetCellGlobalMapping_[n]")},
    {"tet with one face of four", refusal<Tet>(BasisFunctionVolumeBase<Tet>::LagrangeP3, [](auto& b) {
       // Order 3 has 4 node, 12 edge and 4 face DOFs. Nodes and edges use 0 to 15, so the one face
       // set gets 16. It is face 0, hence the refusal at n = 1.
       auto& r = b.setAssociativity(1);
       r.setRank(1);
       r.setNodeGlobalMapping(numbers(4, 0));
       r.setEdgeGlobalMapping(numbers(12, 4));
       const int face = 16;
       r.setFaceGlobalMapping(&face, 1, CanonicalTraceToCell(0, 1));
     }), assertionText("isSetFaceGlobalMapping_[n]", "n = 1")},
    {"hex without its cell", refusal<Hex>(BasisFunctionVolumeBase<Hex>::LagrangeP2, [](auto& b) {
       // Nodes, edges and faces give 8 + 12 + 6 = 26 of the 27 DOFs, leaving only the cell's own.
       auto& r = b.setAssociativity(1);
       r.setRank(1);
       r.setNodeGlobalMapping(numbers(8, 0));
       r.setEdgeGlobalMapping(numbers(12, 8));
       r.setFaceGlobalMapping(numbers(6, 20));
     }), assertionText("isSetCellGlobalMapping_[n]", "n = 0")},
    {"pentatope without its areas", refusal<Pentatope>(BasisFunctionSpacetimeBase<Pentatope>::LagrangeP3, [](auto& b) {
       // Five node DOFs and two on each of ten edges make 25. At order 3 each triangular area has
       // a DOF too, and none of those is set.
       auto& r = b.setAssociativity(1);
       r.setRank(1);
       r.setNodeGlobalMapping(numbers(5, 0));
       r.setEdgeGlobalMapping(numbers(20, 5));
     }), assertionText("isSetAreaGlobalMapping_[n]", "n = 0")},
  };
  for (const Case& c : cases)
  {
    // Catching by hand lets each failure name its case, and the loop goes on to the next one. An
    // exception of another type is not caught here and ends the test.
    try
    {
      c.build();
      ADD_FAILURE() << c.what << ": built";
    }
    catch (const AssertionException& e)
    {
      EXPECT_EQ(developerText(e), c.text) << c.what;
    }
  }
}

TEST(FieldAssociativity, AssignmentCopiesTheMapsAndSharesTheDOFs)
{
  // The groups only point into this vector, so it is declared before them and outlives them. Five
  // elements on DOFs e to e + 3 reach DOF 7, hence 8 values.
  std::vector<double> dof = valuesOf<double>(8, 1);
  // Held by pointer so that the source can be destroyed while the target is still in use.
  auto source = std::make_unique<TetGroup<double>>(tetGroup(5));
  source->setDOF(dof.data(), 8);
  TetGroup<double> target = tetGroup(2);
  const std::string sourceDump = dumpOf(*source);
  // Without this difference the comparison after the assignment would prove nothing.
  ASSERT_NE(dumpOf(target), sourceDump);

  target = *source;
  EXPECT_EQ(target.nElem(), 5);
  // The same address, not equal values, is what shows that the array is shared.
  EXPECT_EQ(target.DOF(), dof.data());
  EXPECT_EQ(target.nDOF(), 8);
  EXPECT_EQ(target.basis(), source->basis());
  EXPECT_EQ(dumpOf(target), sourceDump);
  // Different addresses show that the target has map storage of its own.
  EXPECT_NE(&target.associativity(0), &source->associativity(0));

  // A value scattered through one is gathered through the other.
  ElementOf<double, Tet> elem(BasisFunctionVolumeBase<Tet>::LagrangeP1);
  for (int k = 0; k < 4; k++)
    elem.DOF(k) = -k;
  // Element 4 covers DOFs 4 to 7. The write lands in the shared vector, so from here on sourceDump
  // no longer describes either group.
  target.setElement(elem, 4);
  ElementOf<double, Tet> back(BasisFunctionVolumeBase<Tet>::LagrangeP1);
  source->getElement(back, 4);
  for (int k = 0; k < 4; k++)
    EXPECT_EQ(back.DOF(k), -k);

  // Each owns its maps: the copy outlives the source intact.
  const std::string copied = dumpOf(target);
  // The text is taken again after the scatter and before this reset. A target still using the
  // source's maps would now read freed memory; the DOF values belong to the vector and remain.
  source.reset();
  EXPECT_EQ(dumpOf(target), copied);

  // Assigning a group to itself changes nothing, not even the maps' storage.
  const auto* maps = &target.associativity(0);
  const TetGroup<double>& alias = target;
  target = alias;
  // An assignment that released or rebuilt the maps before copying would lose its own source, so
  // the storage must be left alone.
  EXPECT_EQ(&target.associativity(0), maps);
  EXPECT_EQ(dumpOf(target), copied);
}

TEST(FieldAssociativity, CloneIsDeepInTheMapsAndSharesTheDOFArray)
{
  // Three elements on DOFs e to e + 3 reach DOF 5, hence 6 values.
  std::vector<DLA::VectorS<3, double>> dof = valuesOf<DLA::VectorS<3, double>>(6, 1);
  auto source = std::make_unique<TetGroup<DLA::VectorS<3, double>>>(tetGroup<DLA::VectorS<3, double>>(3));
  source->setDOF(dof.data(), 6);
  const FieldAssociativityBase<DLA::VectorS<3, double>, NullBase>& root = *source;
  std::unique_ptr<FieldAssociativityBase<DLA::VectorS<3, double>, NullBase>> copy = root.clone();
  ASSERT_NE(copy, nullptr);
  // typeid on the dereferenced pointer gives the dynamic type. It shows that clone through the
  // base kept the full group type, which the static_cast below relies on.
  EXPECT_TRUE(typeid(*copy) == typeid(TetGroup<DLA::VectorS<3, double>>));
  const auto& typed = static_cast<const TetGroup<DLA::VectorS<3, double>>&>(*copy);
  EXPECT_EQ(copy->DOF(), dof.data());
  EXPECT_EQ(copy->nDOF(), 6);
  EXPECT_EQ(typed.basis(), source->basis());
  const std::string sourceDump = dumpOf(*source);
  EXPECT_EQ(dumpOf(*copy), sourceDump);
  EXPECT_NE(&typed.associativity(2), &source->associativity(2));

  // The owner re-points the copy; the source keeps its view.
  std::vector<DLA::VectorS<3, double>> other = valuesOf<DLA::VectorS<3, double>>(6, 100);
  // This replaces only the copy's pointer and count; neither value array is written.
  copy->setDOF(other.data(), 6);
  EXPECT_EQ(source->DOF(), dof.data());
  ElementOf<DLA::VectorS<3, double>, Tet> elem(BasisFunctionVolumeBase<Tet>::LagrangeP1);
  typed.getElement(elem, 0);
  // Local DOF 0 of element 0 is global DOF 3, not 0, so a gather that ignored the map would fail
  // here.
  EXPECT_TRUE(same(elem.DOF(0), other[3]));

  source.reset();
  // The expected text is the source's old dump with only the DOF line replaced, so every map line
  // must still match after the source is gone.
  EXPECT_EQ(dumpOf(*copy), [&] {
    std::string text = sourceDump;
    std::ostringstream line;
    line << "  DOF_[] =";
    for (const auto& v : other) line << "(" << v << ") ";
    // The replaced stretch runs up to the first newline. That works because a vector prints on one
    // line; a matrix value, which prints over several, would be cut short.
    const std::size_t at = text.find("  DOF_[] =");
    return text.replace(at, text.find('\n', at) - at, line.str());
  }());

  // A group not yet attached, and one without elements.
  const TetGroup<double> unattached = tetGroup(2);
  typedef FieldAssociativityBase<double, NullBase> ScalarRoot;
  const auto bare = static_cast<const ScalarRoot&>(unattached).clone();
  EXPECT_EQ(bare->DOF(), nullptr);
  EXPECT_EQ(bare->nDOF(), 0);
  EXPECT_EQ(dumpOf(*bare), dumpOf(unattached));
  // The temporary group lives until the end of the full expression, so it still exists while it is
  // cloned.
  EXPECT_EQ(static_cast<const ScalarRoot&>(tetGroup(0)).clone()->nElem(), 0);
}

TEST(FieldAssociativity, AGroupWithABaseBeyondItsMapClonesToNothingAtThisLevel)
{
  BuilderOf<Line> builder(BasisFunctionLineBase::LagrangeP1, 0);
  fill<Line>(builder, numbering(2, 2, 1));
  const FieldAssociativity<TraceTraits> group(builder);
  const TraceBase<DLA::VectorS<2, double>>& base = group;
  // A caller cloning through such a base must be ready for null: at this level no partial copy
  // without the added base data is returned.
  EXPECT_EQ(base.clone(), nullptr);
  EXPECT_EQ(base.nElem(), 2);
}

TEST(FieldAssociativity, TheDOFViewIsRepointedOnlyToAnArrayOfItsCount)
{
  TetGroup<double> group = tetGroup(1);
  std::vector<double> dof(4, 2.0);
  group.setDOF(dof.data(), 4);
  EXPECT_VARN_TEXT(group.setDOF(nullptr, 4), AssertionException, assertionText("DOF != nullptr || nDOF == 0"));
  EXPECT_VARN_TEXT(group.setDOF(dof.data(), -1), AssertionException, assertionText("nDOF >= 0"));
  // Both refused calls leave the earlier pointer and count in place, so the arguments are checked
  // before either is stored.
  EXPECT_EQ(group.DOF(), dof.data());
  EXPECT_EQ(group.nDOF(), 4);
  // Null is accepted only together with count 0, and that pair detaches the group from its array.
  group.setDOF(nullptr, 0);
  EXPECT_EQ(group.DOF(), nullptr);
  EXPECT_EQ(group.nDOF(), 0);
}

TEST(FieldAssociativity, Dump)
{
  // One triangle in a field of three scalars, at indent 2.
  BuilderOf<Triangle> builder(BasisFunctionAreaBase<Triangle>::LagrangeP1, 1);
  RecordOf<Triangle>& record = builder.setAssociativity(0);
  // The rank is needed to build the group, yet it does not appear in the dump below.
  record.setRank(0);
  record.setGlobalMapping(std::vector<int>{0, 1, 2});
  TriangleGroup group(builder);
  std::vector<double> dof = {1, 2.5, 3};
  group.setDOF(dof.data(), 3);
  // Nested lines go two columns deeper, but nodeList stands at twice its map's indent: 12 for a
  // map at 6 here, and 8 for a map at 4 in the node dump. Each DOF value is followed by a space,
  // the last one included.
  EXPECT_EQ(dumpOf(group, 2), "  FieldAssociativity:  nElem_ = 1  nDOF_ = 3\n"
                              "    DOF_[] =(1) (2.5) (3) \n"
                              "    assoc_[0]:\n"
                              "      ElementAssociativity<TopoD2>: order_ = 1  nNode_ = 3  nEdge_ = 0  nCell_ = 0"
                              "  edgeSign_ = 1 1 1\n"
                              "            nodeList = 0 1 2\n");

  // Nothing: two lines; indent 0.
  EXPECT_EQ(dumpOf(TriangleGroup(BuilderOf<Triangle>(BasisFunctionAreaBase<Triangle>::LagrangeP1, 0))),
            "FieldAssociativity:  nElem_ = 0  nDOF_ = 0\n  DOF_[] =\n");

  // Vector and symmetric-matrix values; a node group's map.
  BuilderOf<Node> nodes(BasisFunctionNodeBase::singleton(), 0);
  fill<Node>(nodes, {{0}});
  FieldAssociativity<NodeGroupTraits> node(nodes);
  std::vector<DLA::VectorS<2, double>> points(1);
  points[0] = {1, 2};
  node.setDOF(points.data(), 1);
  // For a node the list ends in a space before the newline, unlike the triangle's, so the two
  // texts cannot share one pattern.
  EXPECT_EQ(dumpOf(node), "FieldAssociativity:  nElem_ = 1  nDOF_ = 1\n  DOF_[] =(1, 2) \n  assoc_[0]:\n"
                          "    ElementAssociativity<TopoD0>: order_ = 0  nNode_ = 1\n        nodeList = 0 \n");
  // A group without elements can still view an array, and its values are dumped all the same.
  TetGroup<DLA::MatrixSymS<3, double>> tensors = tetGroup<DLA::MatrixSymS<3, double>>(0);
  std::vector<DLA::MatrixSymS<3, double>> m(2);
  // A symmetric 3 by 3 matrix stores six entries, the lower triangle row by row: 1, then 2 3, then
  // 4 5 6. Mirrored in print, the first row reads 1, 2, 4. In the second matrix -i is an integer,
  // so its first entry prints as 0 and not as -0.
  for (int i = 0; i < 6; i++)
  {
    m[0].data()[i] = i + 1;
    m[1].data()[i] = -i;
  }
  tensors.setDOF(m.data(), 2);
  EXPECT_EQ(dumpOf(tensors), "FieldAssociativity:  nElem_ = 0  nDOF_ = 2\n"
                             "  DOF_[] =(1, 2, 4, \n2, 3, 5, \n4, 5, 6, \n) (0, -1, -3, \n-1, -2, -4, \n-3, -4, -5, \n) \n");

  // A negative indent writes nothing.
  std::ostringstream out;
  // The empty stream afterwards shows that the exception comes before the first character is
  // written.
  EXPECT_THROW(group.dump(-1, out), std::length_error);
  EXPECT_EQ(out.str(), "");
}

namespace
{
// The finished maps of a filled builder's records.
template<class Traits, class Builder>
std::vector<typename Traits::ElementAssociativityType> mapsOf(const Builder& builder)
{
  // The vector is sized first and each map is then assigned from its record, so the map type must
  // be default constructible. Traits appears only in the return type and has to be named by the
  // caller.
  std::vector<typename Traits::ElementAssociativityType> maps(builder.nElem());
  for (int e = 0; e < builder.nElem(); e++)
    maps[e] = builder.getAssociativity(e);
  return maps;
}

// A group of three finished maps taken over is the group of their builder; a map of
// another DOF count, or no basis, is refused with the maps left as they were.
template<class Traits>
void checkFromMaps(const typename FieldAssociativity<Traits>::BasisType* basis,
                   const typename FieldAssociativity<Traits>::BasisType* other)
{
  typedef typename Traits::TopologyType Topology;
  const std::string where = typeid(Topology).name();
  BuilderOf<Topology> builder(basis, 0);
  fill<Topology>(builder, numbering(3, basis->nBasis(), 2));
  const FieldAssociativity<Traits> fromBuilder(builder);
  std::vector<typename Traits::ElementAssociativityType> maps = mapsOf<Traits>(builder);
  // The maps are handed over, not copied. The vector is read again below on purpose, to see that
  // the group emptied it.
  const FieldAssociativity<Traits> fromMaps(basis, std::move(maps));
  EXPECT_EQ(dumpOf(fromMaps), dumpOf(fromBuilder)) << where;
  EXPECT_EQ(fromMaps.basis(), basis) << where;
  EXPECT_EQ(fromMaps.nElem(), 3) << where;
  EXPECT_TRUE(maps.empty()) << where;

  // Element 1 made for the other basis, of another DOF count.
  BuilderOf<Topology> odd(other, 0);
  fill<Topology>(odd, numbering(3, other->nBasis(), 5));
  std::vector<typename Traits::ElementAssociativityType> mixed = mapsOf<Traits>(builder);
  // Only the middle map is replaced. Element 0 passes, so the message must name element 1, and a
  // check of the first map alone would miss the fault.
  mixed[1] = odd.getAssociativity(1);
  // Recorded beforehand, because the refused constructor receives the vector as an rvalue and
  // could have emptied it.
  const std::string before = dumpOf(mixed[0]) + dumpOf(mixed[1]) + dumpOf(mixed[2]);
  // The inner parentheses stop the macro from splitting the expression at its commas. std::move
  // only casts, so the vector stays whole if the checks run before anything is taken from it.
  EXPECT_VARN_TEXT((FieldAssociativity<Traits>(basis, std::move(mixed))), AssertionException,
                   assertionText("maps[elem].nDOF() == basis->nBasis()", "elem = 1"));
  // An assertion that ends the test here, since the next line indexes three elements.
  ASSERT_EQ(mixed.size(), 3u) << where;
  EXPECT_EQ(dumpOf(mixed[0]) + dumpOf(mixed[1]) + dumpOf(mixed[2]), before) << where;
  // The vector still holds the wrong map, so this text also shows that the basis is checked before
  // the counts. GCC and Clang expand NULL to __null, which is why that spelling appears in the
  // text.
  EXPECT_VARN_TEXT((FieldAssociativity<Traits>(nullptr, std::move(mixed))), AssertionException,
                   assertionText("basis != __null"));
  EXPECT_EQ(mixed.size(), 3u) << where;

  // No map: an empty group.
  const FieldAssociativity<Traits> empty(basis, std::vector<typename Traits::ElementAssociativityType>());
  EXPECT_EQ(empty.nElem(), 0) << where;
}
} // namespace

TEST(FieldAssociativity, AGroupOfFinishedMapsIsTheGroupOfTheirBuilder)
{
  // The second basis must differ from the first in DOF count, or the mixed vector would be
  // accepted: 4 against 2 here.
  checkFromMaps<XFieldGroupLineTraits<PhysD2, TopoD1>>(BasisFunctionLineBase::LagrangeP3,
                                                       BasisFunctionLineBase::LagrangeP1);
  checkFromMaps<FieldGroupAreaTraits<Triangle, double>>(BasisFunctionAreaBase<Triangle>::HierarchicalP1,
                                                        BasisFunctionAreaBase<Triangle>::HierarchicalP2);
  // The DOF counts are 4 and 10. It is the count that the check compares, so the second basis may
  // also be of another category.
  checkFromMaps<XFieldGroupVolumeTraits<PhysD3, TopoD3, Tet>>(BasisFunctionVolumeBase<Tet>::HierarchicalP1,
                                                              BasisFunctionVolumeBase<Tet>::LagrangeP2);
  checkFromMaps<XFieldGroupSpacetimeTraits<PhysD4, TopoD4, Pentatope>>(
    BasisFunctionSpacetimeBase<Pentatope>::LagrangeP2, BasisFunctionSpacetimeBase<Pentatope>::LagrangeP1);
}
