// The working directory of a blade build: "Vanex3_temp" made (or found) beside the
// caller's current directory, checked to be a real directory of the user, the input
// copies written into it, and the caller's directory held open and restored.
//
// Contract:
//  - open() creates "Vanex3_temp" (0777 less the umask), printing the warning when that
//    fails, opens it without following a symbolic link and checks that it is a directory
//    owned by the effective user; it also opens the current directory. Any failure
//    prints its line and returns false: nothing has been written and the directory is
//    unchanged.
//  - copy_in copies a file (named relative to the caller's directory) into the working
//    directory under a name of one component (no separator, not "." or ".."), replacing a file of that name but never following a
//    symbolic link there; false, after printing " udpExecute: could not copy "<source>"",
//    when a side cannot be opened.
//  - enter() makes the working directory current; from then on the destructor (or
//    leave()) makes the caller's directory current again through its open handle. The
//    handles are closed by the destructor. Single-threaded (the current directory is the
//    process's).
#ifndef VANEX_BLADEWORKDIRECTORY_H
#define VANEX_BLADEWORKDIRECTORY_H

#include <string>

namespace vanex
{

constexpr const char* blade_work_directory = "Vanex3_temp";

// A plain file name: not empty, no "/" or "\", no "..".
bool plain_file_name(const std::string& name);

// The case-name rule of the blade input file: a plain file name of letters, digits, "_",
// "." and "-".
bool plain_case_name(const std::string& name);

class BladeWorkDirectory
{
public:
  BladeWorkDirectory() = default;
  BladeWorkDirectory(const BladeWorkDirectory&) = delete;
  BladeWorkDirectory& operator=(const BladeWorkDirectory&) = delete;
  ~BladeWorkDirectory();

  bool open();
  bool copy_in(const std::string& source, const std::string& name) const;
  bool enter();
  void leave();

private:
  int caller_ = -1, work_ = -1;
  bool entered_ = false;
};

} // namespace vanex

#endif
