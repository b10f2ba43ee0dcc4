// Point tables of the tetrahedron quadrature rules: one row {weight, s, t, u} per point,
// in storage order.
#ifndef VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_RULES_H
#define VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_RULES_H

namespace VARN
{
namespace QuadratureTetRules
{

extern const double TetRule01[][4], TetRule02[][4], TetRule03[][4], TetRule05[][4], TetRule06[][4];
extern const double TetRule07[][4], TetRule08[][4], TetRule09[][4], TetRule10[][4], TetRule11[][4];
extern const double TetRule12[][4], TetRule13[][4], TetRule14[][4];

// Point count of each rule, by order index.
extern const int TetRulePoints[];

} // namespace QuadratureTetRules
} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREVOLUME_TETRAHEDRON_RULES_H
