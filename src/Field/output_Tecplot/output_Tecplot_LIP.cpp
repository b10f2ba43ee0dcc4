// The potential-flow solution file: the cell zone of cell group 0 and one or two zones
// per boundary-trace group, velocity and pressure coefficient cell-centred.
#include "Field/output_Tecplot/output_Tecplot_LIP.h"

#include <cstdio>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Field/Element/ElementVolume.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/Element/ElementXField_Tecplot.h"
#include "Field/XField.h"
#include "Field/output_Tecplot/Tecplot_File.h"

namespace VARN
{

namespace
{

// Writes a block-layout file that mixes values at nodes with values at cell centres. The potential
// is first gathered onto the grid's node numbering, then the cell zone is written, then the zones
// of each boundary group. LIPNodalData passes through all zone writers and records whether the
// nodal blocks are out, which decides between writing and sharing them. Each zone collects its
// velocities and pressure coefficients in a LIPCellValues, writes them as blocks and ends with its
// connectivity.
typedef PDELinearizedIncompressiblePotential3D<double> PDEClass;
typedef XField<PhysD3, TopoD3> XFieldType;
typedef Field<PhysD3, TopoD3, double> QFieldType;
typedef DLA::VectorS<3, double> Vector3;

// What a zone needs of its cell topology: the trace topology, the cell centroid and the
// trace centroid in reference coordinates.
template<class Topology> struct LIPCell;
// The cell point is the mean of the corners (0,0,0), (1,0,0), (0,1,0) and (0,0,1), a quarter in
// each coordinate; the face point is likewise the mean of three corners.
template<> struct LIPCell<Tet>
{
  typedef Triangle TraceTopology;
  static Vector3 centroid() { return {0.25, 0.25, 0.25}; }
  static DLA::VectorS<2, double> traceCentroid() { return {1.0/3.0, 1.0/3.0}; }
};
// Both points are midpoints, of the unit cube and of the unit square.
template<> struct LIPCell<Hex>
{
  typedef Quad TraceTopology;
  static Vector3 centroid() { return {0.5, 0.5, 0.5}; }
  static DLA::VectorS<2, double> traceCentroid() { return {0.5, 0.5}; }
};

// The nodal blocks and whether a zone has written them yet: the first zone written
// holds them, every later one shares them from zone 1.
struct LIPNodalData
{
  // Held by reference, so the grid must outlive this object.
  const XFieldType& xfld;
  // Indexed by grid node, and filled before the first zone is written.
  std::vector<double> phi;
  bool written;
};

// The cell-centred values of the elements of one zone.
struct LIPCellValues
{
  std::vector<double> u, v, w, Cp;

  // The pressure coefficient is 1 - |U+g|^2/|U|^2 with the square expanded, so the ones cancel on
  // paper and not in rounding. For U = (1,0,0) and g = (0.1,0,0), gg = 0.01, Ug = 0.1 and UU = 1
  // give (-0.005 - 0.1)/0.5 = -0.21, which equals 1 - 1.21. U must not be zero, since UU is the
  // divisor.
  void add(const PDEClass& pde, const Vector3& g)
  {
    const Vector3& U = pde.U_;
    const double gg = g[0]*g[0] + g[1]*g[1] + g[2]*g[2];
    const double Ug = U[0]*g[0] + U[1]*g[1] + U[2]*g[2];
    const double UU = U[0]*U[0] + U[1]*U[1] + U[2]*U[2];
    u.push_back(g[0] + U[0]);
    v.push_back(g[1] + U[1]);
    w.push_back(g[2] + U[2]);
    Cp.push_back((-0.5*gg - Ug)/(0.5*UU));
  }

  void write(FILE* fp) const
  {
    // The order must match the names after "phi" in the VARIABLES line, as blocks are told apart
    // by position alone.
    for (const std::vector<double>* block : {&u, &v, &w, &Cp})
      Tecplot::writeBlock(fp, *block, Tecplot::lipFormat);
  }
};

// The potential at the grid nodes, through the node DOF maps of the elements of cell
// group 0 of grid and solution.
template<class Topology>
std::vector<double> nodalPotential(const typename XFieldType::template FieldCellGroupType<Topology>& xfldCell,
                                   const typename QFieldType::template FieldCellGroupType<Topology>& qfldCell)
{
  std::vector<double> phi(xfldCell.nDOF(), 0.0);
  int xnodes[Topology::NNode];
  int qnodes[Topology::NNode];
  for (int elem = 0; elem < xfldCell.nElem(); elem++)
  {
    // Grid and solution may number the same node differently; the local corner k links the two. If
    // corner k is grid node 7 and solution node 3, phi[7] takes DOF 3. A node shared by several
    // elements is simply assigned again, which relies on the solution being continuous.
    xfldCell.associativity(elem).getNodeGlobalMapping(xnodes, Topology::NNode);
    qfldCell.associativity(elem).getNodeGlobalMapping(qnodes, Topology::NNode);
    for (int k = 0; k < Topology::NNode; k++)
      phi[xnodes[k]] = qfldCell.DOF()[qnodes[k]];
  }
  return phi;
}

// The header end and, in the first zone written, the nodal blocks; N is the node count.
void writeNodalPart(LIPNodalData& nodal, int N, FILE* fp)
{
  // Continues the zone header begun by the caller. Variables 1 to 4 are X, Y, Z and phi with N
  // values each; 5 to 8 have one value per element.
  std::fprintf(fp, ", VARLOCATION=([1,2,3,4]=NODAL,[5,6,7,8]=CELLCENTERED)");
  if (nodal.written)
  {
    // Sharing from zone 1 holds because the zone that sets the flag is the first in the file. The
    // connectivity of later zones then refers to the same node numbers.
    std::fprintf(fp, ", VARSHARELIST=([1,2,3,4]=1)\n");
    return;
  }
  std::fprintf(fp, "\n");
  for (int d = 0; d < 3; d++)
  {
    // Block layout needs all values of one coordinate together, hence one pass over the nodes per
    // coordinate.
    std::vector<double> X(N);
    for (int n = 0; n < N; n++)
      X[n] = nodal.xfld.DOF(n)[d];
    Tecplot::writeBlock(fp, X, Tecplot::realFormat);
  }
  std::vector<double> phi(N, 0.0);
  // Both bounds are tested, so exactly N values are written whatever the length of nodal.phi.
  for (int n = 0; n < N && n < static_cast<int>(nodal.phi.size()); n++)
    phi[n] = nodal.phi[n];
  Tecplot::writeBlock(fp, phi, Tecplot::lipFormat);
  nodal.written = true;
}

template<class Topology>
void output_Tecplot_LIP_CellGroup(const PDEClass& pde,
                                  const typename XFieldType::template FieldCellGroupType<Topology>& xfldCell,
                                  const typename QFieldType::template FieldCellGroupType<Topology>& qfldCell,
                                  LIPNodalData& nodal, FILE* fp)
{
  const int nelem = xfldCell.nElem();
  // Returns before the header, leaving the nodal blocks to the next zone that is written.
  if (nelem == 0)
    return;
  const int N = xfldCell.nDOF();
  std::fprintf(fp, "ZONE T=\"grid\", N=%d, E=%d, F=FEBLOCK, ET=%s", N, nelem, TecplotElementType<Topology>::name);
  writeNodalPart(nodal, N, fp);

  // These two elements are work space, refilled from the group for each cell.
  ElementXField<PhysD3, TopoD3, Topology> xfldElem(xfldCell.basis());
  Element<double, TopoD3, Topology> qfldElem(qfldCell.basis());
  LIPCellValues values;
  Vector3 g;
  for (int elem = 0; elem < nelem; elem++)
  {
    xfldCell.getElement(xfldElem, elem);
    qfldCell.getElement(qfldElem, elem);
    xfldElem.evalGradient(LIPCell<Topology>::centroid(), qfldElem, g);
    values.add(pde, g);
  }
  values.write(fp);

  int nodes[Topology::NNode];
  for (int elem = 0; elem < nelem; elem++)
  {
    xfldCell.associativity(elem).getNodeGlobalMapping(nodes, Topology::NNode);
    // Node indexes start at 0 here and at 1 in Tecplot, so node 0 is written as 1.
    for (int k = 0; k < Topology::NNode; k++)
      std::fprintf(fp, Tecplot::intFormat, nodes[k] + 1);
    std::fprintf(fp, "\n");
  }
}

// Writes one side of a boundary group; left selects the side, and xfldCell and qfldCell must be
// the cell groups of that side.
template<class TraceTopology, class Topology>
void output_Tecplot_LIP_BoundaryTraceGroup(
  int group, const PDEClass& pde,
  const typename XFieldType::template FieldTraceGroupType<TraceTopology>& xfldTrace,
  const typename XFieldType::template FieldCellGroupType<Topology>& xfldCell,
  const typename QFieldType::template FieldCellGroupType<Topology>& qfldCell, LIPNodalData& nodal, FILE* fp,
  bool left)
{
  typedef TraceToCellRefCoord<TraceTopology, TopoD3, Topology> TraceToCell;
  const int N = xfldCell.nDOF();
  const int nelem = xfldTrace.nElem();
  std::fprintf(fp, "ZONE T=\"Boundary %s %d\", N=%d, E=%d, F=FEBLOCK, ET=%s\n", left ? "L" : "R", group, N, nelem,
               TecplotElementType<TraceTopology>::name);
  writeNodalPart(nodal, N, fp);

  // Cell and canonical trace are both read through these helpers, so they cannot come from
  // different sides.
  auto cellOf = [&](int trace) { return left ? xfldTrace.getElementLeft(trace) : xfldTrace.getElementRight(trace); };
  auto canonicalOf = [&](int trace) {
    return left ? xfldTrace.getCanonicalTraceLeft(trace) : xfldTrace.getCanonicalTraceRight(trace);
  };

  ElementXField<PhysD3, TopoD3, Topology> xfldElem(xfldCell.basis());
  Element<double, TopoD3, Topology> qfldElem(qfldCell.basis());
  LIPCellValues values;
  Vector3 sRefCell, g;
  for (int trace = 0; trace < nelem; trace++)
  {
    const int cell = cellOf(trace);
    const CanonicalTraceToCell canonical = canonicalOf(trace);
    xfldCell.getElement(xfldElem, cell);
    qfldCell.getElement(qfldElem, cell);
    // Carries the face centre into the reference coordinates of the cell, where the gradient is
    // evaluated, because the solution lives on cells and not on faces.
    TraceToCell::eval(canonical, LIPCell<Topology>::traceCentroid(), sRefCell);
    xfldElem.evalGradient(sRefCell, qfldElem, g);
    values.add(pde, g);
  }
  values.write(fp);
  if (nelem == 0)
    return;

  int nodes[Topology::NNode];
  for (int trace = 0; trace < nelem; trace++)
  {
    const CanonicalTraceToCell canonical = canonicalOf(trace);
    xfldCell.associativity(cellOf(trace)).getNodeGlobalMapping(nodes, Topology::NNode);
    // TraceNodes lists the cell's local corners on face canonical.trace; through nodes they become
    // grid nodes. A Tet face thus picks three of the cell's four nodes.
    for (int k = 0; k < TraceTopology::NNode; k++)
      std::fprintf(fp, Tecplot::intFormat, nodes[TraceToCell::TraceNodes[canonical.trace][k]] + 1);
    std::fprintf(fp, "\n");
  }
}

template<class Topology>
void writeCellGroup0(const PDEClass& pde, const QFieldType& qfld, LIPNodalData& nodal, FILE* fp)
{
  const auto& xfldCell = nodal.xfld.template getCellGroup<Topology>(0);
  const auto& qfldCell = qfld.template getCellGroup<Topology>(0);
  // Must come before the zone call, which may write the potential at once.
  nodal.phi = nodalPotential<Topology>(xfldCell, qfldCell);
  output_Tecplot_LIP_CellGroup<Topology>(pde, xfldCell, qfldCell, nodal, fp);
}

template<class TraceTopology, class Topology>
void writeBoundaryGroup(int group, const PDEClass& pde, const QFieldType& qfld, LIPNodalData& nodal, FILE* fp)
{
  const auto& xfldTrace = nodal.xfld.template getBoundaryTraceGroup<TraceTopology>(group);
  const int groupL = xfldTrace.getGroupLeft();
  const int groupR = xfldTrace.getGroupRight();
  output_Tecplot_LIP_BoundaryTraceGroup<TraceTopology, Topology>(
    group, pde, xfldTrace, nodal.xfld.template getCellGroup<Topology>(groupL),
    qfld.template getCellGroup<Topology>(groupL), nodal, fp, true);
  // A negative right group means there is no cell on that side, so only the left zone is written.
  if (groupR >= 0)
    output_Tecplot_LIP_BoundaryTraceGroup<TraceTopology, Topology>(
      group, pde, xfldTrace, nodal.xfld.template getCellGroup<Topology>(groupR),
      qfld.template getCellGroup<Topology>(groupR), nodal, fp, false);
}

} // namespace

void output_Tecplot_LIP(const PDEClass& pde, const QFieldType& qfld, const std::string& filename)
{
  Tecplot::TecplotFile file(filename, Tecplot::openErrorLIP);
  FILE* fp = file.get();
  Tecplot::writeTitle(fp);
  Tecplot::writeCoordinateNames3D(fp);
  std::fprintf(fp, ", \"phi\", \"u\", \"v\", \"w\", \"Cp\"");
  std::fprintf(fp, "\n");

  const int ngroup = qfld.nCellGroups();
  // The header is already in the file at this point. With a single group, group 0 supplies the
  // potential for the whole file.
  VARN_ASSERT(ngroup == 1);

  LIPNodalData nodal{qfld.getXField(), {}, false};
  const XFieldType& xfld = nodal.xfld;
  const std::type_info& cellTopology = xfld.getCellGroupBase(0).topoTypeID();
  if (cellTopology == typeid(Tet))
    writeCellGroup0<Tet>(pde, qfld, nodal, fp);
  else if (cellTopology == typeid(Hex))
    writeCellGroup0<Hex>(pde, qfld, nodal, fp);
  else
    VARN_THROW(DeveloperException(std::string("Error in output_Tecplot_LIP(XField<PhysD3,TopoD3>): unknown topology\n")));

  for (int group = 0; group < xfld.nBoundaryTraceGroups(); group++)
  {
    const std::type_info& traceTopology = xfld.getBoundaryTraceGroupBase(group).topoTypeID();
    // The face type fixes the cell type on both sides: Triangle goes with Tet, Quad with Hex.
    if (traceTopology == typeid(Triangle))
      writeBoundaryGroup<Triangle, Tet>(group, pde, qfld, nodal, fp);
    else if (traceTopology == typeid(Quad))
      writeBoundaryGroup<Quad, Hex>(group, pde, qfld, nodal, fp);
    else
      VARN_THROW(DeveloperException(std::string("Error in output_Tecplot_LIP<TopoD3>::integrate: unknown trace topology\n")));
  }
  file.close();
}

} // namespace VARN
