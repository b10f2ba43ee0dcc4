// The volume-field writer: the Tet and Hex cell zones of a field on a three-dimensional
// grid, then the Triangle and Quad boundary zones of the grid with left-cell values.
#include "Field/output_Tecplot/output_Tecplot.h"

#include "BasisFunction/TraceToCellRefCoord_Hexahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "Field/Element/ElementArea.h"
#include "Field/Element/ElementVolume.h"
#include "Field/XField.h"
#include "Field/output_Tecplot/Tecplot_File.h"
#include "Field/output_Tecplot/output_Tecplot_Zone_impl.h"

namespace VARN
{

namespace
{

// The boundary zone of trace group group, whose left cells must be of CellTopology.
template<class TraceTopology, class CellTopology, class T>
void writeVolumeBoundaryGroup(const Field<PhysD3, TopoD3, T>& qfld, int group, bool partitioned, FILE* fp)
{
  const XField<PhysD3, TopoD3>& xfld = qfld.getXField();
  const auto& xfldTrace = xfld.template getBoundaryTraceGroup<TraceTopology>(group);
  const int groupL = xfldTrace.getGroupLeft();
  // The typed getCellGroup below needs the concrete cell class, so the left group's runtime
  // topology is compared first. The grid's left group number then also selects the field's cell
  // group, so both must number their cell groups alike.
  if (!(xfld.getCellGroupBase(groupL).topoTypeID() == typeid(CellTopology)))
    VARN_THROW(DeveloperException(std::string("Unknown topology")));
  // Sub-nodes are placed on the trace and mapped into the left cell for the field value. Grid
  // order 1 with field order 3 gives refinement level max(1, 3) - 1 = 2.
  output_Tecplot_BoundaryTraceGroup(group, partitioned, xfldTrace, qfld.template getCellGroup<CellTopology>(groupL), fp);
}

} // namespace

// Writes the header, then the zones one after another to a single open file. An exception on the
// way leaves the file incomplete, with the earlier zones already written.
template<class T>
void output_Tecplot(const Field<PhysD3, TopoD3, T>& qfld, const std::string& filename,
                    const std::vector<std::string>& state_names, bool partitioned)
{
  // The same N sets how many values each node line carries, so names and columns agree: N = 2
  // gives 3 + 2 = 5 columns.
  const int N = TecplotValue<T>::N;
  Tecplot::TecplotFile file(filename, Tecplot::openErrorPhysD3TopoD3);
  FILE* fp = file.get();
  Tecplot::writeTitle(fp);
  Tecplot::writeCoordinateNames3D(fp);
  Tecplot::writeStateNames(fp, state_names, N);
  // Ends the VARIABLES line, which the two name writers leave open.
  std::fprintf(fp, "\n");

  const XField<PhysD3, TopoD3>& xfld = qfld.getXField();
  // Grid and field cell groups are paired by index, and the grid's topology picks the concrete
  // type for both.
  for (int group = 0; group < qfld.nCellGroups(); group++)
  {
    const std::type_info& topology = xfld.getCellGroupBase(group).topoTypeID();
    if (topology == typeid(Tet))
      output_Tecplot_CellGroup(partitioned, xfld.template getCellGroup<Tet>(group),
                               qfld.template getCellGroup<Tet>(group), fp);
    else if (topology == typeid(Hex))
      output_Tecplot_CellGroup(partitioned, xfld.template getCellGroup<Hex>(group),
                               qfld.template getCellGroup<Hex>(group), fp);
    else
      VARN_THROW(DeveloperException(std::string("Unknown topology")));
  }

  for (int group = 0; group < xfld.nBoundaryTraceGroups(); group++)
  {
    const std::type_info& topology = xfld.getBoundaryTraceGroupBase(group).topoTypeID();
    // The trace topology settles the expected left cell: triangles bound a Tet, quads a Hex.
    if (topology == typeid(Triangle))
      writeVolumeBoundaryGroup<Triangle, Tet>(qfld, group, partitioned, fp);
    else if (topology == typeid(Quad))
      writeVolumeBoundaryGroup<Quad, Hex>(qfld, group, partitioned, fp);
    else
      VARN_THROW(DeveloperException(std::string("Unknown topology")));
  }

  if (qfld.nCellGroups() == 0 && qfld.comm()->size() > 1)
    VARN_THROW(AssertionException("qfld.comm()->size() == 1", "Pure trace fields cannot be written in parallel yet"));
  file.close();
}

// Variadic because the comma in a type such as DLA::VectorS<2, double> would otherwise split it
// into two macro arguments.
#define VARN_OUTPUT_TECPLOT_VOLUME_DEFINE(...)                                                     \
  template void output_Tecplot<__VA_ARGS__>(const Field<PhysD3, TopoD3, __VA_ARGS__>&,            \
                                            const std::string&, const std::vector<std::string>&, bool);
// The template body is visible only in this source file, so a value type absent from the list
// fails at link time.
VARN_OUTPUT_TECPLOT_VOLUME_TYPES(VARN_OUTPUT_TECPLOT_VOLUME_DEFINE)
#undef VARN_OUTPUT_TECPLOT_VOLUME_DEFINE

} // namespace VARN
