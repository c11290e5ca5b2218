// The tool's two output streams. Standard output is what scripts read: no line ends in blanks,
// whatever a value carried (designations and comments padded by loggers or older files).

#include "CliBefehl.h"

#include <QIODevice>
#include <cstdio>

namespace kvcli {

namespace {

// Holds back blanks and tabs until something other than a line end follows them.
class OhneEndblanks : public QIODevice {
public:
    OhneEndblanks() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    ~OhneEndblanks() override { std::fflush(stdout); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* daten, qint64 n) override {
        QByteArray aus;
        aus.reserve(n);
        for (qint64 i = 0; i < n; ++i) {
            const char c = daten[i];
            if (c == ' ' || c == '\t') {
                blanks_.append(c);
                continue;
            }
            if (c != '\n' && c != '\r') aus.append(blanks_);
            blanks_.clear();
            aus.append(c);
        }
        if (!aus.isEmpty() && std::fwrite(aus.constData(), 1, size_t(aus.size()), stdout) != size_t(aus.size())) return -1;
        std::fflush(stdout);
        return n;
    }

private:
    QByteArray blanks_;
};

} // namespace

QTextStream& out() {
    static OhneEndblanks geraet;
    static QTextStream s(&geraet);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

} // namespace kvcli
