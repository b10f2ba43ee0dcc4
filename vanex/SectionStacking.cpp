// Section area and centroid, and the shift of a section to its stacking point (see
// SectionStacking.h).
#include "vanex/SectionStacking.h"

#include <cmath>
#include <cstdlib>

#include "fortran_rt/Units.h"

namespace vanex
{

using fortran_rt::print_list;

namespace
{

// What stack_section keeps from one call to the next.
struct StackingState
{
  float u = 0.0f;
  float v = 0.0f;
  float ordinate = 0.0f;
};

StackingState& stacking_state()
{
  static StackingState state;
  return state;
}

// The index k of the surface interval that holds l (1 when none does) and the surface
// ordinate there, linear between points k and k + 1.
float surface_ordinate(ConstReals xs, ConstReals ys, int h, float l, int& k)
{
  k = 1;
  for (int i = 1; i <= h - 1; i++)
  {
    if (xs(i) <= l && l <= xs(i + 1))
    {
      k = i;
      break;
    }
  }
  float width = xs(k + 1) - xs(k);
  // Two points at one abscissa have no slope between them: take the first one's value.
  if (width == 0.0f)
    return ys(k);
  return ys(k) + (ys(k + 1) - ys(k)) * (l - xs(k)) / width;
}

// The stacking ordinate at abscissa l from the surfaces, with its console lines.
float chord_stacking_ordinate(ConstReals xtop, ConstReals ytop, ConstReals xbot, ConstReals ybot, int np, float l,
                              float v, float previous)
{
  int h = np % 2 == 1 ? (np + 1) / 2 : np / 2;
  int k = 1;
  float vtop = surface_ordinate(xtop, ytop, h, l, k);
  print_list({"top curve points index range for % chord stacking:", k, k + 1});
  float vbot = surface_ordinate(xbot, ybot, h, l, k);
  print_list({"bottom curve points index range for % chord stacking:", k, k + 1});
  print_list({"vtop_stack  vbot_stack", vtop, vbot});
  float w = (vtop + vbot) / 2.0f;
  float ordinate = previous;
  if (v > 0.0f)
  {
    ordinate = w + std::fabs(vbot - w) * v / 100.0f;
    print_list({"+ve stack v_stack", ordinate, v / 100.0f});
  }
  else if (v < 0.0f)
  {
    ordinate = w + std::fabs(vtop - w) * v / 100.0f;
    print_list({"v_stack", ordinate, v / 100.0f});
  }
  else if (v == 0.0f)
    ordinate = 0.0f;
  return ordinate;
}

} // namespace

void section_area_centroid(int np, ConstReals x, ConstReals y, float& area, float& xc, float& yc)
{
  float a = 0.0f, sx = 0.0f, sy = 0.0f;
  for (int i = 1; i <= np; i++)
  {
    int j = i == np ? 1 : i + 1;
    float dx = x(i) - x(j);
    float xm = (x(i) + x(j)) / 2.0f;
    float ym = (y(i) + y(j)) / 2.0f;
    float t = dx * ym;
    a += t;
    sx += xm * t;
    sy += ym * t / 2.0f;
  }
  if (a != 0.0f)
  {
    area = a;
    xc = sx / a;
    yc = sy / a;
  }
  else
  {
    area = 0.0f;
    xc = 0.0f;
    yc = 0.0f;
  }
}

void stack_section(Reals x, Reals y, ConstReals xtop, ConstReals ytop, ConstReals xbot, ConstReals ybot, int np,
                   int stack_mode, int stack_code, float stack_u, float stack_v, float& area, int le_switch)
{
  StackingState& state = stacking_state();
  print_list({np});
  float xc = 0.0f, yc = 0.0f;
  section_area_centroid(np, x, y, area, xc, yc);
  if (stack_mode == 0)
  {
    long long code = stack_code;
    long long u = std::llabs(code) / 1000;
    state.u = static_cast<float>(u);
    state.v = static_cast<float>(code >= 0 ? code - 1000 * u : code + 1000 * u);
  }
  else if (stack_mode == 1)
  {
    state.u = stack_u;
    state.v = stack_v;
  }
  print_list({});
  print_list({"Stacking position on the chord as % of chord:", state.u});
  print_list({"Stacking position in % above(+ve) or below(-ve) meanline :", state.v});
  float abscissa = 0.0f;
  if (state.u == 200.0f)
  {
    abscissa = xc;
    state.ordinate = yc;
    print_list({"Stacking at the area centroid of the airfoil..."});
  }
  else
  {
    if (le_switch == 2)
      print_list({"LE with sting."});
    abscissa = state.u / 100.0f * x(1);
    state.ordinate = chord_stacking_ordinate(xtop, ytop, xbot, ybot, np, abscissa, state.v, state.ordinate);
    print_list({});
    print_list({"u_stack  v_stack", abscissa, state.ordinate});
    print_list({});
  }
  for (int i = 1; i <= np; i++)
  {
    x(i) = x(i) - abscissa;
    y(i) = y(i) - state.ordinate;
  }
}

} // namespace vanex
