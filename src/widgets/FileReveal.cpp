/*
 * Hands each request to the installed responder if there is one, and otherwise to the desktop:
 * folders through QDesktopServices, files through an asynchronous D-Bus call that falls back to
 * opening the containing folder. The caller learns of no failure; a folder that cannot be opened
 * is only logged.
 */
#include "widgets/FileReveal.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

FileReveal::Responder &responder()
{
    static FileReveal::Responder instance;
    return instance;
}

void openFolderPath(const QString &folderPath)
{
    const QUrl folder = QUrl::fromLocalFile(folderPath);
    if (!QDesktopServices::openUrl(folder))
        SystemLog::write(QStringLiteral("App:: could not open the folder ") + folder.toLocalFile());
}

void openFolder(const QString &filePath)
{
    openFolderPath(QFileInfo(filePath).absolutePath());
}

} // namespace

void FileReveal::setResponder(Responder replacement)
{
    responder() = std::move(replacement);
}

void FileReveal::showFolder(const QString &folderPath)
{
    if (responder()) {
        responder()(Request::showFolder, folderPath);
        return;
    }
    openFolderPath(folderPath);
}

void FileReveal::reveal(const QString &filePath)
{
    if (responder()) {
        responder()(Request::revealFile, filePath);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(filePath);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)} << QString();
    // The function returns before the reply comes, so the watcher lives on the heap under the
    // application object and deletes itself once the reply is handled.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [filePath](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<> reply = *w;
        // A connected bus does not mean that a file manager answers; a missing service shows up
        // here as an error reply.
        if (reply.isError())
            openFolder(filePath);
        w->deleteLater();
    });
}
