/*
 * Tests OutputFile, which writes a drawing so that a reader never sees it half-written. For a
 * regular path, Open creates "<name>.<12 hex digits>.part" beside the file (beside the target,
 * when the path is a symbolic link), and Write fills it. Commit puts it in place, keeping the
 * earlier file's mode and owner; Discard or destruction removes it and leaves the earlier drawing
 * alone. Devices and pipes are written in place. When the folder allows no new file, the output is
 * written aside and copied over the drawing in place on commit, waiting on another writer's lock
 * and calling the wait check while it waits. RemoveUnfinishedOutputs removes every open output's
 * temporary file and may be called from a signal handler. When the tests run as root, the
 * permission checks run in a child that has switched to kNobody.
 */
#include "dxf/output_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace zondar {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Used as both the user id and the group id when the tests run as root.
constexpr uid_t kNobody = 65534;

// Any failure surfaces from Write as the DxfWriteError the tests catch.
void Put(OutputFile& out, const std::string& bytes) { out.Write(bytes.data(), bytes.size()); }

// The names of the temporary files left in a folder.
std::vector<std::string> PartFiles(const fs::path& folder) {
    // Only names ending in ".part" count. Directory order is unspecified, so callers index [0]
    // only when exactly one name is found.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".part")) names.push_back(name);
    }
    return names;
}

// "<drawing>.<12 hexadecimal digits>.part".
bool IsTemporaryNameOf(const std::string& name, const std::string& drawing) {
    // The expected length is the drawing name, a dot, 12 digits and ".part": 9 + 12 + 5 = 26 for
    // "tile.dxf". Only lowercase hexadecimal digits are accepted.
    const std::string head = drawing + ".";
    if (name.size() != head.size() + 12 + 5 || !name.starts_with(head) ||
        !name.ends_with(".part")) {
        return false;
    }
    return name.substr(head.size(), 12).find_first_not_of("0123456789abcdef") == std::string::npos;
}

struct stat StatOf(const std::string& path) {
    struct stat st {};
    // lstat looks at a symbolic link itself rather than following it.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// Sets the umask for one test and puts the old one back.
class UmaskFor {
public:
    // umask returns the previous mask, which the destructor restores; the mask applies to every
    // file the process creates in between.
    explicit UmaskFor(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskFor() { ::umask(old_); }

private:
    mode_t old_;
};

// A drawing large enough to take several writes.
std::string Drawing(char fill) { return std::string(100000, fill) + "\r\nEOF\r\n"; }

TEST(OutputFile, ANewDrawingAppearsWholeOnCommitWithThePlainCreateMode) {
    // A new file must get 0666 & ~mask, such as 0640 under 027 or 0600 under 077. This shows it
    // was created with the plain create mode and that Commit kept it.
    for (mode_t mask : {022, 027, 002, 077}) {
        SCOPED_TRACE(mask);
        UmaskFor umask(mask);
        TempDir dir;
        const std::string path = dir.File("tile.dxf");
        OutputFile out;
        out.Open(path);
        EXPECT_FALSE(out.InPlace());
        Put(out, "0\r\nSECTION\r\n");
        Put(out, Drawing('a'));
        // Until the commit only the temporary file exists, beside the drawing.
        EXPECT_FALSE(fs::exists(path));
        ASSERT_EQ(PartFiles(dir.path()).size(), 1u);
        EXPECT_EQ(fs::path(out.TemporaryPath()).parent_path(), dir.path());
        EXPECT_TRUE(IsTemporaryNameOf(PartFiles(dir.path())[0], "tile.dxf"))
            << PartFiles(dir.path())[0];
        EXPECT_EQ(dir.File(PartFiles(dir.path())[0]), out.TemporaryPath());
        out.Commit();
        // Commit also closes the output.
        EXPECT_FALSE(out.IsOpen());
        EXPECT_EQ(ReadFile(path), "0\r\nSECTION\r\n" + Drawing('a'));
        EXPECT_EQ(StatOf(path).st_mode & 07777, 0666 & ~mask);
        EXPECT_TRUE(PartFiles(dir.path()).empty());
    }
}

TEST(OutputFile, TwoOutputsOfOneDrawingUseTheirOwnTemporaryFiles) {
    TempDir dir;
    const std::string path = dir.File("tile.dxf");
    OutputFile first;
    OutputFile second;
    first.Open(path);
    second.Open(path);
    // Each Open chooses its own temporary name, so two outputs of one path do not collide, and the
    // later commit wins.
    EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
    Put(first, "first");
    Put(second, "second");
    first.Commit();
    EXPECT_EQ(ReadFile(path), "first");
    second.Commit();
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_TRUE(PartFiles(dir.path()).empty());
}

// Lowers the limit of a file's size so that writes beyond it fail with EFBIG rather than
// ending the process, and puts both back.
class FileSizeLimit {
public:
    // The old limit and handler are saved first. Ignoring SIGXFSZ makes a write past the limit
    // fail with EFBIG instead of killing the process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_;
    sighandler_t oldHandler_;
};

TEST(OutputFile, AnUnfinishedOutputLeavesTheEarlierDrawingAsItWas) {
    struct Ending {
        const char* name;
        // The output is passed by reference to the unique_ptr so that the destructor ending can
        // reset it.
        std::function<void(std::unique_ptr<OutputFile>&, const std::string& path)> end;
    };
    const Ending endings[] = {
        {"discard", [](auto& out, auto&) { out->Discard(); }},
        {"destructor", [](auto& out, auto&) { out.reset(); }},
        {"failed write, then commit",
         [](auto& out, const std::string& path) {
             // The 50000-byte limit is below the 100007 bytes of Drawing('b'), so some write
             // inside Put must fail.
             FileSizeLimit limit(50000);
             try {
                 Put(*out, Drawing('b'));
                 ADD_FAILURE() << "the write beyond the limit succeeded";
             } catch (const DxfWriteError& e) {
                 EXPECT_EQ(std::string(e.what()),
                           "Error writing DXF file " + path + ": File too large");
             }
             // After a failed write, Commit must throw rather than install the partial file.
             EXPECT_THROW(out->Commit(), DxfWriteError);
         }},
    };
    for (const Ending& ending : endings) {
        // Each ending is tried over an earlier 0640 drawing and alone; the earlier drawing must
        // keep both its bytes and its mode.
        for (bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(ending.name) + (earlier ? " over a drawing" : " alone"));
            TempDir dir;
            const std::string path = dir.File("tile.dxf");
            if (earlier) {
                WriteFile(path, "earlier drawing\r\n");
                fs::permissions(path, fs::perms(0640));
            }
            auto out = std::make_unique<OutputFile>();
            out->Open(path);
            Put(*out, "the start of another");
            ending.end(out, path);
            if (earlier) {
                EXPECT_EQ(ReadFile(path), "earlier drawing\r\n");
                EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
            } else {
                EXPECT_FALSE(fs::exists(path));
            }
            EXPECT_TRUE(PartFiles(dir.path()).empty());
        }
    }
}

TEST(OutputFile, AReplacedDrawingKeepsItsModeAndOwner) {
    UmaskFor umask(022);
    // Only root can chown, so only then is the drawing given to kNobody and its owner checked
    // after replacement.
    const bool root = ::geteuid() == 0;
    for (mode_t mode : {0640, 0600, 0666, 0604}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const std::string path = dir.File("tile.dxf");
        WriteFile(path, "earlier");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        if (root) {
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        }
        // A new inode after Commit shows that a new file took the path, not that the old file was
        // rewritten.
        const ino_t earlier = StatOf(path).st_ino;

        OutputFile out;
        out.Open(path);
        EXPECT_FALSE(out.InPlace());
        Put(out, "replacement");
        out.Commit();

        const struct stat st = StatOf(path);
        EXPECT_EQ(ReadFile(path), "replacement");
        EXPECT_NE(st.st_ino, earlier) << "written in place rather than replaced";
        // The mode must match the drawing's own, not the umask: 0666 under 022 would otherwise
        // become 0644.
        EXPECT_EQ(st.st_mode & 07777, mode);
        if (root) {
            EXPECT_EQ(st.st_uid, kNobody);
            EXPECT_EQ(st.st_gid, kNobody);
        }
    }
}

TEST(OutputFile, ASymbolicLinkStaysAndTheFileBehindItIsReplaced) {
    struct LinkCase {
        const char* name;
        // Pairs of a link name in a/ and the text it points to; a leading "@" stands for the top
        // temporary folder.
        std::vector<std::pair<std::string, std::string>> links;  // link in a/, what it names
        std::string behind;                                      // relative to the top folder
        bool exists;
    };
    const LinkCase cases[] = {
        {"relative, same folder", {{"tile.dxf", "real.dxf"}}, "a/real.dxf", true},
        {"absolute, other folder", {{"tile.dxf", "@/b/real.dxf"}}, "b/real.dxf", true},
        {"chain of two",
         {{"tile.dxf", "mid.dxf"}, {"mid.dxf", "../b/real.dxf"}},
         "b/real.dxf",
         true},
        {"dangling", {{"tile.dxf", "../b/real.dxf"}}, "b/real.dxf", false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories(dir.path() / "a");
        fs::create_directories(dir.path() / "b");
        // The file the last link resolves to. In the dangling case it does not exist yet, and the
        // commit creates it.
        const std::string behind = dir.File(c.behind);
        if (c.exists) {
            WriteFile(behind, "earlier");
            fs::permissions(behind, fs::perms(0640));
        }
        for (auto [link, names] : c.links) {
            // Turns "@/b/real.dxf" into an absolute path to the target.
            if (names.starts_with("@")) names = dir.path().string() + names.substr(1);
            fs::create_symlink(names, dir.path() / "a" / link);
        }
        const std::string path = dir.File("a/tile.dxf");

        OutputFile out;
        out.Open(path);
        // The temporary file sits in the folder of the resolved target, not the link's folder.
        // canonical removes any links in both paths before comparing.
        EXPECT_EQ(fs::canonical(fs::path(out.TemporaryPath()).parent_path()),
                  fs::canonical(fs::path(behind).parent_path()));
        Put(out, "replacement");
        out.Commit();

        EXPECT_EQ(ReadFile(behind), "replacement");
        // The target must be a regular file and each link must still be a link, so the commit
        // replaced what is behind the chain without replacing the chain.
        EXPECT_TRUE(S_ISREG(StatOf(behind).st_mode));
        if (c.exists) {
            EXPECT_EQ(StatOf(behind).st_mode & 07777, 0640u);
        }
        for (const auto& [link, names] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir.path() / "a" / link)) << link;
        }
        EXPECT_TRUE(PartFiles(dir.path() / "a").empty());
        EXPECT_TRUE(PartFiles(dir.path() / "b").empty());
    }
}

// /dev/null is a character device: it is written directly, with no temporary path, and Commit
// leaves the device as it was.
TEST(OutputFile, DevicesAreWrittenInPlace) {
    OutputFile out;
    out.Open("/dev/null");
    EXPECT_TRUE(out.InPlace());
    EXPECT_TRUE(out.TemporaryPath().empty());
    Put(out, Drawing('c'));
    out.Commit();
    EXPECT_TRUE(S_ISCHR(StatOf("/dev/null").st_mode));
}

TEST(OutputFile, APipeIsWrittenInPlaceAndOutlivesADiscard) {
    for (bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "discard");
        TempDir dir;
        const std::string fifo = dir.File("pipe.dxf");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::string received;
        // Opening a FIFO for writing blocks until a reader opens it, so the reader runs on its own
        // thread; ReadFile ends when the writer closes.
        std::thread reader([&] { received = ReadFile(fifo); });
        OutputFile out;
        out.Open(fifo);  // waits for the reader
        EXPECT_TRUE(out.InPlace());
        Put(out, Drawing('d'));
        if (commit)
            out.Commit();
        else
            out.Discard();
        reader.join();
        // Even after a Discard the reader gets everything, since bytes sent down a pipe cannot be
        // taken back.
        EXPECT_EQ(received, Drawing('d'));
        EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
        // The FIFO is the only entry in the folder, so no .part file was made.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
}

TEST(OutputFile, OpenFailuresNameTheDrawingAndTheReason) {
    TempDir dir;
    WriteFile(dir.File("plain.txt"), "not a folder");
    // "no such folder" is the output's own wording for a missing parent; the other reasons are the
    // system's error texts.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.File("missing/tile.dxf"), "no such folder"},
        {dir.File("missing") + "/", "no such folder"},
        {dir.path().string(), "Is a directory"},
        {dir.File("plain.txt/tile.dxf"), "Not a directory"},
    };
    for (const auto& c : cases) {
        OutputFile out;
        try {
            out.Open(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const DxfCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create DXF file " + c.path + ": " + c.reason);
        }
        // A failed Open leaves the output closed.
        EXPECT_FALSE(out.IsOpen());
    }
    EXPECT_TRUE(PartFiles(dir.path()).empty());
}

TEST(OutputFile, WriteFailuresNameTheDrawingAndTheReason) {
    OutputFile out;
    try {
        // Every write to /dev/full fails with ENOSPC. The try covers Open through Commit, because
        // the failure may surface from Put or from Commit.
        out.Open("/dev/full");
        Put(out, Drawing('e'));
        out.Commit();
        ADD_FAILURE() << "writing to /dev/full succeeded";
    } catch (const DxfWriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Error writing DXF file /dev/full: No space left on device");
    }
    EXPECT_FALSE(out.IsOpen());
    // Nothing more goes out after a failure, nor after a commit.
    EXPECT_THROW(Put(out, "more"), DxfWriteError);
    EXPECT_THROW(out.Commit(), DxfWriteError);
}

// In a folder where nothing can be created, replaces the drawing at path twice: once cut short
// by a Discard, which must leave it byte for byte, once whole, copied over it in place. Checks
// that a new drawing beside it cannot be created; returns what went wrong, empty when nothing
// did.
std::string ReplaceInFolderWithoutRoom(const std::string& path, const std::string& beside) {
    try {
        OutputFile out;
        out.Open(path);
        // CopiedOver must be true when the folder refuses new files, yet InPlace false, because
        // the bytes go aside until the commit.
        if (!out.CopiedOver()) return "not written aside";
        if (out.InPlace()) return "written in place";
        Put(out, "cut short");
        out.Discard();
        if (ReadFile(path) != "earlier") return "a discarded drawing changed it: " + ReadFile(path);
        // The same object is opened again after a Discard.
        out.Open(path);
        Put(out, "replacement, longer than the earlier one");
        // Until the commit the drawing keeps its earlier bytes.
        if (ReadFile(path) != "earlier") return "changed before the commit";
        out.Commit();
        if (ReadFile(path) != "replacement, longer than the earlier one") return "not copied";
        out.Open(path);
        Put(out, "short");
        out.Commit();
        // A shorter copy over a longer file must truncate it, or the tail of the earlier text
        // would remain.
        if (ReadFile(path) != "short") return "a shorter drawing left a tail: " + ReadFile(path);
    } catch (const std::exception& e) {
        return e.what();
    }
    // Confirms that the folder really refuses a new file, so the test exercises the case without
    // room.
    try {
        OutputFile out;
        out.Open(beside);
        return "a new drawing was created beside it";
    } catch (const DxfCreateError& e) {
        const std::string expected = "Cannot create DXF file " + beside + ": Permission denied";
        if (e.what() != expected) return std::string("message: ") + e.what();
    }
    return {};
}

// Runs check as the user nobody in a child when the test runs as root; returns what it
// reports, "skip: ..." when the child cannot become that user.
std::string AsNobody(const std::function<std::string()>& check) {
    // The child's result reaches the parent as text through this pipe; an empty report means
    // success.
    int report[2];
    if (::pipe(report) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(report[0]);
        std::string text = "skip: cannot become an unprivileged user";
        // setgroups and setgid must come before setuid, since after setuid the process may no
        // longer change its groups.
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
            text = check();
        }
        // _exit skips the atexit handlers and test teardown that the child inherited from the
        // parent.
        [[maybe_unused]] const ssize_t n = ::write(report[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string problem;
    char text[4096];
    ssize_t n;
    while ((n = ::read(report[0], text, sizeof text)) > 0) problem.append(text, n);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return problem;
}

TEST(OutputFile, ADrawingInAFolderWhereNothingCanBeCreatedIsCopiedOverWhenWhole) {
    TempDir dir;
    const std::string path = dir.File("tile.dxf");
    const std::string beside = dir.File("new.dxf");
    WriteFile(path, "earlier");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    const ino_t earlier = StatOf(path).st_ino;
    std::string problem;
    if (::geteuid() != 0) {
        // The folder is made read-only, so nothing can be created in it, while the drawing stays
        // writable by its owner.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        problem = ReplaceInFolderWithoutRoom(path, beside);
    } else {
        // Root may create files anywhere: an unprivileged child that owns the drawing but not
        // the folder stands in for a user.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        // The folder stays root's and the drawing becomes kNobody's, so the child may write the
        // file but not create beside it.
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        problem = AsNobody([&] {
            // A parent of the temporary folder may not be searchable by kNobody; then the test is
            // skipped.
            if (::access(path.c_str(), W_OK) != 0)
                return "skip: an unprivileged user cannot reach " + path;
            return ReplaceInFolderWithoutRoom(path, beside);
        });
        if (problem.starts_with("skip: ")) GTEST_SKIP() << problem.substr(6);
    }
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ReadFile(path), "short");
    // The same inode shows the drawing was copied over in place.
    EXPECT_EQ(StatOf(path).st_ino, earlier);
    EXPECT_FALSE(fs::exists(beside));
    EXPECT_TRUE(PartFiles(dir.path()).empty());
}

// The stop a wait check raises.
struct StopDuringWait {};

// With the drawing at path locked by another writer (an open file of its own, as another
// program would hold it), a replacement copied over it waits; a stop seen by the wait check
// ends the wait within a second, leaving the earlier drawing as it was, and once the other
// writer lets go, a replacement goes through. Returns what went wrong.
std::string StopWhileAnotherWriterHoldsTheLock(const std::string& path) {
    // A separate open file holds an exclusive flock, so the output's own lock on the path
    // conflicts with it, as another program's would.
    const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (other < 0 || ::flock(other, LOCK_EX) != 0) return "cannot lock the drawing";
    int looks = 0;
    const auto start = std::chrono::steady_clock::now();
    std::string problem;
    try {
        OutputFile out;
        // The check is called while Open or Commit waits for the lock. After 300 ms it throws, and
        // the exception must unwind out of the output.
        out.SetWaitCheck([&] {
            ++looks;
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300)) {
                throw StopDuringWait{};
            }
        });
        out.Open(path);
        if (!out.CopiedOver()) problem = "not written aside";
        Put(out, "replacement");
        out.Commit();
        // Getting here means the commit did not wait for the lock.
        problem = "committed while another writer held the lock";
    } catch (const StopDuringWait&) {
    } catch (const std::exception& e) {
        problem = e.what();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    // At least three calls show that the check is called repeatedly during the wait, not just
    // once.
    if (problem.empty() && looks < 3)
        problem = "the wait check was called " + std::to_string(looks) + " times";
    if (problem.empty() && waited > std::chrono::seconds(1))
        problem = "the stop took more than a second";
    if (problem.empty() && ReadFile(path) != "earlier") problem = "changed: " + ReadFile(path);
    ::close(other);  // lets go of the lock
    if (!problem.empty()) return problem;
    try {
        OutputFile out;
        // This check throws on its first call, so with the lock free the replacement must go
        // through without calling it.
        out.SetWaitCheck([] { throw StopDuringWait{}; });
        out.Open(path);
        Put(out, "replacement");
        out.Commit();
    } catch (...) {
        return "not committed once the lock was free";
    }
    return ReadFile(path) == "replacement" ? "" : "not copied: " + ReadFile(path);
}

TEST(OutputFile, AStopEndsTheWaitForAnotherWriterAndKeepsTheEarlierDrawing) {
    TempDir dir;
    const std::string path = dir.File("tile.dxf");
    WriteFile(path, "earlier");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    std::string problem;
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        // The folder's mode is restored afterwards so the temporary folder can be removed.
        problem = StopWhileAnotherWriterHoldsTheLock(path);
        ::chmod(dir.path().c_str(), 0755);
    } else {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        problem = AsNobody([&] { return StopWhileAnotherWriterHoldsTheLock(path); });
        if (problem.starts_with("skip: ")) GTEST_SKIP() << problem.substr(6);
    }
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ReadFile(path), "replacement");
    EXPECT_TRUE(PartFiles(dir.path()).empty());
}

TEST(OutputFile, ADrawingThatMayNotBeWrittenIsKept) {
    TempDir dir;
    const std::string path = dir.File("tile.dxf");
    WriteFile(path, "earlier");
    // A read-only drawing: Open must refuse it with "Permission denied" and create nothing.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const auto refused = [&]() -> std::string {
        try {
            OutputFile out;
            out.Open(path);
            return "opened";
        } catch (const DxfCreateError& e) {
            const std::string expected = "Cannot create DXF file " + path + ": Permission denied";
            if (e.what() != expected) return std::string("message: ") + e.what();
        }
        return {};
    };
    std::string problem;
    if (::geteuid() != 0) {
        problem = refused();
    } else {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
        // Under root the folder is opened to everyone, so the refusal must come from the drawing's
        // own mode, not the folder's.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        problem = AsNobody(refused);
        if (problem.starts_with("skip: ")) GTEST_SKIP() << problem.substr(6);
    }
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ReadFile(path), "earlier");
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0444u);
    EXPECT_TRUE(PartFiles(dir.path()).empty());
    // Root passes permission checks, so it may replace the drawing; the 0444 mode is still kept.
    if (::geteuid() == 0) {
        // Root may replace it, as it may copy onto it.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        OutputFile out;
        out.Open(path);
        Put(out, "root's");
        out.Commit();
        EXPECT_EQ(ReadFile(path), "root's");
        EXPECT_EQ(StatOf(path).st_mode & 07777, 0444u);
    }
}

// C linkage for use as a sigaction handler.
extern "C" void RemoveOnSignal(int) { RemoveUnfinishedOutputs(); }

// Two hundred outputs are open at once, and one call removes all their .part files. Discard must
// then cope with files already gone.
TEST(OutputFile, AHandlerKnowsOfEveryTemporaryFileOfManyOutputs) {
    // More than a run of one worker a core keeps open, and more than the 64 once known.
    constexpr int kOutputs = 200;
    TempDir dir;
    std::vector<OutputFile> outputs(kOutputs);
    for (int i = 0; i < kOutputs; ++i) {
        outputs[static_cast<std::size_t>(i)].Open(dir.File("tile" + std::to_string(i) + ".dxf"));
    }
    ASSERT_EQ(PartFiles(dir.path()).size(), static_cast<std::size_t>(kOutputs));
    RemoveUnfinishedOutputs();
    EXPECT_TRUE(PartFiles(dir.path()).empty());
    for (OutputFile& out : outputs) out.Discard();
}

TEST(OutputFile, AHandlerRemovesATemporaryFileWhosePathIsLongerThanTheSystemTakes) {
    // Reached from a deep working folder by a short relative name: its absolute path has more
    // than 4,096 characters, which no call naming it whole accepts.
    TempDir dir;
    const fs::path start = fs::current_path();
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    const std::string level(200, 'd');
    int depth = 0;
    // Twenty-two levels of 200-character names put the absolute path above 4,400 characters.
    for (; depth < 22; ++depth) {
        ASSERT_EQ(::mkdir(level.c_str(), 0755), 0);
        ASSERT_EQ(::chdir(level.c_str()), 0);
    }
    std::string problem;
    {
        OutputFile out;
        out.Open("tile.dxf");
        Put(out, "cut short");
        if (PartFiles(".").size() != 1) problem = "no temporary file";
        ::chdir("/");  // the handler does not depend on the working folder either
        RemoveUnfinishedOutputs();
        out.Discard();
    }
    // Back down to the deepest folder, to look and to clean up.
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    // The way back down uses relative chdir calls, because the absolute path is too long to name.
    for (int i = 0; i < depth; ++i) ASSERT_EQ(::chdir(level.c_str()), 0);
    const std::vector<std::string> left = PartFiles(".");
    // The levels are removed from the deepest up, each rmdir running from its parent.
    for (int i = 0; i < depth; ++i) {
        ASSERT_EQ(::chdir(".."), 0);
        ::rmdir(level.c_str());
    }
    ::chdir(start.c_str());
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(left.empty()) << left.size() << " temporary files left";
}

TEST(OutputFile, ASignalHandlerRemovesTheTemporaryFilesOfOpenOutputs) {
    TempDir dir;
    const std::string earlier = dir.File("earlier.dxf");
    const std::string fresh = dir.File("fresh.dxf");
    const std::string done = dir.File("done.dxf");
    WriteFile(earlier, "earlier");
    {
        // A committed output is no longer among those the handler removes.
        OutputFile finished;  // committed before the signal: not the handler's business
        finished.Open(done);
        Put(finished, "done");
        finished.Commit();
    }
    OutputFile over;
    OutputFile beside;
    over.Open(earlier);
    beside.Open(fresh);
    Put(over, "replacement");
    Put(beside, "new");
    ASSERT_EQ(PartFiles(dir.path()).size(), 2u);

    struct sigaction action {};
    struct sigaction old {};
    // raise delivers SIGUSR1 to this thread, and the handler has run by the time it returns.
    action.sa_handler = RemoveOnSignal;
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &old), 0);
    ::raise(SIGUSR1);
    ::sigaction(SIGUSR1, &old, nullptr);

    EXPECT_TRUE(PartFiles(dir.path()).empty());
    EXPECT_EQ(ReadFile(earlier), "earlier");
    EXPECT_EQ(ReadFile(done), "done");
    EXPECT_FALSE(fs::exists(fresh));
    // An output cut short cannot be committed any more.
    try {
        // over's temporary file is gone, so Commit fails with ENOENT and the earlier drawing
        // stays.
        over.Commit();
        ADD_FAILURE() << "an output whose file was removed was committed";
    } catch (const DxfWriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Error writing DXF file " + earlier + ": No such file or directory");
    }
    beside.Discard();
    EXPECT_EQ(ReadFile(earlier), "earlier");

    // Later outputs are recorded again, and removed again.
    OutputFile later;
    later.Open(fresh);
    ASSERT_EQ(PartFiles(dir.path()).size(), 1u);
    RemoveUnfinishedOutputs();
    EXPECT_TRUE(PartFiles(dir.path()).empty());
    // After a Discard the same object can be opened again and committed.
    later.Discard();
    later.Open(fresh);
    Put(later, "later");
    later.Commit();
    EXPECT_EQ(ReadFile(fresh), "later");
}

}  // namespace
}  // namespace zondar
