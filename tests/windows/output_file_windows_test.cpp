// The Windows implementations of the system calls: the output file, reading a tile, the
// identity of a file and the key of a path, with names outside the ANSI code page. Built by
// the Windows build only (tests/windows/unit_tests.cmake) and run under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_identity.h"
#include "dxf/dxf_errors.h"
#include "dxf/output_file.h"
#include "ntf/ntf_errors.h"
#include "ntf/ntf_fields.h"
#include "ntf/ntf_file.h"
#include "test_support.h"

namespace zondar {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Names outside every ANSI code page: Cyrillic and Japanese, as UTF-8 and as the system sees
// them.
const std::string kForeignName =
    "\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0-\xe5\x9c\xb0\xe5\x9b\xb3";
const std::wstring kForeignWideName = L"\u043a\u0430\u0440\u0442\u0430-\u5730\u56f3";

std::vector<std::wstring> PartFiles(const fs::path& folder) {
    std::vector<std::wstring> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::wstring name = entry.path().filename().wstring();
        if (name.size() > 5 && name.ends_with(L".part")) names.push_back(name);
    }
    return names;
}

// The bytes of a file named by its wide path, read without our code.
std::string ReadWide(const fs::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(missing)";
    std::string bytes;
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) bytes.append(buffer, n);
    CloseHandle(file);
    return bytes;
}

void Put(OutputFile& out, const std::string& bytes) { out.Write(bytes.data(), bytes.size()); }

// The UTF-8 path of a name in a folder, as the command line hands it to the core.
std::string Utf8In(const TempDir& dir, const std::string& name) {
    return dir.File("") + name;  // File("") ends with the separator
}

TEST(WindowsOutputFile, ANewDrawingAppearsWholeOnCommitFromATemporaryFileBesideIt) {
    TempDir dir;
    const std::string path = dir.File("tile.dxf");
    OutputFile out;
    out.Open(path);
    EXPECT_FALSE(out.InPlace());
    Put(out, "0\r\nSECTION\r\n");
    Put(out, std::string(3 << 20, 'a'));
    EXPECT_FALSE(fs::exists(dir.path() / "tile.dxf"));
    const std::vector<std::wstring> parts = PartFiles(dir.path());
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(parts[0].starts_with(L"tile.dxf.")) << fs::path(parts[0]).string();
    EXPECT_EQ(parts[0].size(), std::wstring(L"tile.dxf.123456789abc.part").size());
    EXPECT_EQ(fs::path(out.TemporaryPath()).filename().wstring(), parts[0]);
    out.Commit();
    EXPECT_EQ(ReadWide(dir.path() / "tile.dxf"), "0\r\nSECTION\r\n" + std::string(3 << 20, 'a'));
    EXPECT_TRUE(PartFiles(dir.path()).empty());
}

TEST(WindowsOutputFile, AnEarlierDrawingStaysUntilTheCommitReplacesIt) {
    TempDir dir;
    const std::string path = dir.File("tile.dxf");
    test::WriteFile(path, "earlier");
    {
        OutputFile out;
        out.Open(path);
        Put(out, "discarded");
        out.Discard();
        EXPECT_EQ(ReadWide(dir.path() / "tile.dxf"), "earlier");
        out.Open(path);
        Put(out, "dropped");
    }  // destroyed without Commit
    EXPECT_EQ(ReadWide(dir.path() / "tile.dxf"), "earlier");
    EXPECT_TRUE(PartFiles(dir.path()).empty());
    OutputFile out;
    out.Open(path);
    Put(out, "new");
    out.Commit();
    EXPECT_EQ(ReadWide(dir.path() / "tile.dxf"), "new");
    EXPECT_TRUE(PartFiles(dir.path()).empty());
}

TEST(WindowsOutputFile, SlashesAndBackslashesNameTheSameFolder) {
    TempDir dir;
    fs::create_directory(dir.path() / "maps");
    for (const char* name : {"maps/one.dxf", "maps\\two.dxf"}) {
        OutputFile out;
        out.Open(dir.File(name));
        Put(out, name);
        out.Commit();
    }
    EXPECT_EQ(ReadWide(dir.path() / "maps" / "one.dxf"), "maps/one.dxf");
    EXPECT_EQ(ReadWide(dir.path() / "maps" / "two.dxf"), "maps\\two.dxf");
    EXPECT_TRUE(PartFiles(dir.path() / "maps").empty());
}

TEST(WindowsOutputFile, DevicesAreWrittenInPlace) {
    for (const char* device : {"NUL", "nul", "\\\\.\\NUL"}) {
        OutputFile out;
        out.Open(device);
        EXPECT_TRUE(out.InPlace()) << device;
        EXPECT_TRUE(out.TemporaryPath().empty()) << device;
        Put(out, "nothing");
        out.Commit();
    }
}

TEST(WindowsOutputFile, FailuresToCreateNameTheReason) {
    TempDir dir;
    OutputFile out;
    try {
        out.Open(dir.File("missing\\tile.dxf"));
        ADD_FAILURE() << "created in a missing folder";
    } catch (const DxfCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create DXF file " + dir.File("missing\\tile.dxf") + ": no such folder");
    }
    try {
        out.Open(dir.path().string());
        ADD_FAILURE() << "created over a folder";
    } catch (const DxfCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create DXF file " + dir.path().string() + ": Is a directory");
    }
    EXPECT_FALSE(out.IsOpen());
}

TEST(WindowsOutputFile, DeviceNamesAreNoDrawingNames) {
    TempDir dir;
    const struct {
        std::string path;
        const char* device;
    } cases[] = {
        {"aux.dxf", "AUX"},           {"CON", "CON"},
        {dir.File("prn.dxf"), "PRN"}, {dir.File("Com1.dxf"), "COM1"},
        {"lpt9.tile.dxf", "LPT9"},    {"conout$.dxf", "CONOUT$"},
    };
    for (const auto& c : cases) {
        OutputFile out;
        try {
            out.Open(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const DxfCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create DXF file " + c.path + ": " + c.device +
                                                 " is the name of a device, not of a drawing");
        }
        EXPECT_FALSE(out.IsOpen());
    }
    // Names that only begin like a device are drawings.
    for (const char* name : {"console.dxf", "com10.dxf", "auxiliary.dxf"}) {
        OutputFile out;
        out.Open(dir.File(name));
        Put(out, name);
        out.Commit();
        EXPECT_EQ(ReadWide(dir.path() / name), name);
    }
}

TEST(WindowsOutputFile, AReadOnlyDrawingIsKept) {
    TempDir dir;
    const std::string path = dir.File("tile.dxf");
    {
        OutputFile out;
        out.Open(path);
        Put(out, "earlier");
        out.Commit();
    }
    const std::wstring wide = (dir.path() / "tile.dxf").wstring();
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    OutputFile out;
    try {
        out.Open(path);
        ADD_FAILURE() << "a read-only drawing was opened";
    } catch (const DxfCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create DXF file " + path + ": Permission denied");
    }
    EXPECT_EQ(ReadWide(dir.path() / "tile.dxf"), "earlier");
    EXPECT_TRUE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(PartFiles(dir.path()).empty());
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsOutputFile, NamesOutsideTheAnsiCodePageAreWrittenAndRead) {
    TempDir dir;
    const std::string path = Utf8In(dir, kForeignName + ".dxf");
    OutputFile out;
    out.Open(path);
    Put(out, "drawing");
    EXPECT_EQ(PartFiles(dir.path()).size(), 1u);
    out.Commit();
    EXPECT_EQ(ReadWide(dir.path() / (kForeignWideName + L".dxf")), "drawing");
    EXPECT_TRUE(PartFiles(dir.path()).empty());
    // The temporary file's name is the drawing's name, in UTF-8.
    out.Open(path);
    EXPECT_EQ(out.TemporaryPath().rfind(path + ".", 0), 0u) << out.TemporaryPath();
    out.Discard();

    FileSource source(path);
    char bytes[16];
    EXPECT_EQ(std::string(bytes, source.Read(bytes, sizeof bytes)), "drawing");
    EXPECT_TRUE(IdentityOf(path).has_value());
}

TEST(WindowsOutputFile, AVeryLongNameGetsAShortenedTemporaryName) {
    TempDir dir;
    const std::string name = std::string(200, 'n') + ".dxf";
    OutputFile out;
    out.Open(dir.File(name));
    Put(out, "long");
    const std::vector<std::wstring> parts = PartFiles(dir.path());
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_LE(parts[0].size(), 218u);
    out.Commit();
    EXPECT_EQ(ReadWide(dir.path() / name), "long");
}

TEST(WindowsOutputFile, TheInterruptionRemovesTheTemporaryFilesOfOpenOutputs) {
    TempDir dir;
    const std::string earlier = dir.File("earlier.dxf");
    test::WriteFile(earlier, "earlier");
    OutputFile over;
    OutputFile fresh;
    over.Open(earlier);
    fresh.Open(Utf8In(dir, kForeignName + ".dxf"));
    Put(over, "over");
    Put(fresh, "fresh");
    ASSERT_EQ(PartFiles(dir.path()).size(), 2u);
    // Deleted although they are open, as they were created for: the names go when the files
    // close, at once on newer systems, at the end of the process at the latest.
    RemoveUnfinishedOutputs();
    EXPECT_THROW(over.Commit(), DxfWriteError);
    fresh.Discard();
    EXPECT_TRUE(PartFiles(dir.path()).empty());
    EXPECT_EQ(ReadWide(dir.path() / "earlier.dxf"), "earlier");
    EXPECT_FALSE(fs::exists(dir.path() / (kForeignWideName + L".dxf")));
}

// Another program's handle on the drawing, closed with the object.
class HeldOpen {
public:
    HeldOpen(const fs::path& path, DWORD access, DWORD share)
        : handle_(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~HeldOpen() { Close(); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    void Close() {
        if (Valid()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

TEST(WindowsOutputFile, ADrawingOpenInAProgramThatRefusesItsRenameIsCopiedOver) {
    // A viewer that reads the drawing and lets others write it, but not rename or delete it.
    TempDir dir;
    const std::string path = dir.File("tile.dxf");
    test::WriteFile(path, "earlier, and longer than the new one");
    OutputFile out;
    out.Open(path);
    HeldOpen viewer(dir.path() / "tile.dxf", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(viewer.Valid());
    Put(out, "new");
    out.Commit();
    EXPECT_EQ(ReadWide(dir.path() / "tile.dxf"), "new");
    EXPECT_TRUE(PartFiles(dir.path()).empty());
    // Copied into the file the viewer holds, not renamed over it.
    HeldOpen now(dir.path() / "tile.dxf", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    BY_HANDLE_FILE_INFORMATION held{};
    BY_HANDLE_FILE_INFORMATION named{};
    ASSERT_TRUE(GetFileInformationByHandle(viewer.Get(), &held));
    ASSERT_TRUE(GetFileInformationByHandle(now.Get(), &named));
    EXPECT_EQ(held.nFileIndexLow, named.nFileIndexLow);
    EXPECT_EQ(held.nFileIndexHigh, named.nFileIndexHigh);
}

// The stop a wait check raises.
struct StopDuringWait {};

TEST(WindowsOutputFile, AStopEndsTheWaitForAnotherWriterAndKeepsTheEarlierDrawing) {
    // A program that holds the drawing and lets no one else write it, rename it or delete it:
    // the copy over it waits, and a stop ends the wait within a second.
    TempDir dir;
    const std::string path = dir.File("tile.dxf");
    test::WriteFile(path, "earlier");
    int looks = 0;
    const auto start = std::chrono::steady_clock::now();
    OutputFile out;
    out.SetWaitCheck([&] {
        ++looks;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300)) {
            throw StopDuringWait{};
        }
    });
    out.Open(path);
    // It opens the drawing once the new one is under way, as an editor saving it would.
    HeldOpen writer(dir.path() / "tile.dxf", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_TRUE(writer.Valid());
    Put(out, "new");
    EXPECT_THROW(out.Commit(), StopDuringWait);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_GE(looks, 2);
    EXPECT_FALSE(out.IsOpen());
    writer.Close();
    EXPECT_EQ(ReadWide(dir.path() / "tile.dxf"), "earlier");
    EXPECT_TRUE(PartFiles(dir.path()).empty());
    // Once the other program lets go, a new drawing goes through.
    out.Open(path);
    Put(out, "new");
    out.Commit();
    EXPECT_EQ(ReadWide(dir.path() / "tile.dxf"), "new");
}

TEST(WindowsReading, FailuresNameTheReason) {
    TempDir dir;
    try {
        FileSource source(dir.File("missing.ntf"));
        ADD_FAILURE() << "read a missing file";
    } catch (const NtfReadError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read NTF file " + dir.File("missing.ntf") +
                                             ": No such file or directory");
    }
    try {
        FileSource source(dir.path().string());
        ADD_FAILURE() << "read a folder";
    } catch (const NtfReadError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot read NTF file " + dir.path().string() + ": Is a directory");
    }
}

// The number reading of Windows (ntf_fields.cpp) takes the locale's decimal point; a locale
// with a decimal comma changes nothing that is read.
TEST(WindowsReading, NumbersReadTheSameInALocaleWithADecimalComma) {
    if (std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr) {
        GTEST_SKIP() << "setlocale refused German_Germany.1252";
    }
    EXPECT_EQ(ReadNumber("0.1"), 0.1L);
    EXPECT_EQ(ReadNumber(" -3.5 "), -3.5L);
    EXPECT_EQ(ReadNumber("530000"), 530000.0L);
    EXPECT_THROW(ReadNumber("1,5"), NtfFormatError);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(WindowsFileIdentity, EverySpellingOfAFileIsTheSameFile) {
    TempDir dir;
    fs::create_directory(dir.path() / "maps");
    test::WriteFile(dir.File("maps\\tile.ntf"), "tile");
    test::WriteFile(dir.File("maps\\other.ntf"), "other");
    const std::optional<FileIdentity> tile = IdentityOf(dir.File("maps\\tile.ntf"));
    ASSERT_TRUE(tile.has_value());
    for (const std::string& spelling :
         {dir.File("maps/tile.ntf"), dir.File("MAPS\\TILE.NTF"), dir.File("maps\\.\\tile.ntf"),
          dir.File("maps\\..\\maps\\tile.ntf")}) {
        EXPECT_EQ(IdentityOf(spelling), tile) << spelling;
        EXPECT_EQ(PathKey(spelling), PathKey(dir.File("maps\\tile.ntf"))) << spelling;
    }
    EXPECT_NE(IdentityOf(dir.File("maps\\other.ntf")), tile);
    EXPECT_FALSE(IdentityOf(dir.File("maps\\missing.ntf")).has_value());
    EXPECT_FALSE(IdentityOf("NUL").has_value());
    // Files that do not exist yet have one key for every spelling too.
    EXPECT_EQ(PathKey(dir.File("maps/New.dxf")), PathKey(dir.File("MAPS\\new.DXF")));
    EXPECT_NE(PathKey(dir.File("maps/new.dxf")), PathKey(dir.File("maps/old.dxf")));
}

}  // namespace
}  // namespace zondar
