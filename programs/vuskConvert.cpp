// vuskConvert: reads a model file of the geometry kernel and writes it as a VUSK file,
// as XML text or binary, through the export library's VUSK_write. All output goes to
// standard output; the exit status is 0 for a written file and 1 for a command-line error
// (a model size that is not a finite positive number, an output that is the input file
// among them), a kernel that cannot be opened, a model that cannot be loaded or a failed
// export. The output is written in place of the file at its name only once it is whole
// (see vusk/VuskWriteFile.h): a failed or killed run leaves that file as it was.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <sys/stat.h>

#include "kelvane/kelvane.h"
#include "vusk/vusk.h"

namespace
{

// The default output name is made from at most this many characters of the input name.
constexpr std::size_t InputNameKept = 2040;

struct Settings
{
  int ascii = 0;
  int verbose = 0;
  float modelSize = 1000.0f;
  int help = 0;
  const char* input = nullptr;
  const char* output = nullptr;
};

void printUsage(const char* program)
{
  std::printf("Usage: %s [options] KelvanefileName [VUSKfileName]\n\n"
              "  Converts the Kelvane file KelvanefileName to an VUSK file written\n"
              "  to VUSKfileName.\n\n"
              "  If VUSKfileName is not specified, a default name is constructed\n"
              "  from KelvanefileName with the extension changed to 'format.vusk'.\n"
              "  For example, file.ext is saved as file.a.vusk for ASCII and\n"
              "  file.b.vusk for BINARY.\n\n"
              "  options:\n"
              "    -b|--binary  Export vusk file in BINARY format (the default).\n"
              "    -a|--ascii   Export vusk file in ASCII format.\n"
              "    -v|--verbose Dump detailed conversion information.\n"
              "    --modelsize <value> Define RQ ModelSize.\n"
              "    -h|--help    Display this help and stop.\n",
              program);
}

bool is(const char* argument, const char* shortForm, const char* longForm)
{
  return (shortForm && std::strcmp(argument, shortForm) == 0) || std::strcmp(argument, longForm) == 0;
}

// Whether text begins as a number does (what a value given in the wrong place does not).
bool startsNumber(const char* text)
{
  char* end = nullptr;
  std::strtod(text, &end);
  return end != text;
}

// A model size is the whole text, a finite positive number that a float holds.
bool readModelSize(const char* text, float* size)
{
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(value) || !(value > 0.0) ||
      value > std::numeric_limits<float>::max() || static_cast<float>(value) <= 0.0f)
    return false;
  *size = static_cast<float>(value);
  return true;
}

// Whether output names the input file itself (also through another name or a link).
bool isInput(const char* input, const std::string& output)
{
  if (output == input)
    return true;
  struct stat in, out;
  return stat(input, &in) == 0 && stat(output.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
         in.st_ino == out.st_ino;
}

// Reads the command line into settings; false after printing an error and the usage.
bool readArguments(int argc, char** argv, Settings& settings)
{
  for (int i = 1; i < argc; i++)
  {
    const char* argument = argv[i];
    if (is(argument, "-a", "--ascii"))
      settings.ascii = 1;
    else if (is(argument, "-b", "--binary"))
      settings.ascii = 0;
    else if (is(argument, "-v", "--verbose"))
      settings.verbose = 1;
    else if (is(argument, "-h", "--help"))
      settings.help = 1;
    else if (is(argument, nullptr, "--modelsize"))
    {
      if (i + 1 >= argc || !startsNumber(argv[i + 1]))
      {
        std::printf("Error: --modelsize switch requires value\n");
        printUsage(argv[0]);
        return false;
      }
      if (!readModelSize(argv[i + 1], &settings.modelSize))
      {
        std::printf("Error: --modelsize %s is not a finite positive number\n", argv[i + 1]);
        printUsage(argv[0]);
        return false;
      }
      i++;
    }
    else if (argument[0] == '-')
    {
      std::printf("Error: Unknown switch %s\n", argument);
      printUsage(argv[0]);
      return false;
    }
    else if (settings.input == nullptr)
      settings.input = argument;
    else if (settings.output == nullptr)
      settings.output = argument;
    else
    {
      std::printf("Error: Unexpected filename %s\n", argument);
      printUsage(argv[0]);
      return false;
    }
  }
  return true;
}

// The input name without its last extension (from the last "." on, wherever it lies),
// with ".a.vusk" or ".b.vusk".
std::string defaultOutput(const char* input, int ascii)
{
  std::string name(input, strnlen(input, InputNameKept));
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos)
    name.erase(dot);
  return name + (ascii ? ".a" : ".b") + ".vusk";
}

} // namespace

int main(int argc, char** argv)
{
  Settings settings;
  if (!readArguments(argc, argv, settings))
    return 1;
  if (settings.help)
  {
    printUsage(argv[0]);
    return 0;
  }
  if (settings.input == nullptr)
  {
    std::printf("Error: KelvanefileName required\n");
    printUsage(argv[0]);
    return 1;
  }
  const std::string output = settings.output ? settings.output : defaultOutput(settings.input, settings.ascii);
  if (isInput(settings.input, output))
  {
    std::printf("Error: output %s is the input file\n", output.c_str());
    printUsage(argv[0]);
    return 1;
  }
  if (settings.verbose)
  {
    std::printf("Input : '%s'\n", settings.input);
    std::printf("Output: '%s' (%s)\n", output.c_str(), settings.ascii ? "ASCII" : "Binary");
  }

  int major = 0, minor = 0;
  const char* revision = nullptr;
  KV_revision(&major, &minor, &revision);
  if (settings.verbose)
    std::printf("\n Using Kelvane %2d.%02d with %s\n\n", major, minor, revision ? revision : "");

  kvo context = nullptr;
  int status = KV_open(&context);
  if (status != 0)
  {
    std::printf(" KV_open = %d\n", status);
    return 1;
  }
  kvo model = nullptr;
  status = KV_loadModel(context, 0, settings.input, &model);
  if (status != 0)
  {
    std::printf(" KV_loadModel = %d\n", status);
    KV_close(context);
    return 1;
  }
  status = VUSK_write(model, output.c_str(), settings.ascii, settings.verbose, settings.modelSize);
  if (status != 0)
    std::printf(" VUSK_write = %d\n", status);
  KV_deleteObject(model);
  KV_close(context);
  // A failed export is a failure of the program, like its other failures.
  return status != 0 ? 1 : 0;
}
