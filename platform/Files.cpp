/*
 * Reads and replaces whole files, turning system errors into exceptions that name the path. A
 * write goes through create, write, fsync, close and rename in that order, so the target's name
 * moves to the new data only after it is complete. Once the temporary file exists, each step that
 * throws removes it first.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Platform::Files {
namespace {

// Takes the error number as an argument because cleanup between the failing call and this one can
// change errno.
[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw std::runtime_error(what + " '" + path + "': " + std::strerror(error));
}

void WriteFully(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may accept fewer bytes than asked: if 4 of 10 are taken, the next turn asks for 6 from
    // offset 4.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal interrupted the call before anything was written, so the same range is tried
      // again.
      if (errno == EINTR) continue;
      Fail("cannot write", path, errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  std::error_code ec;
  // The error is not examined here; if the folder is still missing, mkstemp fails and reports it.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

  // mkstemp overwrites the six X characters in place, so they must end the string. The file sits
  // beside the target because rename cannot cross file systems.
  std::string temp = path + ".tmpXXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) Fail("cannot create a temporary file for", path, errno);
  try {
    WriteFully(fd, bytes, path);
    if (::fsync(fd) != 0) Fail("cannot flush", path, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail("cannot close", path, error);
  }
  // mkstemp creates the file readable by the owner only; give it the usual mode.
  ::chmod(temp.c_str(), 0644);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail("cannot replace", path, error);
  }
}

void WriteAllText(const std::string& path, const std::string& text) {
  WriteAllBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::uint8_t> ReadAllBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream need not set errno, so a zero is reported as a missing file.
  if (!in) Fail("cannot open", path, errno != 0 ? errno : ENOENT);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) Fail("cannot read", path, errno);
  return bytes;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw on a file system error; such a path counts as absent.
  return std::filesystem::exists(path, ec);
}

}  // namespace Platform::Files
