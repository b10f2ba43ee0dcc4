// Helpers shared by the rule classes' debug dumps.
#ifndef VARN_QUADRATURE_QUADRATUREOUTPUT_H
#define VARN_QUADRATURE_QUADRATUREOUTPUT_H

#include <ostream>
#include <string>

namespace VARN
{
namespace QuadratureOutput
{

// indent, label, each value followed by a blank, end of line; nothing when the array is absent.
void dumpArray(std::ostream& out, const std::string& indent, const char* label, const double* values, int n);

} // namespace QuadratureOutput
} // namespace VARN

#endif // VARN_QUADRATURE_QUADRATUREOUTPUT_H
