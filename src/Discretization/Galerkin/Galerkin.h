// The discretisation tag of the continuous-Galerkin integrands.
#ifndef VARN_DISCRETIZATION_GALERKIN_GALERKIN_H
#define VARN_DISCRETIZATION_GALERKIN_GALERKIN_H

namespace VARN
{

class Galerkin {};

} // namespace VARN

#endif // VARN_DISCRETIZATION_GALERKIN_GALERKIN_H
