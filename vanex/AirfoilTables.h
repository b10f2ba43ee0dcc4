// The two built-in 199-point airfoil tables (written by tools/airfoil_tables), for the
// airfoil definitions only.
#ifndef VANEX_AIRFOILTABLES_H
#define VANEX_AIRFOILTABLES_H

namespace vanex
{
namespace airfoil_tables
{

constexpr int points = 199;

extern const float s809m_x[points];
extern const float s809m_y[points];
extern const float clark_x[points];
extern const float clark_y[points];

} // namespace airfoil_tables
} // namespace vanex

#endif
