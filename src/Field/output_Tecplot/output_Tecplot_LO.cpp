// The lifting-operator field writer: per cell group one point-layout zone whose sub-node
// values are, per state component, the summed lengths of the cell's lifting operators.
#include <cmath>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "Field/Element/ElementArea.h"
#include "Field/output_Tecplot/Tecplot_File.h"
#include "Field/output_Tecplot/output_Tecplot_LO.h"
#include "Field/output_Tecplot/output_Tecplot_Zone_impl.h"

namespace VARN
{

namespace
{

// Samples the lifting operators of each cell on a refined reference sub-mesh and writes one point
// per line: two coordinates, then N summed lengths. The public function opens the file, writes the
// names and picks the typed groups by the grid's topology. The group writer then evaluates the
// basis once per sub-node, applies it to every trace of the cell, and adds the connectivity after
// the last point.
template<class Topology, class T>
void output_Tecplot_LO_CellGroup(const typename XField<PhysD2, TopoD2>::template FieldCellGroupType<Topology>& xfldCellGroup,
                                 const FieldLiftAssociativity<FieldLiftGroupAreaTraits<Topology, DLA::VectorS<2, T>>>& lfldCellGroup,
                                 FILE* fp)
{
  typedef DLA::VectorS<2, double> VectorX;
  // One T per space direction: lift[0] holds the x parts of all N components, lift[1] the y parts.
  typedef DLA::VectorS<2, T> LiftValue;
  const int N = TecplotValue<T>::N;

  Element<VectorX, TopoD2, Topology> xfldElem(xfldCellGroup.basis());
  ElementLift<LiftValue, TopoD2, Topology> lfldElem(lfldCellGroup.basis());
  const int nphi = lfldCellGroup.basis()->nBasis();
  std::vector<Real> phi(nphi, 0.0);
  // One sub-mesh serves the whole group, as both orders belong to the group's bases and not to
  // single cells.
  const ReferenceElementMesh<Topology> mesh(
    TecplotZoneDetail::refinementLevel(xfldCellGroup.basis()->order(), lfldCellGroup.basis()->order()));
  const int nNodeRef = static_cast<int>(mesh.nodes.size());
  const int nElemRef = static_cast<int>(mesh.elems.size());

  const int nelem = xfldCellGroup.nElem();
  if (nelem == 0)
    return;
  // Cells do not share points, so the counts are plain products: 10 cells with 6 sub-nodes and 4
  // sub-elements give N=60, E=40.
  std::fprintf(fp, "ZONE T=\"grid\", N=%d, E=%d, F=FEPOINT, ET=%s\n", nelem*nNodeRef, nelem*nElemRef,
               TecplotElementType<Topology>::name);
  VectorX X;
  LiftValue lift;
  std::vector<double> v(N);
  for (int elem = 0; elem < nelem; elem++)
  {
    xfldCellGroup.getElement(xfldElem, elem);
    lfldCellGroup.getElement(lfldElem, elem);
    for (const auto& sRef : mesh.nodes)
    {
      // The basis values are computed with the edge signs of trace 0 and reused for every trace,
      // which relies on all traces of a cell having the same signs.
      lfldElem.basis()->evalBasis(sRef[0], sRef[1], lfldElem.trace(0).edgeSign(), phi.data(), nphi);
      xfldElem.eval(sRef[0], sRef[1], X);
      // The sum starts afresh at each sub-node, since v is reused.
      for (int n = 0; n < N; n++)
        v[n] = 0.0;
      for (int k = 0; k < lfldElem.nTrace(); k++)
      {
        lfldElem.trace(k).evalFromBasis(phi.data(), nphi, lift);
        for (int n = 0; n < N; n++)
        {
          const double x = TecplotValue<T>::component(lift[0], n);
          const double y = TecplotValue<T>::component(lift[1], n);
          // Lengths are added, not vectors, so opposite operators do not cancel: (3,4) and (0,-2)
          // on two traces give 5 + 2 = 7.
          v[n] += std::pow(x*x + y*y, 0.5);
        }
      }
      for (int d = 0; d < 2; d++)
        std::fprintf(fp, Tecplot::realFormat, X[d]);
      for (int n = 0; n < N; n++)
        std::fprintf(fp, Tecplot::realFormat, v[n]);
      std::fprintf(fp, "\n");
    }
  }
  // Refers to points by position, so it depends on the loop above going cell by cell in mesh.nodes
  // order.
  TecplotZoneDetail::writeConnectivity(fp, mesh, nelem);
}

} // namespace

// Only the lift field depends on PhysDim; the grid type and the two coordinate names are fixed to
// the plane, and the instantiations below use PhysD2.
template<class PhysDim, class T>
void output_Tecplot_LO(const FieldLift<PhysDim, TopoD2, DLA::VectorS<2, T>>& lfld, const std::string& filename,
                       const std::vector<std::string>& state_names, bool /*partitioned*/)
{
  Tecplot::TecplotFile file(filename, Tecplot::openErrorArea);
  FILE* fp = file.get();
  Tecplot::writeTitle(fp);
  Tecplot::writeCoordinateNames(fp, 2);
  Tecplot::writeStateNames(fp, state_names, TecplotValue<T>::N);
  std::fprintf(fp, "\n");

  const XField<PhysD2, TopoD2>& xfld = lfld.getXField();
  for (int group = 0; group < lfld.nCellGroups(); group++)
  {
    const std::type_info& topology = xfld.getCellGroupBase(group).topoTypeID();
    if (topology == typeid(Triangle))
    {
      const auto& lgroup = lfld.template getCellGroup<Triangle>(group);
      output_Tecplot_LO_CellGroup<Triangle, T>(xfld.template getCellGroup<Triangle>(group), lgroup, fp);
    }
    else if (topology == typeid(Quad))
    {
      const auto& lgroup = lfld.template getCellGroup<Quad>(group);
      output_Tecplot_LO_CellGroup<Quad, T>(xfld.template getCellGroup<Quad>(group), lgroup, fp);
    }
    else
      VARN_THROW(DeveloperException(std::string("Error in output_Tecplot(XField<PhysD2,TopoD2>): unknown topology\n")));
  }
  file.close();
}

// Variadic so that a type with a comma in its template arguments reaches the instantiation whole.
#define VARN_OUTPUT_TECPLOT_LO_DEFINE(...)                                                                     \
  template void output_Tecplot_LO<PhysD2, __VA_ARGS__>(const FieldLift<PhysD2, TopoD2, DLA::VectorS<2, __VA_ARGS__>>&, \
                                                       const std::string&, const std::vector<std::string>&, bool);
VARN_OUTPUT_TECPLOT_LO_TYPES(VARN_OUTPUT_TECPLOT_LO_DEFINE)
#undef VARN_OUTPUT_TECPLOT_LO_DEFINE

} // namespace VARN
