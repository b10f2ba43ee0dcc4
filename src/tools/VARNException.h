// The root of the framework's exception tree, the general-purpose exceptions, the
// framed error report, and the check facility that raises them with their location.
#ifndef VARN_TOOLS_VARNEXCEPTION_H
#define VARN_TOOLS_VARNEXCEPTION_H

#include <cstdarg>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include <boost/exception/exception.hpp>
#include <boost/throw_exception.hpp>

#define VARN_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))

namespace VARN
{

// Root of every framework exception. Derived constructors append their text to
// message_; what() writes the framed report to standard error and returns "".
class VARNException : public boost::exception, public std::exception
{
public:
  VARNException();
  VARNException(const VARNException&) = default;
  ~VARNException() noexcept override;

  const char* what() const noexcept override;

  // The message as built by the constructors (the report shows it inside the frame).
  const std::string& message() const { return message_; }

protected:
  // Appends the head pieces, then a printf-style text formatted once into a buffer of its
  // final size. On allocation failure appends fallbackPrefix and
  // "Failed to allocate memory for the error message" instead of what is missing.
  void appendFormatted(const char* fallbackPrefix, std::initializer_list<std::string_view> head,
                       const char* format, va_list args) noexcept;

  std::string message_;
  std::string rule_;
  mutable std::string report_;
};

// Intermediate base that records the call stack at construction, where the platform can.
class BackTraceException : public VARNException
{
public:
  BackTraceException();
  BackTraceException(const BackTraceException&) = default;
  ~BackTraceException() noexcept override;
};

// A failed internal check.
class AssertionException : public BackTraceException
{
public:
  explicit AssertionException(const char* condition);
  explicit AssertionException(const std::string& condition);
  AssertionException(const std::string& condition, const std::string& detail);
  AssertionException(const char* condition, const char* format, ...) VARN_PRINTF_FORMAT(3, 4);
  AssertionException(const std::string& condition, const char* format, ...) VARN_PRINTF_FORMAT(3, 4);
  AssertionException(const AssertionException&) = default;
  ~AssertionException() noexcept override;

private:
  void appendCondition(std::string_view condition);
};

// An unhandled or impossible case.
class DeveloperException : public BackTraceException
{
public:
  explicit DeveloperException(const std::string& text);
  explicit DeveloperException(const char* format, ...) VARN_PRINTF_FORMAT(2, 3);
  DeveloperException(const DeveloperException&) = default;
  ~DeveloperException() noexcept override;
};

// A failure caused by the user's input or by the environment.
class RuntimeException : public VARNException
{
public:
  explicit RuntimeException(const std::string& text);
  explicit RuntimeException(const char* format, ...) VARN_PRINTF_FORMAT(2, 3);
  RuntimeException(const RuntimeException&) = default;
  ~RuntimeException() noexcept override;
};

// The readable form of a mangled name; the name itself when it cannot be demangled.
std::string demangle(const char* name);

// The line a call-stack report gives for one frame text of the platform's back-trace
// ("module(symbol+offset) [address]"): a blank, the demangled symbol and a newline; the
// whole text after a blank when it has no symbol part; "" for a frame left out (an empty
// symbol, a frame of the exception constructors, a blank text).
std::string backTraceLine(const std::string& frame);

} // namespace VARN

// Raising: the exception is copied, the enclosing function's signature, the file and the
// line are stored in the copy, and the copy is thrown.
#define VARN_THROW(exception) BOOST_THROW_EXCEPTION(exception)

#define VARN_ASSERT(condition)                                              \
  do {                                                                      \
    if (!(condition))                                                       \
      BOOST_THROW_EXCEPTION(::VARN::AssertionException(#condition));        \
  } while (0)

#define VARN_ASSERT_MSG(condition, ...)                                     \
  do {                                                                      \
    if (!(condition))                                                       \
      BOOST_THROW_EXCEPTION(::VARN::AssertionException(#condition, __VA_ARGS__)); \
  } while (0)

#define VARN_DEVELOPER_EXCEPTION(...) \
  BOOST_THROW_EXCEPTION(::VARN::DeveloperException(__VA_ARGS__))

#define VARN_RUNTIME_EXCEPTION(...) \
  BOOST_THROW_EXCEPTION(::VARN::RuntimeException(__VA_ARGS__))

#endif // VARN_TOOLS_VARNEXCEPTION_H
