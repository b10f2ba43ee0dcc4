// dupPointRow: the residual row that receives the equation of a DOF of the wake grid.
// A DOF numbered below dupPointOffset is its own row; a doubled wake DOF
// dupPointOffset + k is added into the row of dupPointMap[k], the DOF it was doubled
// from. Columns are never redirected. The map is not range-checked: it must cover every
// doubled DOF.
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_DUPPOINTROW_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_DUPPOINTROW_H

#include <vector>

namespace VARN
{

inline int dupPointRow(int dof, int dupPointOffset, const std::vector<int>& dupPointMap)
{
  return dof < dupPointOffset ? dof : dupPointMap[dof - dupPointOffset];
}

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_DUPPOINTROW_H
