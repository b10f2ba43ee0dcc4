// The end of a blade-generator run on a condition it cannot go on from (doubled knots,
// a zero pivot, an airfoil file that cannot be read, ...).
//
// Contract:
//  - stop_run prints its lines on the run time's console, each as a list-directed record
//    (one leading blank), then throws GeneratorStop. Nothing ends the process: the
//    plug-in catches the exception and reports the failure to the modeller.
//  - GeneratorStop::message() holds the printed lines without their leading blank,
//    joined by line feeds; status() is 1, the exit status a stand-alone run would have
//    ended with.
//  - Files a routine had open when it stopped are closed by that routine; units other
//    routines left open stay in the run time's table (fortran_rt::close_all clears it).
#ifndef VANEX_GENERATORSTOP_H
#define VANEX_GENERATORSTOP_H

#include <stdexcept>
#include <string>
#include <vector>

#include "fortran_rt/Items.h"

namespace vanex
{

class GeneratorStop : public std::runtime_error
{
public:
  explicit GeneratorStop(const std::string& message, int status = 1);

  const std::string& message() const { return message_; }
  int status() const { return status_; }

private:
  std::string message_;
  int status_;
};

// One console line: the items of a list-directed write.
using MessageLine = std::vector<fortran_rt::Item>;

[[noreturn]] void stop_run(const std::vector<MessageLine>& lines);

} // namespace vanex

#endif
