// Test helpers of the leading-edge routines: the seven-point top and bottom surfaces of
// a section near its leading edge (cubics in x, so their junction derivatives are
// known), turned by a camber angle as the section builder hands them over; the open
// comparison file; and the names of the files a scratch directory holds.
#ifndef TEST_VANEX_LESURFACES_H
#define TEST_VANEX_LESURFACES_H

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fortran_rt/Units.h"

namespace vanex_test
{

struct LESurfaces
{
  static constexpr int n = 7;
  static constexpr float h = 0.005f;
  std::vector<float> xtop, ytop, xbot, ybot, theta;
  float uin_le = 0.02f, cam_le = 0.001f;

  // Junction at x = 0.02 in the frame of zero camber: top 0.013 + 0.3 s - 2 s^2 + 10 s^3,
  // bottom -0.009 - 0.25 s + 1.5 s^2 - 8 s^3 (s = x - 0.02).
  static LESurfaces zero_camber()
  {
    LESurfaces f;
    for (int k = 0; k < n; k++)
    {
      float x = 0.02f + h * static_cast<float>(k);
      double s = static_cast<double>(h) * k;
      f.xtop.push_back(x);
      f.xbot.push_back(x);
      f.ytop.push_back(static_cast<float>(0.013 + 0.3 * s - 2.0 * s * s + 10.0 * s * s * s));
      f.ybot.push_back(static_cast<float>(-0.009 - 0.25 * s + 1.5 * s * s - 8.0 * s * s * s));
    }
    f.theta.assign(n, 0.0f);
    return f;
  }

  // Every point and the junction's camber point turned by +angle; theta = angle.
  LESurfaces turned(double angle) const
  {
    LESurfaces f = *this;
    auto turn = [&](float& x, float& y) {
      double px = x, py = y;
      x = static_cast<float>(px * std::cos(angle) - py * std::sin(angle));
      y = static_cast<float>(px * std::sin(angle) + py * std::cos(angle));
    };
    for (int i = 0; i < n; i++)
    {
      turn(f.xtop[i], f.ytop[i]);
      turn(f.xbot[i], f.ybot[i]);
    }
    turn(f.uin_le, f.cam_le);
    f.theta.assign(n, static_cast<float>(angle));
    return f;
  }
};

// The comparison file as the section builder leaves it: open, with one record.
inline int open_compare_file(const std::string& name)
{
  int unit = fortran_rt::open_new_unit(name, fortran_rt::Status::Replace, fortran_rt::Action::Write);
  fortran_rt::write_list(unit, {"xtop_refine", 1.0f});
  return unit;
}

inline std::set<std::string> files_in(const std::filesystem::path& dir)
{
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

inline std::vector<std::string> lines_of(const std::string& text)
{
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size())
  {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

} // namespace vanex_test

#endif
