// The chat tab's rules: its looks per chat status, the typing line and the
// one-second typing rule, the history model's refreshes, and the row
// heights and geometry for texts of any length and script.

#include "core/texts/LocalisedStrings.h"
#include "screens/models/ChatHistoryModel.h"
#include "screens/services/ChatLook.h"
#include "screens/services/ChatRowMetrics.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFontMetricsF>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using OptStatus = std::optional<ChatStatus>;
// Test table columns hold their values through Qt's metatype system, so the optional status has to
// be known to it.
Q_DECLARE_METATYPE(OptStatus)

namespace {

// The texts are filled in by position, so their order must follow the fields of ChatLookTexts. The
// last one names {name} twice, to show that each occurrence is replaced: for "Bo" it becomes
// "Talking to Bo, Bo!".
ChatLookTexts texts()
{
    return {u"Connected"_qs, u"Disconnected"_qs, u"Calling"_qs,     u"End"_qs,
            u"Start"_qs,     u"Type here"_qs,    u"Press start"_qs, u"Talking to {name}, {name}!"_qs};
}

// The kind is derived from the command as in real rows: "hangup" gives a marker, and the empty
// default gives a bubble. The address "local" makes the row a sent one; the date stays unset
// unless the test sets it.
ChatRow message(const QString &address, const QString &text, const QString &command = QString())
{
    ChatRow row;
    row.kind = ChatRow::kindOf(command);
    row.command = command;
    row.address = address;
    row.message = text;
    return row;
}

// Rounded up to a whole pixel, so a text of several lines can measure slightly less than this
// times its line count. The height tests allow for that.
int lineHeight()
{
    return int(std::ceil(QFontMetricsF(ChatRowMetrics::messageFont()).height()));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data fills the table for the
// slot of the same name, which then runs once per row.
class TestChatRows : public QObject
{
    Q_OBJECT
private slots:
    void looks_data()
    {
        // The column names are looked up as strings by QFETCH and QTEST in looks(), so a renamed
        // column must be renamed there as well.
        QTest::addColumn<OptStatus>("status");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("calling");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("help");
        const int dis = int(ChatLookKind::Disconnected);
        // The only status that enables the input, and the only one where the placeholder invites
        // typing and the help text names the peer.
        QTest::newRow("on_call") << OptStatus(ChatStatus::OnCall) << int(ChatLookKind::Connected) << true << false
                                 << "Connected"
                                 << "End" << true << "Type here"
                                 << "Talking to Bo, Bo!";
        // Calling is not connected, yet the button already says "End", so a call can be given up
        // before it is answered. The placeholder is the word for disconnected here, not the one
        // for calling.
        QTest::newRow("outgoing_call") << OptStatus(ChatStatus::OutGoingCall) << int(ChatLookKind::Calling) << false
                                       << true << "Calling"
                                       << "End" << false << "Disconnected"
                                       << "Press start";
        // An incoming call has no look of its own: it shows the same as an idle chat, with "Start"
        // on the button.
        QTest::newRow("incoming_call") << OptStatus(ChatStatus::IncomingCall) << dis << false << false << "Disconnected"
                                       << "Start" << false << "Disconnected"
                                       << "Press start";
        QTest::newRow("idle") << OptStatus(ChatStatus::Idle) << dis << false << false << "Disconnected"
                              << "Start" << false << "Disconnected"
                              << "Press start";
        QTest::newRow("empty") << OptStatus(ChatStatus::None) << dis << false << false << "Disconnected"
                               << "Start" << false << "Disconnected"
                               << "Press start";
        // An empty optional is a different value from ChatStatus::None in the row above, and both
        // must end in the disconnected look.
        QTest::newRow("no status") << OptStatus() << dis << false << false << "Disconnected"
                                   << "Start" << false << "Disconnected"
                                   << "Press start";
    }
    void looks()
    {
        QFETCH(OptStatus, status);
        // The look is computed from the status, the name and the texts alone, so it is tested
        // without a widget or a hub.
        const ChatLook look = chatLook(status, u"Bo"_qs, texts());
        QTEST(int(look.kind), "kind");
        QTEST(look.isConnected, "connected");
        QTEST(look.isCalling, "calling");
        QTEST(look.statusText, "statusText");
        QTEST(look.buttonTitle, "button");
        QTEST(look.inputEnabled, "input");
        QTEST(look.placeholder, "placeholder");
        QTEST(look.helpText, "help");
    }

    void typingLine()
    {
        // The line appears only when both flags are true. The first name wins, and the second
        // stands in when the first is empty, as the next check shows; with either flag false the
        // line is empty.
        QCOMPARE(chatTypingLine(true, true, u"bob"_qs, u"laptop"_qs, u"is typing"_qs), u"bob is typing"_qs);
        QCOMPARE(chatTypingLine(true, true, QString(), u"laptop"_qs, u"is typing"_qs), u"laptop is typing"_qs);
        QCOMPARE(chatTypingLine(true, false, u"bob"_qs, u"laptop"_qs, u"is typing"_qs), QString());
        QCOMPARE(chatTypingLine(false, true, u"bob"_qs, u"laptop"_qs, u"is typing"_qs), QString());
    }

    void talkingRule()
    {
        const qint64 t0 = 1'000'000;
        // update() takes whether the chat is connected, whether the input is empty, and the time
        // in milliseconds. An empty optional means that nothing is to be sent. The first two calls
        // share the time t0 + 5000: had the unconnected one moved the clock, the second would see
        // 0 ms elapsed and return nothing instead of true.
        TalkingRule rule(t0);
        // Not connected: nothing, and the clock of the rule stays at t0.
        QCOMPARE(rule.update(false, false, t0 + 5000), std::optional<bool>());
        // Three characters within half a second, a second after the last check.
        QCOMPARE(rule.update(true, false, t0 + 5000), std::optional<bool>(true));
        // Only 200 ms after the last check, so nothing is due, but this call restarts the second
        // all the same.
        QCOMPARE(rule.update(true, false, t0 + 5200), std::optional<bool>());
        QCOMPARE(rule.update(true, false, t0 + 5400), std::optional<bool>());
        // Edits closer than a second apart keep postponing the next "true".
        QCOMPARE(rule.update(true, false, t0 + 6300), std::optional<bool>());
        // Exactly 1000 ms after the check at 6300. That one came 1300 ms after the last "true" but
        // only 900 ms after the edit at 5400, so the time counts from the last edit and not from
        // the last send.
        QCOMPARE(rule.update(true, false, t0 + 7300), std::optional<bool>(true));
        // Deleting back to empty sends false at once, and again each time.
        QCOMPARE(rule.update(true, true, t0 + 7400), std::optional<bool>(false));
        // The "false" restarts the second too: the next "true" is due at 7450 + 1000 = 8450.
        QCOMPARE(rule.update(true, true, t0 + 7450), std::optional<bool>(false));
        // Exactly one second is enough.
        QCOMPARE(rule.update(true, false, t0 + 8450), std::optional<bool>(true));
    }

    void rowKinds()
    {
        QCOMPARE(ChatRow::kindOf(u"hangup"_qs), ChatRow::Kind::Marker);
        QCOMPARE(ChatRow::kindOf(u"answer"_qs), ChatRow::Kind::Marker);
        QCOMPARE(ChatRow::kindOf(u"text"_qs), ChatRow::Kind::Bubble);
        QCOMPARE(ChatRow::kindOf(QString()), ChatRow::Kind::Bubble);
        // The commands are matched with their case, so a capital letter makes this an ordinary
        // bubble.
        QCOMPARE(ChatRow::kindOf(u"Hangup"_qs), ChatRow::Kind::Bubble);
    }

    void fromEvent()
    {
        ServiceEvent event;
        event.address = u"10.0.0.9"_qs;
        event.command = u"text"_qs;
        event.service = ServiceType::Chat;
        event.params = QJsonObject{{u"message"_qs, u"hi"_qs}};
        // The text is taken from the "message" entry of the event's params. The row counts as
        // received because its address is not "local", and an event without a date gives a row
        // without one.
        const ChatRow row = ChatRow::fromEvent(event);
        QCOMPARE(row.message, u"hi"_qs);
        QCOMPARE(row.kind, ChatRow::Kind::Bubble);
        QVERIFY(!row.isSent());
        QVERIFY(!row.date);
    }

    void modelTexts()
    {
        ChatHistoryModel model;
        // Watches the model's signals and structure during every change below and turns a broken
        // model contract into a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Fixes the time format, so that 15:05 reads "3:05 PM" whatever the locale of the machine.
        model.setLocale(QLocale::c());
        model.setOtherName(u"bob"_qs);
        ChatRow answered = message(u"10.0.0.9"_qs, QString(), u"answer"_qs);
        answered.date = QDateTime(QDate(2026, 1, 2), QTime(15, 5));
        ChatRow ended = message(u"local"_qs, QString(), u"hangup"_qs);
        model.setHistory({answered, message(u"local"_qs, u"hello"_qs), message(u"10.0.0.9"_qs, u"hey"_qs), ended});
        QCOMPARE(model.rowCount(), 4);
        // Cutting the first three characters of the display text and putting "-- " back must give
        // the marker text. This checks the opening dashes, and that both roles agree, without
        // naming the translated label.
        QCOMPARE(model.index(0).data(ChatHistoryModel::MarkerTextRole).toString(),
                 u"-- "_qs + model.index(0).data(Qt::DisplayRole).toString().mid(3));
        QVERIFY(model.index(0).data(ChatHistoryModel::MarkerTextRole).toString().endsWith(u" 3:05 PM --"_qs));
        // An undated marker: the label, two blanks and the closing dashes.
        QVERIFY(model.index(3).data(ChatHistoryModel::MarkerTextRole).toString().endsWith(u"  --"_qs));
        // For a sent row the name is the translated word for the user, not the other name set on
        // the model.
        QCOMPARE(model.index(1).data(ChatHistoryModel::SenderNameRole).toString(), LocalisedStrings::chatSenderYou());
        QVERIFY(model.index(1).data(ChatHistoryModel::IsSentRole).toBool());
        QCOMPARE(model.index(2).data(ChatHistoryModel::SenderNameRole).toString(), u"bob"_qs);
        QCOMPARE(model.index(2).data(ChatHistoryModel::MessageRole).toString(), u"hey"_qs);

        // Attached after the history is set, so it counts only what the rename causes: one
        // dataChanged signal, not one for each row.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setOtherName(u"robert"_qs);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.index(2).data(ChatHistoryModel::SenderNameRole).toString(), u"robert"_qs);
    }

    // One more message inserts one row; a history that is not an extension
    // of the shown one (the window's history was forgotten) resets.
    void modelRefresh()
    {
        ChatHistoryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<ChatRow> history;
        // A long history, since a refresh that rebuilt every row for one new message would be
        // costly here. Odd rows are sent and even ones received.
        for (int i = 0; i < 5000; ++i)
            history << message(i % 2 ? u"local"_qs : u"10.0.0.9"_qs, QString::number(i));
        model.setHistory(history);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        history << message(u"10.0.0.9"_qs, u"new"_qs);
        model.setHistory(history);
        QCOMPARE(inserted.size(), 1);
        // The arguments of rowsInserted are the parent, the first row and the last row. The old
        // rows are 0 to 4999, so the single new one is both first and last at 5000.
        QCOMPARE(inserted[0][1].toInt(), 5000);
        QCOMPARE(inserted[0][2].toInt(), 5000);
        QCOMPARE(reset.size(), 0);
        // Setting the same history again must not reset the model either.
        model.setHistory(history);
        QCOMPARE(reset.size(), 0);
        // One row that differs from the first one shown is no extension of the 5001 shown, so the
        // model has to start over.
        model.setHistory({message(u"local"_qs, u"other"_qs)});
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 1);
        model.setHistory({});
        QCOMPARE(model.rowCount(), 0);
    }

    // Following the hub's bounded history: the events it dropped leave the
    // top as removed rows, the new ones come as inserted rows, never a reset.
    void modelFollowsABoundedHistory()
    {
        ChatHistoryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto text = [](int i) {
            auto event = std::make_shared<ServiceEvent>();
            event->service = ServiceType::Chat;
            event->command = u"text"_qs;
            event->address = u"10.0.0.9"_qs;
            event->params = QJsonObject{{u"message"_qs, QString::number(i)}};
            return event;
        };
        // Holds at most five events; appending a sixth drops the oldest.
        ChatHistory history(5);
        for (int i = 0; i < 3; ++i)
            history.append(text(i));
        model.follow(history);
        QCOMPARE(model.rowCount(), 3);

        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        for (int i = 3; i < 7; ++i)
            history.append(text(i)); // 0 and 1 are dropped
        // The model shows 0, 1, 2 and the history now holds 2 to 6. Rows 0 and 1 go, which leaves
        // "2" as row 0, and then 3 to 6 come in as rows 1 to 4. The insert positions are right
        // only if the removal is done first.
        model.follow(history);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed[0][1].toInt(), 0);
        QCOMPARE(removed[0][2].toInt(), 1);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), 1);
        QCOMPARE(inserted[0][2].toInt(), 4);
        QCOMPARE(reset.size(), 0);
        QStringList shown;
        for (int r = 0; r < model.rowCount(); ++r)
            shown << model.index(r).data(ChatHistoryModel::MessageRole).toString();
        QCOMPARE(shown, (QStringList{u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs}));

        // Nothing new: no signal.
        model.follow(history);
        // One removal and one insertion from the step before, and no reset: the sum stays at 2.
        QCOMPARE(removed.size() + inserted.size() + reset.size(), 2);

        // Every shown row dropped at once, and more after them.
        for (int i = 7; i < 19; ++i)
            history.append(text(i));
        // Nineteen events were appended in all, 0 to 18, so the last five are 14 to 18 and none of
        // the shown 2 to 6 is left. Even a full replacement is told as removed and inserted rows,
        // because it is still the same history.
        model.follow(history);
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.index(0).data(ChatHistoryModel::MessageRole).toString(), u"14"_qs);
        // The end number grows with every event appended, dropped ones included, and tells the
        // model where to go on at the next call.
        QCOMPARE(model.endNumber(), history.endNumber());
        QCOMPARE(reset.size(), 0);

        // Another history (numbered afresh) resets.
        ChatHistory other;
        // This history has one event and a numbering of its own, so its numbers say nothing about
        // the rows shown.
        other.append(text(100));
        model.follow(other);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 1);
    }

    // Another history given to follow() (the peer's address changed, or its
    // history was dropped and made again) is shown whole, never as the
    // tail of its numbers after the shown rows; the one followed, copied
    // and grown, still only adds its new rows.
    void modelShowsAnotherHistoryWhole_data()
    {
        QTest::addColumn<QString>("next"); // "same" grows the first history, "other" is a new one
        QTest::addColumn<int>("count");    // events appended to it
        QTest::addColumn<int>("capacity"); // of the other history
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("reset");
        QTest::newRow("longer other") << u"other"_qs << 6 << 10
                                      << QStringList{u"b0"_qs, u"b1"_qs, u"b2"_qs, u"b3"_qs, u"b4"_qs, u"b5"_qs}
                                      << true;
        // Both histories have had four events, so comparing end numbers alone would take the other
        // one for unchanged and leave the old rows up.
        QTest::newRow("other of the same length")
            << u"other"_qs << 4 << 10 << QStringList{u"b0"_qs, u"b1"_qs, u"b2"_qs, u"b3"_qs} << true;
        // Six events in a capacity of three leave b3 to b5. By numbers alone this looks like the
        // first history grown past its four events, and the old rows would be mixed with the new.
        QTest::newRow("bounded other") << u"other"_qs << 6 << 3 << QStringList{u"b3"_qs, u"b4"_qs, u"b5"_qs} << true;
        QTest::newRow("shorter other") << u"other"_qs << 2 << 10 << QStringList{u"b0"_qs, u"b1"_qs} << true;
        // The capacity column has no effect in the "same" rows: the copy keeps the capacity of ten
        // that the first history was made with.
        QTest::newRow("same, grown") << u"same"_qs << 2 << 10
                                     << QStringList{u"a0"_qs, u"a1"_qs, u"a2"_qs, u"a3"_qs, u"a4"_qs, u"a5"_qs}
                                     << false;
        QTest::newRow("same, unchanged") << u"same"_qs << 0 << 10 << QStringList{u"a0"_qs, u"a1"_qs, u"a2"_qs, u"a3"_qs}
                                         << false;
    }

    void modelShowsAnotherHistoryWhole()
    {
        QFETCH(QString, next);
        QFETCH(int, count);
        QFETCH(int, capacity);
        QFETCH(QStringList, shown);
        QFETCH(bool, reset);

        const auto text = [](const QString &message) {
            auto event = std::make_shared<ServiceEvent>();
            event->service = ServiceType::Chat;
            event->command = u"text"_qs;
            event->address = u"10.0.0.9"_qs;
            event->params = QJsonObject{{u"message"_qs, message}};
            return event;
        };
        ChatHistoryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ChatHistory first(10);
        for (int i = 0; i < 4; ++i)
            first.append(text(u"a"_qs + QString::number(i)));
        model.follow(first);
        QCOMPARE(model.rowCount(), 4);

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // A copy must still count as the history being followed, so growing it adds rows, while a
        // newly made one must reset the model even when its numbers fit.
        ChatHistory following = next == u"same"_qs ? first : ChatHistory(capacity);
        const QString prefix = next == u"same"_qs ? u"a"_qs : u"b"_qs;
        // The first history already holds a0 to a3, so its copy goes on with a4; another history
        // begins at b0.
        const int start = next == u"same"_qs ? 4 : 0;
        for (int i = start; i < start + count; ++i)
            following.append(text(prefix + QString::number(i)));
        model.follow(following);

        QStringList rows;
        for (int r = 0; r < model.rowCount(); ++r)
            rows << model.index(r).data(ChatHistoryModel::MessageRole).toString();
        QCOMPARE(rows, shown);
        // Holds after a reset as well, so that the next follow() starts from the right event.
        QCOMPARE(model.endNumber(), following.endNumber());
        QCOMPARE(resets.size(), reset ? 1 : 0);
    }

    // What a bubble lays out: the words as sent, but no control or
    // direction character that could reorder or hide them; line breaks
    // stay line breaks.
    void shownChatText_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shown");
        // The replacement character. Each unwanted character becomes one of these instead of
        // vanishing, so the reader sees that something was there.
        const QString fffd(QChar(0xfffd));
        // The line separator, which Qt's text layout breaks at; every kind of line break is turned
        // into it.
        const QString ls(QChar(0x2028));
        QTest::newRow("right-to-left override") << u"\u202Egnp.exe"_qs << fffd + u"gnp.exe"_qs;
        QTest::newRow("left-to-right override") << u"a\u202Db"_qs << u"a"_qs + fffd + u"b"_qs;
        QTest::newRow("embeddings and pop") << u"\u202A\u202Bx\u202C"_qs << fffd + fffd + u"x"_qs + fffd;
        QTest::newRow("isolates") << u"\u2066\u2067\u2068y\u2069"_qs << fffd + fffd + fffd + u"y"_qs + fffd;
        QTest::newRow("marks") << u"\u200E\u200F\u061Cz"_qs << fffd + fffd + fffd + u"z"_qs;
        // U+0085 is a next-line control, yet it is replaced like the other controls and does not
        // become a line break.
        QTest::newRow("C0 and C1 controls")
            << u"a\u0007b\u001Bc\u007Fd\u0085e"_qs
            << u"a"_qs + fffd + u"b"_qs + fffd + u"c"_qs + fffd + u"d"_qs + fffd + u"e"_qs;
        // Put together from a QChar because half of a surrogate pair cannot be written in a string
        // literal. It is no valid character by itself, so it is replaced.
        QTest::newRow("lone surrogate") << QString(u"a"_qs + QChar(0xd800) + u"b"_qs) << u"a"_qs + fffd + u"b"_qs;
        // A carriage return followed by a line feed is one break, not two; a carriage return alone
        // is a break as well.
        QTest::newRow("line feeds") << u"a\nb\r\nc\rd"_qs << u"a"_qs + ls + u"b"_qs + ls + u"c"_qs + ls + u"d"_qs;
        QTest::newRow("separators") << u"a\u2028b\u2029c"_qs << u"a"_qs + ls + u"b"_qs + ls + u"c"_qs;
        // The first carriage return stands alone and the second pairs with the line feed, which
        // gives two breaks.
        QTest::newRow("CR CR LF") << u"a\r\r\nb"_qs << u"a"_qs + ls + ls + u"b"_qs;
        QTest::newRow("tab") << u"a\tb"_qs << u"a\tb"_qs;
        // U+200D, the joiner inside the emoji, is invisible but must stay: without it the one
        // picture falls apart into a woman and a laptop.
        QTest::newRow("scripts and joined emoji") << u"שלום 你好 👩\u200D💻"_qs << u"שלום 你好 👩\u200D💻"_qs;
    }
    void shownChatText()
    {
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        QCOMPARE(ChatRowMetrics::layoutText(sent), shown);
    }

    // A row narrower than a bubble lays its text out in what it leaves.
    void textBoxFollowsTheRowWidth()
    {
        // The box takes the row width less 30, at most 310 and at least 1: 340 gives 310, 339
        // gives 309, and 10 would give -20 and is raised to 1.
        QCOMPARE(ChatRowMetrics::textBoxWidthFor(640), 310);
        QCOMPARE(ChatRowMetrics::textBoxWidthFor(340), 310);
        QCOMPARE(ChatRowMetrics::textBoxWidthFor(339), 309);
        QCOMPARE(ChatRowMetrics::textBoxWidthFor(200), 170);
        QCOMPARE(ChatRowMetrics::textBoxWidthFor(10), 1);
        // A width of zero is not treated as a very narrow row: it gets the full box instead of the
        // minimum of 1.
        QCOMPARE(ChatRowMetrics::textBoxWidthFor(0), 310);
    }

    void rowHeights()
    {
        const int line = lineHeight();
        QCOMPARE(ChatRowMetrics::bubbleRowHeight(u"hello"_qs), line + 53);
        // An empty text still takes the height of one line, so its bubble does not collapse.
        QCOMPARE(ChatRowMetrics::bubbleRowHeight(QString()), line + 53);
        // All three kinds of line break must measure alike. Were "\r\n" counted as two breaks, the
        // next check would find an extra line.
        QCOMPARE(ChatRowMetrics::bubbleRowHeight(u"one\ntwo"_qs), ChatRowMetrics::bubbleRowHeight(u"one\rtwo"_qs));
        QCOMPARE(ChatRowMetrics::bubbleRowHeight(u"one\r\ntwo"_qs), ChatRowMetrics::bubbleRowHeight(u"one\ntwo"_qs));
        const int twoLines = ChatRowMetrics::bubbleRowHeight(u"one\ntwo"_qs);
        // Doubling a rounded height can be off by a pixel: a line of 17.4 rounds up to 18 and
        // doubles to 36, while two lines measure 34.8 and round up to 35.
        QVERIFY2(twoLines >= 2 * line - 1 + 53 && twoLines <= 2 * line + 1 + 53, qPrintable(QString::number(twoLines)));
        QCOMPARE(ChatRowMetrics::markerRowHeight, 40);
    }

    // Long words, right-to-left text, emoji and thousands of lines wrap
    // inside the 310-point box and measure without a crash.
    void anyTextMeasures_data()
    {
        QTest::addColumn<QString>("text");
        // A lower bound and not an exact count, because the widths of the characters depend on the
        // fonts of the machine.
        QTest::addColumn<int>("minLines");
        // There is no blank to break at, so the word itself has to be broken to stay inside the
        // box.
        QTest::newRow("long word") << QString(400, QLatin1Char('W')) << 3;
        QTest::newRow("words") << QString(u"lorem ipsum "_qs).repeated(60) << 3;
        QTest::newRow("right to left") << QString(u"שלום עולם "_qs).repeated(60) << 3;
        QTest::newRow("arabic") << QString(u"مرحبا بالعالم "_qs).repeated(60) << 3;
        QTest::newRow("emoji") << QString(u"😀👍🏽🇩🇪"_qs).repeated(80) << 2;
        QTest::newRow("chinese") << QString(u"你好世界"_qs).repeated(80) << 3;
        QTest::newRow("combining") << QString(u"e\u0301\u0302\u0303"_qs).repeated(300) << 2;
        QTest::newRow("thousands of lines") << QString(u"x\n"_qs).repeated(3000) << 3000;
        // The literal keeps its length, so the null character in it does not end the text.
        QTest::newRow("control characters") << QString(u"a\u0000b\u0007c\u202ed\u2066"_qs).repeated(50) << 1;
    }
    void anyTextMeasures()
    {
        QFETCH(QString, text);
        QFETCH(int, minLines);
        const QSize size = ChatRowMetrics::textSize(text, ChatRowMetrics::messageFont());
        QVERIFY2(size.width() <= ChatRowMetrics::textBoxWidth, qPrintable(QString::number(size.width())));
        // One pixel less for each line, since lineHeight() is rounded up and the difference adds
        // up over thousands of lines.
        QVERIFY2(size.height() >= minLines * (lineHeight() - 1), qPrintable(QString::number(size.height())));
        // The row adds the same fixed 53 to the text whatever its length, so the measured text and
        // the row height cannot drift apart.
        QCOMPARE(ChatRowMetrics::bubbleRowHeight(text), size.height() + 53);
    }

    void bubbleGeometry()
    {
        // Made-up sizes instead of measured ones, so the positions below do not depend on fonts.
        const QSize text(100, 18), name(30, 16), time(40, 14);
        const auto sent = ChatRowMetrics::bubbleGeometry(500, true, text, name, time);
        // QRect::right() is one less than left plus width, hence the + 1. The edge is the row's
        // 500 less a margin of 10.
        QCOMPARE(sent.name.right() + 1, 490);
        // In a sent row the dot stands left of the name with a gap of 2: the name starts at 490 -
        // 30 = 460, so the dot ends at 458.
        QCOMPARE(sent.dot.right() + 1, sent.name.left() - 2);
        QCOMPARE(sent.dot, QRect(sent.dot.left(), 2, 15, 15));
        // The bubble is the text with 5 on every side: 100 + 10 = 110 wide and 18 + 10 = 28 high.
        // Its left edge is 490 - 110 = 380.
        QCOMPARE(sent.bubble, QRect(380, 22, 110, 28));
        QCOMPARE(sent.text, QRect(385, 27, 100, 18));
        // Right-aligned with the bubble, 490 - 40 = 450, and 5 below its lower edge at 22 + 28 =
        // 50. The fixed 53 of a row is the 27 above the text, 5 of padding, this gap of 5, the 14
        // of the time line and the final 2.
        QCOMPARE(sent.time, QRect(450, 55, 40, 14));
        QCOMPARE(sent.name.center().y(), sent.dot.center().y());
        // The bottom of the time line plus 2 is the row's height.
        QCOMPARE(sent.time.bottom() + 1 + 2, 18 + 53);

        // A received row mirrors the sent one: everything starts at the left margin of 10, and the
        // dot comes before the name, which begins at 10 + 15 + 2 = 27. The vertical positions do
        // not change.
        const auto received = ChatRowMetrics::bubbleGeometry(500, false, text, name, time);
        QCOMPARE(received.dot, QRect(10, 2, 15, 15));
        QCOMPARE(received.name.left(), 27);
        QCOMPARE(received.bubble, QRect(10, 22, 110, 28));
        QCOMPARE(received.time.topLeft(), QPoint(10, 55));

        // The pill leaves 10 free at each side, 500 - 20 = 480. With 6 above and below, its 28
        // fill the marker row's height of 40.
        QCOMPARE(ChatRowMetrics::markerPill(500, 40, 18), QRect(10, 6, 480, 28));
    }
};

// Creates the QApplication that measuring fonts needs, then runs the slots. The moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestChatRows)
#include "test_chat_rows.moc"
