// Streamline curve files and the hub and tip offset streamlines (see StreamlineFiles.h).
#include "vanex/StreamlineFiles.h"

#include <cmath>
#include <string>
#include <vector>

#include "fortran_rt/FixedText.h"
#include "fortran_rt/Units.h"
#include "vanex/GeneratorStop.h"

namespace vanex
{

using namespace fortran_rt;

namespace
{

// Writes streamlines as point records and moves a curve along its normals. Both plain writers go
// through write_curve; the hub and tip entries differ only in the sign and the word they hand to
// offset_streamline. That routine builds and checks the moved curve, writes it scaled and unscaled
// while summing m', then refits the slopes over the new m' and hands everything back through its
// arguments.
std::string name80(const std::string& name)
{
  return FixedText<80>(name).trim();
}

void write_curve(const std::string& name, ConstDoubles x, ConstDoubles r, int n, double bsf)
{
  int unit = open_new_unit(name80(name), Status::Replace, Action::Write);
  UnitCloser closer(unit);
  for (int i = 1; i <= n; i++) write_list(unit, {x(i) * bsf, 0.0f, r(i) * bsf});
}

// The offset of either side: sense +1 for the hub, -1 for the tip.
void offset_streamline(Doubles m_prime, Doubles x, Doubles r, Doubles x_m, Doubles r_m, double d, int n, double bsf,
                       std::string_view tag, double sense, const char* side)
{
  const std::string word(side);
  // The moved curve stays apart from the arguments until the last loop, so a stop in the checks
  // leaves them as they were.
  std::vector<double> xo(static_cast<std::size_t>(n > 0 ? n : 0)), ro(xo.size()), mo(xo.size());
  for (int i = 1; i <= n; i++)
  {
    // Dividing by L makes the normal a unit vector whatever the scale of the slopes. With slopes
    // (2, 0), r = 1 and d = 0.1 the hub point goes to r = 0.9 and the tip point to 1.1.
    const double L = std::sqrt(x_m(i) * x_m(i) + r_m(i) * r_m(i));
    if (L == 0)
      stop_run({{"No normal at point", i, "of the " + word + "-offset streamline: both slopes are zero"}});
    xo[static_cast<std::size_t>(i - 1)] = x(i) + sense * d * r_m(i) / L;
    ro[static_cast<std::size_t>(i - 1)] = r(i) - sense * d * x_m(i) / L;
  }
  // The m' sum below divides by these radii, so they are checked before opening the files replaces
  // existing ones.
  for (int i = 2; i <= n; i++)
    if (ro[static_cast<std::size_t>(i - 1)] + ro[static_cast<std::size_t>(i - 2)] == 0)
      stop_run({{"Zero mean radius of segment", i - 1, "of the " + word + "-offset streamline"}});

  const std::string t = std::string(trim_right(tag));
  print_list({});
  int dim = open_new_unit(name80(word + "-offset." + t + ".dat"), Status::Replace, Action::Write);
  UnitCloser close_dim(dim);
  print_list({"Calculating " + word + "-offset streamline coordinates..."});
  print_list({"Writing the coordinates to " + word + "-offset.dat file"});
  int dimless = open_new_unit(name80(word + "-offset-dimlss." + t + ".dat"), Status::Replace, Action::Write);
  UnitCloser close_dimless(dimless);
  for (int i = 1; i <= n; i++)
  {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    if (i == 1)
      mo[k] = 0;
    else
    {
      const double dx = xo[k] - xo[k - 1], dr = ro[k] - ro[k - 1];
      // Segment length over mean radius. With dx = 0.3, dr = 0.4 and radii 1.8 and 2.2 the segment
      // adds 2 * 0.5 / 4 = 0.25 to m'.
      mo[k] = mo[k - 1] + 2 * std::sqrt(dx * dx + dr * dr) / (ro[k] + ro[k - 1]);
    }
    write_list(dim, {xo[k] * bsf, 0.0f, ro[k] * bsf});
    write_list(dimless, {xo[k], ro[k]});
  }
  // SPL_SLOPES takes single-precision views, hence the copies; the coordinates and m' still go
  // back in double.
  std::vector<float> xs(xo.begin(), xo.end()), rs(ro.begin(), ro.end()), ms(mo.begin(), mo.end());
  std::vector<float> sx(xs.size()), sr(xs.size());
  SPL_SLOPES(xs, sx, ms, n, 999.0f, -999.0f);
  SPL_SLOPES(rs, sr, ms, n, 999.0f, -999.0f);
  for (int i = 1; i <= n; i++)
  {
    const std::size_t k = static_cast<std::size_t>(i - 1);
    x(i) = xo[k];
    r(i) = ro[k];
    x_m(i) = sx[k];
    r_m(i) = sr[k];
    m_prime(i) = mo[k];
  }
  close_unit(dimless);
}

} // namespace

void write_hub_casing_curves(ConstDoubles hub_x, ConstDoubles hub_r, int n_hub, ConstDoubles casing_x,
                             ConstDoubles casing_r, int n_casing, int /*nstreamlines*/, double bsf,
                             std::string_view casename)
{
  // Trailing blanks of a padded name would otherwise stand inside the file name, before the
  // extension.
  const std::string c = std::string(trim_right(casename));
  print_list({"Writing dimensional hub and casing streamlines..."});
  write_curve("hub." + c + ".sldcrv", hub_x, hub_r, n_hub, bsf);
  write_curve("casing." + c + ".sldcrv", casing_x, casing_r, n_casing, bsf);
}

void write_streamline_curves(ConstDoubles x, ConstDoubles r, int n, double bsf, std::string_view casename, int j)
{
  const std::string digits = std::to_string(j);
  print_list({"Writing dimensional streamline" + digits + "..."});
  write_curve("streamlines" + digits + "." + std::string(trim_right(casename)) + ".sldcrv", x, r, n, bsf);
}

void hub_offset_streamline(Doubles m_prime, Doubles x, Doubles r, Doubles x_m, Doubles r_m, double d, int n,
                           double bsf, std::string_view tag)
{
  offset_streamline(m_prime, x, r, x_m, r_m, d, n, bsf, tag, 1.0, "hub");
}

void tip_offset_streamline(Doubles m_prime, Doubles x, Doubles r, Doubles x_m, Doubles r_m, double d, int n,
                           double bsf, int /*nstreamlines*/, std::string_view tag)
{
  // For positive d and x rising along the curve, -1 moves the points to larger radius, the hub's
  // +1 to smaller.
  offset_streamline(m_prime, x, r, x_m, r_m, d, n, bsf, tag, -1.0, "tip");
}

} // namespace vanex
