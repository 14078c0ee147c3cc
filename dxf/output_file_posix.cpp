#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "compat/std_compat.h"
#include "dxf/output_file.h"
#include "dxf/scratch_file.h"
#include "dxf/unfinished_outputs.h"

namespace zondar {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPiece = std::size_t{1} << 20;

// Blocks every signal for its lifetime, so that a handler never sees a temporary file that
// exists but is not yet recorded, or one recorded after it was renamed.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &old_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

[[noreturn]] void FailCreate(const std::string& path, int err) {
    // The name's folder is the only part of a new drawing's path that can be missing.
    throw DxfCreateError("Cannot create DXF file " + path + ": " +
                         (err == ENOENT ? "no such folder" : std::strerror(err)));
}

// The file a chain of symbolic links ends at, existing or not; empty when the chain does not
// end (a loop) or a link cannot be read.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0) return errno == ENOENT ? current : std::string();
        if (!S_ISLNK(st.st_mode)) return current;
        char link[4096];
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
        if (n < 0 || static_cast<std::size_t>(n) == sizeof link) return {};
        current = (fs::path(current).parent_path() / std::string(link, static_cast<std::size_t>(n)))
                      .string();
    }
    return {};
}

// "<name>.<12 random hex digits>.part" beside target; a very long name is shortened so the
// temporary name stays within the system's limit of a name.
std::string TemporaryName(const std::string& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const fs::path folder = fs::path(target).parent_path();
    std::string name = fs::path(target).filename().string();
    if (name.size() > 200) name.resize(200);
    char suffix[16];
    const std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i) suffix[i] = "0123456789abcdef"[(bits >> (4 * i)) & 15];
    name += '.';
    name.append(suffix, 12);
    name += ".part";
    return (folder / name).string();
}

// The folder of a path, open for naming files in it only: a handler removes a temporary file
// through it, whatever the length of its path and the working folder by then. -1 with errno
// set when it cannot be opened.
int OpenFolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
#ifdef O_PATH
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    return ::open(folder.empty() ? "." : folder.c_str(), kFlags);
}

// Creates a temporary file for target with the given mode in the folder open as `folder`,
// retrying names that are taken. The name is recorded before the file exists, so that a
// handler ending the process from another thread never misses it; the caller holds off signals
// on this one. Returns the descriptor, or -1 with errno set (EINTR when the process is ending).
int CreateTemporary(const std::string& target, mode_t mode, int folder, std::string& name,
                    int& slot) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(target);
        const std::size_t slash = name.find_last_of('/');
        const char* const base = name.c_str() + (slash == std::string::npos ? 0 : slash + 1);
        slot = unfinished_outputs::Add(folder, base, false);
        if (slot < 0) {
            errno = EINTR;
            return -1;
        }
        const int fd = ::openat(folder, base, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        const int err = errno;
        if (fd >= 0) {
            unfinished_outputs::Created(slot);
            return fd;
        }
        unfinished_outputs::Drop(slot);
        slot = -1;
        errno = err;
        if (err != EEXIST) return -1;
    }
    return -1;
}

// Gives a replacement the mode, owner and group of the drawing it replaces; false when the
// system refuses any of them, as it does an ordinary user a file of another owner, and root
// on a share that refuses a change of owner.
bool TakeOver(int fd, const struct stat& old) {
    if (::geteuid() == 0) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    } else {
        if (old.st_uid != ::geteuid()) return false;
        if (old.st_gid != ::getegid() && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            return false;
        }
    }
    // After the change of owner, which clears the set-id bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Closes a descriptor when it goes out of scope.
class Closing {
public:
    explicit Closing(int fd) : fd_(fd) {}
    ~Closing() { ::close(fd_); }
    Closing(const Closing&) = delete;
    Closing& operator=(const Closing&) = delete;

private:
    int fd_;
};

// A copy over a drawing, which a signal that ends the process waits for.
class CopyUnderWay {
public:
    CopyUnderWay() : started_(unfinished_outputs::BeginCopy()) {}
    ~CopyUnderWay() {
        if (started_) unfinished_outputs::EndCopy();
    }
    CopyUnderWay(const CopyUnderWay&) = delete;
    CopyUnderWay& operator=(const CopyUnderWay&) = delete;
    bool Started() const { return started_; }

private:
    bool started_;
};

void RemoveFile(int folder, const char* name) {
    ::unlinkat(folder < 0 ? AT_FDCWD : folder, name, 0);
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Open(const std::string& path) {
    Discard();
    path_ = path;
    target_.clear();
    temporary_.clear();

    // Whatever is not a regular file, or a link to one, is written in place like a plain
    // create; so are paths the system will not describe, which then fail as they always did.
    bool replace = false;
    struct stat old;
    if (::stat(path.c_str(), &old) == 0) {
        if (S_ISREG(old.st_mode)) {
            target_ = FollowLinks(path);
            struct stat behind;
            // A link the system makes up, like /dev/stdout, names no file in a folder.
            if (!target_.empty() && ::stat(target_.c_str(), &behind) == 0 &&
                behind.st_dev == old.st_dev && behind.st_ino == old.st_ino) {
                replace = true;
            } else {
                target_.clear();
            }
        }
    } else if (errno == ENOENT) {
        if (path.ends_with('/')) FailCreate(path, ENOENT);
        target_ = FollowLinks(path);  // a dangling link creates the file it names
    }

    if (target_.empty()) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) FailCreate(path, errno);
        fd_ = fd;
        inPlace_ = true;
        return;
    }

    // A drawing that the user may not write is kept, as a plain copy onto it would be refused;
    // root may write any, as it may copy onto any.
    int earlier = -1;
    if (replace) {
        earlier = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (earlier < 0) FailCreate(path, errno);
    }
    int err = 0;
    const int folder = OpenFolderOf(target_);
    if (folder < 0) {
        err = errno;
    } else {
        SignalsHeld held;
        // A new drawing is created with the mode a plain create gives, umask and default
        // access lists applied by the system; a replacement starts private until it has the
        // mode of the drawing it replaces.
        const int fd = CreateTemporary(target_, replace ? 0600 : 0666, folder, temporary_, slot_);
        if (fd >= 0 && (!replace || TakeOver(fd, old))) {
            fd_ = fd;
            earlier_ = earlier;
            folder_ = folder;
            inPlace_ = false;
            return;
        }
        err = errno;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temporary_.c_str());
            unfinished_outputs::Drop(slot_);
            err = 0;
        }
        ::close(folder);
        slot_ = -1;
        temporary_.clear();
    }
    // An earlier drawing that cannot be replaced beside itself is copied over once the new
    // one is whole; a new drawing that cannot be created fails here.
    if (!replace || (err != 0 && err != EACCES && err != EROFS && err != EPERM)) {
        if (earlier >= 0) ::close(earlier);
        FailCreate(path, err);
    }
    OpenAside(earlier);
}

// The drawing goes whole to a file in the system's temporary folder that no name holds, so
// that nothing of it outlives the process, and only then over the earlier one.
void OutputFile::OpenAside(int earlier) {
    std::error_code ignored;
    const fs::path folder = fs::temp_directory_path(ignored);
    const int fd = OpenUnnamedFile(folder.empty() ? std::string("/tmp") : folder.string());
    if (fd < 0) {
        const int err = errno;
        ::close(earlier);
        throw DxfCreateError("Cannot create DXF file " + path_ + ": " + std::strerror(err) +
                             " in the temporary folder " +
                             (folder.empty() ? std::string("/tmp") : folder.string()));
    }
    fd_ = fd;
    earlier_ = earlier;
    aside_ = true;
    inPlace_ = false;
}

void OutputFile::Write(const char* data, std::size_t size) {
    if (fd_ < 0) {
        throw DxfWriteError("Error writing DXF file " + path_ + ": the file is not open");
    }
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void OutputFile::Commit() {
    if (fd_ < 0) {
        throw DxfWriteError("Error writing DXF file " + path_ + ": the file is not open");
    }
    const int fd = fd_;
    fd_ = -1;
    if (aside_) {
        CopyOver(fd);
        return;
    }
    // Any error of close counts, EINTR too: the rename must only follow a clean close.
    if (::close(fd) != 0) Fail(errno);
    if (inPlace_) return;
    int from = -1;
    {
        SignalsHeld held;
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            // A shared folder may refuse to let the name go to another file, though the
            // drawing itself may be written: the whole new one is copied over it instead.
            const int err = errno;
            if (earlier_ < 0 || (err != EPERM && err != EACCES && err != EBUSY)) Fail(err);
            from = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
            if (from < 0) Fail(err);
            ::unlink(temporary_.c_str());
        }
        unfinished_outputs::Drop(slot_);
        slot_ = -1;
        temporary_.clear();
        ::close(folder_);
        folder_ = -1;
    }
    if (from >= 0) {
        CopyOver(from);
        return;
    }
    ::close(earlier_);
    earlier_ = -1;
}

// Copies the whole new drawing from `from` over the earlier one, under an exclusive lock so
// that two writers never mix their bytes, and closes both. Whoever reads the drawing without
// the lock may see it change; a signal that would end the process waits for the end of the
// copy. Nothing of the earlier drawing is touched before the lock is held and the room for
// the new one reserved.
void OutputFile::CopyOver(int from) {
    const Closing closeFrom(from);
    struct stat st;
    if (::fstat(from, &st) != 0 || ::lseek(from, 0, SEEK_SET) < 0) Fail(errno);
    const off_t size = st.st_size;
    // Another writer's copy is waited for, with a look at the wait check now and then.
    while (::flock(earlier_, LOCK_EX | LOCK_NB) != 0) {
        // A file system without locks is written as any other program would write it.
        if (errno == ENOLCK || errno == EOPNOTSUPP) break;
        if (errno == EWOULDBLOCK) {
            WaitAWhile();
        } else if (errno != EINTR) {
            Fail(errno);
        }
    }
#ifdef __linux__
    if (::fallocate(earlier_, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        Fail(errno);
    }
#endif
    const CopyUnderWay copy;
    if (!copy.Started()) Fail(EINTR);
    const auto piece = compat::make_unique_for_overwrite<char[]>(kPiece);
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::read(from, piece.get(), kPiece);
        if (n < 0) {
            if (errno == EINTR) continue;
            FailCopy(errno);
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(earlier_, piece.get() + done,
                                       static_cast<std::size_t>(n - done), at + done);
            if (w < 0) {
                if (errno == EINTR) continue;
                FailCopy(errno);
            }
            done += w;
        }
        at += n;
    }
    if (at != size || ::ftruncate(earlier_, size) != 0) FailCopy(at != size ? EIO : errno);
    const int earlier = earlier_;
    earlier_ = -1;
    aside_ = false;
    if (::close(earlier) != 0) FailCopy(errno);
}

void OutputFile::Discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (earlier_ >= 0) ::close(earlier_);
    earlier_ = -1;
    aside_ = false;
    if (!temporary_.empty()) {
        SignalsHeld held;
        ::unlink(temporary_.c_str());
        unfinished_outputs::Drop(slot_);
    }
    slot_ = -1;
    temporary_.clear();
    if (folder_ >= 0) ::close(folder_);
    folder_ = -1;
}

void OutputFile::Fail(int err) {
    Discard();
    throw DxfWriteError("Error writing DXF file " + path_ + ": " + std::strerror(err));
}

void OutputFile::FailCopy(int err) {
    Discard();
    throw DxfWriteError("Error writing DXF file " + path_ + ": " + std::strerror(err) +
                        "; the drawing at " + path_ + " may now be incomplete");
}

void RemoveUnfinishedOutputs() noexcept { unfinished_outputs::RemoveAll(RemoveFile); }

bool EndUnfinishedOutputs(void (*end)()) noexcept {
    unfinished_outputs::StopAdding();
    unfinished_outputs::RemoveAll(RemoveFile);
    return unfinished_outputs::EndAfterCopies(end);
}

bool UnfinishedOutputsEnding() noexcept { return unfinished_outputs::Ending(); }

bool CopyingOnThisThread() noexcept { return unfinished_outputs::CopyingOnThisThread(); }

}  // namespace zondar

#endif  // _WIN32
