// The family of quadrature rules of the reference area elements; one specialisation per
// topology (QuadratureArea_Triangle.h, QuadratureArea_Quad.h).
#ifndef VARN_QUADRATURE_QUADRATUREAREA_H
#define VARN_QUADRATURE_QUADRATUREAREA_H

namespace VARN
{

template<class Topology>
class QuadratureArea;

} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREAREA_H
