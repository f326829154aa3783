#include "IniFile.h"

#include "StorageError.h"
#include "Win1252.h"

#include "AtomicFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Line {
    qsizetype begin; // offset of the first byte of the line
    qsizetype end;   // offset just past its last byte, line ending excluded
    qsizetype next;  // offset of the following line
};

QList<Line> splitLines(const QByteArray& data)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < data.size()) {
        qsizetype nl = data.indexOf('\n', pos);
        const qsizetype next = nl < 0 ? data.size() : nl + 1;
        qsizetype end = nl < 0 ? data.size() : nl;
        if (end > pos && data[end - 1] == '\r') --end;
        lines.append({pos, end, next});
        pos = next;
    }
    return lines;
}

QByteArray stripBlanks(QByteArray bytes)
{
    qsizetype b = 0, e = bytes.size();
    while (b < e && (bytes[b] == ' ' || bytes[b] == '\t'))
        ++b;
    while (e > b && (bytes[e - 1] == ' ' || bytes[e - 1] == '\t'))
        --e;
    return bytes.mid(b, e - b);
}

bool sameName(const QByteArray& stored, const QString& wanted)
{
    return win1252::decode(stored).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The section name of a line such as "[Accesso]", if it is one.
std::optional<QByteArray> sectionOf(const QByteArray& line)
{
    const QByteArray t = stripBlanks(line);
    if (!t.startsWith('[')) return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0) return std::nullopt;
    return stripBlanks(t.mid(1, close - 1));
}

struct KeyLine {
    QByteArray key;
    QByteArray value;
};

std::optional<KeyLine> keyOf(const QByteArray& line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return std::nullopt;
    return KeyLine{stripBlanks(line.left(eq)), stripBlanks(line.mid(eq + 1))};
}

// Where a key stands in the file: the line that holds it, or where it would go.
struct Location {
    bool sectionFound = false;
    std::optional<Line> keyLine;
    qsizetype insertAt = 0; // after the last non-blank line of the section
};

Location locate(const QByteArray& data, const QList<Line>& lines, const QString& section, const QString& key)
{
    Location loc;
    bool inSection = false;
    for (const Line& l : lines) {
        const QByteArray text = data.mid(l.begin, l.end - l.begin);
        if (auto name = sectionOf(text)) {
            if (inSection) break;
            inSection = sameName(*name, section);
            if (inSection) {
                loc.sectionFound = true;
                loc.insertAt = l.next;
            }
            continue;
        }
        if (!inSection) continue;
        if (!stripBlanks(text).isEmpty()) loc.insertAt = l.next;
        if (auto kv = keyOf(text); kv && sameName(kv->key, key)) {
            loc.keyLine = l;
            return loc;
        }
    }
    return loc;
}

QByteArray unquote(QByteArray value)
{
    if (value.size() >= 2 &&
        ((value.startsWith('"') && value.endsWith('"')) || (value.startsWith('\'') && value.endsWith('\''))))
        return value.mid(1, value.size() - 2);
    return value;
}

std::optional<QByteArray> readAll(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // A link could lead anywhere on the machine: it is never followed, and a
    // link counts as a file that cannot be read, dangling or not.
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw StorageError(
            QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))),
            errno);
    }
    QFile file;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw StorageError(QStringLiteral("cannot read %1: not a readable file").arg(path));
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StorageError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return data;
}

// A value on one line: each run of line breaks and NUL characters becomes one
// blank, so that a value can never start lines of its own (a pasted address
// keeps its words apart), and the file stays a text file.
QString oneLine(const QString& value)
{
    QString out;
    out.reserve(value.size());
    bool inBreak = false;
    for (QChar c : value) {
        const bool breaking = c == u'\r' || c == u'\n' || c == QChar(0);
        if (breaking && !inBreak)
            out.append(u' ');
        else if (!breaking)
            out.append(c);
        inBreak = breaking;
    }
    return out;
}

} // namespace

QString IniFile::value(const QString& section, const QString& key) const
{
    const auto data = readAll(m_path);
    if (!data) return {};
    const QList<Line> lines = splitLines(*data);
    const Location loc = locate(*data, lines, section, key);
    if (!loc.keyLine) return {};
    const QByteArray text = data->mid(loc.keyLine->begin, loc.keyLine->end - loc.keyLine->begin);
    return win1252::decode(unquote(keyOf(text)->value));
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) const
{
    const auto existing = readAll(m_path);
    QByteArray data = existing.value_or(QByteArray());

    QByteArray eol = "\r\n";
    if (const qsizetype nl = data.indexOf('\n'); nl >= 0 && (nl == 0 || data[nl - 1] != '\r')) eol = "\n";

    const QList<Line> lines = splitLines(data);
    const Location loc = locate(data, lines, section, key);
    const QByteArray stored = win1252::encode(oneLine(value));
    const QByteArray entry = win1252::encode(key) + '=' + stored;

    if (loc.keyLine) {
        const QByteArray oldKey =
            keyOf(data.mid(loc.keyLine->begin, loc.keyLine->end - loc.keyLine->begin))->key;
        data.replace(loc.keyLine->begin, loc.keyLine->end - loc.keyLine->begin, oldKey + '=' + stored);
    } else if (loc.sectionFound) {
        QByteArray insert = entry + eol;
        qsizetype at = loc.insertAt;
        // A last line without its own ending gets one before the new key.
        if (at == data.size() && !data.isEmpty() && !data.endsWith('\n')) insert.prepend(eol);
        data.insert(at, insert);
    } else {
        if (!data.isEmpty() && !data.endsWith('\n')) data.append(eol);
        data.append('[' + win1252::encode(section) + ']' + eol + entry + eol);
    }

    AtomicFile::writeWhole(m_path, data);
}
