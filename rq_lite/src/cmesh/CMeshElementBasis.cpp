// Construction, evaluation and text dump of the element Lagrange bases. Construction runs
// the same steps for every type, driven by tables: the reference nodes, the regular grid
// of spacing 1/degree, the monomials by the family of the linear equivalent (with the
// reduced sets of the serendipity types), the inverse Vandermonde matrix, and the local
// tables derived from those of the linear equivalent.
#include "rq/cmesh/CMeshElementBasis.h"

#include <memory>
#include <vector>

#include "CMeshReferenceNodes.h"
#include "rq/base/CharString.h"
#include "rq/base/LinearSystem.h"
#include "rq/cmesh/CMeshElementBasisMapper.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// What a local table of a face or cell type is built from and how its failures read.
struct CMeshLocalTableKind
{
  char const* function; // "Compute_CMeshCellEdges"
  char const* record;   // "CMeshCellEdge"
  // Returns true and sets the list and its length if the type has a ready list of parts. False
  // sends Compute_LocalTable to the linear equivalent instead.
  bool (*linearParts)(CMeshElement::Type, CMeshLinearPart const**, int*);
  // Maps this element's type and the linear type of a part to the type the part has in this
  // element, for example Hex20 and Edge2 to Edge3.
  CMeshElement::Type (*boundingType)(CMeshElement::Type, CMeshElement::Type);
};

namespace
{

typedef CMeshElement E;

// Cell size of the point hash in every direction. Nodes are found again by coordinates that come
// out of floating-point sums, so the hash is keyed with this granularity.
constexpr double pointGranularity = 1e-6;

// x to a non-negative integer power (the exponents of the bases are 0 to 3).
double pow_int(double x, int e)
{
  // Starting from 1 makes an exponent of 0 give 1 even for x = 0. The constant monomial needs this
  // at nodes with a zero coordinate.
  double value = 1.0;
  for (int k = 0; k < e; ++k)
    value *= x;
  return value;
}

// Which grid points of a family give monomials before the reduction of the serendipity
// types: all of them, those that carry a node, or those of the prism's triangle layers.
enum class Candidates
{
  AllGridPoints,
  NodeGridPoints,
  PrismGridPoints
};

struct MonomialFamily
{
  E::Type linear;
  char const* function; // the family's routine, named in its count check; null: no check
  Candidates candidates;
};

// A null function is paired with NodeGridPoints throughout. Those families have no entry in
// monomialLimits, so they take one monomial for each grid point with a node, and the count matches
// the number of shape functions by construction.
constexpr MonomialFamily monomialFamilies[] = {
  {E::Edge2, "Edge_ComputeMonomials", Candidates::AllGridPoints},
  {E::Tri3, nullptr, Candidates::NodeGridPoints},
  {E::Quad4, "Quad_ComputeMonomials", Candidates::AllGridPoints},
  {E::Tet4, nullptr, Candidates::NodeGridPoints},
  {E::Pyra5, nullptr, Candidates::NodeGridPoints},
  {E::Prism6, "Prism_ComputeMonomials", Candidates::PrismGridPoints},
  {E::Hex8, "Hex_ComputeMonomials", Candidates::AllGridPoints},
};

// The reduced monomial sets: at most `maxHigh` exponents of 2 or more per monomial (for a
// prism, the triangle-layer degree i+j and the height exponent k count as one exponent
// each). Quad8 and Quad12 drop the points with i >= 2 and j >= 2, Prism15 those with
// k >= 2 and i+j >= 2, Hex20 those with two or three exponents 2, Hex26 only (2, 2, 2).
struct MonomialLimit
{
  E::Type type;
  int maxHigh;
};

// The limits bring the full sets down to the node counts: Quad8 keeps 9 - 1 = 8, Quad12 keeps 16 -
// 4 = 12, Prism15 keeps 18 - 3 = 15, Hex20 keeps 27 - 7 = 20 and Hex26 keeps 27 - 1 = 26.
constexpr MonomialLimit monomialLimits[] = {
  {E::Quad8, 1}, {E::Quad12, 1}, {E::Prism15, 1}, {E::Hex20, 1}, {E::Hex26, 2},
};

MonomialFamily const* Family_Of(E::Type linear)
{
  for (MonomialFamily const& family : monomialFamilies)
    if (family.linear == linear)
      return &family;
  return nullptr;
}

int MaxHigh_Of(E::Type type, int dim)
{
  for (MonomialLimit const& limit : monomialLimits)
    if (limit.type == type)
      return limit.maxHigh;
  // A monomial has dim exponents, so no more than dim of them can be high, and this value means
  // that nothing is dropped.
  return dim;
}

// The format must hold exactly one %s, which receives the description of the type.
void Log_Error(char const* format, E::Type type)
{
  ErrorLogger::LogError(CharString::Sprintf(format, E::Type_Inquire_Description(type)));
}

constexpr CMeshLocalTableKind faceEdgeKind = {"Compute_CMeshFaceEdges", "CMeshFaceEdge", CMeshLinearEdges_Of,
                                         CMeshElementType_Inquire_BoundingEdgeType};
constexpr CMeshLocalTableKind cellEdgeKind = {"Compute_CMeshCellEdges", "CMeshCellEdge", CMeshLinearEdges_Of,
                                         CMeshElementType_Inquire_BoundingEdgeType};
constexpr CMeshLocalTableKind cellFaceKind = {"Compute_CMeshCellFaces", "CMeshCellFace", CMeshLinearFaces_Of,
                                         CMeshElementType_Inquire_BoundingFaceType};

template<class Record>
constexpr int SlotCount()
{
  // The operand of sizeof is not evaluated, so no record is needed. vertices_ must be a true array
  // member; with a pointer the quotient would not be the slot count.
  return int(sizeof(Record::vertices_) / sizeof(Record::vertices_[0]));
}

} // namespace

CMeshElementBasis::CMeshElementBasis(CMeshElement::Type type)
  : CMeshElementBasis(type, CMeshElementBasisMapper::Singleton())
{
}

// The mapper supplies the bases of other types while the local tables are built, and is passed on
// to Construct rather than stored by this constructor.
CMeshElementBasis::CMeshElementBasis(CMeshElement::Type type, CMeshElementBasisMapper& mapper)
  : type_(type),
    dim_(E::Type_Inquire_Dimension(type)),
    degree_(E::Type_Inquire_Degree(type)),
    numVertices_(E::Type_Inquire_NumVertices(type)),
    pointHash_(PointHashKey::Key_Hash)
{
  Construct(mapper);
}

void CMeshElementBasis::Construct(CMeshElementBasisMapper& mapper)
{
  nodeParameters_.Resize(numVertices_ * dim_);
  // The hash settings must be complete before Assign_Parameters, because every key is built from
  // them, both when a node is inserted and when it is looked up.
  pointHashData_.dimension = dim_;
  for (int d = 0; d < 3; ++d)
  {
    pointHashData_.origin[d] = 0.0;
    pointHashData_.cellSize[d] = pointGranularity;
  }
  if (dim_ == 0)
  {
    Log_Error("CMeshElementBasis::CMeshElementBasis:  %s not supported!\n", type_);
    return;
  }
  // A node that gets no parameter keeps -1, which is outside the grid range of 0 to 1.
  for (double& parameter : nodeParameters_)
    parameter = -1.0;
  Assign_Parameters();
  // The order of these steps is fixed: the grid finds its nodes through the hash filled by
  // Assign_Parameters, the monomials need the grid, the coefficients need both, and the local
  // tables look up nodes in the hash again.
  Compute_LagrangeIndicesAndParameters();
  // Stopping here leaves the coefficients and local tables empty. Evaluate and Evaluate_Partials
  // then return without writing anything.
  if (!Compute_Monomials())
    return;
  Compute_ShapeFunctionCoefficients();
  if (dim_ == 2)
    Compute_LocalTable(mapper, &CMeshElementBasis::faceEdges_, faceEdgeKind);
  if (dim_ == 3)
  {
    Compute_LocalTable(mapper, &CMeshElementBasis::cellEdges_, cellEdgeKind);
    Compute_LocalTable(mapper, &CMeshElementBasis::cellFaces_, cellFaceKind);
  }
}

bool CMeshElementBasis::Assign_Parameters()
{
  CMeshReferenceNode nodes[CMeshElement::maxNumVertices];
  int count = 0;
  if (!CMeshReferenceNodes_Of(type_, nodes, &count))
  {
    Log_Error("CMeshElementBasis::Assign_Parameters:  %s not supported when computing parameters!\n", type_);
    return false;
  }
  for (int k = 0; k < count; ++k)
  {
    CMeshReferenceNode const& node = nodes[k];
    if (dim_ == 1)
      VertexIndex_Assign_Parameter(k, node.x);
    else if (dim_ == 2)
      VertexIndex_Assign_Parameter(k, Vector2D(node.x, node.y));
    else
      VertexIndex_Assign_Parameter(k, Vector3D(node.x, node.y, node.z));
  }
  return true;
}

// An index out of range is ignored. The values are stored only if at least dim_ of them are given,
// at index * dim_ onward: node 2 of a cell fills entries 6 to 8. The hash key always has three
// coordinates, padded with zeros, so lookups must pad in the same way.
void CMeshElementBasis::Assign_Coordinates(int index, double const* coordinates, int available)
{
  if (index < 0 || index >= numVertices_)
    return;
  double key[3] = {0.0, 0.0, 0.0};
  for (int d = 0; d < available && d < 3; ++d)
    key[d] = coordinates[d];
  if (available >= dim_)
    for (int d = 0; d < dim_; ++d)
      nodeParameters_[index * dim_ + d] = key[d];
  pointHash_.Insert(PointHashKey(key, pointHashData_), index);
}

void CMeshElementBasis::VertexIndex_Assign_Parameter(int index, double parameter)
{
  Assign_Coordinates(index, &parameter, 1);
}

void CMeshElementBasis::VertexIndex_Assign_Parameter(int index, Vector2D const& parameter)
{
  double const coordinates[2] = {parameter.U(), parameter.V()};
  Assign_Coordinates(index, coordinates, 2);
}

void CMeshElementBasis::VertexIndex_Assign_Parameter(int index, Vector3D const& parameter)
{
  double const coordinates[3] = {parameter[0], parameter[1], parameter[2]};
  Assign_Coordinates(index, coordinates, 3);
}

void CMeshElementBasis::Inquire_Coordinates(int index, double* coordinates, int wanted) const
{
  // Zeroing first gives defined results for a bad index and for coordinates beyond dim_.
  // Place_SubElement uses this to ask for three coordinates whatever the dimension.
  for (int d = 0; d < wanted; ++d)
    coordinates[d] = 0.0;
  if (index < 0 || index >= numVertices_)
    return;
  for (int d = 0; d < wanted && d < dim_; ++d)
    coordinates[d] = nodeParameters_[index * dim_ + d];
}

void CMeshElementBasis::VertexIndex_Inquire_Parameter(int index, double& parameter) const
{
  Inquire_Coordinates(index, &parameter, 1);
}

void CMeshElementBasis::VertexIndex_Inquire_Parameter(int index, Vector2D& parameter) const
{
  Inquire_Coordinates(index, parameter.Data(), 2);
}

void CMeshElementBasis::VertexIndex_Inquire_Parameter(int index, Vector3D& parameter) const
{
  double coordinates[3];
  Inquire_Coordinates(index, coordinates, 3);
  parameter = Vector3D(coordinates[0], coordinates[1], coordinates[2]);
}

// Finds the local node at a point, or gives -1 if there is none. The callers here pass three
// doubles with the unused ones at zero, matching the keys made by Assign_Coordinates.
int CMeshElementBasis::Parameter_Inquire_VertexIndex(double const* parameter) const
{
  unsigned long hash = 0;
  Hash<PointHashKey, int>::Entry const* entry = *pointHash_.Lookup_Entry(PointHashKey(parameter, pointHashData_), hash);
  return entry ? entry->value : -1;
}

void CMeshElementBasis::Compute_LagrangeIndicesAndParameters()
{
  int const side = degree_ + 1;
  numLagIndices_ = 1;
  // The grid has (degree + 1) to the power dim points, for example 3 * 3 * 3 = 27 for Hex20, so
  // some grid points may carry no node.
  for (int d = 0; d < dim_; ++d)
    numLagIndices_ *= side;
  unsigned long const entries = static_cast<unsigned long>(numLagIndices_ * dim_);
  lagIndices_.Resize(entries);
  lagGridParameters_.Resize(entries);
  lagGridVertex_.Resize(static_cast<unsigned long>(numLagIndices_));
  // If an array did not reach its size, the grid is declared empty, so that no later loop over
  // grid points reads past the storage.
  if (lagIndices_.Size() != entries || lagGridParameters_.Size() != entries ||
      lagGridVertex_.Size() != static_cast<unsigned long>(numLagIndices_))
  {
    numLagIndices_ = 0;
    return;
  }
  // Grid point g has coordinates (i, j, k) with i running fastest.
  for (int g = 0; g < numLagIndices_; ++g)
  {
    int rest = g;
    double parameter[3] = {0.0, 0.0, 0.0};
    for (int d = 0; d < dim_; ++d)
    {
      // The grid number is split into digits of base side. With degree 2, g = 5 gives i = 5 % 3 =
      // 2, then j = 1 and k = 0, which is the point (1, 0.5, 0).
      int const index = rest % side;
      rest /= side;
      lagIndices_[g * dim_ + d] = static_cast<short>(index);
      parameter[d] = degree_ > 0 ? double(index) / double(degree_) : 0.0;
      lagGridParameters_[g * dim_ + d] = parameter[d];
    }
    int const vertex = Parameter_Inquire_VertexIndex(parameter);
    lagGridVertex_[g] = vertex;
    if (vertex < 0)
      continue;
    // Basis nodes are collected in grid order, which need not be the local node order. Shape
    // function k belongs to local node lagVertices_[k], and results of Evaluate must be matched to
    // nodes through that array.
    lagVertices_.Append(vertex);
    for (int d = 0; d < dim_; ++d)
      lagParameters_.Append(parameter[d]);
  }
  // Only nodes that lie on a grid point get a shape function, so this number can be smaller than
  // numVertices_.
  numShapeFunctions_ = lagVertices_.Size();
}

bool CMeshElementBasis::Compute_Monomials()
{
  MonomialFamily const* family = Family_Of(E::Type_Inquire_LinearEquivalent(type_));
  if (!family)
  {
    Log_Error("CMeshElementBasis::CMeshElementBasis:  %s not supported when modifying lagMonomials_!\n", type_);
    return false;
  }
  int const maxHigh = MaxHigh_Of(type_, dim_);
  int count = 0;
  for (int g = 0; g < numLagIndices_; ++g)
  {
    short const* e = &lagIndices_[g * dim_];
    bool const prism = family->candidates == Candidates::PrismGridPoints;
    if (family->candidates == Candidates::NodeGridPoints && lagGridVertex_[g] < 0)
      continue;
    // Keeps the points inside the triangle of each layer. For degree 2 this leaves 6 of 9 points
    // per layer, or 18 over the three layers.
    if (prism && e[0] + e[1] > degree_)
      continue;
    int high = 0;
    if (prism)
      high = (e[0] + e[1] >= 2) + (e[2] >= 2);
    else
      for (int d = 0; d < dim_; ++d)
        high += e[d] >= 2;
    if (high > maxHigh)
      continue;
    for (int d = 0; d < dim_; ++d)
      lagMonomials_.Append(e[d]);
    ++count;
  }
  // The Vandermonde matrix is square, with one monomial per basis node. A different count would
  // make the index computations in the later steps run over the wrong entries.
  if (family->function && count != numShapeFunctions_)
  {
    char const* format = "INTERNAL ERROR:  CMeshElementBasis::%s:  %s did not create the expected number of "
                         "lagMonomials_!\n";
    ErrorLogger::LogError(CharString::Sprintf(format, family->function, E::Type_Inquire_Description(type_)));
    return false;
  }
  return true;
}

// Shape function k has to be 1 at basis node k and 0 at the others. With C the coefficients and V
// the monomials at the nodes, that is C * V = I, so C is the inverse of V. For Edge2 with
// monomials 1 and x, V has rows (1, 1) and (0, 1), C has rows (1, -1) and (0, 1), and the
// functions are 1 - x and x.
void CMeshElementBasis::Compute_ShapeFunctionCoefficients()
{
  int const n = numShapeFunctions_;
  if (n == 0)
    return;
  // Row i, column j: monomial i at basis node j, stored row after row; the inverse comes
  // back in the same order, so row k holds the coefficients of shape function k.
  std::vector<double> vandermonde(static_cast<std::size_t>(n) * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
    {
      double value = 1.0;
      for (int d = 0; d < dim_; ++d)
        value *= pow_int(lagParameters_[j * dim_ + d], lagMonomials_[i * dim_ + d]);
      vandermonde[static_cast<std::size_t>(i) * n + j] = value;
    }
  unsigned long const entries = static_cast<unsigned long>(n) * n;
  shapeCoefs_.Resize(entries);
  // A failed resize leaves a size that Has_Coefficients rejects, so the evaluation methods do
  // nothing.
  if (shapeCoefs_.Size() != entries)
    return;
  for (unsigned long k = 0; k < entries; ++k)
    shapeCoefs_[k] = 0.0;
  LinearSystem::Invert(vandermonde.data(), n, shapeCoefs_.Data());
}

bool CMeshElementBasis::Has_Coefficients() const
{
  int const n = numShapeFunctions_;
  return n > 0 && shapeCoefs_.Size() == static_cast<unsigned long>(n) * n;
}

// The caller provides dim_ parameters and room for numShapeFunctions_ values, in the order of
// lagVertices_. Without coefficients the values stay as they were, so the caller must not read
// them uninitialised.
void CMeshElementBasis::Evaluate(double const* param, double* values) const
{
  if (!Has_Coefficients())
    return;
  int const n = numShapeFunctions_;
  double monomials[maxShapeFunctions];
  for (int i = 0; i < n; ++i)
  {
    double value = 1.0;
    for (int d = dim_ - 1; d >= 0; --d)
      value *= pow_int(param[d], lagMonomials_[i * dim_ + d]);
    monomials[i] = value;
  }
  double const* coefficients = shapeCoefs_.Data();
  for (int k = 0; k < n; ++k)
  {
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
      sum += coefficients[k * n + i] * monomials[i];
    values[k] = sum;
  }
}

void CMeshElementBasis::Evaluate_Partials(double const* param, double (*partials)[3]) const
{
  if (!Has_Coefficients())
    return;
  int const n = numShapeFunctions_;
  // The partials of each monomial, shared by every shape function's row.
  double monomialPartials[maxShapeFunctions][3];
  for (int i = 0; i < n; ++i)
  {
    short const* e = &lagMonomials_[i * dim_];
    for (int d = 0; d < dim_; ++d)
    {
      if (e[d] <= 0)
      {
        monomialPartials[i][d] = 0.0;
        continue;
      }
      // Power rule in direction d, with the other factors left as they are. For the monomial x^2 *
      // y at (0.5, 0.5), d = 0 gives 2 * 0.5 * 0.5 = 0.5 and d = 1 gives 1 * 0.25 = 0.25.
      double term = e[d] * pow_int(param[d], e[d] - 1);
      for (int o = 0; o < dim_; ++o)
        if (o != d)
          term *= pow_int(param[o], e[o]);
      monomialPartials[i][d] = term;
    }
  }
  double const* coefficients = shapeCoefs_.Data();
  for (int k = 0; k < n; ++k)
  {
    double* row = partials[k];
    // All three components are cleared, so directions beyond dim_ read as 0 for edges and faces.
    row[0] = row[1] = row[2] = 0.0;
    for (int i = 0; i < n; ++i)
    {
      double const c = coefficients[k * n + i];
      for (int d = 0; d < dim_; ++d)
        row[d] += c * monomialPartials[i][d];
    }
  }
}

// Finds which local nodes of this element are the nodes of one of its edges or faces. Each node of
// the higher type is carried by the linear shape functions into this element's parameter space and
// looked up there. An Edge3 node at 0.5 between corners (0, 0) and (1, 0) lands on (0.5, 0).
void CMeshElementBasis::Place_SubElement(CMeshElementBasis const& linear, CMeshElementBasis const& higher,
                                         int const* corners, int* slots, int capacity) const
{
  double cornerPoints[4][3];
  // The corner numbers come from the linear equivalent's table, so they are valid here only if
  // both types number their corners alike.
  for (int m = 0; m < linear.numVertices_ && m < 4; ++m)
    Inquire_Coordinates(corners[m], cornerPoints[m], 3);
  double values[maxShapeFunctions];
  for (int j = 0; j < higher.numVertices_ && j < capacity; ++j)
  {
    double parameter[3] = {0.0, 0.0, 0.0};
    higher.Inquire_Coordinates(j, parameter, 3);
    linear.Evaluate(parameter, values);
    double point[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < linear.numShapeFunctions_; ++k)
    {
      // The linear values come in grid order, so each one is matched to its corner through
      // lagVertices_ before it is used as a weight.
      int const corner = linear.lagVertices_[k];
      if (corner < 0 || corner >= 4)
        continue;
      for (int d = 0; d < 3; ++d)
        point[d] += values[k] * cornerPoints[corner][d];
    }
    // A slot gets -1 if this element has no node at the point. Slots beyond the nodes of the
    // higher type are not written.
    slots[j] = Parameter_Inquire_VertexIndex(point);
  }
}

template<class Record>
void CMeshElementBasis::Compute_LocalTable(CMeshElementBasisMapper& mapper, Array<Record> CMeshElementBasis::*table,
                                           CMeshLocalTableKind const& kind)
{
  Array<Record>& out = this->*table;
  CMeshLinearPart const* parts = nullptr;
  int count = 0;
  // A type with a ready list copies it and needs no other basis, so the request for the linear
  // equivalent further down does not go on without end.
  if (kind.linearParts(type_, &parts, &count))
  {
    for (int p = 0; p < count; ++p)
    {
      Record record;
      record.type_ = parts[p].type;
      for (int m = 0; m < 4 && m < SlotCount<Record>(); ++m)
        record.vertices_[m] = parts[p].corners[m];
      out.Append(record);
    }
    return;
  }
  CMeshElementBasis const* linearBasis = mapper.Inquire_Basis(E::Type_Inquire_LinearEquivalent(type_));
  if (!linearBasis)
  {
    char const* format = "INTERNAL ERROR:  CMeshElementBasis::%s:  Cannot find linear basis for element %s!\n";
    ErrorLogger::LogError(CharString::Sprintf(format, kind.function, E::Type_Inquire_Description(type_)));
    return;
  }
  Array<Record> const& linearTable = linearBasis->*table;
  for (Record const& linearRecord : linearTable)
  {
    CMeshElement::Type const linearType = linearRecord.type_;
    CMeshElementBasis const* partBasis = mapper.Inquire_Basis(linearType);
    if (!partBasis)
    {
      char const* format = "INTERNAL ERROR:  CMeshElementBasis::%s:  Cannot find linear basis for %s %s!\n";
      ErrorLogger::LogError(
        CharString::Sprintf(format, kind.function, kind.record, E::Type_Inquire_Description(linearType)));
      // Records added before a failure stay in the table, so it can end up shorter than that of
      // the linear equivalent.
      return;
    }
    CMeshElement::Type const boundingType = kind.boundingType(type_, linearType);
    CMeshElementBasis const* boundingBasis = mapper.Inquire_Basis(boundingType);
    if (!boundingBasis)
    {
      ErrorLogger::LogError(
        CharString::Sprintf("INTERNAL ERROR:  CMeshElementBasis::%s:  Cannot find non-linear basis for %s %s!\n",
                            kind.function, kind.record, E::Type_Inquire_Description(linearType)));
      return;
    }
    Record record;
    record.type_ = boundingType;
    // The linear record's vertices_ supply the corners, and the new record's vertices_ receive the
    // node numbers, limited to the slots a record has.
    Place_SubElement(*partBasis, *boundingBasis, linearRecord.vertices_, record.vertices_, SlotCount<Record>());
    out.Append(record);
  }
}

// The pointer refers to the basis's own array, so it must not be freed or used after the basis is
// gone. The table is filled for face types only; for others the count is 0 and the result is still
// true.
bool CMeshElementBasis::Inquire_CMeshFaceEdges(CMeshFaceEdge const** edges, int* count) const
{
  *edges = faceEdges_.ConstData();
  *count = faceEdges_.Size();
  return true;
}

bool CMeshElementBasis::Inquire_CMeshCellEdges(CMeshCellEdge const** edges, int* count) const
{
  *edges = cellEdges_.ConstData();
  *count = cellEdges_.Size();
  return true;
}

bool CMeshElementBasis::Inquire_CMeshCellFaces(CMeshCellFace const** faces, int* count) const
{
  *faces = cellFaces_.ConstData();
  *count = cellFaces_.Size();
  return true;
}

void CMeshElementBasis::Print() const
{
  static char const* const hyphens = "----------------------------------------\n";
  CharString text(hyphens);
  text.Append(CharString::Sprintf("%s %p:\n", "CMeshElementBasis", static_cast<void const*>(this)));
  text.Append(CharString::Sprintf("\telemType = %s\n", E::Type_Inquire_Description(type_)));
  text.Append(CharString::Sprintf("\tdim = %d\n", dim_));
  text.Append(CharString::Sprintf("\tdegree = %d\n", degree_));
  for (int i = 0; i < numVertices_; ++i)
  {
    CharString parameter;
    if (dim_ == 1)
    {
      double u = 0.0;
      VertexIndex_Inquire_Parameter(i, u);
      // The temporary string lives until the end of the full expression, so the pointer from
      // ConstData stays valid while Sprintf reads it.
      parameter = CharString::Sprintf("(%s)", CharString::FromReal64(u, CharString::Format_Default, 0).ConstData());
    }
    else if (dim_ == 2)
    {
      Vector2D uv;
      VertexIndex_Inquire_Parameter(i, uv);
      parameter = uv.ToCharString(CharString::Format_Default, 0);
    }
    else
    {
      Vector3D uvw;
      VertexIndex_Inquire_Parameter(i, uvw);
      parameter = uvw.ToCharString(CharString::Format_Default, 0);
    }
    text.Append(CharString::Sprintf("V[%d] = %s\n", i, parameter.ConstData()));
  }
  // Face edges and cell edges share the label E without mixing, because Construct fills the first
  // table only in dimension 2 and the other two only in dimension 3.
  for (int i = 0; i < faceEdges_.Size(); ++i)
    text.Append(CharString::Sprintf("E[%d] = %s\n", i, faceEdges_[i].ToCharString().ConstData()));
  for (int i = 0; i < cellEdges_.Size(); ++i)
    text.Append(CharString::Sprintf("E[%d] = %s\n", i, cellEdges_[i].ToCharString().ConstData()));
  for (int i = 0; i < cellFaces_.Size(); ++i)
    text.Append(CharString::Sprintf("F[%d] = %s\n", i, cellFaces_[i].ToCharString().ConstData()));
  text.Append(hyphens);
  // The dump is collected in one string and logged with a single call, so it reaches the logger as
  // one message.
  ErrorLogger::LogInfo(text);
}

} // namespace RQ
