#pragma once
// Files: whole-file reads, crash-safe whole-file writes, and the folder work around them.
//
// Invariants: a write goes to a temporary file in the target's folder, is flushed to disk and renamed
// over the target, then the folder is flushed, so a reader never sees a torn file; a process killed in
// the middle may leave its temporary file behind (RemoveStaleTemporaries), never a torn target. Listings
// give plain names (no folder part) sorted byte by byte, whatever order the file system keeps.
// Ownership: results are copies; no file stays open between calls. Any thread: the only shared state is
// the write fault hook, which has its own lock.
// Failures: raised, never logged: IOError (a std::runtime_error) with the path and the reason; a missing
// file or folder raises the more precise FileNotFoundError or DirectoryNotFoundError. On a failed write
// the temporary file is removed and the old file is left as it was.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Files {

// --- Errors -----------------------------------------------------------------------------------------
class IOError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class FileNotFoundError : public IOError {
 public:
  using IOError::IOError;
};
class DirectoryNotFoundError : public IOError {
 public:
  using IOError::IOError;
};

// --- Whole files ------------------------------------------------------------------------------------
// Writes `bytes` as the whole content of `path`, creating missing parent folders. The temporary file
// is "<target>.tmpXXXXXX"; stale ones of the same target are removed first.
void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
void WriteAllText(const std::string& path, const std::string& text);

// Reads the whole file, repeating reads until the system reports its end; raises FileNotFoundError
// when it is missing, IOError when it cannot be read (a folder, no permission).
std::vector<std::uint8_t> ReadAllBytes(const std::string& path);

// Copies the content of `source` onto `destination` as a whole-file write (so the destination is
// never torn), replacing what was there. FileNotFoundError when the source is missing.
void CopyFile(const std::string& source, const std::string& destination);

// Removes the file; false when there was none. IOError when it exists and cannot be removed.
bool DeleteFile(const std::string& path);

// Removes the temporary files that earlier writes of `path` left behind when they were killed: the
// regular files of the target's folder named "<target name>.tmp" and six letters or digits, except
// those a write of this process is filling right now. Gives how many were removed. Never raises: a
// folder that cannot be listed or a file that cannot be removed is left as it is. WriteAllBytes calls
// it before each write; loaders of crash-safe files call it before they read.
std::size_t RemoveStaleTemporaries(const std::string& path) noexcept;

// --- Tests ------------------------------------------------------------------------------------------
// Anything at the path (file, folder, ...).
bool Exists(const std::string& path);
// A regular file, or a link to one.
bool FileExists(const std::string& path);
// A folder, or a link to one.
bool DirectoryExists(const std::string& path);

// --- Folders ----------------------------------------------------------------------------------------
// Creates the folder and its missing parents; nothing when it exists. IOError when it cannot.
void CreateDirectories(const std::string& path);

// The names of the regular files in `folder` that match `pattern`, sorted. DirectoryNotFoundError
// when the folder is missing.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern = "*");
// The names of the sub-folders of `folder`, sorted. DirectoryNotFoundError when it is missing.
std::vector<std::string> ListDirectories(const std::string& folder);

// One entry of a folder as its listing gives it: the name, and what the name is without following a
// link (a link is ELink, whatever it leads to).
struct FolderEntry {
  enum class EType { File, Folder, Link, Other };
  std::string Name;
  EType Type = EType::Other;
};
// Every entry of `folder` but "." and "..", sorted by name, in one pass of the folder that opens and
// follows nothing (the type comes with the listing, a look-up of the name only where the file system
// gives none). DirectoryNotFoundError when the folder is missing, IOError when it cannot be listed.
std::vector<FolderEntry> ListEntries(const std::string& folder);

// True when `name` matches the wildcard `pattern`: "*" matches any run of bytes (also none), "?"
// exactly one; everything else matches itself, case-sensitively.
bool MatchesPattern(std::string_view name, std::string_view pattern) noexcept;

// --- Fault injection (tests) ------------------------------------------------------------------------
// The steps of a whole-file write, in order. HalfWritten comes after the first half of the bytes
// is in the temporary file, so a fault there leaves a torn temporary file behind it.
enum class EWriteStep { TempCreated, HalfWritten, Written, Flushed, BeforeRename };

// Called at each step of every whole-file write with the step and the target path. Returning 0 lets
// the write go on; returning an errno value (such as ENOSPC) makes that step fail as if the system
// had reported that error, through the same clean-up and error path. The hook may also block or
// end the process. Set from any thread; an empty function removes it.
using WriteFaultHook = std::function<int(EWriteStep step, const std::string& path)>;
void SetWriteFaultHook(WriteFaultHook hook);

// Stands in for fsync wherever a whole-file write flushes the temporary file or the folder: called with
// the descriptor, it gives fsync's answer (0, or -1 with errno set). Lets a test see what is flushed and
// in what order against the steps above; an empty function restores fsync. Set from any thread.
using FlushHook = std::function<int(int fd)>;
void SetFlushHook(FlushHook hook);

// Installs a hook for the lifetime of the guard and removes it afterwards.
class ScopedWriteFault {
 public:
  explicit ScopedWriteFault(WriteFaultHook hook) { SetWriteFaultHook(std::move(hook)); }
  ~ScopedWriteFault() { SetWriteFaultHook({}); }
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

}  // namespace Platform::Files
