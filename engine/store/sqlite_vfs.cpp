#include "engine/store/sqlite_vfs.h"

#include <sqlite3.h>

#include <atomic>

namespace eng::store {

namespace {

std::atomic<std::uint64_t> syncs{0};
std::atomic<FileWatch*> watch{nullptr};
sqlite3_vfs* inner = nullptr;

// Our file header, followed in the same allocation by the inner VFS's own file.
struct CountingFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;  // SQLite keeps it alive while the file is open; null for temporary files
};

CountingFile* counting(sqlite3_file* file) { return reinterpret_cast<CountingFile*>(file); }
sqlite3_file* real(sqlite3_file* file) { return counting(file)->real; }
FileWatch* watching(sqlite3_file* file) { return counting(file)->name ? watch.load() : nullptr; }

// Every method but xSync and those a watch sees forwards untouched. The unix VFS gives
// files version 3 methods, so the WAL and mmap entries are always there to forward to.
int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return real(f)->pMethods->xRead(real(f), buf, n, off); }
int write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (FileWatch* w = watching(f); w && !w->write(counting(f)->name, buf, n, off)) return SQLITE_IOERR_WRITE;
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (FileWatch* w = watching(f); w && !w->truncate(counting(f)->name, size)) return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int sync(sqlite3_file* f, int flags) {
    syncs.fetch_add(1, std::memory_order_relaxed);
    if (FileWatch* w = watching(f); w && !w->sync(counting(f)->name)) return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int checkReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int deviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) { return real(f)->pMethods->xFetch(real(f), off, n, out); }
int unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

const sqlite3_io_methods countingMethods = {
    3,
    close,
    read,
    write,
    truncate,
    sync,
    fileSize,
    lock,
    unlock,
    checkReservedLock,
    fileControl,
    sectorSize,
    deviceCharacteristics,
    shmMap,
    shmLock,
    shmBarrier,
    shmUnmap,
    fetch,
    unfetch,
};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    CountingFile* f = counting(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->name = name;
    int rc = inner->xOpen(inner, name, f->real, flags, outFlags);
    // SQLite calls xClose after a failed open only when pMethods is set.
    f->base.pMethods = f->real->pMethods ? &countingMethods : nullptr;
    return rc;
}

int remove(sqlite3_vfs*, const char* name, int syncDir) {
    if (FileWatch* w = watch.load(); w && !w->remove(name)) return SQLITE_IOERR_DELETE;
    return inner->xDelete(inner, name, syncDir);
}

sqlite3_vfs* registerCounting() {
    inner = sqlite3_vfs_find(nullptr);
    // The rest of the unix VFS ignores which sqlite3_vfs it is called through, so a
    // copy with our xOpen is the whole wrapper.
    static sqlite3_vfs vfs = *inner;
    vfs.pNext = nullptr;
    vfs.zName = "counting-unix";
    vfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + inner->szOsFile;
    vfs.xOpen = open;
    vfs.xDelete = remove;
    sqlite3_vfs_register(&vfs, 0);
    return &vfs;
}

}  // namespace

const char* countingVfs() {
    static sqlite3_vfs* vfs = registerCounting();
    return vfs->zName;
}

std::uint64_t syncCount() { return syncs.load(std::memory_order_relaxed); }

void setFileWatch(FileWatch* w) { watch.store(w); }

}  // namespace eng::store
