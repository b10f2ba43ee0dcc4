// The rotation of points, the junction derivatives and the shared pieces of the two
// leading-edge routines (see LESpline.h and LESplineCommon.h).
#include "vanex/LESplineCommon.h"

#include <algorithm>
#include <cmath>

#include "fortran_rt/Units.h"
#include "vanex/GeneratorStop.h"

namespace vanex
{

using fortran_rt::Action;
using fortran_rt::Item;
using fortran_rt::Status;

void rotate_points(ConstReals x, ConstReals y, int count, ConstReals a, Reals xr, Reals yr)
{
  for (int i = 1; i <= count; i++)
  {
    // Both coordinates and the angle are read before anything is stored, which is what lets the
    // result overwrite its input. A point (1, 0) with an angle of pi / 2 goes to (0, 1).
    double px = x(i), py = y(i), t = a(i);
    double c = std::cos(t), s = std::sin(t);
    xr(i) = static_cast<float>(px * c - py * s);
    yr(i) = static_cast<float>(px * s + py * c);
  }
}

JunctionDerivatives junction_derivatives(ConstReals x, ConstReals y, int n, bool top)
{
  // The mean spacing; it is negative when x descends, and the odd powers of h below then carry the
  // sign into slope and rate.
  float h = (x(n) - x(1)) / static_cast<float>(n - 1);
  if (std::fabs(h - x(2) + x(1)) > 1e-5f)
    stop_run({{top ? "error calculating h in LE spline top..." : "error calculating h in spline LE bot ..."}});
  JunctionDerivatives d;
  // Weights of the first derivative at point n - 6, looking towards point n; with n = 7 that is
  // the junction itself. They add up to zero, so a constant y gives slope 0. Terms are added one
  // at a time in single precision, from the far point inwards, and another order may round
  // differently.
  float sum = -(1.0f / 6.0f) * y(n);
  sum += 1.2f * y(n - 1);
  sum -= 3.75f * y(n - 2);
  sum += 6.6666665f * y(n - 3);
  sum -= 7.5f * y(n - 4);
  sum += 6.0f * y(n - 5);
  sum -= 2.45f * y(n - 6);
  d.slope = sum / h;
  // Second-derivative weights over six points; y(n) takes no part. For y = k * k with h = 1, k
  // counted from point n - 6, the sum is 2.
  sum = -0.8333333f * y(n - 1);
  sum += 5.0833335f * y(n - 2);
  sum -= 13.0f * y(n - 3);
  sum += 17.833334f * y(n - 4);
  sum -= 12.833333f * y(n - 5);
  sum += 3.75f * y(n - 6);
  d.curvature = sum / (h * h);
  // Third-derivative weights over all seven points: y = k * k * k with h = 1 gives 6, as it
  // should.
  sum = -1.875f * y(n);
  sum += 13.0f * y(n - 1);
  sum -= 38.375f * y(n - 2);
  sum += 62.0f * y(n - 3);
  sum -= 57.625f * y(n - 4);
  sum += 29.0f * y(n - 5);
  sum -= 6.125f * y(n - 6);
  d.rate = sum / (h * h * h);
  return d;
}

std::string le_section_tag(int js)
{
  // The plain decimal number without padding, so section 7 gives "7" in the file names.
  return std::to_string(js);
}

std::string le_file_name(std::string_view prefix, const std::string& tag, std::string_view casename)
{
  // The case name is cut to 32 characters first and trimmed afterwards. Prefix "le_CP", tag "3"
  // and case "fan  " give "le_CP.3.fan.txt".
  std::string name = std::string(prefix) + "." + tag + "." +
                     std::string(fortran_rt::trim_right(casename.substr(0, std::min<std::size_t>(casename.size(), 32)))) +
                     ".txt";
  // This cut counts the whole name, so a very long prefix or tag costs the end of it, ".txt"
  // included.
  return name.size() > 80 ? name.substr(0, 80) : name;
}

void rotate_all(Reals x, Reals y, int count, float a)
{
  // rotate_points takes one angle for each point, so the single angle is repeated; a count of zero
  // or less gives an empty list and turns nothing.
  std::vector<float> angles(count > 0 ? count : 0, a);
  rotate_points(x, y, count, ConstReals(angles), x, y);
}

namespace
{

void compare_record(int unit, const char* label, ConstReals v, int n)
{
  // The label and all n values form a single record, with the label first.
  std::vector<Item> items{label};
  for (int i = 1; i <= n; i++) items.emplace_back(v(i));
  fortran_rt::write_list(unit, items);
}

std::vector<float> negated(ConstReals theta, int n)
{
  std::vector<float> a(n);
  // Shifts from the 1-based view to the 0-based vector while changing the sign.
  for (int i = 1; i <= n; i++) a[i - 1] = -theta(i);
  return a;
}

} // namespace

void turn_to_zero_camber(Reals xtop, Reals ytop, Reals xbot, Reals ybot, int n, ConstReals theta, float cam_le,
                         float& uin_le, int compare_unit)
{
  // Each surface point is turned by its own camber angle, and the same list serves top and bottom,
  // so point i of both turns by -theta(i).
  const std::vector<float> back = negated(theta, n);
  rotate_points(xtop, ytop, n, ConstReals(back), xtop, ytop);
  rotate_points(xbot, ybot, n, ConstReals(back), xbot, ybot);
  {
    // Takes over the unit the caller opened and closes it at the end of the block, so the caller
    // cannot go on writing to it afterwards.
    fortran_rt::UnitCloser closer(compare_unit);
    compare_record(compare_unit, "xtop rotated", xtop, n);
    compare_record(compare_unit, "ytop rotated", ytop, n);
    compare_record(compare_unit, "xbot rotated", xbot, n);
    compare_record(compare_unit, "ybot rotated", ybot, n);
  }
  // The camber point is turned as a curve of one point, through views of length 1 on these locals.
  // Only u goes back to the caller; the turned v is just printed. The "theta" on the console is
  // the negated angle: theta(1) = 0.2 shows as -0.2.
  float u = uin_le, v = cam_le, a = -theta(1);
  rotate_points(ConstReals(&u, 1), ConstReals(&v, 1), 1, ConstReals(&a, 1), Reals(&u, 1), Reals(&v, 1));
  uin_le = u;
  fortran_rt::print_list({"uin_le rotated to zero camber =", uin_le, "cam_le =", v, "theta =", a});
}

void turn_back(Reals xtop, Reals ytop, Reals xbot, Reals ybot, int n, ConstReals theta)
{
  // Undoes turn_to_zero_camber up to rounding, provided theta still holds the angles used there.
  rotate_points(xtop, ytop, n, theta, xtop, ytop);
  rotate_points(xbot, ybot, n, theta, xbot, ybot);
}

void print_junction_derivatives(const JunctionDerivatives& top, const JunctionDerivatives& bot)
{
  fortran_rt::print_list({"slope_le_top", top.slope});
  fortran_rt::print_list({"slope_le_bot", bot.slope});
  fortran_rt::print_list({"curv_le_top", top.curvature});
  fortran_rt::print_list({"curv_le_bot", bot.curvature});
  fortran_rt::print_list({"slope_curv_top", top.rate});
  fortran_rt::print_list({"slope_curv_bot", bot.rate});
}

void write_point_records(int unit, std::string_view header, const std::vector<float>& x,
                         const std::vector<float>& y, std::string_view separator)
{
  fortran_rt::write_list(unit, {header});
  // The length of x sets the number of records, so y must hold at least as many values. The unit
  // stays open for the caller to close.
  for (std::size_t i = 0; i < x.size(); i++) fortran_rt::write_list(unit, {x[i], separator, y[i]});
}

void write_surfaces_file(const std::string& name, ConstReals xtop, ConstReals ytop, ConstReals xbot, ConstReals ybot,
                         int n)
{
  int unit = fortran_rt::open_new_unit(name, Status::Replace, Action::Write);
  fortran_rt::UnitCloser closer(unit);
  fortran_rt::write_list(unit, {"xtop\tytop"});
  for (int i = 1; i <= n; i++) fortran_rt::write_list(unit, {xtop(i), " ", ytop(i)});
  // An empty record separates the top block from the bottom one.
  fortran_rt::write_list(unit, {});
  fortran_rt::write_list(unit, {"xbot\tybot"});
  for (int i = 1; i <= n; i++) fortran_rt::write_list(unit, {xbot(i), " ", ybot(i)});
}

} // namespace vanex
