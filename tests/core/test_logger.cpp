// The log file writer: line format, the size limit at creation, as lines are
// written and once an hour, a missing folder, a file that disappears while
// the logger runs, and lines that wait in memory (batches, flushes, crashes).

#include "LogCapture.h"

#include "platform/MainQueue.h"
#include "platform/SystemLog.h"
#include "core/Logger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A manual clock that starts at a chosen local time.
class ScopedClock
{
public:
    // Puts a hand-moved clock in place for as long as the object lives. The start is passed on as
    // milliseconds since the epoch.
    explicit ScopedClock(const QDateTime &start)
        : queue(start.toMSecsSinceEpoch())
    {
        // The backend is handed the address of a member, so a copy or move would leave it pointing
        // at the wrong queue. The destructor body detaches it before the member itself is
        // destroyed.
        MainQueue::setBackend(&queue);
    }
    ~ScopedClock() { MainQueue::setBackend(nullptr); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
    ManualMainQueue queue;
};

// A missing or unreadable file gives the same empty result as an empty file, so tests that care
// about the difference also check that the file exists.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent folder must already exist, since opening a file does not make one. A failed QVERIFY
// here leaves only this helper; the calling test goes on.
void writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.resize(size));
}

// The text of each line, time stamps taken off.
QList<QByteArray> texts(const QString &path)
{
    // Text that ends in a line feed splits into one empty piece too many, and an empty file into a
    // single empty piece. Only that last piece is dropped, so blank lines inside the log still
    // count.
    QList<QByteArray> lines = contents(path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines) {
        // The stamp has 22 characters, so the bracket closes at index 23 and the text starts at
        // 25. Lines without a stamp stay whole, which lets foreign filler show up in a comparison.
        if (line.startsWith('[') && line.indexOf("] ") == 23)
            line = line.mid(25);
    }
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test, feeds it the rows of its "_data" twin, and calls
// init() and cleanup() around each row. Every row therefore starts with a new temporary folder.
class TestLogger : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void timeStamp_data();
    void timeStamp();
    void lineFormat();
    void lineFeedsInsideTextStayAsTheyAre();
    void sizeLimitAtCreation_data();
    void sizeLimitAtCreation();
    void missingFolderIsMade();
    void sizeLimitHoldsAsLinesAreWritten();
    void sizeTestOnceAnHourOfAFileGrownByOthers();
    void batchWritesItsLinesWhenItEnds();
    void batchWritesOnceItsBufferIsFull();
    void flushAllWritesPendingLines();
    void pendingLinesSurviveTheirLogger();
    void fatalSignalWritesPendingLines_data();
    void fatalSignalWritesPendingLines();
    void deletedFileIsMadeAgainByTheNextLine();
    void fileMovedAwayIsReplacedByTheNextLine();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<LogCapture> m_logs;
};

void TestLogger::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The subfolder is not made here, so most tests also depend on the logger creating it.
    m_path = m_dir->filePath(QStringLiteral("ZAN Connect/ZAN Connect.log"));
    m_logs = std::make_unique<LogCapture>();
}

void TestLogger::cleanup()
{
    // QTemporaryDir deletes its folder when destroyed. The loggers are locals of the tests and are
    // gone by now.
    m_logs.reset();
    m_dir.reset();
}

void TestLogger::timeStamp_data()
{
    // The stamp uses a 12-hour clock without an AM or PM mark, and three digits of milliseconds
    // follow the seconds directly: 13:05:07.089 becomes 01:05:07089.
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("stamp");
    const QDate day(2024, 3, 5);
    QTest::newRow("13:05 shows 01") << QDateTime(day, QTime(13, 5, 7, 89)) << "2024-03-05 01:05:07089";
    QTest::newRow("midnight shows 12") << QDateTime(day, QTime(0, 30, 0, 0)) << "2024-03-05 12:30:00000";
    QTest::newRow("noon shows 12") << QDateTime(day, QTime(12, 0, 59, 999)) << "2024-03-05 12:00:59999";
    QTest::newRow("morning") << QDateTime(QDate(1999, 12, 31), QTime(9, 8, 7, 6)) << "1999-12-31 09:08:07006";
}

void TestLogger::timeStamp()
{
    QFETCH(QDateTime, time);
    QTEST(Logger::timeStamp(time), "stamp");
}

void TestLogger::lineFormat()
{
    // With the time held still the whole line can be compared byte for byte. The check mark is
    // expected as its three UTF-8 bytes.
    const ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(13, 5, 7, 89)));
    Logger logger(m_path);
    logger.log(QStringLiteral("hello ✓"));
    QCOMPARE(contents(m_path), QByteArray("[2024-03-05 01:05:07089] hello \xE2\x9C\x93\n"));
}

void TestLogger::lineFeedsInsideTextStayAsTheyAre()
{
    Logger logger(m_path);
    logger.log(QStringLiteral("first\nsecond\n"));
    logger.log(QStringLiteral("third"));
    const QByteArray written = contents(m_path);
    // Two line feeds come from the first text and one is added per call, which makes four. The
    // text's own final line feed thus leaves a blank line.
    QCOMPARE(written.count('\n'), 4);
    QVERIFY(written.contains("] first\nsecond\n\n["));
    QVERIFY(written.endsWith("] third\n"));
}

void TestLogger::sizeLimitAtCreation_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("after");
    // The limit is inclusive: 3 * 1024 * 1024 = 3,145,728 bytes are kept, and one more byte
    // empties the file.
    QTest::newRow("exactly 3 MiB survives") << qint64(3'145'728) << qint64(3'145'728);
    QTest::newRow("one byte more is replaced") << qint64(3'145'729) << qint64(0);
    QTest::newRow("small survives") << qint64(10) << qint64(10);
}

void TestLogger::sizeLimitAtCreation()
{
    QFETCH(qint64, size);
    QFETCH(qint64, after);
    QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
    writeFile(m_path, size);
    // No line is logged, so any change in size comes from the constructor alone.
    const Logger logger(m_path);
    QVERIFY(QFileInfo::exists(m_path));
    QCOMPARE(QFileInfo(m_path).size(), after);
}

void TestLogger::missingFolderIsMade()
{
    const QString path = m_dir->filePath(QStringLiteral("a/b/c/app.log"));
    Logger logger(path);
    QVERIFY(QFileInfo::exists(path));
    // The file is there, still empty, before any line is logged.
    QCOMPARE(QFileInfo(path).size(), 0);
    logger.log(QStringLiteral("first"));
    QCOMPARE(texts(path), QList<QByteArray>{"first"});
}

void TestLogger::sizeLimitHoldsAsLinesAreWritten()
{
    Logger logger(m_path);
    logger.log(QStringLiteral("start"));
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::Append));
        // Leaves room for 10 bytes, while the next line needs 25 + 14 + 1 = 40. The filler goes
        // through a second handle, so a tally of the logger's own writes would miss it. The block
        // closes that handle, and so flushes it, before the next log().
        const qint64 fill = Logger::maximumSize - QFileInfo(m_path).size() - 10;
        QVERIFY(file.write(QByteArray(fill, 'x')) == fill);
    }
    // Well within the hour: the line that would take the file past the limit
    // starts a fresh one.
    logger.log(QStringLiteral("past the limit"));
    QCOMPARE(texts(m_path), QList<QByteArray>{"past the limit"});

    // However much is written, the file stays within the limit.
    const QString line(200, QLatin1Char('y'));
    // Each line takes 226 bytes, about 9 MB in all, so the 3 MiB limit is reached more than once.
    for (int i = 0; i < 40'000; ++i) {
        logger.log(line);
        QVERIFY2(QFileInfo(m_path).size() <= Logger::maximumSize, qPrintable(QString::number(i)));
    }
    QVERIFY(m_logs->systemLog.isEmpty());
}

void TestLogger::sizeTestOnceAnHourOfAFileGrownByOthers()
{
    ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    Logger logger(m_path);
    logger.log(QStringLiteral("start"));
    const auto growByOthers = [this] {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write(QByteArray(Logger::maximumSize, 'x')) == Logger::maximumSize);
    };
    growByOthers();
    // One hour in milliseconds. The file now holds the limit plus the 31 bytes of the first line.
    clock.queue.advance(3'600'000);
    logger.log(QStringLiteral("at the hour")); // a fresh file for this line
    QCOMPARE(texts(m_path), QList<QByteArray>{"at the hour"});
    QVERIFY(m_logs->systemLog.isEmpty());
}

void TestLogger::batchWritesItsLinesWhenItEnds()
{
    Logger logger(m_path);
    {
        const Logger::Batch outer(&logger);
        logger.log(QStringLiteral("one"));
        {
            const Logger::Batch inner(&logger);
            logger.log(QStringLiteral("two"));
        }
        // The inner batch has ended, yet nothing is written: only the end of the outermost batch
        // writes.
        QCOMPARE(QFileInfo(m_path).size(), 0);
        // The file went meanwhile: the one write makes it again.
        QVERIFY(QFile::remove(m_path));
        logger.log(QStringLiteral("three"));
    }
    QCOMPARE(texts(m_path), (QList<QByteArray>{"one", "two", "three"}));
    logger.log(QStringLiteral("four"));
    QCOMPARE(texts(m_path).last(), QByteArray("four"));
}

void TestLogger::batchWritesOnceItsBufferIsFull()
{
    Logger logger(m_path);
    const Logger::Batch batch(&logger);
    const QString line(1000, QLatin1Char('z'));
    int written = 0;
    // The bound of 1000 ends the loop if nothing is ever written. With 64 KiB, 63 lines (64,638
    // bytes) fit and the 64th sets off the write.
    while (QFileInfo(m_path).size() == 0 && written < 1000) {
        logger.log(line);
        ++written;
    }
    // Each line takes 1026 bytes: lines collect up to the 64 KiB and go out
    // together, before the line that no longer fits.
    QVERIFY(written > 1);
    QVERIFY(qsizetype(written - 1) * 1026 <= Logger::bufferCapacity);
    // The line that set off the write is itself still waiting, hence one fewer in the file.
    QCOMPARE(texts(m_path).size(), written - 1);

    // A line larger than the buffer goes out whole, after what waited.
    logger.log(QString(100'000, QLatin1Char('w')));
    const QList<QByteArray> lines = texts(m_path);
    QCOMPARE(lines.size(), written + 1);
    QCOMPARE(lines.last().size(), 100'000);
}

void TestLogger::flushAllWritesPendingLines()
{
    Logger first(m_path);
    const QString secondPath = m_dir->filePath(QStringLiteral("second.log"));
    Logger second(secondPath);
    const Logger::Batch a(&first);
    const Logger::Batch b(&second);
    first.log(QStringLiteral("to the first"));
    second.log(QStringLiteral("to the second"));
    // Both batches are still open when the files are read, so the lines can only have come from
    // this call.
    Logger::flushAll();
    QCOMPARE(texts(m_path), QList<QByteArray>{"to the first"});
    QCOMPARE(texts(secondPath), QList<QByteArray>{"to the second"});
}

void TestLogger::pendingLinesSurviveTheirLogger()
{
    {
        Logger logger(m_path);
        const Logger::Batch batch(&logger);
        // Locals are destroyed in reverse order: the batch ends first, while its logger still
        // exists.
        logger.log(QStringLiteral("last words"));
    }
    QCOMPARE(texts(m_path), QList<QByteArray>{"last words"});
}

void TestLogger::fatalSignalWritesPendingLines_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("abort") << SIGABRT;
    QTest::newRow("segmentation fault") << SIGSEGV;
}

void TestLogger::fatalSignalWritesPendingLines()
{
    QFETCH(int, signal);
    // The child logs and dies, and the parent reads the file it left. Neither way out of the child
    // runs destructors, so the batch cannot write its line by ending, and the temporary folder is
    // not deleted under the parent.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Not the test framework's crash report: the default action.
        ::signal(signal, SIG_DFL);
        Logger logger(m_path);
        // Must come after the reset to the default action, which would otherwise replace this
        // handler.
        logger.installFatalSignalHandler();
        logger.log(QStringLiteral("written at once"));
        const Logger::Batch batch(&logger);
        logger.log(QStringLiteral("waiting in memory"));
        ::raise(signal);
        ::_exit(0); // not reached
    }
    int status = 0;
    // Blocks until the child has ended, so the file is final when it is read.
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The process still ends by the signal.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signal);
    QCOMPARE(texts(m_path), (QList<QByteArray>{"written at once", "waiting in memory"}));
}

void TestLogger::deletedFileIsMadeAgainByTheNextLine()
{
    Logger logger(m_path);
    logger.log(QStringLiteral("before"));
    // On POSIX systems an open file can be removed, and writes through an old handle still succeed
    // but are lost. The next line must therefore go by the path.
    QVERIFY(QFile::remove(m_path));
    logger.log(QStringLiteral("after"));
    QCOMPARE(texts(m_path), QList<QByteArray>{"after"});

    // Also when the whole folder went.
    QVERIFY(QDir(QFileInfo(m_path).absolutePath()).removeRecursively());
    logger.log(QStringLiteral("again"));
    QCOMPARE(texts(m_path), QList<QByteArray>{"again"});
}

void TestLogger::fileMovedAwayIsReplacedByTheNextLine()
{
    Logger logger(m_path);
    logger.log(QStringLiteral("old"));
    const QString moved = m_path + QStringLiteral(".1");
    QVERIFY(QFile::rename(m_path, moved));
    logger.log(QStringLiteral("new"));
    // A handle kept open would follow the renamed file, and "new" would end up here.
    QCOMPARE(texts(moved), QList<QByteArray>{"old"});
    QCOMPARE(texts(m_path), QList<QByteArray>{"new"});
}

QTEST_GUILESS_MAIN(TestLogger)
#include "test_logger.moc"
