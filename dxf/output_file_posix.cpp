#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>

#include "dxf/output_file.h"
#include "dxf/unfinished_outputs.h"

namespace zondar {

namespace {

namespace fs = std::filesystem;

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
    throw DxfCreateError("Cannot create DXF file " + path + ": " + std::strerror(err));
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

// Creates a temporary file for target with the given mode, retrying names that are taken.
// Returns the descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(target);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Gives a replacement the mode of the drawing it replaces, and its owner and group where the
// system allows; false when the mode, or as root the owner, cannot be given.
bool TakeOver(int fd, const struct stat& old) {
    if (::geteuid() == 0) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    } else if (old.st_gid != ::getegid()) {
        // Keeping the group works when we are a member of it; otherwise ours is the best left.
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    // After the change of owner, which clears the set-id bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void RemoveFile(const char* path) { ::unlink(path); }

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
    } else if (errno == ENOENT && !path.ends_with('/')) {
        target_ = FollowLinks(path);  // a dangling link creates the file it names
    }

    if (!target_.empty()) {
        SignalsHeld held;
        // A new drawing is created with the mode a plain create gives, umask and default
        // access lists applied by the system; a replacement starts private until it has the
        // mode of the drawing it replaces.
        const int fd = CreateTemporary(target_, replace ? 0600 : 0666, temporary_);
        if (fd >= 0) {
            if (replace && !TakeOver(fd, old)) {
                ::close(fd);
                ::unlink(temporary_.c_str());
            } else {
                fd_ = fd;
                inPlace_ = false;
                // Absolute, so that a handler finds it after a change of working folder.
                std::error_code ignored;
                const fs::path absolute = fs::absolute(temporary_, ignored);
                slot_ = unfinished_outputs::Add(absolute.empty() ? temporary_.c_str()
                                                                 : absolute.c_str());
                return;
            }
        } else if (errno != EACCES && errno != EROFS && errno != EPERM) {
            const int err = errno;
            temporary_.clear();
            FailCreate(path, err);
        }
        // No file can be created beside the drawing, but an existing one may still be
        // writable: that is written in place, as before there were temporary files.
        temporary_.clear();
    }

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) FailCreate(path, errno);
    fd_ = fd;
    inPlace_ = true;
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
    // Any error of close counts, EINTR too: the rename must only follow a clean close.
    if (::close(fd) != 0) Fail(errno);
    if (inPlace_) return;
    SignalsHeld held;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
    unfinished_outputs::Drop(slot_);
    slot_ = -1;
    temporary_.clear();
}

void OutputFile::Discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        SignalsHeld held;
        ::unlink(temporary_.c_str());
        unfinished_outputs::Drop(slot_);
    }
    slot_ = -1;
    temporary_.clear();
}

void OutputFile::Fail(int err) {
    Discard();
    throw DxfWriteError("Error writing DXF file " + path_ + ": " + std::strerror(err));
}

void RemoveUnfinishedOutputs() noexcept { unfinished_outputs::RemoveAll(RemoveFile); }

}  // namespace zondar

#endif  // _WIN32
