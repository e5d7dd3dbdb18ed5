#include "platform/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string CreateMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot create file \"%1\". %2")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason)
        .toStdString();
}

// Why a name that is there cannot be written; empty for a regular file.
QString RefusalOf(mode_t mode) {
    struct Kind {
        mode_t Type;
        const char* Reason;
    };
    static constexpr Kind kKinds[] = {
        {S_IFLNK, "It is a link; only a regular file is written"},
        {S_IFIFO, "It is a named pipe, not a regular file"},
        {S_IFSOCK, "It is a socket, not a regular file"},
        {S_IFCHR, "It is a device, not a regular file"},
        {S_IFBLK, "It is a device, not a regular file"},
    };
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return SystemErrorText(EISDIR);
    for (const Kind& kind : kKinds)
        if ((mode & S_IFMT) == kind.Type)
            return QString::fromLatin1(kind.Reason);
    return QStringLiteral("It is not a regular file");
}

// Opens a name that must be a regular file, or a new one with O_CREAT. A
// link at the end of the name is not followed, and a pipe or device does
// not hold the open: whatever the name turned out to be is looked at
// before a byte is written.
int OpenRegular(const QByteArray& native, const QString& path, int flags) {
    const int fd = ::open(native.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            throw EFCreateError(path, RefusalOf(S_IFLNK));
        throw EFCreateError(path, error);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString reason = RefusalOf(st.st_mode);
        ::close(fd);
        throw EFCreateError(path, reason.isEmpty() ? SystemErrorText(EIO) : reason);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Writes every byte; false (with errno set) when the system refuses some.
bool WriteAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void WriteDirectly(const QByteArray& native, const QString& path, const QByteArray& bytes,
                   int createFlags) {
    const int fd = OpenRegular(native, path, O_WRONLY | createFlags);
    const bool written = ::ftruncate(fd, 0) == 0 && WriteAll(fd, bytes);
    ::close(fd);
    if (!written)
        throw EWriteError();
}

// Reads what is in a file from its start; false when it cannot.
bool ReadAll(int fd, QByteArray& bytes) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, n);
    }
}

bool WriteAllAt(int fd, const QByteArray& bytes, off_t at) {
    return ::lseek(fd, at, SEEK_SET) == at && WriteAll(fd, bytes);
}

} // namespace

EFCreateError::EFCreateError(const QString& path, int error)
    : std::runtime_error(CreateMessage(path, SystemErrorText(error))) {}

EFCreateError::EFCreateError(const QString& path, const QString& reason)
    : std::runtime_error(CreateMessage(path, reason)) {}

QString SystemErrorText(int error) {
    QString text = QString::fromLocal8Bit(std::strerror(error));
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == u'.'))
        text.chop(1);
    return text;
}

void RewriteFileInPlace(const QString& path, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    int fd = -1;
    try {
        fd = OpenRegular(native, path, O_RDWR);
    } catch (const EFCreateError&) {
        // Writable but not readable: nothing can be kept, write it directly.
        if (::access(native.constData(), R_OK) != 0 && errno == EACCES) {
            WriteDirectly(native, path, bytes, 0);
            return;
        }
        throw;
    }
    QByteArray old;
    if (!ReadAll(fd, old)) {
        const int error = errno;
        ::close(fd);
        throw EFCreateError(path, error);
    }
    if (bytes.size() > old.size() &&
        !WriteAllAt(fd, QByteArray(bytes.size() - old.size(), '\0'), old.size())) {
        const int error = errno;
        (void)::ftruncate(fd, old.size());
        ::close(fd);
        if (error == ENOSPC || error == EDQUOT || error == EFBIG)
            throw EWriteError();
        throw EFCreateError(path, error);
    }
    const bool written =
        WriteAllAt(fd, bytes, 0) && ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
    if (!written) {
        if (WriteAllAt(fd, old, 0))
            (void)::ftruncate(fd, old.size());
        ::close(fd);
        throw EWriteError();
    }
    ::close(fd);
}

namespace {

// What the name is now, a link at its end not followed; false when there is
// nothing of that name.
bool StatTarget(const QByteArray& target, const QString& path, struct stat& st) {
    if (::lstat(target.constData(), &st) != 0) {
        if (errno != ENOENT)
            throw EFCreateError(path, errno);
        return false;
    }
    if (const QString refusal = RefusalOf(st.st_mode); !refusal.isEmpty())
        throw EFCreateError(path, refusal);
    return true;
}

} // namespace

void CheckWriteTarget(const QString& path) {
    struct stat st {};
    StatTarget(QFile::encodeName(path), path, st);
}

void WriteWholeFile(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    struct stat st {};
    const bool exists = StatTarget(target, path, st);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    QByteArray temp = folder + "/.charolist-save-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS) {
            // The folder takes no new files: write the target in place.
            if (exists)
                RewriteFileInPlace(path, bytes);
            else
                WriteDirectly(target, path, bytes, O_CREAT | O_EXCL);
            return;
        }
        throw EFCreateError(path, error);
    }
    ::fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode());
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        throw EWriteError();
    }
    // The rename replaces whatever now has the name (never what a link
    // made meanwhile points to).
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        throw EFCreateError(path, error);
    }
}

} // namespace platform
