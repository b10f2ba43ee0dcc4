// The family of quadrature rules of the reference volume elements; one specialisation per
// topology (QuadratureVolume_Tetrahedron.h, QuadratureVolume_Hexahedron.h).
#ifndef VARN_QUADRATURE_QUADRATUREVOLUME_H
#define VARN_QUADRATURE_QUADRATUREVOLUME_H

namespace VARN
{

template<class Topology>
class QuadratureVolume;

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREVOLUME_H
