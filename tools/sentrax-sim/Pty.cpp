/*
 * Owns the master side of a pseudo-terminal. oeffnen creates and unlocks it, switches it to raw
 * mode and records the slave's path for clients. lesen waits up to a timeout and reads at most
 * 4096 bytes per call. schreiben repeats writes until every byte is out. Copying is deleted, so
 * one object owns the descriptor and closes it in the destructor.
 */
#include "Pty.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

Pty::~Pty() {
    if (fd_ >= 0) ::close(fd_);
}

bool Pty::oeffnen(QString& fehler) {
    // O_NOCTTY keeps the master from becoming this process's controlling terminal.
    fd_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fd_ < 0 || ::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0) {
        fehler = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    termios t{};
    // Raw mode passes every byte unchanged, with no echo or line editing. If tcgetattr fails the
    // settings are left as they are.
    if (::tcgetattr(fd_, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd_, TCSANOW, &t);
    }
    const char* n = ::ptsname(fd_);
    if (!n) {
        fehler = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    name_ = QString::fromLocal8Bit(n);
    return true;
}

int Pty::lesen(QByteArray& daten, int timeoutMs) {
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, timeoutMs);
    if (r == 0) return 0;
    // An interrupted poll counts as a timeout, not as an error.
    if (r < 0) return errno == EINTR ? 0 : -1;
    char puffer[4096];
    const ssize_t n = ::read(fd_, puffer, sizeof puffer);
    if (n > 0) {
        daten = QByteArray(puffer, n);
        return int(n);
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    return -1;   // EIO: the other side is closed
}

bool Pty::schreiben(const QByteArray& daten) {
    qsizetype weg = 0;
    while (weg < daten.size()) {
        const ssize_t n = ::write(fd_, daten.constData() + weg, size_t(daten.size() - weg));
        if (n < 0) {
            // Interrupted or would-block writes are retried from the same offset, so partial
            // writes advance weg until the whole array is out.
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        weg += n;
    }
    return true;
}
