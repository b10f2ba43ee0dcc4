// Orbit tables of the tetrahedron quadrature rules: each orbit is one weight and the
// barycentric values its points are drawn from (S4: the centroid 0.25; S31: a three
// times, b once; S22: a and b twice each; S211: a twice, p, q; S1111: four distinct
// values g0 to g3).
#ifndef VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_RULES_H
#define VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_RULES_H

namespace VARN
{
namespace QuadratureTetRules
{

enum OrbitKind { S4, S31, S22, S211, S1111 };

struct TetOrbit
{
  OrbitKind kind;
  double weight;
  double v0, v1, v2, v3; // 0.25, -, -, - | a, b, -, - | a, b, -, - | a, p, q, - | g0, g1, g2, g3
};

const int nRule = 13;

// The orbits of each rule in storage order, by order index, and their counts.
extern const TetOrbit* const Orbits[nRule];
extern const int nOrbit[nRule];

} // namespace QuadratureTetRules
} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_RULES_H
