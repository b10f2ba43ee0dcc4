// The AFLR3 grid regenerated in the metric of a field on a background grid: the checks of
// the background and the metric, the kit's background arrays (nodes, metric, tets) and
// surface (the background's boundary triangles on their own node numbering), the volume
// generator with "-met3", and the grid without wake made from the kit's tets: one cell
// group, one interior-trace group and the background's boundary-trace groups.
#include <algorithm>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Field/ElementConnectivity.h"
#include "Field/ElementConnectivityConstructor.h"
#include "Field/FieldAssociativity.h"
#include "Field/FieldAssociativityConstructor.h"
#include "Meshing/AFLR/AFLR3.h"
#include "Meshing/AFLR/AFLR3_kit.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{
typedef TraceToCellRefCoord<Triangle, TopoD3, Tet> FaceInTet;
typedef FieldAssociativityConstructor<ElementAssociativityConstructor<TopoD3, Tet>> CellBuilder;
typedef ElementConnectivityConstructor<ElementAssociativityConstructor<TopoD2, Triangle>> FaceBuilder;
typedef XField<PhysD3, TopoD3> BackgroundGrid;
typedef Field_CG_Cell<PhysD3, TopoD3, DLA::MatrixSymS<3, double>> MetricField;

// The kit arrays of the background grid, freed with the kit's free once the generator has
// run or when the construction fails.
struct BackgroundArrays
{
  BackgroundArrays() = default;
  BackgroundArrays(const BackgroundArrays&) = delete;
  BackgroundArrays& operator=(const BackgroundArrays&) = delete;
  ~BackgroundArrays()
  {
    for (void* block : {(void*)coordinates, (void*)spacing, (void*)metric, (void*)neighbours, (void*)tets})
      ug_free(block);
  }
  DOUBLE_* coordinates = nullptr;
  DOUBLE_* spacing = nullptr;
  DOUBLE_* metric = nullptr;
  INT_* neighbours = nullptr; // position 25, set by the kit if at all
  INT_* tets = nullptr;
};

// Calls visit(g, e, node) with the n corners of element e of every group g from 0 to
// count - 1, the groups given by group(g), in group and element order.
template<int n, class Group, class Visit>
void forEachElement(int count, const Group& group, const Visit& visit)
{
  for (int g = 0; g < count; ++g)
  {
    const auto& elements = group(g);
    for (int e = 0; e < elements.nElem(); ++e)
    {
      int node[n];
      elements.associativity(e).getNodeGlobalMapping(node, n);
      visit(g, e, node);
    }
  }
}

// Every Tet of the background, as forEachElement visits them.
template<class Visit>
void forEachTet(const BackgroundGrid& BG_xfld, const Visit& visit)
{
  const auto group = [&](int i) -> decltype(auto) { return BG_xfld.getCellGroup<Tet>(i); };
  forEachElement<4>(BG_xfld.nCellGroups(), group, visit);
}

// Every boundary triangle of the background, as forEachElement visits them.
template<class Visit>
void forEachBoundaryTriangle(const BackgroundGrid& BG_xfld, const Visit& visit)
{
  const auto group = [&](int g) -> decltype(auto) { return BG_xfld.getBoundaryTraceGroup<Triangle>(g); };
  forEachElement<3>(BG_xfld.nBoundaryTraceGroups(), group, visit);
}

// Cell groups Tet and linear, the metric linear.
void checkBackground(const BackgroundGrid& BG_xfld, const MetricField& metric)
{
  for (int i = 0; i < BG_xfld.nCellGroups(); ++i)
  {
    VARN_ASSERT(BG_xfld.getCellGroupBase(i).topoTypeID() == typeid(Tet));
    VARN_ASSERT(BG_xfld.getCellGroupBase(i).order() == 1);
    VARN_ASSERT(metric.getCellGroupBase(i).order() == 1);
  }
}

// The background nodes' coordinates, a zero spacing and the metric (xx, xy, xz, yy, yz,
// zz) of every node, read through the cells' maps of the grid and the field.
void backgroundNodes(const BackgroundGrid& BG_xfld, const MetricField& metric, BackgroundArrays& bg)
{
  const int nodes = BG_xfld.nDOF();
  bg.coordinates = kitArray<DOUBLE_>(3 * (nodes + 1));
  bg.spacing = kitArray<DOUBLE_>(nodes + 1);
  bg.metric = kitArray<DOUBLE_>(6 * (nodes + 1));
  for (int n = 0; n < nodes; ++n)
    for (int d = 0; d < 3; ++d)
      bg.coordinates[3 * (n + 1) + d] = BG_xfld.DOF(n)[d];
  static const int entry[6][2] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {2, 2}};
  forEachTet(BG_xfld, [&](int i, int e, const int* node) {
    int dof[4];
    metric.getCellGroup<Tet>(i).associativity(e).getNodeGlobalMapping(dof, 4);
    for (int k = 0; k < 4; ++k)
      for (int m = 0; m < 6; ++m)
        bg.metric[6 * (node[k] + 1) + m] = metric.DOF(dof[k])(entry[m][0], entry[m][1]);
  });
}

// The background's boundary triangles as the kit's surface: surface number g + 1 for
// group g, flags 1 and 0, corners numbered by the surface nodes (the triangles' nodes in
// ascending background order), whose coordinates go into the kit's node array.
void surfaceTriangles(const BackgroundGrid& BG_xfld, int Number_of_Surf_Trias, AFLR_free& kit, int& nSurfNodes)
{
  const int T = Number_of_Surf_Trias;
  kit.triangles = kitArray<INT_>(3 * (T + 1));
  kit.surfaceIds = kitArray<INT_>(T + 1);
  kit.bcFlags = kitArray<INT_>(T + 1);
  kit.triangleFlags = kitArray<INT_>(T + 1);
  std::set<int> surfaceNodes;
  int itri = 0;
  forEachBoundaryTriangle(BG_xfld, [&](int g, int, const int* node) {
    ++itri;
    VARN_ASSERT(itri <= Number_of_Surf_Trias);
    kit.surfaceIds[itri] = g + 1;
    kit.bcFlags[itri] = 1;
    kit.triangleFlags[itri] = 0;
    surfaceNodes.insert(node, node + 3);
  });
  VARN_ASSERT(itri == Number_of_Surf_Trias);

  std::vector<int> number(BG_xfld.nDOF(), 0);
  nSurfNodes = 0;
  for (int n : surfaceNodes)
    number[n] = ++nSurfNodes;
  kit.coordinates = kitArray<DOUBLE_>(3 * (nSurfNodes + 1));
  for (int n : surfaceNodes)
    for (int d = 0; d < 3; ++d)
      kit.coordinates[3 * number[n] + d] = BG_xfld.DOF(n)[d];
  itri = 0;
  forEachBoundaryTriangle(BG_xfld, [&](int, int, const int* node) {
    ++itri;
    for (int k = 0; k < 3; ++k)
      kit.triangles[3 * itri + k] = number[node[k]];
  });
  VARN_ASSERT(itri == Number_of_Surf_Trias);
}

// The background tets, 1-based corners.
void backgroundTets(const BackgroundGrid& BG_xfld, int Number_of_BG_Vol_Tets, BackgroundArrays& bg)
{
  bg.tets = kitArray<INT_>(4 * (Number_of_BG_Vol_Tets + 1));
  int itet = 0;
  forEachTet(BG_xfld, [&](int, int, const int* node) {
    ++itet;
    VARN_ASSERT(itet <= Number_of_BG_Vol_Tets);
    for (int k = 0; k < 4; ++k)
      bg.tets[4 * itet + k] = node[k] + 1;
  });
  VARN_ASSERT(itet == Number_of_BG_Vol_Tets);
}

template<class Builder>
void setNodes(Builder& builder, int e, const int* nodes, int n)
{
  auto& record = builder.setAssociativity(e);
  record.setRank(0);
  record.setNodeGlobalMapping(nodes, n);
}

// The kit run: the arguments, the input checks, the background and surface arrays and
// the volume generator, which leaves N nodes and M tets in the kit's arrays.
void runKit(const BackgroundGrid& BG_xfld, const MetricField& metric, int Number_of_Surf_Trias, AFLR_free& kit,
            INT_& N, INT_& M)
{
  Arguments args;
  INT_ Error_Flag = ug_add_new_arg(&args.argv, "allocate_and_initialize_argv");
  VARN_ASSERT(Error_Flag == 0);
  for (const char* arg : {"-met3", "cdfn=0.65"})
  {
    Error_Flag = ug_add_flag_arg(arg, &args.argc, &args.argv);
    VARN_ASSERT(Error_Flag == 0);
  }
  Error_Flag = ug_check_prog_param(args.argv, args.argc, 0);
  VARN_ASSERT(Error_Flag == 0);

  checkBackground(BG_xfld, metric);
  int Number_of_BG_Vol_Tets = 0;
  for (int i = 0; i < BG_xfld.nCellGroups(); ++i)
    Number_of_BG_Vol_Tets += BG_xfld.getCellGroupBase(i).nElem();
  BackgroundArrays bg;
  backgroundNodes(BG_xfld, metric, bg);
  int nSurfNodes = 0;
  surfaceTriangles(BG_xfld, Number_of_Surf_Trias, kit, nSurfNodes);
  backgroundTets(BG_xfld, Number_of_BG_Vol_Tets, bg);

  ug_set_prog_code(3);
  Error_Flag = aflr3_register_standard_routines();
  VARN_ASSERT(Error_Flag == 0);
  INT_ zero[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  INT_ nBgNodes = BG_xfld.nDOF(), nBgTets = Number_of_BG_Vol_Tets, nTrias = Number_of_Surf_Trias;
  N = nSurfNodes;
  INT_ *i19 = nullptr, *i21 = nullptr, *i22 = nullptr, *i23 = nullptr;
  DOUBLE_ *d28 = nullptr, *d29 = nullptr, *d33 = nullptr, *d34 = nullptr, *d35 = nullptr;
  Error_Flag = aflr3_grid_generator(args.argc, args.argv, 1, &zero[0], &nBgNodes, &nBgTets, &N, &zero[1], &zero[2],
                                    &nTrias, &zero[3], &zero[4], &zero[5], &M, &kit.bcFlag15, &kit.bcFlags,
                                    &kit.surfaceIds, &kit.triangleFlags, &i19, &kit.triangles, &i21, &i22, &i23,
                                    &kit.tets, &bg.neighbours, &bg.tets, &kit.coordinates, &d28, &d29,
                                    &bg.coordinates, &bg.spacing, &bg.metric, &d33, &d34, &d35);
  VARN_ASSERT(Error_Flag == 0);
}

// The element builders of the grid: the cells (0-based tets) and, from the face records,
// the interior group and the B boundary groups, a surface face numbered in record order
// within its group.
struct Builders
{
  std::unique_ptr<CellBuilder> cells;
  std::unique_ptr<FaceBuilder> interior;
  std::vector<std::unique_ptr<FaceBuilder>> boundary;
};

Builders elementBuilders(const INT_* tets, INT_ M, const std::vector<AFLR3FaceRecord>& records, int B)
{
  int interiorCount = 0;
  std::vector<int> boundaryCount(B, 0);
  for (const AFLR3FaceRecord& r : records)
  {
    const int face = r.code;
    if (face > 0)
      ++boundaryCount.at(face - 1);
    else
    {
      VARN_ASSERT(face == 0);
      ++interiorCount;
    }
  }
  Builders built;
  const BasisFunctionAreaBase<Triangle>* basis = BasisFunctionAreaBase<Triangle>::HierarchicalP1;
  built.interior = std::make_unique<FaceBuilder>(basis, interiorCount);
  built.interior->setGroupLeft(0);
  built.interior->setGroupRight(0);
  for (int b = 0; b < B; ++b)
  {
    built.boundary.push_back(std::make_unique<FaceBuilder>(basis, boundaryCount[b]));
    built.boundary.back()->setGroupLeft(0);
    boundaryCount[b] = 0;
  }
  built.cells = std::make_unique<CellBuilder>(BasisFunctionVolumeBase<Tet>::HierarchicalP1, M);
  for (int e = 0; e < M; ++e)
    setNodes(*built.cells, e, tets + 4 * (e + 1), 4);

  int nextInterior = 0;
  for (const AFLR3FaceRecord& r : records)
  {
    const INT_* tetL = tets + 4 * (r.left + 1);
    int nodes[3];
    for (int n = 0; n < 3; ++n)
      nodes[n] = tetL[FaceInTet::TraceNodes[r.k][n]];
    built.cells->setAssociativity(r.left).faceSign()[r.k] = 1;
    FaceBuilder& builder = r.code > 0 ? *built.boundary.at(r.code - 1) : *built.interior;
    const int e = r.code > 0 ? boundaryCount[r.code - 1]++ : nextInterior++;
    setNodes(builder, e, nodes, 3);
    builder.setElementLeft(r.left, e);
    builder.setCanonicalTraceLeft(CanonicalTraceToCell(r.k, 1), e);
    if (r.right < 0)
      continue;
    const CanonicalTraceToCell canonicalR = FaceInTet::getCanonicalTrace(nodes, 3, tets + 4 * (r.right + 1), 4);
    built.cells->setAssociativity(r.right).faceSign()[canonicalR.trace] = canonicalR.orientation;
    builder.setElementRight(r.right, e);
    builder.setCanonicalTraceRight(canonicalR, e);
  }
  return built;
}

} // namespace

AFLR3::AFLR3(const Field_CG_Cell<PhysD3, TopoD3, DLA::MatrixSymS<3, double>>& metric)
{
  const BackgroundGrid& BG_xfld = metric.getXField();
  int Number_of_Surf_Trias = 0;
  for (int g = 0; g < BG_xfld.nBoundaryTraceGroups(); ++g)
    Number_of_Surf_Trias += BG_xfld.getBoundaryTraceGroupBase(g).nElem();
  AFLR_free kit;
  INT_ N = 0, M = 0;
  runKit(BG_xfld, metric, Number_of_Surf_Trias, kit, N, M);

  const INT_ Error_Flag = aflr3_tet_neighbours(M, N, kit.tets, &kit.neighbours);
  VARN_ASSERT(Error_Flag == 0);
  // The code of a surface face is its surface number, boundary group + 1.
  const std::vector<AFLR3FaceRecord> records =
    aflr3FaceRecords(kit, Number_of_Surf_Trias, N, M, [](INT_ surface) { return (int)surface; });
  for (INT_ c = 4; c < 4 * (M + 1); ++c)
    kit.tets[c] -= 1;

  const int B = BG_xfld.nBoundaryTraceGroups();
  resizeDOF(N);
  resizeCellGroups(1);
  resizeInteriorTraceGroups(1);
  resizeBoundaryTraceGroups(B);
  for (int i = 0; i < N; ++i)
    DOF(i) = {kit.coordinates[3 * (i + 1)], kit.coordinates[3 * (i + 1) + 1], kit.coordinates[3 * (i + 1) + 2]};

  const Builders built = elementBuilders(kit.tets, M, records, B);
  typedef FieldAssociativity<XFieldGroupVolumeTraits<PhysD3, TopoD3, Tet>> CellGroup;
  typedef ElementConnectivity<XFieldGroupAreaTraits<PhysD3, TopoD3, Triangle>> FaceGroup;
  setCellGroup(0, std::make_unique<CellGroup>(*built.cells));
  setInteriorTraceGroup(0, std::make_unique<FaceGroup>(*built.interior));
  for (int b = 0; b < B; ++b)
    setBoundaryTraceGroup(b, std::make_unique<FaceGroup>(*built.boundary[b]));
  nElem_ = M;
  checkGrid();
}

} // namespace VARN
