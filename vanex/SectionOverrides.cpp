// The per-section override callbacks: one shared copy-and-report routine and the twenty
// callbacks, each bound to its real parameter of the plug-in's table.
#include "vanex/SectionOverrides.h"

#include <cstdio>
#include <ostream>

#include "fortran_rt/Units.h"
#include "vanex/BladeArguments.h"

namespace vanex
{

// Replaces spanwise arrays with frozen parameter values, all or nothing: a count that differs from
// the frozen size leaves the whole array as it was. A source must first be bound with
// bind_frozen_source; each callback then passes its own table index to apply, which fetches the
// values from that source and hands them here. Values are printed after the copy, numbered from 1,
// so the console shows what the array now holds.
void override_values(const char* name, const FrozenReals& frozen, int count, double* values)
{
  std::ostream& out = fortran_rt::console();
  char line[512];  // room for any double in %12.5f
  if (count != frozen.size)
  {
    std::snprintf(line, sizeof line, " ==> not overriding %s (nspn=%d but size=%d)", name, count, frozen.size);
    out << line << '\n';
    return;
  }
  out << " ==> overriding " << name << '\n';
  for (int i = 0; i < count; i++)
  {
    values[i] = frozen.values[i];
    std::snprintf(line, sizeof line, "     %s(%2d) = %12.5f", name, i + 1, values[i]);
    out << line << '\n';
  }
}

namespace
{

// Shared by all the callbacks; null until a source is bound, which turns them into no-ops.
FrozenSource bound_source = nullptr;

void apply(BladeArgument arg, const int* count, double* values)
{
  // One index selects both the printed name and the frozen values, so the name table and the
  // source must keep the same order.
  if (bound_source) override_values(blade_arg_names[arg], bound_source(arg), *count, values);
}

} // namespace

FrozenSource bind_frozen_source(FrozenSource source)
{
  // Handing back the old source lets a caller restore it after a temporary binding.
  FrozenSource previous = bound_source;
  bound_source = source;
  return previous;
}

// The callbacks differ only in their index constant. count is read through its pointer and never
// changed; values must have room for that many doubles.
void override_chord(int* count, double* values) { apply(arg_chord, count, values); }
void override_thk_c(int* count, double* values) { apply(arg_thk_c, count, values); }
void override_inci(int* count, double* values) { apply(arg_inci, count, values); }
void override_devn(int* count, double* values) { apply(arg_devn, count, values); }
void override_cur2(int* count, double* values) { apply(arg_cur2, count, values); }
void override_cur3(int* count, double* values) { apply(arg_cur3, count, values); }
void override_cur4(int* count, double* values) { apply(arg_cur4, count, values); }
void override_cur5(int* count, double* values) { apply(arg_cur5, count, values); }
void override_cur6(int* count, double* values) { apply(arg_cur6, count, values); }
void override_cur7(int* count, double* values) { apply(arg_cur7, count, values); }
void override_in_beta(int* count, double* values) { apply(arg_in_beta, count, values); }
void override_out_beta(int* count, double* values) { apply(arg_out_beta, count, values); }
void override_u2(int* count, double* values) { apply(arg_u2, count, values); }
void override_u3(int* count, double* values) { apply(arg_u3, count, values); }
void override_u4(int* count, double* values) { apply(arg_u4, count, values); }
void override_u5(int* count, double* values) { apply(arg_u5, count, values); }
void override_u6(int* count, double* values) { apply(arg_u6, count, values); }
void override_span_in_beta(int* count, double* values) { apply(arg_span_in_beta, count, values); }
void override_span_out_beta(int* count, double* values) { apply(arg_span_out_beta, count, values); }
void override_span_curv_ctrl(int* count, double* values) { apply(arg_span_curv_ctrl, count, values); }

} // namespace vanex
