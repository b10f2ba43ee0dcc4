// The exceptions through which the kernel wrapper reports kernel failures: a kernel
// status turned into its text, and an attribute that is missing or of another type or
// length than the caller expects.
//
// Contract: both are raised with VARN_THROW (which records the raising function, file and
// line) and can be caught as their own type, as VARNException or as std::exception. Every
// wrapper operation raises KelvaneException for a negative kernel status; zero and positive
// statuses are success. The validating attribute readers of KVObject raise
// KelvaneAttributeException. Building a message allocates and may raise std::bad_alloc or
// std::length_error; a null name or string pointer is refused by std::string.
#ifndef VARN_MESHING_KELVANE_KVSTATUS_H
#define VARN_MESHING_KELVANE_KVSTATUS_H

#include <string>

#include "tools/VARNException.h"

namespace VARN
{
namespace Kelvane
{

// A negative (or otherwise unexpected) kernel status. The message is "Kelvane Error", a
// line break and the status text of the kernel's table.
class KelvaneException : public BackTraceException
{
public:
  explicit KelvaneException(int status);
  KelvaneException(const KelvaneException&) = default;
  ~KelvaneException() noexcept override;

  // Appends two line breaks and the context: the operation during which the status came.
  void during(const std::string& context);

  int status() const { return status_; }

  // The kernel's text of a status ("Kelvane: ..."); unknown statuses name their value.
  static std::string statusText(int status);

private:
  int status_;
};

// Raises KelvaneException for a failed (negative) kernel status; other statuses pass.
inline void checkStatus(int status)
{
  if (status < 0)
    VARN_THROW(KelvaneException(status));
}


// An attribute that is missing, or present with another type or length. An expected
// length of 0 or less means any length.
class KelvaneAttributeException : public VARNException
{
public:
  KelvaneAttributeException(std::string name, int expectedType, int expectedLength);
  KelvaneAttributeException(int index, int expectedType, int expectedLength);
  KelvaneAttributeException(std::string name, int foundType, int foundLength, const int* ints,
                            const double* reals, const char* str, int expectedType,
                            int expectedLength);
  KelvaneAttributeException(int index, const char* name, int foundType, int foundLength,
                            const int* ints, const double* reals, const char* str,
                            int expectedType, int expectedLength);
  KelvaneAttributeException(const KelvaneAttributeException&) = default;
  ~KelvaneAttributeException() noexcept override;

  // The quoted name of a kernel attribute type ("'int'", "'real'", ... "'unknown'").
  static std::string attrstr(int type);

  // Appends the description of the attribute that was found, with its values.
  void found(int type, int length, const int* ints, const double* reals, const char* str);

private:
  void expected(int type, int length);
  void expectedOfType(int type, int length);
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVSTATUS_H
