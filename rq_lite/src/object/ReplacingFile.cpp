// ReplacingFile: the target found through links, the stale temporary files swept, the new
// one made with the old file's mode and locked, and the sync, rename and folder sync.
#include "rq/object/ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Links followed at most, as the system does.
constexpr int LinksFollowed = 40;
// Temporary names tried at most.
constexpr int TemporaryNames = 1000;

std::string Folder_Of(std::string const& path)
{
  std::size_t const slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file path names, symbolic links followed (a dangling link gives the name it points
// to); false with errno set after too many links.
bool Follow_Links(std::string const& path, std::string* target)
{
  std::string at = path;
  for (int i = 0; i < LinksFollowed; i++)
  {
    struct stat status;
    if (lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
    {
      *target = at;
      return true;
    }
    std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    ssize_t const n = readlink(at.c_str(), &link[0], link.size());
    if (n < 0)
      return false;
    if (static_cast<std::size_t>(n) >= link.size())
    {
      errno = ENAMETOOLONG;
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    at = (link.empty() || link[0] == '/' || at.find('/') == std::string::npos) ? link : Folder_Of(at) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// What the temporary files' names add to the target's: "<target>.tmp-rqwrite<digits>", a
// name of the writer's own, so that the sweep of stale ones never takes a user's file.
constexpr char TemporaryTag[] = ".tmp-rqwrite";

// Whether name is "<base><tag><digits>".
bool Is_TemporaryOf(char const* name, std::string const& base)
{
  std::string const prefix = base + TemporaryTag;
  if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0 || name[prefix.size()] == '\0')
    return false;
  for (char const* c = name + prefix.size(); *c; c++)
    if (*c < '0' || *c > '9')
      return false;
  return true;
}

// Removes the temporary files of target that no writer holds (their writer died).
void Remove_StaleTemporaries(std::string const& target)
{
  std::string const folder = Folder_Of(target);
  std::size_t const slash = target.rfind('/');
  std::string const base = slash == std::string::npos ? target : target.substr(slash + 1);
  DIR* const dir = opendir(folder.c_str());
  if (!dir)
    return;
  while (dirent const* entry = readdir(dir))
  {
    if (!Is_TemporaryOf(entry->d_name, base))
      continue;
    std::string const name = folder + "/" + entry->d_name;
    int const fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlink(name.c_str());
    close(fd);
  }
  closedir(dir);
}

// The writes of the open file go through these, which keep the system's reason for a
// failed write (the stream functions only flag that one failed).
ssize_t Cookie_Write(void* cookie, char const* data, size_t size)
{
  auto* const output = static_cast<ReplacingFile::Output*>(cookie);
  size_t done = 0;
  while (done < size)
  {
    ssize_t const n = write(output->fd, data + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
    {
      output->error = n < 0 ? errno : EIO;
      return done > 0 ? static_cast<ssize_t>(done) : -1;
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

int Cookie_Seek(void* cookie, off64_t* offset, int whence)
{
  off_t const at = lseek(static_cast<ReplacingFile::Output*>(cookie)->fd, *offset, whence);
  if (at < 0)
    return -1;
  *offset = at;
  return 0;
}

int Cookie_Close(void* cookie)
{
  auto* const output = static_cast<ReplacingFile::Output*>(cookie);
  int const closed = close(output->fd);
  if (closed != 0 && output->error == 0)
    output->error = errno;
  output->fd = -1;
  return closed;
}

// The open file over fd (taken over: closed with the file), or null.
std::FILE* Open_Output(ReplacingFile::Output* output, int fd, char const* mode)
{
  output->fd = fd;
  output->error = 0;
  cookie_io_functions_t const functions = {nullptr, Cookie_Write, Cookie_Seek, Cookie_Close};
  std::FILE* const file = fopencookie(output, mode, functions);
  if (!file)
  {
    close(fd);
    output->fd = -1;
  }
  return file;
}

// Whether name still names the file open as fd (a sweep may have removed it meanwhile).
bool Names_File(std::string const& name, int fd)
{
  struct stat named, opened;
  return stat(name.c_str(), &named) == 0 && fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
         named.st_ino == opened.st_ino;
}

} // namespace

ReplacingFile::ReplacingFile(char const* caller) : caller_(caller ? caller : "") {}

ReplacingFile::~ReplacingFile()
{
  Discard();
}

bool ReplacingFile::Fail(char const* step, std::string const& name, int error)
{
  ErrorLogger::LogError(CharString::Sprintf("%s:  Cannot %s %s (%s)!\n", caller_.c_str(), step, name.c_str(),
                                            error ? std::strerror(error) : "unknown error"));
  return false;
}

bool ReplacingFile::Open(char const* path, bool text)
{
  Discard();
  path_ = path ? path : "";
  char const* const mode = text ? "w" : "wb";
  if (path_.empty())
    return Fail("open", path_, ENOENT);
  if (!Follow_Links(path_, &target_))
    return Fail("open", path_, errno);
  struct stat old;
  bool const replaces = stat(target_.c_str(), &old) == 0;
  if (replaces && !S_ISREG(old.st_mode))
  {
    // Not a regular file: written where it is.
    int const fd = open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0)
      file_ = Open_Output(&output_, fd, mode);
    return file_ ? true : Fail("open", path_, errno);
  }
  // A file the process may not write is not replaced either (renaming over it needs only
  // the folder's permission): the open for writing that a direct write would make must
  // succeed, and the system's reason is the failure.
  if (replaces)
  {
    int const probe = open(target_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0)
      return Fail("open", path_, errno);
    close(probe);
  }
  Remove_StaleTemporaries(target_);
  int error = 0;
  for (int n = 0; n < TemporaryNames && lock_ < 0; n++)
  {
    temporary_ = target_ + TemporaryTag + std::to_string(n);
    int const fd = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
    {
      error = errno;
      if (error != EEXIST)
        break;
      continue;
    }
    if (flock(fd, LOCK_EX) == 0 && Names_File(temporary_, fd))
      lock_ = fd;
    else
      close(fd);
  }
  if (lock_ < 0)
  {
    temporary_.clear();
    return Fail("open", path_, error);
  }
  if (replaces)
  {
    // The owner first: changing it may clear the set-id bits the mode then restores.
    (void)!fchown(lock_, old.st_uid, old.st_gid);
    fchmod(lock_, old.st_mode & 07777);
  }
  int const writing = dup(lock_);
  if (writing >= 0)
    file_ = Open_Output(&output_, writing, mode);
  if (!file_)
  {
    error = errno;
    Discard();
    return Fail("open", path_, error);
  }
  return true;
}

bool ReplacingFile::Finish(bool written)
{
  if (!file_)
    return false;
  std::string const& name = temporary_.empty() ? path_ : temporary_;
  if (!written)
  {
    // A write the system refused is the reason the writing failed.
    if (std::ferror(file_) || output_.error != 0)
      Fail("write", path_, output_.error);
    Discard();
    return false;
  }
  // Bytes that never reach the disk are a failed write too.
  bool closed = std::fflush(file_) == 0 && !std::ferror(file_) && output_.error == 0;
  int error = closed ? 0 : (output_.error ? output_.error : EIO);
  if (closed && !temporary_.empty() && fsync(output_.fd) != 0)
  {
    closed = false;
    error = errno;
  }
  std::FILE* const file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0 && closed)
  {
    closed = false;
    error = output_.error ? output_.error : EIO;
  }
  if (!closed)
  {
    Fail("close", name, error);
    Discard();
    return false;
  }
  if (temporary_.empty())
    return true;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
  {
    error = errno;
    ErrorLogger::LogError(CharString::Sprintf("%s:  Cannot rename %s to %s (%s)!\n", caller_.c_str(),
                                              temporary_.c_str(), path_.c_str(), std::strerror(error)));
    Discard();
    return false;
  }
  temporary_.clear();
  close(lock_);
  lock_ = -1;
  // The rename itself is on the disk only once the folder is synced; a file system that
  // cannot sync folders (EINVAL) keeps them by other means.
  int const folder = open(Folder_Of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool synced = folder >= 0 && (fsync(folder) == 0 || errno == EINVAL);
  error = errno;
  if (folder >= 0)
    close(folder);
  return synced ? true : Fail("sync the folder of", path_, error);
}

void ReplacingFile::Discard()
{
  if (file_)
    std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty() && unlink(temporary_.c_str()) != 0)
    Fail("delete", temporary_, errno);
  temporary_.clear();
  if (lock_ >= 0)
    close(lock_);
  lock_ = -1;
}

} // namespace RQ
