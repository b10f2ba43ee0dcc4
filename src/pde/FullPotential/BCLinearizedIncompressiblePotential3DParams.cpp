// The parameter sets of the potential equation's boundary conditions and their checks.
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3DParams.h"

#include <vector>

#include "Python/PyDict_impl.h"

namespace VARN
{

const BCLinearizedIncompressiblePotential3DParams<BCTypeWall>
  BCLinearizedIncompressiblePotential3DParams<BCTypeWall>::params;
const BCLinearizedIncompressiblePotential3DParams<BCTypeDirichlet>
  BCLinearizedIncompressiblePotential3DParams<BCTypeDirichlet>::params;
const BCLinearizedIncompressiblePotential3DParams<BCTypeNeumann>
  BCLinearizedIncompressiblePotential3DParams<BCTypeNeumann>::params;
const BCLinearizedIncompressiblePotential3DParams<BCTypeControl>
  BCLinearizedIncompressiblePotential3DParams<BCTypeControl>::params;

void BCLinearizedIncompressiblePotential3DParams<BCTypeWall>::checkInputs(PyDict d)
{
  // The accepted list is empty, so one leftover key is enough to fail; that includes "BCType"
  // itself, which the caller must have removed.
  d.checkUnknownInputs({});
}

void BCLinearizedIncompressiblePotential3DParams<BCTypeDirichlet>::checkInputs(PyDict d)
{
  std::vector<const ParameterBase*> allParams;
  // "q" has no default, so this read comes first to fail: {"Q": 1} is reported as a missing "q",
  // not as an unknown "Q".
  allParams.push_back(d.checkInputs(params.q));
  d.checkUnknownInputs(allParams);
}

void BCLinearizedIncompressiblePotential3DParams<BCTypeNeumann>::checkInputs(PyDict d)
{
  std::vector<const ParameterBase*> allParams;
  // Both bounds are NoLimit, so a negative or zero derivative passes.
  allParams.push_back(d.checkInputs(params.gradqn));
  d.checkUnknownInputs(allParams);
}

void BCLinearizedIncompressiblePotential3DParams<BCTypeControl>::checkInputs(PyDict d)
{
  std::vector<const ParameterBase*> allParams;
  // Any list of numbers passes here; the condition's constructor wants three.
  d.get(params.hinge);
  // An absent hinge has passed the read above as the empty list and leaves nothing to delete. The
  // deletion touches only this copy, so the constructor still finds the key.
  if (d.has_key(params.hinge.name))
    d[params.hinge.name].del();
  allParams.push_back(&params.hinge);
  // Absent means 0.0, an unturned surface.
  allParams.push_back(d.checkInputs(params.deflect));
  d.checkUnknownInputs(allParams);
}

} // namespace VARN
