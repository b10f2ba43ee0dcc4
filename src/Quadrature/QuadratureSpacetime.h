// The family of quadrature rules of the reference space-time elements
// (QuadratureSpacetime_Pentatope.h).
#ifndef VARN_QUADRATURE_QUADRATURESPACETIME_H
#define VARN_QUADRATURE_QUADRATURESPACETIME_H

namespace VARN
{

template<class Topology>
class QuadratureSpacetime;

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATURESPACETIME_H
