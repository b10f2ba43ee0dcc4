// The per-section overrides: the callbacks through which the generator's input readers
// let the plug-in's real parameters replace the spanwise values they have just read.
//
// Contract:
//  - Each callback is bound to one real parameter of the plug-in's table (its name is
//    the callback's name without "override_") and reads that parameter in the argument
//    record frozen for the build in progress. When the reader's count equals the
//    parameter's size, the callback copies the values over the first count entries of
//    the reader's array and prints " ==> overriding <name>" and one line
//    "     <name>(%2d) = %12.5f" per value; otherwise it prints
//    " ==> not overriding <name> (nspn=%d but size=%d)" and leaves the array alone.
//  - Lines go to the generator's console (standard output unless a test redirects it).
//  - Valid only while a build runs the generator: between the freezing of the
//    parameters and the end of the run. They keep no state of their own (the bound
//    source is the plug-in's) and do not throw.
#ifndef VANEX_SECTIONOVERRIDES_H
#define VANEX_SECTIONOVERRIDES_H

namespace vanex
{

// The values one parameter holds: its count and its doubles.
struct FrozenReals
{
  int size = 0;
  const double* values = nullptr;
};

// The override of one parameter named `name` whose frozen values are `frozen`, for a
// reader's array of `count` values.
void override_values(const char* name, const FrozenReals& frozen, int count, double* values);

// Where the callbacks find the frozen values of the parameter at `index` (0-based) of
// the plug-in's table: the plug-in binds its argument cache (the record of the build in
// progress); a test may bind its own values. With no source bound the callbacks leave
// the reader's arrays alone and print nothing. Returns the source bound before.
using FrozenSource = FrozenReals (*)(int index);
FrozenSource bind_frozen_source(FrozenSource source);

void override_chord(int* count, double* values);
void override_thk_c(int* count, double* values);
void override_inci(int* count, double* values);
void override_devn(int* count, double* values);
void override_cur2(int* count, double* values);
void override_cur3(int* count, double* values);
void override_cur4(int* count, double* values);
void override_cur5(int* count, double* values);
void override_cur6(int* count, double* values);
void override_cur7(int* count, double* values);
void override_in_beta(int* count, double* values);
void override_out_beta(int* count, double* values);
void override_u2(int* count, double* values);
void override_u3(int* count, double* values);
void override_u4(int* count, double* values);
void override_u5(int* count, double* values);
void override_u6(int* count, double* values);
void override_span_in_beta(int* count, double* values);
void override_span_out_beta(int* count, double* values);
void override_span_curv_ctrl(int* count, double* values);

} // namespace vanex

#endif
