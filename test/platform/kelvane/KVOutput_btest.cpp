// Tests of what the Kelvane layer writes on standard output: nothing of the geometry
// library's own, at any output level, when models are written to exchange files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "KVTestContext.h"
#include "kelvane/kelvane.h"
#include "src/tools/ScratchFolder.h"

namespace
{

// Standard output, sent to a file while the object lives; text() is what was written.
class CapturedStdout
{
public:
  explicit CapturedStdout(const std::string& path) : path_(path)
  {
    std::fflush(stdout);
    std::cout.flush();
    saved_ = dup(STDOUT_FILENO);
    FILE* f = std::fopen(path_.c_str(), "w");
    if (f != nullptr)
    {
      dup2(fileno(f), STDOUT_FILENO);
      std::fclose(f);
    }
  }
  ~CapturedStdout() { restore(); }
  std::string text()
  {
    restore();
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

private:
  void restore()
  {
    if (saved_ < 0) return;
    std::fflush(stdout);
    std::cout.flush();
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
  }
  std::string path_;
  int saved_ = -1;
};

// A path in this program's temporary folder (removed when the program ends), free.
std::string tempFile(const std::string& name)
{
  static const varntest::ScratchFolder folder("kelvane_output_btest");
  std::string path = folder.file(name);
  std::remove(path.c_str());
  return path;
}

class KVOutput : public kvtest::BoxTest
{
};

TEST_F(KVOutput, ExchangeWritersPrintNothingAtAnyOutputLevel)
{
  struct Case
  {
    int level;
    const char* file;
  };
  const Case cases[] = {{1, "box1.step"}, {3, "box3.stp"}, {1, "box1.igs"}, {0, "box0.step"}};
  for (const Case& c : cases)
  {
    std::string path = tempFile(c.file);
    KV_setOutLevel(context, c.level);
    int status;
    std::string printed;
    {
      CapturedStdout capture(tempFile("stdout.txt"));
      status = KV_saveModel(box, path.c_str());
      printed = capture.text();
    }
    EXPECT_EQ(KV_SUCCESS, status) << c.file;
    EXPECT_EQ("", printed) << c.file << " at level " << c.level;
    std::remove(path.c_str());
  }
}

}  // namespace
