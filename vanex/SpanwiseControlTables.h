// The per-section control tables made from the spanwise control inputs: the curvature
// polygon of every section, and with their switches the thickness polygon and the
// leading-edge values, from the source tables that the spanwise fit has evaluated at
// every section (RunState span_curv_src, span_thk_src, span_le_src).
//
// Contract: reads and writes the run state only. curv_ctrl_table is recreated (20
// rows, two columns per section: u, then values); thk_ctrl_table only when the
// thickness switch is on, the leading-edge values only when the leading-edge switch is
// on; otherwise they keep what they held. The end points (0 and 1, curvature 0,
// thickness 0) and the mirrored points beyond them are added as the control-input
// reader adds them. Counts that would not fit the 20 table rows stop the run
// (GeneratorStop) before anything is written.
#ifndef VANEX_SPANWISECONTROLTABLES_H
#define VANEX_SPANWISECONTROLTABLES_H

namespace vanex
{

void spanwise_control_tables();

} // namespace vanex

#endif
