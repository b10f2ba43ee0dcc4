// A temporary folder of a test's own: made empty under a unique name below the system's
// temporary folder ($TMPDIR, else /tmp) with the object, and removed with everything in it
// when the object goes. Tests write their files here and nowhere else, so that a run of the
// suite leaves the source and build trees as they were and nothing behind, and runs side by
// side (other build trees, other users of the machine) never share a file.
#ifndef VARN_TEST_TOOLS_SCRATCHFOLDER_H
#define VARN_TEST_TOOLS_SCRATCHFOLDER_H

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace varntest
{

class ScratchFolder
{
public:
  // The folder is <stem>_XXXXXX (six random characters): the stem names the test for
  // whoever finds a folder that a killed test could not remove. Throws std::runtime_error
  // when no folder can be made.
  explicit ScratchFolder(const std::string& stem = "varn_test")
  {
    const std::string pattern = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
      throw std::runtime_error("cannot make a temporary folder " + pattern);
    path_ = name.data();
  }
  ~ScratchFolder() { remove(); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of name (a file or folder, relative to this folder) as a string.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Removes the folder now, for a process that ends without running destructors.
  void remove()
  {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

private:
  std::filesystem::path path_;
};

} // namespace varntest

#endif // VARN_TEST_TOOLS_SCRATCHFOLDER_H
