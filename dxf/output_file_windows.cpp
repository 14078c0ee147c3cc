// Windows: the output file of output_file.h through the system's wide-character calls, so that
// names outside the ANSI code page work. The bytes go to "<name>.<12 hex digits>.part" in the
// drawing's folder, which MoveFileExW with MOVEFILE_REPLACE_EXISTING puts under the drawing's
// name; devices (NUL, CON, \\.\...) are written in place. fd_ is a C library descriptor over
// the system's handle (_open_osfhandle), so the class has one layout on every system. The
// POSIX implementation is in output_file_posix.cpp.
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <iterator>
#include <memory>
#include <random>

#include "dxf/output_file.h"
#include "dxf/unfinished_outputs.h"
#include "platform/windows_system.h"

namespace zondar {

namespace {

// On Windows the interruption runs on a thread of its own. Whoever creates, renames or
// deletes a temporary file holds this lock, shared, together with the file's record, and the
// removal of the unfinished outputs holds it alone: so it never misses a temporary file that
// exists but is not yet recorded, as the blocked signals ensure on POSIX.
SRWLOCK gTemporaries = SRWLOCK_INIT;

class TemporariesHeld {
public:
    TemporariesHeld() { AcquireSRWLockShared(&gTemporaries); }
    ~TemporariesHeld() { ReleaseSRWLockShared(&gTemporaries); }
    TemporariesHeld(const TemporariesHeld&) = delete;
    TemporariesHeld& operator=(const TemporariesHeld&) = delete;
};

[[noreturn]] void FailCreate(const std::string& path, const std::string& reason) {
    throw DxfCreateError("Cannot create DXF file " + path + ": " + reason);
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// A C library descriptor that owns handle; -1 (and the handle closed) when none is left.
int DescriptorOf(HANDLE handle) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0) CloseHandle(handle);
    return fd;
}

bool EndsWithSeparator(const std::wstring& path) {
    return !path.empty() && (path.back() == L'\\' || path.back() == L'/');
}

// "<name>.<12 random hex digits>.part" beside target. A long name is shortened so the name
// stays within the system's limit of a name, and the whole path within MAX_PATH where it can.
std::wstring TemporaryName(const std::wstring& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    std::wstring name = target.substr(folder.size());
    constexpr std::size_t kSuffix = 18;  // ".XXXXXXXXXXXX.part"
    std::size_t room = 200;
    if (folder.size() + kSuffix + room >= MAX_PATH) {
        room = folder.size() + kSuffix + 1 < MAX_PATH ? MAX_PATH - 1 - kSuffix - folder.size() : 1;
    }
    if (name.size() > room) {
        name.resize(room);
        if (IS_HIGH_SURROGATE(name.back())) name.pop_back();  // half a character
    }
    wchar_t suffix[13];
    const std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i) suffix[i] = L"0123456789abcdef"[(bits >> (4 * i)) & 15];
    suffix[12] = L'\0';
    return folder + name + L'.' + suffix + L".part";
}

// Creates a temporary file for target, retrying names that are taken. Other programs may read
// it; it can be deleted while open, so that an interruption removes it at once.
HANDLE CreateTemporary(const std::wstring& target, std::wstring& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(target);
        const HANDLE handle =
            CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
    }
    return INVALID_HANDLE_VALUE;
}

// The names Windows keeps for devices in every folder, whatever extension follows them. NUL
// is allowed: it is how a drawing is thrown away.
bool IsReservedDeviceName(const std::wstring& path, std::wstring& device) {
    const std::size_t slash = path.find_last_of(L"\\/:");
    std::wstring name = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ') name.pop_back();
    for (wchar_t& c : name) c = static_cast<wchar_t>(towupper(c));
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"CONIN$", L"CONOUT$"};
    bool reserved = std::find_if(std::begin(kDevices), std::end(kDevices),
                                 [&](const wchar_t* d) { return name == d; }) != std::end(kDevices);
    if (name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) &&
        name[3] >= L'0' && name[3] <= L'9') {
        reserved = true;
    }
    device = name;
    return reserved;
}

// Removes a recorded temporary file, named by its whole path. It runs on the thread the
// system gives the console's handler, never inside a signal, so it may allocate.
void RemoveFile(int, const char* path) { DeleteFileW(windows::WidePath(path).c_str()); }

// The errors of a rename refused while the drawing itself may still be written: another
// program holds it open, letting others write it but not take its name.
bool RenameRefusedInUse(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Open(const std::string& path) {
    Discard();
    path_ = path;
    target_.clear();
    temporary_.clear();

    const std::wstring wide = windows::WidePath(path);
    const std::wstring full = windows::FullPath(wide);
    const bool device = windows::IsDevicePath(full);
    if (std::wstring name; !EndsWithSeparator(wide) && IsReservedDeviceName(wide, name)) {
        FailCreate(path, windows::Utf8(name) + " is the name of a device, not of a drawing");
    }
    const DWORD attributes =
        wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
    const DWORD attributesError = GetLastError();
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        FailCreate(path, std::strerror(EISDIR));
    }

    // A device is written in place like a plain create, and so is a path the system will not
    // describe, which then fails as it always did. A new drawing is made where the full path
    // says; an existing one is replaced where its links lead.
    std::wstring target;
    if (!device && !full.empty() && !EndsWithSeparator(wide)) {
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            const windows::Handle file(windows::OpenForAttributes(wide));
            if (file.valid()) target = windows::FinalPath(file.get());
            if (target.empty()) target = full;
        } else if (attributesError == ERROR_FILE_NOT_FOUND) {
            target = full;
        } else if (attributesError == ERROR_PATH_NOT_FOUND) {
            FailCreate(path, "no such folder");
        }
    }
    if (EndsWithSeparator(wide) && attributes == INVALID_FILE_ATTRIBUTES &&
        (attributesError == ERROR_FILE_NOT_FOUND || attributesError == ERROR_PATH_NOT_FOUND)) {
        FailCreate(path, "no such folder");
    }

    // A drawing that the user may not write (its read-only attribute, its access list) is
    // kept, as a plain copy onto it would be refused; it is checked on the file itself, and
    // kept open only where the new drawing will be copied over it.
    const bool replace = !target.empty() && attributes != INVALID_FILE_ATTRIBUTES;
    if (replace && (attributes & FILE_ATTRIBUTE_READONLY)) {
        FailCreate(path, windows::SystemReason(ERROR_ACCESS_DENIED));
    }
    HANDLE earlier = INVALID_HANDLE_VALUE;
    if (replace) {
        earlier = CreateFileW(target.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (earlier == INVALID_HANDLE_VALUE)
            FailCreate(path, windows::SystemReason(GetLastError()));
    }

    if (!target.empty()) {
        std::wstring temporary;
        DWORD error = 0;
        {
            TemporariesHeld held;
            const HANDLE handle = CreateTemporary(target, temporary);
            if (handle != INVALID_HANDLE_VALUE) {
                const int fd = DescriptorOf(handle);
                if (fd >= 0) {
                    if (earlier != INVALID_HANDLE_VALUE) CloseHandle(earlier);
                    fd_ = fd;
                    inPlace_ = false;
                    target_ = windows::Utf8(target);
                    temporary_ = windows::Utf8(temporary);
                    slot_ = unfinished_outputs::Add(-1, temporary_.c_str());
                    return;
                }
                DeleteFileW(temporary.c_str());
                error = ERROR_TOO_MANY_OPEN_FILES;
            } else {
                error = GetLastError();
            }
        }
        // No file can be created beside the drawing, but the earlier one may be written:
        // the new one is written aside and copied over it once it is whole.
        if (!replace || (error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT &&
                         error != ERROR_NETWORK_ACCESS_DENIED)) {
            if (earlier != INVALID_HANDLE_VALUE) CloseHandle(earlier);
            FailCreate(path, error == ERROR_PATH_NOT_FOUND ? std::string("no such folder")
                                                           : windows::SystemReason(error));
        }
        OpenAside(DescriptorOf(earlier));
        return;
    }

    const HANDLE handle =
        wide.empty()
            ? INVALID_HANDLE_VALUE
            : CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          device ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        FailCreate(path,
                   windows::SystemReason(wide.empty() ? ERROR_PATH_NOT_FOUND : GetLastError()));
    }
    const int fd = DescriptorOf(handle);
    if (fd < 0) FailCreate(path, windows::SystemReason(ERROR_TOO_MANY_OPEN_FILES));
    fd_ = fd;
    inPlace_ = true;
}

// The drawing goes whole to a file in the system's temporary folder that vanishes when it is
// closed, and only then over the earlier one.
void OutputFile::OpenAside(int earlier) {
    if (earlier < 0) FailCreate(path_, windows::SystemReason(ERROR_TOO_MANY_OPEN_FILES));
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    wchar_t name[MAX_PATH + 1];
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (n > 0 && n <= MAX_PATH && GetTempFileNameW(folder, L"zdx", 0, name) != 0) {
        handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        _close(earlier);
        FailCreate(path_, windows::SystemReason(error) + " in the temporary folder");
    }
    const int fd = DescriptorOf(handle);
    if (fd < 0) {
        _close(earlier);
        FailCreate(path_, windows::SystemReason(ERROR_TOO_MANY_OPEN_FILES));
    }
    fd_ = fd;
    earlier_ = earlier;
    aside_ = true;
    inPlace_ = false;
}

// Copies the whole new drawing over the earlier one through a handle that no other program
// may write through meanwhile (a program writing it already is waited for), so that two
// writers never mix their bytes; an interruption waits for the end of the copy.
void OutputFile::CopyOver(int from) {
    const HANDLE source = HandleOf(from);
    LARGE_INTEGER size{};
    LARGE_INTEGER start{};
    if (!GetFileSizeEx(source, &size) || !SetFilePointerEx(source, start, nullptr, FILE_BEGIN)) {
        const DWORD error = GetLastError();
        _close(from);
        Fail(static_cast<int>(error));
    }
    const std::wstring target = windows::WidePath(target_.empty() ? path_ : target_);
    HANDLE out = INVALID_HANDLE_VALUE;
    // Another writer is waited for, ten minutes at most, with a look at the wait check now
    // and then.
    for (int attempt = 0; attempt < 12000; ++attempt) {
        out = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION) break;
        try {
            WaitAWhile();
        } catch (...) {
            _close(from);
            throw;
        }
    }
    if (out == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        _close(from);
        Fail(static_cast<int>(error));
    }
    const windows::Handle written(out);
    // The room for a larger drawing is reserved before a byte of the earlier one changes (a
    // smaller allocation would cut the earlier one at once).
    LARGE_INTEGER current{};
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize = size;
    if (GetFileSizeEx(out, &current) && size.QuadPart > current.QuadPart &&
        !SetFileInformationByHandle(out, FileAllocationInfo, &room, sizeof room) &&
        (GetLastError() == ERROR_DISK_FULL || GetLastError() == ERROR_HANDLE_DISK_FULL)) {
        const DWORD error = GetLastError();
        _close(from);
        Fail(static_cast<int>(error));
    }
    if (!unfinished_outputs::BeginCopy()) {
        _close(from);
        Fail(ERROR_OPERATION_ABORTED);
    }
    struct Ending {
        ~Ending() { unfinished_outputs::EndCopy(); }
    } ending;
    std::unique_ptr<char[]> piece(new char[1 << 20]);
    DWORD error = 0;
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(source, piece.get(), 1 << 20, &n, nullptr)) {
            error = GetLastError();
            break;
        }
        if (n == 0) break;
        DWORD done = 0;
        if (!WriteFile(out, piece.get(), n, &done, nullptr) || done != n) {
            error = done != n && GetLastError() == 0 ? ERROR_WRITE_FAULT : GetLastError();
            break;
        }
    }
    if (error == 0 && !SetEndOfFile(out)) error = GetLastError();
    _close(from);
    if (error != 0) FailCopy(static_cast<int>(error));
}

void OutputFile::Write(const char* data, std::size_t size) {
    if (fd_ < 0) {
        throw DxfWriteError("Error writing DXF file " + path_ + ": the file is not open");
    }
    const HANDLE handle = HandleOf(fd_);
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(handle, data, chunk, &written, nullptr))
            Fail(static_cast<int>(GetLastError()));
        if (written == 0) Fail(ERROR_WRITE_FAULT);
        data += written;
        size -= written;
    }
}

void OutputFile::Commit() {
    if (fd_ < 0) {
        throw DxfWriteError("Error writing DXF file " + path_ + ": the file is not open");
    }
    const int fd = fd_;
    fd_ = -1;
    if (aside_) {
        // The copy takes the drawing for itself alone: the handle that showed at Open that it
        // may be written would keep it from doing so.
        _close(earlier_);
        earlier_ = -1;
        aside_ = false;
        CopyOver(fd);
        return;
    }
    // The rename must only follow a clean close.
    if (_close(fd) != 0) Fail(static_cast<int>(_doserrno != 0 ? _doserrno : ERROR_WRITE_FAULT));
    if (inPlace_) return;
    DWORD error = 0;
    int from = -1;
    {
        TemporariesHeld held;
        const std::wstring temporary = windows::WidePath(temporary_);
        const std::wstring target = windows::WidePath(target_);
        if (MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            unfinished_outputs::Drop(slot_);
            slot_ = -1;
            temporary_.clear();
            return;
        }
        error = GetLastError();
        // The drawing is in use by a program that lets others write it but not replace it:
        // the whole new one is copied over it instead, from the temporary file, which
        // vanishes when it is closed, however the process ends.
        if (RenameRefusedInUse(error) &&
            GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
            const HANDLE source = CreateFileW(temporary.c_str(), GENERIC_READ | DELETE,
                                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
            if (source != INVALID_HANDLE_VALUE) {
                from = DescriptorOf(source);
                if (from >= 0) {
                    unfinished_outputs::Drop(slot_);
                    slot_ = -1;
                    temporary_.clear();
                }
            }
        }
    }
    if (from < 0) Fail(static_cast<int>(error));
    CopyOver(from);
}

void OutputFile::Discard() noexcept {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
    if (earlier_ >= 0) _close(earlier_);
    earlier_ = -1;
    aside_ = false;
    if (!temporary_.empty()) {
        TemporariesHeld held;
        RemoveFile(-1, temporary_.c_str());
        unfinished_outputs::Drop(slot_);
    }
    slot_ = -1;
    temporary_.clear();
}

void OutputFile::Fail(int err) {
    Discard();
    throw DxfWriteError("Error writing DXF file " + path_ + ": " +
                        windows::SystemReason(static_cast<DWORD>(err)));
}

void OutputFile::FailCopy(int err) {
    Discard();
    throw DxfWriteError("Error writing DXF file " + path_ + ": " +
                        windows::SystemReason(static_cast<DWORD>(err)) + "; the drawing at " +
                        path_ + " may now be incomplete");
}

void RemoveUnfinishedOutputs() noexcept {
    AcquireSRWLockExclusive(&gTemporaries);
    unfinished_outputs::RemoveAll(RemoveFile);
    ReleaseSRWLockExclusive(&gTemporaries);
}

bool EndUnfinishedOutputs(void (*end)()) noexcept {
    unfinished_outputs::StopAdding();
    RemoveUnfinishedOutputs();
    return unfinished_outputs::EndAfterCopies(end);
}

bool UnfinishedOutputsEnding() noexcept { return unfinished_outputs::Ending(); }

bool CopyingOnThisThread() noexcept { return unfinished_outputs::CopyingOnThisThread(); }

}  // namespace zondar

#endif  // _WIN32
