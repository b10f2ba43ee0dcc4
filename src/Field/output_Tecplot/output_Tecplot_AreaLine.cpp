// The area-field writer (Triangle and Quad cell zones, then the Line boundary zones of the
// grid with left-cell values) and the line-field writer (Line cell zones only).
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "BasisFunction/TraceToCellRefCoord_Quad.h"
#include "BasisFunction/TraceToCellRefCoord_Triangle.h"
#include "Field/Element/ElementArea.h"
#include "Field/Element/ElementLine.h"
#include "Field/XField.h"
#include "Field/output_Tecplot/Tecplot_File.h"
#include "Field/output_Tecplot/output_Tecplot.h"
#include "Field/output_Tecplot/output_Tecplot_Zone_impl.h"

namespace VARN
{

namespace
{

// The VARIABLES line of the one- and two-dimensional field writers.
void writeFieldNames(FILE* fp, int D, const std::vector<std::string>& state_names, int N)
{
  // The order is fixed: the state names start with a comma and continue the line the coordinate
  // names opened, and the last call ends it. With D = 2, N = 1 and an empty name list the line
  // reads VARIABLES = "X", "Y", "q1".
  Tecplot::writeTitle(fp);
  Tecplot::writeCoordinateNames(fp, D);
  Tecplot::writeStateNames(fp, state_names, N);
  std::fprintf(fp, "\n");
}

// CellTopology must be the topology of cell group groupL, because the typed group access depends
// on it; the caller finds it at run time and picks the instantiation. The traces come from the
// grid, the values from the field's cell group.
template<class CellTopology, class PhysDim, class T>
void writeAreaBoundaryGroup(const Field<PhysDim, TopoD2, T>& qfld, int group, int groupL, bool partitioned, FILE* fp)
{
  const XField<PhysDim, TopoD2>& xfld = qfld.getXField();
  output_Tecplot_BoundaryTraceGroup(group, partitioned, xfld.template getBoundaryTraceGroup<Line>(group),
                                    qfld.template getCellGroup<CellTopology>(groupL), fp);
}

} // namespace

// Turns the run-time topology of each group into a static type and hands the typed groups to the
// zone writers. The number of coordinates comes from PhysDim, so a surface in space gets X, Y and
// Z although its cells are two-dimensional.
template<class PhysDim, class T>
void output_Tecplot(const Field<PhysDim, TopoD2, T>& qfld, const std::string& filename,
                    const std::vector<std::string>& state_names, bool partitioned)
{
  static const char* const unknownTopology = "Error in output_Tecplot(XField<PhysD2,TopoD2>): unknown topology\n";
  Tecplot::TecplotFile file(filename, Tecplot::openErrorArea);
  FILE* fp = file.get();
  writeFieldNames(fp, PhysDim::D, state_names, TecplotValue<T>::N);

  const XField<PhysDim, TopoD2>& xfld = qfld.getXField();
  for (int group = 0; group < qfld.nCellGroups(); group++)
  {
    // The topology is asked of the grid but the values come from the field, so one group index
    // must mean the same cells in both.
    const std::type_info& topology = xfld.getCellGroupBase(group).topoTypeID();
    if (topology == typeid(Triangle))
      output_Tecplot_CellGroup(partitioned, xfld.template getCellGroup<Triangle>(group),
                               qfld.template getCellGroup<Triangle>(group), fp);
    else if (topology == typeid(Quad))
      output_Tecplot_CellGroup(partitioned, xfld.template getCellGroup<Quad>(group),
                               qfld.template getCellGroup<Quad>(group), fp);
    else
      VARN_THROW(DeveloperException(std::string(unknownTopology)));
  }

  for (int group = 0; group < xfld.nBoundaryTraceGroups(); group++)
  {
    // Tested before the typed access below, which names Line explicitly.
    if (!(xfld.getBoundaryTraceGroupBase(group).topoTypeID() == typeid(Line)))
      VARN_THROW(DeveloperException(std::string(unknownTopology)));
    // The left cell group decides the cell type, as a Line trace can bound a Triangle as well as a
    // Quad.
    const int groupL = xfld.template getBoundaryTraceGroup<Line>(group).getGroupLeft();
    const std::type_info& topologyL = xfld.getCellGroupBase(groupL).topoTypeID();
    if (topologyL == typeid(Triangle))
      writeAreaBoundaryGroup<Triangle>(qfld, group, groupL, partitioned, fp);
    else if (topologyL == typeid(Quad))
      writeAreaBoundaryGroup<Quad>(qfld, group, groupL, partitioned, fp);
    else
      VARN_THROW(DeveloperException(std::string("Unknown topology")));
  }

  if (qfld.nCellGroups() == 0 && qfld.comm()->size() > 1)
    VARN_THROW(AssertionException("qfld.comm()->size() == 1", "Pure trace fields cannot be written in parallel yet"));
  file.close();
}

// Follows the area writer without the boundary loop. PhysDim::D gives one coordinate name for a
// field on the line and two for one in the plane.
template<class PhysDim, class T>
void output_Tecplot(const Field<PhysDim, TopoD1, T>& qfld, const std::string& filename,
                    const std::vector<std::string>& state_names, bool partitioned)
{
  Tecplot::TecplotFile file(filename, Tecplot::openErrorLine);
  FILE* fp = file.get();
  writeFieldNames(fp, PhysDim::D, state_names, TecplotValue<T>::N);

  const XField<PhysDim, TopoD1>& xfld = qfld.getXField();
  for (int group = 0; group < qfld.nCellGroups(); group++)
  {
    // Groups are tested one at a time, so the zones of earlier groups are already written when a
    // later one raises the exception.
    if (!(xfld.getCellGroupBase(group).topoTypeID() == typeid(Line)))
      VARN_THROW(DeveloperException(std::string("Error in output_Tecplot(XField<PhysD1,TopoD1>): unknown topology\n")));
    const auto& qfldGroup = qfld.template getCellGroup<Line>(group);
    output_Tecplot_CellGroup(partitioned, xfld.template getCellGroup<Line>(group), qfldGroup, fp);
  }
  file.close();
}

// The type is taken as variadic arguments because the preprocessor splits at the comma inside
// DLA::VectorS<2, double>; __VA_ARGS__ joins the pieces again. The Field parameter with TopoD2
// selects the area template rather than the line template of the same name.
#define VARN_OUTPUT_TECPLOT_AREA_DEFINE(PhysDim, ...)                                                            \
  template void output_Tecplot<PhysDim, __VA_ARGS__>(const Field<PhysDim, TopoD2, __VA_ARGS__>&,                \
                                                     const std::string&, const std::vector<std::string>&, bool);
// The header builds its extern template declarations from this same list, so a pair added there is
// both declared and instantiated.
VARN_OUTPUT_TECPLOT_AREA_TYPES(VARN_OUTPUT_TECPLOT_AREA_DEFINE)
#undef VARN_OUTPUT_TECPLOT_AREA_DEFINE

#define VARN_OUTPUT_TECPLOT_LINE_DEFINE(PhysDim, ...)                                                            \
  template void output_Tecplot<PhysDim, __VA_ARGS__>(const Field<PhysDim, TopoD1, __VA_ARGS__>&,                \
                                                     const std::string&, const std::vector<std::string>&, bool);
VARN_OUTPUT_TECPLOT_LINE_TYPES(VARN_OUTPUT_TECPLOT_LINE_DEFINE)
#undef VARN_OUTPUT_TECPLOT_LINE_DEFINE

} // namespace VARN
