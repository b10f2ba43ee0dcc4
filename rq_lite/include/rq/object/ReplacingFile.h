// ReplacingFile: a file written in place of whatever is at a path, without ever leaving
// that path empty, partial or changed in kind. The bytes go to a new temporary file beside
// the file the path names ("<target>.tmp-rqwrite<n>", n from 0), which is synced and renamed over
// the target only when the writing succeeded; the folder is synced after the rename. So a
// process killed, a disk that fills or a write that fails at any moment leaves the old file
// whole at the path.
//
// The path is followed through symbolic links to the file they name: a link stays a link
// and its target gets the new contents. A regular file that is replaced keeps its
// permission bits (and its owner and group where the process may set them); a new file
// gets the usual mode for the process's umask. A path that names something other than a
// regular file (a device, a pipe) is written directly, since renaming over it would replace
// it by a regular file. A regular file that the process could not open for writing (no
// write permission, another user's private file) is not replaced: Open fails with the
// system's reason. The new file is a new inode: other hard links to the old file keep the
// old contents.
//
// Temporary files: each is locked while its writer lives, so one left by a process that
// died can be told apart from one still being written; opening removes the stale ones of
// the same target (only names of that form: other files beside the target stay), and a
// writer that fails removes its own.
//
// Errors: each failure is logged at error level as "<caller>:  Cannot <step> <name>
// (<reason>)!" with the step open, write, close, rename ("rename <temporary> to <path>"),
// delete or sync ("sync the folder of <path>"), and the reason the system gave.
//
// Threads: one object per write; writers of the same target in several threads or
// processes each get their own temporary file, and the last rename wins.
#ifndef RQ_OBJECT_REPLACINGFILE_H
#define RQ_OBJECT_REPLACINGFILE_H

#include <cstdio>
#include <string>

namespace RQ
{

class ReplacingFile
{
public:
  // caller begins the messages (as "NativeFileWriter::Write").
  explicit ReplacingFile(char const* caller);
  ReplacingFile(ReplacingFile const&) = delete;
  ReplacingFile& operator=(ReplacingFile const&) = delete;
  // A file not finished is discarded: the path keeps what it had.
  ~ReplacingFile();

  // Opens the file that will replace path's, for text or binary writing; false after
  // logging why ("Cannot open <path> (<reason>)!").
  bool Open(char const* path, bool text);
  // The open file; null before Open or after Finish.
  std::FILE* File() const { return file_; }
  // With written true: flushes, syncs and closes the file and puts it at the path; false
  // after logging the step that failed (the old file then stays). With written false (the
  // caller's writing failed): logs a write error the file holds, if any, and discards the
  // file; returns false. The file is closed after either.
  bool Finish(bool written);

  // Where the open file's bytes go, and the reason the last write failed (0: none).
  struct Output
  {
    int fd = -1;
    int error = 0;
  };

private:
  bool Fail(char const* step, std::string const& name, int error);
  void Discard();

  std::string caller_;
  std::string path_;       // as given
  std::string target_;     // the file the path names, links followed
  std::string temporary_;  // empty when writing straight to the target
  Output output_;
  std::FILE* file_ = nullptr;
  int lock_ = -1;          // holds the temporary file's lock until it is renamed or removed
};

} // namespace RQ

#endif
