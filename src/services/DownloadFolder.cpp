#include "services/DownloadFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString fallbackName = QStringLiteral("download");
constexpr int maximumExtensionBytes = 32;

// Characters that show nothing of their own yet change what is read:
// controls, format characters (direction marks and overrides, zero-width
// spaces and joiners, the byte-order mark, the Arabic letter mark...) and
// the line and paragraph separators.
bool isInvisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// Characters that are letters, marks or symbols by their category (or not
// yet assigned) yet are drawn blank or not at all, so that a name of them
// reads as empty or as another name: the default-ignorable ones outside the
// format category (the Hangul fillers, the combining grapheme joiner, the
// Khmer inherent vowels, the Mongolian free variation selectors, the
// variation selectors, the code points kept for more of them) and the blank
// braille pattern.
bool isDrawnBlank(char32_t c)
{
    return c == 0x034F || c == 0x115F || c == 0x1160 || (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F)
           || c == 0x2065 || c == 0x2800 || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0
           || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// The code points that Unicode keeps out of interchange for good: U+FDD0
// to U+FDEF and the last two of every plane.
bool isNoncharacter(char32_t c)
{
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

bool isUnwanted(char32_t c)
{
    return isInvisible(c) || isDrawnBlank(c) || isNoncharacter(c);
}

// The name without the spaces around it, its leading dots (no hidden file)
// and its trailing dots (which some systems drop, so the name would not be
// the one shown), in any mix.
QString tidyEnds(QString name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    const auto trimmable = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
    while (begin < end && trimmable(name.at(begin)))
        ++begin;
    while (end > begin && trimmable(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

int utf8Bytes(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

int utf8Bytes(const QString &text)
{
    return int(text.toUtf8().size());
}

// The leading whole characters of text within maxBytes of UTF-8.
QString leadingWithin(const QString &text, int maxBytes)
{
    QString out;
    int used = 0;
    for (const char32_t c : text.toUcs4()) {
        const int bytes = utf8Bytes(c);
        // Stops before the character that would pass the limit, so none is split: with 5 bytes
        // allowed, three two-byte characters are cut to two.
        if (used + bytes > maxBytes)
            break;
        used += bytes;
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// The name within maxBytes of UTF-8 (its extension kept where it fits), with
// no space or dot at either end, also where the cut left one.
QString cappedName(const QString &name, int maxBytes)
{
    if (utf8Bytes(name) <= maxBytes)
        return tidyEnds(name);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const int extensionBytes = utf8Bytes(extension);
    if (!extension.isEmpty() && extensionBytes <= maximumExtensionBytes && extensionBytes < maxBytes / 2)
        return tidyEnds(leadingWithin(name.left(dot), maxBytes - extensionBytes) + extension);
    return tidyEnds(leadingWithin(name, maxBytes));
}

bool isDirectChild(const QString &folder, const QString &path)
{
    const QFileInfo info(path);
    // Compares cleaned absolute paths as text without resolving links, so a folder that is itself
    // a link still matches.
    return QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QDir(folder).absolutePath());
}

enum class Attempt { Done, Taken, Failed };

Attempt createExclusively(const QString &path, QString &error)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the check and the creation a single step, so two callers cannot both be given
    // the same name.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        return Attempt::Done;
    }
    if (errno == EEXIST)
        return Attempt::Taken;
    error = QString::fromLocal8Bit(std::strerror(errno));
    return Attempt::Failed;
}

Attempt checkFree(const QString &path, QString &error)
{
    struct stat status
    { };
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &status) == 0)
        return Attempt::Taken; // a file, a folder or a link, dangling or not
    if (errno == ENOENT)
        return Attempt::Done;
    error = QString::fromLocal8Bit(std::strerror(errno));
    return Attempt::Failed;
}

} // namespace

QString DownloadFolder::safeFileName(const QString &remoteName)
{
    const qsizetype cut = std::max(remoteName.lastIndexOf(QLatin1Char('/')), remoteName.lastIndexOf(QLatin1Char('\\')));
    QString name;
    for (const char32_t c : remoteName.mid(cut + 1).toUcs4()) {
        if (!isUnwanted(c))
            name += QString::fromUcs4(&c, 1);
    }
    name = tidyEnds(name);
    if (name.isEmpty())
        return fallbackName;
    return cappedName(name, maximumNameBytes);
}

QString DownloadFolder::candidateName(const QString &safeName, int n)
{
    const QString prefix = n > 0 ? QStringLiteral("(%1) ").arg(n) : QString();
    // The prefix counts towards the limit: "(12) " takes 5 bytes and leaves 250 for the name,
    // which is capped again to fit.
    return prefix + cappedName(safeName, maximumNameBytes - utf8Bytes(prefix));
}

DownloadFolder::Result DownloadFolder::freePath(const QString &folder, const QString &remoteName, bool createFile)
{
    if (folder.isEmpty())
        return {std::nullopt, QStringLiteral("no Downloads folder")};
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    // A lookup without createFile leaves the disk unchanged, so it does not make the folder.
    if (createFile && !QFileInfo(base).isDir() && !QDir().mkpath(base))
        return {std::nullopt, QStringLiteral("cannot make the folder ") + base};

    const QString safe = safeFileName(remoteName);
    QString error;
    for (int n = 0; n < maximumTries; ++n) {
        const QString path = base + QLatin1Char('/') + candidateName(safe, n);
        if (!isDirectChild(base, path))
            return {std::nullopt, QStringLiteral("the name leaves the folder")};
        const Attempt attempt = createFile ? createExclusively(path, error) : checkFree(path, error);
        if (attempt == Attempt::Done)
            return {path, QString()};
        if (attempt == Attempt::Failed)
            return {std::nullopt, error};
    }
    return {std::nullopt, QStringLiteral("no free name")};
}
