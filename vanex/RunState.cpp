// The run state's single instance, the start of a run, the derived names and the angle
// corrections.
#include "vanex/RunState.h"

namespace vanex
{

// Created at the first call and kept until the process ends, so references to it stay valid.
RunState& run_state()
{
  static RunState state;
  return state;
}

void begin_run(RunState& state)
{
  // Assigns in place: references to the state survive, but its vectors and tables become empty, so
  // earlier references to their elements do not.
  state = RunState();
  // The single-precision value is widened, so pi here differs from a double pi after about seven
  // digits.
  state.pi = static_cast<double>(3.1415927f);
  state.dtor = state.pi / 180.0;
  state.rmin = static_cast<double>(1e-5f);
}

double apply_incidence(double& a, double& i)
{
  return a >= 0 ? a - i : a + i;
}

double apply_deviation(double& b1, double& b2, double& d)
{
  double& turning = run_state().turning;
  turning = b2 - b1;
  return turning > 0 ? b2 + d : b2 - d;
}

std::string row_label_of(std::string_view text)
{
  std::string_view name = fortran_rt::trim_right(text);
  std::size_t last = name.rfind('.');
  if (last == std::string_view::npos) return std::string();
  // With the only dot at position 0, last - 1 would wrap round and rfind would find that same dot
  // again.
  std::size_t before = last == 0 ? std::string_view::npos : name.rfind('.', last - 1);
  if (before == std::string_view::npos) return std::string(name.substr(0, last));
  return std::string(name.substr(before + 1, last - before - 1));
}

std::string directory_prefix_of(std::string_view text)
{
  std::string_view name = fortran_rt::trim_right(text);
  std::size_t last = name.find_last_of("/\\");
  return last == std::string_view::npos ? std::string() : std::string(name.substr(0, last + 1));
}

} // namespace vanex
