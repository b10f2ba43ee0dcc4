// CMeshCell: building a cell from its bounding faces (the face-assembly constructor) and
// renumbering a cell by a rotation of its reference element. A rotation cuts the cell into
// the faces of its cell-face table, moves and turns the faces as the rotation carries them
// and builds the cell again from the moved faces, so every edge, face and mid-cell node
// moves with the corners that span it.
#include <array>

#include "rq/base/CharString.h"
#include "rq/cmesh/CMeshCell.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshFace.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

using E = CMeshElement;

// The most faces a cell has (the hexahedron's six).
constexpr int maxFaces = 6;

// Node `slot` of face `face` of the faces handed in; face -1 is the mid-cell node.
struct FaceSlot
{
  signed char face;
  signed char slot;
};

// What turning a face does when it moves: nothing, Rotate_CCW or Rotate_CW.
enum Turn : signed char
{
  Keep = 0,
  CCW = 1,
  CW = -1
};

// The new face f takes the old face `from`, turned.
struct FaceMove
{
  signed char from;
  Turn turn;
};

// The rotation of one family about one face of its cell-face table.
struct Rotation
{
  int faceIndex;
  FaceMove moves[maxFaces];
};

// One cell family: its four types (linear; quadratic without face nodes; with face nodes;
// with the mid-cell node and face nodes), where each node comes from in the bounding
// faces (corners, then the edge nodes, then the face nodes; the mid-cell node, where the
// type has one, between the edge and the face nodes), and the rotations it provides.
struct Family
{
  E::Type types[4];
  int numFaces;
  int numCorners;
  FaceSlot corners[8];
  int numEdges;
  FaceSlot edges[12];
  FaceSlot faceNodes[maxFaces];
  int numRotations;
  Rotation rotations[2];
};

Family const families[] = {
  {{E::Tet4, E::Tet10, E::Tet14, E::Tet15},
   4,
   4,
   {{0, 1}, {0, 2}, {1, 2}, {0, 0}},
   6,
   {{0, 4}, {1, 5}, {1, 4}, {0, 3}, {0, 5}, {2, 4}},
   {{1, 6}, {2, 6}, {3, 6}, {0, 6}},
   2,
   {{0, {{0, CCW}, {2, CW}, {3, CCW}, {1, Keep}}}, {1, {{3, CCW}, {1, CCW}, {0, CCW}, {2, CCW}}}}},
  {{E::Pyra5, E::Pyra13, E::Pyra18, E::Pyra19},
   5,
   5,
   {{0, 0}, {0, 3}, {0, 2}, {0, 1}, {1, 2}},
   8,
   {{0, 7}, {0, 6}, {0, 5}, {0, 4}, {1, 4}, {2, 5}, {3, 5}, {1, 5}},
   {{0, 8}, {1, 6}, {3, 6}, {2, 6}, {4, 6}},
   1,
   {{0, {{0, CCW}, {4, Keep}, {1, CW}, {2, Keep}, {3, CCW}}}}},
  {{E::Prism6, E::Prism15, E::Prism20, E::Prism21},
   5,
   6,
   {{0, 1}, {0, 0}, {0, 2}, {1, 1}, {1, 2}, {1, 0}},
   9,
   {{0, 3}, {0, 5}, {0, 4}, {2, 7}, {2, 5}, {3, 7}, {1, 4}, {1, 5}, {1, 3}},
   {{0, 6}, {1, 6}, {4, 8}, {3, 8}, {2, 8}},
   1,
   {{0, {{0, CCW}, {1, CW}, {3, Keep}, {4, Keep}, {2, Keep}}}}},
  {{E::Hex8, E::Hex20, E::Hex26, E::Hex27},
   6,
   8,
   {{0, 0}, {0, 3}, {0, 2}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {1, 3}},
   12,
   {{0, 7}, {0, 6}, {0, 5}, {0, 4}, {2, 7}, {2, 5}, {3, 5}, {4, 5}, {1, 4}, {1, 5}, {1, 6}, {1, 7}},
   {{0, 8}, {1, 8}, {5, 8}, {3, 8}, {2, 8}, {4, 8}},
   0,
   {}},
};

// The family of a cell type and the type's place in it (0-3); null for any other type.
Family const* Family_Of(E::Type type, int* member)
{
  for (Family const& family : families)
    for (int m = 0; m < 4; ++m)
      if (family.types[m] == type)
      {
        *member = m;
        return &family;
      }
  return nullptr;
}

// Where node after node of a cell of the family's member type comes from; the count.
int Assembly(Family const& family, int member, FaceSlot* order)
{
  int n = 0;
  for (int i = 0; i < family.numCorners; ++i)
    order[n++] = family.corners[i];
  if (member == 0)
    return n;
  for (int i = 0; i < family.numEdges; ++i)
    order[n++] = family.edges[i];
  if (member == 3)
    order[n++] = FaceSlot{-1, 0};
  if (member >= 2)
    for (int i = 0; i < family.numFaces; ++i)
      order[n++] = family.faceNodes[i];
  return n;
}

void LogWithType(char const* text, E::Type type)
{
  ErrorLogger::LogError(CharString::Sprintf(text, E::Type_Inquire_Description(type)));
}

} // namespace

CMeshCell::CMeshCell(CMeshElement::Type type, CMeshFace const* faces, MeshVertex* const* centre) : type_(type)
{
  int member = 0;
  Family const* const family = Family_Of(type, &member);
  if (family == nullptr)
  {
    // Other types keep null node slots (when their code has a node count at all).
    int const n = E::Type_Inquire_NumVertices(type);
    LogWithType("INTERNAL ERROR:  CMeshCell::CMeshCell:  %s not supported!\n", type);
    if (n > 0)
      vertices_ = std::make_unique<MeshVertex*[]>(n);
    return;
  }
  FaceSlot order[E::maxNumVertices];
  int const n = Assembly(*family, member, order);
  vertices_ = std::make_unique<MeshVertex*[]>(n);
  for (int i = 0; i < n; ++i)
  {
    FaceSlot const from = order[i];
    vertices_[i] = from.face < 0 ? (centre != nullptr ? *centre : nullptr) : faces[from.face].vertices_[from.slot];
  }
}

void CMeshCell::Rotate_CCW(int faceIndex)
{
  E::Type const linear = E::Type_Inquire_LinearEquivalent(type_);
  switch (linear)
  {
  case E::Tet4:
  case E::Pyra5:
  case E::Prism6:
  {
    int const lastFace = linear == E::Tet4 ? 3 : linear == E::Pyra5 ? 0 : 4;
    if (faceIndex < 0 || faceIndex > lastFace)
    {
      ErrorLogger::LogError(CharString::Sprintf("CMeshCell::Rotate_CCW:  Invalid faceIndex = %d!\n", faceIndex));
      return;
    }
    break;
  }
  case E::Hex8:
    LogWithType("INTERNAL ERROR:  CMeshCell::Rotate_CCW:  %s not implemented!\n", type_);
    return;
  default:
    LogWithType("CMeshCell::Rotate_CCW:  %s not supported!\n", type_);
    return;
  }
  int member = 0;
  Family const* const family = Family_Of(type_, &member);
  CMeshCellFace const* table = nullptr;
  int count = 0;
  if (family == nullptr || !vertices_ || !CMeshCellFace::CMeshCell_Inquire_CMeshCellFaces(type_, &table, &count) ||
      count != family->numFaces || count > maxFaces)
    return;

  // 1. The faces as the cell-face table cuts them out of the cell.
  std::array<CMeshFace, maxFaces> faces;
  for (int f = 0; f < count; ++f)
  {
    faces[f].type_ = table[f].type_;
    faces[f].dimension_ = 3;
    int const used = E::Type_Inquire_NumVertices(table[f].type_);
    for (int s = 0; s < used && s < CMeshFace::maxVertices; ++s)
      faces[f].vertices_[s] = vertices_[table[f].vertices_[s]];
  }

  // 2. The faces moved and turned by the rotation; unmoved when it is not provided.
  Rotation const* rotation = nullptr;
  for (int r = 0; r < family->numRotations; ++r)
    if (family->rotations[r].faceIndex == faceIndex)
      rotation = &family->rotations[r];
  std::array<CMeshFace, maxFaces> moved = faces;
  for (int f = 0; f < count && rotation != nullptr; ++f)
  {
    FaceMove const move = rotation->moves[f];
    moved[f] = faces[move.from];
    if (move.turn == CCW)
      moved[f].Rotate_CCW();
    else if (move.turn == CW)
      moved[f].Rotate_CW();
  }
  if (rotation == nullptr)
    ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  CMeshCell::Rotate_CCW:  %s not implemented for "
                                              "faceIndex = %d!\n",
                                              E::Type_Inquire_Description(type_), faceIndex));

  // 3. The cell built again from the moved faces and its own mid-cell node (the node
  // between the edge and the face nodes).
  MeshVertex* const* const centre =
      member == 3 ? &vertices_[family->numCorners + family->numEdges] : nullptr;
  unsigned char const reserved = reserved_;
  *this = CMeshCell(type_, moved.data(), centre);
  reserved_ = reserved;
}

void CMeshCell::Rotate_CW(int /*faceIndex*/)
{
  switch (E::Type_Inquire_LinearEquivalent(type_))
  {
  case E::Tet4:
  case E::Pyra5:
  case E::Prism6:
  case E::Hex8:
    LogWithType("INTERNAL ERROR:  CMeshCell::Rotate_CW:  %s not implemented!\n", type_);
    return;
  default:
    LogWithType("CMeshCell::Rotate_CW:  %s not supported!\n", type_);
    return;
  }
}

} // namespace RQ
