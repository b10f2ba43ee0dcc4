// The converter vuskConvert run as a program in a temporary folder: its command line (the
// usage, switch and file-name errors), the default output names, an explicit output name,
// the exit statuses of a failed load and a failed export, the model sizes and outputs it
// refuses, and the file it replaces: kept whole by a killed or failed write, its link
// and mode kept by a rewrite, a file the user may not write refused, damaged models
// refused without touching the file they would replace, and a valid model whose faces wind
// twice round their cylinders converted.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "ConverterRun.h"
#include "kelvane/kelvane.h"
#include "src/tools/ScratchFolder.h"

namespace
{

namespace fs = std::filesystem;

const std::string converter = PROGRAMS_VUSK_CONVERT;

std::string usage()
{
  return "Usage: " + converter +
         " [options] KelvanefileName [VUSKfileName]\n\n"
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
         "    -h|--help    Display this help and stop.\n";
}

// The kernel's version line of a verbose run.
std::string versionLine()
{
  int major = 0, minor = 0;
  const char* text = nullptr;
  KV_revision(&major, &minor, &text);
  char line[512];
  std::snprintf(line, sizeof(line), "\n Using Kelvane %2d.%02d with %s\n\n", major, minor, text ? text : "");
  return line;
}

using converter_run::Outcome;

// A working folder with a unit box saved as box.kvm.
class VuskConvert : public ::testing::Test
{
protected:
  void SetUp() override
  {
    kvo context = nullptr;
    ASSERT_EQ(0, KV_open(&context));
    KV_setOutLevel(context, 0);
    const double box[6] = {0, 0, 0, 1, 1, 1};
    kvo body = nullptr, model = nullptr;
    ASSERT_EQ(0, KV_makeSolidBody(context, KV_BOX, box, &body));
    ASSERT_EQ(0, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 1, &body, nullptr, &model));
    ASSERT_EQ(0, KV_saveModel(model, folder_.file("box.kvm").c_str()));
    KV_close(context);
  }

  // Runs the converter with the folder as working directory (converter_run::Run).
  Outcome run(const std::string& args, const std::string& shell = "")
  {
    return converter_run::Run(converter, folder_.path(), args, shell);
  }

  bool exists(const std::string& name) const { return fs::exists(folder_.path() / name); }

  // The files of the folder besides box.kvm.
  int otherFiles() const
  {
    int n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder_.path()))
      n += entry.path().filename() != "box.kvm" && entry.is_regular_file();
    return n;
  }

  varntest::ScratchFolder folder_{"vuskconvert_btest"};
};

struct CommandLine
{
  const char* args;
  const char* error;  // the line before the usage; empty for the usage alone
  int status;
};

TEST_F(VuskConvert, CommandLineErrorsAndHelpPrintTheUsageAndConvertNothing)
{
  const CommandLine cases[] = {
    {"", "Error: KelvanefileName required\n", 1},
    {"-v", "Error: KelvanefileName required\n", 1},
    {"-h", "", 0},
    {"--help box.kvm out.vusk", "", 0},
    {"-h -x", "Error: Unknown switch -x\n", 1},
    {"-x -h", "Error: Unknown switch -x\n", 1},
    {"box.kvm --ascii2", "Error: Unknown switch --ascii2\n", 1},
    {"box.kvm --modelsize", "Error: --modelsize switch requires value\n", 1},
    {"--modelsize abc box.kvm", "Error: --modelsize switch requires value\n", 1},
    {"box.kvm out.vusk third.vusk", "Error: Unexpected filename third.vusk\n", 1},
    {"--modelsize nan box.kvm", "Error: --modelsize nan is not a finite positive number\n", 1},
    {"--modelsize inf box.kvm", "Error: --modelsize inf is not a finite positive number\n", 1},
    {"--modelsize 0 box.kvm", "Error: --modelsize 0 is not a finite positive number\n", 1},
    {"--modelsize -5 box.kvm", "Error: --modelsize -5 is not a finite positive number\n", 1},
    {"--modelsize 12abc box.kvm", "Error: --modelsize 12abc is not a finite positive number\n", 1},
    {"--modelsize 1e39 box.kvm", "Error: --modelsize 1e39 is not a finite positive number\n", 1},
    {"--modelsize 1e-50 box.kvm", "Error: --modelsize 1e-50 is not a finite positive number\n", 1},
    {"box.kvm box.kvm", "Error: output box.kvm is the input file\n", 1},
    {"box.kvm ./box.kvm", "Error: output ./box.kvm is the input file\n", 1},
  };
  for (const CommandLine& c : cases)
  {
    const Outcome r = run(c.args);
    EXPECT_EQ(c.status, r.status) << c.args;
    EXPECT_EQ(std::string(c.error) + usage(), r.output) << c.args;
  }
  EXPECT_EQ(0, otherFiles());
}

struct DefaultName
{
  const char* args;
  const char* output;  // the name a verbose run reports
  const char* form;
};

TEST_F(VuskConvert, TheDefaultOutputNameReplacesTheLastExtension)
{
  fs::create_directories(folder_.path() / "dir.x");
  const DefaultName cases[] = {
    {"-a in.step", "in.a.vusk", "ASCII"},
    {"in", "in.b.vusk", "Binary"},
    {"dir.x/in", "dir.b.vusk", "Binary"},
    {"-a -b in.step", "in.b.vusk", "Binary"},
    {"in.step mine.name", "mine.name", "Binary"},
  };
  for (const DefaultName& c : cases)
  {
    // No such model file: the run reports its names, then fails to load.
    const Outcome r = run(std::string("-v ") + c.args);
    EXPECT_EQ(1, r.status) << c.args;
    EXPECT_NE(std::string::npos, r.output.find(std::string("Output: '") + c.output + "' (" + c.form + ")\n"))
      << c.args << "\n" << r.output;
    EXPECT_NE(std::string::npos, r.output.find(versionLine() + " KV_loadModel = ")) << r.output;
  }
  EXPECT_EQ(0, otherFiles());
}

TEST_F(VuskConvert, AConversionWritesTheDefaultOrTheGivenFile)
{
  const Outcome ascii = run("-a box.kvm");
  EXPECT_EQ(0, ascii.status) << ascii.output;
  EXPECT_EQ("RQ ModelSize: 1000\n", ascii.output);
  EXPECT_TRUE(exists("box.a.vusk"));

  const Outcome given = run("--modelsize 2.5 box.kvm given.file");
  EXPECT_EQ(0, given.status) << given.output;
  EXPECT_EQ("RQ ModelSize: 2.5\n", given.output);
  EXPECT_TRUE(exists("given.file"));
  EXPECT_FALSE(exists("box.b.vusk"));
  EXPECT_GT(fs::file_size(folder_.path() / "given.file"), 0u);
}

TEST_F(VuskConvert, AFailedLoadOrExportEndsWithStatus1)
{
  const Outcome missing = run("none.kvm");
  EXPECT_EQ(1, missing.status);
  EXPECT_EQ(" KV_loadModel = " + std::to_string(KV_NOTFOUND) + "\n", missing.output);

  // A folder that does not exist: the file cannot be opened.
  const Outcome failed = run("box.kvm nowhere/out.vusk");
  EXPECT_EQ(1, failed.status);
  EXPECT_EQ("RQ ModelSize: 1000\nERROR:  WriteFile:  Cannot open nowhere/out.vusk (No such file or directory)!\n VUSK_write = -19\n",
            failed.output);
  EXPECT_EQ(0, otherFiles());
}

std::string contents(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary files of writes in the folder.
int temporaries(const fs::path& folder)
{
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    n += entry.path().filename().string().find(".tmp") != std::string::npos;
  return n;
}

TEST_F(VuskConvert, TheInputThroughALinkIsRefusedAsOutput)
{
  fs::create_symlink("box.kvm", folder_.path() / "alias.kvm");
  const std::string before = contents(folder_.path() / "box.kvm");
  const Outcome r = run("box.kvm alias.kvm");
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("Error: output alias.kvm is the input file\n" + usage(), r.output);
  EXPECT_EQ(before, contents(folder_.path() / "box.kvm"));
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "alias.kvm"));
}

// A run killed while it writes (by the file-size limit) and a run whose write fails leave
// the file they would replace as it was; the failure says why, and the next run removes
// what the killed one left.
TEST_F(VuskConvert, AKilledOrFailedWriteKeepsTheOldFile)
{
  const fs::path out = folder_.path() / "out.vusk";
  ASSERT_EQ(0, run("-a box.kvm out.vusk").status);
  const std::string before = contents(out);
  ASSERT_GT(before.size(), 4096u);  // more than the limit below lets through

  // The default action of the size-limit signal ends the process in the middle of the write.
  const Outcome killed = run("-a box.kvm out.vusk", "ulimit -f 4; ");
  EXPECT_NE(0, killed.status);
  EXPECT_NE(1, killed.status);
  EXPECT_EQ(before, contents(out));
  EXPECT_EQ(1, temporaries(folder_.path()));

  // Ignored, the signal becomes a failed write.
  const Outcome failed = run("-a box.kvm out.vusk", "trap '' XFSZ; ulimit -f 4; ");
  EXPECT_EQ(1, failed.status);
  EXPECT_EQ("RQ ModelSize: 1000\nERROR:  WriteFile:  Cannot write out.vusk (File too large)!\n VUSK_write = -19\n",
            failed.output);
  EXPECT_EQ(before, contents(out));
  EXPECT_EQ(0, temporaries(folder_.path()));

  const Outcome full = run("box.kvm /dev/full");
  EXPECT_EQ(1, full.status);
  EXPECT_EQ("RQ ModelSize: 1000\nERROR:  WriteFile:  Cannot write /dev/full (No space left on device)!\n"
            " VUSK_write = -19\n",
            full.output);
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A rewrite through a link to a private file: the link stays a link to the file, which
// keeps its mode.
TEST_F(VuskConvert, ARewriteKeepsALinkAndAPrivateMode)
{
  const fs::path file = folder_.path() / "data.vusk";
  ASSERT_EQ(0, run("box.kvm data.vusk").status);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("data.vusk", folder_.path() / "link.vusk");
  const Outcome r = run("-a box.kvm link.vusk");
  EXPECT_EQ(0, r.status) << r.output;
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "link.vusk"));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, fs::status(file).permissions());
  EXPECT_EQ(0u, contents(file).rfind("<?xml", 0));
  EXPECT_EQ(0, temporaries(folder_.path()));
}

// Runs the converter as the unprivileged user "nobody" when the tests run as root (the
// folder is handed to that user), else as the user itself; empty when neither works.
std::string asUnprivileged(const fs::path& folder)
{
  if (geteuid() != 0)
    return " ";
  const passwd* const nobody = getpwnam("nobody");
  if (nobody == nullptr || access("/usr/bin/setpriv", X_OK) != 0)
    return "";
  if (chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
    return "";
  return "/usr/bin/setpriv --reuid=" + std::to_string(nobody->pw_uid) + " --regid=" + std::to_string(nobody->pw_gid) +
         " --clear-groups ";
}

// A file the user may not write is not replaced, even though the folder would let a new
// file take its name: the user's own read-only file, and (as root can make it) root's
// private file in the user's folder. The failure names the system's reason.
TEST_F(VuskConvert, AFileTheUserMayNotWriteIsNotReplaced)
{
  const std::string user = asUnprivileged(folder_.path());
  if (user.empty())
    GTEST_SKIP() << "no unprivileged user to run the converter as (setpriv and the user nobody are needed)";
  ASSERT_EQ(0, run("box.kvm ro.vusk").status);
  const fs::path readOnly = folder_.path() / "ro.vusk";
  if (geteuid() == 0)
  {
    const passwd* const nobody = getpwnam("nobody");
    ASSERT_EQ(0, chown(readOnly.c_str(), nobody->pw_uid, nobody->pw_gid));
  }
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = contents(readOnly);
  const Outcome r = run("-a box.kvm ro.vusk", user);
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("RQ ModelSize: 1000\nERROR:  WriteFile:  Cannot open ro.vusk (Permission denied)!\n VUSK_write = -19\n",
            r.output);
  EXPECT_EQ(before, contents(readOnly));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::status(readOnly).permissions());
  EXPECT_EQ(0, temporaries(folder_.path()));

  if (geteuid() != 0)
    GTEST_SKIP() << "another user's private file needs root to make";
  const fs::path secret = folder_.path() / "root.vusk";
  std::ofstream(secret) << "root's own";
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
  const Outcome root = run("box.kvm root.vusk", user);
  EXPECT_EQ(1, root.status);
  EXPECT_EQ("RQ ModelSize: 1000\nERROR:  WriteFile:  Cannot open root.vusk (Permission denied)!\n VUSK_write = -19\n",
            root.output);
  EXPECT_EQ("root's own", contents(secret));
  struct stat status;
  ASSERT_EQ(0, stat(secret.c_str(), &status));
  EXPECT_EQ(0u, status.st_uid);
  EXPECT_EQ(0, temporaries(folder_.path()));
}

// A file that merely looks like a temporary of the target (the user's own) survives a
// rewrite; the rewrite makes a new file, so another hard link keeps the old contents.
TEST_F(VuskConvert, ARewriteLeavesTheUsersFilesBesideTheTarget)
{
  ASSERT_EQ(0, run("box.kvm out.vusk").status);
  for (const char* name : {"out.vusk.tmp0", "out.vusk.tmp12"})
    std::ofstream(folder_.path() / name) << "mine";
  fs::create_hard_link(folder_.path() / "out.vusk", folder_.path() / "linked.vusk");
  const std::string before = contents(folder_.path() / "out.vusk");
  ASSERT_EQ(0, run("-a box.kvm out.vusk").status);
  EXPECT_EQ("mine", contents(folder_.path() / "out.vusk.tmp0"));
  EXPECT_EQ("mine", contents(folder_.path() / "out.vusk.tmp12"));
  EXPECT_EQ(0u, contents(folder_.path() / "out.vusk").rfind("<?xml", 0));
  EXPECT_EQ(before, contents(folder_.path() / "linked.vusk"));
}

struct Damaged
{
  const char* file;   // in the folder of converter inputs
  const char* cause;  // a line of the output that names the cause
};

// Damaged models of the kernel's formats: each is refused with a line naming the cause,
// within the time the shell's limit allows, and the file at the output name stays as it
// was. (The changes made to each are listed in the folder's files' names: a walk that
// fails, faces lost in the repair, a repair that ran without bound, a load that differed
// from run to run.)
TEST_F(VuskConvert, DamagedModelsAreRefusedAndKeepTheOldFile)
{
  // The readers refuse the changed reals of these models.
  const char* const unscaled =
    " Kelvane: the model's geometry holds a real that is not finite or lies far beyond any model's scale\n";
  const Damaged cases[] = {
    {"plate_kvm_walkfail_replaces_old.kvm", unscaled},
    {"revol_igs_linedrop_exit0_nofaces.igs", "ERROR:  VUSK_write:  0 of the model's 6 faces exported, out.vusk not written!\n"},
    {"revol_step_exit0_3of6faces.step", "ERROR:  VUSK_write:  3 of the model's 6 faces exported, out.vusk not written!\n"},
    {"plate_igs_exit0_24of27faces.igs", "ERROR:  VUSK_write:  24 of the model's 27 faces exported, out.vusk not written!\n"},
    {"loft_kvm_double_export_segv.kvm", unscaled},
    {"torus_kvm_double_export_hang.kvm", unscaled},
    {"conesphere_kvm_double_export_hang.kvm", unscaled},
    {"conesphere_step_num_export_hang.step", unscaled},
    {"plate_brep_nondeterministic_load.brep", " Kelvane: cannot read BREP file plate_brep_nondeterministic_load.brep\n"},
    {"torus_brep_num_export_hang.brep", "ERROR:  VUSK_write:  Repair failed, out.vusk not written!\n"},
    // A sphere centred at 1e300: the STEP reader's healing of it ran past 60 s.
    {"sphere_step_far_centre_heal_hang.step", unscaled},
    // A torus whose minor radius became 1.4e-275: its repair ran 60 s under the sanitizers.
    {"torus_kvm_tiny_radius_sanitized_slow.kvm", unscaled},
  };
  const fs::path out = folder_.path() / "out.vusk";
  ASSERT_EQ(0, run("box.kvm out.vusk").status);
  const std::string before = contents(out);
  for (const Damaged& c : cases)
  {
    fs::copy_file(fs::path(PROGRAMS_CONVERTER_INPUTS) / c.file, folder_.path() / c.file,
                  fs::copy_options::overwrite_existing);
    // The limit turns a run without end into a failure of the case, not of the suite. The
    // slowest refusal, the torus's failed repair, takes about 10 s of processor time on an
    // idle machine and six times that on a loaded one, so the limit leaves room for both.
    const Outcome r = run(std::string(c.file) + " out.vusk", "ulimit -t 300; ");
    EXPECT_EQ(1, r.status) << c.file << "\n" << r.output.substr(0, 2000);
    EXPECT_NE(std::string::npos, r.output.find(c.cause)) << c.file << "\n" << r.output.substr(0, 2000);
    EXPECT_EQ(before, contents(out)) << c.file;
    fs::remove(folder_.path() / c.file);
  }
  EXPECT_EQ(0, temporaries(folder_.path()));
}

// A valid model whose two cylinder faces wind twice round their cylinders (the thread of
// the classic bottle) converts, every face written, over the file at the output name.
TEST_F(VuskConvert, FacesWindingTwiceRoundTheirSurfacesConvert)
{
  ASSERT_EQ(0, run("box.kvm out.a.vusk").status);
  fs::copy_file(fs::path(PROGRAMS_CONVERTER_INPUTS) / "bottle_thread_two_turns.step",
                folder_.path() / "thread.step");
  const Outcome r = run("-a thread.step out.a.vusk", "ulimit -t 60; ");
  EXPECT_EQ(0, r.status) << r.output;
  EXPECT_EQ(std::string::npos, r.output.find("ERROR")) << r.output;
  const std::string written = contents(folder_.path() / "out.a.vusk");
  int faces = 0;
  for (std::size_t at = written.find("<CurvedFace"); at != std::string::npos; at = written.find("<CurvedFace", at + 1))
    faces++;
  EXPECT_EQ(4, faces);
  EXPECT_EQ(0, temporaries(folder_.path()));
}

// A model size whose tolerances cannot hold the model is refused before the walk; a size
// that holds it converts.
TEST_F(VuskConvert, AModelSizeThatCannotHoldTheModelIsRefused)
{
  ASSERT_EQ(0, run("box.kvm out.vusk").status);
  const std::string before = contents(folder_.path() / "out.vusk");
  for (const char* size : {"0.5", "1e5", "1e12", "3.4e38"})
  {
    const Outcome r = run(std::string("--modelsize ") + size + " box.kvm out.vusk");
    EXPECT_EQ(1, r.status) << size;
    EXPECT_NE(std::string::npos, r.output.find("cannot hold the model")) << size << "\n" << r.output;
    EXPECT_EQ(before, contents(folder_.path() / "out.vusk")) << size;
  }
  EXPECT_EQ(0, run("--modelsize 1e4 box.kvm out.vusk").status);
}

} // namespace
