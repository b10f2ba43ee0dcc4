// The stop of a blade-generator run: its console lines and its exception.
#include "vanex/GeneratorStop.h"

#include "fortran_rt/ListDirected.h"
#include "fortran_rt/Units.h"

namespace vanex
{

GeneratorStop::GeneratorStop(const std::string& message, int status)
  : std::runtime_error(message), message_(message), status_(status)
{
}

void stop_run(const std::vector<MessageLine>& lines)
{
  std::string message;
  for (const MessageLine& line : lines)
  {
    fortran_rt::print_list(line);
    std::string record = fortran_rt::list_record(line);
    if (!message.empty())
      message += '\n';
    message += record.empty() ? record : record.substr(1);
  }
  throw GeneratorStop(message);
}

} // namespace vanex
