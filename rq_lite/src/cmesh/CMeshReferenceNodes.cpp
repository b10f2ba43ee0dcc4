// The reference-node table of the element types and the linear local tables. A type is
// written as the type it extends (its nodes keep their numbers) and the nodes it adds;
// fractions such as 1/3 or 2/9 are the doubles nearest to them.
#include "CMeshReferenceNodes.h"

namespace RQ
{

namespace
{

// Supplies the parameter coordinates of the nodes of each element type, and the edges and faces of
// the linear ones. Node lists are stored as increments: a lookup follows `extends` down to a type
// written out in full, then appends each added group on the way back, so the position in the
// output is the node number. Edge and face lookups instead return pointers to constant tables,
// whose entries use those same corner numbers. Reordering a node array therefore renumbers the
// nodes for everything that indexes them.
typedef CMeshElement E;
typedef CMeshReferenceNode N;

constexpr double h = 0.5;
constexpr double q = 0.25;
constexpr double t1 = 1.0 / 3;
constexpr double t2 = 2.0 / 3;
constexpr double n1 = 1.0 / 9;
constexpr double n2 = 2.0 / 9;
constexpr double n4 = 4.0 / 9;

struct NodeList
{
  N const* nodes;
  int count;
};

// Count is deduced from the array, so a list cannot disagree with its length.
template<int Count>
constexpr NodeList List(N const (&nodes)[Count])
{
  return NodeList{nodes, Count};
}

constexpr N edge2[] = {{0, 0, 0}, {1, 0, 0}};
// Becomes node 2, after the two ends.
constexpr N edge3[] = {{h, 0, 0}};
constexpr N edge4[] = {{t1, 0, 0}, {t2, 0, 0}};
constexpr N tri3[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
constexpr N tri6[] = {{h, 0, 0}, {h, h, 0}, {0, h, 0}};
constexpr N tri7[] = {{t1, t1, 0}};
// Nodes 3 and 4 lie on edge 0-1, 5 and 6 on 1-2, 7 and 8 on 2-0, each pair in the direction of its
// edge; that is why (0, 2/3) comes before (0, 1/3).
constexpr N tri9[] = {{t1, 0, 0}, {t2, 0, 0}, {t2, t1, 0}, {t1, t2, 0}, {0, t2, 0}, {0, t1, 0}};
constexpr N tri13[] = {{n2, n1, 0}, {n4, n2, 0}, {n2, n4, 0}, {n1, n2, 0}};
constexpr N quad4[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
constexpr N quad8[] = {{h, 0, 0}, {1, h, 0}, {h, 1, 0}, {0, h, 0}};
constexpr N quad9[] = {{h, h, 0}};
// The same walk around the outline as Tri9, two nodes per edge, numbered 4 to 11.
constexpr N quad12[] = {{t1, 0, 0}, {t2, 0, 0}, {1, t1, 0}, {1, t2, 0}, {t2, 1, 0}, {t1, 1, 0}, {0, t2, 0}, {0, t1, 0}};
constexpr N quad16[] = {{t1, t1, 0}, {t2, t1, 0}, {t2, t2, 0}, {t1, t2, 0}};
constexpr N tet4[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Nodes 7, 8 and 9 are the middles of 0-3, 1-3 and 2-3. This is not the order of tet4Edges, where
// 3-2 comes before 1-3, so an edge index cannot be turned into a mid-edge node by adding 4.
constexpr N tet10[] = {{h, 0, 0}, {h, h, 0}, {0, h, 0}, {0, 0, h}, {h, 0, h}, {0, h, h}};
constexpr N tet14[] = {{t1, t1, 0}, {t1, t1, t1}, {0, t1, t1}, {t1, 0, t1}};
// The body centre takes number 10 and pushes the face centres to 11 to 14. They are 10 to 13 in
// Tet14, so Tet15 has to extend Tet10 instead.
constexpr N tet15[] = {{q, q, q}, {t1, t1, 0}, {t1, t1, t1}, {0, t1, t1}, {t1, 0, t1}};
constexpr N pyra5[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr N pyra13[] = {{h, 0, 0}, {1, h, 0}, {h, 1, 0}, {0, h, 0}, {0, 0, h}, {h, 0, h}, {h, h, h}, {0, h, h}};
// The base centre, then the centres of the triangular sides: (2/3, 1/3, 1/3) is the mean of
// corners 1, 2 and 4.
constexpr N pyra18[] = {{h, h, 0}, {0, t1, t1}, {t2, t1, t1}, {t1, 0, t1}, {t1, t2, t1}};
constexpr N pyra19[] = {{t1, t1, t1}, {h, h, 0}, {0, t1, t1}, {t2, t1, t1}, {t1, 0, t1}, {t1, t2, t1}};
constexpr N prism6[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
// Nodes 6 to 8 are on the bottom triangle, 9 to 11 on the upright edges and 12 to 14 on the top
// one.
constexpr N prism15[] = {{h, 0, 0}, {h, h, 0}, {0, h, 0}, {0, 0, h}, {1, 0, h},
                         {0, 1, h}, {h, 0, 1}, {h, h, 1}, {0, h, 1}};
constexpr N prism20[] = {{t1, t1, 0}, {t1, t1, 1}, {h, h, h}, {0, h, h}, {h, 0, h}};
constexpr N prism21[] = {{t1, t1, h}, {t1, t1, 0}, {t1, t1, 1}, {h, h, h}, {0, h, h}, {h, 0, h}};
constexpr N hex8[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
constexpr N hex20[] = {{h, 0, 0}, {1, h, 0}, {h, 1, 0}, {0, h, 0}, {0, 0, h}, {1, 0, h},
                       {1, 1, h}, {0, 1, h}, {h, 0, 1}, {1, h, 1}, {h, 1, 1}, {0, h, 1}};
// Bottom and top centres, then the sides x = 0, x = 1, y = 0 and y = 1; hex8Faces lists its sides
// in another order.
constexpr N hex26[] = {{h, h, 0}, {h, h, 1}, {0, h, h}, {1, h, h}, {h, 0, h}, {h, 1, h}};
constexpr N hex27[] = {{h, h, h}, {h, h, 0}, {h, h, 1}, {0, h, h}, {1, h, h}, {h, 0, h}, {h, 1, h}};

struct NodeRow
{
  E::Type type;
  // Each chain has to end at a NoType row, because the lookup recurses along it.
  E::Type extends; // NoType for a type written out in full
  NodeList added;
};

// Hex27, for example, extends Hex20, which extends Hex8: 8 + 12 + 7 = 27 nodes.
constexpr NodeRow nodeRows[] = {
  {E::Edge2, E::NoType, List(edge2)},   {E::Edge3, E::Edge2, List(edge3)},     {E::Edge4, E::Edge2, List(edge4)},
  {E::Tri3, E::NoType, List(tri3)},     {E::Tri6, E::Tri3, List(tri6)},        {E::Tri7, E::Tri6, List(tri7)},
  {E::Tri9, E::Tri3, List(tri9)},       {E::Tri13, E::Tri9, List(tri13)},
  {E::Quad4, E::NoType, List(quad4)},   {E::Quad8, E::Quad4, List(quad8)},     {E::Quad9, E::Quad8, List(quad9)},
  {E::Quad12, E::Quad4, List(quad12)},  {E::Quad16, E::Quad12, List(quad16)},
  {E::Tet4, E::NoType, List(tet4)},     {E::Tet10, E::Tet4, List(tet10)},      {E::Tet14, E::Tet10, List(tet14)},
  {E::Tet15, E::Tet10, List(tet15)},
  {E::Pyra5, E::NoType, List(pyra5)},   {E::Pyra13, E::Pyra5, List(pyra13)},   {E::Pyra18, E::Pyra13, List(pyra18)},
  {E::Pyra19, E::Pyra13, List(pyra19)},
  {E::Prism6, E::NoType, List(prism6)}, {E::Prism15, E::Prism6, List(prism15)}, {E::Prism20, E::Prism15, List(prism20)},
  {E::Prism21, E::Prism15, List(prism21)},
  {E::Hex8, E::NoType, List(hex8)},     {E::Hex20, E::Hex8, List(hex20)},      {E::Hex26, E::Hex20, List(hex26)},
  {E::Hex27, E::Hex20, List(hex27)},
};

// The edges and faces of the linear types.
constexpr CMeshLinearPart tri3Edges[] = {{E::Edge2, {0, 1}}, {E::Edge2, {1, 2}}, {E::Edge2, {2, 0}}};
// Edge k runs from corner k to the next, so Quad8's node 4 + k is its middle.
constexpr CMeshLinearPart quad4Edges[] = {{E::Edge2, {0, 1}}, {E::Edge2, {1, 2}}, {E::Edge2, {2, 3}},
                                          {E::Edge2, {3, 0}}};
constexpr CMeshLinearPart tet4Edges[] = {{E::Edge2, {0, 1}}, {E::Edge2, {1, 2}}, {E::Edge2, {2, 0}},
                                         {E::Edge2, {0, 3}}, {E::Edge2, {3, 2}}, {E::Edge2, {1, 3}}};
constexpr CMeshLinearPart pyra5Edges[] = {{E::Edge2, {0, 1}}, {E::Edge2, {1, 2}}, {E::Edge2, {2, 3}},
                                          {E::Edge2, {3, 0}}, {E::Edge2, {0, 4}}, {E::Edge2, {4, 1}},
                                          {E::Edge2, {2, 4}}, {E::Edge2, {4, 3}}};
constexpr CMeshLinearPart prism6Edges[] = {{E::Edge2, {0, 1}}, {E::Edge2, {1, 2}}, {E::Edge2, {2, 0}},
                                           {E::Edge2, {0, 3}}, {E::Edge2, {3, 4}}, {E::Edge2, {4, 5}},
                                           {E::Edge2, {5, 3}}, {E::Edge2, {1, 4}}, {E::Edge2, {2, 5}}};
constexpr CMeshLinearPart hex8Edges[] = {{E::Edge2, {0, 1}}, {E::Edge2, {1, 2}}, {E::Edge2, {2, 3}},
                                         {E::Edge2, {3, 0}}, {E::Edge2, {0, 4}}, {E::Edge2, {4, 5}},
                                         {E::Edge2, {5, 6}}, {E::Edge2, {6, 7}}, {E::Edge2, {7, 4}},
                                         {E::Edge2, {1, 5}}, {E::Edge2, {2, 6}}, {E::Edge2, {3, 7}}};

// Corners are ordered so that the right-hand normal points out of the cell, here and in the other
// face tables: 1, 0, 2 on the plane z = 0 gives -z. Swapping two corners would turn that face
// inwards.
constexpr CMeshLinearPart tet4Faces[] = {{E::Tri3, {3, 0, 1}}, {E::Tri3, {1, 0, 2}}, {E::Tri3, {1, 2, 3}},
                                         {E::Tri3, {0, 3, 2}}};
constexpr CMeshLinearPart pyra5Faces[] = {{E::Quad4, {0, 3, 2, 1}}, {E::Tri3, {3, 0, 4}}, {E::Tri3, {4, 0, 1}},
                                          {E::Tri3, {4, 1, 2}}, {E::Tri3, {2, 3, 4}}};
constexpr CMeshLinearPart prism6Faces[] = {{E::Tri3, {1, 0, 2}}, {E::Tri3, {5, 3, 4}}, {E::Quad4, {0, 1, 4, 3}},
                                           {E::Quad4, {2, 0, 3, 5}}, {E::Quad4, {1, 2, 5, 4}}};
constexpr CMeshLinearPart hex8Faces[] = {{E::Quad4, {0, 3, 2, 1}}, {E::Quad4, {4, 5, 6, 7}}, {E::Quad4, {0, 1, 5, 4}},
                                         {E::Quad4, {1, 2, 6, 5}}, {E::Quad4, {2, 3, 7, 6}}, {E::Quad4, {3, 0, 4, 7}}};

struct PartList
{
  E::Type type;
  CMeshLinearPart const* parts;
  int count;
};

template<int Count>
constexpr PartList Parts(E::Type type, CMeshLinearPart const (&parts)[Count])
{
  return PartList{type, parts, Count};
}

// Only linear types with edges of their own are listed; Edge2 and the higher-order types are not
// found.
constexpr PartList edgeLists[] = {Parts(E::Tri3, tri3Edges),   Parts(E::Quad4, quad4Edges),
                                  Parts(E::Tet4, tet4Edges),   Parts(E::Pyra5, pyra5Edges),
                                  Parts(E::Prism6, prism6Edges), Parts(E::Hex8, hex8Edges)};
constexpr PartList faceLists[] = {Parts(E::Tet4, tet4Faces), Parts(E::Pyra5, pyra5Faces),
                                  Parts(E::Prism6, prism6Faces), Parts(E::Hex8, hex8Faces)};

// A miss clears both outputs, so no stale pointer is left with the caller.
template<int Count>
bool Parts_Of(E::Type type, PartList const (&lists)[Count], CMeshLinearPart const** parts, int* count)
{
  for (PartList const& list : lists)
    if (list.type == type)
    {
      *parts = list.parts;
      *count = list.count;
      return true;
    }
  *parts = nullptr;
  *count = 0;
  return false;
}

} // namespace

// The caller's buffer must hold all nodes of the type, up to 27. For a type without a row the
// count is 0 and the buffer is left as it was.
bool CMeshReferenceNodes_Of(CMeshElement::Type type, CMeshReferenceNode* nodes, int* count)
{
  *count = 0;
  for (NodeRow const& row : nodeRows)
    if (row.type == type)
    {
      // Has to come before the loop, since the nested call resets the count and fills the lower
      // numbers. For Tri7 it leaves 6 nodes from Tri3 and Tri6, and the centre is then written at
      // index 6.
      if (row.extends != E::NoType)
        CMeshReferenceNodes_Of(row.extends, nodes, count);
      for (int k = 0; k < row.added.count; ++k)
        nodes[(*count)++] = row.added.nodes[k];
      return true;
    }
  return false;
}

bool CMeshLinearEdges_Of(CMeshElement::Type type, CMeshLinearPart const** edges, int* count)
{
  return Parts_Of(type, edgeLists, edges, count);
}

bool CMeshLinearFaces_Of(CMeshElement::Type type, CMeshLinearPart const** faces, int* count)
{
  return Parts_Of(type, faceLists, faces, count);
}

} // namespace RQ
