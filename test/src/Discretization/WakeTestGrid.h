// A small wake grid for the wake-cut and Trefftz-plane tests: the block
// [0, Lx] x [0, b] x [-h, h] cut by a wake sheet in the plane z = 0. The block is ny slabs
// along y, each slab two boxes (below and above the sheet) of six tetrahedra; the cells
// below the sheet are cell group 0 and keep the sheet's nodes, those above are cell group
// 1 and use the duplicated sheet nodes. Boundary-trace group 0 is the sheet (its faces'
// normals point up, out of the left cells below; the cells above are their right cells),
// group 1 the emptied upper copy of the sheet, groups 2 and 3 the outer faces of the
// lower and the upper cells. Frame group 0 holds the ny lines where the sheet meets the
// face x = Lx, running along +y (or -y when reversed), each the edge of one sheet face.
// With a quadrilateral group asked for, boundary-trace group 4 is one quadrilateral whose
// left cells are the tetrahedra of group 0, and frame group 1 one line on it.
#ifndef VARN_TEST_DISCRETIZATION_WAKETESTGRID_H
#define VARN_TEST_DISCRETIZATION_WAKETESTGRID_H

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Triangle.h"
#include "Field/Partition/PeriodicBCNodeMap.h"
#include "Field/XField3D_Wake.h"
#include "src/Discretization/DiscretizationTestGrid.h"

namespace VARNTest
{

struct WakeGridShape
{
  double Lx = 2.0, b = 4.0, h = 1.0;
  int ny = 2;
  bool reversed = false;  // frame lines along -y
  bool quadGroup = false; // add the quadrilateral group and its frame group
};

struct WakeTestGrid : VARN::XField3D_Wake
{
  explicit WakeTestGrid(const WakeGridShape& shape = WakeGridShape()) : shape_(shape)
  {
    build();
    makeFrames();
    if (shape_.quadGroup)
      addQuadGroup();
  }

  // The sheet's faces and the lines of frame group 0.
  static const int sheetGroup = 0;

  // Native node (i, j, k) of the lattice: x = i Lx, y = j b/ny, z = (k - 1) h.
  int lattice(int i, int j, int k) const { return i + 2*j + 2*(shape_.ny + 1)*k; }
  int nLattice() const { return 6*(shape_.ny + 1); }
  // The local grid node of a native node.
  int local(int native) const { return native2local_.at(native); }

  WakeGridShape shape_;

private:
  void build()
  {
    const int ny = shape_.ny;
    std::vector<std::vector<double>> X;
    for (int k = 0; k < 3; k++)
      for (int j = 0; j <= ny; j++)
        for (int i = 0; i < 2; i++)
          X.push_back({i*shape_.Lx, j*shape_.b/ny, (k - 1)*shape_.h});
    // The duplicates of the sheet nodes (k = 1), numbered after the lattice.
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i < 2; i++)
        X.push_back(X[lattice(i, j, 1)]);

    std::vector<Item> cells, traces;
    for (int layer = 0; layer < 2; layer++)
      for (int j = 0; j < ny; j++)
        addBox(X, layer, j, cells, traces);

    VARN::PeriodicBCNodeMap sheet;
    sheet.bndGroupL = 0;
    sheet.bndGroupR = 1;
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i < 2; i++)
        sheet.mapL2R[lattice(i, j, 1)] = nLattice() + i + 2*j;

    const VARN::mpi::communicator world;
    VARN::XField_Lagrange<PhysD3> lagrange(world, VARN::NodeBalance);
    feed(lagrange, X, cells, traces);
    lagrange.addBoundaryPeriodicity({sheet});
    buildFrom(lagrange);

    for (int n = 0; n < nDOF_; n++)
      native2local_[local2nativeDOFmap_[n]] = n;
    dupPointOffset_ = nLattice();
    dupPointOrigins_.clear();
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i < 2; i++)
        dupPointOrigins_.push_back(local(lattice(i, j, 1)));
  }

  // The six tetrahedra of box (layer, j) and their faces on the sheet or the outside.
  void addBox(const std::vector<std::vector<double>>& X, int layer, int j, std::vector<Item>& cells,
              std::vector<Item>& traces) const
  {
    // Corner c = bx + 2 by + 4 bz of the box.
    auto corner = [&](int c) {
      const int bx = c & 1, by = (c >> 1) & 1, bz = (c >> 2) & 1;
      if (layer == 1 && bz == 0)
        return nLattice() + bx + 2*(j + by);
      return lattice(bx, j + by, layer + bz);
    };
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders)
    {
      std::vector<int> c = {0, 1 << order[0], (1 << order[0]) + (1 << order[1]), 7};
      if (volumeSign(X, {corner(c[0]), corner(c[1]), corner(c[2]), corner(c[3])}) < 0)
        std::swap(c[1], c[2]);
      std::vector<int> nodes;
      for (const int k : c)
        nodes.push_back(corner(k));
      cells.push_back({layer, VARN::eTet, 1, nodes});

      for (int skip = 0; skip < 4; skip++)
      {
        std::vector<int> face;
        for (int k = 0; k < 4; k++)
          if (k != skip)
            face.push_back(c[k]);
        for (int axis = 0; axis < 3; axis++)
        {
          const int bit = 1 << axis;
          const int side = (face[0] & bit) ? 1 : 0;
          if (((face[1] & bit) ? 1 : 0) != side || ((face[2] & bit) ? 1 : 0) != side)
            continue;
          int group = -1;
          if (axis == 2 && side == 1 - layer)
            group = layer; // the sheet: 0 from below, 1 from above
          else if (axis == 0 || axis == 2 || (side == 0 && j == 0) || (side == 1 && j == shape_.ny - 1))
            group = 2 + layer;
          if (group < 0)
            continue;
          std::vector<int> faceNodes = {corner(face[0]), corner(face[1]), corner(face[2])};
          // Outward from the cell: the normal points to the side's value of the axis.
          if ((normal(X, faceNodes)[axis] > 0) != (side == 1))
            std::swap(faceNodes[1], faceNodes[2]);
          traces.push_back({group, VARN::eTriangle, 1, faceNodes});
        }
      }
    }
  }

  static std::vector<double> normal(const std::vector<std::vector<double>>& X, const std::vector<int>& f)
  {
    double u[3], v[3];
    for (int d = 0; d < 3; d++)
    {
      u[d] = X[f[1]][d] - X[f[0]][d];
      v[d] = X[f[2]][d] - X[f[0]][d];
    }
    return {u[1]*v[2] - u[2]*v[1], u[2]*v[0] - u[0]*v[2], u[0]*v[1] - u[1]*v[0]};
  }

  static double volumeSign(const std::vector<std::vector<double>>& X, const std::vector<int>& n)
  {
    double e[3][3];
    for (int k = 0; k < 3; k++)
      for (int d = 0; d < 3; d++)
        e[k][d] = X[n[k + 1]][d] - X[n[0]][d];
    return e[0][0]*(e[1][1]*e[2][2] - e[1][2]*e[2][1]) - e[0][1]*(e[1][0]*e[2][2] - e[1][2]*e[2][0])
         + e[0][2]*(e[1][0]*e[2][1] - e[1][1]*e[2][0]);
  }

  // The frame lines of x = Lx on the sheet, one per slab.
  void makeFrames()
  {
    typedef FieldFrameGroupType::FieldAssociativityConstructorType Builder;
    const auto& sheet = getBoundaryTraceGroup<VARN::Triangle>(sheetGroup);
    const int ny = shape_.ny;
    resizeBoundaryFrameGroups(shape_.quadGroup ? 2 : 1);
    Builder builder(VARN::BasisFunctionLineBase::HierarchicalP1, ny);
    builder.setGroupLeft(sheetGroup);
    for (int j = 0; j < ny; j++)
    {
      std::vector<int> line = {local(lattice(1, j, 1)), local(lattice(1, j + 1, 1))};
      if (shape_.reversed)
        std::swap(line[0], line[1]);
      auto& record = builder.setAssociativity(j);
      record.setRank(0);
      record.setGlobalMapping(line);
      for (int f = 0; f < sheet.nElem(); f++)
      {
        std::vector<int> faceNodes(3);
        sheet.associativity(f).getNodeGlobalMapping(faceNodes);
        int shared = 0;
        for (const int n : faceNodes)
          shared += (n == line[0] || n == line[1]) ? 1 : 0;
        if (shared != 2)
          continue;
        builder.setElementLeft(f, j);
        builder.setCanonicalTraceLeft(
          VARN::TraceToCellRefCoord<VARN::Line, TopoD2, VARN::Triangle>::getCanonicalTrace(line, faceNodes), j);
      }
    }
    boundaryFrameGroups_[0] = std::make_unique<FieldFrameGroupType>(builder);
    boundaryFrameGroups_[0]->setDOF(DOF_.get(), nDOF_);
  }

  // A quadrilateral face group on the tetrahedra of cell group 0, with one frame line.
  void addQuadGroup()
  {
    typedef FieldTraceGroupType<VARN::Quad> QuadGroup;
    const int group = nBoundaryTraceGroups();
    resizeBoundaryTraceGroups(group + 1);
    QuadGroup::FieldAssociativityConstructorType quads(VARN::BasisFunctionAreaBase<VARN::Quad>::HierarchicalP1, 1);
    auto& record = quads.setAssociativity(0);
    record.setRank(0);
    record.setGlobalMapping({0, 1, 2, 3});
    quads.setGroupLeft(0);
    quads.setElementLeft(0, 0);
    quads.setCanonicalTraceLeft(VARN::CanonicalTraceToCell(0, 1), 0);
    boundaryTraceGroups_[group] = new QuadGroup(quads);
    boundaryTraceGroups_[group]->setDOF(DOF_.get(), nDOF_);

    FieldFrameGroupType::FieldAssociativityConstructorType lines(VARN::BasisFunctionLineBase::HierarchicalP1, 1);
    auto& line = lines.setAssociativity(0);
    line.setRank(0);
    line.setGlobalMapping({0, 1});
    lines.setGroupLeft(group);
    lines.setElementLeft(0, 0);
    lines.setCanonicalTraceLeft(VARN::CanonicalTraceToCell(0, 1), 0);
    boundaryFrameGroups_[1] = std::make_unique<FieldFrameGroupType>(lines);
    boundaryFrameGroups_[1]->setDOF(DOF_.get(), nDOF_);
  }

  std::map<int, int> native2local_;
};

} // namespace VARNTest

#endif // VARN_TEST_DISCRETIZATION_WAKETESTGRID_H
