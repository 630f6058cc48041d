// Where an offered file lands: one table of hostile and ordinary names
// against a temporary Downloads folder, and the accept road that refuses
// the offer and tells the user when no file can be made.

#include "HubFixture.h"

#include "core/texts/LocalisedStrings.h"
#include "services/DownloadFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// Lets the route travel in a QVariant, which the addColumn and QFETCH calls of the logging test
// rely on. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ServicesManager::OfferRoute)

namespace {

// Every file under root except inside Downloads, with its contents.
QStringList filesOutside(const QString &root, const QString &downloads)
{
    // Callers take this list before and after the call under test and compare the two, so a file
    // that was added, removed or rewritten shows up as a difference.
    QStringList files;
    // Hidden brings in dot files, and System brings in links whose target is missing. Links to
    // folders are listed but not entered, as the iterator isn't told to follow them.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The slash matters: without it a sibling such as "Downloads2" would be skipped along with
        // the folder itself.
        if (path == downloads || path.startsWith(downloads + QLatin1Char('/')))
            continue;
        QFile file(path);
        QByteArray contents;
        if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly))
            contents = file.readAll();
        // Folders and unreadable entries are listed too, with nothing after the equals sign.
        files << path + QLatin1Char('=') + QString::fromUtf8(contents);
    }
    // The iterator promises no order, so two walks of the same tree could differ without this.
    files.sort();
    return files;
}

} // namespace

// Each test builds its own HubFixture, and namesTable() does so for each row, so no file, window
// or sent command carries over from one case to the next. The slots ending in _data fill the
// tables for the slots of the same name.
class TestDownloadFolder : public QObject
{
    Q_OBJECT
private slots:
    void namesTable_data();
    void namesTable();
    void withoutCreatingNothingIsMade();
    void acceptedOfferLandsUnderAFreeName();
    void acceptedOfferFromUnknownPeerOpensNoWindow();
    void targetIsLoggedFromThePromptOnlyWhileDebugging_data();
    void targetIsLoggedFromThePromptOnlyWhileDebugging();
    void failureRefusesTheOfferAndTellsTheUser();
    void targetOutsideDownloadsIsNeverSent();
};

// The setup column is a small language that namesTable() reads: a kind, then perhaps a colon and a
// comma-separated list of names to plant in Downloads. "taken:a,b" makes two files. A planted name
// can therefore hold no comma. An empty setup leaves Downloads as the fixture made it.
void TestDownloadFolder::namesTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expected"); // the name in Downloads; "" = refused

    // U+00E9 takes two bytes in UTF-8, so this stem is 600 bytes long though it has 300
    // characters. The rows that use it tell a limit in bytes from a limit in characters.
    const QString longStem(300, QChar(0xe9));
    QTest::newRow("ordinary") << "report.pdf"
                              << ""
                              << "report.pdf";
    QTest::newRow("Chinese and blanks") << "报告 (最终).pdf"
                                        << ""
                                        << "报告 (最终).pdf";
    QTest::newRow("traversal") << "../../outside/passwd"
                               << ""
                               << "passwd";
    QTest::newRow("absolute") << "/etc/passwd"
                              << ""
                              << "passwd";
    // A backslash is an ordinary character in a Unix file name, yet it has to count as a separator
    // here as well.
    QTest::newRow("backslashes") << "..\\..\\Users\\x\\evil.bat"
                                 << ""
                                 << "evil.bat";
    // Nothing is left after the last slash, so the fallback name is used. The rows below reach the
    // same fallback from dots, blanks and invisible characters.
    QTest::newRow("ends with a slash") << "folder/"
                                       << ""
                                       << "download";
    QTest::newRow("hidden") << ".bashrc"
                            << ""
                            << "bashrc";
    QTest::newRow("many dots") << "...profile"
                               << ""
                               << "profile";
    QTest::newRow("dot") << "."
                         << ""
                         << "download";
    QTest::newRow("dot dot") << ".."
                             << ""
                             << "download";
    QTest::newRow("empty") << ""
                           << ""
                           << "download";
    // Control characters are dropped, not replaced. U+0085 is added as a QChar because a hex
    // escape in the literal would swallow the "d" that follows it.
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc\x7f") + QChar(0x85) + QStringLiteral("d\r") << ""
                                        << "abcd";
    // U+202E makes the text after it display from right to left, so this name would look like
    // "exe.pdf" on screen while still ending in .exe.
    QTest::newRow("direction override") << QChar(0x202e) + QStringLiteral("fdp.exe") << ""
                                        << "fdp.exe";
    QTest::newRow("zero-width space") << QStringLiteral("x\u200By.txt") << ""
                                      << "xy.txt";
    QTest::newRow("line separator") << QStringLiteral("x\u2028y.txt") << ""
                                    << "xy.txt";
    QTest::newRow("paragraph separator") << QStringLiteral("x\u2029y.txt") << ""
                                         << "xy.txt";
    QTest::newRow("Arabic letter mark") << QStringLiteral("x\u061Cy.txt") << ""
                                        << "xy.txt";
    QTest::newRow("byte-order mark") << QStringLiteral("\uFEFFx\uFEFFy.txt") << ""
                                     << "xy.txt";
    QTest::newRow("joiners and soft hyphen") << QStringLiteral("a\u200Cb\u200Dc\u00ADd\u2060e") << ""
                                             << "abcde";
    // This character is stored as two UTF-16 units. Code that looked at one QChar at a time would
    // see two surrogates and miss it.
    QTest::newRow("format character above the BMP") << QStringLiteral("x\U000E0001y") << ""
                                                    << "xy";
    // The name isn't empty until it has been cleaned, so the test for the fallback has to come
    // after the cleaning.
    QTest::newRow("only invisible") << QStringLiteral("\u200B\uFEFF\u2028") << ""
                                    << "download";
    // Spaces and dots alternate at the end, so trimming one kind and then the other once would not
    // be enough.
    QTest::newRow("spaces and dots around") << QStringLiteral(" notes . ") << ""
                                            << "notes";
    QTest::newRow("trailing dots") << QStringLiteral("report.pdf...") << ""
                                   << "report.pdf";
    QTest::newRow("wide spaces around") << QStringLiteral("\u3000\u00A0notes.txt\u2003") << ""
                                        << "notes.txt";
    QTest::newRow("spaces inside kept") << QStringLiteral(" a  b . c ") << ""
                                        << "a  b . c";
    QTest::newRow("only spaces and dots") << QStringLiteral(" . . ") << ""
                                          << "download";
    // Unicode classes these as letters though they draw as blanks, so dropping only control and
    // format characters would let them through.
    QTest::newRow("Hangul fillers") << QStringLiteral("x\u3164y\u115F\u1160z\uFFA0.txt") << ""
                                    << "xyz.txt";
    QTest::newRow("only a Hangul filler") << QStringLiteral("\u3164") << ""
                                          << "download";
    QTest::newRow("blank braille pattern") << QStringLiteral("\u2800a\u2800.txt") << ""
                                           << "a.txt";
    // These are combining marks by category, as are the vowel signs in the Hindi word of the
    // "visible letters kept" row. Dropping the whole category would pass here and fail there.
    QTest::newRow("variation selectors and grapheme joiner")
        << QStringLiteral("a\uFE0Fb\u034Fc\u180Bd") + QString::fromUcs4(U"\U000E0100e") << ""
        << "abcde";
    QTest::newRow("ignorable code points kept for later")
        << QStringLiteral("a\u2065b\uFFF0c") + QString::fromUcs4(U"\U000E0FFFd") << ""
        << "abcd";
    // Shows the order of the steps: the filler must go before the ends are trimmed. Trimmed first,
    // the name would end in the filler, and removing that would leave "notes " with its space.
    QTest::newRow("filler hides a trailing space") << QStringLiteral("notes \u3164") << ""
                                                   << "notes";
    QTest::newRow("noncharacters") << QStringLiteral("a\uFFFEb\uFFFFc\uFDD0d") + QString::fromUcs4(U"\U0010FFFFe") << ""
                                   << "abcde";
    QTest::newRow("noncharacter above the BMP") << QString::fromUcs4(U"x\U0001FFFEy") << ""
                                                << "xy";
    // The 126 letters take 252 bytes and the three spaces bring that to 255, so a cut at 255 bytes
    // ends in spaces. The result must be trimmed again after the cut.
    QTest::newRow("long, cut at a space")
        << QString(126, QChar(0xe9)) + QStringLiteral("   tail") << "" << QString(126, QChar(0xe9));
    QTest::newRow("visible letters kept")
        << QStringLiteral("Ünïcødé ٣ नमस्ते 😀.txt") << "" << QStringLiteral("Ünïcødé ٣ नमस्ते 😀.txt");
    // The extension takes 4 of the 255 bytes, which leaves 251 for the stem: 125 letters are 250
    // bytes, and a 126th would make 256 in all.
    QTest::newRow("long, extension kept")
        << longStem + QStringLiteral(".txt") << "" << QString(125, QChar(0xe9)) + QStringLiteral(".txt");
    // 127 letters are 254 bytes. The odd byte left over must not be filled with half a letter.
    QTest::newRow("long, no extension") << longStem << "" << QString(127, QChar(0xe9));
    QTest::newRow("taken") << "report.pdf"
                           << "taken:report.pdf"
                           << "(1) report.pdf";
    // The count goes up on the original name, giving "(2) report.pdf" and not a second prefix in
    // front of the first.
    QTest::newRow("taken twice") << "report.pdf"
                                 << "taken:report.pdf,(1) report.pdf"
                                 << "(2) report.pdf";
    // The prefix counts towards the limit too, so the stem has to shrink again: 4 bytes for "(1)
    // ", 246 for 123 letters and 4 for the extension make 254. One more letter would make 256.
    QTest::newRow("long and taken") << longStem + QStringLiteral(".txt")
                                    << QStringLiteral("taken:") + QString(125, QChar(0xe9)) + QStringLiteral(".txt")
                                    << QStringLiteral("(1) ") + QString(123, QChar(0xe9)) + QStringLiteral(".txt");
    QTest::newRow("planted link") << "report.pdf"
                                  << "link:report.pdf"
                                  << "(1) report.pdf";
    // A plain existence check follows the link and reports that nothing is there, while opening
    // the path for writing could create the link's target outside Downloads. The name has to count
    // as taken.
    QTest::newRow("dangling link") << "report.pdf"
                                   << "dangling:report.pdf"
                                   << "(1) report.pdf";
    QTest::newRow("a folder of that name") << "photos"
                                           << "folder:photos"
                                           << "(1) photos";
    QTest::newRow("no Downloads folder: made") << "report.pdf"
                                               << "nofolder"
                                               << "report.pdf";
    QTest::newRow("Downloads cannot be made") << "report.pdf"
                                              << "blocked"
                                              << "";
    QTest::newRow("no Downloads folder known") << "report.pdf"
                                               << "unknown"
                                               << "";
}

void TestDownloadFolder::namesTable()
{
    QFETCH(QString, name);
    QFETCH(QString, setup);
    QFETCH(QString, expected);

    HubFixture f;
    const QString root = f.downloadsRoot.path();
    QDir().mkpath(root + QStringLiteral("/outside"));
    // Serves as the target of the planted link, and as a witness: its contents must be the same at
    // the end of every row.
    QFile target(root + QStringLiteral("/outside/report.pdf"));
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write("keep me");
    target.close();

    const QString kind = setup.section(QLatin1Char(':'), 0, 0);
    // "taken:report.pdf,(1) report.pdf" gives the kind "taken" and two names. A setup without a
    // colon has an empty second part, which SkipEmptyParts turns into no names, so the loop does
    // nothing.
    const QStringList names = setup.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &n : names) {
        const QString path = f.downloads + QLatin1Char('/') + n;
        if (kind == QLatin1String("taken")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("mine");
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(target.fileName(), path));
        } else if (kind == QLatin1String("dangling")) {
            // The target, new-file, is never made by the test. Should a write go through the link,
            // the file would appear outside Downloads and show in the last comparison with
            // outsideBefore.
            QVERIFY(QFile::link(root + QStringLiteral("/outside/new-file"), path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        }
    }
    if (kind == QLatin1String("nofolder")) {
        QVERIFY(QDir(f.downloads).removeRecursively());
    } else if (kind == QLatin1String("blocked")) {
        QVERIFY(QDir(f.downloads).removeRecursively());
        QFile blocker(root + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // The parent of this path is a regular file, so no folder can be made there. Unlike a
        // folder without write permission, this also holds when the tests run as root.
        f.downloads = blocker.fileName() + QStringLiteral("/Downloads");
    } else if (kind == QLatin1String("unknown")) {
        // The fixture's callback reads this member each time the hub asks for the folder, so a
        // change made after the hub was built still takes effect.
        f.downloads.clear();
    }
    // Taken after the setup and right before the call, so that the planted entries don't count as
    // changes.
    const QStringList outsideBefore = filesOutside(root, f.downloads);
    const QStringList insideBefore =
        QDir(f.downloads).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    // With true the call also creates the file, which claims the name;
    // withoutCreatingNothingIsMade() covers false.
    const std::optional<QString> path = f.hub->downloadPath(name, true);

    if (expected.isEmpty()) {
        QCOMPARE(path, std::nullopt);
    } else {
        QCOMPARE(path, std::optional<QString>(f.downloads + QLatin1Char('/') + expected));
        const QFileInfo made(*path);
        // isFile() follows links and would accept one that leads to a regular file, hence the
        // second check.
        QVERIFY(made.isFile() && !made.isSymLink());
        QCOMPARE(made.size(), 0);
        // Exactly one entry more than before. In the "nofolder" row the earlier list is empty
        // because the folder was missing, so this expects 1. The filters must match those of
        // insideBefore.
        QCOMPARE(QDir(f.downloads).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
                 insideBefore.size() + 1);
        // Measured in UTF-8 bytes, the unit in which common Unix file systems limit a name.
        QVERIFY(QFileInfo(*path).fileName().toUtf8().size() <= 255);
    }
    QCOMPARE(filesOutside(root, f.downloads), outsideBefore);
    QCOMPARE(QFile(target.fileName()).size(), 7);
}

void TestDownloadFolder::withoutCreatingNothingIsMade()
{
    HubFixture f;
    QFile taken(f.downloads + QStringLiteral("/a.txt"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    // The path is stripped to "a.txt", which is taken, so the answer is "(1) a.txt". The next
    // check finds one file still, so the free name was only reported.
    QCOMPARE(f.hub->downloadPath(QStringLiteral("../a.txt"), false),
             std::optional<QString>(f.downloads + QStringLiteral("/(1) a.txt")));
    QCOMPARE(QDir(f.downloads).entryList(QDir::Files).size(), 1);
    // Without a name the call gives the folder itself.
    QCOMPARE(f.hub->downloadPath(), f.downloads);
}

void TestDownloadFolder::acceptedOfferLandsUnderAFreeName()
{
    HubFixture f;
    QFile taken(f.downloads + QStringLiteral("/notes.txt"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    f.change("{'peers':['p-a'],'status':{'p-a':{'ip':'10.0.0.1','peer_id':'p-a','services':{'5':{'transfers':["
             "{'file_id':'f1','status':'0','filename':'../notes.txt','size_total':10}]}}}}}");
    // Set before the queue runs, since the question is asked from there. Left unset, FakeUi would
    // decline the offer.
    f.ui.onPrompt = [](const std::shared_ptr<const TransferDetails> &) { return FileOfferAnswer::Accept; };
    f.runQueue();
    QCOMPARE(f.ui.prompts.size(), 1);

    const QString target = f.downloads + QStringLiteral("/(1) notes.txt");
    QVERIFY(QFileInfo(target).isFile());
    // The 5 is the service type the window was opened for, the same key under which the model
    // above lists the transfer.
    QCOMPARE(f.ui.calls, (QStringList{QStringLiteral("p-a made 5"), QStringLiteral("p-a show")}));
    const QStringList sent = f.sentSummary();
    QCOMPARE(sent.size(), 2);
    // Opening the window announces the service as active before the answer to the offer goes out,
    // so the file command is the second line.
    QVERIFY(sent[0].startsWith(QStringLiteral("service-active {\"active\":true")));
    // sentSummary() puts the command name and a space before the JSON. Taking everything from the
    // first space on keeps blanks inside the JSON, such as the one in "(1) notes.txt".
    const QJsonObject params =
        parsedJsonObject(sent[1].section(QLatin1Char(' '), 1)).value(QStringLiteral("params")).toObject();
    QCOMPARE(params.value(QStringLiteral("file")).toString(), target);
    QCOMPARE(params.value(QStringLiteral("accept")).toString(), QStringLiteral("true"));
    QCOMPARE(params.value(QStringLiteral("file-id")).toString(), QStringLiteral("f1"));
    // The hub also has to remember the chosen path in its own transfer record, not only send it.
    QCOMPARE(f.hub->getFileTransferDetails(QStringLiteral("p-a")).value(0)->downloadFile,
             std::optional<QString>(target));
}

void TestDownloadFolder::acceptedOfferFromUnknownPeerOpensNoWindow()
{
    // The fixture's network model knows p-a and p-b only. An offer from p-zz can still be accepted
    // and its file made, but there is no peer to open a window for.
    HubFixture f;
    auto info = MappedObject::make<FileTransferStatusInfo>(TestSupport::json("{'file_id':'f7','filename':'x.bin'}"));
    const auto offer = TransferDetails::with(info, QStringLiteral("10.0.0.8"), QStringLiteral("p-zz"),
                                             QStringLiteral("Peer"));
    f.hub->receiveOfferedFile(*offer, ServicesManager::OfferRoute::prompt);
    QVERIFY(f.ui.windows.isEmpty());
    QVERIFY(QFileInfo(f.downloads + QStringLiteral("/x.bin")).isFile());
    const QStringList sent = f.sentSummary();
    // One command only: with no window, no "service-active" goes out ahead of the answer.
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent[0].contains(QStringLiteral("\"accept\":\"true\"")));
}

// All four pairs of route and switch. The switch decides for the prompt route alone; a
// notification click logs the target either way.
void TestDownloadFolder::targetIsLoggedFromThePromptOnlyWhileDebugging_data()
{
    using Route = ServicesManager::OfferRoute;
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("logged");
    QTest::newRow("prompt") << Route::prompt << false << false;
    QTest::newRow("prompt, debugging") << Route::prompt << true << true;
    QTest::newRow("notification click") << Route::notificationClick << false << true;
    QTest::newRow("notification click, debugging") << Route::notificationClick << true << true;
}

void TestDownloadFolder::targetIsLoggedFromThePromptOnlyWhileDebugging()
{
    QFETCH(ServicesManager::OfferRoute, route);
    QFETCH(bool, debug);
    QFETCH(bool, logged);
    HubFixture f;
    // Read through the fixture's callback when the hub asks, so setting it after the hub exists is
    // enough.
    f.debug = debug;
    auto info = MappedObject::make<FileTransferStatusInfo>(TestSupport::json("{'file_id':'f7','filename':'x.bin'}"));
    const auto offer = TransferDetails::with(info, QStringLiteral("10.0.0.1"), QStringLiteral("p-a"),
                                             QStringLiteral("Ann"));
    f.hub->receiveOfferedFile(*offer, route);
    QVERIFY(QFileInfo(f.downloads + QStringLiteral("/x.bin")).isFile());
    // The whole list is compared, so a target logged twice fails just as a missing one does.
    const QStringList lines = f.context.entriesStartingWith(QStringLiteral("download to: "));
    QCOMPARE(lines, logged ? QStringList{QStringLiteral("download to: ") + f.downloads + QStringLiteral("/x.bin")}
                           : QStringList());
}

// Uses the same obstacle as the "blocked" row of the names table, but goes through the accept
// road, to see what the sender and the user are told.
void TestDownloadFolder::failureRefusesTheOfferAndTellsTheUser()
{
    HubFixture f;
    QVERIFY(QDir(f.downloads).removeRecursively());
    QFile blocker(f.downloadsRoot.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.downloads = blocker.fileName() + QStringLiteral("/Downloads");
    const QStringList before = filesOutside(f.downloadsRoot.path(), f.downloads);

    auto info = MappedObject::make<FileTransferStatusInfo>(TestSupport::json("{'file_id':'f1','filename':'name'}"));
    const auto offer = TransferDetails::with(info, QStringLiteral("10.0.0.1"), QStringLiteral("p-a"),
                                             QStringLiteral("Ann"));
    f.hub->receiveOfferedFile(*offer, ServicesManager::OfferRoute::prompt);
    f.runQueue();

    // The full text is compared, which also proves that no "file" parameter was sent and that no
    // other command went out. It is stable because QJsonObject writes its keys in sorted order.
    QCOMPARE(f.sentSummary(),
             QStringList{QStringLiteral("service-command {\"address\":\"10.0.0.1\",\"command\":\"file-receive\","
                                        "\"params\":{\"accept\":\"false\",\"file-id\":\"f1\"},\"service\":\"5\"}")});
    QCOMPARE(f.ui.alerts.size(), 1);
    QCOMPARE(f.ui.alerts[0].messageText, LocalisedStrings::fileTransferSaveFailedTitle());
    QVERIFY(f.ui.windows.isEmpty());
    QCOMPARE(filesOutside(f.downloadsRoot.path(), f.downloads), before);
    QVERIFY(
        !f.context.entriesStartingWith(QStringLiteral("ServicesManager:: no place in Downloads for name")).isEmpty());
}

void TestDownloadFolder::targetOutsideDownloadsIsNeverSent()
{
    HubFixture f;
    f.hub->acceptFileTransfer(TransferFileID(QStringLiteral("f1")), PeerID(QStringLiteral("p-a")),
                              PeerAddress(QStringLiteral("10.0.0.1")), QStringLiteral("/name"));
    // This path begins with the Downloads folder as text but resolves to its parent, so comparing
    // prefixes without resolving the dots would let it pass. The path in the first call is plainly
    // elsewhere.
    f.hub->acceptFileTransfer(TransferFileID(QStringLiteral("f2")), PeerID(QStringLiteral("p-a")),
                              PeerAddress(QStringLiteral("10.0.0.1")), f.downloads + QStringLiteral("/../name"));
    const QStringList sent = f.sentSummary();
    QCOMPARE(sent.size(), 2);
    // Both offers still get an answer, so the sender isn't left waiting: a refusal that carries no
    // path.
    for (const QString &line : sent) {
        QVERIFY(line.contains(QStringLiteral("\"accept\":\"false\"")));
        QVERIFY(!line.contains(QStringLiteral("\"file\"")));
    }
}

// Creates a QCoreApplication only, so the tests run without a display. The link to the fake agent
// still gets its event loop, and FakeUi takes the place of real windows.
QTEST_GUILESS_MAIN(TestDownloadFolder)
#include "test_download_folder.moc"
