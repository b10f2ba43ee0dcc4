// Orbit tables of the triangle quadrature rules: each orbit is one weight and the values
// its points are drawn from (centroid C; two equal A, B; general P, Q, R).
#ifndef VARN_QUADRATURE_QUADRATUREAREA_TRIANGLE_RULES_H
#define VARN_QUADRATURE_QUADRATUREAREA_TRIANGLE_RULES_H

namespace VARN
{
namespace QuadratureTriangleRules
{

enum OrbitKind { Centroid, TwoEqual, General };

struct TriangleOrbit
{
  OrbitKind kind;
  double weight;
  double v0, v1, v2; // C, -, - | A, B, - | P, Q, R
};

extern const TriangleOrbit Order1[], Order2[], Order3[], Order4[], Order5[], Order8[];
extern const TriangleOrbit Order10[], Order11[], Order12[], Order13[], Order14[], Order30[];
extern const int nOrder30;

} // namespace QuadratureTriangleRules
} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREAREA_TRIANGLE_RULES_H
