// Texts from a remote peer, made fit for one line of a label.

#include "widgets/PeerText.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestPeerText : public QObject
{
    Q_OBJECT
private slots:
    void forLine_data();
    void forLine();
    void cutsLongTexts();
};

// Each unwanted character becomes one replacement character, neither dropped nor merged: "\r\t"
// turns into two.
void TestPeerText::forLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    const QString r(QChar::ReplacementCharacter);
    QTest::newRow("ordinary") << u"report (1).pdf"_s << u"report (1).pdf"_s;
    QTest::newRow("chinese and emoji") << u"照片 \U0001F600.jpg"_s << u"照片 \U0001F600.jpg"_s;
    QTest::newRow("line breaks") << u"a\nb\r\tc"_s << u"a"_s + r + u"b"_s + r + r + u"c"_s;
    // The explicit length of 4 is needed, because without it the text would end at the NUL.
    QTest::newRow("nul and delete") << QString::fromUtf16(u"a\0b\x7f", 4) << u"a"_s + r + u"b"_s + r;
    QTest::newRow("right-to-left override") << u"invoice\u202Efdp.exe"_s << u"invoice"_s + r + u"fdp.exe"_s;
    QTest::newRow("isolates and marks") << u"x\u2066y\u2069\u200Fz"_s << u"x"_s + r + u"y"_s + r + r + u"z"_s;
    QTest::newRow("lone surrogate") << u"a"_s + QChar(0xD800) + u"b"_s << u"a"_s + r + u"b"_s;
    QTest::newRow("markup stays text") << u"<b>bold</b>"_s << u"<b>bold</b>"_s;
}

void TestPeerText::forLine()
{
    QFETCH(QString, text);
    QTEST(PeerText::forLine(text), "line");
}

void TestPeerText::cutsLongTexts()
{
    const QString line = PeerText::forLine(QString(5000, u'x'));
    // The extra one is the ellipsis, which comes on top of the limit.
    QCOMPARE(line.size(), PeerText::defaultMaxLength + 1);
    QVERIFY(line.endsWith(QChar(0x2026)));
    // A character outside the basic plane counts once and is never split.
    const QString emoji = u"\U0001F600"_s.repeated(10);
    // Ten emoji are 20 UTF-16 units; three of them take 6, so the result has 7 units with the
    // ellipsis.
    const QString cut = PeerText::forLine(emoji, 3);
    QCOMPARE(cut, u"\U0001F600"_s.repeated(3) + QChar(0x2026));
    // A text exactly at the limit stays whole and gets no ellipsis.
    QCOMPARE(PeerText::forLine(u"abc"_s, 3), u"abc"_s);
}

QTEST_APPLESS_MAIN(TestPeerText)
#include "test_peer_text.moc"
