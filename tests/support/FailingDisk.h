/*
 * Registers a copy of SQLite's default VFS, the table of functions through which it reaches files,
 * as the new default. Open puts a small wrapper in front of the system's own file object, and the
 * wrapper's methods forward to that object. Writes and truncations first pass through Spend, which
 * counts down one budget shared by all open files. That state is static, so one object may live at
 * a time: a second would find the first's table as the default and forward to itself without end.
 * A database must be opened after the object is made to be affected.
 */
#pragma once
// A disk that dies part-way: while one of these lives, every SQLite file is opened through a thin
// layer over the system's own that lets the first `writesLeft` writes through and fails every later
// one, as a full disk or a killed process would leave the store. Reopening the file afterwards (with
// this gone) shows what a player would find on the next start.
#include <climits>
#include <sqlite3.h>
#include <stdexcept>

namespace brimoza::testing {

class FailingDisk {
public:
    // `writesLeft` counts calls, not bytes, and 0 makes the very first write fail. `failure` is
    // the SQLite result code those calls return.
    explicit FailingDisk(int writesLeft, int failure = SQLITE_FULL)
    {
        s_writesLeft = writesLeft;
        s_failure = failure;
        // Must come before the registration below, while the default is still the system's.
        s_system = sqlite3_vfs_find(nullptr);
        s_vfs = *s_system;
        // Version 1 keeps SQLite to the functions replaced here. The later ones, copied from the
        // system's table, would be called with this table instead of their own.
        s_vfs.iVersion = 1;
        // SQLite allocates this many bytes for each file it opens, so there must be room for the
        // wrapper and the system's object behind it. With a 16-byte wrapper and a system object of
        // 120, that makes 136.
        s_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_system->szOsFile;
        s_vfs.zName = "failing-disk";
        s_vfs.pAppData = nullptr;
        s_vfs.xOpen = Open;
        // These forwarders hand over s_system, not the table they were called with, because the
        // system's functions may look up their own data in it. Deleting a file costs nothing from
        // the budget and still works after the disk has failed.
        s_vfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) { return s_system->xDelete(s_system, name, sync); };
        s_vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* result) {
            return s_system->xAccess(s_system, name, flags, result);
        };
        s_vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            return s_system->xFullPathname(s_system, name, size, out);
        };
        s_vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return s_system->xDlOpen(s_system, name); };
        s_vfs.xDlError = [](sqlite3_vfs*, int size, char* out) { s_system->xDlError(s_system, size, out); };
        s_vfs.xDlSym = [](sqlite3_vfs*, void* library, const char* symbol) { return s_system->xDlSym(s_system, library, symbol); };
        s_vfs.xDlClose = [](sqlite3_vfs*, void* library) { s_system->xDlClose(s_system, library); };
        s_vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) { return s_system->xRandomness(s_system, size, out); };
        s_vfs.xSleep = [](sqlite3_vfs*, int micro) { return s_system->xSleep(s_system, micro); };
        s_vfs.xCurrentTime = [](sqlite3_vfs*, double* now) { return s_system->xCurrentTime(s_system, now); };
        s_vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) { return s_system->xGetLastError(s_system, size, out); };
        // The 1 makes this the default, so code that opens a database without naming a VFS gets
        // the failing disk unchanged.
        if (sqlite3_vfs_register(&s_vfs, 1) != SQLITE_OK)
            throw std::runtime_error("cannot put the failing disk in place");
    }
    ~FailingDisk() { sqlite3_vfs_unregister(&s_vfs); }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Sets the budget anew, even after a failure: a disk that had failed works again for that many
    // writes, and Failed turns false.
    void AllowWrites(int writesLeft) { s_writesLeft = writesLeft; }
    // True only once a write has been refused. A budget used up exactly stands at 0 and has not
    // failed yet.
    bool Failed() const { return s_writesLeft < 0; }

private:
    // `base` must stay first: SQLite knows only the sqlite3_file at the start, and Real casts that
    // pointer back to the whole wrapper.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    // Static because SQLite calls plain function pointers, which carry no FailingDisk object.
    inline static int s_writesLeft { 0 };
    inline static int s_failure { SQLITE_FULL };

    // True once the writes allowed are used up; stays so for every later write.
    static bool Spend()
    {
        // With 2 allowed, the calls leave 1, 0 and -1: two pass and the third fails. Counting
        // stops at -1, so it can't run on and overflow.
        if (s_writesLeft >= 0)
            --s_writesLeft;
        return s_writesLeft < 0;
    }

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* wrapped = reinterpret_cast<File*>(file);
        // The system's object lies directly behind the wrapper, in the extra bytes asked for
        // through szOsFile, so it needs no allocation or release of its own.
        wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        int opened = s_system->xOpen(s_system, name, wrapped->real, flags, outFlags);
        // SQLite calls xClose on any file whose methods are set, even when opening failed, so they
        // stay null unless there is a real file to close.
        wrapped->base.pMethods = opened == SQLITE_OK ? &Methods : nullptr;
        return opened;
    }

    static int Write(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset)
    {
        // A refused write leaves the real file untouched: each call goes through whole or not at
        // all.
        if (Spend())
            return s_failure;
        return Real(file)->pMethods->xWrite(Real(file), data, size, offset);
    }

    // Version 3 offers SQLite the shared-memory calls that write-ahead logging needs and the
    // memory-mapped reads. Only xWrite and xTruncate spend from the budget; reads, locks and syncs
    // go on working on a failed disk, so what was stored before can still be read.
    inline static const sqlite3_io_methods Methods {
        .iVersion = 3,
        .xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
        .xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), d, n, at); },
        .xWrite = Write,
        .xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return Spend() ? s_failure : Real(f)->pMethods->xTruncate(Real(f), size); },
        .xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
        .xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
        .xLock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); },
        .xUnlock = [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
        .xCheckReservedLock = [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
        .xFileControl = [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
        .xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
        .xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
        .xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) { return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out); },
        .xShmLock = [](sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); },
        .xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
        .xShmUnmap = [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
        .xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); },
        .xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); },
    };

    // SQLite keeps a pointer to the registered table rather than a copy, so it has to stay at one
    // address for as long as it is registered.
    inline static sqlite3_vfs s_vfs {};
    inline static sqlite3_vfs* s_system { nullptr };
};

}
