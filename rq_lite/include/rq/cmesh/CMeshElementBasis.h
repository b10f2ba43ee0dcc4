// CMeshElementBasis: the Lagrange basis of one element type, the polynomial map from the
// type's reference element to space that every compressed record (edge, sheet face, cell,
// cell face) evaluates. A basis holds the reference parameters of the type's local nodes,
// a point hash from snapped reference parameter (1e-6 grid) to local node, the nodes that
// carry shape functions with the monomials that span them, the shape-function coefficients
// (the inverse of the Vandermonde matrix of the monomials at those nodes), and the local
// tables of its type: the bounding edges of a face type (CMeshFaceEdge), the bounding
// edges and faces of a cell type (CMeshCellEdge, CMeshCellFace).
//
// Shape function k belongs to local node Inquire_LagVertices()[k]; a record evaluates a
// point as the sum over k of value k times the point of that node, and derivatives the
// same way. Shape functions sit on the regular grid of spacing 1/degree: nodes off that
// grid (the face and cell centres of Tri7, Tri13, Tet14, Tet15, Pyra18, Pyra19, Prism20,
// Prism21) carry no shape function, so those types evaluate as their lower basis.
//
// Ownership and lifetime: bases are built once per type and owned by the process-wide
// CMeshElementBasisMapper, which hands them out as constant objects; a basis never changes
// after construction, and the lists it hands out live as long as it does.
//
// Errors: a type without a basis (NoType, super-types, non-members) gives a basis with no
// shape functions after the construction messages (below); evaluating it writes nothing
// and its lists are empty. Messages go to ErrorLogger::LogError:
//   "CMeshElementBasis::CMeshElementBasis:  %s not supported!\n" (no parameter dimension),
//   "CMeshElementBasis::Assign_Parameters:  %s not supported when computing parameters!\n",
//   "CMeshElementBasis::CMeshElementBasis:  %s not supported when modifying lagMonomials_!\n"
// (with the type's description), after the messages of the type queries themselves.
//
// Threads: construction runs on one thread; a built basis is only read, and Evaluate and
// Evaluate_Partials use local storage only, so they may run concurrently. Evaluation
// allocates nothing.
#ifndef RQ_CMESH_CMESHELEMENTBASIS_H
#define RQ_CMESH_CMESHELEMENTBASIS_H

#include "rq/base/Array.h"
#include "rq/base/Hash.h"
#include "rq/base/PointHashData.h"
#include "rq/base/PointHashKey.h"
#include "rq/base/SimpleArray.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshCellEdge.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshElement.h"
#include "rq/cmesh/CMeshFaceEdge.h"

namespace RQ
{

class CMeshElementBasisMapper;
struct CMeshLocalTableKind;

class CMeshElementBasis
{
public:
  // The largest number of shape functions of any type.
  static constexpr int maxShapeFunctions = 27;

  // Builds the basis of the type; the bases it derives from (linear equivalent, edge and
  // face types) come from CMeshElementBasisMapper::Singleton().
  explicit CMeshElementBasis(CMeshElement::Type type);
  CMeshElementBasis(CMeshElementBasis const&) = delete;
  CMeshElementBasis& operator=(CMeshElementBasis const&) = delete;

  CMeshElement::Type Inquire_Type() const { return type_; }
  int Inquire_Dimension() const { return dim_; }
  int Inquire_Degree() const { return degree_; }
  int Inquire_NumVertices() const { return numVertices_; }
  // n, the number of shape functions (and of basis nodes and monomials).
  int Inquire_NumShapeFunctions() const { return numShapeFunctions_; }
  // Entry k: the local node of shape function k.
  Array<int> const& Inquire_LagVertices() const { return lagVertices_; }

  // The reference parameter of a local node: its first dim coordinates, the rest 0; the
  // zero vector (or 0) for an index outside [0, numVertices).
  void VertexIndex_Inquire_Parameter(int index, double& parameter) const;
  void VertexIndex_Inquire_Parameter(int index, Vector2D& parameter) const;
  void VertexIndex_Inquire_Parameter(int index, Vector3D& parameter) const;

  // Stores the coordinates of the argument that fit the dimension as the node's parameter
  // (a Vector2D stores nothing for dimension 3) and maps the key of its first dim
  // coordinates to the node in the point hash (an existing key takes the new node).
  // Nothing for an index outside [0, numVertices). Used while the basis is built.
  void VertexIndex_Assign_Parameter(int index, double parameter);
  void VertexIndex_Assign_Parameter(int index, Vector2D const& parameter);
  void VertexIndex_Assign_Parameter(int index, Vector3D const& parameter);

  // values[0 .. n-1]: the shape functions at the reference parameter (dim coordinates).
  void Evaluate(double const* param, double* values) const;
  // partials[0 .. n-1]: the derivatives of each shape function by the first, second and
  // third parameter; components beyond dim are 0.
  void Evaluate_Partials(double const* param, double (*partials)[3]) const;

  // The stored lists, with their lengths (0 for types of another dimension); always true.
  bool Inquire_CMeshFaceEdges(CMeshFaceEdge const** edges, int* count) const;
  bool Inquire_CMeshCellEdges(CMeshCellEdge const** edges, int* count) const;
  bool Inquire_CMeshCellFaces(CMeshCellFace const** faces, int* count) const;

  // Logs a text dump of the basis with ErrorLogger::LogInfo: a line of 40 hyphens,
  // "CMeshElementBasis %p:", "\telemType = %s", "\tdim = %d", "\tdegree = %d", one line
  // "V[%d] = %s" per node parameter, the lists ("E[%d] = %s" for face and cell edges,
  // "F[%d] = %s" for cell faces), and 40 hyphens again, each line ending with a line feed.
  void Print() const;

private:
  friend class CMeshElementBasisMapper;

  CMeshElement::Type type_;
  int dim_;
  int degree_;
  int numVertices_;
  Array<double> nodeParameters_;
  Hash<PointHashKey, int> pointHash_;
  PointHashData pointHashData_;
  int numShapeFunctions_ = 0;
  SimpleArray<short> lagMonomials_;
  Array<double> lagParameters_;
  Array<int> lagVertices_;
  SimpleArray<double> shapeCoefs_;
  Array<CMeshCellFace> cellFaces_;
  Array<CMeshCellEdge> cellEdges_;
  Array<CMeshFaceEdge> faceEdges_;
  int numLagIndices_ = 0;
  SimpleArray<short> lagIndices_;
  SimpleArray<double> lagGridParameters_;
  SimpleArray<int> lagGridVertex_;

  // Builds the basis, taking the bases it derives from from the mapper.
  CMeshElementBasis(CMeshElement::Type type, CMeshElementBasisMapper& mapper);
  void Construct(CMeshElementBasisMapper& mapper);
  bool Assign_Parameters();
  // Stores and hashes a node parameter given by `available` coordinates.
  void Assign_Coordinates(int index, double const* coordinates, int available);
  // The first `wanted` coordinates of a node parameter, zero beyond dim or out of range.
  void Inquire_Coordinates(int index, double* coordinates, int wanted) const;
  // The local node whose parameter snaps to the same 1e-6 grid cell as the dim
  // coordinates given, or -1.
  int Parameter_Inquire_VertexIndex(double const* parameter) const;
  void Compute_LagrangeIndicesAndParameters();
  bool Compute_Monomials();
  void Compute_ShapeFunctionCoefficients();
  bool Has_Coefficients() const;
  // Builds one local table (face edges, cell edges or cell faces): fixed for a linear
  // type, else derived entry by entry from the table of the linear equivalent.
  template<class Record>
  void Compute_LocalTable(CMeshElementBasisMapper& mapper, Array<Record> CMeshElementBasis::*table,
                          CMeshLocalTableKind const& kind);
  // The nodes of the higher-order sub-element `higher` laid on the linear sub-element
  // `linear` whose corners are the given local nodes of this basis: slot j (below
  // capacity) receives the node at the point of higher's node j, or -1.
  void Place_SubElement(CMeshElementBasis const& linear, CMeshElementBasis const& higher, int const* corners,
                        int* slots, int capacity) const;
};

} // namespace RQ

#endif
