// Helpers shared by the rule classes' debug dumps.
#include "Quadrature/QuadratureOutput.h"

namespace VARN
{
namespace QuadratureOutput
{

void dumpArray(std::ostream& out, const std::string& indent, const char* label, const double* values, int n)
{
  if (values == nullptr) return;
  out << indent << label;
  for (int k = 0; k < n; k++) out << values[k] << " ";
  out << std::endl;
}

} // namespace QuadratureOutput
} // namespace VARN
