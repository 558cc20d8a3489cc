/*
 * Replaces whole files through a temporary file and a rename, reads them back, and lists, makes
 * and tests folders. Text and copies go through WriteAllBytes too, whose steps ask the fault hook
 * whether to fail. Two process-wide states, each under its own lock, serve it: the test hooks, and
 * the names of the temporary files now being filled, which the clean-up of stale ones must skip.
 * Fail turns an errno into the exception raised.
 */
#include "platform/files/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

namespace Platform::Files {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  const std::string message = what + " '" + path + "': " + std::strerror(error);
  if (error == ENOENT) throw FileNotFoundError(message);
  throw IOError(message);
}

// Hooks are copied out under the lock and called after its release, so a hook may block or set a
// hook itself without a deadlock.
struct HookState {
  std::mutex mutex;
  WriteFaultHook hook;
  FlushHook flush;
};

HookState& Hook() {
  static HookState state;
  return state;
}

// The file names of the temporary files that writes of this process are filling, so that removing
// stale ones never takes a file from a write that is still running on another thread.
struct LiveTemporaries {
  std::mutex mutex;
  std::set<std::string, std::less<>> names;
};

LiveTemporaries& Live() {
  static LiveTemporaries* const s_Live = new LiveTemporaries();  // reachable from writes at exit
  return *s_Live;
}

constexpr std::string_view c_TempMarker = ".tmp";
constexpr std::size_t c_TempSuffixSize = 6;  // mkostemp's "XXXXXX"

// The exact length keeps longer names out. For the target "save.dat" it must be 8 + 4 + 6 = 18, as
// in "save.dat.tmpAb12Cd". The marker and suffix size must agree with the template in
// WriteAllBytes.
bool IsTemporaryOf(std::string_view candidate, std::string_view targetName) noexcept {
  if (candidate.size() != targetName.size() + c_TempMarker.size() + c_TempSuffixSize) return false;
  if (!candidate.starts_with(targetName)) return false;
  candidate.remove_prefix(targetName.size());
  if (!candidate.starts_with(c_TempMarker)) return false;
  candidate.remove_prefix(c_TempMarker.size());
  return std::all_of(candidate.begin(), candidate.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

WriteFaultHook CurrentHook() {
  HookState& state = Hook();
  const std::lock_guard lock(state.mutex);
  return state.hook;
}

// fsync, or the test's stand-in for it.
int Flush(int fd) {
  FlushHook flush;
  {
    HookState& state = Hook();
    const std::lock_guard lock(state.mutex);
    flush = state.flush;
  }
  return flush ? flush(fd) : ::fsync(fd);
}

// write may take fewer bytes than offered: if 4 of 10 go out, done is 4 and the next call offers
// the remaining 6. A call interrupted before it wrote anything is repeated.
void WriteFully(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path, errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

// The temporary file of one write: closed and removed unless the write got as far as the rename.
// While it lives its name is on the live list (CreateTemporary put it there), so that no clean-up of
// stale temporaries removes it.
class TempFile {
 public:
  TempFile(int fd, std::string path, std::string name) noexcept
      : m_Fd(fd), m_Path(std::move(path)), m_Name(std::move(name)) {}
  // The name leaves the live list last, so a clean-up cannot meet an unlisted file that is still
  // being filled.
  ~TempFile() {
    if (m_Fd >= 0) ::close(m_Fd);
    if (!m_Kept) ::unlink(m_Path.c_str());
    LiveTemporaries& live = Live();
    const std::lock_guard lock(live.mutex);
    const auto it = live.names.find(m_Name);
    if (it != live.names.end()) live.names.erase(it);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int Fd() const noexcept { return m_Fd; }
  const std::string& Path() const noexcept { return m_Path; }
  // Closes the descriptor; the errno of a failed close, else 0.
  int Close() noexcept {
    const int result = ::close(m_Fd);
    // Forgotten even when close fails: a second close could hit a file that another thread has
    // since opened under the same number.
    m_Fd = -1;
    return result == 0 ? 0 : errno;
  }
  void Keep() noexcept { m_Kept = true; }

 private:
  int m_Fd;
  std::string m_Path;
  std::string m_Name;
  bool m_Kept = false;
};

// Creates the temporary file from the template `path` (its "XXXXXX" replaced) and puts its name on the
// live list, both under the list's lock: a clean-up that lists the folder after the file exists finds
// the name on the list. The descriptor, or -1 with errno set.
int CreateTemporary(std::string& path, std::string& name) {
  LiveTemporaries& live = Live();
  const std::lock_guard lock(live.mutex);
  // mkostemp overwrites the six X in the caller's string, so `path` names the real file
  // afterwards.
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  // No TempFile owns the file yet, so a failure to record its name must close and remove it here.
  try {
    name = fs::path(path).filename().string();
    live.names.insert(name);
  } catch (...) {
    ::close(fd);
    ::unlink(path.c_str());
    throw;
  }
  return fd;
}

// Makes the rename itself durable; a folder that cannot be flushed costs durability, not safety.
void FlushFolder(const fs::path& target) noexcept {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  Flush(fd);
  ::close(fd);
}

}  // namespace

void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  // Copied once, so a hook changed while this write runs counts from the next write on.
  const WriteFaultHook hook = CurrentHook();
  const auto fault = [&](EWriteStep step) { return hook ? hook(step, path) : 0; };

  const fs::path target(path);
  std::error_code ec;
  // The error is ignored here: if the folder is still missing, creating the temporary file fails
  // and reports why.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

  RemoveStaleTemporaries(path);

  // In the target's own folder, because rename works only within one file system.
  std::string tempPath = path + ".tmpXXXXXX";
  std::string tempName;
  const int fd = CreateTemporary(tempPath, tempName);
  if (fd < 0) Fail("cannot create a temporary file for", path, errno);
  // From here until Keep, an exception closes and removes the temporary file through the
  // destructor.
  TempFile temp(fd, std::move(tempPath), std::move(tempName));
  if (const int error = fault(EWriteStep::TempCreated)) Fail("cannot write", path, error);

  // The split serves the HalfWritten step: 5 bytes go out as 2 and 3, a single byte as 0 and 1.
  // Empty content writes nothing in either call and gives an empty file.
  const std::size_t half = bytes.size() / 2;
  WriteFully(temp.Fd(), bytes.first(half), path);
  if (const int error = fault(EWriteStep::HalfWritten)) Fail("cannot write", path, error);
  WriteFully(temp.Fd(), bytes.subspan(half), path);
  if (const int error = fault(EWriteStep::Written)) Fail("cannot write", path, error);

  // mkstemp creates the file readable by the owner only; give it the usual mode.
  ::fchmod(temp.Fd(), 0644);
  // Must come before the rename: the other way round, a power cut could leave the target's name on
  // a file whose bytes had not reached the disk.
  if (Flush(temp.Fd()) != 0) Fail("cannot flush", path, errno);
  if (const int error = fault(EWriteStep::Flushed)) Fail("cannot flush", path, error);
  // Some file systems report a delayed write error only at close, so it is checked while the old
  // target is still in place.
  if (const int error = temp.Close()) Fail("cannot close", path, error);

  if (const int error = fault(EWriteStep::BeforeRename)) Fail("cannot replace", path, error);
  if (::rename(temp.Path().c_str(), path.c_str()) != 0) Fail("cannot replace", path, errno);
  temp.Keep();
  FlushFolder(target);
}

void WriteAllText(const std::string& path, const std::string& text) {
  WriteAllBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> ReadAllBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path, errno);
  std::vector<std::uint8_t> bytes;
  struct stat info {};
  // Only a hint that saves reallocations: a file may grow, or report size 0 as many under /proc
  // do, so the loop reads until read gives 0.
  if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      Fail("cannot read", path, error);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

std::size_t RemoveStaleTemporaries(const std::string& path) noexcept {
  try {
    const fs::path target(path);
    const std::string targetName = target.filename().string();
    if (targetName.empty()) return 0;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      std::error_code typeError;
      if (!IsTemporaryOf(name, targetName) || !it->is_regular_file(typeError)) continue;
      stale.push_back(it->path());
    }
    std::size_t removed = 0;
    LiveTemporaries& live = Live();
    // Taken after the listing: a file seen there may be brand new, and CreateTemporary holds this
    // lock until its name is on the list, so this process's running writes are recognised. A file
    // renamed since then fails to unlink and is not counted.
    const std::lock_guard lock(live.mutex);
    for (const fs::path& file : stale) {
      if (live.names.find(file.filename().string()) != live.names.end()) continue;
      if (::unlink(file.c_str()) == 0) ++removed;
    }
    return removed;
  } catch (...) {
    return 0;  // out of memory while listing: the leftovers wait for the next call
  }
}

// The source is read to its end before the destination is touched, so an unreadable source changes
// nothing and copying a file onto itself works. The whole content is held in memory; the source's
// mode is not carried over.
void CopyFile(const std::string& source, const std::string& destination) {
  WriteAllBytes(destination, ReadAllBytes(source));
}

// unlink refuses a folder, so even an empty one raises IOError. A link is removed itself, not the
// file it leads to.
bool DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  Fail("cannot delete", path, errno);
}

// Here and in the two tests below links are followed and errors read as false, so a link to
// nothing counts as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void CreateDirectories(const std::string& path) {
  if (path.empty() || DirectoryExists(path)) return;
  std::error_code ec;
  fs::create_directories(path, ec);
  // Looked for again before raising, since another thread or process may have made the folder in
  // the meantime.
  if (ec && !DirectoryExists(path)) Fail("cannot create the folder", path, ec.value());
}

namespace {

// An entry whose type cannot be read, such as one just deleted, is left out instead of raising. A
// failure of the listing itself ends the loop and is raised after it, so no partial list is
// returned.
template <class Keep>
std::vector<std::string> List(const std::string& folder, Keep keep) {
  if (!DirectoryExists(folder)) throw DirectoryNotFoundError("cannot list '" + folder + "': no such folder");
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (keep(*it, typeError)) names.push_back(it->path().filename().string());
  }
  if (ec) Fail("cannot list", folder, ec.value());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern) {
  return List(folder, [pattern](const fs::directory_entry& entry, std::error_code& ec) {
    return entry.is_regular_file(ec) && MatchesPattern(entry.path().filename().string(), pattern);
  });
}

std::vector<std::string> ListDirectories(const std::string& folder) {
  return List(folder,
              [](const fs::directory_entry& entry, std::error_code& ec) { return entry.is_directory(ec); });
}

std::vector<FolderEntry> ListEntries(const std::string& folder) {
  using EType = FolderEntry::EType;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
      throw DirectoryNotFoundError("cannot list '" + folder + "': no such folder");
    Fail("cannot list", folder, error);
  }
  std::vector<FolderEntry> entries;
  int error = 0;
  for (;;) {
    // readdir gives null both at the end and on an error; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    const dirent* entry = readdir(listing);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    FolderEntry& added = entries.emplace_back(FolderEntry{std::string(name), EType::Other});
    // Types become mode bits so that the listing's answer and the fstatat fallback share the tests
    // below. Mode 0, left by sockets or a failed look-up, ends as Other.
    mode_t mode = 0;
    switch (entry->d_type) {
      case DT_REG:
        mode = S_IFREG;
        break;
      case DT_DIR:
        mode = S_IFDIR;
        break;
      case DT_LNK:
        mode = S_IFLNK;
        break;
      case DT_UNKNOWN: {
        // A file system that keeps no type in its folders: the name's own status, links not followed.
        struct stat status {};
        if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) mode = status.st_mode;
        break;
      }
      default:
        break;
    }
    added.Type = S_ISREG(mode)   ? EType::File
                 : S_ISDIR(mode) ? EType::Folder
                 : S_ISLNK(mode) ? EType::Link
                                 : EType::Other;
  }
  closedir(listing);
  if (error != 0) Fail("cannot list", folder, error);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.Name < b.Name; });
  return entries;
}

// For "aab" and "*ab", the star first takes nothing, "a" matches, then "a" meets "b" and fails.
// The star is widened to one byte, matching restarts behind it, and "ab" fits.
bool MatchesPattern(std::string_view name, std::string_view pattern) noexcept {
  // Greedy matching that backtracks to the last "*" only: linear in practice, never exponential.
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t starPattern = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    // Tested before the literal comparison, or a "*" in the name would use up the pattern's star
    // as a plain byte.
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  // Stars left over may match nothing: "a" fits "a**", and an empty name fits "*" but not "?".
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

void SetWriteFaultHook(WriteFaultHook hook) {
  HookState& state = Hook();
  const std::lock_guard lock(state.mutex);
  state.hook = std::move(hook);
}

// Takes effect at the next flush, even inside a write that is already running.
void SetFlushHook(FlushHook hook) {
  HookState& state = Hook();
  const std::lock_guard lock(state.mutex);
  state.flush = std::move(hook);
}

}  // namespace Platform::Files
