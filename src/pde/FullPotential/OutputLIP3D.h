// The surface outputs of the linearised potential flow in their adapters: the list over
// which output integrands are dispatched, force first.
#ifndef VARN_PDE_FULLPOTENTIAL_OUTPUTLIP3D_H
#define VARN_PDE_FULLPOTENTIAL_OUTPUTLIP3D_H

#include <boost/mpl/vector.hpp>

#include "Surreal/SurrealS.h"
#include "Topology/Dimension.h"
#include "pde/FullPotential/OutputLIP3D_Force.h"
#include "pde/FullPotential/OutputLIP3D_Moment.h"
#include "pde/FullPotential/PDELinearizedIncompressiblePotential3D.h"
#include "pde/NDConvert/OutputNDConvertSpace3D.h"
#include "pde/NDConvert/PDENDConvertSpace3D.h"
#include "tools/Real.h"

namespace VARN
{

// Pairs the force and moment integrands, each wrapped in the space adapter, in a compile-time list
// for one PDE type, and declares both outputs as instantiated elsewhere for two number types. The
// list holds types, not objects, so reordering it changes which output a position selects.
template <class PDE>
using NDOutputLIP3DVector = boost::mpl::vector2<OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<PDE>>,
                                                OutputNDConvertSpace<PhysD3, OutputLIP3D_Moment<PDE>>>;

// Covers the constructor and direction(); forceVector and operator() are member templates, so
// including units still instantiate them per gradient type.
extern template class OutputLIP3D_Force<PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<Real>>>;
extern template class
  OutputLIP3D_Force<PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<SurrealS<6>>>>;
// The moment holds a force output by value and calls its forceVector, so both need the same PDE
// type.
extern template class OutputLIP3D_Moment<PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<Real>>>;
extern template class
  OutputLIP3D_Moment<PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<SurrealS<6>>>>;

} // namespace VARN

#endif // VARN_PDE_FULLPOTENTIAL_OUTPUTLIP3D_H
