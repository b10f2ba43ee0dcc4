// The exception tree's constructors, the framed report and name demangling.
#include "tools/VARNException.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <vector>

#include <cxxabi.h>

#if defined(__linux__)
#include <execinfo.h>
// Gates the body of the BackTraceException constructor; without it no stack is recorded and a
// message starts directly with the derived class's text.
#define VARN_HAS_BACKTRACE 1
#endif

namespace VARN
{

namespace
{
const char* const developerPrefix = "Developer Error!!!\n";
const char* const runtimePrefix = "Runtime Error!!!\n";
const char* const allocationFailure = "Failed to allocate memory for the error message";

// Also true for an empty string, since the search then finds nothing either.
bool blankOnly(const std::string& text)
{
  return text.find_first_not_of(" \t\n\r") == std::string::npos;
}
} // namespace

// ---------------------------------------------------------------------------
VARNException::VARNException()
  : rule_("\n#" + std::string(49, '=') + "#\n")
{
}

// Defined here rather than in the class, which under the Itanium C++ ABI makes this the one file
// that emits the class's vtable.
VARNException::~VARNException() noexcept = default;

// Each call rebuilds report_ and prints it again, so calling it twice shows the error twice. Code
// that needs the text itself must use message(), because the returned string is empty.
const char* VARNException::what() const noexcept
{
  // The function is noexcept, so a failed allocation or stream write must end here; escaping, it
  // would terminate the program.
  try
  {
    report_ = rule_;
    // Needs no line ends of its own: rule_ both starts and ends with one.
    report_ += "#                   VARN ERROR                    #";
    report_ += rule_;
    report_ += "\n";
    report_ += message_;
    report_ += "\n";
    report_ += rule_;
    report_ += "\n";
    std::cerr.write(report_.data(), static_cast<std::streamsize>(report_.size()));
    std::cerr.flush();
  }
  catch (...)
  {
  }
  return "";
}

void VARNException::appendFormatted(const char* fallbackPrefix, std::initializer_list<std::string_view> head,
                                    const char* format, va_list args) noexcept
{
  try
  {
    for (std::string_view piece : head)
      message_.append(piece.data(), piece.size());

    // Formatting consumes a va_list, so the measuring pass works on a copy and args stays usable
    // for the second pass.
    va_list measure;
    va_copy(measure, args);
    const int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // Zero means an empty text and a negative value a formatting error; either way the message
    // keeps just the head pieces.
    if (n <= 0)
      return;
    // The extra byte holds the terminator, which is not appended: "%d" with 42 gives n = 2, a
    // buffer of 3 and 2 characters added.
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    message_.append(buffer.data(), static_cast<std::size_t>(n));
  }
  catch (const std::bad_alloc&)
  {
    // Even this short text may need memory; a second failure leaves the message as far as it got.
    try
    {
      message_ += fallbackPrefix;
      message_ += allocationFailure;
    }
    catch (...)
    {
    }
  }
}

// ---------------------------------------------------------------------------
std::string backTraceLine(const std::string& frame)
{
  // The symbol part lies between the latest "(" and the latest "+" before the first ")"
  // that follows a "+".
  const std::size_t plus = frame.find('+');
  // Searching from the first "+" skips a ")" in the module path. For
  // "lib(a)/m.so(_ZN4VARN3fooEv+0x1a) [0x7f]" the close found is the one after 0x1a, the rfind
  // calls give the "(" and "+" around the symbol, and the result is " VARN::foo()\n".
  const std::size_t close = plus == std::string::npos ? std::string::npos : frame.find(')', plus);
  std::size_t open = std::string::npos, lastPlus = std::string::npos;
  if (close != std::string::npos)
  {
    open = frame.rfind('(', close);
    lastPlus = frame.rfind('+', close);
  }
  if (open != std::string::npos && lastPlus != std::string::npos && open < lastPlus)
  {
    const std::string name = demangle(frame.substr(open + 1, lastPlus - open - 1).c_str());
    // The names match anywhere in the demangled text, so a function that merely takes one of these
    // classes as an argument is left out too.
    if (blankOnly(name) ||
        name.find("VARNException") != std::string::npos ||
        name.find("BackTraceException") != std::string::npos ||
        name.find("DeveloperException") != std::string::npos ||
        name.find("AssertionException") != std::string::npos)
      return std::string();
    return " " + name + "\n";
  }
  if (blankOnly(frame))
    return std::string();
  return " " + frame + "\n";
}

// ---------------------------------------------------------------------------
BackTraceException::BackTraceException()
{
#ifdef VARN_HAS_BACKTRACE
  void* addresses[30];
  // At most 30 frames are recorded; deeper callers are cut off.
  const int count = backtrace(addresses, 30);
  if (count <= 0)
    return;

  message_ += "Backtrace Information:\n";
  // The pointers and their strings share one malloc block, so a single free releases them all. On
  // null the heading stays, without frames.
  char** symbols = backtrace_symbols(addresses, count);
  if (symbols != nullptr)
  {
    // The first frame is this constructor.
    for (int i = 1; i < count; ++i)
      message_ += backTraceLine(symbols[i]);
    std::free(symbols);
  }
  // This base constructor runs before the derived ones, so the rule separates the trace from the
  // error text they append.
  message_ += "\n" + rule_ + "\n";
#endif
}

BackTraceException::~BackTraceException() noexcept = default;

// ---------------------------------------------------------------------------
void AssertionException::appendCondition(std::string_view condition)
{
  message_ += developerPrefix;
  message_ += "Assertion \"";
  message_.append(condition.data(), condition.size());
  // Ends in a blank, not a line end, so that a detail continues the same line.
  message_ += "\" failed ";
}

AssertionException::AssertionException(const char* condition)
{
  appendCondition(condition);
}

AssertionException::AssertionException(const std::string& condition)
{
  appendCondition(condition);
}

AssertionException::AssertionException(const std::string& condition, const std::string& detail)
{
  appendCondition(condition);
  message_ += detail;
}

AssertionException::AssertionException(const char* condition, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  // The condition travels as a head piece, never as part of the format, so the "%" in a condition
  // such as "n % 2 == 0" is copied literally.
  appendFormatted(developerPrefix, {developerPrefix, "Assertion \"", condition, "\" failed.\n"}, format, args);
  va_end(args);
}

AssertionException::AssertionException(const std::string& condition, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  appendFormatted(developerPrefix, {developerPrefix, "Assertion \"", condition, "\" failed.\n"}, format, args);
  va_end(args);
}

AssertionException::~AssertionException() noexcept = default;

// ---------------------------------------------------------------------------
DeveloperException::DeveloperException(const std::string& text)
{
  message_ += developerPrefix;
  message_ += text;
}

// A string literal selects this overload, so its "%" is interpreted; a std::string is taken
// verbatim.
DeveloperException::DeveloperException(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  appendFormatted(developerPrefix, {developerPrefix}, format, args);
  va_end(args);
}

DeveloperException::~DeveloperException() noexcept = default;

// ---------------------------------------------------------------------------
RuntimeException::RuntimeException(const std::string& text)
{
  message_ += text;
}

RuntimeException::RuntimeException(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  // The head is empty, so runtimePrefix appears only in the allocation-failure text.
  appendFormatted(runtimePrefix, {}, format, args);
  va_end(args);
}

RuntimeException::~RuntimeException() noexcept = default;

// ---------------------------------------------------------------------------
std::string demangle(const char* name)
{
  int status = 0;
  // Given no output buffer, the call allocates the result with malloc, hence the copy and the free
  // below.
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status == 0 && readable != nullptr)
  {
    std::string result(readable);
    std::free(readable);
    return result;
  }
  std::free(readable);
  return std::string(name);
}

} // namespace VARN
