// The working directory of a blade build (see BladeWorkDirectory.h), over POSIX
// directory handles.
#include "vanex/BladeWorkDirectory.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vanex
{

// Two dots in a row are refused anywhere, so "a..b" fails as well as "..".
bool plain_file_name(const std::string& name)
{
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

bool plain_case_name(const std::string& name)
{
  if (!plain_file_name(name)) return false;
  // Explicit ranges keep the test independent of the locale; blanks and non-ASCII bytes are
  // refused.
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
          c == '-'))
      return false;
  return true;
}

BladeWorkDirectory::~BladeWorkDirectory()
{
  // Leaving comes first because it needs the caller's handle, which is closed below.
  leave();
  if (work_ >= 0) ::close(work_);
  if (caller_ >= 0) ::close(caller_);
}

bool BladeWorkDirectory::open()
{
  // A failed mkdir is only reported, as the directory may exist already; the checks on the opened
  // handle decide.
  if (::mkdir(blade_work_directory, 0777) != 0)
  {
    std::printf(" udpExecute: could not \"mkdir %s\".  If it already exists, files may be overwritten.\n",
                blade_work_directory);
    std::fflush(stdout);
  }
  caller_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A symbolic link is not followed, and the owner and type are read from the handle itself, so
  // they describe the very directory entered later.
  work_ = ::open(blade_work_directory, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st = {};
  const bool real = work_ >= 0 && ::fstat(work_, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
  if (caller_ < 0 || !real)
  {
    std::printf(" udpExecute: \"%s\" is not a directory of this user that can be entered\n", blade_work_directory);
    std::fflush(stdout);
    return false;
  }
  return true;
}

// A relative source is looked up from the current directory, but the copy goes through the work
// handle wherever the process stands.
bool BladeWorkDirectory::copy_in(const std::string& source, const std::string& name) const
{
  std::FILE* in = std::fopen(source.c_str(), "r");
  std::FILE* out = nullptr;
  const bool single = !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
  if (in != nullptr && single)
  {
    const int fd = ::openat(work_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) out = ::fdopen(fd, "w");
    // Until fdopen succeeds no stream owns the descriptor, so it is closed here.
    if (fd >= 0 && out == nullptr) ::close(fd);
  }
  // Only the input can be open at this point, because out stays null in each failing case.
  if (in == nullptr || out == nullptr)
  {
    if (in != nullptr) std::fclose(in);
    std::printf(" udpExecute: could not copy \"%s\"\n", source.c_str());
    std::fflush(stdout);
    return false;
  }
  // An int is needed to tell EOF from a byte of value 255.
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) std::fputc(c, out);
  std::fclose(in);
  std::fclose(out);
  return true;
}

bool BladeWorkDirectory::enter()
{
  if (work_ < 0 || ::fchdir(work_) != 0)
  {
    std::printf(" udpExecute: could not change to \"%s\"\n", blade_work_directory);
    std::fflush(stdout);
    return false;
  }
  // Set only after the change succeeded, so that leave does nothing otherwise.
  entered_ = true;
  return true;
}

void BladeWorkDirectory::leave()
{
  if (!entered_) return;
  // Cleared before the attempt, so a failed return is reported once and not repeated by the
  // destructor.
  entered_ = false;
  if (::fchdir(caller_) != 0)
  {
    std::printf(" udpExecute: could not return to the caller's directory\n");
    std::fflush(stdout);
  }
}

} // namespace vanex
