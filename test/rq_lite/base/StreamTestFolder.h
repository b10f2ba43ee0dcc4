// A temporary folder of one stream test, made under the system's temporary directory and
// removed with everything in it when the test ends, with helpers that write and read
// whole files as bytes.
#ifndef TEST_RQ_LITE_BASE_STREAMTESTFOLDER_H
#define TEST_RQ_LITE_BASE_STREAMTESTFOLDER_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace RQTest
{

class StreamTestFolder
{
public:
  StreamTestFolder()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "rq_stream_XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()))
      path_ = name.data();
    EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder";
  }
  ~StreamTestFolder()
  {
    std::error_code ignored;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ignored);
  }
  StreamTestFolder(StreamTestFolder const&) = delete;
  StreamTestFolder& operator=(StreamTestFolder const&) = delete;

  std::string Path(std::string const& name) const { return path_ + "/" + name; }

  // Writes the bytes as the whole file and returns its path.
  std::string Write(std::string const& name, std::string const& bytes) const
  {
    std::string const path = Path(name);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  static std::string Read(std::string const& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  std::string path_;
};

// An open FILE closed at the end of its scope.
class OpenFile
{
public:
  OpenFile(std::string const& path, char const* mode) : file_(std::fopen(path.c_str(), mode))
  {
    EXPECT_NE(file_, nullptr) << path;
  }
  ~OpenFile() { Close(); }
  OpenFile(OpenFile const&) = delete;
  OpenFile& operator=(OpenFile const&) = delete;

  std::FILE* Get() const { return file_; }
  void Close()
  {
    if (file_)
      std::fclose(file_);
    file_ = nullptr;
  }

private:
  std::FILE* file_;
};

} // namespace RQTest

#endif
