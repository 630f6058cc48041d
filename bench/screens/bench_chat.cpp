// A chat history of 5,000 messages (mixed lengths and scripts) shown in the
// chat list (ChatHistoryModel, ChatRowDelegate, QListView), offscreen:
// the first showing, then the refresh after one more message, from adopting
// the new history to a laid-out, painted list scrolled to its end. Goal:
// the refresh within one frame (16 ms).
//
// Usage: bench_chat [repetitions]   (best of the repetitions is shown)

#include "screens/models/ChatHistoryModel.h"
#include "screens/services/ChatRowDelegate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int messageCount = 5000;

ChatRow messageRow(int i)
{
    static const QStringList texts{
        QStringLiteral("ok"),
        QStringLiteral("Are you there? I have the files ready for the meeting tomorrow."),
        QStringLiteral("שלום, מה שלומך היום? הכל בסדר אצלנו"),
        QStringLiteral("你好，今天的会议改到下午三点了，请准时参加。"),
        QStringLiteral("😀👍 sounds good, see you then"),
        QString(QStringLiteral("A longer message that wraps over several lines of the bubble. ")).repeated(4),
    };
    ChatRow row;
    row.kind = i % 97 == 0 ? ChatRow::Kind::Marker : ChatRow::Kind::Bubble;
    row.command = row.kind == ChatRow::Kind::Marker ? QStringLiteral("answer") : QStringLiteral("text");
    row.address = i % 2 ? QStringLiteral("local") : QStringLiteral("10.0.0.9");
    // Distinct texts, so that no height is measured only once for many rows.
    row.message = texts.at(i % texts.size()) + QLatin1Char(' ') + QString::number(i);
    row.date = QDateTime::currentDateTime();
    return row;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void layOutAndPaint(QListView &view)
{
    // The delayed layout, then the scroll to the end, then one paint.
    QCoreApplication::processEvents();
    view.scrollToBottom();
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&target);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    QList<ChatRow> history;
    for (int i = 0; i < messageCount; ++i)
        history << messageRow(i);

    double bestFirst = 1e9;
    double bestRefresh = 1e9;
    for (int r = 0; r < repetitions; ++r) {
        ChatHistoryModel model;
        ChatRowDelegate delegate;
        QListView view;
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.resize(560, 420);
        view.show();

        QElapsedTimer timer;
        timer.start();
        model.setHistory(history);
        layOutAndPaint(view);
        bestFirst = std::min(bestFirst, msSince(timer));

        QList<ChatRow> longer = history;
        longer << messageRow(messageCount);
        timer.restart();
        model.setHistory(longer);
        layOutAndPaint(view);
        bestRefresh = std::min(bestRefresh, msSince(timer));
    }
    std::printf("chat history of %d messages, first showing (measures every row): %8.2f ms\n", messageCount, bestFirst);
    std::printf("refresh after one new message (laid out, scrolled, painted):     %8.2f ms  (goal 16 ms)\n",
                bestRefresh);
    return 0;
}
