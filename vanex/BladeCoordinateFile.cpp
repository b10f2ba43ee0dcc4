// The blade coordinate file of a section (see BladeCoordinateFile.h).
#include "vanex/BladeCoordinateFile.h"

#include <string>

#include "fortran_rt/Units.h"

namespace vanex
{

using namespace fortran_rt;

void write_blade_coordinates(Reals x, Reals y, int np, int nblades, int skip, float sinl, float sext, float scale,
                             const Text32& secname, int /*section*/, float& pitch, double& x_mid, double& x_last,
                             const fortran_rt::FixedText<20>& airfoil_type)
{
  const int h = (np % 2 == 1) ? (np + 1) / 2 : np / 2;
  // The ends are saved first because the closing overwrites them; as doubles, their midpoint is
  // rounded to single precision only once.
  const double x1 = x(1), y1 = y(1), xn = x(np), yn = y(np);
  // For a type such as "sect1", with five characters, ends (1, 0.02) and (1, -0.02) stay open
  // because x agrees, while (1, 0.02) and (0.98, -0.02) both become (0.99, 0).
  if (airfoil_type.len_trim() == 4 || (x1 != xn && y1 != yn))
  {
    x(1) = x(np) = static_cast<float>((x1 + xn) / 2);
    y(1) = y(np) = static_cast<float>((y1 + yn) / 2);
  }
  const double p = 6.2831854820251465 / nblades;
  pitch = static_cast<float>(p);
  x_mid = x(h);
  x_last = x(np);

  FixedText<32> name(std::string("blade.") + secname.trim());
  int unit = open_new_unit(name.view(), Status::Replace, Action::Write);
  // Closes the unit on every way out, also when a write below throws.
  UnitCloser closer(unit);
  write_formatted(unit, "(A)", {secname.trim()});
  const double half = static_cast<double>(scale) / 2;
  write_formatted(unit, "(5(F19.16,1X))", {static_cast<double>(sinl), static_cast<double>(sext), half, half, p});
  for (int i = skip + 1; i <= np; i++) write_list(unit, {static_cast<double>(x(i)), static_cast<double>(y(i))});
}

} // namespace vanex
