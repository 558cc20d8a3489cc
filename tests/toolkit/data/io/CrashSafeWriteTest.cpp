// Whole-file writes are crash-safe: a write that fails half-way (a fault injected into the file
// layer) or a writer killed at any point leaves either the old or the new file, never a torn one.
// The written file's mode, and its flush before the rename.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/data/io/IO.h"

namespace {

using Platform::Files::EWriteStep;
using RQTools::IO;
using Bytes = std::vector<std::uint8_t>;
namespace Files = Platform::Files;

constexpr EWriteStep c_Steps[] = {EWriteStep::TempCreated, EWriteStep::HalfWritten, EWriteStep::Written,
                                  EWriteStep::Flushed, EWriteStep::BeforeRename};

// Content that tells its generation and size apart at every byte, so a mix of two is never
// mistaken for either.
Bytes Generation(std::uint8_t generation, std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>((i * 31 + generation * 101) & 0xFF);
  return bytes;
}

class CrashSafeWriteTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    m_Folder = IO::DataPath() + "/saves";
    m_Target = m_Folder + "/slot.bin";
  }
  void TearDown() override {
    Files::SetWriteFaultHook({});
    Files::SetFlushHook({});
    FreshProcessTest::TearDown();
  }

  // Temporary files left in the folder.
  std::vector<std::string> Leftovers() const { return Files::ListFiles(m_Folder, "slot.bin.tmp*"); }
  void RemoveLeftovers() const {
    for (const std::string& name : Leftovers())
      Files::DeleteFile(m_Folder + "/" + name);
  }

  std::string m_Folder;
  std::string m_Target;
};

TEST_F(CrashSafeWriteTest, StepsOfAWriteComeInOrder) {
  std::vector<EWriteStep> seen;
  const Files::ScopedWriteFault watch([&](EWriteStep step, const std::string& path) {
    EXPECT_EQ(path, m_Target);
    seen.push_back(step);
    return 0;
  });
  IO::SaveFile(m_Folder, "slot.bin", Bytes{1, 2, 3});
  EXPECT_THAT(seen, ::testing::ElementsAreArray(c_Steps));
}

TEST_F(CrashSafeWriteTest, AFaultAtAnyStepLeavesTheOldFileAndNoTemporaryFile) {
  const Bytes oldContent = Generation(1, 100000);
  const Bytes newContent = Generation(2, 150001);
  for (const EWriteStep step : c_Steps) {
    for (const int error : {ENOSPC, EIO}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(step)) + " / " + std::strerror(error));
      Files::WriteAllBytes(m_Target, oldContent);
      {
        const Files::ScopedWriteFault fault(
            [&](EWriteStep at, const std::string&) { return at == step ? error : 0; });
        try {
          IO::SaveFile(m_Folder, "slot.bin", newContent);
          ADD_FAILURE() << "the injected fault did not reach the caller";
        } catch (const Files::IOError& e) {
          EXPECT_THAT(e.what(), ::testing::HasSubstr(m_Target));
          EXPECT_THAT(e.what(), ::testing::HasSubstr(std::strerror(error)));
        }
      }
      EXPECT_EQ(Files::ReadAllBytes(m_Target), oldContent);
      EXPECT_TRUE(Leftovers().empty());
    }
  }
}

TEST_F(CrashSafeWriteTest, AFaultOnAFirstWriteLeavesNoFile) {
  for (const EWriteStep step : c_Steps) {
    SCOPED_TRACE(static_cast<int>(step));
    const Files::ScopedWriteFault fault(
        [&](EWriteStep at, const std::string&) { return at == step ? ENOSPC : 0; });
    EXPECT_THROW(IO::SaveFile(m_Folder, "slot.bin", Generation(3, 5000)), Files::IOError);
    EXPECT_FALSE(Files::Exists(m_Target));
    EXPECT_TRUE(Leftovers().empty());
  }
}

// --- Mode and order ----------------------------------------------------------------------------------

// The file or folder a descriptor is open on.
std::string PathOf(int fd) {
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
}

TEST_F(CrashSafeWriteTest, ANewFileAndAReplacedFileAreReadableByAll) {
  // Whatever the process's mask and the old file's mode, the written file is 0644.
  const auto modeOf = [this] {
    struct stat info {};
    return ::stat(m_Target.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
  };
  const mode_t mask = ::umask(077);
  Files::WriteAllBytes(m_Target, Bytes{1});
  const mode_t created = modeOf();
  const bool madePrivate = ::chmod(m_Target.c_str(), 0600) == 0;
  Files::WriteAllBytes(m_Target, Bytes{2});
  const mode_t replaced = modeOf();
  ::umask(mask);
  EXPECT_EQ(created, 0644u);
  EXPECT_TRUE(madePrivate);
  EXPECT_EQ(replaced, 0644u);
  EXPECT_EQ(Files::ReadAllBytes(m_Target), Bytes{2});
}

TEST_F(CrashSafeWriteTest, TheTemporaryFileIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
  Files::WriteAllBytes(m_Target, Bytes{1});
  std::vector<std::string> seen;
  std::string temporary;
  Files::SetFlushHook([&](int fd) {
    const std::string path = PathOf(fd);
    if (path == std::filesystem::canonical(m_Folder).string()) {
      seen.push_back("flush folder");
    } else {
      temporary = path;
      // The bytes are all in the file when it is flushed.
      EXPECT_EQ(Files::ReadAllBytes(path), (Bytes{2, 3}));
      seen.push_back("flush temporary");
    }
    return ::fsync(fd);
  });
  {
    const Files::ScopedWriteFault watch([&](EWriteStep step, const std::string&) {
      if (step == EWriteStep::BeforeRename) {
        EXPECT_EQ(Files::ReadAllBytes(m_Target), Bytes{1});  // not renamed yet
        seen.push_back("before rename");
      }
      return 0;
    });
    Files::WriteAllBytes(m_Target, Bytes{2, 3});
  }
  Files::SetFlushHook({});
  EXPECT_THAT(seen, ::testing::ElementsAre("flush temporary", "before rename", "flush folder"));
  EXPECT_THAT(temporary,
              ::testing::StartsWith(std::filesystem::canonical(m_Folder).string() + "/slot.bin.tmp"));
  EXPECT_EQ(Files::ReadAllBytes(m_Target), (Bytes{2, 3}));
}

// --- A writer process killed in the middle ------------------------------------------------------------

constexpr std::size_t c_LargeSize = 4u << 20;  // 4 MiB a write

class KilledWriterTest : public CrashSafeWriteTest {
 protected:
  static constexpr int c_Generations = 8;

  // Starts a child that writes generations 1 to c_Generations of the file, one after the other,
  // with IO::SaveFile, and then waits to be killed. After each completed write it sends one byte on
  // the progress pipe. When `stopStep` is given, the child sends a byte when its `stopWrite`-th
  // write reaches that step and waits to be killed there. The contents are made before the first
  // write, so the writes follow each other closely. The child never returns into the test.
  pid_t StartWriter(int progressFd, std::optional<EWriteStep> stopStep, int stopWrite) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    std::vector<Bytes> contents;
    for (int g = 1; g <= c_Generations; ++g)
      contents.push_back(Generation(static_cast<std::uint8_t>(g), c_LargeSize));
    int write = 0;
    Files::SetWriteFaultHook([&](EWriteStep step, const std::string&) {
      if (stopStep && step == *stopStep && write == stopWrite) {
        const char byte = 's';
        (void)!::write(progressFd, &byte, 1);
        for (;;)
          ::pause();
      }
      return 0;
    });
    for (write = 1; write <= c_Generations; ++write) {
      IO::SaveFile(m_Folder, "slot.bin", contents[static_cast<std::size_t>(write - 1)]);
      const char byte = 'w';
      if (::write(progressFd, &byte, 1) != 1) ::_exit(1);
    }
    for (;;)
      ::pause();
  }

  // Waits for one byte from the child; false when the pipe closed.
  static bool Await(int fd) {
    char byte = 0;
    ssize_t n;
    do {
      n = ::read(fd, &byte, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1;
  }

  static void Kill(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
  }

  // The generation the file holds, checked whole; 0 when it is none of them (a torn file).
  static int GenerationOf(const Bytes& bytes) {
    if (bytes.size() != c_LargeSize) return 0;
    for (int g = 1; g <= c_Generations; ++g) {
      const Bytes candidate = Generation(static_cast<std::uint8_t>(g), 2);
      if (bytes[0] == candidate[0] && bytes[1] == candidate[1] &&
          bytes == Generation(static_cast<std::uint8_t>(g), c_LargeSize))
        return g;
    }
    return 0;
  }
};

TEST_F(KilledWriterTest, KilledAtEachStepOfAWriteTheFileIsTheOldOne) {
  for (const EWriteStep step : c_Steps) {
    for (const int stopWrite : {1, 3}) {
      SCOPED_TRACE("step " + std::to_string(static_cast<int>(step)) + ", write " + std::to_string(stopWrite));
      Files::DeleteFile(m_Target);
      int pipeFds[2];
      ASSERT_EQ(::pipe(pipeFds), 0);
      const pid_t pid = StartWriter(pipeFds[1], step, stopWrite);
      ASSERT_GT(pid, 0);
      ::close(pipeFds[1]);
      for (int i = 1; i <= stopWrite; ++i)  // stopWrite - 1 completed writes, then the stop
        ASSERT_TRUE(Await(pipeFds[0]));
      Kill(pid);
      ::close(pipeFds[0]);

      if (stopWrite == 1) {
        EXPECT_FALSE(Files::Exists(m_Target));
      } else {
        EXPECT_EQ(GenerationOf(Files::ReadAllBytes(m_Target)), stopWrite - 1);
      }
      EXPECT_LE(Leftovers().size(), 1u);
      RemoveLeftovers();
    }
  }
}

TEST_F(KilledWriterTest, KilledAtVaryingPointsTheFileIsAlwaysOneWholeGeneration) {
  // The parent waits for a varying number of completed writes, then spins a varying amount of work
  // (from nothing to about one write's worth here) before the kill, so the kill lands at different
  // points of the next write, or between writes. No clock is read and no outcome depends on timing.
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    Files::WriteAllBytes(m_Target, Generation(0xEE, c_LargeSize + 1));  // no generation of the child
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = StartWriter(pipeFds[1], std::nullopt, 0);
    ASSERT_GT(pid, 0);
    ::close(pipeFds[1]);
    const int completed = 1 + round % 3;
    for (int i = 0; i < completed; ++i)
      ASSERT_TRUE(Await(pipeFds[0]));
    volatile std::uint64_t spin = 0;
    for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(round) * 1500000u; ++i)
      spin = spin + i;
    Kill(pid);
    ::close(pipeFds[0]);

    const int generation = GenerationOf(Files::ReadAllBytes(m_Target));
    EXPECT_GE(generation, completed) << "the file is torn or older than a completed write";
    EXPECT_LE(Leftovers().size(), 1u);
    RemoveLeftovers();
  }
}

// --- Stale temporary files ------------------------------------------------------------------------------

void Touch(const std::string& path) {
  Files::WriteAllBytes(path, Bytes{7});
}

TEST_F(KilledWriterTest, TheNextWriteRemovesTheTemporaryFilesOfKilledWriters) {
  // A writer killed just before its rename leaves a whole copy of the file beside it; without the
  // clean-up one more would pile up at every crash. Each later writer's first write removes the
  // copy the previous one left, so one is there after each kill.
  for (int kill = 0; kill < 3; ++kill) {
    SCOPED_TRACE(kill);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = StartWriter(pipeFds[1], EWriteStep::BeforeRename, 1);
    ASSERT_GT(pid, 0);
    ::close(pipeFds[1]);
    ASSERT_TRUE(Await(pipeFds[0]));
    Kill(pid);
    ::close(pipeFds[0]);
    const std::vector<std::string> left = Leftovers();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(GenerationOf(Files::ReadAllBytes(m_Folder + "/" + left[0])), 1);
  }
  IO::SaveFile(m_Folder, "slot.bin", Generation(9, 10));
  EXPECT_TRUE(Leftovers().empty());
  EXPECT_EQ(Files::ReadAllBytes(m_Target), Generation(9, 10));
}

TEST_F(CrashSafeWriteTest, OnlyTemporaryFilesOfThatVeryTargetAreRemoved) {
  Files::CreateDirectories(m_Folder);
  const std::vector<std::string> stale = {"slot.bin.tmpAbC123", "slot.bin.tmp000000", "slot.bin.tmpZZZZZZ"};
  const std::vector<std::string> kept = {
      "slot.bin.tmp12345",    // five characters: not a temporary name
      "slot.bin.tmp1234567",  // seven
      "slot.bin.tmpAb_123",   // not a letter or a digit
      "slot.bin.bak",         "slot.bin",
      "xslot.bin.tmpAbC123",  // another target
      "other.bin.tmpAbC123",  "slot.binXtmpAbC123",
  };
  // The kept files first: writing "slot.bin" itself removes its stale temporaries.
  for (const std::string& name : kept)
    Touch(m_Folder + "/" + name);
  for (const std::string& name : stale)
    Touch(m_Folder + "/" + name);
  Files::CreateDirectories(m_Folder + "/slot.bin.tmpDir123");  // a folder, never removed

  EXPECT_EQ(Files::RemoveStaleTemporaries(m_Target), stale.size());
  for (const std::string& name : stale)
    EXPECT_FALSE(Files::Exists(m_Folder + "/" + name)) << name;
  for (const std::string& name : kept)
    EXPECT_TRUE(Files::FileExists(m_Folder + "/" + name)) << name;
  EXPECT_TRUE(Files::DirectoryExists(m_Folder + "/slot.bin.tmpDir123"));
  // Nothing left to remove, and a folder that does not exist is no error.
  EXPECT_EQ(Files::RemoveStaleTemporaries(m_Target), 0u);
  EXPECT_EQ(Files::RemoveStaleTemporaries(m_Folder + "/missing/slot.bin"), 0u);
}

TEST_F(CrashSafeWriteTest, AWriteInProgressKeepsItsTemporaryFile) {
  // A clean-up that runs while a write of the same target is filling its temporary file (another
  // thread's write, or a load) leaves that file alone, and the write completes.
  std::size_t removedDuringWrite = 99;
  std::size_t leftoversDuringWrite = 0;
  {
    const Files::ScopedWriteFault during([&](EWriteStep step, const std::string&) {
      if (step == EWriteStep::HalfWritten) {
        removedDuringWrite = Files::RemoveStaleTemporaries(m_Target);
        leftoversDuringWrite = Leftovers().size();
      }
      return 0;
    });
    IO::SaveFile(m_Folder, "slot.bin", Generation(4, 1000));
  }
  EXPECT_EQ(removedDuringWrite, 0u);
  EXPECT_EQ(leftoversDuringWrite, 1u);
  EXPECT_EQ(Files::ReadAllBytes(m_Target), Generation(4, 1000));
  EXPECT_TRUE(Leftovers().empty());
}

}  // namespace
