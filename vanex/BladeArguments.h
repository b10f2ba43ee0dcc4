// The blade plug-in's parameter table: 23 parameters in a fixed order, with their type
// codes (1 integer, 2 real, 3 string) and their integer and real defaults, and the index
// of each parameter in it.
#ifndef VANEX_BLADEARGUMENTS_H
#define VANEX_BLADEARGUMENTS_H

namespace vanex
{

enum BladeArgument
{
  arg_ncp,
  arg_filename,
  arg_auxname,
  arg_chord,
  arg_thk_c,
  arg_inci,
  arg_devn,
  arg_cur2,
  arg_cur3,
  arg_cur4,
  arg_cur5,
  arg_cur6,
  arg_cur7,
  arg_in_beta,
  arg_out_beta,
  arg_u2,
  arg_u3,
  arg_u4,
  arg_u5,
  arg_u6,
  arg_span_in_beta,
  arg_span_out_beta,
  arg_span_curv_ctrl,
  blade_argument_count
};

inline constexpr const char* blade_arg_names[blade_argument_count] = {
    "ncp",  "filename", "auxname", "chord",   "thk_c", "inci", "devn", "cur2",         "cur3",          "cur4",
    "cur5", "cur6",     "cur7",    "in_beta", "out_beta", "u2", "u3",  "u4",           "u5",            "u6",
    "span_in_beta", "span_out_beta", "span_curv_ctrl"};

inline constexpr int blade_arg_types[blade_argument_count] = {1, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                                              2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

inline constexpr int blade_arg_idefs[blade_argument_count] = {33, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                              0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

inline constexpr double blade_arg_ddefs[blade_argument_count] = {33.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                 0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

} // namespace vanex

#endif
