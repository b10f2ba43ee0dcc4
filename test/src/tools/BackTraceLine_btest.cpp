// The line a call-stack report makes of one frame text of the platform's back-trace.
#include <gtest/gtest.h>

#include <string>

#include "tools/VARNException.h"

using namespace VARN;

namespace
{

TEST(BackTraceLine, FrameTexts)
{
  struct Case { const char* frame; const char* line; };
  const Case cases[] = {
    // A mangled symbol: its demangled name with the parameter list.
    {"libwake.so(_ZN4VARN7Kelvane8wakeStepEid+0x1c) [0x7f31a2b4c]", " VARN::Kelvane::wakeStep(int, double)\n"},
    // A plain symbol is kept as it is.
    {"./prog(main+0x2a) [0x55d1e0]", " main\n"},
    // No parentheses: the whole text.
    {"./prog [0x4005d0]", " ./prog [0x4005d0]\n"},
    // Only "+offset" inside the parentheses: no name, no line.
    {"./prog(+0x1234) [0x55d1e0]", ""},
    // A "(" after the "+": no symbol part, the whole text.
    {"lib+x(y) [0x1]", " lib+x(y) [0x1]\n"},
    // Frames of the exception constructors are left out.
    {"libvarn.so(_ZN4VARN18AssertionExceptionC2EPKc+0x3f) [0x7f0]", ""},
    {"libvarn.so(_ZN4VARN18BackTraceExceptionC2Ev+0x11) [0x7f0]", ""},
    {"   ", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(backTraceLine(c.frame), c.line) << c.frame;
}

} // namespace
