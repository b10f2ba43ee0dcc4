// The throat of the blade passage, its line intersection and its labels (see
// BladeThroat.h).
#include "vanex/BladeThroat.h"

#include <cmath>
#include <string>
#include <vector>

#include "fortran_rt/Units.h"

namespace vanex
{

using namespace fortran_rt;

namespace
{

// The throat debug file's unit while a run writes it (0: not open).
int throat_unit = 0;

// The top point lies on the neighbour's outline one pitch up, the bottom point on the section's
// own outline.
struct Candidate
{
  float top_x, top_y, bot_x, bot_y;
};

// End points of the normal through each mean-line point, top and bottom; these vectors count from
// 0, while the views they are built from count from 1.
struct Normals
{
  std::vector<float> tx, ty, bx, by;
};

// The last accepted cut of the line (mx, my)-(ex, ey) with the outline segments k = k1..k2
// shifted by dv; `rising` accepts u(k) <= x <= u(k + 1), else u(k + 1) <= x <= u(k).
bool last_cut(ConstReals u, ConstReals v, int k1, int k2, float dv, float mx, float my, float ex, float ey,
              bool rising, float& cx, float& cy)
{
  // A later cut overwrites an earlier one, and cx and cy keep their values when none is accepted.
  bool found = false;
  for (int k = k1; k <= k2; k++)
  {
    double x = 0, y = 0;
    line_intersection(mx, my, ex, ey, u(k), v(k) + dv, u(k + 1), v(k + 1) + dv, x, y);
    // Only x is tested, and only against the outline segment, so the cutting line counts as
    // infinite. A non-finite x from parallel lines fails both comparisons and is passed over.
    bool inside = rising ? (u(k) <= x && x <= u(k + 1)) : (u(k + 1) <= x && x <= u(k));
    if (inside)
    {
      cx = static_cast<float>(x);
      cy = static_cast<float>(y);
      found = true;
    }
  }
  return found;
}

void write_debug_block(std::string_view casename, int section, int section_count, float pitch, int np_side,
                       ConstReals v_c, ConstReals u_c, const Normals& nrm, const std::vector<Candidate>& cands,
                       float min_throat, int index)
{
  print_list({});
  print_list({"Writing non-dimensional throat points to a file for debugging..."});
  print_list({});
  // Section 1 starts a new file and closes a unit still held from before; a later section opens
  // one only if none is open.
  if (section == 1 || throat_unit == 0)
  {
    FixedText<80> name(std::string("throat_points.") + std::string(trim_right(casename)) + ".txt");
    close_unit(throat_unit);
    throat_unit = open_new_unit(name.view(), Status::Replace, Action::Write);
    print_list({name});
    write_list(throat_unit, {"pitch", pitch});
  }
  const int t = throat_unit;
  write_list(t, {"section", section});
  write_list(t, {"u\tcamber\tupper_camber"});
  for (int i = 1; i <= np_side; i++) write_list(t, {u_c(i), v_c(i), v_c(i) + pitch});
  write_list(t, {"u\tpitch_line"});
  for (int i = 1; i <= np_side; i++) write_list(t, {u_c(i), v_c(i) + pitch / 2});
  write_list(t, {"u1_top v1_top\tu2_bot v2_bot"});
  // Two records per normal, top and then bottom, in mean-line order.
  for (int i = 0; i < np_side; i++)
  {
    write_list(t, {nrm.tx[i], nrm.ty[i]});
    write_list(t, {nrm.bx[i], nrm.by[i]});
  }
  write_list(t, {" intersection points"});
  write_list(t, {"  u                   v                    counter"});
  for (std::size_t c = 0; c < cands.size(); c++)
  {
    write_list(t, {cands[c].top_x, cands[c].top_y});
    // The counter is written from 1 so that it can be compared with throat_index below.
    write_list(t, {cands[c].bot_x, cands[c].bot_y, static_cast<int>(c + 1)});
  }
  write_list(t, {"min_throat_2D", min_throat});
  write_list(t, {"throat_index", index});
  (void)section_count;
}

void set_line(Reals line, const Candidate& c)
{
  line(1) = c.top_x;
  line(2) = c.top_y;
  line(3) = c.bot_x;
  line(4) = c.bot_y;
}

} // namespace

void line_intersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                       double& x, double& y)
{
  // Only the second line's slope is formed by division, so the first line may be vertical: with x1
  // = x2 the result is x = x1. For (0, 0), (1, 1) and (0, 1), (1, 0), m2 is -1, x is 1 / 2 and y
  // is 0.5.
  double m2 = (y4 - y3) / (x4 - x3);
  x = (x1 * (y2 - y1) - y1 * (x2 - x1) + y3 * (x2 - x1) - m2 * x3 * (x2 - x1)) / ((y2 - y1) - (x2 - x1) * m2);
  y = y3 + (y4 - y3) * (x - x3) / (x4 - x3);
}

void throat_points(ConstReals u, ConstReals v, int np, ConstReals v_c, ConstReals phi, float alpha, ConstReals u_c,
                   float pi, float pitch, Reals throat_line, Reals mouth_line, Reals exit_line, float& min_throat_2D,
                   int& throat_index, int& n_normal_distance, std::string_view casename, int section,
                   int section_count, std::string_view /*unused*/, bool develop_mode)
{
  // The index of the leading edge, which both surfaces share: np = 13 gives 7, so segments 1 to 6
  // run towards the leading edge and 7 to 12 away from it.
  const int np_side = (np + 1) / 2;
  print_list({"np_sidee", np_side});
  n_normal_distance = 0;
  throat_index = 0;
  for (int k = 1; k <= 4; k++) throat_line(k) = mouth_line(k) = exit_line(k) = 0;

  const float half = pitch / 2;
  Normals nrm;
  for (int i = 1; i <= np_side; i++)
  {
    // From the mid-pitch point the line rises by half a pitch, and dividing by the tangent of its
    // angle gives the sideways shift. For phi + alpha of 45 degrees the top end lies at u - half
    // and the bottom end at u + half, a slope of -1 at right angles to the mean line.
    nrm.tx.push_back(u_c(i) + half / std::tan(phi(i) + alpha + pi / 2));
    nrm.ty.push_back(v_c(i) + pitch);
    nrm.bx.push_back(u_c(i) - half / std::tan(phi(i) + alpha - pi / 2));
    nrm.by.push_back(v_c(i));
  }
  std::vector<Candidate> cands;
  for (int i = 1; i <= np_side; i++)
  {
    const float mx = u_c(i), my = v_c(i) + half;
    Candidate c{};
    // u grows along the second half of the outline and falls along the first, hence the different
    // flags; the second half is raised by one pitch to stand for the neighbour.
    bool top = last_cut(u, v, np_side, np - 1, pitch, mx, my, nrm.tx[i - 1], nrm.ty[i - 1], true, c.top_x, c.top_y);
    bool bot = last_cut(u, v, 1, np_side - 1, 0.0f, mx, my, nrm.bx[i - 1], nrm.by[i - 1], false, c.bot_x, c.bot_y);
    // A normal that misses either outline is dropped, so candidate numbers can differ from
    // mean-line numbers: if points 3, 4 and 6 give candidates, index 3 means point 6.
    if (top && bot)
    {
      cands.push_back(c);
      n_normal_distance = static_cast<int>(cands.size());
    }
  }
  print_list({"n_normal_distance =", n_normal_distance});
  if (cands.empty())
  {
    print_list({"No throats found because of Low number of blades."});
    if (develop_mode && section == section_count)
    {
      close_unit(throat_unit);
      throat_unit = 0;
    }
    return;
  }
  // With a single candidate the mouth, exit and throat lines are all the same.
  set_line(mouth_line, cands.front());
  set_line(exit_line, cands.back());
  print_list({"number of intersection points (k) =", n_normal_distance, "from np_side of", np_side});
  float best = 0;
  for (std::size_t c = 0; c < cands.size(); c++)
  {
    float dx = cands[c].top_x - cands[c].bot_x, dy = cands[c].top_y - cands[c].bot_y;
    float d = std::sqrt(dx * dx + dy * dy);
    // The first candidate is always taken, so best needs no large start value. Lengths 0.9, 0.7,
    // 0.7 give index 2.
    if (c == 0 || d < best)
    {
      best = d;
      throat_index = static_cast<int>(c + 1);
    }
  }
  min_throat_2D = best;
  set_line(throat_line, cands[throat_index - 1]);
  if (develop_mode)
  {
    write_debug_block(casename, section, section_count, pitch, np_side, v_c, u_c, nrm, cands, min_throat_2D,
                      throat_index);
    // The block is written before the unit is closed, and the reset to 0 makes the next run open
    // its own file.
    if (section == section_count)
    {
      close_unit(throat_unit);
      throat_unit = 0;
    }
  }
}

void find_throat_index(fortran_rt::Array1<ThroatLabel> throat_location, fortran_rt::Array1<const int> throat_index,
                       int n, int j)
{
  const int index = throat_index(j);
  const float b = static_cast<float>(index), count = static_cast<float>(n);
  // Zero has to be handled first, since it would otherwise pass the "le" test below.
  if (b == 0.0f)
  {
    throat_location(j) = "none";
    print_list({"No Throat found"});
    return;
  }
  // Both limits belong to the middle: with n = 20, index 4 is "le", 5 and 15 are "btween", and 16
  // is "te".
  if (b < 0.25f * count)
    throat_location(j) = "le";
  else if (b > 0.75f * count)
    throat_location(j) = "te";
  else
    throat_location(j) = "btween";
  print_list({"throat_index", j, index});
}

} // namespace vanex
